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

    def test_script_text_is_shown_in_its_visible_form(self):
        # A title, an opening text and an entry that would set the window's
        # title (the entry too), ring the bell and clear the screen if
        # written raw; through a pipe the same script plays byte for byte.
        title = b"\x1b]0;x\x07"
        script = (b"#mode standard day #cat " + title + b" S\x7f 08:00 08:01 o\x1b[2J #cend"
                  b" #align a #cat 08:00 e\x1b]0;x\x07\x9b1m\x01 #cend #aend")
        files = {"standard.jtq": STANDARD, "day.jtq": script}
        run = self.start(files, "day.jtq")
        self.assertTrue(run.read_until(b"e\\x"), run.output)
        run.send("q")
        self.assertEqual(run.wait(), 0)
        drawn = run.output[run.output.index(b"day.jtq"):]
        for raw in (b"\x1b]", b"\x07", b"\x7f", b"o\x1b", b"\x9b", b"\x01"):
            self.assertNotIn(raw, drawn)
        for shown in (b"\\x1B]0;x\\x07 S\\x7F", b"o\\x1B[2J", b"e\\x1B]0;x\\x07\\x9B1m\\x01"):
            self.assertIn(shown, drawn)

        out, err, rc = jtq_e2e.run_piped(files, b"day.jtq\n")
        self.assertEqual((err, rc), (b"", 0))
        for raw in (title + b" S\x7f", b"o\x1b[2J", b"e" + title + b"\x9b1m\x01"):
            self.assertIn(raw, out)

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
