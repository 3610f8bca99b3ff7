"""The console as a person at a terminal sees it, for both builds.

One table of cases runs against the POSIX program in a pseudo-terminal and
against the Windows program run by wine in one (wine's console then draws
onto that terminal). Each run is started by a small shell that prints some
earlier output, starts the program and, when it has ended, prints its exit
status, prompts and reads one line, as a shell would: the POSIX build under
sh, the Windows build under wine's cmd, which shares the program's console.
The terminal's output is read into a screen, so the checks are on what the
person sees: the drawing on a clean screen, the report lines, where the
shell's next line starts, that no key was echoed, and that no key typed
ahead reaches the shell.

    python3 e2e_console.py PATH_TO_JTQ
    python3 e2e_console.py --emulator WINE PATH_TO_JTQ_EXE
"""

import os
import re
import shutil
import sys
import time
import unittest

import jtq_e2e
from jtq_e2e import PtySession

EMULATOR = None  # wine, for the Windows build; None for the POSIX build
ROWS, COLUMNS = 25, 80

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                        "examples")
STANDARD = "#modedef day cat align\n"
PROMPT = "Script file (*.jtq):"
# Each run starts on a screen that holds earlier output: the shell prints
# these lines first, so the program's prompt stands below them. A drawing
# starts on a clean screen; report lines follow the earlier output.
HISTORY = range(1, 8)
EARLIER = ["earlier output %d" % i for i in HISTORY]
PROMPT_ROW = len(EARLIER)


def example_files():
    files = {}
    for name in ("day.jtq", "standard.jtq"):
        with open(os.path.join(EXAMPLES, name), "rb") as f:
            files[name] = f.read()
    return files


class Screen:
    """A VT100-style screen fed with a terminal's output.

    Knows what the program and wine's console write: text (wrapping at the
    right margin), CR, LF (scrolling at the bottom), BS, the cursor moves
    CUU, CUD, CUF, CUB and CUP, erasing in the line and in the screen, and
    modes, colours and window titles, which change no cell. Anything else
    is an error, so that a misread screen never passes a test.
    """

    CSI = re.compile(rb"\x1b\[([?>=]?)([0-9;]*)([@-~])")
    TITLE = re.compile(rb"\x1b\][^\x07\x1b]*(\x07|\x1b\\)")

    def __init__(self, rows=ROWS, columns=COLUMNS):
        self.rows, self.columns = rows, columns
        self.cells = [[" "] * columns for _ in range(rows)]
        self.row = self.column = 0
        self.wrap_pending = False
        self.pending = b""  # an escape sequence cut by the end of a read

    def text(self):
        """The screen as rows of text, trailing blanks removed."""
        return ["".join(r).rstrip() for r in self.cells]

    def feed(self, data):
        data = self.pending + data
        i = 0
        while i < len(data):
            if data[i] != 0x1b:
                self.put(data[i])
                i += 1
                continue
            m = self.CSI.match(data, i) or self.TITLE.match(data, i)
            if m is None:
                if len(data) - i < 32:  # the rest is still to come
                    break
                raise ValueError("unknown escape sequence %r"
                                 % data[i:i + 16])
            if m.re is self.CSI:
                self.control_sequence(m.group(1), m.group(2), m.group(3))
            i = m.end()
        self.pending = data[i:]

    def put(self, byte):
        if byte == 0x0d:
            self.column, self.wrap_pending = 0, False
        elif byte == 0x0a:
            self.line_feed()
        elif byte == 0x08:
            self.column, self.wrap_pending = max(0, self.column - 1), False
        elif byte == 0x07:
            pass
        elif byte < 0x20:
            raise ValueError("unknown control byte %#x" % byte)
        else:
            if self.wrap_pending:
                self.column = 0
                self.line_feed()
            self.cells[self.row][self.column] = chr(byte)
            if self.column == self.columns - 1:
                self.wrap_pending = True
            else:
                self.column += 1

    def line_feed(self):
        self.wrap_pending = False
        if self.row == self.rows - 1:
            self.cells = self.cells[1:] + [[" "] * self.columns]
        else:
            self.row += 1

    def control_sequence(self, private, params, final):
        final = final.decode()
        numbers = [int(p) if p else 0 for p in params.split(b";")]

        def arg(index, default):
            value = numbers[index] if index < len(numbers) else 0
            return value if value else default

        if private or final in "mhl":  # modes and colours
            return
        self.wrap_pending = False
        if final == "A":
            self.row = max(0, self.row - arg(0, 1))
        elif final == "B":
            self.row = min(self.rows - 1, self.row + arg(0, 1))
        elif final == "C":
            self.column = min(self.columns - 1, self.column + arg(0, 1))
        elif final == "D":
            self.column = max(0, self.column - arg(0, 1))
        elif final in "Hf":
            self.row = min(self.rows, arg(0, 1)) - 1
            self.column = min(self.columns, arg(1, 1)) - 1
        elif final == "K":
            start, end = {0: (self.column, self.columns),
                          1: (0, self.column + 1),
                          2: (0, self.columns)}[arg(0, 0)]
            self.cells[self.row][start:end] = [" "] * (end - start)
        elif final == "J":
            how = arg(0, 0)
            rows = {0: range(self.row + 1, self.rows), 1: range(self.row),
                    2: range(self.rows)}[how]
            for r in rows:
                self.cells[r] = [" "] * self.columns
            if how != 2:
                self.control_sequence(b"", b"%d" % how, b"K")
        else:
            raise ValueError("unknown control sequence %r %r"
                             % (params, final))


class ConsoleRun(PtySession):
    """One run of the program under the small shell, in a pseudo-terminal
    that is the shell's controlling terminal, in a directory of `files`."""

    def __init__(self, files, args=()):
        self.screen = Screen()
        self.seen = []  # every distinct screen, in order
        self.args = list(args)  # the program's arguments: plain words
        super().__init__(files, self.command, ROWS, COLUMNS)

    def command(self, cwd):
        if EMULATOR is None:
            # Like an interactive shell, it outlives a Ctrl-C that ends
            # the program.
            return ["sh", "-c",
                    'trap : INT; printf "earlier output %%s\\n" %s; "$0" "$@"; '
                    'echo "status $?"; printf "shell:"; read -r line; '
                    'echo "got [$line]"' % " ".join(map(str, HISTORY)),
                    jtq_e2e.JTQ, *self.args]
        # cmd runs a program of the working directory by its bare name.
        shutil.copy(jtq_e2e.JTQ, os.path.join(cwd, "jtq.exe"))
        return [EMULATOR, "cmd", "/v:on", "/c",
                "(for %%i in (%s) do @echo earlier output %%i) & jtq.exe%s & "
                "echo status !errorlevel! & set /p line=shell: & "
                "echo got [!line!]" % (" ".join(map(str, HISTORY)),
                                       "".join(" " + a for a in self.args))]

    def pump(self, seconds):
        got = super().pump(seconds)
        if got:
            self.screen.feed(got)
            text = self.screen.text()
            if not self.seen or self.seen[-1] != text:
                self.seen.append(text)
        return got

    def wait_for(self, found, timeout):
        """Reads until `found(screen rows)` holds; True when it did."""
        end = time.monotonic() + timeout
        while not found(self.screen.text()):
            left = end - time.monotonic()
            if left <= 0:
                return False
            self.pump(min(left, 0.05))
        return True

    def send(self, data):
        os.write(self.master, data.encode())

    def ended(self, timeout):
        """Waits for the shell to end; its status, or None."""
        end = time.monotonic() + timeout
        while self.proc.poll() is None and time.monotonic() < end:
            self.pump(0.05)
        if self.proc.poll() is None:
            return None
        self.pump(0.2)
        return self.proc.returncode


def status_line(rows):
    """The status the shell printed, as a POSIX parent sees it (the low 8
    bits: -1 from the Windows build reads as 255), or None."""
    for row in rows:
        m = re.fullmatch(r"status (-?\d+)", row)
        if m:
            return int(m.group(1)) & 0xFF
    return None


# The cases. `during`: keys typed while the schedule plays (the first ends
# the run when playback is over, the rest must be discarded, an Enter
# among them); `key`: the key typed once the program waits, or None when
# `during` gave it. `drawn`: the screen's rows before the shell's lines;
# `minutes`: the clock rows the screen shows in turn while playing.
# `args`: the script's name given on the command line instead of typed.
CALL_TOO_SPECIFIC = "call too specific : 83"
CASES = [
    dict(what="the shipped example plays, keys typed ahead are dropped",
         files=example_files, name="day.jtq", during="abc\r", key=None,
         minutes=[" 07:57 Good-morning!", " 07:58 Stretch", " 07:59 Shower",
                  " 08:00 Coffee-too", " 08:01 Coffee-too",
                  " 08:02 Walk-the-dog", " 08:03 Leave"],
         drawn=["", " Morning Routine", " 08:03 Leave", "", ""], status=0),
    dict(what="a finished schedule waits for its key, unechoed",
         files=lambda: {"standard.jtq": STANDARD,
                        "day.jtq": "#mode standard day #cat Plan Today 08:00 "
                                   "08:01 Morning #cend #align a #cat 08:00 "
                                   "Tea #cend #aend"},
         name="day.jtq", during=None, key="q", minutes=[" 08:00 Tea"],
         drawn=["", " Plan Today", " 08:00 Tea", "", ""], status=0),
    dict(what="a refused load shows both report lines and waits for a key",
         files=lambda: {}, name="nothere.jtq", during=None, key="k", minutes=[],
         drawn=EARLIER + [PROMPT + "nothere.jtq", "bad stream : 10",
                          "FATAL error in main routine : 90"], status=255),
    dict(what="report lines that playback writes below the header area",
         # The second grouping is a category: each of the four entries of
         # the alignment reports once a minute, down to row 5.
         files=lambda: {"standard.jtq": "#modedef odd cat cat align\n",
                        "s.jtq": "#mode standard odd #cat Odd Day 08:00 08:01 "
                                 "open #cend #cat Notes n #cend #align a "
                                 + "#cat 08:00 x #cend " * 4 + "#aend"},
         name="s.jtq", during=None, key="k",
         minutes=[" 08:00" + CALL_TOO_SPECIFIC],
         drawn=["", " Odd Day", " 08:00" + CALL_TOO_SPECIFIC]
         + [CALL_TOO_SPECIFIC] * 3 + [""], status=0),
    dict(what="the script named on the command line plays without a prompt",
         files=example_files, args=["day.jtq"], during="x", key=None,
         minutes=[" 07:57 Good-morning!", " 08:03 Leave"],
         drawn=["", " Morning Routine", " 08:03 Leave", "", ""], status=0),
    dict(what="a refused script named on the command line",
         files=lambda: {}, args=["nothere.jtq"], during=None, key="k", minutes=[],
         drawn=EARLIER + ["bad stream : 10", "FATAL error in main routine : 90"],
         status=255),
]

# The ways out that end a run during playback, from the keyboard. `keys`:
# typed once the first clock row shows; `status`: the shell's status
# afterwards. Each must leave the console echoing its keys and editing
# lines: the reply typed at the shell's prompt stands on the screen and
# reaches the shell whole. Run against the POSIX build only: under wine a
# Ctrl-C ends cmd with the program, so no shell is left to look.
INTERRUPTS = [
    dict(what="Ctrl-C during playback", keys="\x03", status=130),
]
REPLY = "ok"

# How long a console may take to show the prompt, and then to echo the
# first keys: wine's console can take seconds for each (its first key can
# wait some ten seconds while wine starts its desktop process).
START_TIMEOUT = 60


class ConsoleCases(unittest.TestCase):
    def test_cases(self):
        for case in CASES:
            with self.subTest(case["what"]):
                self.run_case(case)

    def start(self, case):
        """Starts the case's run and, when it prompts for a name, waits for
        the prompt. A console that shows nothing at all, not even the
        shell's earlier output, never started: wine's console, on a fresh
        prefix of a busy machine, now and then does not come up. Such a
        run is started once more; a run whose shell did start but whose
        program drew no prompt fails."""
        for attempt in (1, 2):
            run = ConsoleRun(case["files"](), case.get("args", ()))
            self.addCleanup(run.close)
            if "name" not in case or run.wait_for(
                    lambda s: s[PROMPT_ROW] == PROMPT, START_TIMEOUT):
                return run
            blank = not any(run.screen.text())
            if not (blank and EMULATOR is not None and attempt == 1):
                self.fail(run.screen.text())
            print("the console showed nothing in %d s: starting it again"
                  % START_TIMEOUT, file=sys.stderr)
            run.close()

    def run_case(self, case):
        run = self.start(case)

        if "name" in case:
            # A console still starting can drop keys typed at once.
            run.pump(0.5)
            run.send(case["name"])
            typed = PROMPT + case["name"]
            self.assertTrue(run.wait_for(lambda s: s[PROMPT_ROW] == typed,
                                         START_TIMEOUT),
                            "the name was not echoed: %r" % run.screen.text())
            run.send("\r")
        started = time.monotonic()

        drawn = case["drawn"]
        minutes = case["minutes"]
        if case["during"] is not None:
            self.assertTrue(run.wait_for(lambda s: s[2] == minutes[0], 20),
                            run.screen.text())
            run.send(case["during"])
        self.assertTrue(run.wait_for(lambda s: s[:len(drawn)] == drawn,
                                     len(minutes) + 20), run.screen.text())
        if case["key"] is not None:
            # The line end typed after the name is no key: the run waits.
            run.pump(1.0)
            self.assertIsNone(status_line(run.screen.text()),
                              "the run ended without its key")
            run.send(case["key"])

        self.assertTrue(run.wait_for(lambda s: s[len(drawn) + 1] == "shell:",
                                     20), run.screen.text())
        self.assertGreaterEqual(time.monotonic() - started,
                                max(0, len(minutes) - 1))
        run.send("\r")
        self.assertIsNotNone(run.ended(20), run.screen.text())

        rows = run.screen.text()
        self.assertEqual(rows[:len(drawn)], drawn, "the drawing")
        self.assertEqual(status_line(rows[len(drawn):len(drawn) + 1]),
                         case["status"],
                         "the shell's next line, at column 0 below the "
                         "drawing: %r" % rows)
        self.assertEqual(rows[len(drawn) + 2], "got []",
                         "keys that reached the shell")
        self.assertEqual(rows[len(drawn) + 3:], [""] * (ROWS - len(drawn) - 3),
                         "nothing after the shell's lines")
        self.assertTrue(self.shown_in_turn(run.seen, minutes),
                        "the clock rows, in turn")

    def test_interrupts(self):
        if EMULATOR is not None:
            self.skipTest("wine's cmd ends with the program at a Ctrl-C")
        for case in INTERRUPTS:
            with self.subTest(case["what"]):
                self.run_interrupt(case)

    def run_interrupt(self, case):
        run = ConsoleRun(example_files(), ["day.jtq"])
        self.addCleanup(run.close)
        self.assertTrue(run.wait_for(lambda s: s[2] == " 07:57 Good-morning!",
                                     START_TIMEOUT), run.screen.text())
        run.send(case["keys"])
        # The shell's lines follow wherever the cursor stood.
        self.assertTrue(run.wait_for(
            lambda s: any(r.endswith("shell:") for r in s), 20),
            run.screen.text())
        run.pump(0.5)
        run.send(REPLY + "\r")
        self.assertIsNotNone(run.ended(20), run.screen.text())
        rows = run.screen.text()
        statuses = [int(m.group(1)) & 0xFF for m in
                    (re.search(r"status (-?\d+)", r) for r in rows) if m]
        self.assertEqual(statuses, [case["status"]],
                         rows)
        self.assertTrue(any(r.endswith("shell:" + REPLY) for r in rows),
                        "the reply was not echoed: %r" % rows)
        self.assertIn("got [%s]" % REPLY, rows, "what reached the shell")

    @staticmethod
    def shown_in_turn(screens, rows):
        """Whether `rows` each stood at row 2 of a screen, in this order."""
        wanted = iter(rows)
        next_row = next(wanted, None)
        for screen in screens:
            if next_row is not None and screen[2] == next_row:
                next_row = next(wanted, None)
        return next_row is None


def main():
    global EMULATOR
    args = sys.argv[1:]
    if len(args) > 2 and args[0] == "--emulator":
        EMULATOR = args[1]
        args = args[2:]
    if not args:
        sys.exit("usage: %s [--emulator WINE] PATH_TO_JTQ [unittest args]"
                 % sys.argv[0])
    jtq_e2e.JTQ = os.path.abspath(args[0])
    unittest.main(argv=[sys.argv[0]] + args[1:], verbosity=2)


if __name__ == "__main__":
    main()
