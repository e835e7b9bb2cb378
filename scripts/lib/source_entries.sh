# Derives deb-src entries from the machine's own binary package sources, so that source packages
# come from the same archive (whatever mirror the machine uses) as its binary packages.
#
# derived_source_entries CODENAME FILE...
#   FILE: apt source lists, one-line (*.list) or deb822 (*.sources) format. Prints a deb822
#   stanza of Types: deb-src for each enabled `deb` entry, keeping its URIs, Signed-By and
#   components, and of its suites those of the release CODENAME (CODENAME, CODENAME-updates,
#   CODENAME-security, ...). Nothing is printed for entries of other releases or other archives.
derived_source_entries() {
  local codename=$1
  shift
  local f
  for f in "$@"; do
    [[ -r $f ]] || continue
    case $f in
      *.sources) awk -v codename="$codename" -f /dev/fd/3 "$f" 3<<'AWK'
function flush(   i, n, parts, keep, suites) {
  if (!("types" in field)) { delete field; return }
  if (tolower(field["enabled"]) == "no") { delete field; return }
  n = split(field["types"], parts, /[ \t]+/)
  keep = 0
  for (i = 1; i <= n; i++) if (parts[i] == "deb") keep = 1
  if (!keep) { delete field; return }
  n = split(field["suites"], parts, /[ \t]+/)
  suites = ""
  for (i = 1; i <= n; i++)
    if (parts[i] == codename || index(parts[i], codename "-") == 1 || index(parts[i], codename "/") == 1)
      suites = suites (suites == "" ? "" : " ") parts[i]
  if (suites != "" && field["uris"] != "" && field["components"] != "") {
    print "Types: deb-src"
    print "URIs: " field["uris"]
    print "Suites: " suites
    print "Components: " field["components"]
    if ("signed-by" in field) print "Signed-By:" raw["signed-by"]
    print ""
  }
  delete field
  delete raw
}
/^[ \t]*#/ { next }
/^[ \t]*$/ { flush(); key = ""; next }
/^[ \t]/ && key != "" {
  # A continuation line (an embedded key block in Signed-By, say): kept as it stands.
  raw[key] = raw[key] "\n" $0
  line = $0; sub(/^[ \t]+/, "", line)
  field[key] = field[key] " " line
  next
}
{
  colon = index($0, ":")
  if (colon == 0) next
  key = tolower(substr($0, 1, colon - 1))
  value = substr($0, colon + 1)
  raw[key] = value
  sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
  field[key] = value
}
END { flush() }
AWK
        ;;
      *) awk -v codename="$codename" -f /dev/fd/3 "$f" 3<<'AWK'
/^[ \t]*#/ { next }
$1 == "deb" {
  i = 2
  signed = ""
  if ($i ~ /^\[/) {
    # Options: [key=value ...], possibly spread over several words.
    opts = ""
    while (i <= NF) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } ; i++ }
    gsub(/[\[\]]/, "", opts)
    n = split(opts, o, /[ \t]+/)
    for (k = 1; k <= n; k++) if (o[k] ~ /^signed-by=/) { signed = o[k]; sub(/^signed-by=/, "", signed) }
  }
  uri = $i; suite = $(i + 1)
  comps = ""
  for (k = i + 2; k <= NF; k++) comps = comps (comps == "" ? "" : " ") $k
  if (uri == "" || comps == "") next
  if (suite != codename && index(suite, codename "-") != 1 && index(suite, codename "/") != 1) next
  print "Types: deb-src"
  print "URIs: " uri
  print "Suites: " suite
  print "Components: " comps
  if (signed != "") print "Signed-By: " signed
  print ""
}
AWK
        ;;
    esac
  done
}
