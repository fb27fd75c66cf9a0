#!/usr/bin/python3
"""Static inspection of the 32-bit Windows executable: its headers, its imports and the resources it
carries, compared with the committed sources. Writes the stored form "TFORM1" it finds to FORM_OUT
for the reader test.

    inspect_exe.py Tallyo_47.exe SOURCE_DIR FORM_OUT

Prints one line per check and a closing count; exits 1 if any check failed.
"""
import os
import struct
import sys
from xml.etree import ElementTree

try:
    import pefile
except ImportError:
    print("inspect: the Python module pefile is missing (Debian: apt-get install python3-pefile; "
          "it loads in /usr/bin/python3)", file=sys.stderr)
    sys.exit(2)

RT_ICON, RT_RCDATA, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 10, 14, 16, 24
TYPE_NAMES = {RT_ICON: "ICON", RT_RCDATA: "RCDATA", RT_GROUP_ICON: "GROUP_ICON", RT_VERSION: "VERSION",
              RT_MANIFEST: "MANIFEST"}
WINDOWS_SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WINDOWS_SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
LANG_RUSSIAN = 1049  # MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)

# Windows' own DLLs, present on every installation; anything else would have to ship beside the exe.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "shell32.dll", "msvcrt.dll",
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "ole32.dll", "oleaut32.dll", "shlwapi.dll",
    "uxtheme.dll", "version.dll", "imm32.dll", "ntdll.dll", "oleacc.dll",
}
# The Windows calls the program makes itself, each from the DLL that must provide it.
PROGRAM_CALLS = {
    "kernel32.dll": ["FindResourceW", "LoadResource", "LockResource", "FreeResource"],
    "winmm.dll": ["sndPlaySoundA", "PlaySoundA"],
    "shell32.dll": ["ShellExecuteA"],
    # The focus event for screen readers; OLE's calls are looked up only when a reader asks.
    "user32.dll": ["NotifyWinEvent"],
}
RECORDINGS = [f"NUM_{i}" for i in range(112)] + ["GOOD_MORN", "GOOD_NOON", "GOOD_EVEN", "GOOD_NIGT",
              "PRAISE", "ALL_RIGHT", "RIGHT", "OF_TEN", "OF_NINE"]
VERSION = (2, 1, 0, 0)
VERSION_STRINGS = {
    "FileVersion": "2.1.0.0", "ProductVersion": "2.0.0.0", "ProductName": "Tallyo_47",
    "OriginalFilename": "Tallyo_47", "FileDescription": "", "InternalName": "",
    "LegalTrademarks": "", "Comments": "",
}
TRANSLATION = (0x0419, 1251)


def resource_tree(pe):
    """{type: {name: {language: bytes}}}, types and names as strings when named, else numbers."""
    tree = {}
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for type_entry in directory.entries if directory else []:
        names = tree.setdefault(str(type_entry.name) if type_entry.name else type_entry.id, {})
        for name_entry in type_entry.directory.entries:
            languages = names.setdefault(str(name_entry.name) if name_entry.name else name_entry.id, {})
            for language_entry in name_entry.directory.entries:
                data = language_entry.data.struct
                languages[language_entry.id] = pe.get_data(data.OffsetToData, data.Size)
    return tree


def only_language(tree, kind, name):
    """The bytes of a resource stored in exactly one language, or the reason it is not."""
    languages = tree.get(kind, {}).get(name)
    if not languages:
        return None, f"no {TYPE_NAMES.get(kind, kind)} resource {name!r}"
    if len(languages) != 1:
        return None, f"{name!r} is stored in {len(languages)} languages {sorted(languages)}, not one"
    return next(iter(languages.values())), None


def imports(pe):
    """{dll name in lower case: [imported function names]}, delay-loaded ones included."""
    found = {}
    for attribute in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        for entry in getattr(pe, attribute, []):
            names = found.setdefault(entry.dll.decode("ascii", "replace").lower(), [])
            names += [i.name.decode("ascii", "replace") for i in entry.imports if i.name]
    return found


def check_pe32(pe, context):
    magic = pe.OPTIONAL_HEADER.Magic
    return [] if magic == 0x10B else [f"optional header magic is {magic:#x}, not 0x10b (PE32)"]


def check_i386(pe, context):
    machine = pe.FILE_HEADER.Machine
    return [] if machine == 0x14C else [f"machine is {machine:#x}, not 0x14c (i386)"]


def check_gui(pe, context):
    subsystem = pe.OPTIONAL_HEADER.Subsystem
    return [] if subsystem == 2 else [f"subsystem is {subsystem}, not 2 (Windows GUI)"]


def check_system_dlls_only(pe, context):
    return [f"imports {dll}, which is not a Windows system DLL" for dll in sorted(context["imports"])
            if dll not in SYSTEM_DLLS]


def check_winmm_and_shell32(pe, context):
    return [f"does not import {dll}" for dll in ("winmm.dll", "shell32.dll") if dll not in context["imports"]]


def check_program_calls(pe, context):
    return [f"{call} is not imported from {dll}" for dll, calls in PROGRAM_CALLS.items() for call in calls
            if call not in context["imports"].get(dll, [])]


def check_recording_names(pe, context):
    stored = set(context["tree"].get("WAVE", {}))
    problems = []
    if len(stored) != len(RECORDINGS):
        problems.append(f"{len(stored)} WAVE resources, not {len(RECORDINGS)}")
    missing = [name for name in RECORDINGS if name not in stored]
    unexpected = sorted(map(str, stored - set(RECORDINGS)))
    if missing:
        problems.append("missing: " + ", ".join(missing))
    if unexpected:
        problems.append("not expected: " + ", ".join(unexpected))
    return problems


def check_recording_languages(pe, context):
    waves = context["tree"].get("WAVE", {})
    return [f"{name} is in languages {sorted(waves[name])}, not [{LANG_RUSSIAN}] alone"
            for name in RECORDINGS if name in waves and list(waves[name]) != [LANG_RUSSIAN]]


def check_recording_bytes(pe, context):
    waves = context["tree"].get("WAVE", {})
    problems = []
    for name in RECORDINGS:
        stored = waves.get(name, {}).get(LANG_RUSSIAN)
        if stored is None:
            continue  # reported by the checks of names and languages
        with open(os.path.join(context["source_dir"], "resources", "recordings", name + ".wav"), "rb") as f:
            committed = f.read()
        if stored != committed:
            problems.append(f"{name}: the {len(stored)} bytes stored differ from the committed file "
                            f"({len(committed)} bytes)")
    return problems


def check_icon(pe, context):
    group, problem = only_language(context["tree"], RT_GROUP_ICON, "MAINICON")
    if problem:
        return [problem]
    _, kind, count = struct.unpack_from("<3H", group)
    if kind != 1 or count != 1:
        return [f"MAINICON holds {count} images (type {kind}), not one icon image"]
    width, height, colours, _, _, bits, _, image_id = struct.unpack_from("<4B2HIH", group, 6)
    problems = []
    if (width, height, colours, bits) != (32, 32, 16, 4):
        problems.append(f"MAINICON's image is {width}x{height}, {colours} colours, {bits} bits, "
                        "not 32x32, 16 colours, 4 bits")
    image, problem = only_language(context["tree"], RT_ICON, image_id)
    if problem:
        return problems + [problem]
    with open(os.path.join(context["source_dir"], "resources", "tallyo47.ico"), "rb") as f:
        ico = f.read()
    ico_size, ico_offset = struct.unpack_from("<2I", ico, 6 + 8)
    if image != ico[ico_offset:ico_offset + ico_size]:
        problems.append("MAINICON's image differs from resources/tallyo47.ico")
    return problems


def version_node(data, offset):
    """One node of a version block: (key, value bytes, children, end offset)."""
    length, value_length, is_text = struct.unpack_from("<3H", data, offset)
    end = offset + length
    key_end = offset + 6
    while key_end + 2 <= end and data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    if length < 6 or end > len(data) or key_end + 2 > end:
        raise ValueError(f"malformed version block at byte {offset}")
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    # Text lengths count UTF-16 units (some tools count bytes): a text value ends at the node's end.
    value_end = min(value_start + value_length * 2, end) if is_text else value_start + value_length
    children, child = [], (value_end + 3) & ~3
    while child < end:
        children.append(version_node(data, child))
        child = (children[-1][3] + 3) & ~3
    return key, data[value_start:value_end], children, end


def version_block(context):
    versions = context["tree"].get(RT_VERSION, {})
    if len(versions) != 1:
        raise ValueError(f"{len(versions)} version resources, not one")
    data, problem = only_language(context["tree"], RT_VERSION, next(iter(versions)))
    if problem:
        raise ValueError(problem)
    return version_node(data, 0)


def version_child(node, key):
    matches = [child for child in node[2] if child[0] == key]
    if len(matches) != 1:
        raise ValueError(f"{len(matches)} {key!r} blocks in {node[0]!r}, not one")
    return matches[0]


def check_fixed_version(pe, context):
    key, value, _, _ = version_block(context)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", value)
    if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
        return [f"no fixed version information (key {key!r}, signature {signature:#x})"]

    def parts(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    return [f"fixed {what} version is {'.'.join(map(str, got))}, not 2.1.0.0"
            for what, got in (("file", parts(file_ms, file_ls)), ("product", parts(product_ms, product_ls)))
            if got != VERSION]


def check_version_strings(pe, context):
    tables = version_child(version_block(context), "StringFileInfo")[2]
    if len(tables) != 1:
        return [f"{len(tables)} string tables, not one"]
    table_key, _, strings, _ = tables[0]
    expected_key = "%04X%04X" % TRANSLATION
    problems = [] if table_key.upper() == expected_key else [f"string table {table_key}, not {expected_key}"]
    values = {key: value.decode("utf-16-le").split("\0")[0] for key, value, _, _ in strings}
    for key, expected in VERSION_STRINGS.items():
        if key not in values:
            problems.append(f"no {key} entry")
        elif values[key] != expected:
            problems.append(f"{key} is {values[key]!r}, not {expected!r}")
    return problems


def check_translation(pe, context):
    translation = version_child(version_child(version_block(context), "VarFileInfo"), "Translation")[1]
    pairs = [struct.unpack_from("<2H", translation, i) for i in range(0, len(translation) - 3, 4)]
    if pairs == [TRANSLATION]:
        return []
    listed = ", ".join(f"{language:#06x}/{page}" for language, page in pairs) or "none"
    return [f"translations are {listed}, not 0x0419/1251 alone"]


def check_form(pe, context):
    form, problem = only_language(context["tree"], RT_RCDATA, "TFORM1")
    if problem:
        return [problem]
    with open(context["form_out"], "wb") as f:
        f.write(form)
    return [] if form.startswith(b"TPF0") else ["TFORM1 does not start with the signature TPF0"]


def check_manifest(pe, context):
    """The process manifest: aware of the DPI per monitor, and of the system's where that is all."""
    manifest, problem = only_language(context["tree"], RT_MANIFEST, 1)
    if problem:
        return [problem]
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        return [f"the manifest is not XML: {error}"]
    problems = []
    aware = [e.text.strip().lower() for e in root.iter(WINDOWS_SETTINGS_2005 + "dpiAware") if e.text]
    if aware != ["true"]:
        problems.append(f"dpiAware is {aware}, not true (system-aware where per-monitor is unknown)")
    awareness = [e.text for e in root.iter(WINDOWS_SETTINGS_2016 + "dpiAwareness") if e.text]
    modes = [m.strip() for m in awareness[0].split(",")] if len(awareness) == 1 else []
    if modes[:1] != ["PerMonitorV2"] or "PerMonitor" not in modes:
        problems.append(f"dpiAwareness is {awareness}, not PerMonitorV2 falling back to PerMonitor")
    return problems


CHECKS = [
    ("PE32 executable", check_pe32),
    ("built for i386", check_i386),
    ("GUI subsystem", check_gui),
    ("imports only Windows system DLLs", check_system_dlls_only),
    ("imports winmm.dll and shell32.dll", check_winmm_and_shell32),
    ("imports the program's own Windows calls", check_program_calls),
    ("the 121 WAVE recordings, by name", check_recording_names),
    ("each recording in language 1049 alone", check_recording_languages),
    ("each recording byte for byte the committed file", check_recording_bytes),
    ("MAINICON: one 32x32 16-colour image, the committed icon", check_icon),
    ("fixed file and product version 2.1.0.0", check_fixed_version),
    ("version strings", check_version_strings),
    ("one translation, 0x0419 with code page 1251", check_translation),
    ("RCDATA TFORM1 present", check_form),
    ("a manifest aware of the DPI per monitor", check_manifest),
]


def main(argv):
    if len(argv) != 4:
        print("usage: inspect_exe.py EXE SOURCE_DIR FORM_OUT", file=sys.stderr)
        return 2
    exe, source_dir, form_out = argv[1:]
    # A stale form from an earlier run must not pass for this executable's.
    if os.path.exists(form_out):
        os.remove(form_out)
    try:
        pe = pefile.PE(exe, fast_load=True)
        pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY[name] for name in (
            "IMAGE_DIRECTORY_ENTRY_IMPORT", "IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT",
            "IMAGE_DIRECTORY_ENTRY_RESOURCE")])
    except (OSError, pefile.PEFormatError) as error:
        print(f"FAIL readable PE executable: {error}\ninspect: 0 passed, 1 failed")
        return 1
    context = {"imports": imports(pe), "tree": resource_tree(pe), "source_dir": source_dir,
               "form_out": form_out}
    failed = 0
    for title, check in CHECKS:
        try:
            problems = check(pe, context)
        except (ValueError, KeyError, IndexError, struct.error, OSError) as error:
            problems = [f"could not be checked: {error}"]
        print(("FAIL " if problems else "ok   ") + title)
        for problem in problems:
            print("       " + problem)
        failed += bool(problems)
    print(f"inspect: {len(CHECKS) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
