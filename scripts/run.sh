#!/usr/bin/env bash
# Builds the program (installing what is missing) and starts it.
# With no argument it opens a working copy of the example project that ships with
# the sources (build-run/example.kva).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh" --program
build="${KOVA_RUN_BUILD_DIR:-$top/build-run}"

. "$top/scripts/as_owner.sh"
as_sources_owner "$top/scripts/run.sh" "$@"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "The KOVA Project Console needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set): run scripts/run.sh in a terminal of your desktop." >&2
  exit 1
fi

if [ $# -eq 0 ]; then
  # A working copy of the example, so that saving leaves the shipped one alone. The
  # example's dates are in the US short date format; the copy has them in this
  # machine's, the one the program reads. It is made once and kept afterwards.
  [ -f "$build/example.kva" ] ||
    "$build/tools/kova_example" "$top/examples/example.kva" "$build/example.kva"
  set -- "$build/example.kva"
fi
exec "$build/console_ui/kova" "$@"
