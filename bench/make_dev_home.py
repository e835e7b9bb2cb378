#!/usr/bin/env python3
"""Generates a deterministic developer's home folder for the developer-files benchmark.

A few hundred projects of several ecosystems (npm with nested node_modules, Cargo, Python with
virtualenvs and bytecode, .NET, Zig, Elixir, Dart, Terraform, and plain Go and Java projects
that hold no build output), the fixed caches of the common tools, a tree deeper than the walk's
depth limit with build output on every level, and ordinary documents. Files are sparse, so the
tree is cheap to make while every size is real; there are no hard links, so every tool counts
the same bytes.

usage: make_dev_home.py DEST [FILES]   (FILES defaults to 300000)
"""
import os
import random
import sys

rng = random.Random(20261215)
made = 0


def touch(path, size=None):
    global made
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        n = rng.randint(0, 12_000) if size is None else size
        if n:
            f.truncate(n)
    made += 1


def files(folder, count, ext="js"):
    for i in range(count):
        touch(os.path.join(folder, "f%04d.%s" % (i, ext)))


def package_tree(folder, packages, depth=0):
    """node_modules with packages, some of which carry their own nested node_modules."""
    for p in range(packages):
        pkg = os.path.join(folder, "pkg-%d-%d" % (depth, p))
        touch(os.path.join(pkg, "package.json"), 600)
        files(os.path.join(pkg, "lib"), rng.randint(3, 14))
        if depth < 2 and rng.random() < 0.15:
            package_tree(os.path.join(pkg, "node_modules"), rng.randint(2, 5), depth + 1)


def node_project(p, scale):
    touch(os.path.join(p, "package.json"), 900)
    files(os.path.join(p, "src"), 20, "ts")
    package_tree(os.path.join(p, "node_modules"), int(30 * scale))
    if rng.random() < 0.3:
        files(os.path.join(p, ".next", "cache"), 60)
    if rng.random() < 0.2:
        files(os.path.join(p, ".turbo"), 15)


def rust_project(p, scale):
    touch(os.path.join(p, "Cargo.toml"), 400)
    files(os.path.join(p, "src"), 15, "rs")
    for sub in ("deps", "build", "incremental"):
        files(os.path.join(p, "target", "debug", sub), int(120 * scale), "o")


def python_project(p, scale):
    touch(os.path.join(p, "pyproject.toml"), 500)
    files(os.path.join(p, "pkg"), 20, "py")
    files(os.path.join(p, "pkg", "__pycache__"), 20, "pyc")
    site = os.path.join(p, ".venv", "lib", "python3.11", "site-packages")
    for m in range(int(25 * scale)):
        files(os.path.join(site, "mod%d" % m), rng.randint(4, 20), "py")
    if rng.random() < 0.5:
        files(os.path.join(p, ".pytest_cache", "v", "cache"), 4, "json")
    if rng.random() < 0.4:
        files(os.path.join(p, ".mypy_cache", "3.11"), 80, "json")


def dotnet_project(p, scale):
    touch(os.path.join(p, "Directory.Build.props"), 300)
    touch(os.path.join(p, "packages.config"), 300)
    files(os.path.join(p, "src"), 20, "cs")
    files(os.path.join(p, "obj", "Debug"), int(60 * scale), "dll")
    files(os.path.join(p, "packages", "Newtonsoft.Json"), int(40 * scale), "dll")


def small_ecosystem(p, scale):
    kind = rng.choice(["zig", "elixir", "dart", "terraform"])
    if kind == "zig":
        touch(os.path.join(p, "build.zig"), 300)
        files(os.path.join(p, ".zig-cache", "o"), int(80 * scale), "o")
        files(os.path.join(p, "zig-out", "bin"), 3, "bin")
    elif kind == "elixir":
        touch(os.path.join(p, "mix.exs"), 300)
        files(os.path.join(p, "_build", "dev", "lib"), int(90 * scale), "beam")
    elif kind == "dart":
        touch(os.path.join(p, "pubspec.yaml"), 300)
        files(os.path.join(p, ".dart_tool", "package_config"), int(40 * scale), "json")
    else:
        touch(os.path.join(p, ".terraform.lock.hcl"), 300)
        files(os.path.join(p, ".terraform", "providers"), 3, "bin")


def plain_project(p, scale):
    # Sources only: folders named like build output but without their marker are entered.
    touch(os.path.join(p, rng.choice(["go.mod", "pom.xml"])), 200)
    files(os.path.join(p, "src", "main"), int(60 * scale), "go")
    files(os.path.join(p, "target", "classes"), int(30 * scale), "class")


MAKERS = [(node_project, 0.40), (rust_project, 0.12), (python_project, 0.20),
          (dotnet_project, 0.06), (small_ecosystem, 0.10), (plain_project, 0.12)]


def project(p):
    roll, acc = rng.random(), 0.0
    scale = rng.choice([0.5, 1.0, 1.0, 2.0])
    for maker, share in MAKERS:
        acc += share
        if roll < acc:
            maker(p, scale)
            return
    MAKERS[-1][0](p, scale)


def main():
    dest = sys.argv[1]
    target = int(sys.argv[2]) if len(sys.argv) > 2 else 300_000
    marker = os.path.join(dest, ".complete-%d" % target)
    if os.path.exists(marker):
        return
    os.makedirs(dest, exist_ok=True)

    # Fixed caches and toolchains (the share of the target they take is about a third).
    caches = {
        ".npm/_cacache/content-v2/sha512": ("bin", 0.06),
        ".cache/pip/http": ("bin", 0.02),
        ".cargo/registry/src/index": ("rs", 0.04),
        ".rustup/toolchains/stable/lib": ("so", 0.02),
        ".cache/go-build": ("a", 0.03),
        "go/pkg/mod/github.com": ("go", 0.04),
        ".m2/repository/org": ("jar", 0.03),
        ".gradle/caches/modules-2": ("jar", 0.02),
        ".config/Code/CachedData/abc": ("js", 0.005),
        ".cache/ms-playwright/chromium": ("so", 0.01),
        ".local/share/pnpm/store/v3": ("bin", 0.02),
    }
    for rel, (ext, share) in caches.items():
        n = int(target * share)
        per = 200
        for i in range(0, n, per):
            files(os.path.join(dest, rel, "d%04d" % (i // per)), min(per, n - i), ext)
    # Editor extensions carry their own node_modules beside a package.json.
    for e in range(12):
        ext_dir = os.path.join(dest, ".vscode/extensions/ext%d" % e)
        touch(os.path.join(ext_dir, "package.json"), 700)
        package_tree(os.path.join(ext_dir, "node_modules"), 8)

    # A tree deeper than the walk goes, with build output on every level.
    deep = os.path.join(dest, "src", "deep")
    for level in range(1, 12):
        deep = os.path.join(deep, "l%d" % level)
        touch(os.path.join(deep, "package.json"), 100)
        files(os.path.join(deep, "node_modules", "x"), 5)
        files(os.path.join(deep, "__pycache__"), 3, "pyc")

    # Documents and photos that hold nothing to find.
    files(os.path.join(dest, "Documents"), 2000, "pdf")
    files(os.path.join(dest, "Pictures", "2025"), 2000, "jpg")

    # Projects until the target is reached, at a few depths under a few folders.
    roots = ["code", "work/client-a", "work/client-b/apps", "src/github.com/someone", "play"]
    i = 0
    while made < target:
        p = os.path.join(dest, rng.choice(roots), "proj%04d" % i)
        project(p)
        i += 1
    open(marker, "w").close()
    print("made %d files in %d projects below %s" % (made, i, dest))


if __name__ == "__main__":
    main()
