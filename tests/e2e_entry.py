"""The entry, end to end with no terminal: the prompt, the name, the fatal end.

The name goes in on standard input; standard output is compared byte for
byte, and the exit status is 255 for a fatal end (-1) and 0 for a normal one.
"""

import unittest

import jtq_e2e
from jtq_e2e import PROMPT, render, run_piped

STANDARD = "#modedef day cat align\n"
# Start time equals end time: playback returns at once.
DAY = ("#mode standard day #cat T S 08:00 08:00 open #cend "
       "#align a #aend")

FATAL = b"FATAL error in main routine : 90\n"
MISSING = PROMPT + b"bad stream : 10\n" + FATAL
# An existing script without words: the header read finds no three words,
# and the link check then finds no link name.
EMPTY = (PROMPT + b"current object is too high : 21\n"
         b"bad mode source link : 30\n" + FATAL)


class FatalEnds(unittest.TestCase):
    def check(self, files, stdin, expected_out):
        out, err, rc = run_piped(files, stdin)
        self.assertEqual(out, expected_out)
        self.assertEqual(err, b"")
        self.assertEqual(rc, 255)

    def test_a_script_that_cannot_be_opened_reports_bad_stream(self):
        cases = [
            ("missing file", {}, "nothere.jtq\n"),
            ("a directory as the name", {"folder.jtq/inner": ""},
             "folder.jtq\n"),
            ("end of input with no name", {"empty.jtq": ""}, ""),
            ("only whitespace before the end of input", {"empty.jtq": ""},
             " \t\n\n  "),
        ]
        for what, files, stdin in cases:
            with self.subTest(what):
                self.check(files, stdin, MISSING)

    def test_an_existing_empty_script_fails_at_its_header(self):
        self.check({"empty.jtq": ""}, "empty.jtq\n", EMPTY)

    def test_the_name_is_the_first_word_without_its_whitespace(self):
        files = {"empty.jtq": ""}
        cases = [
            ("blanks, tabs and line ends around it", " \t\n \tempty.jtq \t \n",
             EMPTY),
            ("no line end after it", "empty.jtq", EMPTY),
            ("a second word on the line is not read",
             "empty.jtq nothere.jtq\n", EMPTY),
            ("the second word does not stand in for a missing first",
             "nothere.jtq empty.jtq\n", MISSING),
        ]
        for what, stdin, expected in cases:
            with self.subTest(what):
                self.check(files, stdin, expected)

    def test_names_of_up_to_63_characters_are_taken_longer_ones_refused(self):
        name63 = "n" * 59 + ".jtq"
        name64 = "n" * 60 + ".jtq"
        self.assertEqual((len(name63), len(name64)), (63, 64))
        files = {name63: "", name64: "", name64[:63]: ""}
        self.check(files, name63 + "\n", EMPTY)
        # Refused whole, not cut to its first 63 characters (a file of that
        # name exists too).
        self.check(files, name64 + "\n", MISSING)


class NormalEnd(unittest.TestCase):
    def test_a_complete_run_ends_with_status_0(self):
        files = {"standard.jtq": STANDARD, "day.jtq": DAY}
        cases = [
            ("plain name", "day.jtq\n"),
            ("whitespace around it and a second word", "\n\t  day.jtq  extra\n"),
            ("end of input right after the name", "day.jtq"),
        ]
        for what, stdin in cases:
            with self.subTest(what):
                out, err, rc = run_piped(files, stdin)
                self.assertEqual(err, b"")
                self.assertEqual(rc, 0)
                self.assertTrue(out.startswith(PROMPT), out[:40])
                self.assertNotIn(b" : ", out)
                screen = render(out[len(PROMPT):])
                self.assertEqual(screen[1], " T S")
                self.assertEqual(screen[2], "       open")


def move(row, column):
    """The cursor move to zero-based (row, column)."""
    return b"\x1b[%d;%dH" % (row + 1, column + 1)


class PipedBytes(unittest.TestCase):
    """Through a pipe the output is exactly the program's own bytes: no
    clean screen before the drawing and no cursor move after it."""

    BLANKED = b"".join(move(r, c) + b" " for r in range(5) for c in range(64))
    HEADER = move(1, 1) + b"T S" + move(2, 7) + b"open"

    def test_a_complete_run_ends_with_its_last_drawing(self):
        one_minute = DAY.replace("08:00 08:00", "08:00 08:01").replace(
            "#align a #aend", "#align a #cat 08:00 tea #cend #aend")
        cases = [
            ("start equal to end: the header only", DAY, self.HEADER),
            ("one minute: the clock and its entry", one_minute,
             self.HEADER + move(2, 1) + b"08:00" + move(2, 7) + b" " * 38 +
             move(2, 7) + b"tea"),
        ]
        for what, script, drawing in cases:
            with self.subTest(what):
                out, err, rc = run_piped(
                    {"standard.jtq": STANDARD, "day.jtq": script}, "day.jtq\n")
                self.assertEqual(out, PROMPT + self.BLANKED + drawing)
                self.assertEqual(rc, 0)


if __name__ == "__main__":
    jtq_e2e.main()
