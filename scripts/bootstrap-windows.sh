#!/usr/bin/env bash
# Installs what cross-building Quillbay for Windows and testing it under Wine needs: Debian's
# mingw-w64 and Wine, GoogleTest's sources, Boost's headers, and the Debian source package of
# Brotli (Debian ships it for Linux only), unpacked with Debian's own patches into
# .cache/debian-sources/. Checks the commands and files it uses, installs the package
# that provides each missing one, and changes nothing when all are there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/require.sh
. "$here/scripts/lib/require.sh"
# shellcheck source=scripts/lib/source_entries.sh
. "$here/scripts/lib/source_entries.sh"

mapfile -t requirements < <(read_requirements "$here/scripts/requirements/windows.list")
((${#requirements[@]})) || { echo "bootstrap-windows: no requirements read" >&2; exit 2; }
require bootstrap-windows "${requirements[@]}"

sources="$here/.cache/debian-sources"
want=(brotli)
need=()
for s in "${want[@]}"; do
  [[ -f $sources/$s/.unpacked ]] || need+=("$s")
done
((${#need[@]})) || exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "bootstrap-windows: fetching Debian source packages may need a deb-src entry; run this as root or install sudo" >&2
    exit 1
  fi
  sudo=sudo
fi

# Source packages come from the same archive as the machine's binary ones: when apt knows no
# source entry, one is derived from the machine's own binary entries of this release (same
# URIs, suites and components) and written once to its own file.
entry_file=/etc/apt/sources.list.d/quillbay-debian-sources.sources
if ! apt-get source --print-uris "${need[0]}" >/dev/null 2>&1; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  entries=$(derived_source_entries "$codename" /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources)
  if [[ -z $entries ]]; then
    echo "bootstrap-windows: no binary package source of release '$codename' to derive a deb-src entry from; add a deb-src entry for Debian's archive and run again" >&2
    exit 1
  fi
  echo "bootstrap-windows: adding source package entries to $entry_file" >&2
  printf '# Added by Quillbay'\''s scripts/bootstrap-windows.sh: source entries derived from this\n# machine'\''s binary entries, for the Debian source packages of the Windows build.\n\n%s\n' \
    "$entries" | $sudo tee "$entry_file" >/dev/null
  if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq; then
    $sudo rm -f "$entry_file"
    echo "bootstrap-windows: apt-get update failed with the derived source entries; removed $entry_file again" >&2
    exit 1
  fi
fi

# The newest version the archive lists first; a mirror may list a version (a security update, say)
# whose files it does not serve, so the next newest that downloads is taken then, and said.
fetch_source() { # NAME FOLDER
  local name=$1 folder=$2 version newest=""
  for version in "" $(apt-cache showsrc "$name" 2>/dev/null | awk '/^Version:/ { print $2 }' |
    sort -V -r -u); do
    [[ -z $newest && -n $version ]] && newest=$version
    if (cd "$folder" && apt-get source -qq --only-source "$name${version:+=$version}" >/dev/null 2>&1); then
      [[ -n $version && $version != "$newest" ]] &&
        echo "bootstrap-windows: $name $newest is listed but not served here; using $version" >&2
      return 0
    fi
    find "$folder" -mindepth 1 -delete
  done
  return 1
}

mkdir -p "$sources"
for s in "${need[@]}"; do
  work=$(mktemp -d "$sources/.fetch-$s.XXXXXX")
  fetch_source "$s" "$work" || {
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
