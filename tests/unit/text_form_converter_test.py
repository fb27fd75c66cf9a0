#!/usr/bin/env python3
"""The text-form converter's errors: a faulty form stops the build with the line at fault, a clear
message and no output file.   text_form_converter_test.py PATH/TO/text_form_to_binary.py"""
import os
import subprocess
import sys
import tempfile
import unittest

CONVERTER = None

# (what is wrong, the text form, the line at fault, words the message must hold)
FAULTY_FORMS = [
    ("string not closed", "object Form1: TForm1\n  Caption = 'Tallyo\nend\n", 2, "string not closed"),
    ("no '='", "object Form1: TForm1\n  Left = 0\n  Top 0\nend\n", 3, "expected '=' after 'Top'"),
    ("set not closed", "object Form1: TForm1\n  Font.Style = [fsBold\nend\n", 3, "expected ',' or ']'"),
    ("no end", "object Form1: TForm1\n  Left = 0\n\n", 2, "found the end of the file"),
    ("no value", "object Form1: TForm1\n  Left =\nend\n", 3, "expected a value, found 'end'"),
    ("stray character", "object Form1: TForm1\n  Left = ?\nend\n", 2, "unexpected character '?'"),
    ("floating point", "object Form1: TForm1\n  Left = 1.5\nend\n", 2, "floating-point values"),
    ("no class", "object Form1\n  Left = 0\nend\n", 2, "expected ':'"),
    ("text after end", "object Form1: TForm1\nend\nobject\n", 3, "after the form's last 'end'"),
    ("'+' without a string", "object Form1: TForm1\n  Caption = 'a' +\n  Left = 0\nend\n", 3,
     "expected a string after '+'"),
    ("integer too big", "object Form1: TForm1\n  Left = 9223372036854775808\nend\n", 2,
     "integer out of range"),
]


class ConverterErrorTest(unittest.TestCase):
    def convert(self, text):
        with tempfile.TemporaryDirectory() as scratch:
            source = os.path.join(scratch, "Unit1.dfm")
            target = os.path.join(scratch, "Unit1.bin")
            with open(source, "w", encoding="utf-8") as f:
                f.write(text)
            run = subprocess.run([sys.executable, CONVERTER, source, target],
                                 capture_output=True, text=True, timeout=30)
            return run, source, os.path.exists(target)

    def test_faulty_forms_name_their_line_and_write_nothing(self):
        for what, text, line, words in FAULTY_FORMS:
            with self.subTest(what):
                run, source, wrote = self.convert(text)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertIn(f"{source}:{line}: error:", run.stderr)
                self.assertIn(words, run.stderr)
                self.assertFalse(wrote, "a failed conversion left an output file")

    def test_a_sound_form_converts(self):
        run, source, wrote = self.convert("object Form1: TForm1\n  Left = 0\nend\n")
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.assertTrue(wrote)


if __name__ == "__main__":
    CONVERTER = sys.argv.pop(1)
    unittest.main()
