#!/usr/bin/env bash
# The set-up's reading of apt's sources, against fixture folders in both forms (one-line
# sources.list and deb822 .sources): whether Debian's source packages are listed, which mirror and
# keyring the binary packages come from, and that the source entry is added once, only when missing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

printf 'VERSION_CODENAME=bookworm\n' >"$work/os-release"
export PUFFRUN_OS_RELEASE="$work/os-release"
. "$here/../../scripts/lib/progress.bash"
. "$here/../../scripts/lib/apt.bash"
SUDO=""  # fixture folders are the test's own

# A fixture apt folder: each argument is FILE=CONTENT (FILE relative to the apt folder).
make_apt_dir() {
  local dir="$work/apt-$1" entry
  shift
  rm -rf "$dir" && mkdir -p "$dir/sources.list.d"
  for entry in "$@"; do
    printf '%b' "${entry#*=}" >"$dir/${entry%%=*}"
  done
  echo "$dir"
}

check() {
  local what=$1 got=$2 want=$3
  if [ "$got" != "$want" ]; then
    echo "FAIL $what: got '$got', want '$want'" >&2
    failures=$((failures + 1))
  fi
}

stock_list='deb http://deb.debian.org/debian bookworm main\n'
stock_sources='Types: deb\nURIs: http://mirror.example/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb\nURIs: http://mirror.example/debian-security\nSuites: bookworm-security\nComponents: main\n'

# name | files | source packages listed | binary entry "URI SIGNED-BY"
cases=(
  "one-line list only|sources.list=$stock_list|no|http://deb.debian.org/debian -"
  "deb822 file only|sources.list.d/debian.sources=$stock_sources|no|http://mirror.example/debian /usr/share/keyrings/debian-archive-keyring.gpg"
  "no sources at all||no|"
  "one-line deb-src|sources.list=${stock_list}deb-src http://deb.debian.org/debian bookworm main\n|yes|http://deb.debian.org/debian -"
  "commented deb-src|sources.list=${stock_list}# deb-src http://deb.debian.org/debian bookworm main\n|no|http://deb.debian.org/debian -"
  "one-line options|sources.list.d/mirror.list=deb [arch=amd64 signed-by=/k/debian.gpg] http://m.example/debian bookworm main\n|no|http://m.example/debian /k/debian.gpg"
  "deb822 both types|sources.list.d/debian.sources=Types: deb deb-src\nURIs: http://m.example/debian\nSuites: bookworm\nComponents: main\n|yes|http://m.example/debian -"
  "deb822 disabled deb-src|sources.list.d/debian.sources=${stock_sources}\nTypes: deb-src\nURIs: http://m.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n|no|http://mirror.example/debian /usr/share/keyrings/debian-archive-keyring.gpg"
  "deb-src of another suite only|sources.list=${stock_list}deb-src http://other.example/node nodistro main\n|no|http://deb.debian.org/debian -"
  "deb-src in a second file|sources.list=$stock_list|yes|http://deb.debian.org/debian -|sources.list.d/src.sources=Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n"
)
index=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name files listed binary extra <<<"$entry"
  index=$((index + 1))
  fixture=()
  [ -n "$files" ] && fixture+=("$files")
  [ -n "$extra" ] && fixture+=("$extra")
  APT_DIR=$(make_apt_dir "$index" "${fixture[@]}")
  if deb_src_listed bookworm; then got=yes; else got=no; fi
  check "$name: source packages listed" "$got" "$listed"
  check "$name: binary entry" "$(debian_binary_entry bookworm)" "$binary"
done

# Added when missing, from the binary packages' mirror and keyring, and only once.
APT_DIR=$(make_apt_dir added "sources.list.d/debian.sources=$stock_sources")
added="$APT_DIR/sources.list.d/puffrun-deb-src.sources"
ensure_deb_src test 2>/dev/null
check "first run adds the entry" "$DEB_SRC_ADDED" 1
check "added entry" "$(cat "$added" 2>/dev/null)" "$(printf 'Types: deb-src\nURIs: http://mirror.example/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg')"
if deb_src_listed bookworm; then got=yes; else got=no; fi
check "added entry counts as listed" "$got" yes
touch -d '2000-01-01' "$added"
DEB_SRC_ADDED=0
ensure_deb_src test 2>/dev/null
check "second run adds nothing" "$DEB_SRC_ADDED" 0
check "second run leaves the file" "$(stat -c %Y "$added")" "$(date -d '2000-01-01' +%s)"
check "one entry file" "$(ls "$APT_DIR/sources.list.d" | wc -l)" 2

# A one-line list without a sources.list.d folder: the entry is added into a new one.
APT_DIR="$work/apt-bare"
mkdir -p "$APT_DIR" && printf "$stock_list" >"$APT_DIR/sources.list"
ensure_deb_src test 2>/dev/null
check "bare folder: entry added" "$(sed -n 2p "$APT_DIR/sources.list.d/puffrun-deb-src.sources" 2>/dev/null)" "URIs: http://deb.debian.org/debian"

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "all apt source checks passed"
