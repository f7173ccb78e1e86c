#!/usr/bin/python3
"""The notifications' Windows side against real servers on 127.0.0.1.

Starts, in this process, SMTP servers (aiosmtpd: implicit TLS, STARTTLS, both
with login required), an HTTPS server and a few raw sockets that misbehave,
all with certificates of a test authority made now (trustme). Then runs, in
the build tree's Wine session, the assistant's `--notify-test` and the batch
tool `notify_send_tool.exe`, and checks what the servers received and what
the programs reported. Run by ctest (label wine); Debian's python:
/usr/bin/python3.
"""
import argparse
import base64
import datetime
import email
import email.policy
import http.server
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

import trustme
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

ACCOUNT = "me@example.cn"
PASSWORD = "app-Pass-7319"
RECIPIENTS = ["a@example.cn", "b@example.org"]
QUERY_KEY = "KEY5ECRET"
failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def winpath(path):
    return "Z:" + path.replace("/", "\\")


# ---------------------------------------------------------------- servers

class Mailbox:
    def __init__(self):
        self.messages = []

    async def handle_DATA(self, server, session, envelope):
        self.messages.append((envelope.mail_from, list(envelope.rcpt_tos), envelope.content))
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == ACCOUNT.encode()
          and auth_data.password == PASSWORD.encode())
    return AuthResult(success=ok, handled=False)


class SmtpServer:
    """aiosmtpd on 127.0.0.1, implicit TLS or STARTTLS, login required."""

    def __init__(self, context, implicit):
        self.box = Mailbox()
        # The client speaks TLS from the first byte on port 465 only: the
        # implicit-TLS server takes that port of the loopback (the tests run
        # as root, as the setup does).
        self.port = 465 if implicit else free_port()
        if implicit:
            with socket.socket() as probe:
                try:
                    probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                    probe.bind(("127.0.0.1", 465))
                except OSError as e:
                    raise SystemExit(f"port 465 of the loopback is not free for the mail server: {e}")
        kwargs = dict(authenticator=authenticator, auth_required=True, auth_require_tls=True)
        if implicit:
            # This aiosmtpd counts only STARTTLS as encryption; on this
            # server every byte is encrypted from the first.
            kwargs["auth_require_tls"] = False
            kwargs["ssl_context"] = context
            kwargs["server_hostname"] = "localhost"
        else:
            kwargs["tls_context"] = context
            kwargs["require_starttls"] = True
        self.controller = Controller(self.box, hostname="127.0.0.1", port=self.port, **kwargs)

    def start(self):
        try:
            self.controller.start()
        except Exception:
            # The readiness probe of an implicit-TLS server may fail although
            # the server runs; a plain connection below proves it listens.
            socket.create_connection(("127.0.0.1", self.port), 5).close()
        return self

    def stop(self):
        try:
            self.controller.stop()
        except Exception:
            pass


class Relay:
    """A TCP relay in front of a server that records what the client sent,
    to show that no secret crossed before TLS."""

    def __init__(self, target_port):
        self.target = target_port
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.port = self.sock.getsockname()[1]
        self.from_client = bytearray()
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        while True:
            try:
                client, _ = self.sock.accept()
            except OSError:
                return
            server = socket.create_connection(("127.0.0.1", self.target))
            threading.Thread(target=self.pipe, args=(client, server, True), daemon=True).start()
            threading.Thread(target=self.pipe, args=(server, client, False), daemon=True).start()

    def pipe(self, src, dst, record):
        try:
            while True:
                data = src.recv(65536)
                if not data:
                    break
                if record:
                    self.from_client += data
                dst.sendall(data)
        except OSError:
            pass
        for s in (src, dst):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


class RawServer:
    """Scripted plain SMTP: `mode` is "no-starttls" (offers login but no
    STARTTLS), "close" (closes after EHLO) or "silent" (never answers)."""

    def __init__(self, mode):
        self.mode = mode
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.port = self.sock.getsockname()[1]
        self.received = bytearray()
        self.accepted = threading.Event()
        self.release = threading.Event()
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            threading.Thread(target=self.serve, args=(conn,), daemon=True).start()

    def serve(self, conn):
        self.accepted.set()
        try:
            if self.mode == "silent":
                self.release.wait(60)
                return
            conn.sendall(b"220 raw ESMTP\r\n")
            buffer = b""
            while True:
                data = conn.recv(4096)
                if not data:
                    return
                self.received += data
                buffer += data
                while b"\r\n" in buffer:
                    line, buffer = buffer.split(b"\r\n", 1)
                    if line.upper().startswith(b"EHLO"):
                        if self.mode == "close":
                            return
                        conn.sendall(b"250-raw\r\n250 AUTH LOGIN PLAIN\r\n")
                    elif line.upper().startswith(b"QUIT"):
                        conn.sendall(b"221 bye\r\n")
                        return
                    else:
                        conn.sendall(b"502 no\r\n")
        except OSError:
            pass
        finally:
            conn.close()


class WebHandler(http.server.BaseHTTPRequestHandler):
    requests = []

    def answer(self, body):
        WebHandler.requests.append((self.command, self.path, dict(self.headers), body))
        status = 500 if self.path.startswith("/fail") else 200
        self.send_response(status)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")

    def do_GET(self):
        self.answer(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.answer(self.rfile.read(length))

    def log_message(self, *args):
        pass


def https_server(context):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), WebHandler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def server_context(cert):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    cert.configure_cert(context)
    return context


# ---------------------------------------------------------------- the Windows side

class Wine:
    def __init__(self, session, build):
        self.session, self.build = session, build

    def run(self, *args, timeout=120):
        started = time.monotonic()
        done = subprocess.run([self.session, "exec", self.build, *args], capture_output=True,
                              timeout=timeout)
        return done.returncode, time.monotonic() - started

    def start(self, *args):
        return subprocess.Popen([self.session, "exec", self.build, *args],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def mail_ini(port, password=PASSWORD, recipients=RECIPIENTS, host="localhost"):
    return (f"[邮件]\r\n服务器={host}\r\n端口={port}\r\n账号={ACCOUNT}\r\n授权码={password}\r\n"
            f"收件人={'; '.join(recipients)}\r\n")


def read_text(path):
    with open(path, "rb") as f:
        data = f.read()
    return data.decode("utf-8-sig")


def decoded_mail(raw):
    message = email.message_from_bytes(raw, policy=email.policy.default)
    return message, str(message["Subject"]), message.get_content()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--session", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--assistant", required=True)
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()
    wine = Wine(args.session, args.build)

    work = tempfile.mkdtemp(prefix="lumo-notify-")
    try:
        ca, stranger = trustme.CA(), trustme.CA()
        good = server_context(ca.issue_cert("localhost"))
        unknown = server_context(stranger.issue_cert("localhost"))
        wrong_name = server_context(ca.issue_cert("mail.example.cn"))
        expired = server_context(ca.issue_cert(
            "localhost", not_after=datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(days=2)))
        # The executables with the test authority in ca.pem beside them.
        exe = os.path.join(work, "LumoOriel.exe")
        tool = os.path.join(work, "notify_send_tool.exe")
        shutil.copy(args.assistant, exe)
        shutil.copy(args.tool, tool)
        ca.cert_pem.write_to_path(os.path.join(work, "ca.pem"))

        implicit = SmtpServer(good, implicit=True).start()
        starttls = SmtpServer(good, implicit=False).start()
        relay = Relay(starttls.port)
        web = https_server(good)
        web_port = web.server_address[1]
        try:
            run_checks(wine, work, exe, tool, ca, implicit, starttls, relay, web_port,
                       unknown, wrong_name, expired)
        finally:
            implicit.stop()
            starttls.stop()
            web.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    print("all checks passed", flush=True)
    return 0


def run_checks(wine, work, exe, tool, ca, implicit, starttls, relay, web_port,
               unknown, wrong_name, expired):
    # 1. --notify-test, port 465 and a GET webhook; UTF-8 file.
    config = os.path.join(work, "notify.ini")
    with open(config, "w", encoding="utf-8", newline="") as f:
        f.write("; notifications\r\n" + mail_ini(implicit.port) +
                f"[网址]\r\n地址=https://localhost:{web_port}/push?key={QUERY_KEY}&t={{标题}}&c={{内容}}\r\n")
    code, seconds = wine.run(exe, "--notify-test", "--config", winpath(config))
    report = read_text(os.path.join(work, "notify-test.txt")).splitlines()
    check(code == 0, f"--notify-test over 465 and https exits 0 (got {code}, {report})")
    check(report == ["邮件：已发送", "网址：已发送"], f"notify-test.txt names both channels sent: {report}")
    print(f"      --notify-test took {seconds:.1f} s, Wine's start included", flush=True)
    check(len(implicit.box.messages) == 1, "the 465 server received one mail")
    if implicit.box.messages:
        sender, rcpts, raw = implicit.box.messages[0]
        message, subject, body = decoded_mail(raw)
        check(sender == ACCOUNT and rcpts == RECIPIENTS, f"envelope: {sender} -> {rcpts}")
        check(subject == "Lumo 助手：测试通知", f"decoded subject: {subject}")
        check("测试通知" in body, f"decoded body: {body!r}")
        check(message["Date"] is not None and message["Message-ID"] is not None, "Date and Message-ID")
        check(b"=?UTF-8?B?" in raw and message["Content-Transfer-Encoding"] == "base64",
              "encoded-word subject and base64 body")
        check(PASSWORD.encode() not in raw, "the password is not in the mail")
    text = read_text(config)
    check(f"授权码={PASSWORD}" not in text and "授权码=dpapi:" in text,
          "the clear password was replaced by its protected form")
    check(text.startswith("; notifications\r\n[邮件]\r\n服务器=localhost"), "the rest of the file unchanged")
    gets = [r for r in WebHandler.requests if r[0] == "GET"]
    check(len(gets) == 1, "the web server received one GET")
    if gets:
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(gets[0][1]).query)
        check(query.get("t") == ["Lumo 助手：测试通知"] and query.get("key") == [QUERY_KEY],
              f"GET placeholders percent-encoded: {query}")

    # 2. --notify-test again: the protected password is read back.
    implicit.box.messages.clear()
    code, _ = wine.run(exe, "--notify-test", "--config", winpath(config))
    check(code == 0 and len(implicit.box.messages) == 1, "the protected password works on the next read")

    # 3. STARTTLS on another port, through a relay that sees the client's
    #    bytes; a GBK file.
    gbk = os.path.join(work, "gbk", "notify.ini")
    os.makedirs(os.path.dirname(gbk))
    with open(gbk, "wb") as f:
        f.write(mail_ini(relay.port).encode("gbk") + "[事件]\r\n日报=0\r\n".encode("gbk"))
    code, _ = wine.run(exe, "--notify-test", "--config", winpath(gbk))
    report = read_text(os.path.join(work, "gbk", "notify-test.txt")).splitlines()
    check(code == 0 and report == ["邮件：已发送"], f"STARTTLS with a GBK file: {code} {report}")
    check(len(starttls.box.messages) == 1, "the STARTTLS server received one mail")
    sent = bytes(relay.from_client)
    plain_part = sent.split(b"STARTTLS\r\n", 1)[0]
    check(b"STARTTLS\r\n" in sent and b"AUTH" not in plain_part, "no AUTH before STARTTLS")
    check(PASSWORD.encode() not in sent and base64.b64encode(PASSWORD.encode()) not in sent,
          "the password never crossed unencrypted")
    with open(gbk, "rb") as f:
        gbk_text = f.read().decode("gbk")
    check("授权码=dpapi:" in gbk_text and "[事件]\r\n日报=0" in gbk_text, "the GBK file stays GBK, protected")

    # 4. The batch: escaping and every fault, one start of the tool.
    no_tls = RawServer("no-starttls")
    closing = RawServer("close")
    silent = RawServer("silent")
    bad = [SmtpServer(context, implicit=False).start() for context in (unknown, expired, wrong_name)]
    try:
        jobs = []
        special = "A&B \"验证码\"\n第二行"

        def job(name, ini, title="Lumo 测试", content="内容"):
            path = os.path.join(work, "jobs", name)
            os.makedirs(path, exist_ok=True)
            with open(os.path.join(path, "notify.ini"), "w", encoding="utf-8", newline="") as f:
                f.write(ini)
            with open(os.path.join(path, "message"), "wb") as f:
                f.write(title.encode() + b"\0" + content.encode())
            jobs.append(name)
            return f"{winpath(os.path.join(path, 'notify.ini'))}\t{winpath(os.path.join(path, 'message'))}"

        url = f"https://localhost:{web_port}"
        lines = [
            job("get", f"[网址]\r\n地址={url}/get?t={{标题}}&c={{内容}}\r\n", special, "内容 & more"),
            job("post", f"[网址]\r\n地址={url}/post?key={QUERY_KEY}\r\n"
                        "正文={\"title\":\"{标题}\",\"text\":\"{内容}\"}\r\n", special, "第一行\n\"引号\""),
            job("status", f"[网址]\r\n地址={url}/fail?key={QUERY_KEY}\r\n"),
            job("no-starttls", mail_ini(no_tls.port)),
            job("unknown-ca", mail_ini(bad[0].port)),
            job("expired", mail_ini(bad[1].port)),
            job("wrong-name", mail_ini(bad[2].port)),
            job("wrong-password", mail_ini(implicit.port, password="wrong")),
            job("recipient", mail_ini(implicit.port)),
            job("closed", mail_ini(closing.port)),
            job("refused", mail_ini(free_port())),
            job("silent", mail_ini(silent.port)),
            job("undecryptable", mail_ini(implicit.port, password="dpapi:AAAAAAAA")),
        ]
        jobs_file = os.path.join(work, "jobs.txt")
        with open(jobs_file, "w", encoding="utf-8", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
        results_file = os.path.join(work, "results.txt")
        implicit.box.messages.clear()
        WebHandler.requests.clear()
        code, _ = wine.run(tool, winpath(jobs_file), winpath(results_file), timeout=180)
        check(code == 0, f"the batch tool ran (exit {code})")
        results = {}
        for line in read_text(results_file).splitlines():
            index, channel, result = line.split("\t", 2)
            results.setdefault(jobs[int(index)], []).append((channel, result))
    finally:
        silent.release.set()
        for server in bad:
            server.stop()

    def result(name):
        return " / ".join(r for _, r in results.get(name, [])) or "(none)"

    requests = {urllib.parse.urlsplit(r[1]).path: r for r in WebHandler.requests}
    check(result("get") == "sent" and "/get" in requests, f"GET with a special title: {result('get')}")
    if "/get" in requests:
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(requests["/get"][1]).query)
        check(query.get("t") == [special] and query.get("c") == ["内容 & more"], f"GET query: {query}")
    check(result("post") == "sent" and "/post" in requests, f"JSON POST: {result('post')}")
    if "/post" in requests:
        _, _, headers, body = requests["/post"]
        check(headers.get("Content-Type") == "application/json; charset=utf-8", f"POST type {headers}")
        try:
            parsed = json.loads(body.decode("utf-8"))
        except ValueError:
            parsed = None
        check(parsed == {"title": special, "text": "第一行\n\"引号\""}, f"POST body escaped for JSON: {body!r}")
    expectations = [
        ("status", "HTTP 状态 500"),
        ("no-starttls", "STARTTLS"),
        ("unknown-ca", "签发机构不受信任"),
        ("expired", "已过期"),
        ("wrong-name", "不属于 localhost"),
        ("wrong-password", "登录被拒绝"),
        ("closed", "断开"),
        ("refused", "无法连接服务器"),
        ("silent", "超时"),
        ("undecryptable", "授权码无法解密，请重新填写"),
    ]
    for name, words in expectations:
        text = result(name)
        check(words in text, f"{name}: {text}")
    everything = read_text(results_file)
    check(QUERY_KEY not in everything and PASSWORD not in everything and "wrong" not in everything,
          "no query key and no password in any result line")
    check(b"AUTH" not in bytes(no_tls.received) and PASSWORD.encode() not in bytes(no_tls.received)
          and base64.b64encode(PASSWORD.encode()) not in bytes(no_tls.received),
          "a server without STARTTLS got no login")
    check(result("recipient") == "sent" and len(implicit.box.messages) == 1,
          "a good job among the faults is sent")

    # 5. The worker's queue while a send hangs: every Post returns at once,
    #    the oldest notices beyond 50 are dropped with a count, a second
    #    captcha within five minutes is held back.
    hanging = RawServer("silent")
    queue_dir = os.path.join(work, "queue")
    os.makedirs(queue_dir)
    queue_ini = os.path.join(queue_dir, "notify.ini")
    with open(queue_ini, "w", encoding="utf-8") as f:
        f.write(f"[网址]\n地址=http://127.0.0.1:{hanging.port}/hook?key={QUERY_KEY}\n")
    gate = os.path.join(queue_dir, "gate")
    log_file = os.path.join(queue_dir, "log.txt")
    process = wine.start(tool, winpath(queue_ini), winpath(log_file), "queue", "52", winpath(gate))
    try:
        check(hanging.accepted.wait(60), "the first notice's send reached the hanging server")
        open(gate, "w").close()
        deadline = time.monotonic() + 60
        posted = False
        while time.monotonic() < deadline and not posted:
            posted = os.path.exists(log_file) and "log\tposted" in read_text(log_file)
            time.sleep(0.1)
        check(posted and not hanging.release.is_set(), "all posts returned while the send still hung")
        hanging.release.set()
        process.wait(timeout=60)
    finally:
        hanging.release.set()
        if process.poll() is None:
            process.kill()
    log = [line.split("\t", 1)[1] for line in read_text(log_file).splitlines()]
    # Two for the 52 posts beyond the 50 places, one more when the failed
    # first notice comes back for its retry.
    check("]通知队列已满，丢弃最早的 3 条" in log, f"the queue dropped the 3 oldest: {log}")
    failed = [line for line in log if line.startswith("]通知发送失败：")]
    check(len(failed) == 1 and QUERY_KEY not in failed[0], f"one failure line, no query: {failed}")


if __name__ == "__main__":
    sys.exit(main())
