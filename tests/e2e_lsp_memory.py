"""`jtq --lsp` reads the editor's texts from memory and writes no file.

Run as `python3 e2e_lsp_memory.py PATH_TO_JTQ`. The server is started with
the temporary directory unset, pointing nowhere, relative, or a folder of
the test's own: it answers the same in every case, and neither that folder
nor the script's folder gains a file, while it works or after it is killed.
"""

import os
import signal
import subprocess
import unittest

import jtq_e2e
from jtq_e2e import make_dir
from lsp_client import LspClient

STANDARD = "#modedef day cat align\n"
SAVED = ("#mode standard day\n"
         "#cat Plan Day 08:00 08:05 waiting #cend\n"
         "#align plan\n"
         "  #cat 08:01 Breakfast #cend\n"
         "#aend\n")
# The editor's unsaved text: a second entry, and a category left open.
UNSAVED = ("#mode standard day\n"
           "#cat Plan Day 08:00 08:05 waiting #cend\n"
           "#align plan\n"
           "  #cat 08:01 Breakfast #cend\n"
           "  #cat 08:03 Walk\n"
           "#aend\n")
EDITED = UNSAVED.replace("Walk\n", "Walk #cend\n")
# Its own mode source, unsaved, in which "day" is a lone category.
EDITED_STANDARD = "#modedef day cat\n"


def listing(folder):
    """Every path under `folder`, relative to it."""
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def summary(diagnostics):
    return [(d["range"]["start"]["line"], d["range"]["start"]["character"],
             d["severity"], d.get("code")) for d in diagnostics]


class Editor:
    """A server in `folder` with the environment `env`, and what an editor
    does with it: open, edit, hover, complete."""

    def __init__(self, folder, env):
        self.folder = folder
        self.client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder, env=env)
        self.client.initialize("file://" + folder)
        self.versions = {}

    def uri(self, name):
        return "file://" + os.path.join(self.folder, name)

    def open(self, name, text):
        self.versions[name] = 1
        self.client.open(self.uri(name), text)

    def change(self, name, text):
        self.versions[name] += 1
        self.client.change(self.uri(name), text, self.versions[name])

    def diagnostics(self, name):
        """The diagnostics of the last version of `name`."""
        while True:
            got = self.client.notification("textDocument/publishDiagnostics",
                                           lambda p: p["uri"] == self.uri(name))
            if got.get("version") == self.versions[name]:
                return summary(got["diagnostics"])

    def request(self, method, name, line, character):
        return self.client.request(method, {
            "textDocument": {"uri": self.uri(name)},
            "position": {"line": line, "character": character}})["result"]

    def session(self):
        """An editor's session on the script and its mode source; what the
        server answered, step by step."""
        answers = []
        self.open("day.jtq", UNSAVED)
        answers.append(self.diagnostics("day.jtq"))
        self.change("day.jtq", EDITED)
        answers.append(self.diagnostics("day.jtq"))
        hover = self.request("textDocument/hover", "day.jtq", 4, 4)
        answers.append(hover and hover["contents"]["value"])
        completion = self.request("textDocument/completion", "day.jtq", 0, 15)
        answers.append(sorted(item["label"] for item in completion))
        # The mode source's unsaved text stands for the file.
        self.open("standard.jtq", EDITED_STANDARD)
        answers.append(self.diagnostics("standard.jtq"))
        self.change("day.jtq", EDITED + " ")
        answers.append(self.diagnostics("day.jtq"))
        return answers


class EnvironmentCase:
    """The environment of one start of the server: TMPDIR as `tmpdir`
    (None: unset), with a folder of the test's own at hand."""

    def __init__(self, name, tmpdir):
        self.name = name
        self.tmpdir = tmpdir


CASES = [
    EnvironmentCase("a temporary directory of the test's own", "OWN"),
    EnvironmentCase("TMPDIR unset", None),
    EnvironmentCase("TMPDIR pointing nowhere", "/nonexistent/jtq-no-such-folder"),
    EnvironmentCase("TMPDIR relative", "rel"),
]


class WritesNothing(unittest.TestCase):
    def run_case(self, case, kill):
        with make_dir({}) as own, make_dir({"day.jtq": SAVED, "standard.jtq": STANDARD}) as work:
            own = os.path.realpath(own)
            work = os.path.realpath(work)
            env = dict(os.environ)
            for name in ("TMPDIR", "TMP", "TEMP"):
                env.pop(name, None)
            if case.tmpdir == "OWN":
                env["TMPDIR"] = own
            elif case.tmpdir == "rel":
                os.mkdir(os.path.join(work, "rel"))
                env["TMPDIR"] = "rel"
            elif case.tmpdir is not None:
                env["TMPDIR"] = case.tmpdir
            before = listing(work)
            editor = Editor(work, env)
            try:
                answers = editor.session()
                self.assertEqual(listing(own), set(), "the temporary directory gained files")
                self.assertEqual(listing(work), before, "the script's folder gained files")
                if kill:
                    os.kill(editor.client.proc.pid, signal.SIGKILL)
                    editor.client.proc.wait(timeout=30)
                    self.assertEqual(listing(own), set())
                    self.assertEqual(listing(work), before)
            finally:
                editor.client.kill()
            with open(os.path.join(work, "day.jtq")) as f:
                self.assertEqual(f.read(), SAVED, "the saved script was touched")
            return answers

    def test_every_temporary_directory_gives_the_same_answers(self):
        expected = None
        for case in CASES:
            with self.subTest(case.name):
                answers = self.run_case(case, kill=False)
                # The unsaved text's open category, then a clean script.
                self.assertEqual([code for _, _, _, code in answers[0]], ["missing-cend"])
                self.assertEqual(answers[1], [])
                self.assertIn("08:03", answers[2] or "", "hover gave no forecast")
                # With the editor's mode source, "day" is a lone category:
                # the alignment is a word too many.
                self.assertNotEqual(answers[5], [])
                if expected is None:
                    expected = answers
                self.assertEqual(answers, expected)

    def test_nothing_is_left_after_sigkill(self):
        for case in CASES[:1] + CASES[2:3]:
            with self.subTest(case.name):
                self.run_case(case, kill=True)


class ModeSourceBeside(unittest.TestCase):
    def test_a_mode_source_it_cannot_read_is_a_diagnostic_at_the_header(self):
        # (what, the folder's files, what is done to its standard.jtq, whether
        # the superuser would read it all the same)
        cases = [
            ("a mode source that is no file", {"day.jtq": SAVED}, os.mkdir, False),
            ("an unreadable mode source", {"day.jtq": SAVED, "standard.jtq": STANDARD},
             lambda path: os.chmod(path, 0), True),
        ]
        for what, files, spoil, root_reads in cases:
            with self.subTest(what):
                if root_reads and os.geteuid() == 0:
                    self.skipTest("root reads every file")
                with make_dir(files) as work:
                    work = os.path.realpath(work)
                    source = os.path.join(work, "standard.jtq")
                    spoil(source)
                    editor = Editor(work, dict(os.environ))
                    try:
                        editor.open("day.jtq", SAVED)
                        self.assertEqual(editor.diagnostics("day.jtq"),
                                         [(0, 6, 1, "no-mode-source")])
                    finally:
                        editor.client.kill()
                        os.chmod(source, 0o700)


if __name__ == "__main__":
    jtq_e2e.main()
