"""pcbnames edit --no-browser started for a test: its address, and its end."""

import os
import re
import subprocess
import urllib.parse


class EditorServer:
    """The server of "pcbnames edit --no-browser FILE", started by command
    (the tool, or a runner and the tool) in FILE's folder, with FILE's name
    alone, which the Windows build under Wine takes as the Linux one does;
    stopped when the test leaves."""

    def __init__(self, command, path):
        self.process = subprocess.Popen(
            command + ["edit", "--no-browser", os.path.basename(path)],
            cwd=os.path.dirname(path),
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=True,
        )
        line = self.process.stdout.readline()
        match = re.match(r"pcbnames edit: (http://\S+)", line)
        if not match:
            self.stop()
            raise AssertionError("no address printed: %r %r" % (line, self.process.stderr.read()))
        self.address = match.group(1)
        parts = urllib.parse.urlsplit(self.address)
        self.host = parts.hostname
        self.port = parts.port
        self.path = parts.path  # "/TOKEN/"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
