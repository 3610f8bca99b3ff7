#!/usr/bin/env python3
"""The language server's latencies, through its real JSON-RPC loop, against
`jtq --check` of the same text.

    bench/lsp_bench.py [--jtq PATH] [--sizes 1e3,1e4,1e5,1e6] [--edits 6]
                       [--runs 5] [--slow 20]

For each size and for two schedules of bare entries at random minutes (see
make_schedule.random_schedule), one whose clock runs all day, so that
nearly every entry draws a hidden-entry warning ("many" findings), and its
twin whose start equals its end (one finding, "few"):

- `jtq --check` of the text saved to a file, median of --runs runs;
- `jtq --lsp` started in that file's folder, initialized, the text opened
  (didOpen), then --edits full-text didChange edits, each timed from
  sending the change to receiving the publishDiagnostics of its version;
  a hover on the first entry and a completion after "#mode standard ",
  --edits times each. Medians.

When the didOpen's diagnostics take longer than --slow seconds, one edit
is measured instead of --edits, and the table says so. Every server is
shut down (shutdown, exit), or killed when it does not end, and the
temporary folders are removed.
"""

import argparse
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_schedule  # noqa: E402
from common import (default_jtq, heading, jtq_to_run, machine, measure,  # noqa: E402
                    parse_sizes, ratio, verdict)

EDIT_TO_CHECK = 1.2      # edit -> diagnostics, x the check of that text
EDIT_AT_1E5_MS = 100     # edit -> diagnostics at 10^5 words
ANSWER_TO_CHECK = 0.1    # hover and completion, x the check of that text
GROWTH_PER_10X = 12.0    # "linear": 10x the words, at most 12x the time


class Server:
    """`jtq --lsp` with a client that frames and reads whole messages at
    once. A body is read straight into one receive buffer that the client
    keeps from message to message (grown when a message is longer, never
    shrunk), and handed on as a view of its bytes: the client neither copies
    a large publishDiagnostics nor touches fresh memory for it. A fresh
    buffer of 100 MB for each message would have the client fault in its
    pages while it reads, and the server's writes wait on those faults; that
    is the client's own cost, not the server's latency."""

    def __init__(self, jtq, cwd, timeout):
        self.timeout = timeout
        self.proc = subprocess.Popen([jtq, "--lsp"], cwd=cwd, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        self.fd = self.proc.stdout.fileno()
        self.pending = bytearray()
        self.room = bytearray()  # the receive buffer, kept across messages
        self.next_id = 0

    @staticmethod
    def frame(message):
        body = json.dumps(message).encode()
        return b"Content-Length: %d\r\n\r\n" % len(body) + body

    def send(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def _read_some(self, deadline, size=1 << 20):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([self.fd], [], [], left)[0]:
            raise RuntimeError("no message from the server in %d s" % self.timeout)
        data = os.read(self.fd, size)
        if not data:
            raise RuntimeError("the server closed its output")
        return data

    def _read_into(self, deadline, room):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([self.fd], [], [], left)[0]:
            raise RuntimeError("no message from the server in %d s" % self.timeout)
        count = os.readv(self.fd, [room])
        if not count:
            raise RuntimeError("the server closed its output")
        return count

    def read_body(self):
        """The next message's body, when it has wholly arrived, as a
        memoryview of the receive buffer: valid until the next read_body."""
        deadline = time.monotonic() + self.timeout
        while b"\r\n\r\n" not in self.pending:
            self.pending += self._read_some(deadline)
        header, _, rest = bytes(self.pending).partition(b"\r\n\r\n")
        length = None
        for line in header.split(b"\r\n"):
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value)
        if length is None:
            raise RuntimeError("a header without Content-Length: %r" % header)
        # The pipe is read straight into the kept buffer: what is timed is
        # the bytes' arrival, not copies of them nor the first touch of
        # memory taken for them.
        if len(self.room) < length:
            self.room = bytearray(length)
        body = memoryview(self.room)[:length]
        have = min(length, len(rest))
        body[:have] = rest[:have]
        self.pending = bytearray(rest[have:])
        while have < length:
            have += self._read_into(deadline, body[have:])
        return body

    def request_frame(self, method, params):
        self.next_id += 1
        return self.next_id, self.frame({"jsonrpc": "2.0", "id": self.next_id,
                                         "method": method, "params": params})

    def answer(self, id_):
        """Reads up to the answer to request `id_`; (seconds of arrival, it)."""
        while True:
            body = self.read_body()
            arrived = time.perf_counter()
            message = json.loads(bytes(body))
            if message.get("id") == id_ and "method" not in message:
                return arrived, message

    def diagnostics(self, uri, version):
        """Reads up to the diagnostics of `uri` at `version`; (arrival, count).
        The server writes a version's diagnostics after every older one."""
        while True:
            body = self.read_body()
            arrived = time.perf_counter()
            if b"textDocument/publishDiagnostics" not in bytes(body[:200]) and \
                    b"textDocument/publishDiagnostics" not in bytes(body[-2000:]):
                continue
            params = json.loads(bytes(body))["params"]
            if params["uri"] == uri and params.get("version") == version:
                return arrived, len(params["diagnostics"])

    def close(self):
        try:
            id_, data = self.request_frame("shutdown", None)
            self.send(data)
            self.answer(id_)
            self.send(self.frame({"jsonrpc": "2.0", "method": "exit"}))
            self.proc.stdin.close()
            self.proc.wait(timeout=30)
        except (OSError, RuntimeError, subprocess.TimeoutExpired):
            pass
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout):
            try:
                stream.close()
            except OSError:
                pass


def serve(jtq, folder, text, edits, slow, timeout):
    """One server's figures for `text`: (findings, open s, edit seconds,
    hover seconds, completion seconds)."""
    server = Server(jtq, folder, timeout)
    uri = "file://" + os.path.join(folder, "edited.jtq")
    try:
        id_, data = server.request_frame("initialize", {
            "processId": os.getpid(), "rootUri": "file://" + folder, "capabilities": {}})
        server.send(data)
        server.answer(id_)
        server.send(server.frame({"jsonrpc": "2.0", "method": "initialized", "params": {}}))
        opening = server.frame({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
            "textDocument": {"uri": uri, "languageId": "jtq", "version": 1, "text": text}}})
        start = time.perf_counter()
        server.send(opening)
        arrived, findings = server.diagnostics(uri, 1)
        open_s = arrived - start
        if open_s > slow:
            edits = 1
        edit_s = []
        for version in range(2, 2 + edits):
            changed = text.replace("Year-plan", "Year-plan-%d" % version, 1)
            data = server.frame({"jsonrpc": "2.0", "method": "textDocument/didChange",
                                 "params": {"textDocument": {"uri": uri, "version": version},
                                            "contentChanges": [{"text": changed}]}})
            start = time.perf_counter()
            server.send(data)
            arrived, findings = server.diagnostics(uri, version)
            edit_s.append(arrived - start)
        answers = {}
        for method, position in (("textDocument/hover", {"line": 3, "character": 8}),
                                 ("textDocument/completion", {"line": 0, "character": 15})):
            answers[method] = []
            for _ in range(max(edits, 3)):
                id_, data = server.request_frame(method, {"textDocument": {"uri": uri},
                                                          "position": position})
                start = time.perf_counter()
                server.send(data)
                arrived, message = server.answer(id_)
                if not message.get("result"):
                    raise RuntimeError("%s gave no result: %r" % (method, message))
                answers[method].append(arrived - start)
        return (findings, open_s, edit_s, answers["textDocument/hover"],
                answers["textDocument/completion"])
    finally:
        server.close()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jtq", default=default_jtq())
    parser.add_argument("--sizes", type=parse_sizes, default=parse_sizes("1e3,1e4,1e5,1e6"),
                        help="words per script (default 1e3,1e4,1e5,1e6)")
    parser.add_argument("--edits", type=int, default=6,
                        help="timed edits, hovers and completions per server (default 6)")
    parser.add_argument("--runs", type=int, default=5,
                        help="timed runs of each --check (default 5)")
    parser.add_argument("--slow", type=float, default=20,
                        help="seconds of the didOpen's diagnostics beyond which "
                        "only one edit is timed (default 20)")
    parser.add_argument("--timeout", type=float, default=900,
                        help="seconds to wait for any one message (default 900)")
    parser.add_argument("--no-machine", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    jtq = jtq_to_run(args.jtq)
    if not args.no_machine:
        print("Machine: %s." % machine())

    results = []
    for clock, label in ((False, "few findings"), (True, "many findings")):
        heading("The server, %s: edit -> diagnostics, hover and completion "
                "against `--check` of the same text" % label)
        print("Goals: edit -> diagnostics <= %.1fx the check, and linear (10x the words "
              "or the findings, whichever grew more, at most %.0fx its time); <= %d ms "
              "at 10^5 words; hover and completion <= %.1fx the check."
              % (EDIT_TO_CHECK, GROWTH_PER_10X, EDIT_AT_1E5_MS, ANSWER_TO_CHECK))
        print()
        print("| words | findings | `--check` ms | open ms | edits | edit -> diagnostics ms "
              "| x check | x per 10x | hover ms | x check | completion ms | x check |")
        print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
        previous = None
        for size in args.sizes:
            folder = tempfile.mkdtemp(prefix="jtq-bench-lsp-")
            try:
                make_schedule.write_mode_source(folder)
                text, words = make_schedule.random_schedule(size, clock)
                with open(os.path.join(folder, "edited.jtq"), "w") as f:
                    f.write(text)
                ((check_s, _),) = measure([([jtq, "--check", "edited.jtq"], None)],
                                          folder, args.runs, memory_runs=0)
                findings, open_s, edit_s, hover_s, completion_s = serve(
                    jtq, folder, text, args.edits, args.slow, args.timeout)
            finally:
                shutil.rmtree(folder, ignore_errors=True)
            edit = statistics.median(edit_s)
            hover = statistics.median(hover_s)
            completion = statistics.median(completion_s)
            edit_ok = ratio(edit, check_s) <= EDIT_TO_CHECK
            hover_ok = ratio(hover, check_s) <= ANSWER_TO_CHECK
            completion_ok = ratio(completion, check_s) <= ANSWER_TO_CHECK
            growth = ""
            if previous:
                # Linear in the text and in its findings: the time's growth
                # for ten times the larger of the two.
                grown = max(words / previous[0], findings / max(previous[2], 1))
                factor = (edit / previous[1]) / grown * 10
                growth_ok = factor <= GROWTH_PER_10X
                growth = "%.1f %s" % (factor, verdict(growth_ok))
                results.append(growth_ok)
            edit_ms = "%.1f" % (edit * 1000)
            if size == 10**5:
                fast = edit * 1000 <= EDIT_AT_1E5_MS
                edit_ms += " %s" % verdict(fast)
                results.append(fast)
            previous = (words, edit, findings)
            results += [edit_ok, hover_ok, completion_ok]
            print("| %d | %d | %.1f | %.1f | %d | %s | %.2f %s | %s | %.2f | %.3f %s "
                  "| %.2f | %.3f %s |"
                  % (words, findings, check_s * 1000, open_s * 1000, len(edit_s), edit_ms,
                     ratio(edit, check_s), verdict(edit_ok), growth, hover * 1000,
                     ratio(hover, check_s), verdict(hover_ok), completion * 1000,
                     ratio(completion, check_s), verdict(completion_ok)))
            sys.stdout.flush()
    return results


if __name__ == "__main__":
    main()
