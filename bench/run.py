#!/usr/bin/env python3
"""Times jtq's load and its check, each against a floor measured in the same run.

    bench/run.py [--jtq PATH] [--sizes 1e4,1e5,1e6,1e7] [--runs 5]
                 [--notes 4] [--check-sizes SIZES] [--work DIR] [--keep]

The load table: for each size, a schedule of about that many words (see
make_schedule.py) that jtq loads with the file's name on standard input
and no terminal (every process runs in a new session, so /dev/tty cannot
be opened): the header's start time equals its end time, so playback
returns at once and the final key read meets the end of standard input.
In the same rounds, two floors built by the bench preset read the same
file: jtq_floor_load, a plain two-pass reader that stores every word once
and finds the header and the categories, and jtq_floor_word_count, which
counts the words of a memory map of it.

The check tables, for each of --check-sizes (default: the --sizes up to
10^6): a schedule of bare entries at random minutes, whose clock runs all
day, so that nearly every entry draws a hidden-entry warning. Its --check,
with and without --ignore=hidden-entry, is timed against the load of the
same entries (the twin whose start equals its end); then copies with 1, 10
and 50 missing "#cend"s, and one with a keyword typo that loads (an entry's
"#cend" glued to the next "#cat"), against the valid check.

Medians of --runs runs, in rounds that run every case of a table in turn.
Peak memory is the resident peak of each process, by GNU time (%M), in
three rounds of its own. Each row says whether it meets its goal; every file is read once
before timing, so that all runs find it in the page cache, and the
temporary files are removed at the end.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_schedule  # noqa: E402
from common import (default_jtq, floor_program, heading, jtq_to_run,  # noqa: E402
                    machine, measure, parse_sizes, ratio, require_gnu_time,
                    run_once, verdict)

# Goals, as ratios. The load's goal is its floor: here, at most 1.2x the
# two-pass reader's time and memory.
LOAD_TIME, LOAD_MEMORY = 1.2, 1.2
FINDINGS_TIME, FINDINGS_MEMORY = 2.0, 1.5
ERROR_TIME = {1: 1.1, 10: 1.3, 50: 1.5}
ERROR_MEMORY = {1: 1.0}  # "no more memory" with one error
# One keyword written amiss in a script that loads: its trial, as one error.
TYPO_TIME, TYPO_MEMORY = 1.1, 1.0
MEMORY_SLACK = 1.02      # what counts as the same memory


def check_load(jtq, cwd, name_file):
    _, status, err = run_once([jtq], cwd, name_file, keep_stderr=True)
    if status != 0 or err:
        sys.exit("jtq did not load the schedule cleanly (status %d): %r"
                 % (status, err[-300:]))


def check_floors(floors, cwd, script, words):
    """Each floor must find every word of the script, or it is no floor."""
    for floor in floors:
        proc = subprocess.run([floor, script], cwd=cwd, capture_output=True,
                              start_new_session=True)
        found = proc.stdout.split(b" ", 1)[0]
        if proc.returncode != 0 or found != b"%d" % words:
            sys.exit("%s found %r words in %s, not %d"
                     % (os.path.basename(floor), found, script, words))


def name_file_for(work, script):
    path = os.path.join(work, script + ".name")
    with open(path, "w") as f:
        f.write(script + "\n")
    return path


def warm(path):
    with open(path, "rb") as f:
        while f.read(1 << 20):
            pass


def load_table(jtq, floors, work, sizes, runs, notes, keep):
    heading("The load against its floors")
    print("| words | MB | jtq s | two-pass s | x | mapped count s | x "
          "| jtq MB | two-pass MB | x | bytes/word | goal: <= %.1fx time and memory |"
          % LOAD_TIME)
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|:---|")
    rows = []
    for size in sizes:
        script = "s%d.jtq" % size
        path = os.path.join(work, script)
        words = make_schedule.write_schedule(path, size, notes)
        name_file = name_file_for(work, script)
        check_load(jtq, work, name_file)
        check_floors(floors, work, script, words)
        warm(path)
        (jtq_s, jtq_kb), (two_s, two_kb), (map_s, _) = measure(
            [([jtq], name_file), ([floors[0], script], None),
             ([floors[1], script], None)], work, runs)
        ok = ratio(jtq_s, two_s) <= LOAD_TIME and ratio(jtq_kb, two_kb) <= LOAD_MEMORY
        print("| %d | %.1f | %.4f | %.4f | %.2f | %.4f | %.2f | %.1f | %.1f | %.2f "
              "| %.1f | %s |"
              % (words, os.path.getsize(path) / 1e6, jtq_s, two_s, ratio(jtq_s, two_s),
                 map_s, ratio(jtq_s, map_s), jtq_kb / 1024, two_kb / 1024,
                 ratio(jtq_kb, two_kb), jtq_kb * 1024 / words, verdict(ok)))
        sys.stdout.flush()
        rows.append(ok)
        if not keep:
            os.remove(path)
    return rows


def count_codes(jtq, cwd, argv_tail):
    _, status, err = run_once([jtq, "--check"] + argv_tail, cwd, keep_stderr=True)
    lines = err.split(b"\n")
    return (status, sum(1 for line in lines if b": error: " in line),
            sum(1 for line in lines if b": warning: " in line))


def check_tables(jtq, work, sizes, runs, keep):
    heading("The check of a finding for each entry, against the load")
    print("| words | findings | load s | load MB | check s | x load | check MB | x load "
          "| goal: <= %.1fx time, <= %.1fx memory |" % (FINDINGS_TIME, FINDINGS_MEMORY))
    print("|---:|---:|---:|---:|---:|---:|---:|---:|:---|")
    error_rows = []
    results = []
    for size in sizes:
        twin = "q%d.jtq" % size
        script = "r%d.jtq" % size
        words = make_schedule.write_random_schedule(os.path.join(work, script), size)
        make_schedule.write_random_schedule(os.path.join(work, twin), size, clock=False)
        name_file = name_file_for(work, twin)
        check_load(jtq, work, name_file)
        # (label, name, time goal, memory goal or None)
        broken = []
        for errors in sorted(ERROR_TIME):
            name = "e%d_%d.jtq" % (errors, size)
            make_schedule.write_random_schedule(os.path.join(work, name), size,
                                                missing_cends=errors)
            broken.append((str(errors), name, ERROR_TIME[errors], ERROR_MEMORY.get(errors)))
        name = "t1_%d.jtq" % size
        make_schedule.write_random_schedule(os.path.join(work, name), size, glued_breaks=1)
        broken.append(("1 keyword typo", name, TYPO_TIME, TYPO_MEMORY))
        for name in [twin, script] + [b[1] for b in broken]:
            warm(os.path.join(work, name))

        _, _, warnings = count_codes(jtq, work, [script])
        cases = [([jtq], name_file),
                 ([jtq, "--check", script], None),
                 ([jtq, "--check", "--ignore=hidden-entry", script], None)]
        cases += [([jtq, "--check", b[1]], None) for b in broken]
        measured = measure(cases, work, runs)
        (load_s, load_kb), (check_s, check_kb), (ignore_s, ignore_kb) = measured[:3]
        for label, s, kb in (("%d warnings" % warnings, check_s, check_kb),
                             ("--ignore=hidden-entry", ignore_s, ignore_kb)):
            ok = (ratio(s, load_s) <= FINDINGS_TIME
                  and ratio(kb, load_kb) <= FINDINGS_MEMORY)
            results.append(ok)
            print("| %d | %s | %.4f | %.1f | %.4f | %.2f | %.1f | %.2f | %s |"
                  % (words, label, load_s, load_kb / 1024, s, ratio(s, load_s),
                     kb / 1024, ratio(kb, load_kb), verdict(ok)))
        for (label, name, time_goal, memory_goal), (s, kb) in zip(broken, measured[3:]):
            _, found, _ = count_codes(jtq, work, [name])
            error_rows.append((words, label, found, check_s, check_kb, s, kb, load_s,
                               time_goal, memory_goal))
        sys.stdout.flush()
        if not keep:
            for name in [twin, script] + [b[1] for b in broken]:
                os.remove(os.path.join(work, name))

    heading("The check with missing \"#cend\"s and a keyword typo, against the valid check")
    print("| words | planted | errors found | valid check s | check s | x valid "
          "| x load | valid MB | MB | x valid | goal | |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|:---|:---|")
    for (words, planted, found, valid_s, valid_kb, s, kb, load_s,
         time_goal, memory_goal) in error_rows:
        goal = "<= %.1fx time" % time_goal
        ok = ratio(s, valid_s) <= time_goal
        if memory_goal is not None:
            goal += ", no more memory"
            ok = ok and ratio(kb, valid_kb) <= memory_goal * MEMORY_SLACK
        results.append(ok)
        print("| %d | %s | %d | %.4f | %.4f | %.2f | %.2f | %.1f | %.1f | %.2f | %s | %s |"
              % (words, planted, found, valid_s, s, ratio(s, valid_s), ratio(s, load_s),
                 valid_kb / 1024, kb / 1024, ratio(kb, valid_kb), goal, verdict(ok)))
    return results


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jtq", default=default_jtq(),
                        help="the program to time (default: the first one built of "
                        "build/bench, build/default, build/gcc, build/clang); the "
                        "floors are taken from its folder")
    parser.add_argument("--sizes", type=parse_sizes,
                        default=parse_sizes("1e4,1e5,1e6,1e7"),
                        help="words per schedule of the load table, comma-separated "
                        "(default 1e4,1e5,1e6,1e7)")
    parser.add_argument("--check-sizes", type=parse_sizes,
                        help="words per schedule of the check tables (default: "
                        "the --sizes up to 10^6)")
    parser.add_argument("--runs", type=int, default=5,
                        help="timed runs per case; medians are shown (default 5)")
    parser.add_argument("--notes", type=int, default=4,
                        help="mean note words per entry of the load table "
                        "(see make_schedule.py)")
    parser.add_argument("--work", help="directory for the schedules "
                        "(default: a temporary one, removed afterwards)")
    parser.add_argument("--keep", action="store_true",
                        help="keep the generated schedules")
    parser.add_argument("--no-machine", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    jtq = jtq_to_run(args.jtq)
    floors = [floor_program(jtq, "jtq_floor_load"),
              floor_program(jtq, "jtq_floor_word_count")]
    if None in floors:
        sys.exit("the floors jtq_floor_load and jtq_floor_word_count are not "
                 "beside %s: build the bench preset" % args.jtq)
    require_gnu_time()
    check_sizes = args.check_sizes
    if check_sizes is None:
        check_sizes = [s for s in args.sizes if s <= 10**6] or args.sizes[:1]

    work = args.work or tempfile.mkdtemp(prefix="jtq-bench-")
    os.makedirs(work, exist_ok=True)
    make_schedule.write_mode_source(work)
    if not args.no_machine:
        print("Machine: %s." % machine())
        print("Medians of %d runs, in rounds; peak memory: GNU time %%M, medians of 3."
              % args.runs)
    try:
        results = load_table(jtq, floors, work, args.sizes, args.runs, args.notes,
                             args.keep)
        results += check_tables(jtq, work, check_sizes, args.runs, args.keep)
    finally:
        if not args.work and not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    return results


if __name__ == "__main__":
    main()
