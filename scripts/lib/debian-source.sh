# Debian source packages, for builds that need a library's source rather than its binary package
# (the web build cross-compiles them with emscripten). Source this file, then:
#   debian_source_enable               adds deb-src entries for the mirrors apt already uses (once)
#   debian_source PACKAGE CACHE_DIR    downloads and unpacks PACKAGE's source under CACHE_DIR (once)
#                                      and prints the unpacked folder
# Both need root or sudo the first time only; later calls find everything in place and change nothing.

_debian_source_sudo() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

debian_source_enable() {
  local list=/etc/apt/sources.list.d/plinkora-deb-src.sources
  [[ -f $list ]] && return 0
  local body=""
  # deb822 files: every stanza of type deb gets a twin of type deb-src.
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$list" ]] || continue
    body+=$(awk 'BEGIN { RS=""; ORS="\n\n" }
                 /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Types:[^\n]*deb-src/ {
                   sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")
  done
  # One-line format: every "deb URI SUITE COMPONENTS" line gets its deb-src twin.
  local lines=""
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    lines+=$(sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f")$'\n'
  done
  if [[ -n ${body//[$'\n ']/} ]]; then
    printf '%s' "$body" | _debian_source_sudo tee "$list" >/dev/null
  fi
  if [[ -n ${lines//[$'\n ']/} ]]; then
    printf '%s' "$lines" | _debian_source_sudo tee /etc/apt/sources.list.d/plinkora-deb-src.list >/dev/null
  fi
  [[ -f $list || -f /etc/apt/sources.list.d/plinkora-deb-src.list ]] || {
    echo "debian-source: no deb entries found in apt's sources to mirror as deb-src" >&2
    return 1
  }
  _debian_source_sudo apt-get update -qq
}

debian_source() {
  local package=$1 cache=$2
  mkdir -p "$cache"
  cache=$(cd "$cache" && pwd)
  local done_mark="$cache/.$package.unpacked"
  if [[ -f $done_mark ]]; then
    cat "$done_mark"
    return 0
  fi
  if ! command -v dpkg-source >/dev/null; then
    DEBIAN_FRONTEND=noninteractive _debian_source_sudo apt-get install -y -qq --no-install-recommends dpkg-dev >&2
  fi
  debian_source_enable >&2
  local downloads="$cache/downloads"
  mkdir -p "$downloads"
  (cd "$downloads" && apt-get source --download-only -qq "$package" >&2 2>/dev/null) || {
    # The package lists may predate the deb-src entries (a machine set up by an older script).
    _debian_source_sudo apt-get update -qq >&2
    (cd "$downloads" && apt-get source --download-only -qq "$package" >&2)
  }
  local dsc
  dsc=$(ls -t "$downloads"/"${package}"_*.dsc | head -n 1)
  local version=${dsc##*/}
  version=${version%.dsc}
  local dir="$cache/$version"
  rm -rf "$dir"
  dpkg-source --no-check -x "$dsc" "$dir" >"$cache/.$package.unpack.log"
  echo "$dir" >"$done_mark"
  echo "$dir"
}
