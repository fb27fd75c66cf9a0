#!/usr/bin/python3
"""The Windows packages signed as tools/dist signs them (the build's sign-windows-packages), with a
throwaway self-signed code-signing certificate made here with openssl. Two steps:

  sign     signs into WORK/signed: osslsigncode verifies the zip's exe and the package against the
           certificate; the signed exe is the release byte for byte but for the certificate table
           appended to it and the two header fields that follow from it (the checksum and the
           security directory's entry); the zip is the build's but for the exe; the password is
           in no command line osslsigncode was given and in no output. Leaves the signed exe as
           WORK/Tallyo_47.exe and the certificate in WORK for the install under Wine.
  refuses  a missing, unreadable or wrong-password certificate, a missing password file and a
           time-stamping server that does not answer each stop the signing with a message that
           names the cause, and leave no output folder and nothing half-made beside it.

    check_signing.py STEP WORK SIGN_WINDOWS_PACKAGES RELEASE_EXE ZIP
"""
import os
import secrets
import shutil
import subprocess
import sys
import zipfile

from checks import Checks

try:
    import pefile
except ImportError:
    print("check_signing: the Python module pefile is missing (Debian: apt-get install python3-pefile; "
          "it loads in /usr/bin/python3)", file=sys.stderr)
    sys.exit(2)

EXE_NAME = "Tallyo_47.exe"
SECURITY_DIRECTORY = 4
# A port nothing listens on: the connection is refused at once.
SILENT_TIMESTAMP_SERVER = "http://127.0.0.1:9/"


class Certificate:
    """A self-signed code-signing certificate, its PKCS#12 file and the file with its password."""

    def __init__(self, work):
        self.pem = os.path.join(work, "certificate.pem")
        self.pkcs12 = os.path.join(work, "certificate.p12")
        self.password_file = os.path.join(work, "password")
        self.password = secrets.token_hex(12)
        key = os.path.join(work, "key.pem")
        with open(self.password_file, "w") as f:
            f.write(self.password + "\n")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", self.pem,
                        "-days", "2", "-subj", "/CN=Tallyo_47 test signer", "-addext",
                        "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
        subprocess.run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", self.pem, "-out", self.pkcs12,
                        "-passout", f"file:{self.password_file}"], check=True, capture_output=True)
        os.remove(key)

    def env(self):
        return {"TALLYO_SIGN_PKCS12": self.pkcs12, "TALLYO_SIGN_PASSWORD_FILE": self.password_file}


def stand_in_osslsigncode(work):
    """A PATH whose osslsigncode writes down its arguments, then runs the real one."""
    real = shutil.which("osslsigncode")
    if not real:
        sys.exit("check_signing: osslsigncode is not installed (tools/install-deps installs it)")
    folder = os.path.join(work, "bin")
    os.makedirs(folder, exist_ok=True)
    log = os.path.join(work, "osslsigncode-arguments")
    script = os.path.join(folder, "osslsigncode")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{log}"\nexec "{real}" "$@"\n')
    os.chmod(script, 0o755)
    return folder + os.pathsep + os.environ.get("PATH", ""), log


def run_signing(sign_script, out_dir, env_changes, path):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TALLYO_SIGN_")}
    env.update(env_changes, PATH=path)
    return subprocess.run([sign_script, out_dir], env=env, capture_output=True, text=True, timeout=120)


def zeroed(image, offsets):
    """The image with the 4-byte fields at these offsets zeroed."""
    image = bytearray(image)
    for offset in offsets:
        image[offset:offset + 4] = bytes(4)
    return bytes(image)


def check_only_the_certificate_added(checks, unsigned, signed):
    pe = pefile.PE(data=signed, fast_load=True)
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[SECURITY_DIRECTORY]
    table, size = directory.VirtualAddress, directory.Size  # a file offset, for this directory
    checks.expect(table >= len(unsigned) and table + size == len(signed),
                  f"the certificate table ({size} bytes at {table}) follows the release's {len(unsigned)} bytes "
                  "and ends the file")
    checks.expect(not any(signed[len(unsigned):table]) and table - len(unsigned) < 8,
                  f"only zeros pad the release to the table ({table - len(unsigned)} bytes)")
    fields = [pe.OPTIONAL_HEADER.get_field_absolute_offset("CheckSum"),
              directory.get_field_absolute_offset("VirtualAddress"), directory.get_field_absolute_offset("Size")]
    checks.expect(zeroed(signed[:len(unsigned)], fields) == zeroed(unsigned, fields),
                  "before the table, the signed exe is the release byte for byte, the checksum and the security "
                  "directory's entry aside")
    checks.expect(pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum(), "its header checksum is right")


def verified(path, certificate):
    done = subprocess.run(["osslsigncode", "verify", "-CAfile", certificate.pem, "-in", path],
                          capture_output=True, text=True)
    return done.returncode == 0, (done.stdout + done.stderr).strip().splitlines()[-3:]


def sign_step(checks, work, sign_script, release_exe, unsigned_zip):
    certificate = Certificate(work)
    path, argument_log = stand_in_osslsigncode(work)
    out_dir = os.path.join(work, "signed")
    done = run_signing(sign_script, out_dir, certificate.env(), path)
    checks.expect(done.returncode == 0, f"signing exits with 0 ({done.returncode}):\n{done.stdout}{done.stderr}")
    if done.returncode != 0:
        return
    version = os.path.basename(unsigned_zip).split("-")[1]
    msi_name = f"Tallyo_47-{version}-windows-i686.msi"
    made = sorted(os.listdir(out_dir))
    checks.expect(made == sorted([os.path.basename(unsigned_zip), msi_name]), f"it made the zip and the package: {made}")
    checks.expect(certificate.password not in done.stdout + done.stderr, "the password is in no output")
    with open(argument_log) as f:
        commands = f.read().splitlines()
    checks.expect(len(commands) == 2, f"osslsigncode ran twice, for the exe and the package ({len(commands)})")
    checks.expect(all(certificate.password not in c for c in commands), "the password is on no command line")
    checks.expect(all(f"-readpass {certificate.password_file}" in c and "-h sha256" in c for c in commands),
                  "osslsigncode read the password from its file and signed with SHA-256")

    with zipfile.ZipFile(unsigned_zip) as before, zipfile.ZipFile(os.path.join(out_dir, os.path.basename(unsigned_zip))) as after:
        names = [i.filename for i in after.infolist()]
        checks.expect(names == [i.filename for i in before.infolist()], "the signed zip holds the same files in order")
        exe_entries = [n for n in names if os.path.basename(n) == EXE_NAME]
        checks.expect(len(exe_entries) == 1, f"one {EXE_NAME} in the zip ({exe_entries})")
        others = [n for n in names if n not in exe_entries]
        checks.expect(all(before.read(n) == after.read(n) for n in others), "every other file is unchanged")
        checks.expect(all(before.getinfo(n).date_time == after.getinfo(n).date_time for n in names),
                      "every file keeps its date")
        signed_exe = after.read(exe_entries[0]) if exe_entries else b""
    exe_path = os.path.join(work, EXE_NAME)
    with open(exe_path, "wb") as f:
        f.write(signed_exe)
    with open(release_exe, "rb") as f:
        check_only_the_certificate_added(checks, f.read(), signed_exe)
    for what, signed_path in (("the zip's exe", exe_path), ("the package", os.path.join(out_dir, msi_name))):
        ok, said = verified(signed_path, certificate)
        checks.expect(ok, f"osslsigncode verify accepts {what}: {said}")


def refusals(work, certificate):
    """(what, environment, words the message must hold) for each bad certificate."""
    wrong_password = os.path.join(work, "wrong-password")
    with open(wrong_password, "w") as f:
        f.write("not-" + certificate.password + "\n")
    folder = os.path.join(work, "a-folder.p12")
    os.makedirs(folder, exist_ok=True)
    cases = [
        ("a missing certificate", {"TALLYO_SIGN_PKCS12": os.path.join(work, "none.p12")},
         ["TALLYO_SIGN_PKCS12", "does not exist"]),
        ("a certificate that is a folder", {"TALLYO_SIGN_PKCS12": folder}, ["TALLYO_SIGN_PKCS12", "not a file"]),
        ("a wrong password", {"TALLYO_SIGN_PASSWORD_FILE": wrong_password}, ["does not open with the password"]),
        ("a PEM file, not PKCS#12", {"TALLYO_SIGN_PKCS12": certificate.pem}, ["does not open with the password"]),
        ("a missing password file", {"TALLYO_SIGN_PASSWORD_FILE": os.path.join(work, "none")},
         ["TALLYO_SIGN_PASSWORD_FILE", "does not exist"]),
        ("an unset password file", {"TALLYO_SIGN_PASSWORD_FILE": ""}, ["TALLYO_SIGN_PASSWORD_FILE", "not set"]),
        ("a time-stamping server that does not answer", {"TALLYO_SIGN_TIMESTAMP_URL": SILENT_TIMESTAMP_SERVER},
         ["time-stamping server", SILENT_TIMESTAMP_SERVER]),
    ]
    if os.geteuid() != 0:  # root reads any file
        unreadable = os.path.join(work, "unreadable.p12")
        shutil.copyfile(certificate.pkcs12, unreadable)
        os.chmod(unreadable, 0)
        cases.append(("an unreadable certificate", {"TALLYO_SIGN_PKCS12": unreadable}, ["cannot be read"]))
    return cases


def refuses_step(checks, work, sign_script):
    certificate = Certificate(work)
    path, _ = stand_in_osslsigncode(work)
    parent = os.path.join(work, "dist-parent")
    os.makedirs(parent, exist_ok=True)
    for what, changes, words in refusals(work, certificate):
        out_dir = os.path.join(parent, "signed")
        env = certificate.env()
        env.update(changes)
        done = run_signing(sign_script, out_dir, env, path)
        said = done.stdout + done.stderr
        checks.expect(done.returncode == 1, f"{what}: exits with 1 ({done.returncode})")
        says = "not signed" in said and all(w in said for w in words)
        checks.expect(says, f"{what}: the message says so ({words})" + ("" if says else f":\n{said.strip()}"))
        checks.expect(os.listdir(parent) == [], f"{what}: no output, nothing half-made ({os.listdir(parent)})")
        checks.expect(certificate.password not in said, f"{what}: the password is in no output")


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    step, work, sign_script, release_exe, unsigned_zip = argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    checks = Checks()
    if step == "sign":
        sign_step(checks, work, sign_script, release_exe, unsigned_zip)
    elif step == "refuses":
        refuses_step(checks, work, sign_script)
    else:
        sys.exit(__doc__)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
