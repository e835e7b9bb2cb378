#!/usr/bin/env bash
# Installs what cross-building Quillbay for Windows and testing it under Wine needs: Debian's
# mingw-w64 and wine64, GoogleTest's sources, and the Debian source packages of the two libraries
# that Debian ships for Linux only (cpp-httplib's whole header and Brotli), unpacked with Debian's
# own patches into .cache/debian-sources/. Idempotent and quick when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

packages=(g++-mingw-w64-x86-64-posix wine64 googletest dpkg-dev xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "bootstrap-windows: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

sources="$here/.cache/debian-sources"
want=(cpp-httplib brotli)
need=()
for s in "${want[@]}"; do
  [[ -f $sources/$s/.unpacked ]] || need+=("$s")
done
((${#need[@]})) || exit 0

# Source packages come from the same Debian archive as the binary ones; add its deb-src entry
# once when the machine has none.
if ! apt-get source --print-uris cpp-httplib >/dev/null 2>&1; then
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  $sudo tee /etc/apt/sources.list.d/quillbay-debian-sources.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  $sudo apt-get update -qq
fi

mkdir -p "$sources"
for s in "${need[@]}"; do
  work=$(mktemp -d "$sources/.fetch-$s.XXXXXX")
  (cd "$work" && apt-get source -qq "$s" >/dev/null 2>&1) || {
    echo "bootstrap-windows: cannot fetch Debian's source package $s" >&2
    rm -rf "$work"
    exit 1
  }
  unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
  rm -rf "${sources:?}/$s"
  mv "$unpacked" "$sources/$s"
  touch "$sources/$s/.unpacked"
  rm -rf "$work"
done
