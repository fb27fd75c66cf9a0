#!/usr/bin/python3
"""The Debian package as a user's machine sees it: unpacked with dpkg-deb -x into ROOT (which the
window test then starts the program from), its files, and the control fields CPack wrote, with the
dependencies computed from the binary; the copyright file states the program's licence, MIT, with
its text as LICENSE has it.

    check_deb.py PACKAGE_DIR ROOT VERSION SOURCE_DIR
"""
import glob
import os
import re
import shutil
import subprocess
import sys

from checks import Checks

APP_ID = "org.tallyo47.Tallyo47"
FILES = {
    "usr/bin/tallyo47",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/32x32/apps/{APP_ID}.png",
    f"usr/share/icons/hicolor/128x128/apps/{APP_ID}.png",
    f"usr/share/icons/hicolor/256x256/apps/{APP_ID}.png",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "usr/share/tallyo47/screenshots/board.png",
    "usr/share/man/man1/tallyo47.1.gz",
    "usr/share/doc/tallyo47/copyright",
    "usr/share/doc/tallyo47/changelog.gz",
    "usr/share/doc/tallyo47/examples/org.tallyo47.Tallyo47-autostart.desktop",
}
# What the binary links, found by dpkg-shlibdeps, each with the version its symbols need; nothing
# else, as the captions' font is built in. libpulse0: the sound goes straight to the desktop's
# sound server. libatk1.0-0, libatk-bridge2.0-0, libatspi2.0-0, libdbus-1-3 and libglib2.0-0: the
# board on the desktop's accessibility bus, for screen readers.
DEPENDS = {"libc6", "libgcc-s1", "libstdc++6", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libfontconfig1", "libx11-6",
           "libpulse0", "libatk1.0-0", "libatk-bridge2.0-0", "libatspi2.0-0", "libdbus-1-3", "libglib2.0-0"}
VERSIONED = {"libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0"}


def field(deb, name):
    return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True, check=True).stdout.strip()


def depends(text):
    """{package: version constraint or ""} from a Depends field without alternatives."""
    out = {}
    for item in filter(None, (part.strip() for part in text.split(","))):
        m = re.fullmatch(r"([a-z0-9.+-]+)(?: \(([<>=]+ [^)]+)\))?", item)
        out[m.group(1) if m else item] = (m.group(2) or "") if m else "unparsed"
    return out


def check_control(checks, deb, version):
    checks.expect(field(deb, "Package") == "tallyo47", "Package: tallyo47")
    checks.expect(field(deb, "Version") == version, f"Version: {field(deb, 'Version')}")
    checks.expect(field(deb, "Section") == "education", f"Section: {field(deb, 'Section')}")
    checks.expect(re.fullmatch(r"[^<>]+ <[^@\s]+@[^>\s]+>", field(deb, "Maintainer")) is not None,
                  f"Maintainer: {field(deb, 'Maintainer')}")
    summary, *extended = field(deb, "Description").splitlines()
    checks.expect(bool(summary) and len(summary) <= 80 and extended, f"Description: {summary} (+{len(extended)} lines)")
    checks.expect(all(len(line) <= 80 for line in extended), "extended description lines fit 80 columns")
    found = depends(field(deb, "Depends"))
    print("     Depends: " + field(deb, "Depends"))
    checks.expect(set(found) == DEPENDS, f"depends on exactly {sorted(DEPENDS)}; differs by {sorted(set(found) ^ DEPENDS)}")
    unversioned = sorted(p for p in VERSIONED if not found.get(p, "").startswith(">= "))
    checks.expect(not unversioned, f"library dependencies carry the versions their symbols need; missing: {unversioned}")


def check_files(checks, deb, root):
    shutil.rmtree(root, ignore_errors=True)
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    files = {os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs}
    checks.expect(files == FILES, f"{len(files)} files; unexpected {sorted(files - FILES)}, missing {sorted(FILES - files)}")
    program = os.path.join(root, "usr/bin/tallyo47")
    described = subprocess.run(["file", "-b", program], capture_output=True, text=True).stdout
    checks.expect("ELF" in described and ", stripped" in described, "the program is a stripped ELF: " + described.strip())


def check_copyright(checks, root, source_dir):
    path = os.path.join(root, "usr/share/doc/tallyo47/copyright")
    text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
    with open(os.path.join(source_dir, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    # The program's part comes first, before the recordings' and the font's notices.
    program = text.split("\nThe recordings\n", 1)[0]
    checks.expect("\nLicense: MIT\n" in program, "the program's part of the copyright file says License: MIT")
    checks.expect(licence.startswith("MIT License\n") and licence in program,
                  "the copyright file carries the MIT licence's text, as LICENSE has it")


def main(argv):
    package_dir, root, version, source_dir = argv[1:]
    debs = glob.glob(os.path.join(package_dir, f"tallyo47_{version}_*.deb"))
    if len(debs) != 1:
        print(f"FAIL expected one tallyo47_{version}_*.deb in {package_dir}, found {debs}")
        return 1
    checks = Checks()
    check_control(checks, debs[0], version)
    check_files(checks, debs[0], root)
    check_copyright(checks, root, source_dir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
