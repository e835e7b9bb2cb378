#!/usr/bin/env bash
# Installs what building and testing Quillbay needs: Debian packages, then the page's npm packages.
# Checks the commands, headers and modules the build and the tests use, installs the package that
# provides each missing one, and installs nothing when all are there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/require.sh
. "$here/scripts/lib/require.sh"

require bootstrap \
  "command g++ g++" \
  "file /usr/include/stdio.h libc6-dev" \
  "command cmake cmake" \
  "command ninja ninja-build" \
  "command pkg-config pkg-config" \
  "command git git" \
  "file /usr/include/oneapi/tbb.h libtbb-dev" \
  "file /usr/include/nlohmann/json.hpp nlohmann-json3-dev" \
  "pkgconfig gio-2.0 libglib2.0-dev" \
  "pkgconfig gtk+-3.0 libgtk-3-dev" \
  "pkgconfig webkit2gtk-4.1 libwebkit2gtk-4.1-dev" \
  "file /usr/include/boost/asio.hpp libboost-dev" \
  "pkgconfig libbrotlidec libbrotli-dev" \
  "command brotli brotli" \
  "file /usr/include/gtest/gtest.h libgtest-dev" \
  "file /usr/include/gmock/gmock.h libgmock-dev" \
  "file /usr/include/benchmark/benchmark.h libbenchmark-dev" \
  "command xvfb-run xvfb" \
  "command xauth xauth" \
  "command dbus-launch dbus-x11" \
  "file /usr/bin/dbus-daemon dbus-daemon" \
  "file /usr/bin/dbus-monitor dbus-bin" \
  "command chromium chromium" \
  "command node nodejs" \
  "command npm npm" \
  "command rsvg-convert librsvg2-bin" \
  "command dpkg-shlibdeps dpkg-dev" \
  "command file file" \
  "command curl curl" \
  "command lintian lintian" \
  "command desktop-file-validate desktop-file-utils" \
  "command appstreamcli appstream" \
  "command clang++-16 clang-16" \
  "file /usr/lib/llvm-16/lib/clang/16/lib/linux/libclang_rt.fuzzer-$(uname -m).a libclang-rt-16-dev"

# The page's packages, locked by package-lock.json; reinstalled only when the lock changes.
if [[ -f "$here/ui/package-lock.json" ]]; then
  stamp="$here/ui/node_modules/.lock-stamp"
  if [[ ! -f $stamp ]] || ! cmp -s "$here/ui/package-lock.json" "$stamp"; then
    (cd "$here/ui" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$here/ui/package-lock.json" "$stamp"
  fi
fi
