"""The entry at a terminal: the prompt, the typed name, the final key and the
terminal's settings, under a pseudo-terminal that is the program's own.
"""

import signal
import termios
import unittest

import jtq_e2e
from jtq_e2e import PROMPT, PtyRun

STANDARD = "#modedef day cat align\n"


def day(start, end):
    return ("#mode standard day #cat T S %s %s open #cend "
            "#align a #aend" % (start, end))


# Start time equals end time: playback returns at once and the run goes
# straight to its key wait.
INSTANT = {"standard.jtq": STANDARD, "day.jtq": day("08:00", "08:00")}
# One simulated minute: playback takes one second.
ONE_MINUTE = {"standard.jtq": STANDARD, "day.jtq": day("08:00", "08:01")}


class TerminalRun(unittest.TestCase):
    def start(self, files, name):
        """A run that has shown its prompt and been given `name` and Enter."""
        run = PtyRun(files)
        self.addCleanup(run.close)
        self.assertTrue(run.read_until(PROMPT), run.output)
        run.send(name + "\n")
        return run

    def at_key_wait(self, run, last_text):
        """Waits until `last_text` is drawn; the run then waits for its key."""
        self.assertTrue(run.read_until(last_text), run.screen())
        # Still waiting: the line end typed after the name is no key.
        run.pump(0.5)
        self.assertIsNone(run.proc.poll(), "the run ended without a key")

    def assert_no_echo(self, settings):
        lflag = settings[3]
        self.assertEqual(lflag & (termios.ECHO | termios.ICANON), 0)
        self.assertNotEqual(lflag & termios.ISIG, 0)

    def test_a_typed_name_is_played_and_the_final_key_is_not_echoed(self):
        run = self.start(INSTANT, "day.jtq")
        self.at_key_wait(run, b"open")
        self.assert_no_echo(run.settings())
        screen = run.screen()
        self.assertEqual(screen[1], " T S")
        self.assertEqual(screen[2], "       open")

        mark = len(run.output)
        run.send("q")
        self.assertEqual(run.wait(), 0)
        self.assertNotIn(b"q", run.output[mark:])
        self.assertEqual(run.settings(), run.settings_before)

    def test_a_fatal_end_waits_for_its_key_and_restores_the_terminal(self):
        run = self.start({}, "nothere.jtq")
        self.at_key_wait(run, b"FATAL error in main routine : 90")
        self.assertIn(b"bad stream : 10", run.output)
        self.assert_no_echo(run.settings())

        mark = len(run.output)
        run.send("k")
        self.assertEqual(run.wait(), 255)
        self.assertNotIn(b"k", run.output[mark:])
        self.assertEqual(run.settings(), run.settings_before)

    def test_a_key_pressed_during_playback_ends_the_run_when_it_is_over(self):
        run = self.start(ONE_MINUTE, "day.jtq")
        self.assertTrue(run.read_until(b"T S"), run.screen())
        mark = len(run.output)
        run.send("x")
        self.assertEqual(run.wait(timeout=10), 0)
        self.assertNotIn(b"x", run.output[mark:])
        self.assertEqual(run.settings(), run.settings_before)

    def test_a_signal_during_the_key_wait_ends_the_run_and_restores_the_terminal(self):
        cases = [
            ("Ctrl-C typed", signal.SIGINT, lambda run: run.send(b"\x03")),
            ("SIGINT sent", signal.SIGINT,
             lambda run: run.signal(signal.SIGINT)),
            ("SIGTERM sent", signal.SIGTERM,
             lambda run: run.signal(signal.SIGTERM)),
            ("SIGHUP sent", signal.SIGHUP,
             lambda run: run.signal(signal.SIGHUP)),
        ]
        for what, number, stop in cases:
            with self.subTest(what):
                run = self.start(INSTANT, "day.jtq")
                self.at_key_wait(run, b"open")
                self.assert_no_echo(run.settings())
                stop(run)
                self.assertEqual(run.wait(timeout=10), -number)
                self.assertEqual(run.settings(), run.settings_before)


if __name__ == "__main__":
    jtq_e2e.main()
