#!/usr/bin/env python3
"""The minute's cycle and the clock's drift, under a pseudo-terminal.

    bench/minute_timing.py [--jtq PATH] [--entries 1e3,1e4,1e5,1e6]
                           [--minutes 10] [--no-cycle]

For each number of entries, plays a schedule of that many entries (one a
minute from 00:00, day after day, so that each minute shows about one
entry for each day the schedule spans) from 08:00 for --minutes minutes,
with jtq's controlling terminal a pseudo-terminal, as a person runs it. A
key is typed at the start; it waits in the terminal until the final key
read, so jtq ends as soon as its last minute is over.

Minute k's clock should appear at the first one's time plus k seconds; its
drift is how much later (or earlier) it appears. Prints, for each size, the
mean minute between the clock's drawings, the drift of the last minute,
the largest drift and the drift's growth each minute (a least-squares
slope), against the goal: within +-2 ms at every minute, at any size;
then every minute's drift, since a late first drawing moves them all.

In the same table, unless --no-cycle: the median time of one minute's work
without its wait, from jtq_minute_benchmark beside jtq (BM_MinuteCycle;
its largest size is 10^6 entries). Every process is ended and the
temporary folders are removed.
"""

import argparse
import json
import os
import re
import select
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests"))
import jtq_e2e  # noqa: E402
from common import default_jtq, floor_program, heading, jtq_to_run, parse_sizes, verdict  # noqa: E402

# The clock drawn at row 2, column 1: ESC [ 3 ; 2 H, then hh:mm.
CLOCK = re.compile(rb"\x1b\[3;2H\d\d:\d\d")

TEXTS = ["Breakfast", "Stand-up", "Email", "Lunch", "Walk", "Tea", "Gym"]

DRIFT_MS = 2.0


def schedule(entries, minutes):
    end = 8 * 60 + minutes
    lines = ["#mode standard timing",
             "#cat Timing Run 08:00 %02d:%02d Ready #cend" % divmod(end, 60),
             "#align plan"]
    for i in range(entries):
        lines.append("#cat %02d:%02d %s #cend"
                     % (divmod(i % 1440, 60) + (TEXTS[i % len(TEXTS)],)))
    lines.append("#aend")
    return "\n".join(lines) + "\n"


def play(entries, minutes):
    """When each clock drawing arrived, and when the run ended."""
    files = {"standard.jtq": "#modedef timing cat align\n",
             "timing.jtq": schedule(entries, minutes)}
    draws = []
    with jtq_e2e.PtyRun(files) as run:
        if not run.read_until(jtq_e2e.PROMPT):
            sys.exit("no prompt")
        run.send("timing.jtq\n")
        run.send("k")  # read only at the end
        searched = 0
        deadline = time.monotonic() + minutes * 1.5 + 60
        while run.proc.poll() is None and time.monotonic() < deadline:
            if not select.select([run.master], [], [], 0.05)[0]:
                continue
            try:
                chunk = os.read(run.master, 1 << 20)
            except OSError:
                break
            now = time.monotonic()
            run.output += chunk
            # A drawing cut by the end of a read is found in the next one.
            for match in CLOCK.finditer(run.output, max(0, searched - 16)):
                if match.start() >= searched - 16 and match.end() > searched:
                    draws.append(now)
            searched = len(run.output)
        ended = time.monotonic()
        status = run.wait()
    if status != 0 or len(draws) != minutes or len(draws) < 2:
        sys.exit("jtq ended with %s after %d clock drawings" % (status, len(draws)))
    return draws, ended


def cycle_times(jtq):
    """BM_MinuteCycle's median microseconds by entries, or {}."""
    program = floor_program(jtq, "jtq_minute_benchmark")
    if program is None:
        return {}
    proc = subprocess.run([program, "--benchmark_format=json",
                           "--benchmark_repetitions=5",
                           "--benchmark_report_aggregates_only=true"],
                          capture_output=True, start_new_session=True)
    if proc.returncode != 0:
        sys.exit("jtq_minute_benchmark failed: %r" % proc.stderr[-300:])
    found = {}
    for bench in json.loads(proc.stdout)["benchmarks"]:
        if bench.get("aggregate_name") == "median":
            entries = int(bench["run_name"].split("/")[1])
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[bench["time_unit"]]
            found[entries] = bench["real_time"] * scale
    return found


def slope(values):
    n = len(values)
    mean_x = (n - 1) / 2
    mean_y = sum(values) / n
    top = sum((x - mean_x) * (y - mean_y) for x, y in enumerate(values))
    return top / sum((x - mean_x) ** 2 for x in range(n))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jtq", default=default_jtq())
    parser.add_argument("--entries", type=parse_sizes,
                        default=parse_sizes("1e3,1e4,1e5,1e6"))
    parser.add_argument("--minutes", type=int, default=10)
    parser.add_argument("--no-cycle", action="store_true",
                        help="leave out the minute-cycle benchmark")
    args = parser.parse_args(argv)
    jtq_e2e.JTQ = jtq_to_run(args.jtq)
    cycles = {} if args.no_cycle else cycle_times(jtq_e2e.JTQ)

    heading("The minute's cycle and the clock's drift, %d minutes under a "
            "pseudo-terminal" % args.minutes)
    print("| entries | cycle without its wait, us | mean minute s | drift of the last "
          "minute ms | largest drift ms | growth ms/minute | goal: within +-%.0f ms |"
          % DRIFT_MS)
    print("|---:|---:|---:|---:|---:|---:|:---|")
    results = []
    series = []
    for entries in args.entries:
        draws, _ = play(entries, args.minutes)
        drift = [(t - (draws[0] + k)) * 1000 for k, t in enumerate(draws)]
        gaps = [b - a for a, b in zip(draws, draws[1:])]
        largest = max(drift, key=abs)
        ok = abs(largest) <= DRIFT_MS
        results.append(ok)
        cycle = "%.1f" % cycles[entries] if entries in cycles else ""
        print("| %d | %s | %.4f | %+.1f | %+.1f | %+.2f | %s |"
              % (entries, cycle, sum(gaps) / len(gaps), drift[-1], largest,
                 slope(drift), verdict(ok)))
        sys.stdout.flush()
        series.append("- %d entries: %s" % (entries, " ".join("%+.1f" % d for d in drift)))
    print()
    print("Each minute's drift, ms:")
    print()
    print("\n".join(series))
    return results


if __name__ == "__main__":
    main()
