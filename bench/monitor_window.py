#!/usr/bin/env python3
"""What the real window costs on each view, beside `top -b -d 1` over the same time.

Starts the program's window (GTK + WebKitGTK, software rendering) under a virtual X server on an
empty throw-away home, waits for the page, and measures SECONDS of the Storage view at rest; then
clicks the System tab (X's test extension, through ctypes: nothing to install) and measures the
System view, then each pane named in --panes (clicked in the sidebar). Each span reads the
processor time (utime + stime from /proc) of the program and every process below it (the web
view's processes), while `top -b -d 1` runs over the same span and is read the same way.

  bench/monitor_window.py [--seconds 30] [--panes processor,all] [QUILLBAY_BIN=build/quillbay]

The clicks assume the window at the top left of a 1400x900 screen at its 1280x820 size (no window
manager under Xvfb moves it) and the page's layout at that size; --tab and --jump move them.
"""
import argparse
import ctypes
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TICKS = os.sysconf("SC_CLK_TCK")


def stat_fields(pid):
    try:
        text = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return None
    return text[text.rindex(")") + 2 :].split()


def cpu_seconds(pid):
    f = stat_fields(pid)
    return (int(f[11]) + int(f[12])) / TICKS if f else 0.0


def descendants(top):
    children = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            f = stat_fields(name)
            if f:
                children.setdefault(int(f[1]), []).append(int(name))
    out, queue = [], [top]
    while queue:
        for c in children.get(queue.pop(), []):
            out.append(c)
            queue.append(c)
    return out


def comm(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return ""


class Pointer:
    """Clicks through X's test extension."""

    def __init__(self, display):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.d = self.x11.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit(f"cannot open display {display}")

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self.x11.XFlush(self.d)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x11.XFlush(self.d)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seconds", type=float, default=30)
    ap.add_argument("--panes", default="processor,all")
    ap.add_argument("--tab", default="224,55", help="the System tab, x,y in the window")
    ap.add_argument("--jump", default="processor=136,325;all=136,440", help="the sidebar's pane buttons")
    args = ap.parse_args()
    binary = os.environ.get("QUILLBAY_BIN", str(ROOT / "build" / "quillbay"))
    base = Path(tempfile.mkdtemp(prefix="quillbay-bench-window-"))
    for sub in ("home", "cache", "config", "data", "runtime"):
        (base / sub).mkdir()
    os.chmod(base / "runtime", 0o700)
    env = {
        "PATH": "/usr/bin:/bin",
        "HOME": str(base / "home"),
        "XDG_CACHE_HOME": str(base / "cache"),
        "XDG_CONFIG_HOME": str(base / "config"),
        "XDG_DATA_HOME": str(base / "data"),
        "XDG_RUNTIME_DIR": str(base / "runtime"),
        "NO_AT_BRIDGE": "1",
    }
    where = base / "display"
    runner = subprocess.Popen(
        ["xvfb-run", "-a", "-s", "-screen 0 1400x900x24", "sh", "-c",
         f'printf "%s\\n%s\\n" "$DISPLAY" "$XAUTHORITY" > "{where}"; exec "{binary}"'],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        for _ in range(100):
            if where.exists() and len(where.read_text().splitlines()) == 2:
                break
            time.sleep(0.1)
        display, xauthority = where.read_text().splitlines()
        os.environ["XAUTHORITY"] = xauthority
        program = None
        for _ in range(100):
            program = next((p for p in descendants(runner.pid) if comm(p) == "quillbay"), None)
            if program:
                break
            time.sleep(0.1)
        if not program:
            raise SystemExit("the program did not start")
        time.sleep(8)  # the page loads and draws
        pointer = Pointer(display)
        pointer.move(1390, 890)
        load = lambda: Path("/proc/loadavg").read_text().split()[:3]
        print(f"{args.seconds:.0f}s per view; window pid {program}; load {' '.join(load())}")

        def measure(label):
            tree = [program, *descendants(program)]
            before = {p: cpu_seconds(p) for p in tree}
            top = subprocess.Popen(["top", "-b", "-d", "1"], stdout=subprocess.DEVNULL)
            time.sleep(args.seconds)
            top_used = cpu_seconds(top.pid)
            top.terminate()
            top.wait()
            used = 0.0
            split = {}
            for p in set(tree) | set(descendants(program)) | {program}:
                part = max(0.0, cpu_seconds(p) - before.get(p, 0.0))
                used += part
                split[comm(p) or "gone"] = split.get(comm(p) or "gone", 0.0) + part
            pct = lambda s: f"{s / args.seconds * 100:.2f}%"
            ratio = f"{used / top_used:.2f}" if top_used > 0 else "-"
            print(f"{label:<34} window {pct(used):>7}  top {pct(top_used):>6}  ×top {ratio:>5}"
                  f"  (load {' '.join(load())})")
            print(" " * 35 + ", ".join(f"{n} {pct(s)}" for n, s in sorted(split.items())))

        measure("Storage view at rest")
        pointer.click(*map(int, args.tab.split(",")))
        pointer.move(1390, 890)
        time.sleep(5)
        measure("System view (overview)")
        jumps = dict(j.split("=") for j in args.jump.split(";"))
        for pane in filter(None, args.panes.split(",")):
            pointer.click(*map(int, jumps[pane].split(",")))
            pointer.move(1390, 890)
            time.sleep(5)
            measure(f"System view ({pane} pane)")
    finally:
        os.killpg(runner.pid, 15)
        runner.wait()
        subprocess.run(["rm", "-rf", str(base)])


if __name__ == "__main__":
    sys.exit(main())
