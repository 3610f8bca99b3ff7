"""The load, end to end: the name on standard input, no terminal."""

import unittest

import jtq_e2e
from jtq_e2e import PROMPT, render, run_piped, run_with_vanishing_file

STANDARD = "#modedef day cat align\n"
DAY = ("#mode standard day\n"
       "#cat Daily Plan 08:00 08:00 waiting #cend\n"
       "#align plan\n#cat 08:01 Breakfast #cend\n#aend\n")
FATAL = b"FATAL error in main routine : 90\n"


class LoadFailures(unittest.TestCase):
    """One run for each way a stage of the load fails: the stage's own
    lines, the fatal line, and nothing else."""

    def check(self, out, rc, lines):
        self.assertEqual(out, PROMPT + lines + FATAL)
        self.assertEqual(rc, 255)

    def test_missing_file_reports_bad_stream_then_fatal(self):
        out, err, rc = run_piped({}, "nothere.jtq\n")
        self.check(out, rc, b"bad stream : 10\n")
        self.assertEqual(err, b"")

    def test_stages_report_their_own_lines_then_fatal(self):
        groupings = DAY.split("\n", 1)[1]
        cases = [
            ("header of two words",
             {"standard.jtq": STANDARD, "s.jtq": "#mode standard\n"},
             b"current object is too high : 21\nbad mode source link : 30\n"),
            # No mode source: had the link check let it through, the count
            # pass would report the missing file.
            ("link not standard",
             {"s.jtq": "#mode Standard day\n" + groupings},
             b"bad mode source link : 30\n"),
            ("no mode source",
             {"s.jtq": DAY},
             b"mode source bad stream : 11\n"),
            ("mode not defined",
             {"standard.jtq": "#modedef night cat align\nday cat align\n",
              "s.jtq": DAY},
             b"incomplete or none found : 31\n"),
            # The build would fail too (no alignment keyword in the script);
            # it must not run.
            ("invalid kind word",
             {"standard.jtq": "#modedef day cat Align\n",
              "s.jtq": "#mode standard day\n#cat T S 08:00 08:00 x #cend\n"},
             b"invalid data grouping tag : 22\n"),
            ("failed grouping",
             {"standard.jtq": STANDARD,
              "s.jtq": DAY.replace("#aend", "stray #cat 08:02 b #cend #aend")},
             b"bad initial position : 50\n"
             b"poor adherence to mode possible : 80\n"),
        ]
        for label, files, lines in cases:
            with self.subTest(label):
                out, err, rc = run_piped(files, "s.jtq\n")
                self.check(out, rc, lines)
                self.assertEqual(err, b"")

    def test_mode_source_gone_before_the_kinds_pass(self):
        out, rc = run_with_vanishing_file({"s.jtq": DAY}, "standard.jtq",
                                          STANDARD, "s.jtq\n")
        self.check(out, rc, b"mode source bad stream : 11\n")

    def test_script_gone_before_the_read_pass(self):
        # The words stay empty, so the header's link name is empty.
        out, rc = run_with_vanishing_file({"standard.jtq": STANDARD},
                                          "s.jtq", DAY, "s.jtq\n")
        self.check(out, rc, b"bad stream : 10\nbad mode source link : 30\n")


class LoadSuccess(unittest.TestCase):
    def test_well_formed_script_loads_silently(self):
        # Start time equal to end time: playback draws the header and ends.
        out, err, rc = run_piped({"standard.jtq": STANDARD, "day.jtq": DAY},
                                 "day.jtq\n")
        self.assertEqual(rc, 0)
        self.assertEqual(err, b"")
        self.assertTrue(out.startswith(PROMPT), out[:40])
        self.assertNotIn(b" : ", out)
        self.assertNotIn(b"\n", out)
        self.assertNotIn(b"FATAL", out)
        screen = render(out[len(PROMPT):])
        self.assertIn("Daily", screen[1])
        self.assertIn("Plan", screen[1])


if __name__ == "__main__":
    jtq_e2e.main()
