#!/usr/bin/env python3
"""Every benchmark of bench/, in one run, as Markdown tables.

    bench/all.py [--jtq PATH] [--quick]

Runs, one after the other, with the machine, the date and the load average
written first:

- run.py: the load against its two floors (10^4 to 10^7 words), the check
  of a finding for each entry against the load, and the check with 1, 10
  and 50 missing "#cend"s and with one keyword typo against the valid
  check (10^4 to 10^6 words);
- lsp_bench.py: the server's edit -> diagnostics, hover and completion at
  10^3 to 10^6 words, with few and with many findings, against `--check`;
- terminal_bench.py: what `--check` writes on a terminal for a one-line
  script of 400 mistakes;
- minute_timing.py: the minute's cycle and the clock's drift at 10^3 to
  10^6 entries.

Each row says whether it meets its goal; the last line counts them.
--quick runs the smallest sizes only, in well under 30 seconds, to show
that every benchmark still runs; its figures are no measurement. The exit
status is 0 whether or not the goals are met, and not 0 when a benchmark
could not run.
"""

import argparse
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import lsp_bench  # noqa: E402
import minute_timing  # noqa: E402
import run  # noqa: E402
import terminal_bench  # noqa: E402
from common import default_jtq, jtq_to_run, load_average, machine  # noqa: E402


def compiler(jtq):
    """The compiler that built `jtq`, from its build folder's cache."""
    cache = os.path.join(os.path.dirname(os.path.abspath(jtq)), "CMakeCache.txt")
    try:
        with open(cache) as f:
            for line in f:
                if line.startswith("CMAKE_CXX_COMPILER:"):
                    path = line.split("=", 1)[1].strip()
                    out = subprocess.run([path, "--version"], capture_output=True,
                                         text=True).stdout
                    return out.splitlines()[0] if out else path
    except OSError:
        pass
    return "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jtq", default=default_jtq())
    parser.add_argument("--quick", action="store_true",
                        help="the smallest sizes only, to show that all still run")
    args = parser.parse_args()
    jtq_to_run(args.jtq)
    jtq = ["--jtq", args.jtq]
    started = time.monotonic()
    print("# jtq benchmarks%s" % (" (quick: no measurement)" if args.quick else ""))
    print()
    print("- Machine: %s." % machine())
    print("- Compiler: %s; jtq: %s." % (compiler(args.jtq), os.path.relpath(args.jtq)))
    print("- Date: %s." % time.strftime("%Y-%m-%d %H:%M %Z"))
    print("- Load average at the start: %s (each table gives its own)." % load_average())
    print("- Command: `python3 bench/all.py%s`." % (" --quick" if args.quick else ""))
    sys.stdout.flush()
    if args.quick:
        results = run.main(jtq + ["--sizes", "1e4", "--runs", "2", "--no-machine"])
        results += lsp_bench.main(jtq + ["--sizes", "1e3,1e4", "--edits", "2",
                                         "--runs", "2", "--no-machine"])
        results += terminal_bench.main(jtq)
        results += minute_timing.main(jtq + ["--entries", "1e3", "--minutes", "3",
                                             "--no-cycle"])
    else:
        results = run.main(jtq + ["--sizes", "1e4,1e5,1e6,1e7",
                                  "--check-sizes", "1e4,1e5,1e6", "--no-machine"])
        results += lsp_bench.main(jtq + ["--no-machine"])
        results += terminal_bench.main(jtq)
        results += minute_timing.main(jtq)
    print()
    print("%d of %d goals met; %.0f s in all." % (sum(results), len(results),
                                                 time.monotonic() - started))


if __name__ == "__main__":
    main()
