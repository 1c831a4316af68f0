"""The refusals of the editor's server, without a browser: a request without
the session's token, with a foreign Host or Origin, or with a body too large,
and the headers that keep the page to its own resources.

Usage: security_test.py CASE COMMAND...   (COMMAND: the tool, or a runner and
the tool, such as cmake/wine-run pcbnames.exe)"""

import http.client
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from editor_server import EditorServer  # noqa: E402


def request(server, method, path, headers=None, body=None):
    connection = http.client.HTTPConnection(server.host, server.port, timeout=30)
    connection.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
    sent = {"Host": "%s:%d" % (server.host, server.port)}
    sent.update(headers or {})
    for name, value in sent.items():
        if value is not None:
            connection.putheader(name, value)
    data = body.encode() if isinstance(body, str) else body
    if data is not None:
        connection.putheader("Content-Length", str(len(data)))
    connection.endheaders(data)
    response = connection.getresponse()
    answer = (response.status, dict(response.getheaders()), response.read())
    connection.close()
    return answer


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


STATE = "api/state"


def answers_with_token(server):
    status, headers, body = request(server, "GET", server.path)
    expect(status == 200, "the page: %d" % status)
    policy = headers.get("Content-Security-Policy", "")
    expect("default-src 'none'" in policy and "script-src 'self'" in policy, policy)
    expect("Access-Control-Allow-Origin" not in headers, "no CORS")
    expect(b"<script src=\"editor.js\"" in body, "the page's own script")
    status, _, body = request(server, "POST", server.path + STATE, {"Origin": server.address[:-len(server.path)]}, "{}")
    expect(status == 200 and "rows" in json.loads(body), "the state from the page's origin: %d" % status)


def refuses_without_token(server):
    for path in ["/", "/" + STATE, "/api/state", server.path[:-2] + "/" + STATE, "/../" + server.path]:
        status, _, _ = request(server, "POST", path, body="{}")
        expect(status == 404, "%s answered %d" % (path, status))


def refuses_foreign_host(server):
    for host in ["evil.example:%d" % server.port, "127.0.0.1.evil.example:%d" % server.port,
                 "127.0.0.1:%d" % (server.port + 1), None]:
        status, _, _ = request(server, "POST", server.path + STATE, {"Host": host}, "{}")
        expect(status == 403, "Host %s answered %d" % (host, status))


def refuses_foreign_origin(server):
    for origin in ["http://evil.example", "null", "https://127.0.0.1:%d" % server.port,
                   "http://127.0.0.1:%d.evil.example" % server.port]:
        status, headers, _ = request(server, "POST", server.path + STATE, {"Origin": origin}, "{}")
        expect(status == 403, "Origin %s answered %d" % (origin, status))
        expect("Access-Control-Allow-Origin" not in headers, "no CORS")


def refuses_large_body(server):
    status, _, _ = request(server, "POST", server.path + "api/edit", body="x" * (2 << 20))
    expect(status == 413, "a body of 2 MiB answered %d" % status)


def serves_file_alone(server):
    for name in ["../../etc/passwd", "%2e%2e/%2e%2e/etc/passwd", "..%2fCMakeLists.txt"]:
        status, _, body = request(server, "GET", server.path + name)
        expect(status == 404, "%s answered %d" % (name, status))


CASES = {
    "answers_with_token": answers_with_token,
    "refuses_without_token": refuses_without_token,
    "refuses_foreign_host": refuses_foreign_host,
    "refuses_foreign_origin": refuses_foreign_origin,
    "refuses_large_body": refuses_large_body,
    "serves_file_alone": serves_file_alone,
}


def main():
    case, command = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "names.json")
        with open(path, "wb") as file:
            file.write(b'{"1": {"en": "Short", "cn": "\xe7\x9f\xad\xe8\xb7\xaf"}}\n')
        with EditorServer(command, path) as server:
            CASES[case](server)
    print("ok:", case)


if __name__ == "__main__":
    main()
