#!/usr/bin/env bash
# The manual page as it is installed (BUILD_DIR/data/quillbay.1, made from docs/quillbay.1 at
# configure time) reads right: groff has no warning about it, nothing of the form @NAME@ is left
# unexpanded, and every heading of a tagged paragraph (a command line form, an option, a command
# with its arguments) is whole on its own line rather than broken over the paragraph.
# Usage: manual_page_render_test.sh BUILD_DIR
set -uo pipefail
page=$(cd "$1" && pwd)/data/quillbay.1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
[[ -s $page ]] || { echo "FAIL: no manual page at $page" >&2; exit 1; }

# Warnings as errors: -ww turns every warning on, -z formats without output.
warnings=$(groff -man -ww -z "$page" 2>&1)
[[ -z $warnings ]] || fail "groff warns: $warnings"
warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man --warnings: $warnings"

rendered=$(MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$page" 2>/dev/null)
[[ -n $rendered ]] || fail "man -l rendered nothing"
grep -n '@' <<<"$rendered" && fail "the rendered page holds an unexpanded @...@"
grep -q '^QUILLBAY(1).*QUILLBAY(1)$' <<<"$rendered" || fail "no QUILLBAY(1) header line"
grep -Eq 'Quillbay [0-9]+\.[0-9]+\.[0-9]+' <<<"$rendered" || fail "the footer has no version"

# A heading is a line followed at once by a line indented further (its paragraph). A heading
# short enough to share its line with the paragraph ends where the paragraph's indent begins.
# Brackets, braces, parentheses and quotes of a whole heading pair up; a heading broken over its
# paragraph leaves one open.
broken=$(awk '
  function indent(s) { match(s, /^ */); return RLENGTH }
  function unbalanced(s,   n, i, c, depth, quotes) {
    n = split("[] {} ()", pairs, " ")
    for (i = 1; i <= n; i++) {
      depth = gsub("\\" substr(pairs[i], 1, 1), "&", s) - gsub("\\" substr(pairs[i], 2, 1), "&", s)
      if (depth != 0) return 1
    }
    quotes = gsub(/"/, "&", s)
    return quotes % 2
  }
  NR > 1 && prev !~ /^ *$/ && $0 !~ /^ *$/ && indent($0) > indent(prev) {
    at = indent($0)
    heading = prev
    if (length(prev) > at && substr(prev, at, 1) == " ") heading = substr(prev, 1, at)
    sub(/^ +/, "", heading); sub(/ +$/, "", heading)
    if (unbalanced(heading)) print "  " heading
  }
  { prev = $0 }
' <<<"$rendered")
[[ -z $broken ]] || fail "headings broken over their paragraph:"$'\n'"$broken"

if ((failures)); then
  echo "$failures failed" >&2
  exit 1
fi
echo "manual page: renders without warnings, every heading whole"
