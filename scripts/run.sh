#!/usr/bin/env bash
# Builds the console (installing what is missing) and starts it.
# With no argument it opens the example project that ships with the sources.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
build="${KOVA_BUILD_DIR:-$top/build}"
if [ $# -eq 0 ]; then
  set -- "$top/examples/example.kva"
fi
exec "$build/console_ui/kova" "$@"
