"""The examples of pcbnames in the documentation, run and compared with what
they show, so that a changed output fails here instead of going stale.

An example is a line "$ COMMAND" in a ```text block of README.md or of a page
of doc/, or between .nf and .fi in the EXAMPLES of the manual page; what
follows it, up to the next "$ " line or the end of the block, is what it
prints, standard error included, blank lines at its end aside. In what it
prints, a line "..." stands for any lines, "..." within a line for any text,
a byte that is not UTF-8 is written \\xHH, and "(exit N...)" after two spaces
at the end of a line gives the exit status, which is checked where it is
given. The commands run with sh in a scratch folder, with pcbnames the tool
under test: the Markdown pages' with the entries of the repository's root
(their paths are relative to it), the manual page's with the example file
and the files of tools/pcbnames/manual-examples/.

usage: documented_examples_test.py PCBNAMES ROOT"""

import codecs
import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest

PCBNAMES, ROOT = sys.argv[1:3]
EXIT = re.compile(r"\s{2,}\(exit (\d+)[^)]*\)$")


def markdown_examples(path):
    """(command, expected lines) of every example of a Markdown page."""
    examples = []
    block = None
    with open(path, encoding="utf-8") as page:
        for line in page.read().split("\n"):
            if block is None:
                if line.strip() == "```text":
                    block = []
            elif line.strip() == "```":
                examples += examples_of(block)
                block = None
            else:
                block.append(line)
    return examples


def manual_examples(path):
    """The same for the EXAMPLES of the manual page, its escapes undone."""
    with open(path, encoding="utf-8") as page:
        text = page.read()
    section = text[text.index("\n.SH EXAMPLES\n"):]
    block = section[section.index("\n.nf\n") + 5:section.index("\n.fi\n")]
    for escape, plain in (("\\-", "-"), ("\\e", "\\"), ("\\(lq", '"'), ("\\(rq", '"')):
        block = block.replace(escape, plain)
    return examples_of(block.split("\n"))


def examples_of(lines):
    examples = []
    for line in lines:
        if line.startswith("$ "):
            examples.append((line[2:], []))
        elif examples:
            examples[-1][1].append(line)
    for _, expected in examples:
        while expected and not expected[-1].strip():
            expected.pop()
    return examples


def pattern_of(expected):
    """The expected lines as a regular expression, and the exit status they
    give, if any."""
    status = None
    parts = []
    for line in expected:
        found = EXIT.search(line)
        if found:
            status = int(found.group(1))
            line = line[:found.start()]
        if line == "...":
            parts.append(r"(?:[^\n]*\n)*?")
        else:
            parts.append(".*?".join(re.escape(piece) for piece in line.split("...")) + r"\n")
    return "".join(parts), status


def hex_replace(error):
    bad = error.object[error.start:error.end]
    return "".join("\\x%02X" % byte for byte in bad), error.end


codecs.register_error("pcbnames-hex", hex_replace)


def shown(data):
    """Output as the documentation writes it: bytes that are not UTF-8 as
    \\xHH."""
    return data.decode("utf-8", "pcbnames-hex")


def folder_with(sources):
    """A scratch folder holding links to every entry of the source folders."""
    folder = tempfile.TemporaryDirectory()
    for source in map(os.path.abspath, sources):
        for name in os.listdir(source):
            if not name.startswith("."):
                os.symlink(os.path.join(source, name), os.path.join(folder.name, name))
    return folder


class DocumentedExamplesTest(unittest.TestCase):
    def run_examples(self, examples, sources, at_least):
        self.assertGreaterEqual(len(examples), at_least)
        env = {"LC_ALL": "C", "PATH": os.path.dirname(os.path.abspath(PCBNAMES)) + ":/usr/bin:/bin"}
        with folder_with(sources) as folder:
            for command, expected in examples:
                with self.subTest(command):
                    run = subprocess.run(["sh", "-c", command + " 2>&1"], cwd=folder, env=env,
                                         capture_output=True, check=False)
                    pattern, status = pattern_of(expected)
                    output = shown(run.stdout)
                    self.assertTrue(re.match(pattern + r"\Z", output),
                                    "\n$ %s\nshown:\n%s\nprinted:\n%s" %
                                    (command, "\n".join(expected), output))
                    if status is not None:
                        self.assertEqual(run.returncode, status)

    def test_the_readme(self):
        self.run_examples(markdown_examples(os.path.join(ROOT, "README.md")), [ROOT], 1)

    def test_the_pages_of_doc(self):
        examples = []
        for page in sorted(glob.glob(os.path.join(ROOT, "doc", "*.md"))):
            examples += markdown_examples(page)
        self.run_examples(examples, [ROOT], 6)

    def test_the_manual_page(self):
        self.run_examples(manual_examples(os.path.join(ROOT, "tools/pcbnames/pcbnames.1")),
                          [os.path.join(ROOT, "examples"),
                           os.path.join(ROOT, "tools/pcbnames/manual-examples")], 6)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
