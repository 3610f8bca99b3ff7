"""The author's check, end to end: a byte-order mark, the summary line,
several files, and `--fix`."""

import os
import subprocess
import unittest

import jtq_e2e
from jtq_e2e import PROMPT, make_dir, render, run_piped

BOM = b"\xef\xbb\xbf"
STANDARD = b"#modedef day cat align\n#modedef night cat align\n"
DAY = (b"#mode standard day\n"
       b"#cat Daily Plan 08:00 08:00 waiting #cend\n"
       b"#align plan\n#cat 08:01 Breakfast #cend\n#aend\n")
BOM_WARNING = ("%s:1:1: warning: the file begins with a byte-order mark (U+FEFF): a run"
               " skips it, but other tools may take it for part of the first word"
               " [byte-order-mark]\n")


def run(files, *args, stdin=None):
    """Runs `jtq ARGS` in a directory of `files`, no terminal, C locale.
    Returns (stdout, stderr, status), the outputs as text."""
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_CTYPE", "LANG")}
    env["LC_ALL"] = "C"
    with make_dir(files) as cwd:
        proc = subprocess.run([jtq_e2e.JTQ, *args], input=stdin, capture_output=True,
                              cwd=cwd, timeout=60, start_new_session=True, env=env)
    return proc.stdout.decode("latin-1"), proc.stderr.decode("latin-1"), proc.returncode


class ByteOrderMark(unittest.TestCase):
    # (what, standard.jtq, the script, the files that the check warns of)
    CASES = [
        ("in the script", STANDARD, BOM + DAY, ["s.jtq"]),
        # Without the skip, the mark glued to "#modedef" lost the first mode.
        ("in the mode source, before its first mode", BOM + STANDARD, DAY, ["standard.jtq"]),
        ("in both", BOM + STANDARD, BOM + DAY, ["s.jtq", "standard.jtq"]),
        ("before a line end", STANDARD, BOM + b"\n" + DAY, ["s.jtq"]),
        ("in neither", STANDARD, DAY, []),
    ]

    def test_a_run_skips_the_mark_and_plays_the_first_mode(self):
        for what, standard, script, _ in self.CASES:
            with self.subTest(what):
                out, err, rc = run_piped({"standard.jtq": standard, "s.jtq": script},
                                         "s.jtq\n")
                self.assertEqual((rc, err), (0, b""))
                self.assertNotIn(b"FATAL", out)
                screen = render(out[len(PROMPT):])
                self.assertIn("Daily", screen[1])

    def test_the_check_warns_of_each_mark_at_line_1(self):
        for what, standard, script, warned in self.CASES:
            with self.subTest(what):
                out, err, rc = run({"standard.jtq": standard, "s.jtq": script},
                                   "--check", "s.jtq", "standard.jtq")
                self.assertEqual(out, "")
                self.assertEqual(rc, 0)
                lines = [line for line in err.splitlines(True) if "[byte-order-mark]" in line]
                self.assertEqual(lines, [BOM_WARNING % name for name in warned])

    def test_a_mark_shifts_the_columns_of_line_1_only(self):
        script = BOM + DAY.replace(b"#mode standard day", b"#mode standard dya")
        _, err, rc = run({"standard.jtq": STANDARD, "s.jtq": script}, "--check", "s.jtq")
        self.assertEqual(rc, 1)
        self.assertIn("s.jtq:1:19: error: the mode \"dya\"", err)


if __name__ == "__main__":
    jtq_e2e.main()
