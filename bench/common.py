"""What the benchmarks in bench/ share: finding the programs, running a
process and measuring it, medians, verdicts and the machine's description.

Every process is started in a new session with no terminal, its standard
output and error thrown away (or kept, when asked). Times are taken by
this script's clock around each process; peak resident memory by GNU time
(%M) in runs of their own, since a child of this Python process would
count the interpreter's memory, which it had before its exec, as its own.
"""

import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time"

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def default_jtq():
    for preset in ("bench", "default", "gcc", "clang"):
        path = os.path.join(ROOT, "build", preset, "jtq")
        if os.access(path, os.X_OK):
            return path
    return None


def jtq_to_run(path):
    """The absolute path of the jtq that the option --jtq named (by default
    the one default_jtq found); exits, saying how to get one, when there is
    no program there to run."""
    if not path or not os.access(path, os.X_OK):
        sys.exit("no jtq to run: build it or give --jtq")
    return os.path.abspath(path)


def floor_program(jtq, name):
    """The floor `name` built beside `jtq` (the bench preset builds both)."""
    path = os.path.join(os.path.dirname(os.path.abspath(jtq)), name)
    return path if os.access(path, os.X_OK) else None


def parse_sizes(text):
    return [int(float(s)) for s in text.split(",") if s]


def run_once(argv, cwd, stdin_path=None, keep_stderr=False):
    """Runs argv once; returns (seconds, status, stderr)."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    err = subprocess.PIPE if keep_stderr else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, cwd=cwd, stdin=stdin,
                                stdout=subprocess.DEVNULL, stderr=err,
                                start_new_session=True)
        data = proc.stderr.read() if keep_stderr else b""
        proc.wait()
        seconds = time.perf_counter() - start
        if keep_stderr:
            proc.stderr.close()
    finally:
        if stdin_path:
            stdin.close()
    return seconds, proc.returncode, data


def peak_kib(argv, cwd, stdin_path=None):
    """The peak resident memory of one run of argv, by GNU time, in KiB."""
    handle, report = tempfile.mkstemp(prefix="jtq-bench-", suffix=".rss")
    os.close(handle)
    try:
        _, _, err = run_once([GNU_TIME, "-f", "%M", "-o", report] + argv, cwd,
                             stdin_path, keep_stderr=True)
        with open(report) as f:
            text = f.read().split()
        if not text:
            sys.exit("GNU time gave no figure for %s: %r" % (argv, err[-300:]))
        return int(text[-1])
    finally:
        os.remove(report)


def require_gnu_time():
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("GNU time (%s, package time) is needed for peak memory" % GNU_TIME)


# A table of short cases is timed for more rounds than --runs asks, until
# its rounds have taken SHORT_SECONDS together (at most SHORT_ROUNDS), and
# its memory is taken SHORT_MEMORY_RUNS times: a case of a few milliseconds
# is as long as the machine's other work, and five samples of it are noise.
SHORT_SECONDS = 1.0
SHORT_ROUNDS = 41
SHORT_MEMORY_RUNS = 9
SHORT_ROUND = 0.1        # a round under this many seconds makes a table short


def measure(cases, cwd, runs, memory_runs=3):
    """Times each case (argv, stdin path or None) in rounds that take every
    case in turn, so that the machine's other work falls alike on all of
    them; one round first to warm up. `runs` rounds at least, and more for
    a short table (see SHORT_SECONDS). Then measures each case's peak
    memory `memory_runs` times (SHORT_MEMORY_RUNS for a short table, when
    memory is asked), also in rounds. Returns, per case, (median seconds,
    median peak RSS in KiB)."""
    times = [[] for _ in cases]
    memory = [[] for _ in cases]

    def one_round(timed):
        took = 0.0
        for i, (argv, stdin_path) in enumerate(cases):
            seconds, _, _ = run_once(argv, cwd, stdin_path)
            if timed:
                times[i].append(seconds)
                took += seconds
        return took

    one_round(False)
    rounds = 0
    spent = 0.0
    while rounds < runs or (spent < SHORT_SECONDS and rounds < SHORT_ROUNDS
                            and spent < SHORT_ROUND * rounds):
        spent += one_round(True)
        rounds += 1
    if memory_runs and rounds and spent < SHORT_ROUND * rounds:
        memory_runs = max(memory_runs, SHORT_MEMORY_RUNS)
    for _ in range(memory_runs):
        for i, (argv, stdin_path) in enumerate(cases):
            memory[i].append(peak_kib(argv, cwd, stdin_path))
    return [(statistics.median(t), statistics.median(m) if m else None)
            for t, m in zip(times, memory)]


def verdict(ok):
    return "pass" if ok else "**FAIL**"


def ratio(a, b):
    return a / b if b else float("inf")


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
    memory = ""
    try:
        with open("/proc/meminfo") as f:
            for line in f:
                if line.startswith("MemTotal:"):
                    memory = ", %.1f GiB memory" % (int(line.split()[1]) / 2**20)
                    break
    except OSError:
        pass
    return "%s, %d cores%s, %s %s" % (model, os.cpu_count() or 0, memory,
                                       platform.system(), platform.release())


def load_average():
    try:
        return "%.2f %.2f %.2f" % os.getloadavg()
    except OSError:
        return "unknown"


def heading(title):
    """A table's heading with the load average when it starts."""
    print()
    print("### %s" % title)
    print()
    print("Load average at the start: %s." % load_average())
    print()
