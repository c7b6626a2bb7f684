#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
#   scripts/setup.sh            everything, with the tests and benchmarks, in build/
#   scripts/setup.sh --program  the program and its tools only, in build-run/
# Safe to run again: it installs nothing that is there and rebuilds only what changed.
# Only the installation needs root. Run as root on sources that belong to another
# user, it installs and then builds as that user, so that the build stays theirs.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What the program needs, also for the tests, so that one installation serves both
# commands; qt6-wayland is Qt's platform for a Wayland session that has no XWayland.
packages=(g++ cmake make pkg-config qt6-base-dev qt6-wayland libgl-dev libxml2-dev libxslt1-dev fonts-dejavu-core)
if [ "${1:-}" = --program ]; then
  build="${KOVA_RUN_BUILD_DIR:-$top/build-run}"
  testing=OFF
else
  build="${KOVA_BUILD_DIR:-$top/build}"
  testing=ON
  packages+=(libgtest-dev libbenchmark-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
root_hint() {
  echo "Install them as root once (root's password is asked):" >&2
  echo "  su - -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
  echo "then run the same command again as yourself." >&2
}
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    # dpkg needs the sbin folders, which a plain "su" leaves out of PATH.
    export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  elif command -v sudo >/dev/null; then
    echo "Installing through sudo: ${missing[*]}"
    # sudo resets the environment: the variable goes on its command line.
    if ! { sudo apt-get update -qq &&
           sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
      echo "The installation through sudo failed." >&2
      root_hint
      exit 1
    fi
  else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "You are not root and this machine has no sudo." >&2
    root_hint
    exit 1
  fi
fi

. "$top/scripts/as_owner.sh"
hand_back "$build"
as_sources_owner "$top/scripts/setup.sh" "$@"
if [ -e "$build" ] && [ ! -w "$build" ]; then
  echo "$build belongs to another user; remove it as root (su - -c 'rm -rf $build') and run again." >&2
  exit 1
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$testing >/dev/null
fi
# What the build does is shown, its errors and warnings among it; the lines that every
# build prints, also one with nothing to do, are left out, so that a start with
# nothing to build prints nothing of it.
cmake --build "$build" -j"$(nproc)" 2>&1 |
  { grep -v -E '^\[ *[0-9]+%\] (Built target|Automatic MOC( and UIC)? for target) |^Consolidate compiler generated dependencies of target ' || true; }
