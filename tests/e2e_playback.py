"""Playback, end to end: the built program in a pseudo-terminal, in real time."""

import os
import re
import time
import unittest

import jtq_e2e
from jtq_e2e import PROMPT, PtyRun

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")

STANDARD = "#modedef day cat align\n"
# Three minutes across an hour; the long first text must be wiped by the
# shorter second one.
DAY = ("#mode standard day\n"
       "#cat Test Day 08:58 09:01 waiting #cend\n"
       "#align plan\n"
       "  #cat 08:59 Breakfast-and-tea #cend\n"
       "  #cat 09:00 Walk #cend\n"
       "#aend\n")
DAY_CLOCKS = ["08:58", "08:59", "09:00"]
DAY_ENTRIES = ["waiting", "Breakfast-and-tea", "Walk"]

# The clock stands at row 2, column 1: the terminal's row 3, column 2.
CLOCK_MOVE = b"\x1b[3;2H"
CURSOR_MOVE = re.compile(rb"\x1b\[(\d+);(\d+)H")

# How much longer than its minutes a whole run may take.
SLACK = 1.5
# One tick of the program's clock, in seconds.
TICK = 0.001


def start(files, name):
    """A run that has been given the script's name; with the moment it was."""
    run = PtyRun(files)
    if not run.read_until(PROMPT):
        run.close()
        raise AssertionError("no prompt")
    run.send(name + "\n")
    return run, time.monotonic()


def await_clocks(test, run, clocks, timeout=5):
    """The moments at which each of `clocks` reached the terminal."""
    seen = []
    for clock in clocks:
        test.assertTrue(run.read_until(CLOCK_MOVE + clock.encode(), timeout),
                        "clock %s never drawn" % clock)
        seen.append(time.monotonic())
    return seen


def await_exit(test, run, timeout=5):
    """The moment the program ended; its status, with its output collected."""
    end = time.monotonic() + timeout
    while run.proc.poll() is None and time.monotonic() < end:
        run.pump(0.01)
    ended = time.monotonic()
    test.assertIsNotNone(run.proc.poll(), "jtq still running")
    return ended, run.wait()


def minute_screens(output, clocks):
    """The screen as each minute of `clocks` left it."""
    starts = [output.index(CLOCK_MOVE + c.encode()) for c in clocks]
    ends = starts[1:] + [len(output)]
    return [jtq_e2e.render(output[:end]) for end in ends]


class PlaybackInATerminal(unittest.TestCase):
    def check_screens(self, output, title_row, clocks, entries):
        screens = minute_screens(output, clocks)
        for clock, entry, screen in zip(clocks, entries, screens):
            with self.subTest(clock=clock):
                self.assertEqual(screen[0], "")
                self.assertEqual(screen[1], title_row)
                self.assertEqual(screen[2], " %s %s" % (clock, entry))
                self.assertEqual(screen[3:], [""] * (len(screen) - 3))

    def check_cursor_below_drawing(self, output):
        last = list(CURSOR_MOVE.finditer(output))[-1]
        self.assertGreaterEqual(int(last.group(1)), 6)
        self.assertEqual(output[last.end():].strip(b"\r\n"), b"")

    def check_minutes_last_a_second(self, sent, drawn, ended, minutes):
        # Clock k is drawn after k waits of a second each, all begun after
        # the name was sent; a reader that is slow to look only sees it
        # later. So these hold however busy the machine is, while the gap
        # between two sightings does not (a late first sighting shortens
        # it).
        # The program's clock counts whole milliseconds, so a wait of 1000
        # ticks may be up to one tick shorter in real time.
        for k, seen in enumerate(drawn):
            self.assertGreaterEqual(seen - sent, k * (1 - TICK), "clock %d came early" % k)
        self.assertGreaterEqual(ended - sent, minutes * (1 - TICK))
        self.assertLess(ended - sent, minutes + SLACK)

    def test_key_during_playback_is_not_echoed_and_ends_the_run_at_its_end(self):
        run, sent = start({"standard.jtq": STANDARD, "day.jtq": DAY}, "day.jtq")
        with run:
            drawn = await_clocks(self, run, DAY_CLOCKS[:1])
            run.send("Z")
            drawn += await_clocks(self, run, DAY_CLOCKS[1:])
            ended, status = await_exit(self, run)

            self.assertEqual(status, 0)
            self.check_minutes_last_a_second(sent, drawn, ended, len(DAY_CLOCKS))
            self.assertNotIn(b"Z", run.output)
            self.assertNotIn(b"09:01", run.output)
            self.check_screens(run.output, " Test Day", DAY_CLOCKS, DAY_ENTRIES)
            self.check_cursor_below_drawing(run.output)
            self.assertEqual(run.settings(), run.settings_before)

    def test_run_waits_after_playback_until_a_key_ends_it(self):
        run, _ = start({"standard.jtq": STANDARD, "day.jtq": DAY}, "day.jtq")
        with run:
            last = await_clocks(self, run, DAY_CLOCKS)[-1]
            # The last minute's wait is over one second after its drawing.
            run.pump(last + 1.5 - time.monotonic())
            self.assertIsNone(run.proc.poll(), "ended without a key")
            shown = run.screen()

            run.send("x")
            pressed = time.monotonic()
            ended, status = await_exit(self, run)

            self.assertEqual(status, 0)
            self.assertLess(ended - pressed, 0.5)
            self.assertEqual(run.screen(), shown)
            self.assertEqual(shown[1:3], [" Test Day", " 09:00 Walk"])
            self.assertNotIn(b"x", run.output)
            self.check_cursor_below_drawing(run.output)
            self.assertEqual(run.settings(), run.settings_before)

    def test_shipped_example_plays(self):
        files = {}
        for name in ("day.jtq", "standard.jtq"):
            with open(os.path.join(EXAMPLES, name), "rb") as f:
                files[name] = f.read()
        clocks = ["07:57", "07:58", "07:59", "08:00", "08:01", "08:02", "08:03"]
        entries = ["Good-morning!", "Stretch", "Shower", "Coffee-too",
                   "Coffee-too", "Walk-the-dog", "Leave"]

        run, sent = start(files, "day.jtq")
        with run:
            drawn = await_clocks(self, run, clocks[:1])
            run.send(" ")
            drawn += await_clocks(self, run, clocks[1:])
            ended, status = await_exit(self, run)

            self.assertEqual(status, 0)
            self.check_minutes_last_a_second(sent, drawn, ended, len(clocks))
            self.assertNotIn(b" : ", run.output, "a report line")
            self.check_screens(run.output, " Morning Routine", clocks, entries)
            # Every entry is written once, in its own minute.
            for entry in entries[1:4] + entries[5:]:
                self.assertEqual(run.output.count(entry.encode()), 1, entry)
            self.check_cursor_below_drawing(run.output)
            self.assertEqual(run.settings(), run.settings_before)


if __name__ == "__main__":
    jtq_e2e.main()
