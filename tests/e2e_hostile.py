"""Hostile input, end to end: whatever the files hold, the run ends cleanly.

Where the program's behaviour for an input is defined, the output is checked
exactly; otherwise the run must end cleanly: exit status 0 or 255, no
signal, nothing on standard error, within a time limit. Schedules that never
reach their end time are watched for a few seconds and then stopped.
"""

import os
import re
import resource
import select
import subprocess
import time
import unittest

import jtq_e2e
from jtq_e2e import PROMPT, make_dir, render, run_piped

STANDARD = "#modedef day cat align\n"
FATAL = b"FATAL error in main routine : 90\n"
CLOCK = re.compile(rb"\x1b\[3;2H([^\x1b]*)")  # text drawn at row 2, column 1


def clocks(output):
    """The clock texts drawn, in order (the blanking of the header area,
    which also passes row 2, column 1, left out)."""
    return [text for text in CLOCK.findall(output) if text.strip()]


def line(message, code):
    return ("%s : %d\n" % (message, code)).encode()


BAD_STREAM = line("bad stream", 10)
BAD_LINK = line("bad mode source link", 30)
TOO_HIGH = line("current object is too high", 21)
NONE_FOUND = line("incomplete or none found", 31)
POOR = line("poor adherence to mode possible", 80)
INDEX_TOO_HIGH = line("queried index is too high", 20)


def schedule(title="Title Sub", start="08:00", end="08:00", opening="open",
             entries=()):
    """A script of the day mode: the header category, then the entries."""
    body = "".join("#cat %s %s #cend\n" % e for e in entries)
    return ("#mode standard day\n#cat %s %s %s %s #cend\n#align plan\n%s#aend\n"
            % (title, start, end, opening, body))


class HostileCase(unittest.TestCase):
    def run_jtq(self, files, name, timeout=120):
        if isinstance(name, str):
            name = name.encode()
        return run_piped(files, name + b"\n", timeout=timeout)

    def assertFails(self, files, name, *lines):
        """The load fails with exactly `lines`, then the FATAL line."""
        out, err, rc = self.run_jtq(files, name)
        self.assertEqual(out, PROMPT + b"".join(lines) + FATAL)
        self.assertEqual(err, b"")
        self.assertEqual(rc, 255)

    def assertPlays(self, files, name):
        """The schedule plays to its end; returns the output."""
        out, err, rc = self.run_jtq(files, name)
        self.assertEqual(err, b"")
        self.assertEqual(rc, 0)
        self.assertTrue(out.startswith(PROMPT), out[:80])
        self.assertNotIn(FATAL, out)
        return out


class BinaryData(HostileCase):
    def test_every_byte_value_as_a_script(self):
        # Its whitespace bytes cut the 256 byte values into three words; the
        # second, taken as the link name, is no "standard".
        self.assertFails({"s.jtq": bytes(range(256)), "standard.jtq": STANDARD},
                         "s.jtq", BAD_LINK)

    def test_nul_bytes_inside_words_are_word_bytes(self):
        script = schedule(title="Ti\0tle Sub\0", start="08:00", end="08:01",
                          opening="op\0en", entries=[("08:00", "en\0try")])
        out = self.assertPlays({"s.jtq": script, "standard.jtq": STANDARD}, "s.jtq")
        screen = render(out)
        self.assertEqual(screen[1], " Ti\0tle Sub\0")
        self.assertEqual(screen[2], " 08:00 en\0try")

    def test_nul_in_the_link_name(self):
        script = schedule().replace("standard", "stand\0ard")
        self.assertFails({"s.jtq": script, "standard.jtq": STANDARD}, "s.jtq", BAD_LINK)

    def test_nul_in_the_mode_source(self):
        self.assertFails({"s.jtq": schedule(), "standard.jtq": "#modedef\0 day cat align"},
                         "s.jtq", NONE_FOUND)

    def test_nul_in_the_typed_name(self):
        self.assertFails({}, b"nothere\0x.jtq", BAD_STREAM)


class InvalidUtf8(HostileCase):
    def test_invalid_sequences_are_plain_bytes(self):
        # A lone continuation byte, an overlong NUL, a surrogate, a byte that
        # never occurs in UTF-8 and a truncated sequence.
        script = (b"#mode standard \xff\xfe\n"
                  b"#cat \xc0\x80 \xed\xa0\x80 08:00 08:01 \x80\x81 #cend\n"
                  b"#align p #cat 08:00 \xf8\x88\xe2\x82 #cend #aend\n")
        out = self.assertPlays({"s.jtq": script, "standard.jtq": b"#modedef \xff\xfe cat align"},
                               "s.jtq")
        self.assertIn(b"\x1b[2;2H\xc0\x80 \xed\xa0\x80", out)
        self.assertIn(b"\x1b[3;8H\xf8\x88\xe2\x82", out)

    def test_invalid_utf8_file_name(self):
        out = self.assertPlays({"\udcff\udcfe.jtq": schedule(title="By Name"),
                                "standard.jtq": STANDARD}, b"\xff\xfe.jtq")
        self.assertEqual(render(out)[1], " By Name")

    def test_invalid_utf8_link_name(self):
        script = schedule().replace("standard", "standar\udce4").encode("utf-8", "surrogateescape")
        self.assertFails({"s.jtq": script, "standard.jtq": STANDARD}, "s.jtq", BAD_LINK)


class HugeWords(HostileCase):
    BIG = "w" * (10 * 1024 * 1024)

    def test_a_script_of_one_ten_megabyte_word(self):
        self.assertFails({"s.jtq": self.BIG}, "s.jtq", TOO_HIGH, BAD_LINK)

    def test_ten_megabyte_mode_name(self):
        script = "#mode standard %s\n" % self.BIG
        self.assertFails({"s.jtq": script, "standard.jtq": STANDARD}, "s.jtq", NONE_FOUND)

    def test_ten_megabyte_kind_word(self):
        self.assertFails({"s.jtq": schedule(), "standard.jtq": "#modedef day " + self.BIG},
                         "s.jtq", line("invalid data grouping tag", 22))

    def test_ten_megabyte_title_is_drawn_whole(self):
        out = self.assertPlays({"s.jtq": schedule(title=self.BIG + " sub"),
                                "standard.jtq": STANDARD}, "s.jtq")
        self.assertIn(b"\x1b[2;2H" + self.BIG.encode() + b" sub\x1b[3;8Hopen", out)

    def test_ten_megabyte_typed_name_is_refused(self):
        self.assertFails({}, self.BIG, BAD_STREAM)


class MillionCategoryWords(HostileCase):
    WORDS = "#cat " * 1000000

    def test_after_the_header(self):
        # The first category never ends: its "#cend" is missing.
        self.assertFails({"s.jtq": "#mode standard day\n" + self.WORDS,
                          "standard.jtq": STANDARD},
                         "s.jtq", line("no category termination", 53), POOR)

    def test_inside_one_alignment(self):
        # A million categories are expected, and the first runs to the end.
        script = ("#mode standard day\n#cat T S 08:00 08:01 o #cend\n#align p "
                  + self.WORDS + "#aend\n")
        self.assertFails({"s.jtq": script, "standard.jtq": STANDARD},
                         "s.jtq", line("no category termination", 53), POOR)

    def test_without_a_header(self):
        self.assertFails({"s.jtq": self.WORDS, "standard.jtq": STANDARD}, "s.jtq", BAD_LINK)


class LongNames(HostileCase):
    def test_typed_names_of_63_64_and_300_characters(self):
        stem63 = "n" * 59
        files = {"standard.jtq": STANDARD,
                 stem63 + ".jtq": schedule(title="Sixty Three"),
                 # A 64-character name whose first 63 characters name a file
                 # too: the name is refused, not cut.
                 stem63 + ".jtqx": schedule(title="Sixty Four")}
        out = self.assertPlays(files, stem63 + ".jtq")
        self.assertEqual(render(out)[1], " Sixty Three")
        for name in (stem63 + ".jtqx", "n" * 300):
            with self.subTest(length=len(name)):
                self.assertFails(files, name, BAD_STREAM)

    def test_mode_title_and_entry_names_of_63_64_and_300_characters(self):
        for length in (63, 64, 300):
            with self.subTest(length=length):
                word = "m" * length
                script = schedule(title=word + " " + word, start="08:00", end="08:01",
                                  entries=[("08:00", word)]).replace(" day\n", " %s\n" % word, 1)
                out = self.assertPlays({"s.jtq": script,
                                        "standard.jtq": "#modedef %s cat align" % word},
                                       "s.jtq")
                self.assertIn(b"\x1b[2;2H" + (word + " " + word).encode(), out)
                self.assertIn(b"\x1b[3;8H" + word.encode(), out)


class FilesThatAreNoFiles(HostileCase):
    def test_mode_source_that_is_a_directory(self):
        with make_dir({"s.jtq": schedule(), "standard.jtq/keep": ""}) as cwd:
            proc = subprocess.run([jtq_e2e.JTQ], input=b"s.jtq\n", capture_output=True,
                                  cwd=cwd, timeout=30, start_new_session=True)
        self.assertEqual(proc.stdout, PROMPT + line("mode source bad stream", 11) + FATAL)
        self.assertEqual(proc.stderr, b"")
        self.assertEqual(proc.returncode, 255)

    def test_script_that_is_a_directory(self):
        self.assertFails({"sub/keep": ""}, "sub", BAD_STREAM)

    def test_script_that_is_dev_null(self):
        # A device, even one that reads as empty, is no regular file.
        self.assertFails({"standard.jtq": STANDARD}, "/dev/null", BAD_STREAM)

    def test_only_regular_files_are_read(self):
        # Each would block a pass or feed it words without end; each is
        # refused at once, as a file that cannot be opened.
        MODE_SOURCE = line("mode source bad stream", 11)
        cases = [
            ("a script that is a named pipe", "script", "fifo", BAD_STREAM),
            ("a script that is a link to /dev/zero", "script", "/dev/zero", BAD_STREAM),
            ("a script that is a link to standard input", "script", "/dev/stdin", BAD_STREAM),
            ("a script in a loop of links", "script", "loop", BAD_STREAM),
            ("a mode source that is a named pipe", "mode source", "fifo", MODE_SOURCE),
            ("a mode source that is a link to /dev/zero", "mode source", "/dev/zero",
             MODE_SOURCE),
            ("a mode source that is a link to a link to /dev/urandom", "mode source",
             "/dev/urandom", MODE_SOURCE),
            ("a mode source in a loop of links", "mode source", "loop", MODE_SOURCE),
        ]
        for label, which, what, report in cases:
            with self.subTest(label):
                name = "s.jtq" if which == "script" else "standard.jtq"
                files = {"s.jtq": schedule(), "standard.jtq": STANDARD}
                del files[name]
                with make_dir(files) as cwd:
                    path = os.path.join(cwd, name)
                    if what == "fifo":
                        os.mkfifo(path)
                    elif what == "loop":
                        os.symlink(name + ".other", path)
                        os.symlink(name, path + ".other")
                    else:
                        os.symlink(what, path + ".link")
                        os.symlink(name + ".link", path)
                    started = time.monotonic()
                    proc = subprocess.run([jtq_e2e.JTQ], input=b"s.jtq\n", capture_output=True,
                                          cwd=cwd, timeout=30, start_new_session=True)
                    elapsed = time.monotonic() - started
                self.assertEqual(proc.stdout, PROMPT + report + FATAL)
                self.assertEqual((proc.stderr, proc.returncode), (b"", 255))
                self.assertLess(elapsed, 1.0)


class ShortTimes(HostileCase):
    def test_header_without_times(self):
        # Items 3 to 5 do not exist: each query reports and gives "null",
        # which holds no time, so no clock runs.
        out = self.assertPlays({"s.jtq": "#mode standard day\n#cat T #cend\n"
                                         "#align p #cat 08:00 e #cend #aend\n",
                                "standard.jtq": STANDARD}, "s.jtq")
        self.assertEqual(out.count(INDEX_TOO_HIGH), 3)
        self.assertEqual(clocks(out), [])

    def test_header_times_shorter_than_five_characters(self):
        for start, end in (("null", "null"), ("8:00", "08:01"), ("08:00", "08:1"),
                           ("0", "08:01"), ("08:00", "nul")):
            with self.subTest(start=start, end=end):
                out = self.assertPlays({"s.jtq": schedule(start=start, end=end),
                                        "standard.jtq": STANDARD}, "s.jtq")
                self.assertEqual(clocks(out), [])
                self.assertEqual(render(out)[1:3], [" Title Sub", "       open"])

    def test_entry_times_shorter_than_five_characters_never_match(self):
        entries = [("0", "a"), ("08", "b"), ("08:", "c"), ("08:0", "d"), ("08:01", "hit")]
        out = self.assertPlays({"s.jtq": schedule(start="08:00", end="08:02", entries=entries),
                                "standard.jtq": STANDARD}, "s.jtq")
        self.assertEqual(clocks(out), [b"08:00", b"08:01"])
        self.assertEqual(render(out)[2], " 08:01 hit")
        for text in (b"a", b"b", b"c", b"d"):
            self.assertNotIn(b"\x1b[3;8H" + text, out)


class EndlessClocks(HostileCase):
    """Schedules whose clock never equals the end time: the clock keeps
    counting, never wrapping the hour, until the program is stopped."""

    def watch(self, script, seconds):
        """Runs the script for `seconds`, then stops jtq by its PID; returns
        the clock texts drawn."""
        with make_dir({"s.jtq": script, "standard.jtq": STANDARD}) as cwd:
            proc = subprocess.Popen([jtq_e2e.JTQ], stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    cwd=cwd, start_new_session=True)
            try:
                proc.stdin.write(b"s.jtq\n")
                proc.stdin.flush()
                out = b""
                end = time.monotonic() + seconds
                while time.monotonic() < end:
                    ready, _, _ = select.select([proc.stdout], [], [], end - time.monotonic())
                    if ready:
                        chunk = os.read(proc.stdout.fileno(), 65536)
                        if not chunk:
                            break
                        out += chunk
                self.assertIsNone(proc.poll(), "the clock stopped by itself")
            finally:
                proc.kill()
                proc.wait()
                err = proc.stderr.read()
                proc.stdin.close()
                proc.stdout.close()
                proc.stderr.close()
        self.assertEqual(err, b"")
        return out

    def test_start_minute_of_60_or_more_counts_on(self):
        out = self.watch(schedule(start="08:60", end="08:00",
                                  entries=[("08:61", "sixty-one")]), 3.5)
        self.assertEqual(clocks(out)[:3], [b"08:60", b"08:61", b"08:62"])
        self.assertIn(b"\x1b[3;8Hsixty-one", out)

    def test_end_before_start_counts_on_past_the_day(self):
        out = self.watch(schedule(start="23:59", end="08:00",
                                  entries=[("24:00", "midnight")]), 3.5)
        self.assertEqual(clocks(out)[:3], [b"23:59", b"24:00", b"24:01"])
        self.assertIn(b"\x1b[3;8Hmidnight", out)


class BrokenOutput(unittest.TestCase):
    """Standard output that refuses what is written, standard streams that
    are closed, and memory that runs out: never a silent success."""

    FULL = b"jtq: cannot write to standard output: No space left on device\n"
    FILES = {"standard.jtq": STANDARD,
             "s.jtq": schedule(start="08:00", end="08:01", entries=[("08:00", "hit")]),
             "bad.jtq": "#mode standard day\n#cat T S 08:00 08:01 o\n"}

    def run_jtq(self, args, stdin=b"", stdout=subprocess.PIPE, close=(),
                memory=None, files=None):
        """Runs jtq ARGS with no terminal; `close` names standard descriptors
        to close in the child and `memory` limits its address space (bytes).
        Returns (stdout or b"", stderr, status)."""
        def prepare():
            for fd in close:
                os.close(fd)
            if memory is not None:
                resource.setrlimit(resource.RLIMIT_AS, (memory, memory))

        with make_dir(files or self.FILES) as cwd:
            proc = subprocess.run([jtq_e2e.JTQ, *args], input=stdin, stdout=stdout,
                                  stderr=subprocess.PIPE, cwd=cwd, timeout=120,
                                  start_new_session=True, preexec_fn=prepare)
        return proc.stdout or b"", proc.stderr, proc.returncode

    def test_a_full_disk_is_reported(self):
        cases = [
            ("a run", (), b"s.jtq\n", 1),
            ("a run of FILE", ("s.jtq",), b"", 1),
            ("a refused run", ("bad.jtq",), b"", 1),
            ("--help", ("--help",), b"", 1),
            ("--version", ("--version",), b"", 1),
            ("--check of a refused script", ("--check", "bad.jtq"), b"", 3),
        ]
        for label, args, stdin, status in cases:
            with self.subTest(label), open("/dev/full", "wb") as full:
                _, err, rc = self.run_jtq(args, stdin, stdout=full)
                # The check's own diagnostics on standard error come first.
                self.assertEqual((err[-len(self.FULL):], err.count(b"\n"), rc),
                                 (self.FULL, 2 if "--check" in args else 1, status))

    def test_a_check_that_writes_nothing_needs_no_output(self):
        with open("/dev/full", "wb") as full:
            self.assertEqual(self.run_jtq(("--check", "s.jtq"), stdout=full), (b"", b"", 0))

    def test_closed_standard_output_is_a_write_error(self):
        # Neither the script nor anything else the run opens takes its place.
        for args, stdin in (((), b"s.jtq\n"), (("s.jtq",), b"")):
            with self.subTest(args=args):
                _, err, rc = self.run_jtq(args, stdin, stdout=subprocess.DEVNULL, close=(1,))
                self.assertEqual(
                    (err, rc), (b"jtq: cannot write to standard output: Bad file descriptor\n", 1))

    def test_closed_standard_input(self):
        # No name can be read; and a FILE's run reads no key from its script.
        out, err, rc = self.run_jtq((), close=(0,))
        self.assertEqual((out, err, rc), (PROMPT + BAD_STREAM + FATAL, b"", 255))
        out, err, rc = self.run_jtq(("s.jtq",), close=(0,))
        self.assertEqual((err, rc), (b"", 0))
        self.assertEqual(render(out)[2], " 08:00 hit")

    # A hundred thousand entries at one minute: the minute draws some six
    # megabytes. The load fits in the larger limit with room to spare, but
    # not with the drawing held whole as well; the smaller limit is too
    # small for the load itself.
    ENTRIES = 100000
    ROOMY = 50 * 1000 * 1024
    TIGHT = 20 * 1000 * 1024

    def big_schedule(self):
        entries = [("08:00", "e%d" % i) for i in range(self.ENTRIES)]
        return {"standard.jtq": STANDARD,
                "big.jtq": schedule(start="08:00", end="08:01", entries=entries)}

    def sanitized(self):
        with open(jtq_e2e.JTQ, "rb") as program:
            return b"__asan_init" in program.read()

    def test_a_huge_minute_plays_in_bounded_memory(self):
        if self.sanitized():
            self.skipTest("the sanitizers reserve more address space than any limit here")
        out, err, rc = self.run_jtq(("big.jtq",), memory=self.ROOMY, files=self.big_schedule())
        self.assertEqual((err, rc), (b"", 0))
        self.assertTrue(out.endswith(b"\x1b[3;8He%d" % (self.ENTRIES - 1)), out[-80:])
        self.assertEqual(out.count(b"\x1b[3;8He"), self.ENTRIES)

    def test_memory_too_small_for_the_load(self):
        if self.sanitized():
            self.skipTest("the sanitizers reserve more address space than any limit here")
        out, err, rc = self.run_jtq(("big.jtq",), memory=self.TIGHT, files=self.big_schedule())
        self.assertEqual((err, rc), (b"jtq: out of memory\n", 1))


if __name__ == "__main__":
    jtq_e2e.main()
