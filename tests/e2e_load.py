"""The load, end to end: the name on standard input, no terminal."""

import errno
import os
import shutil
import subprocess
import tempfile
import unittest

import jtq_e2e
from jtq_e2e import (PROMPT, make_dir, render, run_piped,
                     run_with_vanishing_file)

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


UNREADABLE = "/proc/self/mem"  # opens, then its first read fails with EIO
BLOCK = 1 << 16  # what the word reader asks of one read


def unreadable_file_works():
    """True when UNREADABLE opens and then fails its first read."""
    try:
        with open(UNREADABLE, "rb") as f:
            f.read(1)
    except OSError as e:
        return e.errno == errno.EIO
    return False


def run_in(cwd, stdin, env=None, timeout=30):
    """Runs jtq in `cwd` with `stdin` and no terminal; (stdout, status)."""
    proc = subprocess.run([jtq_e2e.JTQ], input=stdin.encode(),
                          capture_output=True, cwd=cwd, timeout=timeout,
                          start_new_session=True,
                          env=None if env is None else dict(os.environ, **env))
    return proc.stdout, proc.returncode


@unittest.skipUnless(unreadable_file_works(),
                     UNREADABLE + " does not fail its reads here")
class ReadErrors(unittest.TestCase):
    """A file that opens but cannot be read is reported as a bad stream,
    never as whatever its missing words would make of the load."""

    def check(self, out, rc, lines):
        self.assertEqual(out, PROMPT + lines + FATAL)
        self.assertEqual(rc, 255)

    def test_unreadable_script(self):
        with make_dir({"standard.jtq": STANDARD}) as cwd:
            out, rc = run_in(cwd, UNREADABLE + "\n")
        self.check(out, rc, b"bad stream : 10\n")

    def test_unreadable_mode_source(self):
        with make_dir({"s.jtq": DAY}) as cwd:
            os.symlink(UNREADABLE, os.path.join(cwd, "standard.jtq"))
            out, rc = run_in(cwd, "s.jtq\n")
        self.check(out, rc, b"mode source bad stream : 11\n")

    def test_read_error_part_way_through_a_file(self):
        # tests/failing_read.c, preloaded: the file gives its first block,
        # then fails. Each case puts the cut where the words before it
        # would load as something else.
        compiler = shutil.which("cc") or shutil.which("gcc")
        if compiler is None:
            self.skipTest("no C compiler for the preloaded read()")
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              "failing_read.c")
        three = STANDARD.replace("align", "align cat")
        script3 = DAY + "#cat Notes none #cend\n"
        cases = [
            # The definition's last kind is cut off: the mode would load as
            # cat align and the script play to its end with status 0.
            ("mode source cut inside the definition", "standard.jtq",
             {"standard.jtq": three.replace(" cat\n", "").ljust(BLOCK)
              + " cat\n", "s.jtq": script3},
             b"mode source bad stream : 11\n"),
            # The alignment is cut before its end word: the count would
            # stop there and the build would report a missing "#aend".
            ("script cut inside the alignment", "s.jtq",
             {"standard.jtq": STANDARD,
              "s.jtq": DAY.replace("#aend\n", "").ljust(BLOCK) + "#aend\n"},
             b"bad stream : 10\n"),
        ]
        with tempfile.TemporaryDirectory(prefix="jtq-e2e-") as build:
            shim = os.path.join(build, "failing_read.so")
            subprocess.run([compiler, "-shared", "-fPIC", "-o", shim, source,
                            "-ldl"], check=True)
            for label, name, files, lines in cases:
                with self.subTest(label):
                    with make_dir(files) as cwd:
                        intact, intact_rc = run_in(cwd, "s.jtq\n")
                        out, rc = run_in(cwd, "s.jtq\n", env={
                            "LD_PRELOAD": shim,
                            "JTQ_FAIL_READ_NAME": name,
                            "JTQ_FAIL_READ_AFTER": str(BLOCK)})
                    # Read whole, the files load and play.
                    self.assertEqual(intact_rc, 0, intact)
                    self.check(out, rc, lines)


class ModeSourceBesideTheScript(unittest.TestCase):
    """A run started outside the script's folder reads standard.jtq from the
    working directory all the same; when that fails and the script's folder
    has one, a note on standard error says so. Standard output and the
    status stay the run's."""

    NOTE = (b"jtq: note: standard.jtq is read from the working directory; "
            b"there is one in %s/\n")

    def test_the_note_comes_only_for_a_mode_source_beside_the_script(self):
        no_mode = b"mode source bad stream : 11\n"
        # (label, files, name typed or given, stdout lines, note's folder)
        cases = [
            ("typed, standard.jtq beside the script",
             {"sub/s.jtq": DAY, "sub/standard.jtq": STANDARD},
             "sub/s.jtq", no_mode, b"sub"),
            ("a folder two deep, its name as typed",
             {"a/b/s.jtq": DAY, "a/b/standard.jtq": STANDARD},
             "./a/b/s.jtq", no_mode, b"./a/b"),
            ("control bytes in the folder's name are escaped",
             {"a\x1bb/s.jtq": DAY, "a\x1bb/standard.jtq": STANDARD},
             "a\x1bb/s.jtq", no_mode, b"a\\x1Bb"),
            ("no standard.jtq beside the script either",
             {"sub/s.jtq": DAY}, "sub/s.jtq", no_mode, None),
            ("beside the script, a directory named standard.jtq",
             {"sub/s.jtq": DAY, "sub/standard.jtq/keep": ""},
             "sub/s.jtq", no_mode, None),
            ("the working directory's standard.jtq opens, the mode is not there",
             {"sub/s.jtq": DAY, "sub/standard.jtq": STANDARD,
              "standard.jtq": "#modedef night cat align\n"},
             "sub/s.jtq", b"incomplete or none found : 31\n", None),
            ("a script refused before the mode source is read",
             {"sub/s.jtq": DAY.replace("standard", "Standard", 1),
              "sub/standard.jtq": STANDARD},
             "sub/s.jtq", b"bad mode source link : 30\n", None),
            ("the script's folder is the working directory",
             {"s.jtq": DAY}, "./s.jtq", no_mode, None),
        ]
        for label, files, name, lines, folder in cases:
            for how in ("typed", "on the command line"):
                with self.subTest(label, how=how):
                    if how == "typed":
                        out, err, rc = run_piped(files, name + "\n")
                        self.assertEqual(out, PROMPT + lines + FATAL)
                    else:
                        out, err, rc = run_piped(files, "", args=(name,))
                        self.assertEqual(out, lines + FATAL)
                    self.assertEqual(rc, 255)
                    self.assertEqual(err, self.NOTE % folder if folder else b"")

    def test_no_note_names_the_working_directory_itself(self):
        # A standard.jtq in the working directory that is a regular file and
        # cannot be opened, even by the superuser: a link to a sysctl that
        # may only be written. The script named by a path through the
        # working directory: no note sends the user to the same file.
        unopenable = "/proc/sys/vm/compact_memory"
        if not os.path.isfile(unopenable):
            self.skipTest("no %s here" % unopenable)
        try:
            open(unopenable, "rb").close()
            self.skipTest("%s opens here" % unopenable)
        except PermissionError:
            pass
        with make_dir({"s.jtq": DAY}) as cwd:
            os.symlink(unopenable, os.path.join(cwd, "standard.jtq"))
            for name in ("./s.jtq", os.path.join(cwd, "s.jtq")):
                with self.subTest(name):
                    proc = subprocess.run([jtq_e2e.JTQ, name], input=b"", capture_output=True,
                                          cwd=cwd, timeout=30, start_new_session=True)
                    self.assertEqual(proc.stdout, b"mode source bad stream : 11\n" + FATAL)
                    self.assertEqual((proc.stderr, proc.returncode), (b"", 255))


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
