"""Stopping a run from outside, under a pseudo-terminal.

Every signal whose own action ends the process (SIGINT, SIGTERM, SIGHUP,
SIGQUIT, SIGUSR1, SIGALRM ..., and the crashes SIGSEGV, SIGBUS, SIGFPE,
SIGILL and SIGABRT), sent during playback and during the final key wait,
ends the run by that signal, leaves the terminal's settings exactly as they
were before the run, and leaves no escape sequence cut short in the output.
"""

import fcntl
import os
import re
import resource
import select
import signal
import subprocess
import termios
import time
import unittest

import jtq_e2e
from jtq_e2e import PtyRun

STANDARD = "#modedef day cat align\n"
# A clock that runs for an hour, and one whose start is its end, so that the
# run goes straight to the key wait.
LONG = ("#mode standard day\n#cat Long Day 08:00 09:00 running #cend\n"
        "#align p #cat 08:01 first #cend #aend\n")
AT_ONCE = ("#mode standard day\n#cat Short Day 08:00 08:00 waiting #cend\n"
           "#align p #aend\n")
# Every escape sequence the program writes is a control sequence that ends
# in a letter.
SEQUENCE = re.compile(rb"\x1b\[[0-9;]*[A-Za-z]")


# SIGQUIT's own action writes a core file; none is wanted here.
resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


# Every signal whose own action ends the process.
ENDING = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE,
          signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU, signal.SIGXFSZ,
          signal.SIGVTALRM, signal.SIGPROF, signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE,
          signal.SIGILL, signal.SIGABRT, signal.SIGSYS, signal.SIGTRAP)


def cut_sequences(output):
    """The positions of escape bytes that begin no complete sequence."""
    return [i for i in range(len(output))
            if output[i] == 0x1b and not SEQUENCE.match(output, i)]


class Signals(unittest.TestCase):
    def start(self, script, shown):
        """Starts jtq on `script` and waits until `shown` is on the terminal,
        which is then in the program's key mode."""
        run = PtyRun({"s.jtq": script, "standard.jtq": STANDARD})
        self.addCleanup(run.close)
        self.assertTrue(run.read_until(jtq_e2e.PROMPT), run.output)
        run.send("s.jtq\n")
        self.assertTrue(run.read_until(shown), run.output)
        self.assertNotEqual(run.settings(), run.settings_before,
                            "the terminal should be in key mode by now")
        return run

    def assertEndedCleanly(self, run, status):
        self.assertEqual(run.wait(timeout=20), status)
        self.assertEqual(run.settings(), run.settings_before)
        self.assertEqual(cut_sequences(run.output), [], run.output[-200:])

    def test_signal_during_playback(self):
        for number in ENDING:
            with self.subTest(signal=number.name):
                run = self.start(LONG, b"08:01")
                run.signal(number)
                self.assertEndedCleanly(run, -number)

    def test_signal_during_the_key_wait(self):
        for number in ENDING:
            with self.subTest(signal=number.name):
                run = self.start(AT_ONCE, b"waiting")
                run.signal(number)
                self.assertEndedCleanly(run, -number)

    def test_signal_while_the_terminal_is_not_read(self):
        # A minute whose drawing outgrows what the terminal buffers: the
        # program blocks in the middle of writing it when nobody reads, and
        # the signal comes then. Titles of different lengths shift where
        # the terminal stops taking bytes, so some stop inside a sequence.
        entries = "#cat 08:00 x #cend " * 20000
        for shift in range(12):
            with self.subTest(shift=shift):
                script = ("#mode standard day\n#cat %s S 08:00 09:00 o #cend\n"
                          "#align p %s #aend\n" % ("t" * (1 + 5 * shift), entries))
                run = PtyRun({"s.jtq": script, "standard.jtq": STANDARD})
                self.addCleanup(run.close)
                self.assertTrue(run.read_until(jtq_e2e.PROMPT), run.output)
                run.send("s.jtq\n")
                time.sleep(1.0)
                run.signal(signal.SIGTERM)
                self.assertEndedCleanly(run, -signal.SIGTERM)

    def test_interrupt_key_typed_at_the_terminal(self):
        # Ctrl-C reaches the program as SIGINT from the terminal itself.
        for script, shown in ((LONG, b"08:01"), (AT_ONCE, b"waiting")):
            with self.subTest(shown=shown):
                run = self.start(script, shown)
                run.send(b"\x03")
                self.assertEndedCleanly(run, -signal.SIGINT)

    def test_output_pipe_closed_under_a_terminal(self):
        # `jtq | head` at a terminal: the terminal is in key mode when the
        # reader of the output goes away, and the next write meets a broken
        # pipe. SIGPIPE ends the run; started with SIGPIPE ignored, the run
        # drops the output, plays on to its end and takes its key.
        short = LONG.replace("09:00", "08:03")
        cases = [("SIGPIPE as usual", LONG, signal.SIG_DFL, -signal.SIGPIPE),
                 ("SIGPIPE ignored", short, signal.SIG_IGN, 0)]
        for label, script, action, status in cases:
            with self.subTest(label):
                self.pipe_closed(script, action, status)

    def pipe_closed(self, script, action, status):
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        before = termios.tcgetattr(slave)
        files = jtq_e2e.make_dir({"s.jtq": script, "standard.jtq": STANDARD})
        self.addCleanup(files.cleanup)

        def own_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            signal.signal(signal.SIGPIPE, action)

        proc = subprocess.Popen([jtq_e2e.JTQ], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, cwd=files.name,
                                preexec_fn=own_terminal, pass_fds=(slave,))
        self.addCleanup(proc.wait)
        self.addCleanup(proc.kill)
        proc.stdin.write(b"s.jtq\n")
        proc.stdin.close()
        out = b""
        end = time.monotonic() + 10
        while b"08:00" not in out and time.monotonic() < end:
            if select.select([proc.stdout], [], [], 0.1)[0]:
                out += os.read(proc.stdout.fileno(), 65536)
        self.assertIn(b"08:00", out)
        self.assertNotEqual(termios.tcgetattr(slave), before)
        proc.stdout.close()
        os.write(master, b"k")
        self.assertEqual(proc.wait(timeout=10), status)
        self.assertEqual(proc.stderr.read(), b"")
        proc.stderr.close()
        self.assertEqual(termios.tcgetattr(slave), before)

    def test_key_press_ends_the_run_with_the_same_settings(self):
        run = self.start(AT_ONCE, b"waiting")
        run.send(b"k")
        self.assertEndedCleanly(run, 0)


if __name__ == "__main__":
    jtq_e2e.main()
