"""The author's check, end to end: a byte-order mark, the summary line,
several files, and `--fix`."""

import os
import subprocess
import unittest

import jtq_e2e
from e2e_editors import elisp_string, run_emacs, run_vim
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


if __name__ == "__main__":
    jtq_e2e.main()
