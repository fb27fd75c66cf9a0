#!/usr/bin/python3
"""Signs the Windows packages with Authenticode (osslsigncode, SHA-256): the release exe first,
then the zip and the Windows Installer package made again around the signed exe, and that
package signed in turn. Publisher rules (AppLocker, App Control) then match both files.

    sign_packages.py EXE ZIP MSI_STAGE VERSION HOME_PAGE OUT_DIR

EXE, ZIP and MSI_STAGE are the build's: the unsigned release, its zip, and the folder the
package is made from (make_msi.py). The certificate comes from the environment:

    TALLYO_SIGN_PKCS12          a PKCS#12 file with the code-signing certificate and its key
    TALLYO_SIGN_PASSWORD_FILE   a file holding that file's password (a line end after it is ignored)
    TALLYO_SIGN_TIMESTAMP_URL   optional: an RFC 3161 time-stamping server, so the signatures
                                stay valid after the certificate expires

The password is handed to osslsigncode as its file's name (-readpass), never on a command line
(which any user's ps shows) nor in any output. The signed zip and package appear in OUT_DIR
under the build's names only once everything has been signed; on any failure OUT_DIR is left
as it was and the exit code is 1.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXE_NAME = "Tallyo_47.exe"


class SigningError(Exception):
    pass


def readable_file(variable):
    """The file an environment variable names, once it is known to be a file that can be read."""
    path = os.environ.get(variable, "")
    if not path:
        raise SigningError(f"{variable} is not set")
    if not os.path.exists(path):
        raise SigningError(f"{variable} names {path}, which does not exist")
    if not os.path.isfile(path):
        raise SigningError(f"{variable} names {path}, which is not a file")
    try:
        with open(path, "rb"):
            pass
    except OSError as error:
        raise SigningError(f"{variable} names {path}, which cannot be read: {error.strerror}") from None
    return path


def sign(unsigned, signed, certificate, password_file, timestamp_url):
    command = ["osslsigncode", "sign", "-pkcs12", certificate, "-readpass", password_file, "-h", "sha256",
               "-n", "Tallyo_47"]
    if timestamp_url:
        command += ["-ts", timestamp_url]
    command += ["-in", unsigned, "-out", signed]
    try:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    except FileNotFoundError:
        raise SigningError("osslsigncode is not installed (Debian: apt-get install osslsigncode; "
                           "tools/install-deps does)") from None
    if done.returncode != 0 or not os.path.isfile(signed):
        said = (done.stdout + done.stderr).strip()
        hint = ""
        if "PKCS#12" in said or "password" in said.lower():
            hint = (f"\nthe certificate {certificate} does not open with the password in {password_file}: "
                    "a wrong password, or not a PKCS#12 file")
        elif timestamp_url and ("timestamp" in said.lower() or "HTTP" in said):
            hint = f"\nthe time-stamping server {timestamp_url} did not answer"
        raise SigningError(f"osslsigncode could not sign {os.path.basename(unsigned)}{hint}\n"
                           f"osslsigncode said:\n{said}")


def zip_with(unsigned_zip, exe, out):
    """The build's zip again, every entry as it was but the exe, whose bytes are now `exe`'s."""
    with open(exe, "rb") as f:
        signed_exe = f.read()
    replaced = 0
    with zipfile.ZipFile(unsigned_zip) as source, zipfile.ZipFile(out, "w") as target:
        for info in source.infolist():
            data = source.read(info)
            if os.path.basename(info.filename) == EXE_NAME:
                data, replaced = signed_exe, replaced + 1
            target.writestr(info, data, compress_type=info.compress_type)
    if replaced != 1:
        raise SigningError(f"{unsigned_zip} holds {replaced} copies of {EXE_NAME}, not one")


def main(argv):
    if len(argv) != 7:
        sys.exit(__doc__)
    exe, unsigned_zip, msi_stage, version, home_page, out_dir = argv[1:]
    try:
        certificate = readable_file("TALLYO_SIGN_PKCS12")
        password_file = readable_file("TALLYO_SIGN_PASSWORD_FILE")
        timestamp_url = os.environ.get("TALLYO_SIGN_TIMESTAMP_URL", "")
        msi_name = f"Tallyo_47-{version}-windows-i686.msi"
        # Everything is made beside OUT_DIR, not in it, and moved in at the end.
        parent = os.path.dirname(os.path.abspath(out_dir))
        os.makedirs(parent, exist_ok=True)
        with tempfile.TemporaryDirectory(prefix=".signing-", dir=parent) as work:
            signed_exe = os.path.join(work, EXE_NAME)
            sign(exe, signed_exe, certificate, password_file, timestamp_url)

            signed_zip = os.path.join(work, os.path.basename(unsigned_zip))
            zip_with(unsigned_zip, signed_exe, signed_zip)

            stage = os.path.join(work, "msi")
            shutil.copytree(msi_stage, stage)
            shutil.copyfile(signed_exe, os.path.join(stage, EXE_NAME))
            unsigned_msi = os.path.join(work, "unsigned.msi")
            made = subprocess.run([sys.executable, os.path.join(HERE, "make_msi.py"), version, stage, home_page,
                                   unsigned_msi], capture_output=True, text=True)
            if made.returncode != 0:
                raise SigningError(f"the Windows Installer package could not be made:\n{made.stdout}{made.stderr}")
            signed_msi = os.path.join(work, msi_name)
            sign(unsigned_msi, signed_msi, certificate, password_file, timestamp_url)

            os.makedirs(out_dir, exist_ok=True)
            for made_file in (signed_zip, signed_msi):
                os.replace(made_file, os.path.join(out_dir, os.path.basename(made_file)))
    except SigningError as error:
        print(f"sign_packages: not signed: {error}", file=sys.stderr)
        return 1
    print(f"sign_packages: signed {EXE_NAME}, {os.path.basename(unsigned_zip)} and {msi_name}"
          + (f", time-stamped by {timestamp_url}" if timestamp_url else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
