"""A small client of the language protocol, for the tests of `jtq --lsp`.

LspClient starts the server (through an emulator such as wine when given),
frames messages with Content-Length, and reads what the server sends: the
answers to its requests and the notifications, which it keeps in order.
"""

import json
import os
import select
import subprocess
import time


class LspError(Exception):
    pass


class LspClient:
    def __init__(self, command, cwd=None, timeout=30, env=None):
        self.timeout = timeout
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd, env=env)
        self.buffer = bytearray()  # read but not yet taken, grown in place
        self.next_id = 0
        self.notifications = []  # (method, params), in the order received

    # -- writing -------------------------------------------------------

    def send_raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def send(self, message):
        body = json.dumps(message).encode()
        self.send_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def request(self, method, params=None):
        """Sends a request and returns the whole response to it."""
        self.next_id += 1
        message = {"jsonrpc": "2.0", "id": self.next_id, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)
        return self.response(self.next_id)

    # -- reading -------------------------------------------------------

    def _fill(self, deadline, size=1 << 16):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise LspError("no message from the server in time")
        ready, _, _ = select.select([self.proc.stdout], [], [], remaining)
        if not ready:
            raise LspError("no message from the server in time")
        data = os.read(self.proc.stdout.fileno(), size)
        if not data:
            raise LspError("the server closed its output")
        self.buffer += data

    def read_message(self):
        """The next message that the server sends, parsed. Each byte is
        read once and searched once: a large message costs its size."""
        deadline = time.monotonic() + self.timeout
        searched = 0
        while True:
            end = self.buffer.find(b"\r\n\r\n", max(0, searched - 3))
            if end >= 0:
                break
            searched = len(self.buffer)
            self._fill(deadline)
        header = bytes(self.buffer[:end])
        length = None
        for line in header.split(b"\r\n"):
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        if length is None:
            raise LspError("a header without Content-Length: %r" % header)
        start = end + 4
        while len(self.buffer) < start + length:
            self._fill(deadline, max(1 << 16, start + length - len(self.buffer)))
        body = bytes(self.buffer[start:start + length])
        del self.buffer[:start + length]
        return json.loads(body)

    def _keep(self, message):
        """Keeps `message` when it is a notification (or a request of the
        server's); False when it is a response."""
        if "method" not in message:
            return False
        self.notifications.append((message["method"], message.get("params")))
        return True

    def response(self, id_):
        """Reads up to the response with `id_`, keeping notifications."""
        while True:
            message = self.read_message()
            if self._keep(message):
                continue
            if message.get("id") == id_:
                return message
            raise LspError("an unexpected message: %r" % message)

    def next_response(self):
        """The next response, whatever its id, keeping notifications."""
        while True:
            message = self.read_message()
            if not self._keep(message):
                return message

    def drain(self, quiet=0.5):
        """Reads and keeps every message that comes until none has come for
        `quiet` seconds."""
        while True:
            if b"\r\n\r\n" not in self.buffer:
                ready, _, _ = select.select([self.proc.stdout], [], [], quiet)
                if not ready:
                    return
            message = self.read_message()
            if not self._keep(message):
                raise LspError("an unexpected response: %r" % message)

    def notification(self, method, match=lambda params: True):
        """The first kept or coming notification `method` whose params
        `match`, taken out of the kept ones."""
        while True:
            for i, (name, params) in enumerate(self.notifications):
                if name == method and match(params):
                    del self.notifications[i]
                    return params
            message = self.read_message()
            if not self._keep(message):
                raise LspError("an unexpected response: %r" % message)

    def diagnostics(self, uri):
        """The next diagnostics published for `uri`."""
        return self.notification("textDocument/publishDiagnostics",
                                 lambda p: p["uri"] == uri)["diagnostics"]

    # -- lifecycle -----------------------------------------------------

    def initialize(self, root_uri=None, capabilities=None):
        answer = self.request("initialize", {"processId": os.getpid(),
                                             "rootUri": root_uri,
                                             "capabilities": capabilities or {}})
        self.notify("initialized", {})
        return answer

    def open(self, uri, text, version=1):
        self.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri, "languageId": "jtq", "version": version, "text": text}})

    def change(self, uri, text, version):
        self.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version},
            "contentChanges": [{"text": text}]})

    def wait(self, timeout=None):
        """Closes the server's input and returns its exit status."""
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        status = self.proc.wait(timeout=timeout or self.timeout)
        self.proc.stdout.close()
        self.proc.stderr.close()
        return status

    def kill(self):
        """Ends the server: first by closing its input, after which it
        ends by itself, then by force."""
        if self.proc.poll() is None:
            try:
                self.proc.stdin.close()
                self.proc.wait(timeout=10)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            try:
                stream.close()
            except BrokenPipeError:
                pass
