#!/usr/bin/env python3
"""`application_icons` with very long key lists, and the monitor beside it, through `quillbay serve`.

Starts `quillbay serve` with a throw-away home holding ENTRIES menu entries of hand-installed
programs (`~/.local/share/applications`, each starting /opt/quillbay-bench-appN/run) and, for the
first of them, a 200 KiB SVG icon in `~/.local/share/icons`; the machine's own menu entries,
package database and icon folders are read as well. Then:

  distinct   sends CALLS calls at once (default 5: more than the monitor's pool has threads),
             each with KEYS distinct keys (half program folders, half package names, none of
             them installed), while `system_stats` is called every 100 ms; prints how long the
             icon calls took and the slowest `system_stats` answer meanwhile.
  spellings  sends one call with 1,000 spellings of the first program's folder (trailing
             slashes), and prints the answer's size and the program's resident size after it.

Usage: bench/icons_beside_monitor.py [--bin build/quillbay] [--keys 20000] [--entries 300]
                                    [--calls 5]
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request


class Served:
    def __init__(self, binary, env):
        self.proc = subprocess.Popen([binary, "serve", "--no-open"], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, env=env)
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
        with urllib.request.urlopen(req, timeout=600) as r:
            return r.read()

    def close(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default="build/quillbay")
    ap.add_argument("--keys", type=int, default=20000)
    ap.add_argument("--entries", type=int, default=300)
    ap.add_argument("--calls", type=int, default=5)
    a = ap.parse_args()
    home = tempfile.mkdtemp(prefix="quillbay-bench-home-")
    menu = os.path.join(home, ".local/share/applications")
    os.makedirs(menu)
    for i in range(a.entries):
        with open(os.path.join(menu, f"bench-app{i}.desktop"), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Bench {i}\n"
                    f"Icon=quillbay-bench-app{i}\nExec=/opt/quillbay-bench-app{i}/run %U\n")
    icons = os.path.join(home, ".local/share/icons/hicolor/scalable/apps")
    os.makedirs(icons)
    with open(os.path.join(icons, "quillbay-bench-app0.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg">' + " " * (200 << 10) + "</svg>")
    served = Served(a.bin, {"PATH": "/usr/bin:/bin", "HOME": home})
    try:
        served.call("system_stats")
        half = a.keys // 2
        keys = [f"/opt/quillbay-bench-app{i}" for i in range(half)]
        keys += [f"quillbay-bench-package{i}" for i in range(a.keys - half)]
        slowest = 0.0
        stats_calls = 0
        done = threading.Event()

        def monitor():
            nonlocal slowest, stats_calls
            while not done.is_set():
                t0 = time.monotonic()
                served.call("system_stats")
                slowest = max(slowest, time.monotonic() - t0)
                stats_calls += 1
                time.sleep(0.1)

        watcher = threading.Thread(target=monitor)
        watcher.start()
        t0 = time.monotonic()
        answers = [None] * a.calls

        def icons(n):
            answers[n] = served.call("application_icons", {"paths": keys})

        callers = [threading.Thread(target=icons, args=(n,)) for n in range(a.calls)]
        for c in callers:
            c.start()
        for c in callers:
            c.join()
        took = time.monotonic() - t0
        done.set()
        watcher.join()
        print(f"{a.bin}")
        print(f"distinct: {a.calls} calls of {a.keys} keys answered in {took:.2f} s "
              f"({len(answers[0])} B each); {stats_calls} system_stats meanwhile, slowest "
              f"{slowest * 1000:.0f} ms")

        spellings = ["/opt/quillbay-bench-app0" + "/" * i for i in range(1, 1001)]
        t0 = time.monotonic()
        answer = served.call("application_icons", {"paths": spellings})
        took = time.monotonic() - t0
        print(f"spellings: 1000 keys answered in {took:.2f} s, {len(answer)} B; resident "
              f"{resident_mb(served.proc.pid):.1f} MB")
    finally:
        served.close()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
