#!/usr/bin/python3
"""Builds the Windows Installer package of the release with wixl (Debian's msitools) from
Tallyo_47.wxs beside this script.

    make_msi.py VERSION FOLDER HOME_PAGE OUTPUT

FOLDER holds the files the package carries, under the names the description gives them:
Tallyo_47.exe, Tallyo_47.ico, LICENSE.txt and LICENSES/{README,festival,festvox-ru}.txt.
"""
import os
import subprocess
import sys
import uuid

# The product's for good, in every version: it is how Windows Installer finds an installed
# older version to remove before a newer one goes in. Never change it.
UPGRADE_CODE = uuid.UUID("65695796-60c9-4683-82a1-f70c0a674eff")


def product_code(version):
    """One version's product code: the same for every build of that version, so that Windows
    takes a rebuild for the product already installed, and a new one for each new version."""
    return uuid.uuid5(UPGRADE_CODE, f"Tallyo_47 {version}")


def braced(code):
    return "{" + str(code).upper() + "}"


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    version, folder, home_page, output = argv[1:]
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Tallyo_47.wxs")
    defines = {"Version": version, "ProductCode": braced(product_code(version)),
               "UpgradeCode": braced(UPGRADE_CODE), "HomePage": home_page}
    command = ["wixl", "--arch", "x86", "--output", os.path.abspath(output), source]
    for name, value in defines.items():
        command += ["--define", f"{name}={value}"]
    # wixl takes the files' Source paths relative to where it runs.
    subprocess.run(command, cwd=folder, check=True)


if __name__ == "__main__":
    main(sys.argv)
