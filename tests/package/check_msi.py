#!/usr/bin/python3
"""The Windows Installer package read back with msitools, as Windows would read its tables: a
32-bit, per-machine package of this version under the product's one upgrade code, with a product
code of its own that every rebuild of the version repeats; the release exe byte for byte (and
passing the executable inspection) with the licences into Program Files\\Tallyo_47, a plain
Start-menu shortcut to it with the program's icon, and the rows that make a later version replace
this one and refuse an older one.

    check_msi.py MSI RELEASE_EXE SOURCE_DIR VERSION MSI_STAGE HOME_PAGE MAKE_MSI
"""
import os
import re
import subprocess
import sys
import tempfile

import msi_tables
from check_zip import NOTICES, check_inspection, crlf
from checks import Checks

# Fixed for the product's life: a different one would install beside older versions.
UPGRADE_CODE = "{65695796-60C9-4683-82A1-F70C0A674EFF}"
GUID = re.compile(r"^\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}$")
FILES = {"Tallyo_47.exe", "LICENSE.txt", "LICENSES/README.txt", "LICENSES/festival.txt", "LICENSES/festvox-ru.txt"}


def check_properties(checks, msi, version, home_page):
    props = msi_tables.properties(msi)
    for name, wanted in (("ProductName", "Tallyo_47"), ("ProductVersion", version), ("UpgradeCode", UPGRADE_CODE),
                         ("ALLUSERS", "1"), ("Manufacturer", "Tallyo_47 developers"),
                         ("ARPURLINFOABOUT", home_page)):
        checks.expect(props.get(name) == wanted, f"Property {name} is {wanted!r} (it is {props.get(name)!r})")
    checks.expect(bool(GUID.match(props.get("ProductCode", ""))), f"ProductCode {props.get('ProductCode')!r} is a GUID")
    checks.expect("ALLUSERS" in props and "MSIINSTALLPERUSER" not in props,
                  "installs per machine, never per user")
    icons = {row["Name"] for row in msi_tables.table(msi, "Icon")}
    checks.expect(props.get("ARPPRODUCTICON") in icons, f"ARPPRODUCTICON names an icon of the package ({sorted(icons)})")
    info = msi_tables.summary(msi)
    checks.expect(info.get("Template") == "Intel;1033", f"a 32-bit package (template {info.get('Template')!r})")
    return props


def check_codes(checks, props, version, stage, home_page, make_msi):
    """Rebuilt, the same version keeps its product code; the next one gets its own."""
    later = msi_tables.next_version(version)
    with tempfile.TemporaryDirectory() as scratch:
        codes = {}
        for v in (version, later):
            out = os.path.join(scratch, f"{v}.msi")
            subprocess.run([sys.executable, make_msi, v, stage, home_page, out], check=True, capture_output=True)
            codes[v] = msi_tables.properties(out)
    checks.expect(codes[version].get("ProductCode") == props.get("ProductCode"),
                  f"a rebuild of {version} has the same ProductCode")
    checks.expect(codes[later].get("ProductCode") not in (None, props.get("ProductCode")),
                  f"{later} has a ProductCode of its own ({codes[later].get('ProductCode')})")
    checks.expect(codes[later].get("UpgradeCode") == UPGRADE_CODE, f"{later} has the same UpgradeCode")


def check_layout(checks, msi):
    dirs = {row["Directory"]: row for row in msi_tables.table(msi, "Directory")}
    install = dirs.get("INSTALLDIR", {})
    checks.expect(install.get("Directory_Parent") == "ProgramFilesFolder" and install.get("DefaultDir") == "Tallyo_47",
                  f"INSTALLDIR is ProgramFilesFolder\\Tallyo_47 ({install})")
    files = {row["File"]: row for row in msi_tables.table(msi, "File")}
    exe = files.get("Tallyo_47.exe", {})
    checks.expect(exe.get("FileName") == "Tallyo_47.exe", f"the File table has Tallyo_47.exe ({exe})")
    components = {row["Component"]: row for row in msi_tables.table(msi, "Component")}
    program = components.get(exe.get("Component_"), {})
    checks.expect(program.get("KeyPath") == "Tallyo_47.exe" and program.get("Directory_") == "INSTALLDIR",
                  "the exe is its component's key path, in INSTALLDIR")
    # 64-bit components (attribute 256) would land in the other Program Files.
    checks.expect(all(not int(c["Attributes"]) & 256 for c in components.values()), "every component is 32-bit")
    checks.expect(all(GUID.match(c["ComponentId"]) for c in components.values()), "every component has a GUID")

    shortcuts = msi_tables.table(msi, "Shortcut")
    # The board, and the board that asks its numbers: the same exe, started with --practice.
    wanted = {"Tallyo_47": "", "Tallyo_47 practice": "--practice"}
    checks.expect(sorted(s["Name"] for s in shortcuts) == sorted(wanted),
                  f"the shortcuts {sorted(wanted)} ({[s['Name'] for s in shortcuts]})")
    for s in shortcuts:
        checks.expect(s["Directory_"] == "ProgramMenuFolder" and s["Name"] in wanted,
                      f"the shortcut is {s['Name']} in the Start menu ({s['Directory_']})")
        checks.expect(s.get("Arguments", "") == wanted.get(s["Name"]),
                      f"{s['Name']} starts it with {wanted.get(s['Name'])!r} ({s.get('Arguments', '')!r})")
        # A feature's name here would make it an advertised shortcut, which starts Windows
        # Installer instead of the program.
        checks.expect(s["Target"] == "[#Tallyo_47.exe]", f"the shortcut points at the exe itself ({s['Target']})")
        checks.expect(s["Icon_"] == "Tallyo_47.ico" and s["IconIndex"] == "0", "the shortcut shows the program's icon")
    # Root 2: HKEY_LOCAL_MACHINE.
    icon = [(r["Root"], r["Key"], r["Value"], r["Component_"]) for r in msi_tables.table(msi, "Registry")
            if r["Name"] == "DisplayIcon"]
    checks.expect(icon == [("2", r"Software\Microsoft\Windows\CurrentVersion\Uninstall\[ProductCode]", "[#Tallyo_47.exe]",
                            exe.get("Component_"))], f"the uninstall entry's DisplayIcon is the exe, with the exe ({icon})")


def check_upgrades(checks, msi, version):
    rows = msi_tables.table(msi, "Upgrade")
    ours = [r for r in rows if r["UpgradeCode"] == UPGRADE_CODE]
    older = [r for r in ours if r["VersionMax"] == version and not int(r["Attributes"]) & 2]
    newer = [r for r in ours if r["VersionMin"] == version and int(r["Attributes"]) & 2]
    checks.expect(len(ours) == len(rows) == 2, f"two Upgrade rows, both under the upgrade code ({len(rows)})")
    # Attribute 2: only detect; 0x100/0x200: the bound itself included.
    checks.expect(len(older) == 1 and not int(older[0]["Attributes"]) & 0x200,
                  "versions below this one are found to be removed")
    checks.expect(len(newer) == 1 and not int(newer[0]["Attributes"]) & 0x100, "versions above this one are found")
    conditions = {r["Condition"] for r in msi_tables.table(msi, "LaunchCondition")}
    checks.expect(newer and f"NOT {newer[0]['ActionProperty']}" in conditions,
                  "a newer version installed stops the install")
    actions = {r["Action"] for r in msi_tables.table(msi, "InstallExecuteSequence")}
    checks.expect({"FindRelatedProducts", "RemoveExistingProducts"} <= actions, "older versions are removed")


def check_contents(checks, msi, release_exe, source_dir):
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["msiextract", "-C", scratch, msi], check=True, capture_output=True)
        root = os.path.join(scratch, "Program Files", "Tallyo_47")
        found = {os.path.relpath(os.path.join(d, n), root) for d, _, names in os.walk(root) for n in names}
        checks.expect(found == FILES, f"carries {sorted(found)}; missing {sorted(FILES - found)}, unexpected {sorted(found - FILES)}")
        read = lambda name: open(os.path.join(root, name), "rb").read() if name in found else b""
        exe = read("Tallyo_47.exe")
        with open(release_exe, "rb") as f:
            checks.expect(exe == f.read(), f"Tallyo_47.exe is byte for byte {release_exe}")
        with open(os.path.join(source_dir, "LICENSE"), "rb") as f:
            checks.expect(read("LICENSE.txt") == crlf(f.read()), "LICENSE.txt is LICENSE with CRLF")
        for source, name in NOTICES.items():
            with open(os.path.join(source_dir, "resources/recordings/LICENSES", source), "rb") as f:
                checks.expect(read("LICENSES/" + name) == crlf(f.read()), f"LICENSES/{name} is {source} with CRLF")
    icon = subprocess.run(["msiinfo", "extract", msi, "Icon.Tallyo_47.ico"], capture_output=True).stdout
    with open(os.path.join(source_dir, "resources/tallyo47.ico"), "rb") as f:
        checks.expect(icon == f.read(), "the package's icon is resources/tallyo47.ico")
    check_inspection(checks, exe, source_dir, "the packaged executable")


def main(argv):
    msi, release_exe, source_dir, version, stage, home_page, make_msi = argv[1:]
    checks = Checks()
    props = check_properties(checks, msi, version, home_page)
    check_codes(checks, props, version, stage, home_page, make_msi)
    check_layout(checks, msi)
    check_upgrades(checks, msi, version)
    check_contents(checks, msi, release_exe, source_dir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
