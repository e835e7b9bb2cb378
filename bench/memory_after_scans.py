#!/usr/bin/env python3
"""The program's memory after many big calls through `quillbay serve`.

Makes (once) a folder holding FOLDERS empty subfolders, starts `quillbay serve` with an empty
throw-away home, reads its resident size once it has answered a first call, then calls
`scan_developer_junk` on that folder SCANS times, reading the resident size after each answer
until it settles (the program hands memory back once it has answered).
It prints the sizes and the growth over the first reading; the target is that the program comes
back to within 100 MB of where it started, however many scans it answered.

Usage: bench/memory_after_scans.py [--bin build/quillbay] [--folders 1000000] [--scans 12]
                                   [--tree /tmp/quillbay-bench-flat] [--env NAME=VALUE ...]
`--env` adds to the program's environment (for example MALLOC_ARENA_MAX=1, for comparison).
Everything stays on 127.0.0.1; the program is stopped at the end.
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
import time
import urllib.request


def make_flat_tree(path, folders):
    marker = os.path.join(path, ".complete")
    if os.path.exists(marker):
        with open(marker) as f:
            if f.read().strip() == str(folders):
                return
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    print(f"making {folders} folders in {path} ...", flush=True)
    for i in range(folders):
        os.mkdir(os.path.join(path, f"d{i:07d}"))
    with open(marker, "w") as f:
        f.write(str(folders))


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Served:
    """`quillbay serve` on a free loopback port, with its access token."""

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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default="build/quillbay")
    ap.add_argument("--folders", type=int, default=1_000_000)
    ap.add_argument("--scans", type=int, default=12)
    ap.add_argument("--tree", default="/tmp/quillbay-bench-flat")
    ap.add_argument("--env", action="append", default=[])
    a = ap.parse_args()

    make_flat_tree(a.tree, a.folders)
    home = tempfile.mkdtemp(prefix="quillbay-bench-home-")
    env = {"PATH": "/usr/bin:/bin", "HOME": home}
    for e in a.env:
        name, _, value = e.partition("=")
        env[name] = value
    served = Served(a.bin, env)
    try:
        served.call("platform")
        start = resident_mb(served.proc.pid)
        extra = " ".join(a.env) or "(nothing added)"
        print(f"{a.bin}, environment {extra}, {a.folders} folders, {a.scans} scans")
        print(f"after start-up: {start:8.1f} MB")
        peak = start
        for i in range(1, a.scans + 1):
            t0 = time.monotonic()
            answer = served.call("scan_developer_junk", {"root": a.tree})
            took = time.monotonic() - t0
            # The program hands memory back once it has answered, which takes a moment with a
            # large heap: read until the size has not moved for three seconds.
            answered_at = time.monotonic()
            high = now = resident_mb(served.proc.pid)
            steady_since = answered_at
            while time.monotonic() - answered_at < 30:
                time.sleep(0.25)
                before, now = now, resident_mb(served.proc.pid)
                high = max(high, now)
                if abs(now - before) >= 1:
                    steady_since = time.monotonic()
                elif time.monotonic() - steady_since >= 3:
                    break
            settled = steady_since - answered_at
            peak = max(peak, high)
            print(f"after scan {i:2d}: {now:8.1f} MB  (+{now - start:7.1f})  scan {took:6.1f} s  "
                  f"settled after {settled:4.1f} s  answer {len(answer)} B", flush=True)
        end = resident_mb(served.proc.pid)
        print(f"growth after {a.scans} scans: {end - start:.1f} MB (target < 100 MB); "
              f"highest reading once answered {peak:.1f} MB")
    finally:
        served.close()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
