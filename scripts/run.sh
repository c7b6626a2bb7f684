#!/usr/bin/env bash
# Builds the console (installing what is missing) and starts it.
# With no argument it opens a working copy of the example project that ships with
# the sources (build/example.kva).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
build="${KOVA_BUILD_DIR:-$top/build}"
if [ $# -eq 0 ]; then
  # A working copy of the example, so that saving leaves the shipped one alone.
  [ -f "$build/example.kva" ] || cp "$top/examples/example.kva" "$build/example.kva"
  set -- "$build/example.kva"
fi
exec "$build/console_ui/kova" "$@"
