"""A save of the editor stopped by a signal: strace delivers it as the
temporary file is put on the disk (its first fsync), in whichever of the
server's threads saves. The writing removes the temporary file and the signal
stops the server as it says; the file stays as it was, and nothing else is
left beside it.

Usage: stopped_save_test.py SIGNAL PCBNAMES   (SIGNAL: INT, TERM or HUP)"""

import http.client
import json
import os
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from editor_server import EditorServer  # noqa: E402

ORIGINAL = b'{"1": {"en": "Short", "cn": "\xe7\x9f\xad\xe8\xb7\xaf"}}\n'


def post(server, name, body):
    connection = http.client.HTTPConnection(server.host, server.port, timeout=30)
    connection.request("POST", server.path + "api/" + name, json.dumps(body),
                       {"Host": "%s:%d" % (server.host, server.port)})
    response = connection.getresponse()
    answer = json.loads(response.read())
    connection.close()
    return answer


def main():
    name, pcbnames = sys.argv[1], os.path.abspath(sys.argv[2])
    number = getattr(signal, "SIG" + name)
    if subprocess.run(["strace", "-qq", "-o", "/dev/null", "true"]).returncode != 0:
        print("strace cannot trace here; skipped")
        return
    tracer = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync",
              "-e", "inject=fsync:signal=%s:when=1" % name]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "names.json")
        with open(path, "wb") as file:
            file.write(ORIGINAL)
        with EditorServer(tracer + [pcbnames], path) as server:
            review = post(server, "review", {})
            try:
                post(server, "save", {"against": review["against"]})
                raise AssertionError("the save was answered; the signal did not stop it")
            except (ConnectionError, http.client.HTTPException):
                pass
            status = server.process.wait(timeout=30)
        if status not in (-number, 128 + number):
            raise AssertionError("the server ended with %d, not by SIG%s" % (status, name))
        with open(path, "rb") as file:
            if file.read() != ORIGINAL:
                raise AssertionError("the file changed")
        left = sorted(os.listdir(folder))
        if left != ["names.json"]:
            raise AssertionError("left beside the file: %r" % left)
    print("ok:", name)


if __name__ == "__main__":
    main()
