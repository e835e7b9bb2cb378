#!/usr/bin/env bash
# The applications commands on this machine: `list_applications` over the real package database
# (dpkg's status file and every package's file list, Flatpak, snaps, /opt), and
# `application_detail` for a large hand-installed application in a generated home (a program
# folder of FILES files made by bench/make_tree.py, plus leftovers in ~/.config and ~/.cache).
# `left_behind` looks for the data of removed applications in the generated home.
# Prints the median wall and processor time of RUNS runs of `quillbay call`, which includes
# starting the program (a few milliseconds).
#
# usage: bench/apps_list.sh
#   QUILLBAY=path   the program to measure (default build/quillbay)
#   BENCH_HOME=path the generated home (default /tmp/quillbay-bench-apps-home)
#   FILES=n         files in the large application (default 50000)
#   RUNS=n          timed runs per command (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."

QUILLBAY=${QUILLBAY:-build/quillbay}
BENCH_HOME=${BENCH_HOME:-/tmp/quillbay-bench-apps-home}
FILES=${FILES:-50000}
RUNS=${RUNS:-7}
[[ -x "$QUILLBAY" ]] || { echo "no program at $QUILLBAY: build it first" >&2; exit 2; }

# The large application: an executable and a deep tree of files, made once.
app="$BENCH_HOME/Applications/Benchmark Studio"
if [[ ! -x "$app/bin/studio" ]]; then
    python3 bench/make_tree.py "$app/lib" "$FILES"
    mkdir -p "$app/bin" "$BENCH_HOME/.config/benchmark studio" "$BENCH_HOME/.cache/benchmark studio"
    printf '#!/bin/sh\n' >"$app/bin/studio"
    chmod 755 "$app/bin/studio"
    head -c 100000 /dev/zero >"$BENCH_HOME/.config/benchmark studio/settings"
    head -c 5000000 /dev/zero >"$BENCH_HOME/.cache/benchmark studio/blob"
fi

measure() {
    python3 - "$RUNS" "$@" <<'PY'
import os, resource, statistics, subprocess, sys, time
runs, env_home, cmd = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
env = dict(os.environ)
if env_home:
    env["HOME"] = env_home
subprocess.run(cmd, stdout=subprocess.DEVNULL, env=env, check=True)  # warm the caches
walls, cpus = [], []
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    out = subprocess.run(cmd, stdout=subprocess.PIPE, env=env, check=True).stdout
    walls.append(time.perf_counter() - t0)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpus.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
print(f"{statistics.median(walls) * 1000:8.1f} {statistics.median(cpus) * 1000:8.1f} {len(out):9d}")
PY
}

packages=$(grep -c '^Package: ' /var/lib/dpkg/status || true)
entries=$(ls /usr/share/applications/*.desktop 2>/dev/null | wc -l)
echo "package database: $packages packages, $entries menu entries in /usr/share/applications"
printf '%-44s %8s %8s %9s\n' command "wall ms" "cpu ms" "answer B"
printf '%-44s %s\n' "list_applications (this machine)" "$(measure "" "$QUILLBAY" call list_applications)"
printf '%-44s %s\n' "list_applications (home with the large app)" \
    "$(measure "$BENCH_HOME" "$QUILLBAY" call list_applications)"
printf '%-44s %s\n' "application_detail (large app, $FILES files)" \
    "$(measure "$BENCH_HOME" "$QUILLBAY" call application_detail "{\"path\":\"$app\"}")"
printf '%-44s %s\n' "left_behind (home with the large app)" \
    "$(measure "$BENCH_HOME" "$QUILLBAY" call left_behind)"
printf '%-44s %s\n' "application_icons (every listed key)" \
    "$(measure "" "$QUILLBAY" call application_icons \
        "$("$QUILLBAY" call list_applications | python3 -c 'import json,sys; print(json.dumps({"paths":[a["path"] or a["bundle_id"] for a in json.load(sys.stdin)]}))')")"
