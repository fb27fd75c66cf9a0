#!/usr/bin/python3
"""The Windows zip: exactly the release executable (byte for byte the build's, and passing the
executable inspection in tests/windows when that is in the tree), its README, the program's licence
(LICENSE) and the recordings' licence notices with Windows line ends, all in one folder.

    check_zip.py ZIP RELEASE_EXE SOURCE_DIR VERSION
"""
import os
import subprocess
import sys
import tempfile
import zipfile

from checks import Checks

NOTICES = {"README": "README.txt", "festival.copyright": "festival.txt", "festvox-ru.copyright": "festvox-ru.txt"}


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def check_inspection(checks, exe_bytes, source_dir, what="the zipped executable"):
    inspect = os.path.join(source_dir, "tests/windows/inspect_exe.py")
    if not os.path.exists(inspect):
        print(f"     (no tests/windows/inspect_exe.py in this tree: {what} is not inspected)")
        return
    with tempfile.TemporaryDirectory() as scratch:
        exe = os.path.join(scratch, "Tallyo_47.exe")
        with open(exe, "wb") as f:
            f.write(exe_bytes)
        done = subprocess.run(["/usr/bin/python3", inspect, exe, source_dir, os.path.join(scratch, "TFORM1")],
                              capture_output=True, text=True)
    checks.expect(done.returncode == 0, f"{what} passes inspect_exe.py"
                  + ("" if done.returncode == 0 else ":\n" + done.stdout + done.stderr))


def main(argv):
    zip_path, release_exe, source_dir, version = argv[1:]
    folder = f"Tallyo_47-{version}/"
    wanted = {folder + "Tallyo_47.exe", folder + "README.txt", folder + "LICENSE.txt"}
    wanted |= {folder + "LICENSES/" + n for n in NOTICES.values()}
    checks = Checks()
    with zipfile.ZipFile(zip_path) as archive:
        files = {i.filename for i in archive.infolist() if not i.is_dir()}
        checks.expect(files == wanted, f"holds {sorted(files)}; unexpected {sorted(files - wanted)}, missing {sorted(wanted - files)}")
        read = lambda name: archive.read(name) if name in files else b""
        exe = read(folder + "Tallyo_47.exe")
        with open(release_exe, "rb") as f:
            checks.expect(exe == f.read(), f"Tallyo_47.exe is byte for byte {release_exe}")
        for source, name in NOTICES.items():
            with open(os.path.join(source_dir, "resources/recordings/LICENSES", source), "rb") as f:
                checks.expect(read(folder + "LICENSES/" + name) == crlf(f.read()), f"LICENSES/{name} is {source} with CRLF")
        with open(os.path.join(source_dir, "LICENSE"), "rb") as f:
            licence = f.read()
        checks.expect(read(folder + "LICENSE.txt") == crlf(licence), "LICENSE.txt is LICENSE with CRLF")
        checks.expect(licence.startswith(b"MIT License\n"), "LICENSE is the MIT licence")
        readme = read(folder + "README.txt")
        checks.expect(readme.count(b"\n") == readme.count(b"\r\n") > 0, "README.txt has Windows line ends")
        checks.expect(f"Tallyo_47 {version}".encode() in readme and b"LICENSES" in readme,
                      "README.txt names the version and the licence notices")
        checks.expect(b"under the MIT licence" in readme and b"LICENSE.txt" in readme,
                      "README.txt states the program's licence, MIT, and where its text is")
    check_inspection(checks, exe, source_dir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
