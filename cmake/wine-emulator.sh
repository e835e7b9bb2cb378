#!/usr/bin/env bash
# The cross build's emulator: runs a test program or build tool under Wine (cmake/wine-run.sh)
# and passes on its output once it has ended.
#
# Wine starts its desktop and service processes on demand, from whichever program first needs
# them, and they inherit that program's standard output and error for the rest of the Wine
# session. Had the program been given ctest's or the build's pipes, the reader would wait for
# them to close until the whole session ended, so the program writes into files instead.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp "${TMPDIR:-/tmp}/quillbay-wine-out.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/quillbay-wine-err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
"$here/wine-run.sh" "$@" <&0 >"$out" 2>"$err" &
program=$!
# A run stopped from outside (a test's time limit) stops the program too.
trap 'kill "$program" 2>/dev/null' TERM INT HUP
wait "$program"
status=$?
cat "$out"
cat "$err" >&2
exit "$status"
