#!/usr/bin/env python3
"""Generates a deterministic developer's home folder for the developer-files benchmark.

A few hundred projects of several ecosystems (npm with nested node_modules, Cargo, Python with
virtualenvs and bytecode, .NET, Zig, Elixir, Dart, Terraform, Maven, Gradle, Swift, Haskell
Stack and Cabal, Composer, Unity, Godot, CMake, Jupyter notebooks, and plain Go, Java and Make
projects whose folders are named like build output without the marker that confirms them), the
fixed caches of the common tools, a tree deeper than the walk's depth limit with build output on
every level, and ordinary documents. Files are sparse, so the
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


def jvm_project(p, scale):
    if rng.random() < 0.4:
        touch(os.path.join(p, "pom.xml"), 2000)
        files(os.path.join(p, "src", "main", "java"), 30, "java")
        files(os.path.join(p, "target", "classes"), int(80 * scale), "class")
        touch(os.path.join(p, "target", "app.jar"), 40_000)
        return
    touch(os.path.join(p, rng.choice(["build.gradle", "build.gradle.kts"])), 1500)
    if rng.random() < 0.5:
        touch(os.path.join(p, "settings.gradle.kts"), 200)
    files(os.path.join(p, "src", "main", "kotlin"), 30, "kt")
    files(os.path.join(p, "build", "classes", "kotlin", "main"), int(90 * scale), "class")
    files(os.path.join(p, "build", "libs"), 2, "jar")
    files(os.path.join(p, ".gradle", "8.5", "fileHashes"), 4, "bin")


def native_project(p, scale):
    kind = rng.choice(["swift", "stack", "cabal", "cmake"])
    if kind == "swift":
        touch(os.path.join(p, "Package.swift"), 600)
        files(os.path.join(p, "Sources", "App"), 15, "swift")
        files(os.path.join(p, ".build", "debug"), int(70 * scale), "o")
        files(os.path.join(p, ".build", "checkouts", "dep"), 20, "swift")
    elif kind == "stack":
        touch(os.path.join(p, "stack.yaml"), 300)
        files(os.path.join(p, "src"), 10, "hs")
        files(os.path.join(p, ".stack-work", "dist", "x86_64-linux"), int(60 * scale), "o")
    elif kind == "cabal":
        touch(os.path.join(p, rng.choice(["app.cabal", "cabal.project"])), 300)
        files(os.path.join(p, "src"), 10, "hs")
        files(os.path.join(p, "dist-newstyle", "build"), int(60 * scale), "o")
    else:
        # An out-of-source tree as IDEs name them: its CMakeFiles stands beside CMakeCache.txt.
        touch(os.path.join(p, "CMakeLists.txt"), 800)
        files(os.path.join(p, "src"), 20, "cpp")
        tree = os.path.join(p, "cmake-build-debug")
        touch(os.path.join(tree, "CMakeCache.txt"), 30_000)
        files(os.path.join(tree, "CMakeFiles", "app.dir", "src"), int(60 * scale), "o")


def php_project(p, scale):
    touch(os.path.join(p, "composer.json"), 700)
    files(os.path.join(p, "src"), 20, "php")
    for v in range(int(12 * scale)):
        files(os.path.join(p, "vendor", "vendor%d" % v, "src"), rng.randint(5, 25), "php")


def game_project(p, scale):
    if rng.random() < 0.6:
        files(os.path.join(p, "ProjectSettings"), 12, "asset")
        files(os.path.join(p, "Assets"), 40, "png")
        for sub in ("Artifacts", "ShaderCache", "PackageCache"):
            files(os.path.join(p, "Library", sub), int(60 * scale), "bin")
        files(os.path.join(p, "Temp"), 10, "tmp")
        files(os.path.join(p, "obj", "Debug"), 10, "dll")
        return
    touch(os.path.join(p, "project.godot"), 900)
    files(os.path.join(p, "scenes"), 20, "tscn")
    files(os.path.join(p, ".godot", "imported"), int(60 * scale), "ctex")


def notebook_project(p, scale):
    files(os.path.join(p, "notebooks"), 12, "ipynb")
    files(os.path.join(p, "notebooks", ".ipynb_checkpoints"), 12, "ipynb")


def plain_project(p, scale):
    # Sources only: folders named like build output but without their marker are entered. Go's
    # vendored sources stay even beside a composer.json.
    marker = rng.choice(["go.mod", "build.sbt", "Makefile"])
    touch(os.path.join(p, marker), 200)
    files(os.path.join(p, "src", "main"), int(60 * scale), "go")
    if marker == "go.mod":
        if rng.random() < 0.5:
            touch(os.path.join(p, "composer.json"), 200)
        files(os.path.join(p, "vendor", "github.com", "dep"), int(30 * scale), "go")
    elif marker == "build.sbt":
        files(os.path.join(p, "target", "classes"), int(30 * scale), "class")
    else:
        files(os.path.join(p, "build"), int(30 * scale), "o")


MAKERS = [(node_project, 0.30), (rust_project, 0.10), (python_project, 0.15),
          (dotnet_project, 0.05), (small_ecosystem, 0.07), (jvm_project, 0.09),
          (native_project, 0.07), (php_project, 0.04), (game_project, 0.03),
          (notebook_project, 0.02), (plain_project, 0.08)]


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
    # The generator's version is in the name, so a home made by an older one is not taken for
    # this one's.
    marker = os.path.join(dest, ".complete-2-%d" % target)
    if os.path.exists(marker):
        return
    if os.path.isdir(dest) and os.listdir(dest):
        sys.exit("%s holds something other than this generator's home: remove it or name "
                 "another folder" % dest)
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
