"""The load, end to end: the name on standard input, no terminal."""

import unittest

import jtq_e2e
from jtq_e2e import PROMPT, run_piped

STANDARD = "#modedef day cat align\n"
DAY = ("#mode standard day\n"
       "#cat Daily Plan 08:00 08:00 waiting #cend\n"
       "#align plan\n#cat 08:01 Breakfast #cend\n#aend\n")
FATAL = b"FATAL error in main routine : 90\n"


class MissingScript(unittest.TestCase):
    def test_missing_file_reports_bad_stream_then_fatal(self):
        out, err, rc = run_piped({}, "nothere.jtq\n")
        self.assertEqual(out, PROMPT + b"bad stream : 10\n" + FATAL)
        self.assertEqual(err, b"")
        self.assertEqual(rc, 255)


if __name__ == "__main__":
    jtq_e2e.main()
