"""`jtq --lsp` in a real client: Neovim's built-in one.

Run as `python3 e2e_neovim.py PATH_TO_JTQ`. Headless Neovim starts with no
configuration but the README's own init.lua lines (so the lines that the
README gives are the ones tested), with editors/vim in its 'runtimepath'
and the jtq under test first on PATH. It opens a script, waits for the
diagnostics that the server publishes, and writes what Neovim holds for the
buffer (vim.diagnostic.get) to a file as JSON. Then the same under tmux, as
a person sees it: the screen shows the diagnostic's sign and message.

Without Neovim the cases skip, except under CI, where .ci/run installs it
and its absence is a failure.
"""

import json
import os
import re
import subprocess
import time
import unittest

import jtq_e2e
from jtq_e2e import make_dir, required_program

HERE = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(HERE, "..", "README.md")
VIM_FILES = os.path.join(HERE, "..", "editors", "vim")

STANDARD = "#modedef day\ncat align\n"
# The category at line 4 (from 1) is never closed: a run refuses the script.
BROKEN = ("#mode standard day\n"
          "#cat Plan Day 08:00 08:05 waiting #cend\n"
          "#align plan\n"
          "  #cat 08:01 Breakfast\n"
          "#aend\n")
# A clean script, with an entry whose time the clock never shows.
UNSEEN = ("#mode standard day\n"
          "#cat Plan Day 08:00 08:05 waiting #cend\n"
          "#align plan\n"
          "  #cat 09:30 Breakfast #cend\n"
          "#aend\n")


def readme_init_lua():
    """The README's init.lua lines for Neovim: its first ```lua block."""
    with open(README, encoding="utf-8") as f:
        match = re.search(r"^```lua\n(.*?)^```$", f.read(), re.M | re.S)
    if match is None:
        raise AssertionError("the README gives no init.lua lines (a ```lua block)")
    return match.group(1)


# Waits for the buffer's diagnostics and writes them, as Neovim holds them,
# to diagnostics.json; then quits.
PROBE = r"""
local done = vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 50)
local held = {}
for _, d in ipairs(vim.diagnostic.get(0)) do
  local related = {}
  for _, info in ipairs((d.user_data and d.user_data.lsp and d.user_data.lsp.relatedInformation) or {}) do
    table.insert(related, { info.location.uri, info.location.range.start.line,
                            info.location.range.start.character, info.message })
  end
  table.insert(held, { lnum = d.lnum, col = d.col, end_lnum = d.end_lnum, end_col = d.end_col,
                       severity = d.severity, code = d.code, source = d.source,
                       message = d.message, related = related })
end
local clients = {}
for _, client in pairs(vim.lsp.buf_get_clients(0)) do table.insert(clients, client.name) end
vim.fn.writefile({ vim.fn.json_encode({ filetype = vim.bo.filetype, waited = done,
                                        clients = clients, diagnostics = held }) },
                 'diagnostics.json')
vim.cmd('qall!')
"""


def environment():
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join([os.path.dirname(jtq_e2e.JTQ), env.get("PATH", "")])
    for name in ("VIMINIT", "MYVIMRC", "NVIM_LISTEN_ADDRESS", "NVIM"):
        env.pop(name, None)
    return env


def nvim_argv(*extra):
    return [required_program("nvim"), "-u", "init.lua", "-i", "NONE", "-n",
            "--cmd", "set runtimepath^=" + os.path.abspath(VIM_FILES).replace(" ", "\\ "),
            *extra]


class NeovimDiagnostics(unittest.TestCase):
    def held(self, script):
        files = {"s.jtq": script, "standard.jtq": STANDARD, "init.lua": readme_init_lua(),
                 "probe.lua": PROBE}
        with make_dir(files) as folder:
            subprocess.run(nvim_argv("--headless", "s.jtq", "-c", "luafile probe.lua"),
                           cwd=folder, env=environment(), stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=60)
            path = os.path.join(folder, "diagnostics.json")
            self.assertTrue(os.path.exists(path), "Neovim wrote no diagnostics")
            with open(path, encoding="utf-8") as f:
                return json.load(f), os.path.realpath(folder)

    def test_a_refused_script(self):
        held, folder = self.held(BROKEN)
        self.assertEqual(held["filetype"], "jtq")
        self.assertEqual(held["clients"], ["jtq"])
        self.assertTrue(held["waited"], "no diagnostics came within the wait")
        got = [(d["lnum"], d["col"], d["end_lnum"], d["end_col"], d["severity"], d["source"])
               for d in held["diagnostics"]]
        # vim.diagnostic.severity.ERROR is 1; lines and columns from 0. The
        # error is where the "#cend" goes, after "Breakfast"; its note is at
        # the category's "#cat".
        self.assertEqual(got, [(3, 22, 3, 22, 1, "jtq")])
        diagnostic = held["diagnostics"][0]
        self.assertEqual(diagnostic["code"], "missing-cend")
        self.assertIn('"#cend" is missing here', diagnostic["message"])
        self.assertEqual([r[:3] for r in diagnostic["related"]],
                         [["file://" + os.path.join(folder, "s.jtq"), 3, 2]])
        self.assertIn("opened here", diagnostic["related"][0][3])

    def test_a_warning(self):
        held, _ = self.held(UNSEEN)
        got = [(d["lnum"], d["col"], d["end_col"], d["severity"]) for d in held["diagnostics"]]
        # vim.diagnostic.severity.WARN is 2: the entry's time.
        self.assertEqual(got, [(3, 7, 12, 2)])


class NeovimScreen(unittest.TestCase):
    """What a person sees: Neovim in a terminal (tmux), the diagnostic
    shown beside its line."""

    def test_screen_shows_the_diagnostic(self):
        tmux = required_program("tmux")
        files = {"s.jtq": BROKEN, "standard.jtq": STANDARD, "init.lua": readme_init_lua()}
        with make_dir(files) as folder:
            socket = os.path.join(folder, "tmux.sock")
            env = environment()
            env.pop("TMUX", None)
            command = " ".join("'%s'" % a for a in [*nvim_argv("s.jtq")])
            subprocess.run([tmux, "-S", socket, "-f", "/dev/null", "new-session", "-d",
                            "-x", "100", "-y", "12", "-c", folder, command],
                           env=env, check=True, timeout=30)
            try:
                screen = ""
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline:
                    screen = subprocess.run([tmux, "-S", socket, "capture-pane", "-p"],
                                            capture_output=True, text=True, env=env,
                                            timeout=10).stdout
                    if "#cend" in screen.split("#cat 08:01 Breakfast", 1)[-1].split("\n")[0]:
                        break
                    time.sleep(0.2)
            finally:
                subprocess.run([tmux, "-S", socket, "kill-server"], env=env,
                               capture_output=True, timeout=30)
        line = [l for l in screen.splitlines() if "#cat 08:01 Breakfast" in l]
        self.assertEqual(len(line), 1, screen)
        # The sign column's "E" and the message as virtual text after the line.
        self.assertTrue(line[0].startswith("E"), screen)
        self.assertIn('"#cend"', line[0].split("Breakfast", 1)[1], screen)


if __name__ == "__main__":
    jtq_e2e.main()
