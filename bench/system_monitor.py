#!/usr/bin/env python3
"""The system monitor's costs, measured on the running program (`quillbay serve`).

  stats    With about 300 processes running, calls `system_stats` once a second for a minute
           while `top -b -d 1` runs beside it, and compares the processor time each spent over
           that minute, read from /proc/PID/stat.
  network  Opens 2,000 TCP connections on the loopback address (this script holds both ends),
           moves a little data over each, and times `process_network` calls.

Usage: bench/system_monitor.py [stats|network|all] [--bin build/quillbay] [--seconds 60]
Everything stays on 127.0.0.1, is bounded in count and time, and is cleaned up at the end.
"""

import argparse
import json
import os
import re
import resource
import signal
import socket
import statistics
import subprocess
import sys
import time
import urllib.request

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    fields = text[text.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


class Served:
    """`quillbay serve` on a free loopback port, with its access token."""

    def __init__(self, binary):
        self.proc = subprocess.Popen([binary, "serve", "--no-open"], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline()
        m = re.search(r"http://127\.0\.0\.1:(\d+)/#token=([0-9a-f]+)", line)
        if not m:
            self.proc.kill()
            sys.exit(f"unexpected first line from serve: {line!r}")
        self.url = f"http://127.0.0.1:{m.group(1)}/call"
        self.token = m.group(2)

    def call(self, cmd, args=None):
        body = json.dumps({"cmd": cmd, "args": args or {}}).encode()
        req = urllib.request.Request(self.url, data=body, method="POST", headers={
            "Content-Type": "application/json", "X-Quillbay-Token": self.token})
        with urllib.request.urlopen(req, timeout=10) as r:
            return json.loads(r.read())

    def close(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def process_count():
    return sum(1 for n in os.listdir("/proc") if n.isdigit())


def bench_stats(binary, seconds):
    sleepers = []
    try:
        # Top the machine up to about 300 processes with idle ones of our own.
        while process_count() < 300 and len(sleepers) < 400:
            sleepers.append(subprocess.Popen(["sleep", str(seconds + 120)]))
        served = Served(binary)
        top = subprocess.Popen(["top", "-b", "-d", "1", "-n", str(seconds + 5)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.5)  # both past their start-up
        q0, t0 = cpu_seconds(served.proc.pid), cpu_seconds(top.pid)
        start = time.monotonic()
        rows = 0
        for i in range(seconds):
            answer = served.call("system_stats")
            rows = len(answer.get("result", answer).get("processes", [])) if isinstance(answer, dict) else rows
            time.sleep(max(0.0, start + i + 1 - time.monotonic()))
        q1, t1 = cpu_seconds(served.proc.pid), cpu_seconds(top.pid)
        elapsed = time.monotonic() - start
        top.kill()
        top.wait()
        served.close()
        print(f"processes running: {process_count() }  (of them ours: {len(sleepers)})")
        print(f"over {elapsed:.1f}s, {seconds} system_stats calls (table rows {rows})")
        print(f"  quillbay serve: {q1 - q0:.2f}s processor ({(q1 - q0) / elapsed * 100:.2f}% of one core)")
        print(f"  top -b -d 1   : {t1 - t0:.2f}s processor ({(t1 - t0) / elapsed * 100:.2f}% of one core)")
        ratio = (q1 - q0) / (t1 - t0) if t1 > t0 else float("inf")
        print(f"  ratio quillbay/top: {ratio:.2f}  ({'within' if q1 - q0 <= t1 - t0 else 'ABOVE'} top's cost)")
    finally:
        for p in sleepers:
            p.kill()
            p.wait()


def bench_network(binary, connections=2000, calls=20):
    need = connections * 2 + 200
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < need:
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(max(need, soft), hard), hard))
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(connections)
    port = listener.getsockname()[1]
    pairs = []
    served = None
    try:
        for _ in range(connections):
            c = socket.create_connection(("127.0.0.1", port))
            s, _ = listener.accept()
            pairs.append((c, s))
        for c, s in pairs:
            c.sendall(b"q" * 1000)
            s.recv(1000)
        served = Served(binary)
        served.call("process_network")  # the first reading sets the baseline
        times = []
        rows = []
        cpu_before = cpu_seconds(served.proc.pid)
        for _ in range(calls):
            for c, s in pairs[:100]:
                c.sendall(b"q" * 100)
                s.recv(100)
            t = time.perf_counter()
            rows = served.call("process_network")
            times.append((time.perf_counter() - t) * 1000)
            time.sleep(0.1)
        cpu_per_call = (cpu_seconds(served.proc.pid) - cpu_before) / calls * 1000
        rows = rows.get("result", rows) if isinstance(rows, dict) else rows
        own = [r for r in rows if r["pid"] == os.getpid()]
        print(f"{connections} loopback TCP connections ({connections * 2} sockets), {calls} calls")
        print(f"  process_network round trip: median {statistics.median(times):.1f} ms, "
              f"max {max(times):.1f} ms (target < 50 ms); the program's processor time "
              f"{cpu_per_call:.1f} ms per call")
        with open("/proc/loadavg") as f:
            print(f"  machine load while measuring: {f.read().split()[0]} on {os.cpu_count()} cores")
        if own:
            print(f"  this script's row: rx {own[0]['rx']} tx {own[0]['tx']} "
                  f"rx_rate {own[0]['rx_rate']} tx_rate {own[0]['tx_rate']}")
    finally:
        if served:
            served.close()
        for c, s in pairs:
            c.close()
            s.close()
        listener.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", nargs="?", default="all", choices=["stats", "network", "all"])
    ap.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "quillbay"))
    ap.add_argument("--seconds", type=int, default=60)
    a = ap.parse_args()
    if a.what in ("network", "all"):
        bench_network(a.bin)
    if a.what in ("stats", "all"):
        bench_stats(a.bin, a.seconds)


if __name__ == "__main__":
    main()
