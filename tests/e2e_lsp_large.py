"""`jtq --lsp` given a document larger than its memory allows.

Run as `python3 e2e_lsp_large.py PATH_TO_JTQ`. The server runs with its
address space limited; a change to a text whose check needs more than that
gets one error that says so, in place of the findings, and the server goes
on: it answers, and the next text that fits is checked as usual.
"""

import os
import unittest

import jtq_e2e
from jtq_e2e import make_dir
from lsp_client import LspClient

STANDARD = "#modedef day cat align\n"
SMALL = ("#mode standard day\n"
         "#cat Plan Day 08:00 08:05 waiting #cend\n"
         "#align plan\n"
         "  #cat 08:01 Breakfast #cend\n"
         "  #cat 08:01 Walk #cend\n"
         "#aend\n")
# A million words: their load alone needs more than the limit below.
LARGE = SMALL.replace("#aend\n", "  #cat 08:02 Walk #cend\n" * 250000 + "#aend\n")
LIMIT_MB = 120


def sanitized():
    """Whether the program is built with the sanitizers, which reserve more
    address space than the limit."""
    with open(jtq_e2e.JTQ, "rb") as program:
        return b"__asan_init" in program.read()


class LargeDocument(unittest.TestCase):
    def test_a_text_too_large_for_memory_gets_one_error_and_the_server_goes_on(self):
        if sanitized():
            self.skipTest("the sanitizers reserve more address space than the limit")
        with make_dir({"standard.jtq": STANDARD}) as folder:
            self.check_in(folder)

    def check_in(self, folder):
        uri = "file://" + os.path.join(folder, "s.jtq")
        # The limit is set by the shell that then becomes the server.
        client = LspClient(["sh", "-c", 'ulimit -v %d && exec "$0" --lsp' % (LIMIT_MB << 10),
                            jtq_e2e.JTQ], cwd=folder, timeout=120)
        try:
            client.initialize()
            client.notify("initialized", {})
            client.open(uri, SMALL)
            codes = [d["code"] for d in client.notification("textDocument/publishDiagnostics")["diagnostics"]]
            self.assertEqual(codes, ["hidden-entry"])

            client.change(uri, LARGE, 2)
            params = client.notification("textDocument/publishDiagnostics")
            self.assertEqual(params["version"], 2)
            [error] = params["diagnostics"]
            self.assertEqual(error["severity"], 1)
            self.assertEqual(error["code"], "out-of-memory")
            self.assertIn("too large to check in the memory available", error["message"])
            self.assertEqual(error["range"]["start"], {"line": 0, "character": 0})

            # Still answering, and checking the next text that fits.
            self.assertIn("result", client.request("textDocument/completion", {
                "textDocument": {"uri": uri}, "position": {"line": 0, "character": 0}}))
            client.change(uri, SMALL, 3)
            params = client.notification("textDocument/publishDiagnostics")
            self.assertEqual(params["version"], 3)
            self.assertEqual([d["code"] for d in params["diagnostics"]], ["hidden-entry"])
            client.request("shutdown")
            client.notify("exit")
            self.assertEqual(client.wait(), 0)
        finally:
            client.kill()


if __name__ == "__main__":
    jtq_e2e.main()
