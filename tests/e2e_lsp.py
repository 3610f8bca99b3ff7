"""`jtq --lsp`: the language server, driven by a small client.

Run as `python3 e2e_lsp.py PATH_TO_JTQ`. Each row of EXCHANGES is one
session with the server in a fresh folder holding the row's files: the
steps say what the client sends and what must come back. Positions are
the editor's: lines from 0 and characters in UTF-16 units.
"""

import fcntl
import json
import os
import subprocess
import sys
import time
import unittest

import jtq_e2e
from jtq_e2e import make_dir
from lsp_client import LspClient

STANDARD = "#modedef day cat align\n#modedef notes cat\n"
GOOD = ("#mode standard day\n"
        "#cat Plan Day 08:00 08:05 waiting #cend\n"
        "#align plan\n"
        "  #cat 08:01 Breakfast #cend\n"
        "  #cat 08:03 Walk #cend\n"
        "#aend\n")


def jtq_command(*args):
    """The command line that runs jtq with `args` (the Windows suite puts
    its emulator in front)."""
    return [jtq_e2e.JTQ, *args]


def uri_of(folder, name):
    return "file://" + os.path.join(folder, name)


def apply_edits(text, edits):
    """`text` with the LSP TextEdits `edits` applied (ASCII positions)."""
    lines = text.split("\n")
    starts = [0]
    for line in lines[:-1]:
        starts.append(starts[-1] + len(line) + 1)

    def offset(position):
        return starts[position["line"]] + position["character"]

    for edit in sorted(edits, key=lambda e: offset(e["range"]["start"]), reverse=True):
        start, end = offset(edit["range"]["start"]), offset(edit["range"]["end"])
        text = text[:start] + edit["newText"] + text[end:]
    return text


class Session:
    """One server in a folder, with the steps of a row as methods."""

    def __init__(self, test, folder):
        self.test = test
        self.folder = folder
        self.client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder)
        self.versions = {}
        self.texts = {}
        self.status = None

    def uri(self, name):
        return uri_of(self.folder, name)

    def document(self, name, line, character):
        return {"textDocument": {"uri": self.uri(name)},
                "position": {"line": line, "character": character}}

    # -- the steps -----------------------------------------------------

    def initialize(self):
        answer = self.client.initialize(uri_of(self.folder, ""))
        capabilities = answer["result"]["capabilities"]
        self.test.assertEqual(capabilities["textDocumentSync"]["change"], 1)
        for provider in ("hoverProvider", "definitionProvider",
                         "completionProvider", "codeActionProvider"):
            self.test.assertIn(provider, capabilities)
        self.test.assertEqual(answer["result"]["serverInfo"]["name"], "jtq")
        self.test.assertEqual(capabilities["codeActionProvider"]["codeActionKinds"],
                              ["quickfix", "source.fixAll"])

    def open(self, name, text):
        self.versions[name] = 1
        self.texts[name] = text
        self.client.open(self.uri(name), text)

    def change(self, name, text):
        self.versions[name] += 1
        self.texts[name] = text
        self.client.change(self.uri(name), text, self.versions[name])

    def save(self, name):
        self.client.notify("textDocument/didSave",
                           {"textDocument": {"uri": self.uri(name)}})

    def close(self, name):
        self.client.notify("textDocument/didClose",
                           {"textDocument": {"uri": self.uri(name)}})

    def write(self, name, text):
        with open(os.path.join(self.folder, name), "w") as f:
            f.write(text)

    def diagnostics(self, name, expected):
        """The next diagnostics of `name`: (line, from, to, severity, code)
        for each, the range on one line."""
        got = self.client.diagnostics(self.uri(name))
        self.last = got
        self.test.assertEqual(
            [(d["range"]["start"]["line"], d["range"]["start"]["character"],
              d["range"]["end"]["character"], d["severity"], d.get("code"))
             for d in got], expected, json.dumps(got, indent=1))
        for d in got:
            self.test.assertEqual(d["range"]["start"]["line"], d["range"]["end"]["line"])
            self.test.assertEqual(d["source"], "jtq")
            self.test.assertTrue(d["message"])

    def last_diagnostics(self, name, expected):
        """Waits for the diagnostics of the document's last version, and
        sees that those of older versions, when any came, came first."""
        version = self.versions[name]
        while True:
            got = self.client.notification("textDocument/publishDiagnostics",
                                           lambda p: p["uri"] == self.uri(name))
            self.test.assertLessEqual(got.get("version", version), version)
            if got.get("version") == version:
                break
        self.client.notifications.insert(0, ("textDocument/publishDiagnostics", got))
        self.diagnostics(name, expected)

    def settle(self, name):
        """Waits until the server has nothing more to send, and forgets the
        diagnostics of `name` that came until then."""
        self.client.drain()
        self.client.notifications = [
            (method, params) for method, params in self.client.notifications
            if not (method == "textDocument/publishDiagnostics"
                    and params["uri"] == self.uri(name))]

    def message(self, index, start):
        """The message of diagnostic `index` of the last diagnostics, after
        the folder's path, begins with `start`."""
        message = self.last[index]["message"]
        self.test.assertTrue(message.startswith(os.path.join(self.folder, start)), message)

    def related(self, index, expected):
        """The related information of diagnostic `index` of the last
        diagnostics: (file name, line, character, message part)."""
        got = self.last[index].get("relatedInformation", [])
        self.test.assertEqual(
            [(i["location"]["uri"], i["location"]["range"]["start"]["line"],
              i["location"]["range"]["start"]["character"]) for i in got],
            [(self.uri(n), l, c) for n, l, c, _ in expected])
        for info, (_, _, _, part) in zip(got, expected):
            self.test.assertIn(part, info["message"])

    def fix(self, name, line, character, title, fixed):
        """The quick fix at the place, applied, gives `fixed`."""
        answer = self.client.request("textDocument/codeAction", {
            "textDocument": {"uri": self.uri(name)},
            "range": {"start": {"line": line, "character": character},
                      "end": {"line": line, "character": character}},
            "context": {"diagnostics": []}})
        actions = answer["result"]
        self.test.assertEqual([a["title"] for a in actions], [title])
        self.test.assertEqual(actions[0]["kind"], "quickfix")
        edits = actions[0]["edit"]["changes"][self.uri(name)]
        self.test.assertEqual(apply_edits(self.texts[name], edits), fixed)

    def no_fix(self, name, line, character):
        answer = self.client.request("textDocument/codeAction", {
            "textDocument": {"uri": self.uri(name)},
            "range": {"start": {"line": line, "character": character},
                      "end": {"line": line, "character": character}},
            "context": {"diagnostics": []}})
        self.test.assertEqual(answer["result"], [])

    def fix_all(self, name, only, fixed):
        """The code actions asked for with `only` in their context hold a
        fix of all exactly when `fixed` is not None; applied, it gives
        `fixed`, the text that `jtq --fix` makes of the same text beside
        the same files."""
        answer = self.client.request("textDocument/codeAction", {
            "textDocument": {"uri": self.uri(name)},
            "range": {"start": {"line": 0, "character": 0},
                      "end": {"line": 0, "character": 0}},
            "context": {"diagnostics": [], "only": only}})
        actions = [a for a in answer["result"] if a["kind"] == "source.fixAll"]
        if fixed is None:
            self.test.assertEqual(actions, [])
            return
        self.test.assertEqual(len(actions), 1, answer)
        self.test.assertTrue(all(a["kind"] == "source.fixAll" or "quickfix" in only
                                 for a in answer["result"]), answer)
        changes = actions[0]["edit"]["changes"]
        self.test.assertEqual(list(changes), [self.uri(name)])
        self.test.assertEqual(len(changes[self.uri(name)]), 1)
        self.test.assertEqual(apply_edits(self.texts[name], changes[self.uri(name)]), fixed)
        # The same text fixed by `jtq --fix`, as a file of the same name in
        # a folder below, run from this one.
        os.makedirs(os.path.join(self.folder, "by-fix"), exist_ok=True)
        copy = os.path.join("by-fix", name)
        with open(os.path.join(self.folder, copy), "w", newline="") as f:
            f.write(self.texts[name])
        subprocess.run(jtq_command("--fix", copy), cwd=self.folder,
                       capture_output=True, timeout=60, check=False)
        with open(os.path.join(self.folder, copy), newline="") as f:
            self.test.assertEqual(f.read(), fixed)

    def hover(self, name, line, character, expected):
        answer = self.client.request("textDocument/hover",
                                     self.document(name, line, character))
        result = answer["result"]
        self.test.assertEqual(result and result["contents"]["value"], expected)

    def definition(self, name, line, character, expected):
        """`expected`: (file name, line, from, to) or None."""
        answer = self.client.request("textDocument/definition",
                                     self.document(name, line, character))
        result = answer["result"]
        got = result and (result["uri"], result["range"]["start"]["line"],
                          result["range"]["start"]["character"],
                          result["range"]["end"]["character"])
        self.test.assertEqual(got, expected and (self.uri(expected[0]),) + expected[1:])

    def completion(self, name, line, character, labels):
        answer = self.client.request("textDocument/completion",
                                     self.document(name, line, character))
        self.test.assertEqual([item["label"] for item in answer["result"]], labels)

    def raw(self, data, code):
        """Sends `data` as it is; the answer is an error with `code`."""
        self.client.send_raw(data)
        answer = self.client.next_response()
        self.test.assertEqual(answer["error"]["code"], code, answer)
        self.test.assertIsNone(answer["id"])

    def request(self, method, params, code):
        """A request whose answer is an error with `code`."""
        answer = self.client.request(method, params)
        self.test.assertEqual(answer.get("error", {}).get("code"), code, answer)

    def notify(self, method, params):
        self.client.notify(method, params)

    def shutdown(self):
        answer = self.client.request("shutdown")
        self.test.assertIn("result", answer)
        self.test.assertIsNone(answer["result"])

    def exit(self, status):
        self.client.notify("exit")
        self.test.assertEqual(self.client.wait(), status)
        self.status = status

    def end(self, status):
        """Closes the server's input: it ends with `status`."""
        self.test.assertEqual(self.client.wait(), status)
        self.status = status


# The category at line 3 (from 0) has no "#cend": the check puts it after
# "Breakfast", and notes where the run noticed.
BROKEN = GOOD.replace("Breakfast #cend", "Breakfast")
# 60 entries, each with its "#cend" glued to its text.
GLUED_60 = ("#mode standard day\n#cat Plan Day 08:00 09:00 waiting #cend\n#align plan\n" +
            "".join("  #cat 08:%02d e#cend\n" % m for m in range(60)) + "#aend\n")
# CR LF line ends, and characters of 4 and 2 bytes (2 and 1 UTF-16 units)
# before the words that the findings name.
WIDE = ("#mode standard day\r\n"
        "#cat P\U0001F600 D\u00e0y 08:00 07:30 waiting #cend\r\n"
        "#align plan\r\n"
        "  #cat 08:01 Breakfast #cend\r\n"
        "  #cat 08:01 Walk #cend\r\n"
        "#aend\r\n")
# A mode source with a mode defined twice, one without kind words and one
# with a word that is no kind.
ODD_STANDARD = ("#modedef day cat align\n#modedef day cat\n"
                "#modedef empty\n#modedef odd cat list\n")

# Each row: name, files on disk, steps (a Session method's name and its
# arguments). Every session starts with "initialize" and, unless its
# steps end it, ends with "shutdown" and "exit", status 0.
EXCHANGES = [
    ("a refused script: its diagnostic, the quick fix, then none; closed, cleared",
     {"standard.jtq": STANDARD}, [
         ("open", "s.jtq", BROKEN),
         ("diagnostics", "s.jtq", [(3, 22, 22, 1, "missing-cend")]),
         # The run noticed it at "#aend", where it looked for the next "#cat".
         ("related", 0, [("s.jtq", 5, 0, '"#cat" expected here')]),
         ("no_fix", "s.jtq", 1, 3),
         ("fix", "s.jtq", 3, 22, 'Insert "#cend"', GOOD),
         ("change", "s.jtq", GOOD),
         ("diagnostics", "s.jtq", []),
         ("change", "s.jtq", BROKEN),
         ("diagnostics", "s.jtq", [(3, 22, 22, 1, "missing-cend")]),
         ("close", "s.jtq"),
         ("diagnostics", "s.jtq", []),
     ]),
    ("the fix of all: jtq --fix's repairs, one edit, when asked for by its kind",
     {"standard.jtq": STANDARD}, [
         ("open", "s.jtq", BROKEN.replace("Walk #cend", "Walk#cend")),
         ("fix_all", "s.jtq", ["source.fixAll"], GOOD),
         ("fix_all", "s.jtq", ["source"], GOOD),
         ("fix_all", "s.jtq", ["quickfix", "source.fixAll"], GOOD),
         ("fix_all", "s.jtq", ["quickfix"], None),
         ("fix_all", "s.jtq", ["source.organizeImports"], None),
         ("change", "s.jtq", GOOD),
         ("fix_all", "s.jtq", ["source.fixAll"], None),
         # An error left that no repair answers: --fix leaves such a file
         # as it is, and the editor gets no fix of all.
         ("change", "s.jtq", GOOD.replace("#align plan", "#cat plan #cend")
          .replace("#mode", "#Mode")),
         ("fix_all", "s.jtq", ["source.fixAll"], None),
         # More errors than one check reports (50): the rounds go on.
         ("change", "s.jtq", GLUED_60),
         ("fix_all", "s.jtq", ["source.fixAll"], GLUED_60.replace("e#cend", "e #cend")),
         ("open", "standard.jtq", "#modedef day Cat alig\n"),
         ("fix_all", "standard.jtq", ["source.fixAll"], "#modedef day cat align\n"),
     ]),
    # The entry "#cat 08:03" written "#cta": the script loads, and the load
    # takes "#cta" for the "#aend" and ignores the words after it.
    ("a keyword written amiss in a script that loads: an error at its word, what it"
     " costs among its notes, and the quick fix",
     {"standard.jtq": STANDARD}, [
         ("open", "s.jtq", GOOD.replace("#cat 08:03", "#cta 08:03")),
         ("diagnostics", "s.jtq", [(4, 2, 6, 1, "misspelled-keyword")]),
         ("related", 0, [("s.jtq", 4, 7, "the load reads nothing from here on"),
                         ("s.jtq", 4, 2, 'the load takes "#cta"')]),
         ("no_fix", "s.jtq", 4, 8),
         ("fix", "s.jtq", 4, 3, 'Replace with "#cat"', GOOD),
         ("change", "s.jtq", GOOD.replace("Breakfast #cend\n  #cat", "Breakfast#cend\n  #Cat")),
         ("diagnostics", "s.jtq", [(3, 13, 27, 1, "glued-keyword"),
                                   (4, 2, 6, 1, "keyword-case")]),
         ("fix", "s.jtq", 3, 22, "Insert a blank",
          GOOD.replace("  #cat 08:03", "  #Cat 08:03")),
         ("fix", "s.jtq", 4, 2, 'Replace with "#cat"',
          GOOD.replace("Breakfast #cend", "Breakfast#cend")),
     ]),
    ("warnings in UTF-16 units on CR LF lines, with a note in the same file",
     {"standard.jtq": STANDARD}, [
         ("open", "s.jtq", WIDE),
         ("diagnostics", "s.jtq", [(1, 19, 24, 2, "endless-clock"),
                                   (3, 13, 22, 2, "hidden-entry")]),
         ("related", 1, [("s.jtq", 4, 13, '"Walk"')]),
     ]),
    ("the last of several changes wins",
     {"standard.jtq": STANDARD}, [
         ("open", "s.jtq", GOOD),
         ("change", "s.jtq", BROKEN),
         ("change", "s.jtq", GOOD.replace("#mode", "#mod")),
         ("change", "s.jtq", WIDE),
         ("last_diagnostics", "s.jtq", [(1, 19, 24, 2, "endless-clock"),
                                        (3, 13, 22, 2, "hidden-entry")]),
     ]),
    ("a script saved is checked again, with the standard.jtq on disk as it is then",
     {"standard.jtq": "#modedef notes cat\n"}, [
         ("open", "s.jtq", GOOD),
         ("diagnostics", "s.jtq", [(0, 15, 18, 1, "unknown-mode")]),
         ("write", "standard.jtq", STANDARD),
         ("save", "s.jtq"),
         ("diagnostics", "s.jtq", []),
     ]),
    ("the standard.jtq beside a script: open, it wins over the disk; changed, saved"
     " or closed, the script is checked again",
     {"standard.jtq": "#modedef notes cat\n"}, [
         ("open", "s.jtq", GOOD),
         ("diagnostics", "s.jtq", [(0, 15, 18, 1, "unknown-mode")]),
         ("open", "standard.jtq", STANDARD),
         ("diagnostics", "standard.jtq", []),
         ("diagnostics", "s.jtq", []),
         ("change", "standard.jtq", "#modedef notes cat\n"),
         ("diagnostics", "s.jtq", [(0, 15, 18, 1, "unknown-mode")]),
         ("close", "standard.jtq"),
         ("diagnostics", "standard.jtq", []),
         ("diagnostics", "s.jtq", [(0, 15, 18, 1, "unknown-mode")]),
         ("write", "standard.jtq", STANDARD),
         ("open", "standard.jtq", STANDARD),
         ("diagnostics", "s.jtq", []),
         ("write", "standard.jtq", "#modedef notes cat\n"),
         ("close", "standard.jtq"),
         ("diagnostics", "s.jtq", [(0, 15, 18, 1, "unknown-mode")]),
         ("write", "standard.jtq", STANDARD),
         ("open", "standard.jtq", STANDARD),
         ("change", "standard.jtq", STANDARD + "#modedef more cat\n"),
         ("settle", "s.jtq"),
         ("save", "standard.jtq"),
         ("diagnostics", "s.jtq", []),
     ]),
    ("a mistake in the standard.jtq beside a script: at the script's start, with its place",
     {"standard.jtq": "#modedef day\ncat lign\n"}, [
         ("open", "s.jtq", GOOD),
         ("diagnostics", "s.jtq", [(0, 0, 0, 1, "bad-kind-word")]),
         ("message", 0, "standard.jtq:2:5: this word of the mode \"day\""),
         ("related", 0, [("standard.jtq", 1, 4, "no grouping kind")]),
     ]),
    ("an open standard.jtq gets the findings of a mode source",
     {}, [
         ("open", "standard.jtq", ODD_STANDARD),
         ("diagnostics", "standard.jtq", [(1, 9, 12, 2, "mode-defined-twice"),
                                          (2, 9, 14, 2, "empty-mode"),
                                          (3, 17, 21, 2, "not-a-kind")]),
         ("related", 0, [("standard.jtq", 0, 9, 'the first definition of "day"')]),
     ]),
    ("a clean script has no diagnostics, and hover tells its entries' times",
     {"standard.jtq": STANDARD}, [
         ("open", "s.jtq", GOOD),
         ("diagnostics", "s.jtq", []),
         ("hover", "s.jtq", 3, 10, 'entry "Breakfast": shown at 08:01, replaced at 08:03 by "Walk"'),
         ("hover", "s.jtq", 4, 16, 'entry "Walk": shown at 08:03, until the clock stops at 08:05'),
         ("hover", "s.jtq", 0, 16, 'mode "day": cat align: a category, then an alignment'),
         ("hover", "s.jtq", 2, 2, None),
     ]),
    ("hover tells times hours after the start",
     {"standard.jtq": STANDARD}, [
         ("open", "s.jtq", GOOD.replace("08:05", "11:05").replace("08:01", "10:01")
          .replace("08:03", "10:33")),
         ("hover", "s.jtq", 3, 10, 'entry "Breakfast": shown at 10:01, replaced at 10:33 by "Walk"'),
         ("hover", "s.jtq", 4, 16, 'entry "Walk": shown at 10:33, until the clock stops at 11:05'),
     ]),
    ("two entries in one minute: hover says the first is never seen",
     {"standard.jtq": STANDARD}, [
         ("open", "s.jtq", GOOD.replace("08:03", "08:01")),
         ("hover", "s.jtq", 3, 10,
          'entry "Breakfast": never seen: shown at 08:01 and replaced in the same minute by "Walk"'),
     ]),
    ("definition goes from the header's mode name to its #modedef",
     {"standard.jtq": "#modedef notes cat\n\n  #modedef day cat align\n#modedef day cat\n"}, [
         ("open", "s.jtq", GOOD),
         ("definition", "s.jtq", 0, 15, ("standard.jtq", 2, 2, 14)),
         ("definition", "s.jtq", 0, 18, ("standard.jtq", 2, 2, 14)),
         ("definition", "s.jtq", 0, 3, None),
         ("definition", "s.jtq", 1, 6, None),
     ]),
    ("completion offers what fits where it is asked",
     {"standard.jtq": STANDARD + "#modedef three cat align cat\n"}, [
         ("open", "s.jtq", "#mo\n"),
         ("completion", "s.jtq", 0, 3, ["#mode"]),
         ("change", "s.jtq", "#mode standard \n"),
         ("completion", "s.jtq", 0, 15, ["day", "notes", "three"]),
         ("change", "s.jtq", "#mode standard day\n#cat a b 08:00 08:01 c \n"),
         ("completion", "s.jtq", 1, 22, ["#cend"]),
         ("change", "s.jtq", "#mode standard day\n#cat a b 08:00 08:01 c #cend\n#\n"),
         ("completion", "s.jtq", 2, 1, ["#cat", "#align"]),
         ("change", "s.jtq", "#mode standard day\n#cat a b 08:00 08:01 c #cend\n#align p\n"),
         ("completion", "s.jtq", 3, 0, ["#cat", "#aend"]),
         ("change", "s.jtq", "#mode standard day\n#cat a b 08:00 08:01 c #cend\n#align p\n"
          "#cat 08:01 x #cend \n"),
         ("completion", "s.jtq", 3, 19, ["#cat", "#aend"]),
         # After the final "#aend", whose mode lists no more groupings: nothing,
         # also in words that the load ignores; with a mode that lists a
         # category after it, that category's "#cat".
         ("change", "s.jtq", GOOD + "\n"),
         ("completion", "s.jtq", 6, 0, []),
         ("completion", "s.jtq", 5, 0, ["#cat", "#aend"]),
         ("change", "s.jtq", GOOD + "#c later\n"),
         ("completion", "s.jtq", 6, 2, []),
         ("change", "s.jtq", GOOD.replace("day", "three", 1) + "#\n"),
         ("completion", "s.jtq", 6, 1, ["#cat", "#align"]),
         ("change", "s.jtq", GOOD.replace("day", "nowhere", 1) + "#\n"),
         ("completion", "s.jtq", 6, 1, []),
         ("open", "standard.jtq", STANDARD + "#modedef x "),
         ("completion", "standard.jtq", 2, 11, ["#modedef", "cat", "align"]),
         ("completion", "standard.jtq", 2, 9, []),
         ("hover", "standard.jtq", 1, 11, 'mode "notes": cat: a category'),
     ]),
    ("a malformed message, an unknown request and notification: the server goes on",
     {"standard.jtq": STANDARD}, [
         ("raw", b"Content-Length: 9\r\n\r\n{not json", -32700),
         ("raw", b"Content-Type: x\r\n\r\n", -32700),
         ("raw", b"Content-Length: 2\r\n\r\n[]", -32600),
         ("request", "textDocument/unknown", {}, -32601),
         ("notify", "jtq/unknown", {"x": 1}),
         ("notify", "$/cancelRequest", {"id": 1}),
         ("request", "textDocument/hover", {"textDocument": {}}, -32602),
         ("request", "initialize", {"capabilities": {}}, -32600),
         ("open", "s.jtq", GOOD),
         ("diagnostics", "s.jtq", []),
         ("hover", "s.jtq", 3, 10, 'entry "Breakfast": shown at 08:01, replaced at 08:03 by "Walk"'),
     ]),
    ("after shutdown only exit is left",
     {}, [
         ("shutdown",),
         ("request", "textDocument/hover", {}, -32600),
         ("exit", 0),
     ]),
    ("exit without shutdown ends with status 1",
     {}, [("exit", 1)]),
    ("the end of input without exit ends with status 1",
     {}, [("end", 1)]),
]


class Exchanges(unittest.TestCase):
    def test_exchanges(self):
        for name, files, steps in EXCHANGES:
            with self.subTest(name):
                with make_dir(files) as folder:
                    session = Session(self, os.path.realpath(folder))
                    try:
                        session.initialize()
                        for step in steps:
                            getattr(session, step[0])(*step[1:])
                        if session.status is None:
                            session.shutdown()
                            session.exit(0)
                    finally:
                        session.client.kill()


class HostileClient(unittest.TestCase):
    """Messages that no editor sends: each gets an error, and the server
    answers the next request as if nothing had come."""

    def session(self, files):
        folder = self.enterContext(make_dir(files))
        folder = os.path.realpath(folder)
        client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder)
        self.addCleanup(client.kill)
        client.initialize(uri_of(folder, ""))
        return client, folder

    def assertStillAnswers(self, client):
        self.assertIn("result", client.request("shutdown"))
        client.notify("exit")
        self.assertEqual(client.wait(), 0)

    def test_a_message_nested_too_deep(self):
        client, folder = self.session({"standard.jtq": STANDARD})
        deep = "[" * 300000 + "]" * 300000
        body = ('{"jsonrpc": "2.0", "id": 7, "method": "textDocument/hover", "params": %s}'
                % deep).encode()
        client.send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        answer = client.next_response()
        self.assertEqual(answer["error"]["code"], -32600)
        self.assertIn("too deep", answer["error"]["message"])
        self.assertStillAnswers(client)

    def test_numbers_that_are_no_counts(self):
        client, folder = self.session({"standard.jtq": STANDARD})
        uri = uri_of(folder, "s.jtq")
        client.open(uri, GOOD)
        client.diagnostics(uri)
        for line, character in ((1.5, 0), (-1, 0), (0, -3), (9223372036854775807, 0),
                                (0, 2147483648), ("1", 0), (1e300, 0)):
            with self.subTest(line=line, character=character):
                answer = client.request("textDocument/hover", {
                    "textDocument": {"uri": uri},
                    "position": {"line": line, "character": character}})
                self.assertEqual(answer["error"]["code"], -32602, answer)
        self.assertIn("result", client.request("textDocument/hover", {
            "textDocument": {"uri": uri}, "position": {"line": 0, "character": 0}}))
        self.assertStillAnswers(client)

    def test_a_malformed_range_gets_an_error(self):
        client, folder = self.session({"standard.jtq": STANDARD})
        uri = uri_of(folder, "s.jtq")
        client.open(uri, GOOD)
        client.diagnostics(uri)
        position = {"line": 1, "character": 2}
        for label, range_ in (("no end", {"start": position}),
                              ("no range", None),
                              ("an end before the start",
                               {"start": {"line": 2, "character": 0}, "end": position}),
                              ("a float", {"start": position,
                                           "end": {"line": 1.25, "character": 0}})):
            with self.subTest(label):
                params = {"textDocument": {"uri": uri}, "context": {"diagnostics": []}}
                if range_ is not None:
                    params["range"] = range_
                answer = client.request("textDocument/codeAction", params)
                self.assertEqual(answer["error"]["code"], -32602, answer)
        self.assertStillAnswers(client)

    def test_uris_that_name_no_file(self):
        client, folder = self.session({"standard.jtq": STANDARD})
        for uri in ("file://%s/s.jtq%%00.txt" % folder, "file://%s/%%1B]0;x%%07.jtq" % folder,
                    "untitled:Untitled-1", "http://example.invalid/s.jtq"):
            with self.subTest(uri):
                client.open(uri, GOOD)
                logged = client.notification("window/logMessage")
                self.assertIn("names no file", logged["message"])
                answer = client.request("textDocument/hover", {
                    "textDocument": {"uri": uri}, "position": {"line": 0, "character": 0}})
                self.assertEqual(answer["error"]["code"], -32602, answer)
        self.assertStillAnswers(client)

    def test_a_mode_source_that_is_no_regular_file(self):
        client, folder = self.session({})
        os.symlink("/dev/zero", os.path.join(folder, "standard.jtq"))
        uri = uri_of(folder, "s.jtq")
        started = time.monotonic()
        client.open(uri, GOOD)
        found = client.diagnostics(uri)
        self.assertLess(time.monotonic() - started, 1.0)
        self.assertEqual([d["code"] for d in found], ["mode-source-not-a-file"])
        self.assertIn("is a device, not a regular file", found[0]["message"])
        self.assertStillAnswers(client)


class WatchedFiles(unittest.TestCase):
    """A client that can watch files is asked to watch every standard.jtq;
    a change to one on disk re-checks the open scripts beside it."""

    WATCHING = {"workspace": {"didChangeWatchedFiles": {"dynamicRegistration": True}}}

    def test_a_mode_source_changed_on_disk(self):
        with make_dir({"standard.jtq": "#modedef notes cat\n"}) as folder:
            folder = os.path.realpath(folder)
            client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder)
            try:
                client.initialize(uri_of(folder, ""), self.WATCHING)
                asked = client.notification("client/registerCapability")
                registration = asked["registrations"][0]
                self.assertEqual(registration["method"], "workspace/didChangeWatchedFiles")
                self.assertEqual(registration["registerOptions"]["watchers"],
                                 [{"globPattern": "**/standard.jtq"}])
                # The answer to the server's request is taken and let be.
                client.send({"jsonrpc": "2.0", "id": "jtq-watch-mode-sources", "result": None})

                uri = uri_of(folder, "s.jtq")
                client.open(uri, GOOD)
                self.assertEqual([d["code"] for d in client.diagnostics(uri)], ["unknown-mode"])
                with open(os.path.join(folder, "standard.jtq"), "w") as f:
                    f.write(STANDARD)
                client.notify("workspace/didChangeWatchedFiles", {"changes": [
                    {"uri": uri_of(folder, "standard.jtq"), "type": 2}]})
                self.assertEqual(client.diagnostics(uri), [])
                self.assertIn("result", client.request("shutdown"))
                client.notify("exit")
                self.assertEqual(client.wait(), 0)
            finally:
                client.kill()

    def test_no_watch_asked_of_a_client_that_cannot(self):
        with make_dir({}) as folder:
            client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder)
            try:
                client.initialize()
                client.drain()
                self.assertEqual(client.notifications, [])
                self.assertIn("result", client.request("shutdown"))
            finally:
                client.kill()


def cpu_seconds(pid):
    """The processor time (user and system) that process `pid` has used."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class LoadTime(unittest.TestCase):
    """A document of 10^6 words is checked within twice the time that a run
    takes to load it (2.5 times in a sanitized build). Both are measured as processor time, the least of
    three tries, so that a busy machine does not decide."""

    ENTRIES = 250000 - 2  # four words each, with the header's and the alignment's

    # How many times a run's load the check may take. Under the sanitizers
    # (JTQ_SANITIZED, set by the build), each byte of the 5 MB message that
    # the JSON library reads, and each allocation, cost several times what
    # they cost in the program as shipped, and more than the run's own
    # reading of the same words: there the bound is 2.5.
    FACTOR = 2.5 if os.environ.get("JTQ_SANITIZED") else 2

    def big_script(self):
        lines = ["#mode standard day",
                 # Start and end time alike: the run plays no minute.
                 "#cat Plan Day 08:00 08:00 waiting #cend",
                 "#align plan"]
        lines += ["  #cat 08:00 x #cend"] * self.ENTRIES
        lines.append("#aend\n")
        text = "\n".join(lines)
        self.assertEqual(len(text.split()), 10 ** 6 + 5)
        return text

    def test_a_million_words(self):
        text = self.big_script()
        with make_dir({"standard.jtq": STANDARD, "big.jtq": text}) as folder:
            folder = os.path.realpath(folder)
            runs = []
            for _ in range(3):
                # The run reads the name and finds no terminal: it loads,
                # draws no minute and ends.
                proc = subprocess.Popen([jtq_e2e.JTQ], stdin=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, cwd=folder,
                                        start_new_session=True)
                proc.stdin.write(b"big.jtq\n")
                proc.stdin.close()
                _, status, usage = os.wait4(proc.pid, 0)
                proc.returncode = os.waitstatus_to_exitcode(status)
                self.assertEqual(proc.returncode, 0)
                runs.append(usage.ru_utime + usage.ru_stime)

            client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder, timeout=120)
            try:
                client.initialize(uri_of(folder, ""))
                uri = uri_of(folder, "big.jtq")
                checks = []
                for version in range(1, 4):
                    before = cpu_seconds(client.proc.pid)
                    # Each try a new text, so that nothing could be kept.
                    changed = text.replace(" x ", " %s " % "xyz"[version - 1])
                    if version == 1:
                        client.open(uri, changed)
                    else:
                        client.change(uri, changed, version)
                    got = client.diagnostics(uri)
                    checks.append(cpu_seconds(client.proc.pid) - before)
                    self.assertEqual([(d["range"]["start"]["line"], d["code"]) for d in got],
                                     [(1, "no-minute")])
                client.request("shutdown")
                client.notify("exit")
                self.assertEqual(client.wait(), 0)
            finally:
                client.kill()
        self.assertLessEqual(min(checks), self.FACTOR * min(runs),
                             "checks took %s s, runs %s s" % (checks, runs))


class Stdio(unittest.TestCase):
    def test_the_stdio_word_that_some_editors_add(self):
        with make_dir({}) as folder:
            client = LspClient([jtq_e2e.JTQ, "--lsp", "--stdio"], cwd=folder)
            try:
                answer = client.initialize()
                self.assertEqual(answer["result"]["serverInfo"]["name"], "jtq")
                self.assertIn("result", client.request("shutdown"))
                client.notify("exit")
                self.assertEqual(client.wait(), 0)
            finally:
                client.kill()


class Pipes(unittest.TestCase):
    """On Linux the server enlarges the pipes it talks through, so that a
    publishDiagnostics of many megabytes crosses them in large reads."""

    F_GETPIPE_SZ = 1032

    def test_the_pipes_hold_a_megabyte(self):
        if not sys.platform.startswith("linux") or jtq_e2e.JTQ.lower().endswith(".exe"):
            self.skipTest("pipes are enlarged on Linux")
        with open("/proc/sys/fs/pipe-max-size") as f:
            wanted = min(1 << 20, int(f.read()))
        with make_dir({}) as folder:
            client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder)
            try:
                client.initialize()
                for pipe in (client.proc.stdin, client.proc.stdout):
                    self.assertGreaterEqual(fcntl.fcntl(pipe.fileno(), self.F_GETPIPE_SZ), wanted)
                self.assertIn("result", client.request("shutdown"))
                client.notify("exit")
                self.assertEqual(client.wait(), 0)
            finally:
                client.kill()


class BeforeInitialize(unittest.TestCase):
    def test_requests_wait_for_initialize(self):
        with make_dir({}) as folder:
            client = LspClient([jtq_e2e.JTQ, "--lsp"], cwd=folder)
            try:
                answer = client.request("textDocument/hover", {})
                self.assertEqual(answer["error"]["code"], -32002)
                client.initialize()
                self.assertIn("result", client.request("shutdown"))
                client.notify("exit")
                self.assertEqual(client.wait(), 0)
            finally:
                client.kill()


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    jtq_e2e.main()
