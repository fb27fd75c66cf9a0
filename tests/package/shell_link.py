"""Reads a Windows shortcut (.lnk, the Shell Link format): where it points, where it starts and the
icon it shows. Only what the package checks need; a malformed file raises ValueError."""
import struct
from dataclasses import dataclass

HEADER_SIZE = 0x4C
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
LINK_INFO_LOCAL_PATH = 0x1


@dataclass
class ShellLink:
    target: str = ""  # the local path the link info gives; empty for a link to no file
    description: str = ""
    working_dir: str = ""
    arguments: str = ""
    icon_location: str = ""
    icon_index: int = 0


def _c_string(data, offset):
    return data[offset:data.index(b"\0", offset)].decode("cp1252")


def _utf16_string(data, offset):
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le")


def _target(link_info):
    header_size, flags, _, local_base, _, suffix = struct.unpack_from("<6I", link_info, 4)
    if not flags & LINK_INFO_LOCAL_PATH:
        return ""
    # Newer writers add the same paths in UTF-16; prefer those where they are.
    if header_size >= 0x24:
        local_base_w, suffix_w = struct.unpack_from("<2I", link_info, 28)
        return _utf16_string(link_info, local_base_w) + _utf16_string(link_info, suffix_w)
    return _c_string(link_info, local_base) + _c_string(link_info, suffix)


def read(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE:
        raise ValueError("not a shell link: no 76-byte header")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    link = ShellLink(icon_index=struct.unpack_from("<i", data, 0x38)[0])
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        size = struct.unpack_from("<I", data, at)[0]
        link.target = _target(data[at:at + size])
        at += size
    # The strings follow in this order, each present when its flag is set: a count of characters,
    # then the characters.
    unicode = bool(flags & IS_UNICODE)
    for flag, field in ((HAS_NAME, "description"), (HAS_RELATIVE_PATH, None), (HAS_WORKING_DIR, "working_dir"),
                        (HAS_ARGUMENTS, "arguments"), (HAS_ICON_LOCATION, "icon_location")):
        if not flags & flag:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        at += 2
        size = count * 2 if unicode else count
        if at + size > len(data):
            raise ValueError("shell link string runs past the end")
        # Wine counts a closing NUL that Windows leaves out.
        text = data[at:at + size].decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
        at += size
        if field:
            setattr(link, field, text)
    return link


def read_file(path):
    with open(path, "rb") as f:
        return read(f.read())
