"""Ctrl-Z under a pseudo-terminal, with a small job-control shell.

A stopped run hands the terminal back with the settings it found, as a
shell expects; when it continues, its keys are unechoed again and the run
ends as usual.
"""

import fcntl
import os
import subprocess
import sys
import termios
import time
import unittest

import jtq_e2e

STANDARD = "#modedef day cat align\n"
# Two minutes of clock, so that the stop falls inside playback.
SCRIPT = ("#mode standard day\n#cat Stop Test 08:00 08:02 waiting #cend\n"
          "#align p #cat 08:01 second #cend #aend\n")

# The shell: leads the terminal's session, starts jtq as the foreground job
# in a process group of its own (with SIGTSTP ignored when its third
# argument is "ignore-stops"), and when the job stops takes the terminal
# back, says so, waits for "c" on its control pipe, then gives the
# terminal back to the job and continues it.
SHELL = r"""
import os, signal, sys
jtq, control = sys.argv[1], int(sys.argv[2])
ignore_stops = sys.argv[3:] == ["ignore-stops"]
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    if ignore_stops:
        signal.signal(signal.SIGTSTP, signal.SIG_IGN)
    os.execv(jtq, [jtq])
os.setpgid(pid, pid)
os.tcsetpgrp(0, pid)
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        os.write(2, b"\nEXIT %d\n" % os.waitstatus_to_exitcode(status))
        break
    os.tcsetpgrp(0, os.getpgrp())
    os.write(2, b"\nSTOPPED\n")
    os.read(control, 1)
    os.tcsetpgrp(0, pid)
    os.kill(pid, signal.SIGCONT)
"""


class Stop(unittest.TestCase):
    def test_a_stopped_run_gives_the_terminal_back_and_takes_it_again(self):
        self.run_with_ctrl_z(ignore_stops=False)

    def test_a_run_started_with_stops_ignored_plays_through_ctrl_z(self):
        # As some shells without job control start their children: the run
        # keeps SIGTSTP ignored, so Ctrl-Z neither stops it nor restores
        # the terminal under it.
        self.run_with_ctrl_z(ignore_stops=True)

    def run_with_ctrl_z(self, ignore_stops):
        with jtq_e2e.make_dir({"standard.jtq": STANDARD, "s.jtq": SCRIPT}) as cwd:
            master, slave = os.openpty()
            control_read, control_write = os.pipe()
            before = termios.tcgetattr(slave)

            def lead_the_terminal():
                os.setsid()
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)

            shell = subprocess.Popen(
                [sys.executable, "-c", SHELL, jtq_e2e.JTQ, str(control_read)]
                + (["ignore-stops"] if ignore_stops else []),
                stdin=slave, stdout=slave, stderr=slave, cwd=cwd,
                preexec_fn=lead_the_terminal, pass_fds=(control_read,))
            os.close(control_read)
            run = jtq_e2e.PtyReader(master)
            try:
                self.assertTrue(run.read_until(jtq_e2e.PROMPT))
                os.write(master, b"s.jtq\n")
                self.assertTrue(run.read_until(b"waiting"))
                os.write(master, b"\x1a")  # Ctrl-Z
                if not ignore_stops:
                    self.assertTrue(run.read_until(b"STOPPED"))
                    self.assertEqual(termios.tcgetattr(slave), before,
                                     "a stopped run leaves the shell's settings")
                    os.write(control_write, b"c")
                self.assertTrue(run.read_until(b"08:01", timeout=5))
                self.assertEqual(b"STOPPED" in run.output, not ignore_stops)
                time.sleep(0.2)
                during = termios.tcgetattr(slave)
                self.assertEqual(during[3] & (termios.ICANON | termios.ECHO), 0,
                                 "the continued run reads keys unechoed")

                os.write(master, b"q")
                self.assertTrue(run.read_until(b"EXIT 0", timeout=10))
                since = b"\x1b[2J" if ignore_stops else b"STOPPED"
                self.assertNotIn(b"q", run.output.split(since)[-1])
                self.assertEqual(termios.tcgetattr(slave), before)
            finally:
                if shell.poll() is None:
                    shell.kill()
                shell.wait()
                for fd in (master, slave, control_write):
                    os.close(fd)


if __name__ == "__main__":
    jtq_e2e.main()
