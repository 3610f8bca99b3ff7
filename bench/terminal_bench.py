#!/usr/bin/env python3
"""What `jtq --check` writes on a terminal for a one-line script of many
mistakes.

    bench/terminal_bench.py [--jtq PATH] [--mistakes 400] [--columns 80]

The script is a header, a header category and an alignment of --mistakes
entries, all on one line, each entry's "#cend" glued to its text
("#cat 08:01 Walk#cend"): every entry is a mistake that the check repairs,
until it stops at its cap. `jtq --check` runs under a pseudo-terminal of
--columns columns, which is its controlling terminal and its standard
error, inside GNU time for its peak memory. Prints the bytes written to the
terminal, the findings among them, the bytes per finding, and the longest
line other than a finding's own (the source excerpt, the caret, the
repair), against the goal: each excerpt fits the terminal's width. The
temporary folder is removed at the end.
"""

import argparse
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests"))
import jtq_e2e  # noqa: E402
from common import GNU_TIME, default_jtq, heading, jtq_to_run, require_gnu_time, verdict  # noqa: E402

FINDING = re.compile(rb"^one\.jtq:\d+:\d+: (error|warning|note): ")


def script(mistakes):
    entries = " ".join("#cat %02d:%02d Walk#cend" % (8 + i // 60 % 16, i % 60)
                       for i in range(mistakes))
    return ("#mode standard day #cat Daily Plan 08:00 08:05 waiting #cend "
            "#align plan %s #aend\n" % entries)


def measure_terminal(jtq, mistakes, columns):
    """(bytes written, findings, longest other line, peak KiB, line bytes)."""
    files = {"standard.jtq": "#modedef day cat align\n", "one.jtq": script(mistakes)}
    with tempfile.TemporaryDirectory(prefix="jtq-bench-tty-") as reports:
        report = os.path.join(reports, "rss")
        command = [GNU_TIME, "-f", "%M", "-o", report, jtq, "--check", "one.jtq"]
        with jtq_e2e.PtySession(files, command, rows=25, columns=columns) as run:
            while run.proc.poll() is None:
                run.pump(0.05)
            run.pump(0.2)
            output = run.output
        with open(report) as f:
            peak = int(f.read().split()[-1])
    lines = output.split(b"\r\n")
    findings = sum(1 for line in lines if FINDING.match(line))
    others = [len(line) for line in lines if line and not FINDING.match(line)]
    return len(output), findings, max(others, default=0), peak, len(files["one.jtq"])


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jtq", default=default_jtq())
    parser.add_argument("--mistakes", type=int, default=400)
    parser.add_argument("--columns", type=int, default=80)
    args = parser.parse_args(argv)
    jtq = jtq_to_run(args.jtq)
    require_gnu_time()
    heading("`--check` on a terminal of %d columns, a one-line script of %d mistakes"
            % (args.columns, args.mistakes))
    written, findings, longest, peak, line = measure_terminal(jtq, args.mistakes,
                                                              args.columns)
    ok = longest <= args.columns
    print("| line bytes | bytes written | findings | bytes per finding "
          "| longest excerpt line | goal: excerpts within %d columns | peak MB |"
          % args.columns)
    print("|---:|---:|---:|---:|---:|:---|---:|")
    print("| %d | %d | %d | %.0f | %d | %s | %.1f |"
          % (line, written, findings, written / max(findings, 1), longest, verdict(ok),
             peak / 1024))
    return [ok]


if __name__ == "__main__":
    main()
