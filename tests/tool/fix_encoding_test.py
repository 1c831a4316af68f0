"""pcbnames fix on the corpus of the encoding note: the same defect names
saved as Windows editors save them. What check names with certainty (UTF-16
and UTF-32 with or without a byte-order mark, GBK where it names GBK)
becomes the UTF-8 text exactly; every other file is left as it was, nothing
written, with the encodings it could be; --from-encoding decides.

usage: fix_encoding_test.py PCBNAMES"""

import os
import subprocess
import sys
import tempfile
import unittest

from encoding_hint_test import ENCODINGS, GBK_NOTE, NAMES, corpus, document, stray_byte_file

PCBNAMES = sys.argv[1] if __name__ == "__main__" else None
UNICODE = {name for name in ENCODINGS if name.startswith("utf-")}


class FixEncodingTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def fix(self, name, data, *options):
        """The exit status and output of fix -o, and what it wrote."""
        path = os.path.join(self.folder.name, name)
        out = path + ".fixed"
        with open(path, "wb") as file:
            file.write(data)
        if os.path.exists(out):
            os.remove(out)
        run = subprocess.run([PCBNAMES, "fix", *options, "-o", out, path],
                             capture_output=True, check=False)
        written = None
        if os.path.exists(out):
            with open(out, "rb") as file:
                written = file.read()
        with open(path, "rb") as file:
            self.assertEqual(file.read(), data)
        return run.returncode, run.stdout.decode("utf-8", "replace"), written

    def check_note(self, name, data):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as file:
            file.write(data)
        return subprocess.run([PCBNAMES, "check", path], capture_output=True,
                              check=False).stdout.decode("utf-8", "replace")

    def test_what_check_names_becomes_the_utf8_text(self):
        for name, data, encoding, count in corpus():
            text = document(NAMES[ENCODINGS[encoding][0]], count).encode("utf-8")
            with self.subTest(name):
                status, output, written = self.fix(name, data)
                certain = encoding in UNICODE or (encoding in ("gbk", "gb18030") and
                                                  GBK_NOTE in self.check_note(name, data))
                if certain:
                    self.assertEqual(status, 0, output)
                    self.assertEqual(written, text)
                    self.assertIn(": fixed: re-encoded from ", output)
                else:
                    self.assertEqual(status, 1, output)
                    self.assertIsNone(written)
                    self.assertIn(": left: ", output)
                    self.assertIn("[file-encoding]", output)

    def test_a_gbk_file_too_short_to_tell_is_decided_by_from_encoding(self):
        for name, data, encoding, count in corpus():
            if encoding not in ("gbk", "gb18030") or GBK_NOTE in self.check_note(name, data):
                continue
            with self.subTest(name):
                status, output, _ = self.fix(name, data)
                self.assertIn("it reads as JSON in gb18030 of the encodings that fix converts", output)
                text = document(NAMES["zh-Hans"], count).encode("utf-8")
                for spelling in ("gbk", "GB18030", "cp936"):
                    status, output, written = self.fix(name, data, "--from-encoding", spelling)
                    self.assertEqual(status, 0, output)
                    self.assertEqual(written, text)

    def test_a_byte_order_named_must_be_the_files(self):
        text = document(NAMES["zh-Hans"], 3).encode("utf-8")
        marked = b"\xff\xfe" + document(NAMES["zh-Hans"], 3).encode("utf-16-le")
        unmarked = marked[2:]
        for options, data, written_text in (
                (("--from-encoding", "utf-16"), marked, text),
                (("--from-encoding", "utf-16le"), marked, text),
                (("--from-encoding", "utf-16le"), unmarked, text),
                (("--from-encoding", "utf-16"), unmarked, None),
                (("--from-encoding", "utf-16be"), marked, None),
                (("--from-encoding", "utf-32le"), marked, None)):
            with self.subTest(options=options, marked=data is marked):
                status, output, written = self.fix("named.json", data, *options)
                self.assertEqual(written, written_text, output)
                self.assertEqual(status, 0 if written_text else 1, output)

    def test_a_file_utf8_but_for_a_stray_byte_is_left(self):
        data, line, column = stray_byte_file(3)
        status, output, written = self.fix("stray.json", data)
        self.assertEqual(status, 1)
        self.assertIsNone(written)
        self.assertIn("left: the file is UTF-8 but for byte 0xE9 at %d:%d" % (line, column), output)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
