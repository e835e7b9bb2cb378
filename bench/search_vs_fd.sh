#!/usr/bin/env bash
# Name search side by side: `quillbay call search_files` against fd (Debian's fd-find, run as
# `fdfind -u -i -F QUERY SCOPE`) on /usr and on a generated 500,000-file tree, in one run.
# Prints the median wall time of each, their ratio, and whether both found the same paths.
#
# usage: bench/search_vs_fd.sh [--install]
#   --install       install fd-find with apt-get first (a bench-only need, not the build's)
#   QUILLBAY=path   the program to measure (default build/quillbay; use a release-ish build)
#   TREE=path       where the generated tree lives (default /tmp/quillbay-bench-tree)
#   RUNS=n          timed runs per query and tool (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == "--install" ]]; then
    apt-get update -qq && apt-get install -y -qq fd-find >/dev/null
fi
command -v fdfind >/dev/null || { echo "fdfind is missing: run with --install" >&2; exit 2; }

QUILLBAY=${QUILLBAY:-build/quillbay}
TREE=${TREE:-/tmp/quillbay-bench-tree}
RUNS=${RUNS:-5}
[[ -x "$QUILLBAY" ]] || { echo "no program at $QUILLBAY: build it first" >&2; exit 2; }

# The generated tree is shared with the scan benchmark; make it once.
if [[ -f bench/make_tree.py ]]; then
    python3 bench/make_tree.py "$TREE" 500000
elif [[ ! -d "$TREE" ]]; then
    echo "no tree at $TREE and no bench/make_tree.py to make one" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median wall time and median processor time (user + system, all threads) in milliseconds of
# RUNS runs of the command; the output of the last run is kept. Processor time shows the cost
# of the work itself when other jobs share the machine and stretch the wall times.
measure() {
    python3 - "$RUNS" "$@" <<'PY'
import os, resource, statistics, subprocess, sys, time
runs, out, cmd = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
walls, cpus = [], []
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    with open(out, "wb") as f:
        subprocess.run(cmd, stdout=f, check=False)
    walls.append(time.perf_counter() - t0)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpus.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
print(round(statistics.median(walls) * 1000), round(statistics.median(cpus) * 1000))
PY
}

# Compares one answer with fd's list. No name is skipped on Linux, so the two walks cover the same
# entries.
compare() {
    python3 - "$1" "$2" <<'PY'
import json, sys
answer = json.load(open(sys.argv[1]))
fd = {p.rstrip("/") for p in open(sys.argv[2], encoding="utf-8", errors="replace").read().splitlines()}
hits = {h["path"] for h in answer["hits"]}
verdict = []
if answer["truncated"]:
    verdict.append("truncated")
elif answer["scanned"] != len(fd):
    verdict.append("DIFFERENT count")
if not hits <= fd:
    verdict.append("DIFFERENT paths")
elif not answer["truncated"] and len(fd) <= len(answer["hits"]) and hits != fd:
    verdict.append("DIFFERENT paths")
print(answer["scanned"], len(fd), " ".join(verdict) or "same")
PY
}

# What every `quillbay call` costs before any command runs (loading the program and its
# libraries), measured with the cheapest command; it is part of each quillbay time below.
read -r start_ms start_cpu < <(measure "$work/start.json" "$QUILLBAY" call platform)
echo "quillbay call start-up (the platform command): ${start_ms}ms wall, ${start_cpu}ms processor"
echo
printf '%-26s %-10s %9s %9s %6s %9s %9s %8s %8s  %s\n' scope query quillbay fd ratio \
    "q cpu" "fd cpu" scanned fd-found check
bad=0
worst=0
run_scope() {
    local scope=$1
    shift
    for query in "$@"; do
        local args
        args=$(python3 -c 'import json,sys; print(json.dumps({"query": sys.argv[1], "scope": sys.argv[2]}))' "$query" "$scope")
        # One untimed run each so both start from the same warm caches.
        "$QUILLBAY" call search_files "$args" >/dev/null
        fdfind -u -i -F -- "$query" "$scope" >/dev/null
        local q_ms q_cpu fd_ms fd_cpu scanned found check ratio
        read -r q_ms q_cpu < <(measure "$work/q.json" "$QUILLBAY" call search_files "$args")
        read -r fd_ms fd_cpu < <(measure "$work/fd.txt" fdfind -u -i -F -- "$query" "$scope")
        read -r scanned found check < <(compare "$work/q.json" "$work/fd.txt")
        [[ "$check" == DIFFERENT* ]] && bad=1
        ratio=$(python3 -c "print('%.2f' % (max($q_ms, 1) / max($fd_ms, 1)))")
        if [[ "$check" == same ]]; then
            worst=$(python3 -c "print(max($worst, $ratio))")
        fi
        printf '%-26s %-10s %7sms %7sms %5sx %7sms %7sms %8s %8s  %s\n' "$scope" "$query" \
            "$q_ms" "$fd_ms" "$ratio" "$q_cpu" "$fd_cpu" "$scanned" "$found" "$check"
    done
}

# Common and rare substrings, two-letter ones that match nothing (a full walk), and a few that
# stop at the match limit (fd never stops, so those ratios say little).
run_scope /usr gcc zlib x86 readme doc share qz xyzzy lib python
run_scope "$TREE" file00012 dir012 0123456 zz qq .svg file

echo "slowest ratio to fd over the walks that were not cut short: ${worst}x"
exit $bad
