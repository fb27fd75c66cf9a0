#!/usr/bin/python3
"""The captions' font for the web page: Liberation Sans Bold cut down to the characters the board
can draw (Latin, Cyrillic, common punctuation), its glyphs, metrics, kerning and hinting as they
were, so that a caption looks as it did; about a seventh of the whole. A cut-down font is a
modified version under its licence (SIL OFL 1.1), which may not bear the reserved names
"Liberation" or "Arimo": it is renamed "Tallyo Sans", its copyright notice and licence kept.

    web_font.py <LiberationSans-Bold.ttf> <out.ttf>

Run with Debian's python3, where python3-fonttools loads.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CHARACTERS = "U+0020-007E,U+00A0-00FF,U+0400-045F,U+2010-2027"
FAMILY, STYLE = "Tallyo Sans", "Bold"
# The names that say which font this is; the copyright (0), trademark (7) and licence (13, 14)
# entries stay.
RENAMED = {1: FAMILY, 3: f"{FAMILY} {STYLE}", 4: f"{FAMILY} {STYLE}",
           6: "TallyoSans-Bold", 16: FAMILY, 17: STYLE}


def main():
    source, out = sys.argv[1:3]
    options = subset.Options()
    options.layout_features = ["*"]
    options.hinting = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=subset.parse_unicodes(CHARACTERS))
    cutter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in RENAMED:
            record.string = RENAMED[record.nameID]
        elif "Liberation" in record.toUnicode() and record.nameID not in (0, 7, 13, 14):
            names.removeNames(nameID=record.nameID)
    font.save(out)


if __name__ == "__main__":
    main()
