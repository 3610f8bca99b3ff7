"""Running the built jtq as a user would, for the end-to-end suites.

Each suite is a unittest module run as `python3 e2e_NAME.py PATH_TO_JTQ`;
call jtq_e2e.main() from it. Two ways to run the program:

- run_piped(): the script name on standard input, no terminal at all (a new
  session, so /dev/tty cannot be opened), as in a pipeline or CI.
- PtyRun: under a pseudo-terminal that is the program's controlling
  terminal, as a person at a terminal runs it.

Every run happens in a fresh temporary directory holding the files given.
"""

import atexit
import errno
import fcntl
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

JTQ = None  # absolute path of the program under test, set by main()

PROMPT = b"Script file (*.jtq):"


def main():
    global JTQ
    if len(sys.argv) < 2:
        sys.exit("usage: %s PATH_TO_JTQ [unittest args]" % sys.argv[0])
    JTQ = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


def make_dir(files):
    """A temporary directory holding `files` (name -> bytes or str)."""
    tmp = tempfile.TemporaryDirectory(prefix="jtq-e2e-")
    for name, content in files.items():
        path = os.path.join(tmp.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(content, str):
            content = content.encode()
        with open(path, "wb") as f:
            f.write(content)
    return tmp


def run_piped(files, stdin, timeout=30, args=()):
    """Runs jtq ARGS with `stdin` (bytes) and no terminal in a directory of
    `files`.

    Returns (stdout bytes, stderr bytes, exit status); a negative status is
    the signal that ended it.
    """
    if isinstance(stdin, str):
        stdin = stdin.encode()
    with make_dir(files) as cwd:
        proc = subprocess.run([JTQ, *args], input=stdin, capture_output=True,
                              cwd=cwd, timeout=timeout,
                              start_new_session=True)
    return proc.stdout, proc.stderr, proc.returncode


def required_program(name):
    """The path of the program `name`, or a skip when it is not installed;
    under CI, where .ci/run installs it, its absence is a failure."""
    path = shutil.which(name)
    if path is None:
        if os.environ.get("CI"):
            raise AssertionError("%s is not installed; .ci/run installs it" % name)
        raise unittest.SkipTest("%s is not installed" % name)
    return path


def preload_shim():
    """tests/failing_read.c built as a library to preload, in a directory
    kept for the run; skips the test when there is no C compiler."""
    global _SHIM
    if _SHIM is None:
        compiler = shutil.which("cc") or shutil.which("gcc")
        if compiler is None:
            raise unittest.SkipTest("no C compiler for the preloaded read()")
        build = tempfile.mkdtemp(prefix="jtq-e2e-")
        atexit.register(shutil.rmtree, build, True)
        _SHIM = os.path.join(build, "failing_read.so")
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "failing_read.c")
        subprocess.run([compiler, "-shared", "-fPIC", "-o", _SHIM, source, "-ldl"],
                       check=True)
    return _SHIM


_SHIM = None


def run_with_vanishing_file(files, gone_name, gone_text, stdin, timeout=30,
                            args=(), with_stderr=False, passes=1, env=None,
                            as_fifo=False):
    """Runs jtq where `gone_name` can be read `passes` times and then no
    longer.

    The file holds `gone_text`; tests/failing_read.c, preloaded, removes it
    once `passes` passes have read it to its end, so the next pass finds no
    file of that name. `args` go on jtq's command line. Returns (stdout,
    exit status), and standard error after them when `with_stderr` is set.
    `env`, when given, is the environment to add the preload to. With
    `as_fifo`, a named pipe takes the file's place.
    """
    env = dict(env if env is not None else os.environ, LD_PRELOAD=preload_shim(),
               JTQ_GONE_NAME=gone_name,
               JTQ_GONE_AFTER=str(passes))
    if as_fifo:
        env["JTQ_GONE_AS_FIFO"] = "1"
    with make_dir(dict(files, **{gone_name: gone_text})) as cwd:
        proc = subprocess.run([JTQ, *args], input=stdin.encode(), capture_output=True,
                              cwd=cwd, timeout=timeout, start_new_session=True, env=env)
    return ((proc.stdout, proc.returncode, proc.stderr) if with_stderr
            else (proc.stdout, proc.returncode))


def render(output, rows=25, columns=80):
    """The screen that `output` leaves on a VT100 terminal, as text rows.

    Knows what jtq writes: printable bytes, CR, LF, ESC[r;cH, ESC[H and
    ESC[2J. Text past the last column is dropped rather than wrapped.
    """
    screen = [[" "] * columns for _ in range(rows)]
    row = col = 0
    i = 0
    csi = re.compile(rb"\x1b\[([0-9;]*)([A-Za-z])")
    while i < len(output):
        m = csi.match(output, i)
        if m:
            params = [int(p) if p else 1 for p in m.group(1).split(b";")] \
                if m.group(1) else []
            if m.group(2) == b"H":
                row = (params[0] if params else 1) - 1
                col = (params[1] if len(params) > 1 else 1) - 1
            elif m.group(2) == b"J":
                screen = [[" "] * columns for _ in range(rows)]
            i = m.end()
            continue
        c = output[i:i + 1]
        i += 1
        if c == b"\n":
            row += 1
            col = 0
        elif c == b"\r":
            col = 0
        elif 0 <= row < rows and 0 <= col < columns:
            screen[row][col] = c.decode("latin-1")
            col += 1
        else:
            col += 1
    return ["".join(r).rstrip() for r in screen]


class PtyReader:
    """Collects what arrives on the master side of a pseudo-terminal."""

    def __init__(self, master):
        self.master = master
        self.output = b""

    def pump(self, seconds):
        """Collects output for up to `seconds`; returns what came."""
        got = b""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                break
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
        self.output += got
        return got

    def read_until(self, needle, timeout=10):
        """Reads until `needle` (bytes) has appeared; True when it did."""
        end = time.monotonic() + timeout
        while needle not in self.output:
            left = end - time.monotonic()
            if left <= 0:
                return False
            self.pump(min(left, 0.05))
        return True


class PtySession(PtyReader):
    """`command` under a pseudo-terminal that is its controlling terminal,
    started in a fresh directory of `files`. `command` is a list, or a
    function of that directory's path that gives one."""

    def __init__(self, files, command, rows=25, columns=80):
        self.dir = make_dir(files)
        master, self.slave = os.openpty()
        super().__init__(master)
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ,
                    bytes([rows, 0, columns, 0, 0, 0, 0, 0]))
        self.settings_before = termios.tcgetattr(self.slave)
        self.started = time.monotonic()

        def become_terminal_owner():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        if callable(command):
            command = command(self.dir.name)
        self.proc = subprocess.Popen(
            command, stdin=self.slave, stdout=self.slave, stderr=self.slave,
            cwd=self.dir.name, preexec_fn=become_terminal_owner,
            close_fds=True)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass
        self.dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class PtyRun(PtySession):
    """jtq under a pseudo-terminal that is its controlling terminal."""

    def __init__(self, files, rows=25, columns=80):
        super().__init__(files, [JTQ], rows, columns)

    def settings(self):
        """The terminal's settings now."""
        return termios.tcgetattr(self.slave)

    def send(self, data):
        if isinstance(data, str):
            data = data.encode()
        os.write(self.master, data)

    def signal(self, number):
        self.proc.send_signal(number)

    def wait(self, timeout=30):
        """Waits for the program to end, collecting its output; its status."""
        end = time.monotonic() + timeout
        while self.proc.poll() is None and time.monotonic() < end:
            self.pump(0.05)
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("jtq did not end within %s s" % timeout)
        self.pump(0.1)
        return self.proc.returncode

    def screen(self, rows=25, columns=80):
        return render(self.output, rows, columns)
