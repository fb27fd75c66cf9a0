#!/usr/bin/python3
"""What a school's security tools read in a Windows executable, and what keeps a planted DLL out
of it: the loader's hardening flags, the stack protector linked in, and which DLLs the import
tables name: at start only Windows' "known DLLs", which are never looked for beside the exe;
winmm.dll, which is not one, delay-loaded, its calls still named.

    check_hardening.py EXE

Prints one line per check and a closing count; exits 1 if any check failed.
"""
import sys

try:
    import pefile
except ImportError:
    print("check_hardening: the Python module pefile is missing (Debian: apt-get install python3-pefile; "
          "it loads in /usr/bin/python3)", file=sys.stderr)
    sys.exit(2)

DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT, TERMINAL_SERVER_AWARE = 0x0040, 0x0020, 0x0100, 0x8000
# Without the last, a terminal server (where schools run the program) redirects its Windows
# folder, INI files and registry for compatibility.
FLAGS = {DYNAMIC_BASE: "dynamic base", NX_COMPAT: "NX compatible", TERMINAL_SERVER_AWARE: "terminal-server aware"}
# Only a 64-bit image has the whole address space to place itself in.
FLAGS_64 = {HIGH_ENTROPY_VA: "high-entropy VA"}
# Windows' known DLLs that the program may import as it starts: Windows maps them from System32
# whatever lies beside the exe (HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs).
KNOWN_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "msvcrt.dll", "advapi32.dll",
              "ole32.dll", "oleaut32.dll", "shlwapi.dll", "comdlg32.dll", "imm32.dll"}
# Loaded later, from System32 alone, by the delay-load helper.
DELAY_LOADED = {"winmm.dll": {"sndPlaySoundA", "PlaySoundA"}}
# libssp's message, linked in only where compiled code calls its __stack_chk_fail.
STACK_PROTECTOR_MESSAGE = b"*** stack smashing detected ***"


def names(entries):
    return {e.dll.decode("ascii", "replace").lower(): {i.name.decode("ascii", "replace") for i in e.imports if i.name}
            for e in entries}


def check_flags(pe, context):
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    wanted = FLAGS | (FLAGS_64 if context["pe32_plus"] else {})
    problems = [f"not {name} (DllCharacteristics {flags:#06x})" for bit, name in wanted.items() if not flags & bit]
    if pe.FILE_HEADER.Characteristics & 0x0001:  # IMAGE_FILE_RELOCS_STRIPPED
        problems.append("its relocations are stripped: it cannot be placed anywhere but its base")
    return problems


def check_stack_protector(pe, context):
    problems = []
    if STACK_PROTECTOR_MESSAGE not in context["data"]:
        problems.append("no stack protector: libssp's __stack_chk_fail is not linked in")
    problems += [f"imports {dll}, the stack protector's DLL" for dll in context["imports"] if "ssp" in dll]
    return problems


def check_known_dlls_at_start(pe, context):
    return [f"imports {dll} as it starts, which is not one of Windows' known DLLs"
            for dll in sorted(context["imports"]) if dll not in KNOWN_DLLS]


def check_delay_loaded(pe, context):
    problems = []
    for dll, calls in DELAY_LOADED.items():
        named = context["delay_imports"].get(dll)
        if named is None:
            problems.append(f"{dll} is not in the delay-import table")
        elif not calls <= named:
            problems.append(f"the delay-import table names {sorted(named)} of {dll}, not {sorted(calls)}")
    problems += [f"delay-loads {dll}, which is not expected" for dll in context["delay_imports"]
                 if dll not in DELAY_LOADED]
    return problems


def check_delay_slots(pe, context):
    """Each delay-loaded call's slot first holds the address of its stub in the code, which calls
    the delay-load helper; a slot left at zero (a stub the linker dropped) crashes the first call."""
    text = next((s for s in pe.sections if s.Characteristics & 0x20000000), None)  # IMAGE_SCN_MEM_EXECUTE
    slot_size = 8 if context["pe32_plus"] else 4
    problems = []
    for entry in getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []):
        iat = entry.struct.pIAT
        for i, call in enumerate(entry.imports):
            value = int.from_bytes(pe.get_data(iat + i * slot_size, slot_size), "little")
            rva = value - pe.OPTIONAL_HEADER.ImageBase
            if not text or not text.contains_rva(rva):
                problems.append(f"{entry.dll.decode()}!{call.name.decode()}'s slot holds {value:#x}, "
                                "not an address in the code")
    return problems


CHECKS = [
    ("NX, dynamic base, terminal-server aware; high-entropy VA where 64-bit", check_flags),
    ("a stack protector, linked in", check_stack_protector),
    ("imports only Windows' known DLLs as it starts", check_known_dlls_at_start),
    ("winmm.dll delay-loaded, sndPlaySoundA and PlaySoundA named", check_delay_loaded),
    ("each delay-loaded call's slot points at its stub", check_delay_slots),
]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        pe = pefile.PE(argv[1], fast_load=True)
        pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY[name] for name in (
            "IMAGE_DIRECTORY_ENTRY_IMPORT", "IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT")])
        with open(argv[1], "rb") as f:
            data = f.read()
    except (OSError, pefile.PEFormatError) as error:
        print(f"FAIL readable PE executable: {error}\ncheck_hardening: 0 passed, 1 failed")
        return 1
    context = {"data": data, "pe32_plus": pe.OPTIONAL_HEADER.Magic == 0x20B,
               "imports": names(getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])),
               "delay_imports": names(getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []))}
    failed = 0
    for title, check in CHECKS:
        try:
            problems = check(pe, context)
        except (pefile.PEFormatError, ValueError, AttributeError) as error:
            problems = [f"could not be checked: {error}"]
        print(("FAIL " if problems else "ok   ") + title)
        for problem in problems:
            print("       " + problem)
        failed += bool(problems)
    print(f"check_hardening: {len(CHECKS) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
