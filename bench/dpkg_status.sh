#!/usr/bin/env bash
# `list_applications` and `left_behind` over a package database of COUNT packages (default
# 1,000,000, made once by bench/make_dpkg_status.py): the database is read as a stream, so the
# time grows with its size and the memory does not. Budgets: the list under 2 s and 200 MB.
#
# The program reads dpkg's own folders, so each run happens in a mount namespace of its own in
# which the generated database is mounted over /var/lib/dpkg and /usr/share/applications; the
# machine's own folders are never touched and nobody else sees the mounts. Needs root (or
# unshare's user namespaces); prints wall time and peak memory of each command.
#
# usage: bench/dpkg_status.sh
#   QUILLBAY=path   the program to measure (default build/quillbay)
#   DB=path         the generated database (default /tmp/quillbay-bench-dpkg)
#   COUNT=n         packages (default 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."

QUILLBAY=$(realpath "${QUILLBAY:-build/quillbay}")
DB=${DB:-/tmp/quillbay-bench-dpkg}
COUNT=${COUNT:-1000000}
[[ -x "$QUILLBAY" ]] || { echo "no program at $QUILLBAY: build it first" >&2; exit 2; }
if [[ ! -f "$DB/dpkg/status" ]] || [[ "$(cat "$DB/count" 2>/dev/null)" != "$COUNT" ]]; then
    rm -rf "$DB"
    python3 bench/make_dpkg_status.py "$DB" "$COUNT"
    echo "$COUNT" >"$DB/count"
fi
home=$(mktemp -d /tmp/quillbay-bench-dpkg-home-XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/pkg0000009" "$home/.cache/pkg0000019"
echo "status file: $(du -h "$DB/dpkg/status" | cut -f1), $COUNT packages"

unshare -m --propagation private env QUILLBAY="$QUILLBAY" DB="$DB" HOME="$home" \
    XDG_DATA_HOME="$home/.local/share" bash -c '
    set -e
    mount --bind "$DB/dpkg" /var/lib/dpkg
    mount --bind "$DB/usr/share/applications" /usr/share/applications
    for cmd in list_applications left_behind; do
        /usr/bin/time -f "$cmd: %e s wall, %M KB peak" "$QUILLBAY" call "$cmd" >/tmp/quillbay-bench-dpkg-$cmd.json
        python3 -c "import json,sys; print(\"  \", len(json.load(open(sys.argv[1]))), \"entries\")" /tmp/quillbay-bench-dpkg-$cmd.json
    done'
