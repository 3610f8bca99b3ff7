"""The Windows build end to end, run through an emulator such as wine.

Run as `python3 windows_e2e.py EMULATOR PATH_TO_JTQ_EXE [unittest args]`.
Only runs that need no console are here: without one, the program's cursor
moves do nothing and its final key read returns at once, so a run ends on
its own. The C runtime writes a line end as CR LF; the expected texts are
compared with each CR LF turned into LF, so a stray CR still fails.
"""

import os
import subprocess
import sys
import time
import unittest

from jtq_e2e import PROMPT, make_dir
from lsp_client import LspClient

EMULATOR = None
JTQ = None

STANDARD = "#modedef day cat align\n"
FATAL = b"FATAL error in main routine : 90\n"


def run(files, stdin, timeout=60):
    """Runs the program with `stdin` in a directory of `files`.

    Returns (stdout with CR LF as LF, exit status, seconds taken).
    """
    with make_dir(files) as cwd:
        started = time.monotonic()
        proc = subprocess.run([EMULATOR, JTQ], input=stdin.encode(),
                              stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL,
                              cwd=cwd, timeout=timeout)
        taken = time.monotonic() - started
    return proc.stdout.replace(b"\r\n", b"\n"), proc.returncode, taken


def run_with_arguments(files, args, timeout=60):
    """Runs the program with `args` and no input in a directory of `files`.

    Returns (stdout, stderr, exit status), both outputs with CR LF as LF.
    """
    with make_dir(files) as cwd:
        proc = subprocess.run([EMULATOR, JTQ, *args], stdin=subprocess.DEVNULL,
                              capture_output=True, cwd=cwd, timeout=timeout)
    return (proc.stdout.replace(b"\r\n", b"\n"),
            proc.stderr.replace(b"\r\n", b"\n"), proc.returncode)


class FailedLoad(unittest.TestCase):
    CASES = [
        ("missing script", {}, "nothere.jtq\n",
         b"bad stream : 10\n"),
        ("wrong mode source link",
         {"standard.jtq": STANDARD, "bad.jtq": "#mode other day\n"},
         "bad.jtq\n", b"bad mode source link : 30\n"),
        ("no mode source file",
         {"day.jtq": "#mode standard day\n#cat a b #cend\n"},
         "day.jtq\n", b"mode source bad stream : 11\n"),
        ("script shorter than its mode",
         {"standard.jtq": STANDARD,
          "short.jtq": "#mode standard day\n#cat a b #cend\n"},
         "short.jtq\n",
         b"current object is too high : 21\n"
         b"poor adherence to mode possible : 80\n"),
    ]

    def test_report_lines_then_fatal_and_status_255(self):
        for name, files, stdin, report in self.CASES:
            with self.subTest(name):
                out, rc, _ = run(files, stdin)
                self.assertEqual(out, PROMPT + report + FATAL)
                self.assertEqual(rc, 255)


class Playback(unittest.TestCase):
    def test_one_minute_schedule_takes_a_second_and_ends_with_0(self):
        files = {"standard.jtq": STANDARD,
                 "day.jtq": "#mode standard day\n"
                            "#cat Plan Today 08:00 08:01 Morning #cend\n"
                            "#align plan\n#cat 08:00 Breakfast #cend\n"
                            "#aend\n"}
        out, rc, taken = run(files, "day.jtq\n")
        self.assertEqual(rc, 0)
        self.assertTrue(out.startswith(PROMPT), out)
        for text in (b"Plan", b"Today", b"Morning", b"08:00", b"Breakfast"):
            self.assertIn(text, out)
        # One simulated minute is 1000 ticks of the C runtime's clock.
        self.assertGreaterEqual(taken, 1.0)
        self.assertNotIn(b"\r", out)


class CommandLine(unittest.TestCase):
    def test_check_names_the_place_of_a_refusal(self):
        day = ("#mode standard day\n#cat Plan Today 08:00 08:01 x #cend\n"
               "#align plan\n  #cat 08:00 Breakfast\n#aend\n")
        files = {"standard.jtq": STANDARD, "day.jtq": day,
                 "good.jtq": day.replace("Breakfast", "Breakfast #cend")}
        out, err, rc = run_with_arguments(files, ["--check", "good.jtq", "day.jtq"])
        # With several FILEs, the report lines name their file.
        self.assertEqual(out, b"day.jtq: no category termination : 53\n"
                              b"day.jtq: poor adherence to mode possible : 80\n"
                              b"day.jtq: " + FATAL)
        self.assertIn(b"day.jtq:4:23: error: \"#cend\" is missing here: the category"
                      b" \"#cat 08:00\" runs on to \"#aend\" [missing-cend]\n"
                      b"day.jtq:4:3: note: the category opened here"
                      b" (\"#cat 08:00\") has no \"#cend\" before \"#aend\"\n", err)
        self.assertNotIn(b"good.jtq", err)
        self.assertEqual(rc, 1)

    def test_a_script_named_on_the_command_line_plays_without_the_prompt(self):
        files = {"standard.jtq": STANDARD,
                 "my day.jtq": "#mode standard day #cat Plan Today 08:00 08:01 "
                               "Morning #cend #align a #cat 08:00 Tea #cend #aend"}
        typed, rc, _ = run(files, "my\n")
        self.assertEqual((typed, rc), (PROMPT + b"bad stream : 10\n" + FATAL, 255))
        out, err, rc = run_with_arguments(files, ["my day.jtq"])
        self.assertEqual((err, rc), (b"", 0))
        self.assertFalse(out.startswith(PROMPT), out)
        for text in (b"Plan Today", b"Morning", b"08:00", b"Tea"):
            self.assertIn(text, out)

    def test_a_failed_write_ends_with_status_1(self):
        files = {"standard.jtq": STANDARD,
                 "day.jtq": "#mode standard day #cat Plan Today 08:00 08:01 "
                            "Morning #cend #align a #cat 08:00 Tea #cend #aend"}
        for args in (["day.jtq"], ["--version"]):
            with self.subTest(args=args), make_dir(files) as cwd, \
                    open("/dev/full", "wb") as full:
                proc = subprocess.run([EMULATOR, JTQ, *args], stdin=subprocess.DEVNULL,
                                      stdout=full, stderr=subprocess.PIPE, cwd=cwd,
                                      timeout=60)
                self.assertEqual(proc.returncode, 1)
                self.assertTrue(proc.stderr.startswith(
                    b"jtq: cannot write to standard output: "), proc.stderr)

    def test_version(self):
        out, _, rc = run_with_arguments({}, ["--version"])
        self.assertEqual((out, rc), (b"jtq 1.0.0\n", 0))


class LanguageServer(unittest.TestCase):
    """jtq.exe --lsp: framed messages on binary standard streams, and a
    document named by a Windows file URI (wine's drive Z: is the root of
    the POSIX file system)."""

    def test_initialize_and_one_diagnostic(self):
        broken = ("#mode standard day\n#cat Plan Today 08:00 08:05 x #cend\n"
                  "#align plan\n  #cat 08:01 Breakfast\n#aend\n")
        with make_dir({"standard.jtq": STANDARD}) as cwd:
            client = LspClient([EMULATOR, JTQ, "--lsp"], cwd=cwd, timeout=120)
            try:
                folder = "file:///Z:" + os.path.realpath(cwd)
                answer = client.initialize(folder)
                self.assertEqual(answer["result"]["serverInfo"]["name"], "jtq")
                self.assertEqual(
                    answer["result"]["capabilities"]["textDocumentSync"]["change"], 1)
                uri = folder + "/s.jtq"
                client.open(uri, broken)
                got = client.diagnostics(uri)
                self.assertEqual(
                    [(d["range"]["start"]["line"], d["range"]["start"]["character"],
                      d["severity"], d["code"]) for d in got],
                    [(3, 22, 1, "missing-cend")])
                self.assertIn('"#cend" is missing here', got[0]["message"])
                self.assertIn("result", client.request("shutdown"))
                client.notify("exit")
                self.assertEqual(client.wait(), 0)
            finally:
                client.kill()


def main():
    global EMULATOR, JTQ
    if len(sys.argv) < 3:
        sys.exit("usage: %s EMULATOR PATH_TO_JTQ_EXE [unittest args]"
                 % sys.argv[0])
    EMULATOR = sys.argv.pop(1)
    JTQ = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
