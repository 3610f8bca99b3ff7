#!/usr/bin/env python3
"""Times jtq's load against two `wc -w` passes over the same schedule.

    bench/run.py [--jtq PATH] [--sizes 1e4,1e5,1e6,1e7] [--runs 5]
                 [--notes 4] [--work DIR] [--keep]

For each size, a schedule of about that many words is generated (see
make_schedule.py). jtq loads it with the file's name on standard input and
no terminal (every process runs in a new session, so /dev/tty cannot be
opened): the header's start time equals its end time, so playback returns
at once and the final key read meets the end of standard input. In the
same run, `wc -w` counts the file's words twice, the work of jtq's two
passes. Prints one table (Markdown) of medians over --runs runs:

    words, MB, jtq seconds, 2 x wc seconds, their ratio, jtq's peak
    resident memory, and that memory per word.

A second table times `jtq --check` on the same schedule (one finding: its
start equals its end) against the load, and on a copy whose end time is a
minute after its start, so that nearly every entry draws a finding: the
number of lines it writes on standard error is shown.

Wall times come from hyperfine when it is installed (its shell start-up
corrected), otherwise from this script's own clock around each process.
Peak memory comes from GNU time (/usr/bin/time -f %M). Before timing,
each schedule is loaded once and checked to play cleanly (exit status 0,
no report line, nothing on standard error), and every file is read once
so that all runs find it in the page cache.
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_schedule  # noqa: E402

GNU_TIME = "/usr/bin/time"


def parse_sizes(text):
    return [int(float(s)) for s in text.split(",") if s]


def default_jtq():
    root = os.path.dirname(HERE)
    for preset in ("bench", "default", "gcc", "clang"):
        path = os.path.join(root, "build", preset, "jtq")
        if os.access(path, os.X_OK):
            return path
    return None


def run_quiet(argv, cwd, stdin_path=None):
    """Runs argv in a new session; returns (status, stdout, stderr)."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        proc = subprocess.run(argv, cwd=cwd, stdin=stdin,
                              capture_output=True, start_new_session=True)
    finally:
        if stdin_path:
            stdin.close()
    return proc.returncode, proc.stdout, proc.stderr


def check_load(jtq, cwd, name_file):
    status, out, err = run_quiet([jtq], cwd, name_file)
    if status != 0 or err or b" : " in out:
        sys.exit("jtq did not load the schedule cleanly (status %d): %r %r"
                 % (status, out[-300:], err[-300:]))


def peak_rss_kib(jtq, cwd, name_file, runs):
    values = []
    for _ in range(runs):
        with tempfile.NamedTemporaryFile("r", suffix=".rss") as report:
            status, _, err = run_quiet(
                [GNU_TIME, "-f", "%M", "-o", report.name, jtq], cwd, name_file)
            if status != 0:
                sys.exit("GNU time run failed: %r" % err)
            values.append(int(report.read().split()[-1]))
    return statistics.median(values)


def times_hyperfine(commands, cwd, runs):
    with tempfile.NamedTemporaryFile("r", suffix=".json") as export:
        argv = ["hyperfine", "--style", "none", "--warmup", "1",
                "--runs", str(runs), "--export-json", export.name] + commands
        status, _, err = run_quiet(argv, cwd)
        if status != 0:
            sys.exit("hyperfine failed: %s" % err.decode(errors="replace"))
        results = json.load(export)["results"]
    return [statistics.median(r["times"]) for r in results]


def times_own_clock(commands, cwd, runs):
    samples = [[] for _ in commands]
    for _ in range(runs + 1):  # the first round warms up
        for i, command in enumerate(commands):
            start = time.perf_counter()
            subprocess.run(["sh", "-c", command], cwd=cwd,
                           stdout=subprocess.DEVNULL, start_new_session=True,
                           check=True)
            samples[i].append(time.perf_counter() - start)
    return [statistics.median(s[1:]) for s in samples]


def machine():
    model = platform.processor() or "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d cores, %s %s" % (model, os.cpu_count() or 0,
                                     platform.system(), platform.release())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jtq", default=default_jtq(),
                        help="the program to time (default: the first one built of "
                        "build/bench, build/default, build/gcc, build/clang)")
    parser.add_argument("--sizes", type=parse_sizes,
                        default=parse_sizes("1e4,1e5,1e6,1e7"),
                        help="words per schedule, comma-separated "
                        "(default 1e4,1e5,1e6,1e7)")
    parser.add_argument("--runs", type=int, default=5,
                        help="timed runs per size; medians are shown "
                        "(default 5)")
    parser.add_argument("--notes", type=int, default=4,
                        help="mean note words per entry (see make_schedule.py)")
    parser.add_argument("--work", help="directory for the schedules "
                        "(default: a temporary one, removed afterwards)")
    parser.add_argument("--keep", action="store_true",
                        help="keep the generated schedules")
    args = parser.parse_args()
    if not args.jtq or not os.access(args.jtq, os.X_OK):
        sys.exit("no jtq to run: build it or give --jtq")
    jtq = os.path.abspath(args.jtq)
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("GNU time (%s) is needed for peak memory" % GNU_TIME)
    clock = "hyperfine" if shutil.which("hyperfine") else "own clock"
    timer = times_hyperfine if clock == "hyperfine" else times_own_clock

    work = args.work or tempfile.mkdtemp(prefix="jtq-bench-")
    os.makedirs(work, exist_ok=True)
    make_schedule.write_mode_source(work)

    print("machine: %s" % machine())
    print("timing: %s, median of %d runs; memory: GNU time %%M; "
          "wc locale: %s" % (clock, args.runs,
                             os.environ.get("LC_ALL") or
                             os.environ.get("LANG") or "C"))
    print()
    print("| words | MB | jtq s | 2 x wc s | ratio | peak RSS MB "
          "| bytes/word | jtq ns/word |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|")
    checks = []
    try:
        for size in args.sizes:
            script = "s%d.jtq" % size
            path = os.path.join(work, script)
            words = make_schedule.write_schedule(path, size, args.notes)
            name_file = os.path.join(work, script + ".name")
            with open(name_file, "w") as f:
                f.write(script + "\n")
            check_load(jtq, work, name_file)
            run_quiet(["cat", path], work)  # into the page cache

            jtq_s, wc_s = timer(
                ["%s < %s > /dev/null" % (jtq, name_file),
                 "wc -w %s > /dev/null; wc -w %s > /dev/null"
                 % (script, script)], work, args.runs)
            rss = peak_rss_kib(jtq, work, name_file, min(args.runs, 3))
            mb = os.path.getsize(path) / 1e6
            print("| %d | %.1f | %.4f | %.4f | %.2f | %.1f | %.1f | %.1f |"
                  % (words, mb, jtq_s, wc_s, jtq_s / wc_s, rss * 1024 / 1e6,
                     rss * 1024 / words, jtq_s / words * 1e9))
            sys.stdout.flush()

            findings_script = "f%d.jtq" % size
            with open(path) as f:
                lines = f.read().split("\n")
            header = lines[1].split()
            header[4] = "%s:%02d" % (header[3][:2], int(header[3][3:]) + 1)
            lines[1] = " ".join(header)
            with open(os.path.join(work, findings_script), "w") as f:
                f.write("\n".join(lines))
            _, _, err = run_quiet([jtq, "--check", findings_script], work)
            found = err.count(b"\n")
            check_s, findings_s = timer(
                ["%s --check %s 2> /dev/null" % (jtq, script),
                 "%s --check %s 2> /dev/null" % (jtq, findings_script)], work, args.runs)
            checks.append((words, jtq_s, check_s, findings_s, found))
            if not args.keep:
                os.remove(path)
                os.remove(os.path.join(work, findings_script))
        print()
        print("| words | load s | check s | check / load | lines of findings "
              "| check with findings s |")
        print("|---:|---:|---:|---:|---:|---:|")
        for words, jtq_s, check_s, findings_s, found in checks:
            print("| %d | %.4f | %.4f | %.2f | %d | %.4f |"
                  % (words, jtq_s, check_s, check_s / jtq_s, found, findings_s))
    finally:
        if not args.work and not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
