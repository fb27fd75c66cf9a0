#!/usr/bin/env python3
"""Points an exe's delay-import data directory at the delay-import table that dlltool's delay
libraries brought in, which GNU ld (up to 2.41 at least) links but leaves unnamed there: the
program runs the same either way, but inspectors (pefile, dumpbin, Dependencies) read a DLL's
delay-loaded calls from that directory alone. The table's entries are found by their symbols in
the link map; it must end in a zeroed entry. The header checksum is made anew.

    delay_import_directory.py EXE MAP
"""
import re
import struct
import sys

DESCRIPTOR_SIZE = 32
DELAY_IMPORT_DIRECTORY = 13


def fail(message):
    sys.exit(f"delay_import_directory.py: {message}")


def checksum(image, checksum_offset):
    """The PE header checksum: 16-bit words summed with the carry folded in, the checksum field
    itself counted as zero, plus the file's length."""
    padded = image + b"\0" * (len(image) % 2)
    total = 0
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
    for offset in (checksum_offset, checksum_offset + 2):
        total -= struct.unpack_from("<H", padded, offset)[0]
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(image)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    exe, link_map = argv[1:]
    with open(exe, "rb") as f:
        image = bytearray(f.read())
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    pe32_plus = magic == 0x20B
    image_base = struct.unpack_from("<Q" if pe32_plus else "<I", image, optional + (24 if pe32_plus else 28))[0]
    directories = optional + (112 if pe32_plus else 96)

    with open(link_map, encoding="utf-8", errors="replace") as f:
        addresses = sorted({int(m.group(1), 16) for m in re.finditer(
            r"^\s+0x([0-9a-f]+)\s+_?_DELAY_IMPORT_DESCRIPTOR_\S+$", f.read(), re.MULTILINE)})
    if not addresses:
        fail(f"no delay-import entries in {link_map}")
    first = addresses[0] - image_base
    if [a - addresses[0] for a in addresses] != [i * DESCRIPTOR_SIZE for i in range(len(addresses))]:
        fail("the delay-import entries do not lie side by side")

    def file_offset(rva):
        for i in range(sections):
            header = optional + optional_size + 40 * i
            size, address, raw_size, raw = struct.unpack_from("<4I", image, header + 8)
            if address <= rva < address + min(size, raw_size):
                return raw + rva - address
        fail(f"RVA {rva:#x} lies in no section of {exe}")

    end = file_offset(first) + len(addresses) * DESCRIPTOR_SIZE
    if any(image[end:end + DESCRIPTOR_SIZE]):
        fail("the delay-import table does not end in a zeroed entry")
    struct.pack_into("<2I", image, directories + 8 * DELAY_IMPORT_DIRECTORY, first,
                     (len(addresses) + 1) * DESCRIPTOR_SIZE)
    checksum_offset = optional + 64
    struct.pack_into("<I", image, checksum_offset, checksum(bytes(image), checksum_offset))
    with open(exe, "wb") as f:
        f.write(image)


if __name__ == "__main__":
    main(sys.argv)
