# Shared by the bootstraps: makes sure the commands and files the build and tests use are on the
# machine, installing the Debian package that provides each missing one. A requirement is checked
# by what is used (a command on the PATH, a header, a pkg-config module), never by a package name
# alone: a package may be installed and still not provide the command we call.
#
# Usage: require TAG "KIND WHAT PACKAGE" ...
#   KIND is `command` (found on the PATH), `file` (exists) or `pkgconfig` (a module pkg-config
#   knows); PACKAGE is the Debian package that provides it.
# The lists themselves are data, in scripts/requirements/: read them with read_requirements.

# Prints the requirements of the list files, one a line, without comments and empty lines, with
# {arch} replaced by the machine's architecture.
read_requirements() {
  local arch file line
  arch=$(uname -m)
  for file in "$@"; do
    [[ -r $file ]] || { echo "require: cannot read the list $file" >&2; return 2; }
    while IFS= read -r line || [[ -n $line ]]; do
      line=${line%%#*}
      read -r line <<<"$line"  # trims the blanks around it
      [[ -z $line ]] && continue
      echo "${line//\{arch\}/$arch}"
    done <"$file"
  done
}

# Prints "PACKAGE\tKIND WHAT" for each requirement that is not met.
unmet_requirements() {
  local line kind what package
  for line in "$@"; do
    read -r kind what package <<<"$line"
    case $kind in
      command) command -v "$what" >/dev/null 2>&1 && continue ;;
      file) [[ -e $what ]] && continue ;;
      pkgconfig) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "$what" 2>/dev/null && continue ;;
      *) echo "require: unknown kind '$kind' in '$line'" >&2; return 2 ;;
    esac
    printf '%s\t%s %s\n' "$package" "$kind" "$what"
  done
}

require() {
  local tag=$1
  shift
  local unmet
  unmet=$(unmet_requirements "$@") || exit 2
  [[ -z $unmet ]] && return 0

  local packages
  packages=$(cut -f1 <<<"$unmet" | sort -u | tr '\n' ' ')
  packages=${packages% }
  local sudo=""
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "$tag: missing $packages; run this as root, or install sudo, or run: apt-get install $packages" >&2
      exit 1
    fi
    sudo=sudo
  fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "$tag: missing $packages and no apt-get here; install them with this system's package manager" >&2
    exit 1
  fi
  echo "$tag: installing $packages" >&2
  # shellcheck disable=SC2086 # one word per package
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $packages >/dev/null

  # What was installed must now provide what we use; say exactly what is still absent.
  hash -r
  unmet=$(unmet_requirements "$@")
  if [[ -n $unmet ]]; then
    echo "$tag: still missing after installing $packages:" >&2
    sed 's/^\([^\t]*\)\t\(.*\)$/  \2 (from package \1)/' <<<"$unmet" >&2
    exit 1
  fi
}
