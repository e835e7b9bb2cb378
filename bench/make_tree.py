#!/usr/bin/env python3
"""Generates a deterministic tree for the scan and search benchmarks.

The shape follows a real home folder: mostly small files spread over many folders up to about
twelve levels deep, some medium ones, and a few large ones (sparse, so the tree stays cheap to
make while its metadata looks real).

usage: make_tree.py DEST [FILES]   (FILES defaults to 500000)
"""
import os
import random
import sys

EXTENSIONS = ["txt", "md", "py", "js", "json", "c", "h", "o", "png", "jpg", "mp3", "mp4",
              "pdf", "zip", "gz", "log", "dat", "", "html", "css", "rs", "toml", "svg"]


def main() -> None:
    dest = sys.argv[1]
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 500_000
    rng = random.Random(20261215)
    os.makedirs(dest, exist_ok=True)
    marker = os.path.join(dest, ".complete-%d" % total)
    if os.path.exists(marker):
        return

    folders = [dest]
    depth = {dest: 0}
    made = 0
    while made < total:
        parent = folders[rng.randrange(len(folders))]
        # Open a new folder now and then, deeper folders less often past the tenth level.
        if depth[parent] < 12 and rng.random() < (0.35 if depth[parent] < 10 else 0.1):
            child = os.path.join(parent, "dir%05d" % len(folders))
            os.mkdir(child)
            folders.append(child)
            depth[child] = depth[parent] + 1
            continue
        batch = rng.randint(1, 24)
        for _ in range(batch):
            ext = rng.choice(EXTENSIONS)
            name = "file%07d%s" % (made, "." + ext if ext else "")
            roll = rng.random()
            if roll < 0.0005:
                size = rng.randint(300, 2000) * 1024 * 1024  # a few large ones
            elif roll < 0.05:
                size = rng.randint(65_536, 20 * 1024 * 1024)
            else:
                size = rng.randint(0, 16_384)
            with open(os.path.join(parent, name), "wb") as f:
                if size:
                    f.truncate(size)
            made += 1
            if made >= total:
                break
    open(marker, "w").close()
    print("made %d files in %d folders below %s" % (made, len(folders), dest))


if __name__ == "__main__":
    main()
