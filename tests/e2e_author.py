"""The author's check, end to end: a byte-order mark, the summary line,
several files, and `--fix`."""

import contextlib
import json
import os
import resource
import signal
import subprocess
import time
import unittest

import jtq_e2e
from e2e_editors import elisp_string, run_emacs, run_vim
from e2e_neovim import environment, nvim_argv, readme_init_lua
from jtq_e2e import PROMPT, make_dir, render, run_piped
from lsp_client import LspClient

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


@contextlib.contextmanager
def served(folder, name, text):
    """`jtq --lsp` started in `folder`, with the document `name` of `folder`
    open holding `text`: yields (client, uri), then shuts the server down;
    it is killed whatever happens."""
    client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder)
    try:
        client.initialize("file://" + folder)
        uri = "file://" + os.path.join(folder, name)
        client.open(uri, text)
        yield client, uri
        client.request("shutdown")
        client.notify("exit")
    finally:
        client.kill()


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


# A mistake and a warning: an entry text of two words after two tabs, and
# an entry without its "#cend".
FAULTY = (b"#mode standard day\n"
          b"#cat Daily Plan 08:00 08:05 waiting #cend\n"
          b"#align plan\n"
          b"\t\t#cat 08:01 Breakfast Walk #cend\n"
          b"  #cat 08:02 Run\n"
          b"#aend\n")


class Summary(unittest.TestCase):
    def test_a_check_with_findings_ends_with_their_count(self):
        clean = DAY.replace(b"08:00 08:00", b"08:00 08:02")
        # (what, files, FILEs, the summary line or None)
        cases = [
            ("a clean check stays silent", {"s.jtq": clean}, ["s.jtq"], None),
            ("one warning", {"s.jtq": DAY}, ["s.jtq"], "0 errors, 1 warning"),
            ("errors and a warning", {"s.jtq": FAULTY}, ["s.jtq"], "1 error, 1 warning"),
            ("counted over every FILE", {"s.jtq": FAULTY, "t.jtq": DAY}, ["s.jtq", "t.jtq"],
             "1 error, 2 warnings"),
            ("a missing FILE", {}, ["gone.jtq"], "1 error, 0 warnings"),
            ("what --ignore leaves out is not counted", {"s.jtq": DAY},
             ["--ignore=no-minute", "s.jtq"], None),
        ]
        for what, files, names, summary in cases:
            with self.subTest(what):
                files = dict(files, **{"standard.jtq": STANDARD})
                _, err, _ = run(files, "--check", *names)
                lines = err.splitlines()
                if summary is None:
                    self.assertEqual(err, "")
                else:
                    self.assertEqual(lines[-1], summary)
                    self.assertEqual(sum(": summary" in line for line in lines), 0)

    def check_output(self, cwd):
        proc = subprocess.run([jtq_e2e.JTQ, "--check", "s.jtq"], cwd=cwd, capture_output=True,
                              timeout=60)
        return proc.stderr.decode()

    def test_vim_quickfix_takes_only_the_findings(self):
        with make_dir({"standard.jtq": STANDARD, "s.jtq": FAULTY}) as cwd:
            expected = self.check_output(cwd).splitlines()
            env_path = os.path.dirname(jtq_e2e.JTQ)
            lines = run_vim(cwd, ["edit s.jtq", "compiler jtq", "silent make!",
                                  "call writefile(map(getqflist(), 'v:val.valid . \"|\" . v:val.text'), 'out.txt')"],
                            [env_path])
        self.assertEqual(expected[-1], "1 error, 1 warning")
        valid = [line for line in lines if line.startswith("1|")]
        self.assertEqual(len(valid), len([l for l in expected if ": error: " in l or
                                          ": warning: " in l or ": note: " in l]))
        self.assertFalse(any("1 error, 1 warning" in line for line in valid), lines)

    def test_emacs_compilation_mode_takes_only_the_findings(self):
        with make_dir({"standard.jtq": STANDARD, "s.jtq": FAULTY}) as cwd:
            output = self.check_output(cwd)
            form = ("(with-temp-buffer (insert \"\\n\" %s) (compilation-mode)"
                    " (setq compilation-skip-threshold 0)"
                    " (compilation--ensure-parse (point-max)) (goto-char (point-min))"
                    " (condition-case nil"
                    "  (while t (compilation-next-error 1)"
                    "   (princ (format \"%%s\\n\" (buffer-substring (line-beginning-position)"
                    " (line-end-position)))))"
                    "  (error nil)))" % elisp_string(output))
            lines = run_emacs(cwd, [form])
        findings = [line for line in output.splitlines() if ": error: " in line or
                    ": warning: " in line or ": note: " in line]
        self.assertEqual(lines, findings)
        self.assertEqual(output.splitlines()[-1], "1 error, 1 warning")


class EditorFiles(unittest.TestCase):
    def test_emacs_goes_to_the_column_as_the_check_counts_it(self):
        # The warning's word, "Walk", begins at byte 24 of line 4, after two
        # tabs: character 24, though screen column 38.
        with make_dir({"standard.jtq": STANDARD, "s.jtq": FAULTY}) as cwd:
            proc = subprocess.run([jtq_e2e.JTQ, "--check", "s.jtq"], cwd=cwd,
                                  capture_output=True, timeout=60)
            warning = [line for line in proc.stderr.decode().splitlines()
                       if "[multi-word-text]" in line]
            self.assertEqual(len(warning), 1)
            self.assertTrue(warning[0].startswith("s.jtq:4:24: "), warning)
            form = ("(let ((output (get-buffer-create \"*compilation*\")))"
                    " (with-current-buffer output (insert \"\\n\" %s) (compilation-mode)"
                    "  (setq compilation-skip-threshold 0)"
                    "  (setq default-directory %s))"
                    " (with-current-buffer output (goto-char (point-min)) (next-error 1 t))"
                    " (with-current-buffer (get-file-buffer \"s.jtq\")"
                    "  (princ (format \"%%s %%s %%s\\n\" major-mode (line-number-at-pos)"
                    "   (- (point) (line-beginning-position))))))"
                    % (elisp_string(warning[0] + "\n"), elisp_string(cwd + "/")))
            lines = run_emacs(cwd, [form])
        self.assertEqual(lines, ["jtq-mode 4 23"])


def script(*entries, times=b"08:00 08:01", mode=b"day", close=b"#aend"):
    """A script of `entries` (each the bytes between "#cat" and "#cend")."""
    body = b"".join(b"  #cat " + e + b" #cend\n" for e in entries)
    return (b"#mode standard " + mode + b"\n#cat Daily Plan " + times + b" waiting #cend\n"
            b"#align plan\n" + body + close + b"\n")


MEANT = script(b"08:00 Walk", b"08:01 Run", times=b"08:00 08:02")


def play(files, name):
    """The bytes that a run of `name` writes, with its exit status."""
    out, err, rc = run_piped(files, name.encode() + b"\n", timeout=60)
    return out, rc


class Fix(unittest.TestCase):
    # (what, the script as written, the script as meant)
    FIXABLE = [
        ("a keyword glued to the word before it",
         MEANT.replace(b"Walk #cend", b"Walk#cend"), MEANT),
        ("a keyword in another case", MEANT.replace(b"Run #cend", b"Run #CEND"), MEANT),
        ("a keyword one edit away", MEANT.replace(b"Run #cend", b"Run #cnd"), MEANT),
        ("a middle entry without its #cend", MEANT.replace(b"Walk #cend", b"Walk"), MEANT),
        ("the last #aend missing", MEANT.replace(b"#aend\n", b""),
         MEANT.replace(b"#cend\n#aend\n", b"#cend #aend\n")),
        ("a mode name one edit away", MEANT.replace(b"standard day", b"standard dya"), MEANT),
        ("#aend typed for an entry's #cend",
         MEANT.replace(b"Walk #cend", b"Walk #aend"), MEANT),
        ("a no-break space after a keyword",
         MEANT.replace(b"#cat 08:00", b"#cat\xc2\xa008:00"), MEANT),
        ("an ideographic space before a keyword",
         MEANT.replace(b"Run #cend", b"Run\xe3\x80\x80#cend"), MEANT),
        # The last entry's word is taken for the "#aend": the script loads.
        ("#cat glued to its time", MEANT.replace(b"#cat 08:01", b"#cat08:01"), MEANT),
        ("#cat in another case, taken for the #aend", MEANT.replace(b"#cat 08:01", b"#Cat 08:01"),
         MEANT),
        # A keyword written amiss in a script that loads all the same.
        ("#cat one edit away, taken for the #aend",
         MEANT.replace(b"#cat 08:01", b"#cta 08:01"), MEANT),
        ("an entry's #cend and the next #cat both written amiss",
         MEANT.replace(b"Walk #cend\n  #cat", b"Walk #cedn\n  #CAT"), MEANT),
        ("an entry's #cend glued to its text, then the next #cat in capitals",
         MEANT.replace(b"Walk #cend\n  #cat", b"Walk#cend\n  #CAT"), MEANT),
        ("an entry's #cend and the next #cat glued into one word",
         MEANT.replace(b"Walk #cend\n  #cat", b"Walk #cend#cat"),
         MEANT.replace(b"Walk #cend\n  #cat", b"Walk #cend #cat")),
        ("the header's keyword one edit away", MEANT.replace(b"#mode", b"#mdoe"), MEANT),
        ("each entry's #cat in capitals, taken for the #aend one after the other",
         MEANT.replace(b"#cat 08:0", b"#Cat 08:0"), MEANT),
        ("#cat glued to its time in a refused script",
         MEANT.replace(b"#cat 08:00", b"#cat08:00"), MEANT),
        ("a byte-order mark, CR LF line ends kept",
         BOM + MEANT.replace(b"\n", b"\r\n"), MEANT.replace(b"\n", b"\r\n")),
        ("three mistakes, each repair after the last",
         MEANT.replace(b"Walk #cend", b"Walk#cend").replace(b"Run #cend", b"Run #cnd")
         .replace(b"standard day", b"standard dya"), MEANT),
    ]

    def test_each_fix_then_a_run_plays_what_was_meant(self):
        meant_play, meant_rc = play({"standard.jtq": STANDARD, "s.jtq": MEANT}, "s.jtq")
        self.assertEqual(meant_rc, 0)
        for what, written, meant in self.FIXABLE:
            with self.subTest(what):
                with make_dir({"standard.jtq": STANDARD, "s.jtq": written}) as cwd:
                    path = os.path.join(cwd, "s.jtq")
                    os.chmod(path, 0o640)
                    proc = subprocess.run([jtq_e2e.JTQ, "--fix", "s.jtq"], cwd=cwd,
                                          capture_output=True, timeout=60)
                    with open(path, "rb") as f:
                        fixed = f.read()
                    mode = os.stat(path).st_mode & 0o777
                    leftovers = sorted(set(os.listdir(cwd)) - {"standard.jtq", "s.jtq"})
                    check = subprocess.run([jtq_e2e.JTQ, "--check", "s.jtq"], cwd=cwd,
                                           capture_output=True, timeout=60)
                err = proc.stderr.decode("latin-1")
                self.assertEqual(proc.returncode, 0, err)
                self.assertEqual(proc.stdout, b"")
                self.assertEqual(fixed, meant)
                self.assertEqual(mode, 0o640)
                self.assertEqual(leftovers, [])
                self.assertRegex(err, r"^s\.jtq:\d+:\d+: fixed: ")
                self.assertEqual((check.returncode, check.stderr), (0, b""))
                # A run of the fixed file plays as the meant one does: the
                # same bytes on the screen (CR LF line ends play the same).
                self.assertEqual(play({"standard.jtq": STANDARD, "s.jtq": fixed}, "s.jtq"),
                                 (meant_play, 0))

    def test_diff_shows_the_same_edits_and_changes_nothing(self):
        for what, written, meant in self.FIXABLE:
            with self.subTest(what):
                with make_dir({"standard.jtq": STANDARD, "s.jtq": written,
                               "meant.jtq": meant}) as cwd:
                    proc = subprocess.run([jtq_e2e.JTQ, "--fix", "--diff", "s.jtq"], cwd=cwd,
                                          capture_output=True, timeout=60)
                    with open(os.path.join(cwd, "s.jtq"), "rb") as f:
                        after = f.read()
                    reference = subprocess.run(
                        ["diff", "-u", "--label", "s.jtq", "--label", "s.jtq", "s.jtq",
                         "meant.jtq"], cwd=cwd, capture_output=True, timeout=60)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                self.assertEqual(after, written)
                self.assertEqual(proc.stdout, reference.stdout)

    def test_diff_on_a_terminal_escapes_controls_but_keeps_tabs(self):
        # A tab before the repaired entry, ESC in the text of the next.
        meant = (MEANT.replace(b"  #cat 08:00", b"\t#cat 08:00")
                 .replace(b"08:01 Run", b"08:01 R\x1bun"))
        written = meant.replace(b"Walk #cend", b"Walk#cend")
        with make_dir({"standard.jtq": STANDARD, "s.jtq": written, "meant.jtq": meant}) as cwd:
            reference = subprocess.run(
                ["diff", "-u", "--label", "s.jtq", "--label", "s.jtq", "s.jtq", "meant.jtq"],
                cwd=cwd, capture_output=True, timeout=60).stdout
            master, slave = os.openpty()
            try:
                proc = subprocess.Popen([jtq_e2e.JTQ, "--fix", "--diff", "s.jtq"], cwd=cwd,
                                        stdin=subprocess.DEVNULL, stdout=slave,
                                        stderr=subprocess.DEVNULL)
                os.close(slave)
                shown = b""
                while True:
                    try:
                        chunk = os.read(master, 4096)
                    except OSError:  # the terminal's last writer is gone
                        break
                    if not chunk:
                        break
                    shown += chunk
                self.assertEqual(proc.wait(timeout=60), 0)
            finally:
                os.close(master)
        self.assertIn(b"\t#cat 08:00 Walk", reference)
        # The terminal writes each line end as CR LF.
        self.assertEqual(shown, reference.replace(b"\x1b", b"\\x1B").replace(b"\n", b"\r\n"))

    def test_a_file_with_an_uncertain_error_is_untouched(self):
        # No header: no repair of it is certain, so the glued "#cend" after
        # it is not repaired either.
        written = MEANT.replace(b"#mode standard day\n", b"").replace(b"Walk #cend", b"Walk#cend")
        out, err, rc = run({"standard.jtq": STANDARD, "s.jtq": written}, "--fix", "s.jtq")
        self.assertEqual(rc, 1)
        self.assertIn("jtq: s.jtq: not fixed: not every error has a certain repair; the file"
                      " is as it was\n", err)
        self.assertIn("[missing-header]", err)
        with make_dir({"standard.jtq": STANDARD, "s.jtq": written}) as cwd:
            subprocess.run([jtq_e2e.JTQ, "--fix", "s.jtq"], cwd=cwd, capture_output=True,
                           timeout=60)
            with open(os.path.join(cwd, "s.jtq"), "rb") as f:
                self.assertEqual(f.read(), written)

    def test_what_is_left_is_said_and_counted(self):
        # The glued keyword is repaired; the text of two words has no repair.
        written = MEANT.replace(b"Walk #cend", b"Walk Fast#cend")
        out, err, rc = run({"standard.jtq": STANDARD, "s.jtq": written}, "--fix", "s.jtq")
        self.assertEqual((out, rc), ("", 0))
        lines = err.splitlines()
        self.assertTrue(lines[0].startswith("s.jtq:4:19: fixed: "), lines)
        self.assertTrue(lines[0].endswith("[glued-keyword]"), lines)
        self.assertTrue(lines[1].startswith("s.jtq:4:19: warning: "), lines)
        self.assertEqual(lines[-1], "0 errors, 1 warning")

    def test_a_word_that_is_not_surely_a_keyword_is_left(self):
        # Split before its "#cat", the word would leave "Jog" where the
        # "#aend" is read, and the script would be refused.
        written = MEANT.replace(b"#cat 08:01", b"Jog#cat 08:01")
        with make_dir({"standard.jtq": STANDARD, "s.jtq": written}) as cwd:
            rc, err = fix_in(cwd, "s.jtq")
            with open(os.path.join(cwd, "s.jtq"), "rb") as f:
                self.assertEqual(f.read(), written)
        self.assertEqual(rc, 0, err)
        self.assertNotIn(": fixed: ", err)
        self.assertIn("s.jtq:5:11: warning: the load reads nothing from here on", err)
        self.assertEqual(err.splitlines()[-1], "0 errors, 1 warning")

    def test_a_clean_file_is_left_alone_silently(self):
        with make_dir({"standard.jtq": STANDARD, "s.jtq": MEANT}) as cwd:
            path = os.path.join(cwd, "s.jtq")
            before = os.stat(path)
            proc = subprocess.run([jtq_e2e.JTQ, "--fix", "s.jtq"], cwd=cwd,
                                  capture_output=True, timeout=60)
            after = os.stat(path)
        self.assertEqual((proc.returncode, proc.stdout, proc.stderr), (0, b"", b""))
        self.assertEqual(before.st_ino, after.st_ino)

    def test_the_mode_source_loses_its_byte_order_mark(self):
        with make_dir({"standard.jtq": BOM + STANDARD}) as cwd:
            proc = subprocess.run([jtq_e2e.JTQ, "--fix", "standard.jtq"], cwd=cwd,
                                  capture_output=True, timeout=60)
            with open(os.path.join(cwd, "standard.jtq"), "rb") as f:
                self.assertEqual(f.read(), STANDARD)
        self.assertEqual(proc.returncode, 0, proc.stderr)

    def test_kind_words_written_amiss_are_repaired_in_the_mode_source(self):
        written = STANDARD.replace(b"day cat align", b"day Cat alig")
        meant_play, meant_rc = play({"standard.jtq": STANDARD, "s.jtq": MEANT}, "s.jtq")
        self.assertEqual(meant_rc, 0)
        with make_dir({"standard.jtq": written, "s.jtq": MEANT, "meant": STANDARD}) as cwd:
            refused = subprocess.run([jtq_e2e.JTQ, "--check", "s.jtq"], cwd=cwd,
                                     capture_output=True, timeout=60)
            diff = subprocess.run([jtq_e2e.JTQ, "--fix", "--diff", "standard.jtq"], cwd=cwd,
                                  capture_output=True, timeout=60)
            reference = subprocess.run(
                ["diff", "-u", "--label", "standard.jtq", "--label", "standard.jtq",
                 "standard.jtq", "meant"], cwd=cwd, capture_output=True, timeout=60)
            proc = subprocess.run([jtq_e2e.JTQ, "--fix", "standard.jtq"], cwd=cwd,
                                  capture_output=True, timeout=60)
            with open(os.path.join(cwd, "standard.jtq"), "rb") as f:
                fixed = f.read()
        # The script's check names the kind meant; the mode source's check
        # gives the repair.
        self.assertEqual(refused.returncode, 1)
        self.assertIn(b'the kinds are "cat" and "align", and "cat" was surely meant'
                      b' [bad-kind-word]', refused.stderr)
        self.assertEqual((diff.returncode, diff.stdout), (0, reference.stdout), diff.stderr)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(proc.stderr.decode().count("[misspelled-kind]"), 2, proc.stderr)
        self.assertEqual(fixed, STANDARD)
        self.assertEqual(play({"standard.jtq": fixed, "s.jtq": MEANT}, "s.jtq"),
                         (meant_play, 0))


def fix_in(cwd, *args, env=None, preexec=None):
    proc = subprocess.run([jtq_e2e.JTQ, "--fix", *args], cwd=cwd, capture_output=True,
                          timeout=60, env=env, preexec_fn=preexec)
    return proc.returncode, proc.stderr.decode("latin-1")


def limit_file_size():
    """In the child: files may grow to 100 bytes only, and a write past
    that fails (EFBIG) rather than ending the program, as on a full disk."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


class FixBadInput(unittest.TestCase):
    WRITTEN = MEANT.replace(b"Walk #cend", b"Walk#cend")

    def test_each_file_that_cannot_be_fixed_is_untouched(self):
        # (what, how to make it, status, message after "jtq: s.jtq: not fixed: ")
        cases = [
            ("read-only", lambda path: os.chmod(path, 0o444), 3,
             r"the file is read-only; it is as it was"),
            # The new file cannot be written whole.
            ("the disk full", None, 3,
             r"the new file could not be written \(File too large\); the file is as it was"),
        ]
        for what, make, status, message in cases:
            with self.subTest(what):
                with make_dir({"standard.jtq": STANDARD, "s.jtq": self.WRITTEN}) as cwd:
                    path = os.path.join(cwd, "s.jtq")
                    if make:
                        make(path)
                    before = os.stat(path)
                    rc, err = fix_in(cwd, "s.jtq",
                                     preexec=None if make else limit_file_size)
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), self.WRITTEN)
                    after = os.stat(path)
                    self.assertEqual(sorted(os.listdir(cwd)), ["s.jtq", "standard.jtq"])
                self.assertEqual(rc, status, err)
                self.assertRegex(err.splitlines()[0], "^jtq: s\\.jtq: not fixed: " + message + "$")
                self.assertEqual((before.st_ino, before.st_mtime_ns),
                                 (after.st_ino, after.st_mtime_ns))

    def test_files_that_cannot_be_read(self):
        cases = [
            ("missing", "gone.jtq", "there is no such file"),
            ("a directory", "sub", "this is a directory, not a file"),
        ]
        for what, name, message in cases:
            with self.subTest(what):
                with make_dir({"standard.jtq": STANDARD, "sub/x": b""}) as cwd:
                    rc, err = fix_in(cwd, name)
                self.assertEqual(rc, 2)
                self.assertEqual(err, "jtq: %s: not fixed: %s\n" % (name, message))

    def test_the_worst_status_of_several_files(self):
        with make_dir({"standard.jtq": STANDARD, "s.jtq": self.WRITTEN}) as cwd:
            rc, err = fix_in(cwd, "gone.jtq", "s.jtq")
            with open(os.path.join(cwd, "s.jtq"), "rb") as f:
                self.assertEqual(f.read(), MEANT)
        self.assertEqual(rc, 2)

    def test_an_interrupted_fix_leaves_the_old_file_or_the_new_one(self):
        # A long script, so that the signal falls anywhere in the work.
        written = self.WRITTEN.replace(b"#aend\n", b"".join(
            b"  #cat 08:01 Entry%d #cend\n" % i for i in range(20000)) + b"#aend\n")
        fixed = written.replace(b"Walk#cend", b"Walk #cend")
        seen = set()
        for attempt in range(12):
            with make_dir({"standard.jtq": STANDARD, "s.jtq": written}) as cwd:
                scratch = os.path.join(cwd, "tmp")
                os.mkdir(scratch)
                env = dict(os.environ, TMPDIR=scratch)
                proc = subprocess.Popen([jtq_e2e.JTQ, "--fix", "s.jtq"], cwd=cwd, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(0.02 * attempt)
                proc.send_signal(signal.SIGINT if attempt % 2 else signal.SIGTERM)
                proc.wait(timeout=60)
                with open(os.path.join(cwd, "s.jtq"), "rb") as f:
                    now = f.read()
                self.assertIn(now, (written, fixed), attempt)
                seen.add(now == fixed)
                self.assertEqual(sorted(os.listdir(cwd)), ["s.jtq", "standard.jtq", "tmp"])
                self.assertEqual(os.listdir(scratch), [], attempt)
        # At least one run was cut short.
        self.assertIn(False, seen)


class StandardInput(unittest.TestCase):
    def test_check_dash_reads_the_script_from_standard_input(self):
        faulty = MEANT.replace(b"Walk #cend", b"Walk#cend")
        cases = [
            ("a clean script", ["-"], MEANT, "", "", 0),
            ("a refused one, named <stdin>", ["-"], faulty, "",
             "<stdin>:4:14: error: \"Walk#cend\" is \"#cend\" glued to \"Walk\"; a blank"
             " between them was surely meant [glued-keyword]\n", 1),
            ("among FILEs, its report lines named too", ["s.jtq", "-"], faulty,
             "<stdin>: bad initial position : 50\n",
             "<stdin>:4:14: error: \"Walk#cend\"", 1),
        ]
        for what, names, text, out_start, err_start, status in cases:
            with self.subTest(what):
                out, err, rc = run({"standard.jtq": STANDARD, "s.jtq": MEANT}, "--check", *names,
                                   stdin=text)
                self.assertEqual(rc, status, err)
                self.assertTrue(out.startswith(out_start), out)
                self.assertTrue(err.startswith(err_start), err)
                self.assertEqual(err == "", status == 0 and err_start == "")

    def test_standard_input_only_once(self):
        out, err, rc = run({"standard.jtq": STANDARD}, "--check", "-", "-", stdin=MEANT)
        self.assertEqual(rc, 2)
        self.assertTrue(err.startswith("jtq: standard input (-) can be checked only once\n"))

    def test_fix_dash_writes_the_fixed_script_on_standard_output(self):
        faulty = MEANT.replace(b"Walk #cend", b"Walk#cend")
        crlf = MEANT.replace(b"\n", b"\r\n")
        # No header: no repair of it is certain.
        uncertain = faulty.replace(b"#mode standard day\n", b"")
        cases = [
            ("a clean script, as it is", MEANT, MEANT, "", 0),
            ("a repaired one, named <stdin>", faulty, MEANT,
             "<stdin>:4:14: fixed: \"Walk#cend\" is \"#cend\" glued", 0),
            ("a byte-order mark and CR LF line ends, kept as a file's are",
             BOM + crlf.replace(b"Walk #cend", b"Walk#cend"), crlf,
             "<stdin>:1:1: fixed: the file begins with a byte-order mark", 0),
            # A filter never loses its text.
            ("an error without a certain repair: the text as it was", uncertain, uncertain,
             "jtq: <stdin>: not fixed: not every error has a certain repair; the text is"
             " written as it was read\n", 1),
        ]
        for what, text, fixed, err_start, status in cases:
            with self.subTest(what):
                with make_dir({"standard.jtq": STANDARD}) as cwd:
                    proc = subprocess.run([jtq_e2e.JTQ, "--fix", "-"], input=text, cwd=cwd,
                                          capture_output=True, timeout=60)
                    self.assertEqual(sorted(os.listdir(cwd)), ["standard.jtq"])
                err = proc.stderr.decode("latin-1")
                self.assertEqual(proc.returncode, status, err)
                self.assertEqual(proc.stdout, fixed)
                self.assertTrue(err.startswith(err_start), err)
                self.assertEqual(err == "", err_start == "")

    def test_fix_diff_dash_labels_the_diff_stdin(self):
        faulty = MEANT.replace(b"Walk #cend", b"Walk#cend")
        uncertain = faulty.replace(b"#mode standard day\n", b"")
        with make_dir({"standard.jtq": STANDARD, "s.jtq": faulty, "meant.jtq": MEANT}) as cwd:
            proc = subprocess.run([jtq_e2e.JTQ, "--fix", "--diff", "-"], input=faulty, cwd=cwd,
                                  capture_output=True, timeout=60)
            reference = subprocess.run(
                ["diff", "-u", "--label", "<stdin>", "--label", "<stdin>", "s.jtq", "meant.jtq"],
                cwd=cwd, capture_output=True, timeout=60)
            left = subprocess.run([jtq_e2e.JTQ, "--fix", "--diff", "-"], input=uncertain,
                                  cwd=cwd, capture_output=True, timeout=60)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(proc.stdout, reference.stdout)
        self.assertEqual((left.returncode, left.stdout), (1, b""))
        self.assertIn(b"jtq: <stdin>: not fixed: not every error has a certain repair; no diff"
                      b" is written\n", left.stderr)

    def test_fix_dash_among_files_and_only_once(self):
        faulty = MEANT.replace(b"Walk #cend", b"Walk#cend")
        with make_dir({"standard.jtq": STANDARD, "s.jtq": faulty}) as cwd:
            proc = subprocess.run([jtq_e2e.JTQ, "--fix", "s.jtq", "-"], input=faulty, cwd=cwd,
                                  capture_output=True, timeout=60)
            with open(os.path.join(cwd, "s.jtq"), "rb") as f:
                self.assertEqual(f.read(), MEANT)
        self.assertEqual((proc.returncode, proc.stdout), (0, MEANT), proc.stderr)
        out, err, rc = run({"standard.jtq": STANDARD}, "--fix", "-", "-", stdin=MEANT)
        self.assertEqual((out, rc), ("", 2))
        self.assertTrue(err.startswith("jtq: standard input (-) can be fixed only once\n"))


# Opens the second buffer while the first one's server may still be
# starting, waits for both to have their diagnostics, and writes how many
# clients Neovim runs and how many each buffer has.
TWO_BUFFERS = r"""
vim.cmd('edit b.jtq')
local done = vim.wait(20000, function()
  return #vim.diagnostic.get(vim.fn.bufnr('a.jtq')) > 0 and #vim.diagnostic.get(vim.fn.bufnr('b.jtq')) > 0
end, 50)
vim.wait(500)
local attached = {}
for _, name in ipairs({ 'a.jtq', 'b.jtq' }) do
  table.insert(attached, vim.tbl_count(vim.lsp.buf_get_clients(vim.fn.bufnr(name))))
end
vim.fn.writefile({ vim.fn.json_encode({ waited = done, clients = #vim.lsp.get_active_clients(),
                                        attached = attached }) }, 'clients.json')
vim.cmd('qall!')
"""


class NeovimClient(unittest.TestCase):
    def test_two_buffers_share_one_server(self):
        warned = MEANT.replace(b"Walk #cend", b"Walk Fast #cend").decode()
        files = {"a.jtq": warned, "b.jtq": warned, "standard.jtq": STANDARD,
                 "init.lua": readme_init_lua(), "probe.lua": TWO_BUFFERS}
        with make_dir(files) as folder:
            subprocess.run(nvim_argv("--headless", "a.jtq", "-c", "luafile probe.lua"),
                           cwd=folder, env=environment(), stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=60)
            path = os.path.join(folder, "clients.json")
            self.assertTrue(os.path.exists(path), "Neovim wrote nothing")
            with open(path, encoding="utf-8") as f:
                held = json.load(f)
        self.assertEqual(held, {"waited": True, "clients": 1, "attached": [1, 1]})


class LanguageServerNames(unittest.TestCase):
    def test_the_unknown_mode_names_the_mode_source_as_the_check_does(self):
        script = MEANT.replace(b"standard day", b"standard evening").decode()
        with make_dir({"standard.jtq": STANDARD, "s.jtq": script}) as folder:
            folder = os.path.realpath(folder)
            _, err, _ = run({"standard.jtq": STANDARD, "s.jtq": script}, "--check", "s.jtq")
            with served(folder, "s.jtq", script) as (client, uri):
                diagnostics = client.diagnostics(uri)
        self.assertEqual([d["code"] for d in diagnostics], ["unknown-mode"])
        message = diagnostics[0]["message"]
        self.assertIn('in "standard.jtq"; it defines "day" and "night"', message)
        self.assertNotIn(folder, message)
        self.assertIn(message, err)


class LookalikeSpace(unittest.TestCase):
    def test_each_space_that_separates_no_words(self):
        # (what, the entry as written, the warning after "s.jtq:4:")
        cases = [
            ("a no-break space in a text: no repair, it may be meant",
             b"08:00 Walk\xc2\xa0the #cend",
             '18: warning: "Walk\\xC2\\xA0the" holds U+00A0 NO-BREAK SPACE, which is drawn as a'
             ' blank but separates no words: the load takes "Walk\\xC2\\xA0the" for one word'
             ' [look-alike-space]'),
            ("a thin space before a keyword: a blank was surely meant",
             b"08:00 Walk\xe2\x80\x89#cend",
             '18: warning: "Walk\\xE2\\x80\\x89#cend" holds U+2009 THIN SPACE, which is drawn'
             ' as a blank but separates no words: the load takes "Walk\\xE2\\x80\\x89#cend" for'
             ' one word; a blank was surely meant [look-alike-space]'),
        ]
        for what, entry, warning in cases:
            with self.subTest(what):
                text = MEANT.replace(b"08:00 Walk #cend", b"08:00 " + entry.split(b" ", 1)[1])
                _, err, _ = run({"standard.jtq": STANDARD, "s.jtq": text}, "--check", "s.jtq")
                self.assertIn("s.jtq:4:" + warning + "\n", err)

    def test_the_plain_space_and_other_bytes_draw_nothing(self):
        text = MEANT.replace(b"Walk", b"W\xa0lk")
        _, err, _ = run({"standard.jtq": STANDARD, "s.jtq": text}, "--check", "s.jtq")
        self.assertNotIn("[look-alike-space]", err)
        _, err, rc = run({"standard.jtq": STANDARD, "s.jtq": MEANT}, "--check", "s.jtq")
        self.assertEqual((err, rc), ("", 0))


class HeaderItems(unittest.TestCase):
    # (what, the header category, the warning at line 2 or None)
    CASES = [
        ("a title of two words shifts the times",
         b"#cat Daily Plan Extra 08:00 08:05 waiting #cend",
         '2:35: warning: the header category has 6 items where 5 are expected (title,'
         ' subtitle, start time, end time, opening text), each one word: playback takes'
         ' "Extra" for the start time, "08:00" for the end time and "08:05" for the opening'
         ' text [header-item-count]'),
        ("an opening text of two words, warned as an entry's text",
         b"#cat Daily Plan 08:00 08:05 waiting more #cend",
         '2:37: warning: the header\'s opening text has 2 words, but playback shows only the'
         ' first, "waiting" [multi-word-opening-text]'),
        ("an opening text of three words",
         b"#cat Daily Plan 08:00 08:05 do it now #cend",
         '2:32: warning: the header\'s opening text has 3 words, but playback shows only the'
         ' first, "do" [multi-word-opening-text]'),
        ("five items: nothing", b"#cat Daily Plan 08:00 08:05 waiting #cend", None),
    ]

    def test_each_header_of_more_than_five_items(self):
        for what, header, warning in self.CASES:
            with self.subTest(what):
                text = MEANT.replace(b"#cat Daily Plan 08:00 08:02 waiting #cend", header)
                _, err, rc = run({"standard.jtq": STANDARD, "s.jtq": text}, "--check", "s.jtq")
                self.assertEqual(rc, 0)
                codes = [line for line in err.splitlines()
                         if "[header-item-count]" in line or "[multi-word-opening-text]" in line]
                self.assertEqual(codes, [] if warning is None else ["s.jtq:" + warning])


class LanguageServerFileFindings(unittest.TestCase):
    def test_the_server_gives_what_the_file_shows_with_its_fix(self):
        script = MEANT.replace(b"#align", b"// plan\n#align").replace(
            b"Run #cend", b"Run\xc2\xa0#cend").decode()
        with make_dir({"standard.jtq": STANDARD}) as folder:
            folder = os.path.realpath(folder)
            with served(folder, "s.jtq", script) as (client, uri):
                diagnostics = client.diagnostics(uri)
                space = [d for d in diagnostics if d["code"] == "look-alike-space"]
                actions = client.request("textDocument/codeAction", {
                    "textDocument": {"uri": uri}, "range": space[0]["range"],
                    "context": {"diagnostics": space}})["result"]
        # "//" and "plan" are words like all others: the load stops there.
        self.assertEqual(sorted(d["code"] for d in diagnostics),
                         ["expected-align", "look-alike-space", "no-comments"])
        # The no-break space is one UTF-16 unit, after "  #cat 08:01 Run".
        self.assertEqual(space[0]["range"], {"start": {"line": 5, "character": 16},
                                             "end": {"line": 5, "character": 17}})
        edits = [e for a in actions for e in a["edit"]["changes"][uri]]
        self.assertEqual(edits, [{"range": space[0]["range"], "newText": " "}])


class SourceHints(unittest.TestCase):
    COMMENT = ('s.jtq:%d:%d: warning: this line begins with "%s", as a comment would, but the'
               ' format has no comments: its words are read as all others are [no-comments]')

    def test_a_line_that_looks_like_a_comment(self):
        cases = [
            ("// before the alignment", MEANT.replace(b"#align", b"// the plan\n#align"),
             [(3, 1, "//")]),
            ("; before an entry, indented", MEANT.replace(b"  #cat 08:01", b"  ;x\n  #cat 08:01"),
             [(5, 3, ";")]),
            ("// inside a line is no comment either, but not warned",
             MEANT.replace(b"Walk #cend", b"Walk // #cend"), []),
            ("no such line", MEANT, []),
        ]
        for what, text, warned in cases:
            with self.subTest(what):
                _, err, _ = run({"standard.jtq": STANDARD, "s.jtq": text}, "--check", "s.jtq")
                lines = [l for l in err.splitlines() if l.endswith("[no-comments]")]
                self.assertEqual(lines, [self.COMMENT % w for w in warned])

    def test_a_folder_with_its_own_mode_source(self):
        own = ('sub/s.jtq:1:1: warning: the script\'s folder holds a standard.jtq of its own,'
               ' "sub/standard.jtq", but a run started here, as this check, reads the mode from'
               ' the standard.jtq of the working directory [own-mode-source]')
        cases = [
            ("beside its own", {"sub/standard.jtq": STANDARD}, "sub/s.jtq", [own]),
            ("none beside it", {}, "sub/s.jtq", []),
            ("in the working directory", {"s.jtq": MEANT}, "s.jtq", []),
        ]
        for what, extra, name, warned in cases:
            with self.subTest(what):
                files = dict({"standard.jtq": STANDARD, "sub/s.jtq": MEANT}, **extra)
                _, err, rc = run(files, "--check", name)
                self.assertEqual(rc, 0)
                lines = [l for l in err.splitlines() if l.endswith("[own-mode-source]")]
                self.assertEqual(lines, warned)


class MissingModeName(unittest.TestCase):
    WRITTEN = MEANT.replace(b"#mode standard day\n", b"#mode standard\n")

    def test_the_header_without_its_mode_name(self):
        cases = [
            ("two modes defined: no repair is certain", STANDARD,
             '; it defines "day" and "night" [missing-mode-name]', 1),
            ("one mode defined: that one", b"#modedef day cat align\n",
             '; it defines only "day", which was surely meant [missing-mode-name]', 0),
        ]
        for what, standard, tail, fixed_rc in cases:
            with self.subTest(what):
                _, err, rc = run({"standard.jtq": standard, "s.jtq": self.WRITTEN},
                                 "--check", "s.jtq")
                self.assertEqual(rc, 1)
                self.assertIn('s.jtq:1:15: error: the header names no mode: after "#mode'
                              ' standard" comes "#cat", a keyword, where the name of a mode of'
                              ' "standard.jtq" goes' + tail + "\n", err)
                with make_dir({"standard.jtq": standard, "s.jtq": self.WRITTEN}) as cwd:
                    rc, _ = fix_in(cwd, "s.jtq")
                    with open(os.path.join(cwd, "s.jtq"), "rb") as f:
                        after = f.read()
                self.assertEqual(rc, fixed_rc)
                self.assertEqual(after, MEANT if fixed_rc == 0 else self.WRITTEN)


if __name__ == "__main__":
    jtq_e2e.main()
