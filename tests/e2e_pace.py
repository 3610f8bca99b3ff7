"""Playback's pace, end to end: a minute that is slow to draw delays itself
and no minute after it. The built program in a pseudo-terminal, in real
time."""

import time
import unittest

import jtq_e2e
from e2e_playback import CLOCK_MOVE, TICK, await_exit, start

STANDARD = "#modedef day cat align\n"
# The entry of 08:01 is far longer than a terminal's buffer holds, so its
# drawing lasts as long as the reader leaves the terminal unread.
LONG = "x" * 400000
DAY = ("#mode standard day\n"
       "#cat Test Day 08:00 08:04 waiting #cend\n"
       "#align plan\n"
       "  #cat 08:01 %s #cend\n"
       "  #cat 08:02 Walk #cend\n"
       "#aend\n" % LONG)

# How long the reader leaves the terminal unread in minute 08:01.
STALL = 0.8
# How much later than its second a clock may be seen on a busy machine:
# less than the stall, which a clock counted from the end of the drawing
# would add to every later minute.
LATE = 0.5


class PaceInATerminal(unittest.TestCase):
    def test_a_slow_minute_delays_no_later_minute(self):
        run, sent = start({"standard.jtq": STANDARD, "day.jtq": DAY}, "day.jtq")
        with run:
            self.assertTrue(run.read_until(CLOCK_MOVE + b"08:00", 5), "clock 08:00 never drawn")
            first = time.monotonic()
            self.assertTrue(run.read_until(CLOCK_MOVE + b"08:01", 5), "clock 08:01 never drawn")
            # The terminal is left unread while 08:01's entry is written.
            time.sleep(STALL)
            seen = {}
            for clock in ("08:02", "08:03"):
                self.assertTrue(run.read_until(CLOCK_MOVE + clock.encode(), 10),
                                "clock %s never drawn" % clock)
                seen[clock] = time.monotonic()
            run.send(" ")  # the key that ends the run once playback is over
            ended, status = await_exit(self, run)
            self.assertEqual(status, 0)
            self.assertEqual(run.output.count(LONG.encode()), 1)
        # Each clock came no earlier than its second after the name was
        # sent, and the ones after the slow minute no later than their
        # seconds after the first clock was seen, give or take a busy
        # machine: the stall did not move them.
        for k, clock in ((2, "08:02"), (3, "08:03")):
            self.assertGreaterEqual(seen[clock] - sent, k * (1 - TICK), "%s came early" % clock)
            self.assertLess(seen[clock] - first, k + LATE,
                            "%s came late: the slow minute delayed it" % clock)
        self.assertLess(ended - first, 4 + LATE)


if __name__ == "__main__":
    jtq_e2e.main()
