#!/usr/bin/env bash
# The developer-files scan side by side with the same answer built from standard tools: `find`
# over the project rule names (pruned at matches and excluded names, depth-limited like the
# walk, markers checked beside each candidate), the fixed locations that are folders, and one
# `du -sbl` over everything found. Prints median wall and processor times, their ratio, and
# whether both found the same folders.
#
# usage: bench/devjunk_vs_find.sh
#   QUILLBAY=path   the program to measure (default build/quillbay; use a release-ish build)
#   DEVHOME=path    the generated home (default /tmp/quillbay-devhome, made once by
#                   bench/make_dev_home.py)
#   RUNS=n          timed runs of each, interleaved (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."

QUILLBAY=${QUILLBAY:-build/quillbay}
DEVHOME=${DEVHOME:-/tmp/quillbay-devhome}
RUNS=${RUNS:-5}
[[ -x "$QUILLBAY" ]] || { echo "no program at $QUILLBAY: build it first" >&2; exit 2; }
python3 bench/make_dev_home.py "$DEVHOME"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median wall and processor time (user + system of all children) in ms, over interleaved runs.
cat >"$work/measure.py" <<'PY'
import json, os, resource, statistics, subprocess, sys, time
runs, quillbay, home, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
bench = os.path.join(os.getcwd(), "bench", "devjunk_find_du.sh")
tools = {
    "quillbay": [quillbay, "call", "scan_developer_junk", json.dumps({"root": ""})],
    "find+du": ["bash", bench, home],
}
env = dict(os.environ, HOME=home)
samples = {name: ([], []) for name in tools}
for run in range(runs + 1):
    for name, cmd in tools.items():
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        with open(os.path.join(work, name + ".out"), "wb") as f:
            subprocess.run(cmd, stdout=f, check=True, env=env)
        wall = time.perf_counter() - t0
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if run == 0:
            continue  # one untimed run each, so both start from the same warm caches
        samples[name][0].append(wall)
        samples[name][1].append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
for name, (walls, cpus) in samples.items():
    print(name, round(statistics.median(walls) * 1000), round(statistics.median(cpus) * 1000),
          round(min(walls) * 1000))
PY
python3 "$work/measure.py" "$RUNS" "$QUILLBAY" "$DEVHOME" "$work" >"$work/times"

python3 - "$work" "$(cat /proc/loadavg | cut -d' ' -f1)" <<'PY'
import json, os, sys
work, load = sys.argv[1], sys.argv[2]
times = {l.split()[0]: list(map(int, l.split()[1:])) for l in open(os.path.join(work, "times"))}
answer = json.load(open(os.path.join(work, "quillbay.out")))
ours = {i["path"]: i for g in answer["groups"] for i in g["items"]}
theirs = {}
for line in open(os.path.join(work, "find+du.out"), encoding="utf-8", errors="replace"):
    size, path = line.rstrip("\n").split("\t", 1)
    theirs[path] = int(size)
same = set(ours) == set(theirs)
print("load %s; %d folders found by quillbay, %d by find+du: %s" % (
    load, len(ours), len(theirs), "same folders" if same else "DIFFERENT folders"))
if not same:
    for p in sorted(set(ours) ^ set(theirs))[:20]:
        print("  only in", "quillbay" if p in ours else "find+du", p)
print("bytes: quillbay %d (files only), du %d (files and the folders' own entries)" % (
    answer["total"], sum(theirs.values())))
print("quillbay's own elapsed_ms in its last answer: %d" % answer["elapsed_ms"])
print()
print("%-10s %10s %10s %10s" % ("tool", "wall (ms)", "cpu (ms)", "best wall"))
for name, (wall, cpu, best) in times.items():
    print("%-10s %10d %10d %10d" % (name, wall, cpu, best))
q, f = times["quillbay"], times["find+du"]
print("ratio quillbay / find+du: wall %.2f (target at most 0.50), cpu %.2f, best wall %.2f" % (
    q[0] / f[0], q[1] / f[1], q[2] / f[2]))
sys.exit(0 if same else 1)
PY
