#!/usr/bin/env bash
# Runs a program built for Windows under wine64. Without a WINEPREFIX of the caller's, a prefix
# of its own under the temporary folder is used, so neither a build nor a test touches ~/.wine.
set -euo pipefail
export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/quillbay-wine-$(id -u)}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No desktop integration: the prefix stays a test bed (no menu entries, no file associations).
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}"
exec wine "$@"
