"""The entry, end to end with no terminal: the prompt, the name, the fatal end.

The name goes in on standard input; standard output is compared byte for
byte, and the exit status is 255 for a fatal end (-1) and 0 for a normal one.
"""

import os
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



EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as f:
        return f.read()


class ScriptOnTheCommandLine(unittest.TestCase):
    """`jtq FILE` is the prompt's run for FILE: the same bytes but the
    prompt, the same status, and the name taken whole."""

    def assertSameRun(self, files, name, status):
        typed = run_piped(files, name + "\n", timeout=60)
        given = run_piped(files, "", timeout=60, args=(name,))
        self.assertEqual(typed[0][:len(PROMPT)], PROMPT)
        self.assertEqual(given, (typed[0][len(PROMPT):], b"", status))
        self.assertEqual(typed[1:], (b"", status))
        return given[0]

    def test_the_shipped_example_and_a_refused_script(self):
        out = self.assertSameRun({"standard.jtq": example("standard.jtq"),
                                  "day.jtq": example("day.jtq")}, "day.jtq", 0)
        self.assertIn(b"Morning Routine", out)
        out = self.assertSameRun({"standard.jtq": STANDARD, "empty.jtq": ""}, "empty.jtq", 255)
        self.assertEqual(out, EMPTY[len(PROMPT):])

    def test_names_are_taken_whole(self):
        cases = [
            ("a blank inside", "my day.jtq"),
            ("200 characters", "n" * 196 + ".jtq"),
            ("a leading dash, after --", "-day.jtq"),
        ]
        for what, name in cases:
            with self.subTest(what):
                args = ("--", name) if name.startswith("-") else (name,)
                out, err, rc = run_piped({"standard.jtq": STANDARD, name: DAY}, "", args=args)
                self.assertEqual((err, rc), (b"", 0))
                self.assertEqual(render(out)[1:3], [" T S", "       open"])
        # Only the name given is tried: its first word names no other file.
        out, err, rc = run_piped({"standard.jtq": STANDARD, "my": DAY}, "", args=("my day.jtq",))
        self.assertEqual((out, err, rc), (MISSING[len(PROMPT):], b"", 255))

    def test_one_file_only(self):
        out, err, rc = run_piped({"standard.jtq": STANDARD, "day.jtq": DAY}, "",
                                 args=("day.jtq", "day.jtq"))
        self.assertEqual((out, rc), (b"", 2))
        self.assertTrue(err.startswith(b"jtq: only one FILE can be played\n"), err)


if __name__ == "__main__":
    jtq_e2e.main()
