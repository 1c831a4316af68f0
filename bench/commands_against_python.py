#!/usr/bin/env python3
"""Time and peak memory of every pcbnames command on a large file, against
python3's json.load of the same file (diff: of loading both files).

Generates a defect configuration file of KEYS keys, one a line, with names
of 20 to 30 bytes (about 81 MB at a million), a copy with one English name
changed for diff, and a copy with a repair in every 500th entry for fix;
runs each command RUNS times and prints a Markdown table of the medians with
the ratios to python's (package time, in scripts/install-deps). Given a second pcbnames (an earlier build), it runs
that one too, in turns with the first, and adds its figures and ratios.

Usage: bench/commands_against_python.py PCBNAMES [BEFORE] [--keys N] [--runs R]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def write_files(folder, keys):
    """The file, its changed copy for diff and its copy to repair for fix."""
    lines = []
    for i in range(keys):
        code = 1000000 + 3 * i
        lines.append('  "%d": {"cn": "焊锡桥接缺陷%d", "en": "Solder bridge %d"}' % (code, code, code))
    paths = {name: os.path.join(folder, name + ".json") for name in ("names", "changed", "repair")}

    def write(path, entries):
        with open(path, "w", encoding="utf-8") as f:
            f.write("{\n" + ",\n".join(entries) + "\n}\n")

    write(paths["names"], lines)
    changed = list(lines)
    changed[keys // 2] = changed[keys // 2].replace("Solder bridge", "Solder bridging")
    write(paths["changed"], changed)
    # A key with white space before its digits, and a look-alike member name.
    repair = list(lines)
    for i in range(0, keys, 1000):
        repair[i] = repair[i].replace('  "', '  " ', 1)
        if i + 500 < keys:
            repair[i + 500] = repair[i + 500].replace('"cn"', '"CN"', 1)
    write(paths["repair"], repair)
    return paths


def run(command, folder):
    """Seconds and peak resident bytes of one run of command, as Debian's
    /usr/bin/time reports them (a child of this process would count the
    memory of this process before its exec)."""
    report = os.path.join(folder, "time")
    with open(os.devnull, "wb") as null:
        subprocess.run(["/usr/bin/time", "-o", report, "-f", "%e %M"] + command,
                       stdout=null, stderr=null, check=False)
    with open(report, encoding="utf-8") as f:
        seconds, kilobytes = f.read().split()[-2:]
    return float(seconds), int(kilobytes) * 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pcbnames")
    parser.add_argument("before", nargs="?")
    parser.add_argument("--keys", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        files = write_files(folder, args.keys)
        output = os.path.join(folder, "repaired.json")
        load = [sys.executable, "-c",
                "import json, sys\nfor name in sys.argv[1:]: json.load(open(name, 'rb'))"]
        # Each command, the files it reads, and what python loads beside it.
        commands = [
            ("check", ["check", files["names"]], [files["names"]]),
            ("list", ["list", files["names"]], [files["names"]]),
            ("list --json", ["list", "--json", files["names"]], [files["names"]]),
            ("diff", ["diff", files["names"], files["changed"]], [files["names"], files["changed"]]),
            ("fix -o OUT", ["fix", "-o", output, files["repair"]], [files["repair"]]),
        ]
        programs = [("now", os.path.realpath(args.pcbnames))]
        if args.before:
            programs.append(("before", os.path.realpath(args.before)))
        size = os.path.getsize(files["names"])
        print("%d keys, %.0f MB; medians of %d runs\n" % (args.keys, size / 1e6, args.runs))
        header = "| command | python | python memory |"
        rule = "|---|---:|---:|"
        for label, _ in programs:
            header += " %s | %s memory | time / python | memory / python |" % (label, label)
            rule += "---:|---:|---:|---:|"
        print(header + " memory / file |")
        print(rule + "---:|")
        for label, operands, loaded in commands:
            figures = {"python": []}
            for name, _ in programs:
                figures[name] = []
            for _ in range(args.runs):
                figures["python"].append(run(load + loaded, folder))
                for name, program in programs:
                    if os.path.exists(output):
                        os.remove(output)
                    figures[name].append(run([program] + operands, folder))
            seconds = {k: statistics.median(t for t, _ in v) for k, v in figures.items()}
            peak = {k: statistics.median(m for _, m in v) for k, v in figures.items()}
            row = "| %s | %.2f s | %.0f MB |" % (label, seconds["python"], peak["python"] / 1e6)
            for name, _ in programs:
                row += " %.2f s | %.0f MB | %.2f | %.2f |" % (
                    seconds[name], peak[name] / 1e6, seconds[name] / seconds["python"],
                    peak[name] / peak["python"])
            read = sum(os.path.getsize(path) for path in loaded)
            print(row + " %.1f |" % (peak["now"] / read))


if __name__ == "__main__":
    main()
