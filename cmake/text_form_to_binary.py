#!/usr/bin/env python3
"""Converts a text form into the binary stored-form layout the form layer reads at start-up.

    text_form_to_binary.py IN.dfm OUT.bin

The text form is the classic syntax: `object Name: TClass`, then `Property = value` lines, child
objects, `end`. Values are integers (decimal or $hex), 'quoted' strings (with '' and #code
pieces, joined across lines by +), identifiers, True/False/nil and sets [a, b]. The binary layout:
"TPF0", then per object its class and name as short strings, each property as a short-string name,
a value-type byte and the value, an empty name, the child objects, and a zero byte. Little-endian.
On a syntax error the script names the line, writes nothing and exits with status 1.
"""
import os
import re
import struct
import sys

# Value-type bytes of the binary layout, in the classic numbering.
(NULL, LIST, INT8, INT16, INT32, EXTENDED, STRING, IDENT, FALSE, TRUE, BINARY, SET, LSTRING, NIL,
 COLLECTION, SINGLE, CURRENCY, DATE, WSTRING, INT64, UTF8STRING) = range(21)

TOKEN = re.compile(r"""
    (?P<newline>\n)
  | (?P<space>[ \t\r]+)
  | (?P<string>(?:'(?:[^'\n]|'')*'|\#\$[0-9A-Fa-f]+|\#[0-9]+)+)
  | (?P<unterminated>'[^\n]*)
  | (?P<float>[-+]?[0-9]+\.[0-9]*(?:[eE][-+]?[0-9]+)?)
  | (?P<number>[-+]?(?:\$[0-9A-Fa-f]+|[0-9]+))
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)*)
  | (?P<symbol>[=:\[\],+(){}<>])
""", re.VERBOSE)

STRING_PIECE = re.compile(r"'((?:[^']|'')*)'|\#\$([0-9A-Fa-f]+)|\#([0-9]+)")


class FormSyntaxError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


class Tokens:
    """The text as (kind, text, line) tokens, with one token of look-ahead."""

    def __init__(self, text):
        self.items = []
        line, pos = 1, 0
        while pos < len(text):
            match = TOKEN.match(text, pos)
            if not match:
                raise FormSyntaxError(line, f"unexpected character {text[pos]!r}")
            kind = match.lastgroup
            if kind == "unterminated":
                raise FormSyntaxError(line, "string not closed before the end of the line")
            if kind == "newline":
                line += 1
            elif kind != "space":
                self.items.append((kind, match.group(), line))
            pos = match.end()
        # An early end of the file is reported at the last line that holds something.
        self.end_line = self.items[-1][2] if self.items else line
        self.index = 0

    def peek(self):
        if self.index < len(self.items):
            return self.items[self.index]
        return ("eof", "", self.end_line)

    def take(self, kind=None, text=None, what=None):
        token = self.peek()
        if (kind and token[0] != kind) or (text and token[1] != text):
            found = "the end of the file" if token[0] == "eof" else repr(token[1])
            raise FormSyntaxError(token[2], f"expected {what or repr(text)}, found {found}")
        self.index += 1
        return token


def short_string(line, text):
    data = text.encode("ascii")
    if len(data) > 255:
        raise FormSyntaxError(line, f"name longer than 255 characters: {text[:20]}...")
    return bytes([len(data)]) + data


def integer_value(line, text):
    negative = text.startswith("-")
    digits = text.lstrip("+-")
    value = int(digits[1:], 16) if digits.startswith("$") else int(digits)
    value = -value if negative else value
    for kind, fmt, bits in ((INT8, "<b", 8), (INT16, "<h", 16), (INT32, "<i", 32), (INT64, "<q", 64)):
        if -(1 << (bits - 1)) <= value < (1 << (bits - 1)):
            return bytes([kind]) + struct.pack(fmt, value)
    raise FormSyntaxError(line, f"integer out of range: {text}")


def string_text(line, token_text):
    text = ""
    for quoted, hex_code, code in STRING_PIECE.findall(token_text):
        if hex_code or code:
            number = int(hex_code, 16) if hex_code else int(code)
            if number > 0xFFFF:
                raise FormSyntaxError(line, f"character code #{number} is not a UTF-16 unit")
            text += chr(number)
        else:
            text += quoted.replace("''", "'")
    return text


def string_value(text):
    """ASCII text in the byte-string types; anything else as UTF-16."""
    if all(ord(c) < 0x80 for c in text):
        data = text.encode("ascii")
        if len(data) <= 255:
            return bytes([STRING, len(data)]) + data
        return bytes([LSTRING]) + struct.pack("<I", len(data)) + data
    data = text.encode("utf-16-le", "surrogatepass")
    return bytes([WSTRING]) + struct.pack("<I", len(data) // 2) + data


def read_string(tokens):
    """A string token, and any more joined to it with +."""
    kind, text, line = tokens.take("string", what="a string")
    value = string_text(line, text)
    while tokens.peek()[1] == "+":
        tokens.take()
        kind, text, line = tokens.take("string", what="a string after '+'")
        value += string_text(line, text)
    return value


def read_set(tokens):
    tokens.take(text="[")
    out = bytearray([SET])
    if tokens.peek()[1] != "]":
        while True:
            kind, name, line = tokens.take("name", what="an identifier in the set")
            out += short_string(line, name)
            if tokens.peek()[1] != ",":
                break
            tokens.take()
    tokens.take(text="]", what="',' or ']'")
    out.append(0)
    return bytes(out)


KEYWORD_VALUES = {"true": bytes([TRUE]), "false": bytes([FALSE]), "nil": bytes([NIL])}
# Words that open or close an object, never a value: `Left =` followed by `end` is a missing value.
STRUCTURE_WORDS = {"object", "end", "inherited", "inline"}


def read_value(tokens):
    kind, text, line = tokens.peek()
    if kind == "string":
        return string_value(read_string(tokens))
    if kind == "number":
        tokens.take()
        return integer_value(line, text)
    if kind == "name" and text.lower() not in STRUCTURE_WORDS:
        tokens.take()
        return KEYWORD_VALUES.get(text.lower()) or bytes([IDENT]) + short_string(line, text)
    if text == "[":
        return read_set(tokens)
    if kind == "float":
        raise FormSyntaxError(line, f"floating-point values are not supported: {text}")
    if text in ("(", "{", "<"):
        raise FormSyntaxError(line, f"lists, binary data and collections are not supported: {text}")
    raise FormSyntaxError(line, "expected a value, found " + (repr(text) if text else "the end of the file"))


def read_object(tokens):
    """`object Name: TClass`, its properties, its child objects and `end`, as binary."""
    tokens.take("name", "object", what="'object'")
    name = tokens.take("name", what="the object's name")
    tokens.take(text=":")
    class_name = tokens.take("name", what="the object's class")
    out = bytearray(short_string(class_name[2], class_name[1]) + short_string(name[2], name[1]))
    children = bytearray()
    while tokens.peek()[1] != "end":
        kind, text, line = tokens.peek()
        if text == "object":
            children += read_object(tokens)
            continue
        if children:
            raise FormSyntaxError(line, f"property {text!r} after a child object")
        kind, text, line = tokens.take("name", what="a property name, 'object' or 'end'")
        tokens.take(text="=", what=f"'=' after {text!r}")
        out += short_string(line, text) + read_value(tokens)
    tokens.take("name", "end")
    return bytes(out) + b"\0" + bytes(children) + b"\0"


def convert(text):
    tokens = Tokens(text)
    form = read_object(tokens)
    kind, extra, line = tokens.peek()
    if kind != "eof":
        raise FormSyntaxError(line, f"text after the form's last 'end': {extra!r}")
    return b"TPF0" + form


def main(argv):
    if len(argv) != 3:
        print("usage: text_form_to_binary.py IN.dfm OUT.bin", file=sys.stderr)
        return 2
    source, target = argv[1], argv[2]
    try:
        with open(source, encoding="utf-8-sig") as f:
            data = convert(f.read())
    except FormSyntaxError as error:
        print(f"{source}:{error.line}: error: {error}", file=sys.stderr)
        return 1
    except (OSError, UnicodeDecodeError) as error:
        print(f"{source}: error: {error}", file=sys.stderr)
        return 1
    # Written whole or not at all, so a failed conversion leaves no output the build could take
    # for up to date.
    partial = target + ".partial"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
