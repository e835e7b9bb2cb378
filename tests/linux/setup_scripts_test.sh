#!/usr/bin/env bash
# The set-up's own rules: which requirements count as met, the one-line refusal where nothing can
# install, and the deb-src entries derived from a machine's binary sources.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_eq() { # name expected actual
  [[ $2 == "$3" ]] || fail "$1: expected <<$2>> got <<$3>>"
}

. "$root/scripts/lib/require.sh"
. "$root/scripts/lib/source_entries.sh"

# --- requirements are checked by what is used -------------------------------------------------
touch "$work/present"
got=$(unmet_requirements "command bash bash" "command quillbay-no-such-command pkg-a" \
  "file $work/present pkg-b" "file $work/absent pkg-c" "pkgconfig quillbay-no-such-module pkg-d")
expect_eq "unmet requirements" $'pkg-a\tcommand quillbay-no-such-command\npkg-c\tfile '"$work"$'/absent\npkg-d\tpkgconfig quillbay-no-such-module' "$got"
expect_eq "all met" "" "$(unmet_requirements "command bash bash" "file $work/present pkg-b")"

# --- the lists are data: comments, blank lines and the architecture -----------------------------
printf '%s\n' '# a comment' '' '  command cc gcc   # why' 'file /lib/x-{arch}.a libx-dev' >"$work/one.list"
printf 'pkgconfig m pkg-m' >"$work/two.list"  # no newline at its end
got=$(read_requirements "$work/one.list" "$work/two.list")
expect_eq "read lists" "command cc gcc"$'\n'"file /lib/x-$(uname -m).a libx-dev"$'\n'"pkgconfig m pkg-m" "$got"
read_requirements "$work/none.list" >/dev/null 2>&1
expect_eq "an unreadable list" 2 "$?"

# --- not root and no sudo: one clear line, nothing run ----------------------------------------
mkdir -p "$work/bin"
for c in bash cut sort tr sed cat; do ln -s "$(command -v $c)" "$work/bin/$c"; done
out=$(PATH="$work/bin" bash -c '
  id() { echo 1000; }
  . "$1/scripts/lib/require.sh"
  require bootstrap "command quillbay-no-such-command pkg-a" "file /quillbay/absent pkg-c"
' _ "$root" 2>&1)
status=$?
expect_eq "no sudo: exit status" 1 "$status"
expect_eq "no sudo: one line" "bootstrap: missing pkg-a pkg-c; run this as root, or install sudo, or run: apt-get install pkg-a pkg-c" "$out"

# --- deb-src entries from the machine's own binary entries -----------------------------------
cat >"$work/debian.sources" <<'SRC'
# a comment
Types: deb
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
Enabled: no

Types: deb
URIs: https://vendor.example/apt
Suites: nodistro
Components: main

Types: deb
URIs: http://inline.example/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 abc
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb-src
URIs: http://mirror.example/debian
Suites: trixie
Components: main
SRC
cat >"$work/one.list" <<'SRC'
deb [arch=amd64 signed-by=/etc/apt/keyrings/m.gpg] http://one.example/debian bookworm main non-free
deb http://one.example/debian-security bookworm-security main
# deb http://commented.example/debian bookworm main
deb http://other.example/ trixie main
deb-src http://one.example/debian bookworm main
SRC
got=$(derived_source_entries bookworm "$work/debian.sources" "$work/one.list" "$work/missing.list")
want='Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://inline.example/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 abc
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb-src
URIs: http://one.example/debian
Suites: bookworm
Components: main non-free
Signed-By: /etc/apt/keyrings/m.gpg

Types: deb-src
URIs: http://one.example/debian-security
Suites: bookworm-security
Components: main'
expect_eq "derived entries" "$want" "$got"
expect_eq "another release derives nothing" "" "$(derived_source_entries bullseye "$work/debian.sources")"

if ((failures)); then
  echo "$failures failed" >&2
  exit 1
fi
echo "set-up script checks passed"
