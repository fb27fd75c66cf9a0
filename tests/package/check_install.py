#!/usr/bin/python3
"""The install tree: `cmake --install` into a scratch DESTDIR under a prefix of its own, every file
landing under both; the desktop entry and the AppStream metadata through their validators and
against each other, the icons and the screenshot they name.

    check_install.py BUILD_DIR VERSION
"""
import configparser
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from checks import Checks

APP_ID = "org.tallyo47.Tallyo47"
PREFIX = "/opt/tallyo-check"
ICON_SIZES = (32, 128, 256)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def run(argv):
    done = subprocess.run(argv, capture_output=True, text=True)
    return done.returncode, (done.stdout + done.stderr).strip()


def installed_files(destdir):
    return sorted(os.path.relpath(os.path.join(d, f), destdir) for d, _, fs in os.walk(destdir) for f in fs)


# A desktop entry through desktop-file-validate, read back.
def validated_entry(checks, path):
    code, out = run(["desktop-file-validate", path])
    checks.expect(code == 0 and "error" not in out and "warning" not in out, "desktop-file-validate: " + (out or "clean"))
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    return entry


def check_desktop_entry(checks, path):
    entry = validated_entry(checks, path)
    keys = entry["Desktop Entry"]
    checks.expect(keys.get("Icon") == APP_ID, f"the entry's icon is {APP_ID}: {keys.get('Icon')}")
    checks.expect("Education" in keys.get("Categories", "").split(";"), "listed under Education")
    for key in ("Name[ru]", "Comment[ru]"):
        checks.expect(bool(keys.get(key)), f"{key}: {keys.get(key)}")
    checks.expect(keys.get("Exec") == "tallyo47", "starts tallyo47 from PATH")
    actions = {"fullscreen": ("Full screen", "tallyo47 --fullscreen"), "kiosk": ("Kiosk", "tallyo47 --kiosk"),
               "practice": ("Practice", "tallyo47 --practice")}
    listed = keys.get("Actions", "")
    checks.expect(listed == "".join(name + ";" for name in actions), f"the actions {list(actions)}: {listed}")
    for name, (title, command) in actions.items():
        section = "Desktop Action " + name
        action = entry[section] if entry.has_section(section) else {}
        checks.expect(action.get("Name") == title and action.get("Exec") == command,
                      f"the action {title!r} starts {command}: {dict(action)}")


# The autostart entry a school copies into /etc/xdg/autostart (or ~/.config/autostart): valid, and
# starting the kiosk board.
def check_autostart_entry(checks, path):
    checks.expect(os.path.exists(path), f"the autostart example: {path}")
    if not os.path.exists(path):
        return
    keys = validated_entry(checks, path)["Desktop Entry"]
    checks.expect(keys.get("Exec") == "tallyo47 --kiosk", f"starts the kiosk board: {keys.get('Exec')}")
    checks.expect(keys.get("NoDisplay") == "true", "stays out of the menu, where the program's own entry is")


def check_metainfo(checks, path, root, version):
    code, out = run(["appstreamcli", "validate", "--no-net", path])
    checks.expect(code == 0, "appstreamcli validate --no-net:\n" + out)
    component = ET.parse(path).getroot()
    checks.expect(component.findtext("id") == APP_ID, f"metadata id {component.findtext('id')}")
    checks.expect(component.findtext("launchable") == APP_ID + ".desktop", "launches the installed entry")
    releases = [r.get("version") for r in component.iter("release")]
    checks.expect(version in releases, f"a release entry for {version}: {releases}")
    # The program's own, then the recordings' and the font's; nothing else, no placeholder.
    licences = (component.findtext("project_license") or "").split(" AND ")
    checks.expect(licences == ["MIT", "LicenseRef-MIT-Festival", "OFL-1.1"],
                  f"the program's (MIT), the recordings' and the font's licences are named: {licences}")
    checks.expect(component.find("content_rating") is not None, "has a content rating")
    images = list(component.iter("image"))
    checks.expect(len(images) == 1, f"one screenshot image: {len(images)}")
    for image in images:
        local = os.path.join(root, "share/tallyo47/screenshots", image.text.rsplit("/", 1)[-1])
        size = png_size(local) if os.path.exists(local) else None
        stated = (int(image.get("width", 0)), int(image.get("height", 0)))
        checks.expect(size == stated, f"screenshot {local}: {size}, the metadata says {stated}")


def check_icons(checks, root):
    for size in ICON_SIZES:
        path = os.path.join(root, f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
        actual = png_size(path) if os.path.exists(path) else None
        checks.expect(actual == (size, size), f"icon {size}x{size}: {actual}")
    svg = os.path.join(root, f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")
    checks.expect(os.path.exists(svg) and ET.parse(svg).getroot().tag.endswith("svg"), "scalable icon is SVG")


def main(argv):
    build, version = argv[1:]
    checks = Checks()
    with tempfile.TemporaryDirectory() as destdir:
        code, out = run(["env", f"DESTDIR={destdir}", "cmake", "--install", build, "--prefix", PREFIX])
        checks.expect(code == 0, "cmake --install" + ("" if code == 0 else ":\n" + out))
        files = installed_files(destdir)
        outside = [f for f in files if not ("/" + f).startswith(PREFIX + "/")]
        checks.expect(files and not outside, f"{len(files)} files, all under DESTDIR{PREFIX}; outside: {outside}")
        root = destdir + PREFIX
        checks.expect(os.access(os.path.join(root, "bin/tallyo47"), os.X_OK), "bin/tallyo47")
        check_desktop_entry(checks, os.path.join(root, f"share/applications/{APP_ID}.desktop"))
        check_autostart_entry(checks, os.path.join(root, f"share/doc/tallyo47/examples/{APP_ID}-autostart.desktop"))
        check_metainfo(checks, os.path.join(root, f"share/metainfo/{APP_ID}.metainfo.xml"), root, version)
        check_icons(checks, root)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
