#!/usr/bin/env python3
"""How long a simulated minute lasts, under a pseudo-terminal.

    bench/minute_timing.py [--jtq PATH] [--entries 1000] [--minutes 10]

Plays a schedule of --entries entries (one a minute from 00:00, day after
day) from 08:00 for --minutes minutes, with jtq's controlling terminal a
pseudo-terminal, as a person runs it. A key is typed at the start; it
waits in the terminal until the final key read, so jtq ends as soon as its
last minute is over. Prints the mean minute, measured two ways: from the
first drawing of the clock to the last (each seen with the same delay, so
the delay cancels), and from the first drawing to the end of the process
(the last minute's wait included); and the spread of the gaps between one
clock drawing and the next.
"""

import argparse
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests"))
import jtq_e2e  # noqa: E402
from run import default_jtq  # noqa: E402

# The clock drawn at row 2, column 1: ESC [ 3 ; 2 H, then hh:mm.
CLOCK = re.compile(rb"\x1b\[3;2H\d\d:\d\d")

TEXTS = ["Breakfast", "Stand-up", "Email", "Lunch", "Walk", "Tea", "Gym"]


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jtq", default=default_jtq())
    parser.add_argument("--entries", type=int, default=1000)
    parser.add_argument("--minutes", type=int, default=10)
    args = parser.parse_args()
    if not args.jtq:
        sys.exit("no jtq to run: build it or give --jtq")
    jtq_e2e.JTQ = os.path.abspath(args.jtq)

    files = {"standard.jtq": "#modedef timing cat align\n",
             "timing.jtq": schedule(args.entries, args.minutes)}
    draws = []  # when each clock drawing arrived
    with jtq_e2e.PtyRun(files) as run:
        if not run.read_until(jtq_e2e.PROMPT):
            sys.exit("no prompt")
        run.send("timing.jtq\n")
        run.send("k")  # read only at the end
        seen = 0
        deadline = time.monotonic() + args.minutes * 1.5 + 10
        while run.proc.poll() is None and time.monotonic() < deadline:
            run.pump(0.0005)
            count = len(CLOCK.findall(run.output))
            now = time.monotonic()
            while seen < count:
                draws.append(now)
                seen += 1
        ended = time.monotonic()
        status = run.wait()
    if status != 0 or len(draws) != args.minutes or len(draws) < 2:
        sys.exit("jtq ended with %s after %d clock drawings"
                 % (status, len(draws)))
    gaps = [b - a for a, b in zip(draws, draws[1:])]
    print("entries %d, minutes %d: mean minute %.4f s between the clock's "
          "drawings, %.4f s up to the end of the run (drawings %.4f to "
          "%.4f s apart, median %.4f s)"
          % (args.entries, args.minutes, statistics.mean(gaps),
             (ended - draws[0]) / args.minutes, min(gaps), max(gaps),
             statistics.median(gaps)))

if __name__ == "__main__":
    main()
