#!/usr/bin/env bash
# The start set (scripts/requirements/start.list) holds only what building the program uses, and
# the test set (test.list) nothing that building the program needs: each requirement is looked
# for among what the build of the program's target read and ran in BUILD_DIR (a Ninja build).
#   - a header: among the files the program's objects were compiled from (ninja's deps log);
#   - a pkg-config module: asked for by pkg_check_modules in the build's own CMake files, not the
#     tests' (tests/CMakeLists.txt);
#   - a command: a program that building the target runs (its build commands, ninja, CMake and
#     pkg-config), or the interpreter one of them names in its #! line.
# Usage: start_set_test.sh BUILD_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

. "$root/scripts/lib/require.sh"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" | head -n 1; }
ninja=$(cache_value CMAKE_MAKE_PROGRAM)
if [[ $(cache_value CMAKE_GENERATOR) != Ninja || ! -x $ninja ]]; then
  echo "start set: $build is not a Ninja build; nothing to compare with"
  exit 77
fi

# What the program's target ran: every executable named in its build commands, then the
# programs the configuration ran, each by its real path, and the interpreters of scripts.
commands=$("$ninja" -C "$build" -t commands quillbay)
declare -A ran=()
add_ran() {
  local real line interpreter
  real=$(readlink -f "$1") || return 0
  [[ -f $real && -x $real && -z ${ran[$real]:-} ]] || return 0
  ran[$real]=1
  IFS= read -r line <"$real" || true
  if [[ $line == '#!'* ]]; then
    read -r -a interpreter <<<"${line#\#!}"
    # "#!/usr/bin/env node" names node; "#!/bin/sh -e" names /bin/sh.
    if [[ ${interpreter[0]##*/} == env && -n ${interpreter[1]:-} ]]; then
      add_ran "$(command -v "${interpreter[1]}")"
    else
      add_ran "${interpreter[0]}"
    fi
  fi
}
while IFS= read -r word; do
  add_ran "$word"
done < <(tr ' ' '\n' <<<"$commands" | tr -d '"' | grep '^/' | sort -u)
for variable in CMAKE_MAKE_PROGRAM CMAKE_COMMAND PKG_CONFIG_EXECUTABLE; do
  add_ran "$(cache_value "$variable")"
done
((${#ran[@]} > 2)) || fail "found hardly any program the build ran: ${!ran[*]}"

# The headers the program's objects read.
mapfile -t objects < <(grep -o -- ' -o [^ ]*\.o' <<<"$commands" | sed 's/^ -o //')
((${#objects[@]})) || fail "no object files in the program's build commands"
deps=$("$ninja" -C "$build" -t deps "${objects[@]}" 2>&1)
grep -q 'deps not found\|(STALE)' <<<"$deps" &&
  fail "the program is not fully built in $build (ninja has no deps for some objects)"
declare -A headers=()
while IFS= read -r header; do
  headers[$header]=1
done < <(sed -n 's/^    //p' <<<"$deps" | sort -u)

# The pkg-config modules the build's own CMake files ask for.
modules=$(cat "$root/CMakeLists.txt" "$root"/cmake/*.cmake | grep -o 'pkg_check_modules([^)]*)')

used_by_program() { # KIND WHAT
  case $1 in
    file) [[ -n ${headers[$2]:-} ]] ;;
    pkgconfig) grep -qE "[( ]$(sed 's/[.+]/\\&/g' <<<"$2")( |\))" <<<"$modules" ;;
    command)
      local real
      real=$(readlink -f "$(command -v "$2")" 2>/dev/null) && [[ -n ${ran[$real]:-} ]]
      ;;
    *) return 2 ;;
  esac
}

mapfile -t start < <(read_requirements "$root/scripts/requirements/start.list")
mapfile -t tests < <(read_requirements "$root/scripts/requirements/test.list")
((${#start[@]} && ${#tests[@]})) || fail "a list is empty or unreadable"

declare -A in_start=()
for line in "${start[@]}"; do
  read -r kind what package <<<"$line"
  in_start["$kind $what"]=1
  used_by_program "$kind" "$what" ||
    fail "start.list: $kind $what ($package) is not used by building the program"
done
for line in "${tests[@]}"; do
  read -r kind what package <<<"$line"
  [[ -n ${in_start["$kind $what"]:-} ]] && fail "test.list repeats start.list's $kind $what"
  used_by_program "$kind" "$what" &&
    fail "test.list: $kind $what ($package) is used by building the program: it belongs in start.list"
done

if ((failures)); then
  echo "$failures failed" >&2
  exit 1
fi
echo "start set: every requirement is used by building the program; none of the test set's is"
