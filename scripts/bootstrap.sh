#!/usr/bin/env bash
# Installs what building and testing Quillbay needs: Debian packages, then the page's npm packages.
# Idempotent and quick when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config git
  libtbb-dev nlohmann-json3-dev libglib2.0-dev libgtk-3-dev libwebkit2gtk-4.1-dev libcpp-httplib-dev
  libbrotli-dev brotli libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus-x11 chromium nodejs npm
  librsvg2-bin dpkg-dev file curl lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  # nodejs/npm may come from elsewhere on a developer machine; only install them when absent.
  if [[ $p == nodejs || $p == npm ]]; then
    command -v "${p/nodejs/node}" >/dev/null 2>&1 && continue
  fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "bootstrap: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The page's packages, locked by package-lock.json; reinstalled only when the lock changes.
if [[ -f "$here/ui/package-lock.json" ]]; then
  stamp="$here/ui/node_modules/.lock-stamp"
  if [[ ! -f $stamp ]] || ! cmp -s "$here/ui/package-lock.json" "$stamp"; then
    (cd "$here/ui" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$here/ui/package-lock.json" "$stamp"
  fi
fi
