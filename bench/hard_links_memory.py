#!/usr/bin/env python3
"""Peak memory of a scan, a measure and a removal's count over a tree full of hard links.

Makes (once) a tree of FILES entries in 1,000 folders, of which LINKED files have a second
name in another folder (so 2 × LINKED of the entries are names of files with several), then
runs `quillbay call scan_directory` on it under `/usr/bin/time -v` and prints the wall time, the
peak resident size and the scan's total next to `du -sb` less the folders' own entries.
The files are empty but for the linked ones (4,096 bytes each), so the tree costs inodes, not
disk. Target: under 64 MB peak for 1,000,000 entries with 100,000 linked files.

Usage: bench/hard_links_memory.py [--bin build/quillbay] [--files 1000000] [--linked 100000]
                                  [--tree /tmp/quillbay-links-tree]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import tempfile

FOLDERS = 1000


def make_tree(path, files, linked):
    marker = os.path.join(path, ".complete")
    want = f"{files} {linked}"
    if os.path.exists(marker):
        with open(marker) as f:
            if f.read().strip() == want:
                return
    shutil.rmtree(path, ignore_errors=True)
    print(f"making {files} entries ({linked} files with two names) in {path} ...", flush=True)
    for d in range(FOLDERS):
        os.makedirs(os.path.join(path, f"d{d:04d}"))
    plain = files - 2 * linked
    block = b"x" * 4096
    for i in range(linked):
        first = os.path.join(path, f"d{i % FOLDERS:04d}", f"shared{i:07d}.bin")
        with open(first, "wb") as f:
            f.write(block)
        os.link(first, os.path.join(path, f"d{(i + 1) % FOLDERS:04d}", f"again{i:07d}.bin"))
    for i in range(plain):
        open(os.path.join(path, f"d{i % FOLDERS:04d}", f"f{i:07d}.txt"), "wb").close()
    with open(marker, "w") as f:
        f.write(want)


def timed(cmd, env):
    out = subprocess.run(["/usr/bin/time", "-v", *cmd], capture_output=True, text=True, env=env,
                         check=True)
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", out.stderr).group(1))
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", out.stderr).group(1)
    return out.stdout, peak / 1024, wall


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default="build/quillbay")
    ap.add_argument("--files", type=int, default=1_000_000)
    ap.add_argument("--linked", type=int, default=100_000)
    ap.add_argument("--tree", default="/tmp/quillbay-links-tree")
    args = ap.parse_args()
    make_tree(args.tree, args.files, args.linked)

    home = tempfile.mkdtemp(prefix="quillbay-bench-home-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_CACHE_HOME=os.path.join(home, "cache"))
    try:
        out, peak, wall = timed([args.bin, "call", "scan_directory",
                                 json.dumps({"path": args.tree})], env)
        tree = json.loads(out)["tree"]
        du = int(subprocess.run(["du", "-sb", args.tree], capture_output=True, text=True,
                                check=True).stdout.split()[0])
        sizes = subprocess.run(["find", args.tree, "-type", "d", "-printf", "%s\\n"],
                               capture_output=True, text=True, check=True).stdout.split()
        folders, folder_bytes = len(sizes), sum(int(x) for x in sizes)
        print(f"scan_directory: {wall} wall, {peak:.1f} MB peak")
        print(f"scan total {tree['size']} bytes, frees {tree.get('frees')}; "
              f"du -sb {du} less {folders} folders' {folder_bytes} = {du - folder_bytes}")
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
