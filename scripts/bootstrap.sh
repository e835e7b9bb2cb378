#!/usr/bin/env bash
# Installs what building and testing Quillbay needs: Debian packages, then the page's npm packages.
# Checks the commands, headers and modules the build and the tests use, installs the package that
# provides each missing one, and installs nothing when all are there.
#
#   bootstrap.sh start   what building and starting the program needs (scripts/requirements/start.list)
#   bootstrap.sh         that and what the tests need (scripts/requirements/test.list)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/require.sh
. "$here/scripts/lib/require.sh"

lists=("$here/scripts/requirements/start.list")
case ${1:-all} in
  start) ;;
  all) lists+=("$here/scripts/requirements/test.list") ;;
  *) echo "usage: bootstrap.sh [start|all]" >&2; exit 2 ;;
esac
mapfile -t requirements < <(read_requirements "${lists[@]}")
((${#requirements[@]})) || { echo "bootstrap: no requirements read from ${lists[*]}" >&2; exit 2; }
require bootstrap "${requirements[@]}"

# The page's packages, locked by package-lock.json; reinstalled only when the lock changes.
if [[ -f "$here/ui/package-lock.json" ]]; then
  stamp="$here/ui/node_modules/.lock-stamp"
  if [[ ! -f $stamp ]] || ! cmp -s "$here/ui/package-lock.json" "$stamp"; then
    (cd "$here/ui" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$here/ui/package-lock.json" "$stamp"
  fi
fi
