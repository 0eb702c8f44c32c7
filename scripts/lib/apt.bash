# Debian packages and apt sources for the set-up scripts (sourced, not run; needs progress.bash).
# APT_DIR is apt's configuration folder (/etc/apt; a test points it at fixture files). Both forms of
# source entries count: one-line ("deb URI suite components", sources.list and sources.list.d/*.list)
# and deb822 stanzas (sources.list.d/*.sources, "Types: deb" ...).

APT_DIR=${PUFFRUN_APT_DIR:-/etc/apt}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Every entry of the configured sources, one per line and type: "TYPE URI SUITE SIGNED-BY" (SIGNED-BY
# is - when the entry names no keyring). Commented and disabled entries are left out.
apt_source_entries() {
  local files=() file
  [ -f "$APT_DIR/sources.list" ] && files+=("$APT_DIR/sources.list")
  for file in "$APT_DIR"/sources.list.d/*.list; do [ -f "$file" ] && files+=("$file"); done
  if [ ${#files[@]} -gt 0 ]; then
    awk '
      { sub(/#.*/, "") }
      $1 == "deb" || $1 == "deb-src" {
        type = $1; signed = "-"; i = 2
        if ($2 ~ /^\[/) {
          # Options in brackets: [arch=amd64 signed-by=/path] before the URI.
          for (; i <= NF; i++) {
            if ($i ~ /signed-by=/) { signed = $i; sub(/.*signed-by=/, "", signed); sub(/\]$/, "", signed) }
            if ($i ~ /\]$/) { i++; break }
          }
        }
        if (i + 1 <= NF) print type, $i, $(i + 1), signed
      }' "${files[@]}"
  fi
  files=()
  for file in "$APT_DIR"/sources.list.d/*.sources; do [ -f "$file" ] && files+=("$file"); done
  if [ ${#files[@]} -gt 0 ]; then
    awk '
      function flush(   t, u, s, nt, nu, ns, types, uris, suites) {
        if (enabled && fields["types"] != "") {
          nt = split(fields["types"], types, " "); nu = split(fields["uris"], uris, " ")
          ns = split(fields["suites"], suites, " ")
          for (t = 1; t <= nt; t++) for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
            print types[t], uris[u], suites[s], (fields["signed-by"] == "" ? "-" : fields["signed-by"])
        }
        delete fields; enabled = 1; key = ""
      }
      BEGIN { enabled = 1 }
      FNR == 1 { flush() }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { next }  # a continued field (an inline key): only its first line matters here
      {
        key = tolower($0); sub(/:.*/, "", key)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
        fields[key] = value
        if (key == "enabled" && tolower(value) == "no") enabled = 0
      }
      END { flush() }' "${files[@]}"
  fi
}

# The codename of this Debian release (bookworm).
debian_suite() {
  (. "${PUFFRUN_OS_RELEASE:-/etc/os-release}" && echo "$VERSION_CODENAME")
}

# Succeeds when a source-package entry for the release's own suite is configured.
deb_src_listed() {
  local suite=$1
  apt_source_entries | awk -v suite="$suite" '$1 == "deb-src" && $3 == suite { found = 1 } END { exit !found }'
}

# The binary-package entry of the release's own suite, "URI SIGNED-BY", or nothing.
debian_binary_entry() {
  local suite=$1
  apt_source_entries | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2, $4; exit }'
}

# The stanza that adds Debian's source packages from the mirror and suite of the binary packages.
deb_src_stanza() {
  local suite=$1 mirror signed
  read -r mirror signed <<<"$(debian_binary_entry "$suite")"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' "${mirror:-http://deb.debian.org/debian}" "$suite"
  if [ -n "$signed" ] && [ "$signed" != "-" ]; then printf 'Signed-By: %s\n' "$signed"; fi
}

# ensure_deb_src NAME: adds an entry for Debian's source packages when none is configured (and only
# then), from the mirror and suite of the binary packages; DEB_SRC_ADDED says whether it did.
DEB_SRC_ADDED=0
ensure_deb_src() {
  local name=$1 suite file="$APT_DIR/sources.list.d/puffrun-deb-src.sources"
  suite=$(debian_suite)
  if [ -z "$suite" ]; then
    setup_fail "$name" "finding the Debian release" "/etc/os-release names no VERSION_CODENAME; this needs Debian (12, bookworm)"
  fi
  if deb_src_listed "$suite"; then return 0; fi
  echo "$name: adding Debian's source packages ($suite) to apt's sources: $file" >&2
  if ! $SUDO mkdir -p "$APT_DIR/sources.list.d" || ! deb_src_stanza "$suite" | $SUDO tee "$file" >/dev/null; then
    setup_fail "$name" "writing $file" "it needs root: run it as root or with sudo"
  fi
  DEB_SRC_ADDED=1
}

# fail NAME WHAT TODO: the one line a failed set-up step ends with.
setup_fail() {
  echo "$1: $2 failed; $3" >&2
  exit 1
}

# packages_missing PACKAGE...: prints those not installed.
packages_missing() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      echo "$pkg"
    fi
  done
}

# apt_update NAME LOG: refreshes the package lists, saying so.
apt_update() {
  local name=$1 log=$2
  echo "$name: updating the package lists (apt-get update)" >&2
  if ! run_logged "$name" apt "$log" $SUDO apt-get update -q; then
    tail -n 20 "$log" >&2
    setup_fail "$name" "apt-get update" "check the network and the entries in $APT_DIR/sources.list*, then run it again (log: $log)"
  fi
}

# apt_install NAME LOG PACKAGE...: installs the packages, showing what is downloaded and installed.
apt_install() {
  local name=$1 log=$2
  shift 2
  # apt's status lines come on their own descriptor into the progress; its output and that of the
  # packages' scripts go straight to the log. A package's script writing into the progress pipe
  # could fail there ("printf: I/O error" from fontconfig's, in a run in the background), which
  # left that package and all that needs it unconfigured.
  mkdir -p "$(dirname "$log")"
  local status=0
  { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      -o APT::Status-Fd=3 -o Dpkg::Use-Pty=0 "$@" 3>&1 1>>"$log" 2>&1 | show_progress "$name" apt; } ||
    status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$log" >&2
    setup_fail "$name" "apt-get install" "see the lines above (log: $log); fix what apt names, then run it again"
  fi
}

# need_root NAME: root, or sudo for apt.
need_root() {
  if [ -n "$SUDO" ] && ! command -v sudo >/dev/null; then
    setup_fail "$1" "installing packages" "it needs root: run it as root, or install sudo"
  fi
}
