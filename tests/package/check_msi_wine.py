#!/usr/bin/python3
"""The Windows Installer package under Wine, in a prefix of its own, run as deployment tools run
it (msiexec with /qn, its exit code read whole). Three steps, run in turn by the tests:

  install  installs the package: exit code 0; the exe (the release, byte for byte) and the
           licences in the 32-bit Program Files, nothing in the other one; two Start-menu
           shortcuts to the exe with the program's icon, the board and its practice (--practice); one uninstall entry of this version
           with its name, icon, install folder and uninstall command. It first notes the
           prefix's files and registry in STATE.
  upgrade  builds a package of the next version from the same files and installs it: exit code
           0, and it has replaced the first (one entry, the new version and product code, the
           files and the shortcuts still there); the older package then refuses to go over
           it (1603) and changes nothing.
  remove   runs each entry's uninstall command with /qn: exit code 0, and the prefix holds the
           files it held before the install, no shortcut, and in the registry nothing of ours;
           removing again answers 1605, no such product.

    check_msi_wine.py STEP PREFIX STATE MSI RELEASE_EXE SOURCE_DIR MSI_STAGE HOME_PAGE MAKE_MSI
"""
import os
import shutil
import subprocess
import sys

import msi_tables
import shell_link
from check_msi import UPGRADE_CODE
from check_zip import NOTICES, crlf
from checks import Checks
from wine_prefix import Prefix, windows_path

INSTALL_DIR = r"C:\Program Files (x86)\Tallyo_47"
OTHER_PROGRAM_FILES = r"C:\Program Files\Tallyo_47"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
# A 32-bit package's entry goes to the registry's 32-bit view, as on 64-bit Windows.
UNINSTALL_32 = r"HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_64 = rf"HKLM\{UNINSTALL}"
INSTALLED = {"Tallyo_47.exe": None, "LICENSE.txt": "LICENSE"}
INSTALLED.update({"LICENSES\\" + name: "resources/recordings/LICENSES/" + source for source, name in NOTICES.items()})
# What Wine itself adds to the registry when a program opens a window and its sound devices, as
# the window test's start of the program does: Wine's, not the package's.
WINES_OWN_KEYS = (r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\MMDevices",
                  r"HKEY_CURRENT_USER\Software\Wine\Drivers\winealsa.drv",
                  r"HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters")
# Windows Installer's own stores, which a fresh prefix has not made yet (Windows always has them):
# their empty keys and folder may stay behind; a value in them would be a product's.
INSTALLER_STORES = (r"HKEY_LOCAL_MACHINE\Software\Classes\Installer",
                    r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Installer")
INSTALLER_CACHE = "drive_c/windows/Installer"
REGISTRY_ROOTS = (r"HKLM\Software", r"HKCU\Software")
ERROR_INSTALL_FAILURE, ERROR_UNKNOWN_PRODUCT = 1603, 1605


def our_entries(prefix):
    """The uninstall entries named Tallyo_47 in either view of the registry, by key."""
    found = {}
    for view in (UNINSTALL_32, UNINSTALL_64):
        for key, values in prefix.reg_query(view).items():
            if values.get("DisplayName") == "Tallyo_47":
                found[key] = values
    return found


def our_shortcuts(prefix):
    """Every shortcut on drive C: named after the program, wherever Wine put it."""
    drive = os.path.join(prefix.path, "drive_c")
    return [os.path.join(d, n) for d, _, names in os.walk(drive) for n in names
            if n.lower().endswith(".lnk") and "tallyo" in n.lower()]


def same_path(a, b):
    return a.rstrip("\\").lower() == b.rstrip("\\").lower()


def check_files(checks, prefix, release_exe, source_dir):
    folder = prefix.host_path(INSTALL_DIR)
    checks.expect(folder is not None, f"{INSTALL_DIR} exists")
    found = set()
    if folder:
        found = {os.path.relpath(os.path.join(d, n), folder).replace("/", "\\")
                 for d, _, names in os.walk(folder) for n in names}
    checks.expect(found == set(INSTALLED), f"{INSTALL_DIR} holds {sorted(found)}")
    for name, source in INSTALLED.items():
        if name not in found:
            continue
        with open(os.path.join(folder, name.replace("\\", "/")), "rb") as f:
            installed = f.read()
        with open(release_exe if source is None else os.path.join(source_dir, source), "rb") as f:
            wanted = f.read() if source is None else crlf(f.read())
        checks.expect(installed == wanted, f"{name} is " + ("the release, byte for byte" if source is None
                                                            else f"{source} with Windows line ends"))
    checks.expect(prefix.host_path(OTHER_PROGRAM_FILES) is None, f"nothing in {OTHER_PROGRAM_FILES}, the 64-bit one")


# The board's shortcut, and the practising board's, by their files' names: the arguments each
# starts the program with.
SHORTCUTS = {"Tallyo_47.lnk": "", "Tallyo_47 practice.lnk": "--practice"}


def check_shortcut(checks, prefix, source_dir):
    links = our_shortcuts(prefix)
    names = sorted(os.path.basename(path) for path in links)
    checks.expect(names == sorted(SHORTCUTS), f"the shortcuts {sorted(SHORTCUTS)} of ours: {links}")
    for path in links:
        where = os.path.relpath(path, os.path.join(prefix.path, "drive_c")).replace("/", "\\")
        checks.expect(os.path.basename(path) in SHORTCUTS and
                      os.path.basename(os.path.dirname(path)) == "Programs" and
                      "Start Menu" in where, f"it is one of ours in a Start menu: C:\\{where}")
        # Windows puts a per-machine shortcut in ProgramData's Start menu; Wine in the user's.
        print("     (that is the " + ("all users'" if where.startswith("ProgramData") else "user's own") + " Start menu)")
        link = shell_link.read_file(path)
        checks.expect(same_path(link.target, INSTALL_DIR + r"\Tallyo_47.exe"), f"it starts {link.target}")
        arguments = SHORTCUTS.get(os.path.basename(path), "")
        checks.expect(link.arguments == arguments, f"with the arguments {arguments!r} ({link.arguments!r})")
        checks.expect(same_path(link.working_dir, INSTALL_DIR), f"in {link.working_dir}")
        icon = prefix.host_path(link.icon_location)
        with open(os.path.join(source_dir, "resources/tallyo47.ico"), "rb") as f:
            wanted = f.read()
        checks.expect(icon is not None and open(icon, "rb").read() == wanted and link.icon_index == 0,
                      f"its icon {link.icon_location},{link.icon_index} is the program's (resources/tallyo47.ico)")


def check_entry(checks, prefix, msi, version):
    product_code = msi_tables.properties(msi).get("ProductCode", "?")
    entries = our_entries(prefix)
    checks.expect(len(entries) == 1, f"one uninstall entry of ours: {sorted(entries)}")
    key, values = next(iter(entries.items()), ("", {}))
    checks.expect(key.lower() == f"{UNINSTALL_32}\\{product_code}".replace("HKLM", "HKEY_LOCAL_MACHINE").lower(),
                  f"it is the package's product code, in the 32-bit view: {key}")
    for name, wanted in (("DisplayVersion", version), ("Publisher", "Tallyo_47 developers"),
                         ("UninstallString", f"MsiExec.exe /X{product_code}"), ("WindowsInstaller", "0x1")):
        checks.expect(values.get(name) == wanted, f"its {name} is {wanted!r} ({values.get(name)!r})")
    checks.expect(same_path(values.get("InstallLocation", ""), INSTALL_DIR), f"its InstallLocation is {INSTALL_DIR}")
    checks.expect(same_path(values.get("DisplayIcon", ""), INSTALL_DIR + r"\Tallyo_47.exe"),
                  f"its DisplayIcon is the installed exe ({values.get('DisplayIcon')!r})")
    return product_code


def check_installed(checks, prefix, msi, version, release_exe, source_dir):
    check_files(checks, prefix, release_exe, source_dir)
    check_shortcut(checks, prefix, source_dir)
    return check_entry(checks, prefix, msi, version)


def note_codes(state, *codes):
    with open(os.path.join(state, "product-codes"), "a") as f:
        f.writelines(code + "\n" for code in codes)


def install(checks, prefix, state, msi, release_exe, source_dir):
    checks.expect(not our_entries(prefix) and not our_shortcuts(prefix), "nothing of ours in the fresh prefix")
    shutil.rmtree(state, ignore_errors=True)
    os.makedirs(state)
    with open(os.path.join(state, "files"), "w") as f:
        f.writelines(p + "\n" for p in sorted(prefix.files()))
    for i, root in enumerate(REGISTRY_ROOTS):
        with open(os.path.join(state, f"registry-{i}"), "w") as f:
            f.write(prefix.reg_export(root))
    note_codes(state, msi_tables.properties(msi)["ProductCode"])
    version = msi_tables.properties(msi)["ProductVersion"]
    code = prefix.msiexec("/i", windows_path(msi), "/qn")
    checks.expect(code == 0, f"msiexec /i {os.path.basename(msi)} /qn exits with 0 ({code})")
    check_installed(checks, prefix, msi, version, release_exe, source_dir)


def upgrade(checks, prefix, state, msi, release_exe, source_dir, stage, home_page, make_msi):
    version = msi_tables.properties(msi)["ProductVersion"]
    later = msi_tables.next_version(version)
    newer = os.path.join(state, f"Tallyo_47-{later}-windows-i686.msi")
    subprocess.run([sys.executable, make_msi, later, stage, home_page, newer], check=True, capture_output=True)
    old_code = msi_tables.properties(msi)["ProductCode"]
    note_codes(state, msi_tables.properties(newer)["ProductCode"])
    code = prefix.msiexec("/i", windows_path(newer), "/qn")
    checks.expect(code == 0, f"msiexec /i the {later} package /qn exits with 0 ({code})")
    new_code = check_installed(checks, prefix, newer, later, release_exe, source_dir)
    checks.expect(prefix.host_path(rf"C:\windows\Installer\{old_code}") is None,
                  f"{version}'s cached icon went with it")

    code = prefix.msiexec("/i", windows_path(msi), "/qn")
    checks.expect(code == ERROR_INSTALL_FAILURE, f"{version} over {later} is refused with {ERROR_INSTALL_FAILURE} ({code})")
    entries = our_entries(prefix)
    checks.expect([(key.endswith(new_code), e.get("DisplayVersion")) for key, e in entries.items()] == [(True, later)],
                  f"and {later} stays the one entry")
    check_files(checks, prefix, release_exe, source_dir)


def registry_lines(text):
    """(key, line) for every value of an export, and (key, None) for every key."""
    found, key = set(), None
    for line in text.replace("\r", "").replace("\\\n", "").split("\n"):
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            found.add((key, None))
        elif line and key:
            found.add((key, line))
    return found


def remove(checks, prefix, state):
    entries = our_entries(prefix)
    checks.expect(bool(entries), "something of ours to remove")
    removed = []
    for key, values in entries.items():
        command = values.get("UninstallString", "").split()
        checks.expect(len(command) == 2 and command[0].lower() == "msiexec.exe",
                      f"the uninstall command is msiexec's: {command}")
        code = prefix.msiexec(*command[1:], "/qn")
        checks.expect(code == 0, f"{' '.join(command)} /qn exits with 0 ({code})")
        removed.append(command[1])
    checks.expect(not our_entries(prefix), "no uninstall entry left")
    checks.expect(not our_shortcuts(prefix), "no shortcut left")

    with open(os.path.join(state, "files")) as f:
        before = set(f.read().split("\n")) - {""}
    now = prefix.files()
    added = now - before
    if not any(p.startswith(INSTALLER_CACHE + "/") for p in now):
        added.discard(INSTALLER_CACHE)
    checks.expect(not added and now >= before, f"the prefix's files are those before the install: added {sorted(added)}, "
                  f"gone {sorted(before - now)}")

    with open(os.path.join(state, "product-codes")) as f:
        codes = set(f.read().split())
    ours = {"TALLYO"} | {c.strip("{}") for c in codes | {UPGRADE_CODE}}
    ours |= {msi_tables.packed(c) for c in codes | {UPGRADE_CODE}}
    for i, root in enumerate(REGISTRY_ROOTS):
        now_text = prefix.reg_export(root)
        with open(os.path.join(state, f"registry-{i}")) as f:
            before_text = f.read()
        added = registry_lines(now_text) - registry_lines(before_text)
        strays = sorted(((key, line or "") for key, line in added if not key.startswith(WINES_OWN_KEYS)
                         and not (line is None and key.startswith(INSTALLER_STORES))))
        checks.expect(not strays, f"{root}: nothing added but Wine's own keys and the installer's empty ones "
                      f"({strays[:10]})")
        named = sorted(word for word in ours if word in now_text.upper() and word not in before_text.upper())
        checks.expect(not named, f"{root}: nothing names the program or its codes ({named})")

    for switch in removed:
        code = prefix.msiexec(switch, "/qn")
        checks.expect(code == ERROR_UNKNOWN_PRODUCT, f"removing again is {ERROR_UNKNOWN_PRODUCT}, no such product ({code})")


def main(argv):
    step, prefix_path, state, msi, release_exe, source_dir, stage, home_page, make_msi = argv[1:]
    if not os.path.isdir(os.path.join(prefix_path, "drive_c")):
        print(f"no Wine prefix at {prefix_path} (tests/wine/prefix-up makes it)")
        return 1
    prefix = Prefix(prefix_path, os.environ.get("WINE_DIR", "/usr/lib/wine"))
    checks = Checks()
    if step == "install":
        install(checks, prefix, state, msi, release_exe, source_dir)
    elif step == "upgrade":
        upgrade(checks, prefix, state, msi, release_exe, source_dir, stage, home_page, make_msi)
    elif step == "remove":
        remove(checks, prefix, state)
    else:
        sys.exit(__doc__)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
