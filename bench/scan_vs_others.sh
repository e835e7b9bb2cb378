#!/usr/bin/env bash
# Times `quillbay call scan_directory` beside ncdu, du and gdu on a generated tree and on /usr,
# with a warm cache, and prints wall times, ratios to ncdu and peak memory.
#
# usage: bench/scan_vs_others.sh [TREE_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:-/tmp/quillbay-bench-tree}
runs=${2:-5}
bin=$here/build/quillbay

need=()
for p in ncdu gdu time; do dpkg-query -W -f='${Status}' $p 2>/dev/null | grep -q "ok installed" || need+=($p); done
if ((${#need[@]})); then
  sudo=""; [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi
[[ -x $bin ]] || "$here/scripts/build"
python3 "$here/bench/make_tree.py" "$tree" 500000

# One run: prints "seconds peak-kB".
measure() {
  /usr/bin/time -f "%e %M" -o /tmp/quillbay-bench-time "$@" >/dev/null 2>&1 || true
  cat /tmp/quillbay-bench-time | tail -1
}

# Median wall time and the largest peak memory over the runs.
bench() {
  local label=$1; shift
  "$@" >/dev/null 2>&1 || true  # warm the cache
  local times=() peak=0
  for ((i = 0; i < runs; i++)); do
    read -r t m < <(measure "$@")
    times+=("$t")
    ((m > peak)) && peak=$m
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "$label $median $peak"
}

for target in "$tree" /usr; do
  echo "== $target"
  results=()
  results+=("$(bench quillbay "$bin" call scan_directory "{\"path\": \"$target\"}")")
  results+=("$(bench ncdu ncdu -0 -o /dev/null "$target")")
  results+=("$(bench du du -sb "$target")")
  results+=("$(bench gdu gdu -n -p "$target")")
  ncdu_time=$(printf '%s\n' "${results[@]}" | awk '$1 == "ncdu" {print $2}')
  printf '%-10s %10s %12s %14s\n' tool "wall (s)" "× ncdu" "peak (MB)"
  for r in "${results[@]}"; do
    read -r name t m <<<"$r"
    awk -v n="$name" -v t="$t" -v m="$m" -v base="$ncdu_time" \
      'BEGIN { printf "%-10s %10.3f %12.2f %14.1f\n", n, t, (base > 0 ? t / base : 0), m / 1024 }'
  done
done
