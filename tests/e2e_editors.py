"""The editor files in editors/, loaded by the editors themselves in batch
mode: vim's filetype rule, syntax file and compiler plugin, and Emacs's
jtq-mode.

Each editor runs with no configuration of its own (vim -u NONE, emacs -Q),
with only this tree's files added, so what it reports comes from them. An
editor that is not installed skips its cases, except under CI, where
.ci/run installs it and its absence is a failure.
"""

import os
import stat
import subprocess
import unittest

import jtq_e2e
from jtq_e2e import make_dir, required_program

EDITORS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "editors")
VIM_FILES = os.path.join(EDITORS, "vim")
EMACS_FILES = os.path.join(EDITORS, "emacs")

STANDARD = "#modedef day\ncat align\n#modedef notes\ncat\n"
# A script whose header is split over lines, and words that only look like
# keywords or times.
SCRIPT = ("#mode\n"
          "standard day\n"
          "#cat Plan Day 08:00 08:05 waiting #cend\n"
          "#align plan\n"
          "  #cat 08:01 Breakfast #cend x#cat 8:00 08:00x cat #aendx\n"
          "#aend\n")


def word_at(text, line, column):
    """The word of `text` that starts at `line`:`column` (from 1)."""
    rest = text.split("\n")[line - 1][column - 1:]
    return rest.split()[0] if rest.strip() else ""


def run_vim(cwd, commands, path_dirs=()):
    """Runs `vim -es` in `cwd` with editors/vim first in 'runtimepath',
    filetype detection and syntax on, then `commands`, each one Ex command
    (written to probe.vim there).
    Returns the lines that the commands wrote to out.txt."""
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join([*path_dirs, env.get("PATH", "")])
    env.pop("VIMINIT", None)
    argv = [required_program("vim"), "-es", "-N", "-u", "NONE", "-i", "NONE",
            "--cmd", "set runtimepath^=" + VIM_FILES.replace(" ", "\\ "),
            "-c", "filetype on", "-c", "syntax on", "-S", "probe.vim"]
    with open(os.path.join(cwd, "probe.vim"), "w", encoding="utf-8") as f:
        f.write("\n".join([*commands, "qall!"]) + "\n")
    proc = subprocess.run(argv, cwd=cwd, env=env, capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=60)
    out = os.path.join(cwd, "out.txt")
    if not os.path.exists(out):
        raise AssertionError("vim wrote nothing (status %d): %s"
                             % (proc.returncode, proc.stderr.decode(errors="replace")))
    with open(out, encoding="utf-8") as f:
        return f.read().splitlines()


# The highlighting of each word that the editors are asked about: (file,
# line, column, vim's syntax group ("" for none), Emacs's face ("nil" for
# none, None where Emacs is not asked)).
HIGHLIGHTS = [
    ("s.jtq", 1, 1, "jtqHeaderKeyword", "font-lock-preprocessor-face"),
    ("s.jtq", 2, 1, "jtqLink", "font-lock-type-face"),
    ("s.jtq", 2, 10, "jtqModeName", "font-lock-function-name-face"),
    ("s.jtq", 3, 1, "jtqGroupingKeyword", "font-lock-keyword-face"),
    ("s.jtq", 3, 6, "", "nil"),
    ("s.jtq", 3, 15, "jtqTime", "font-lock-constant-face"),
    ("s.jtq", 3, 21, "jtqTime", None),
    ("s.jtq", 3, 35, "jtqGroupingKeyword", None),
    ("s.jtq", 4, 1, "jtqGroupingKeyword", None),
    ("s.jtq", 4, 8, "jtqAlignmentName", "font-lock-variable-name-face"),
    ("s.jtq", 5, 3, "jtqGroupingKeyword", None),
    ("s.jtq", 5, 8, "jtqTime", "font-lock-constant-face"),
    ("s.jtq", 5, 14, "", None),
    ("s.jtq", 5, 24, "jtqGroupingKeyword", "font-lock-keyword-face"),
    ("s.jtq", 5, 30, "", "nil"),  # x#cat
    ("s.jtq", 5, 36, "", "nil"),  # 8:00
    ("s.jtq", 5, 41, "", "nil"),  # 08:00x
    ("s.jtq", 5, 48, "", "nil"),  # cat, a kind word only in standard.jtq
    ("s.jtq", 5, 52, "", None),  # #aendx
    ("s.jtq", 6, 1, "jtqGroupingKeyword", "font-lock-keyword-face"),
    ("standard.jtq", 1, 1, "jtqModeDefKeyword", "font-lock-preprocessor-face"),
    ("standard.jtq", 1, 10, "jtqDefinedName", "font-lock-function-name-face"),
    ("standard.jtq", 2, 1, "jtqKind", "font-lock-type-face"),
    ("standard.jtq", 2, 5, "jtqKind", "font-lock-type-face"),
    ("standard.jtq", 3, 10, "jtqDefinedName", None),
    ("standard.jtq", 4, 1, "jtqKind", None),
]


class VimSyntax(unittest.TestCase):
    """The syntax group that vim puts under each word."""

    CASES = [(name, line, column, group) for name, line, column, group, _ in HIGHLIGHTS]

    def test_filetype_and_syntax_groups(self):
        files = {"s.jtq": SCRIPT, "standard.jtq": STANDARD}
        for name in ("s.jtq", "standard.jtq"):
            cases = [c for c in self.CASES if c[0] == name]
            with make_dir(files) as cwd:
                probe = ["let out = [&filetype]"]
                probe += ["call add(out, synIDattr(synID(%d, %d, 1), 'name'))" % (line, column)
                          for _, line, column, _ in cases]
                lines = run_vim(cwd, ["edit " + name, *probe, "call writefile(out, 'out.txt')"])
            self.assertEqual(lines[0], "jtq", name)
            for (_, line, column, group), got in zip(cases, lines[1:]):
                with self.subTest(file=name, word=word_at(files[name], line, column),
                                  line=line, column=column):
                    self.assertEqual(got, group)
            self.assertEqual(len(lines), len(cases) + 1)


# A stand-in jtq: it saves its arguments and writes the given lines, as the
# check writes them, to standard output (the report lines) and standard
# error (the findings).
FAKE_JTQ = """#!/bin/sh
printf '%s\\n' "$@" > args.txt
cat <<'END'
no category termination : 53
FATAL error in main routine : 90
END
cat >&2 <<'END'
s.jtq:5:3: error: the category opened here has no "#cend" [missing-cend]
   5 |   #cat 08:01 Breakfast
     |   ^~~~
standard.jtq:2:5: note: the mode is defined here
s.jtq:3:17: warning: the end time "08:05" is never reached [end-never-reached]
other.jtq: error: there is no such file
END
exit 1
"""


class VimCompiler(unittest.TestCase):
    """`:compiler jtq` and `:make`: the quickfix list."""

    QUICKFIX = "call writefile(map(getqflist(), {_, e -> join([bufname(e.bufnr), e.lnum, e.col, e.type, e.valid, e.text], '|')}), 'out.txt')"

    def make(self, files, path_dirs, name="s.jtq"):
        with make_dir(files) as cwd:
            lines = run_vim(cwd, ["edit " + name, "compiler jtq", "silent make!",
                                  self.QUICKFIX], path_dirs)
            args = None
            if os.path.exists(os.path.join(cwd, "args.txt")):
                with open(os.path.join(cwd, "args.txt")) as f:
                    args = f.read().splitlines()
        return [line.split("|", 5) for line in lines], args

    def test_findings_of_every_kind(self):
        with make_dir({"jtq": FAKE_JTQ}) as bin_dir:
            fake = os.path.join(bin_dir, "jtq")
            os.chmod(fake, os.stat(fake).st_mode | stat.S_IXUSR)
            entries, args = self.make({"s.jtq": SCRIPT, "standard.jtq": STANDARD}, [bin_dir])
        self.assertEqual(args, ["--check", "--", "s.jtq"])
        self.assertEqual(entries, [
            ["s.jtq", "5", "3", "e", "1",
             'the category opened here has no "#cend" [missing-cend]'],
            ["standard.jtq", "2", "5", "n", "1", "the mode is defined here"],
            ["s.jtq", "3", "17", "w", "1", 'the end time "08:05" is never reached [end-never-reached]'],
            ["other.jtq", "0", "0", "e", "1", "there is no such file"],
        ])

    def test_the_real_check(self):
        # The category at line 4 is never closed: the check puts the error
        # where its "#cend" goes, and a note at its "#cat".
        broken = ("#mode standard day\n"
                  "#cat Plan Day 08:00 08:05 waiting #cend\n"
                  "#align plan\n"
                  "  #cat 08:01 Breakfast\n"
                  "#aend\n")
        # A name that begins with "-" is a FILE too, not an option.
        for name in ("s.jtq", "-x.jtq"):
            with self.subTest(name):
                entries, _ = self.make({name: broken, "standard.jtq": STANDARD},
                                       [os.path.dirname(jtq_e2e.JTQ)], name)
                self.assertEqual([e[:5] for e in entries],
                                 [[name, "4", "23", "e", "1"], [name, "4", "3", "n", "1"]])
                self.assertTrue(entries[0][5].endswith("[missing-cend]"), entries[0][5])


def run_emacs(cwd, forms):
    """Runs `emacs --batch -Q` in `cwd` with editors/emacs on the load path
    and jtq-mode loaded, then evaluates each of `forms`; returns what they
    printed on standard output, as lines."""
    argv = [required_program("emacs"), "--batch", "-Q", "-L", EMACS_FILES,
            "--eval", "(require 'jtq-mode)"]
    for form in forms:
        argv += ["--eval", form]
    proc = subprocess.run(argv, cwd=cwd, capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=60)
    if proc.returncode != 0:
        raise AssertionError("emacs failed (status %d): %s"
                             % (proc.returncode, proc.stderr.decode(errors="replace")))
    return proc.stdout.decode().splitlines()


class EmacsMode(unittest.TestCase):
    """jtq-mode: the mode a .jtq file opens in, its faces, the compilation
    regexp and the eglot entry."""

    FACES = [(name, line, column, face)
             for name, line, column, _, face in HIGHLIGHTS if face is not None]

    def test_mode_and_faces(self):
        files = {"s.jtq": SCRIPT, "standard.jtq": STANDARD}
        forms = []
        for name in ("s.jtq", "standard.jtq"):
            points = " ".join("(%d . %d)" % (line, column)
                              for n, line, column, _ in self.FACES if n == name)
            forms.append(
                "(with-current-buffer (find-file-noselect %s)"
                " (font-lock-ensure)"
                " (princ (format \"%%s\\n\" major-mode))"
                " (dolist (p '(%s))"
                "  (goto-char (point-min)) (forward-line (1- (car p))) (forward-char (1- (cdr p)))"
                "  (princ (format \"%%S\\n\" (get-text-property (point) 'face)))))"
                % (elisp_string(name), points))
        with make_dir(files) as cwd:
            lines = run_emacs(cwd, forms)
        got = iter(lines)
        for name in ("s.jtq", "standard.jtq"):
            self.assertEqual(next(got), "jtq-mode", name)
            for _, line, column, face in [c for c in self.FACES if c[0] == name]:
                with self.subTest(file=name, word=word_at(files[name], line, column),
                                  line=line, column=column):
                    self.assertEqual(next(got), face)
        self.assertEqual(list(got), [])

    def test_compilation_regexp(self):
        output = ("no category termination : 53\n"
                  "s.jtq:5:3: error: the category has no \"#cend\" [missing-cend]\n"
                  "   5 |   #cat 08:01 Breakfast\n"
                  "standard.jtq:2:5: note: the mode is defined here\n"
                  "s.jtq:3:17: warning: the end time is never reached [end-never-reached]\n")
        # compilation-mode's message types: 2 error, 1 warning, 0 note.
        form = ("(with-temp-buffer (insert %s) (compilation-mode) (setq compilation-skip-threshold 0)"
                " (compilation--ensure-parse (point-max)) (goto-char (point-min))"
                " (condition-case nil"
                "  (while t (compilation-next-error 1)"
                "   (let* ((msg (get-text-property (point) 'compilation-message))"
                "          (loc (compilation--message->loc msg)))"
                "     (princ (format \"%%s %%s %%s %%s\\n\""
                "       (car (car (compilation--loc->file-struct loc)))"
                "       (compilation--loc->line loc) (compilation--loc->col loc)"
                "       (compilation--message->type msg)))))"
                "  (error nil)))" % elisp_string(output))
        with make_dir({}) as cwd:
            lines = run_emacs(cwd, [form])
        self.assertEqual(lines, ["s.jtq 5 3 2", "standard.jtq 2 5 0", "s.jtq 3 17 1"])

    def test_compile_command_ends_the_options(self):
        # A script named "-x.jtq" is a FILE to the check, not an option.
        for name in ("s.jtq", "-x.jtq"):
            with self.subTest(name):
                with make_dir({name: SCRIPT}) as cwd:
                    lines = run_emacs(cwd, [
                        "(with-current-buffer (find-file-noselect %s)"
                        " (princ (format \"%%s\\n\" compile-command)))" % elisp_string(name)])
                self.assertEqual(lines, ["jtq --check -- " + name])

    def test_eglot_entry(self):
        # Emacs 29 and later bring eglot; here it is stood in for, to see the
        # entry that jtq-mode adds once eglot is loaded.
        forms = ["(setq eglot-server-programs '((other-mode \"other\")))",
                 "(provide 'eglot)",
                 "(princ (format \"%S\\n\" (assq 'jtq-mode eglot-server-programs)))"]
        with make_dir({}) as cwd:
            lines = run_emacs(cwd, forms)
        self.assertEqual(lines, ['(jtq-mode "jtq" "--lsp")'])


def elisp_string(text):
    """`text` as an Emacs Lisp string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


if __name__ == "__main__":
    jtq_e2e.main()
