"""The protocol suite of `jtq --lsp` (e2e_lsp.py) run against jtq.exe under
an emulator such as wine, with file URIs as VS Code sends them on Windows.

Run as `python3 windows_lsp.py EMULATOR PATH_TO_JTQ_EXE [unittest args]`,
with WINEPREFIX set (tests/wine_env.sh). Each session's folder is made on
the prefix's drive C:, in its users folder, and named as VS Code names a
Windows file: `file:///c%3A/Users/...`, the drive letter in lower case,
its colon escaped, the rest as VS Code escapes it. The server must answer
on the same URIs, character for character: the diagnostics, their related
information and the definitions. The rows of e2e_lsp.py's exchanges run as
they are; the load-time suite, which times a POSIX run, does not.
"""

import ntpath
import os
import sys
import tempfile
import time
import unittest
import urllib.parse

import e2e_lsp
import jtq_e2e
import lsp_client

EMULATOR = None


def windows_path(folder):
    """The Windows path that wine gives a folder on the prefix's drive C:
    (its "users" folder as Windows spells it, "Users")."""
    relative = os.path.relpath(folder, DRIVE_C).split(os.sep)
    if relative[0] == "users":
        relative[0] = "Users"
    return ntpath.join("C:\\", *relative)


def vscode_uri(folder, name):
    """The URI that VS Code on Windows sends for the file `name` in
    `folder`: file:///c%3A/Users/..., each segment escaped as its URI
    class escapes it."""
    path = windows_path(folder)
    if name:
        path = ntpath.join(path, name)
    drive, rest = path[0].lower(), path[2:].replace("\\", "/")
    return "file:///" + drive + "%3A" + urllib.parse.quote(rest, safe="/")


class EmulatedClient(lsp_client.LspClient):
    """The suite's client, starting the server through the emulator."""

    def __init__(self, command, *args, **kwargs):
        kwargs.setdefault("timeout", 120)
        super().__init__([EMULATOR, *command], *args, **kwargs)


def message(self, index, start):
    """e2e_lsp's step: the message of diagnostic `index` begins with the
    file's Windows path (the drive letter in either case, either slash)
    and `start`."""
    got = self.last[index]["message"]
    expected = windows_path(self.folder) + "\\" + start.replace("/", "\\")
    shown = got[:len(expected)].replace("/", "\\")
    self.test.assertTrue(shown[:1].lower() == expected[:1].lower() and
                         shown[1:] == expected[1:], got)


def mode_source_that_is_no_regular_file(self):
    """e2e_lsp's row of a standard.jtq that is a link to /dev/zero. Under
    the emulator the link leads to no Windows device, and what the server
    sees there is the emulator's to say: it must not wait on it nor read
    it, and it refuses it, as no regular file or as one it cannot read."""
    client, folder = self.session({})
    os.symlink("/dev/zero", os.path.join(folder, "standard.jtq"))
    uri = e2e_lsp.uri_of(folder, "s.jtq")
    started = time.monotonic()
    client.open(uri, e2e_lsp.GOOD)
    found = client.diagnostics(uri)
    self.assertLess(time.monotonic() - started, 1.0)
    self.assertIn([d["code"] for d in found],
                  (["mode-source-not-a-file"], ["no-mode-source"]))
    self.assertStillAnswers(client)


def main():
    global EMULATOR, DRIVE_C
    if len(sys.argv) < 3:
        sys.exit("usage: %s EMULATOR PATH_TO_JTQ_EXE [unittest args]" % sys.argv[0])
    EMULATOR = sys.argv.pop(1)
    prefix = os.environ.get("WINEPREFIX")
    if not prefix:
        sys.exit("windows_lsp.py: WINEPREFIX is not set (source tests/wine_env.sh)")
    DRIVE_C = os.path.realpath(os.path.join(prefix, "drive_c"))
    tempfile.tempdir = os.path.join(DRIVE_C, "users", "jtq tests")
    os.makedirs(tempfile.tempdir, exist_ok=True)
    e2e_lsp.uri_of = vscode_uri
    e2e_lsp.LspClient = EmulatedClient
    e2e_lsp.jtq_command = lambda *args: [EMULATOR, jtq_e2e.JTQ, *args]
    e2e_lsp.Session.message = message
    del e2e_lsp.LoadTime
    e2e_lsp.HostileClient.test_a_mode_source_that_is_no_regular_file = \
        mode_source_that_is_no_regular_file
    jtq_e2e.JTQ = os.path.abspath(sys.argv.pop(1))
    unittest.main(module=e2e_lsp, verbosity=2)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    main()
