#!/usr/bin/env bash
# Installs Quillbay into a temporary prefix and builds its Debian package, then runs both as a
# user would: from a moved install, and from the package unpacked with dpkg-deb -x. Nothing goes
# into the machine's own /usr. Usage: packaging_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=io.github.quillbay.Quillbay
work=$(mktemp -d "${TMPDIR:-/tmp}/quillbay-packaging-XXXXXX")
serve_pid=""
cleanup() {
  [[ -n $serve_pid ]] && kill "$serve_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Every run gets a home of its own, and no display, so serve never opens a window or a browser.
mkdir -p "$work/home" "$work/data"
run() { env HOME="$work/home" XDG_DATA_HOME="$work/data" DISPLAY= WAYLAND_DISPLAY= "$@"; }

# The program from a tree ($1/bin/quillbay): the command line, and the loopback door serving the
# page and answering a call with its token.
check_runs_from() {
  local root=$1 bin=$1/bin/quillbay
  [[ $(run "$bin" --version) == "quillbay "* ]] || fail "$bin --version"
  [[ $(run "$bin" call platform) == '"linux"' ]] || fail "$bin call platform"
  # Started by env itself, not through run(): a function sent to the background is a subshell,
  # and killing that would leave the server running.
  env HOME="$work/home" XDG_DATA_HOME="$work/data" DISPLAY= WAYLAND_DISPLAY= \
    "$bin" serve --no-open "$work/home" >"$work/serve.out" 2>"$work/serve.err" &
  serve_pid=$!
  local url=""
  for _ in $(seq 100); do
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/#token=[0-9a-f]*&path=[^ ]*' "$work/serve.out" || true)
    [[ -n $url ]] && break
    kill -0 "$serve_pid" 2>/dev/null || fail "serve from $root ended: $(cat "$work/serve.err")"
    sleep 0.1
  done
  [[ -n $url ]] || fail "serve from $root printed no address with the start folder"
  local base=${url%%#*} token=${url#*#token=}
  token=${token%%&*}
  curl -sf "$base" | grep -q '<div id="root"' || fail "serve from $root did not answer the page"
  local answer
  answer=$(curl -sf -X POST -H 'Content-Type: application/json' -H "X-Quillbay-Token: $token" \
    --data '{"cmd":"home_dir","args":{}}' "${base}call")
  [[ $answer == "\"$work/home\"" ]] || fail "serve from $root answered home_dir with $answer"
  kill "$serve_pid"
  wait "$serve_pid" 2>/dev/null || true
  serve_pid=""
}

# The installed files a desktop reads, checked by the desktop's own validators.
check_desktop_files() {
  local root=$1 desktop=$1/share/applications/$app_id.desktop
  # Not only valid: a hint (two main categories, say) or a warning is a fault too.
  local said
  said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate $desktop: $said"
  [[ -z $said ]] || fail "desktop-file-validate has something to say: $said"
  said=$(appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate $root/share/metainfo/$app_id.metainfo.xml: $said"
  ! grep -E '^[EWI]: ' <<<"$said" || fail "appstreamcli validate has something to say: $said"
  grep -qx 'MimeType=inode/directory;' "$desktop" || fail "the entry does not open folders"
  grep -qx "Icon=$app_id" "$desktop" || fail "the entry's icon is not $app_id"
  local size
  for size in 16 24 32 48 64 128 256 512; do
    [[ $(file -b "$root/share/icons/hicolor/${size}x$size/apps/$app_id.png") == *"$size x $size"* ]] ||
      fail "no ${size}x$size icon"
  done
  [[ -s $root/share/icons/hicolor/scalable/apps/$app_id.svg ]] || fail "no scalable icon"
  [[ -x $root/bin/quillbay && ! -x $root/libexec/quillbay/libquillbay-desktop.so ]] ||
    fail "program or module missing, or the module executable"
  zcat "$root/share/man/man1/quillbay.1.gz" | grep -q '^\.TH QUILLBAY 1' || fail "no manual page"
}

# 1. cmake --install into a prefix, then the whole tree moved elsewhere: the program still finds
#    its window module from its own place.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
check_runs_from "$work/moved"
check_desktop_files "$work/moved"

# 2. The Debian package: built once, checked by lintian, unpacked and run.
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/quillbay_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libwebkit2gtk-4.1-0 libgtk-3-0 libtbb12 libc6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
lintian --fail-on error "$deb" 2>/dev/null || fail "lintian found errors in $deb"
dpkg-deb -x "$deb" "$work/unpacked"
[[ -z $(find "$work/unpacked" -mindepth 1 -maxdepth 1 ! -name usr) ]] || fail "files outside /usr"
check_runs_from "$work/unpacked/usr"
check_desktop_files "$work/unpacked/usr"
echo "packaging: ok"
