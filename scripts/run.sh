#!/usr/bin/env bash
# Builds the program (installing what is missing) and starts it.
# With no argument it opens a working copy of the example project that ships with
# the sources (build-run/example.kva).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Said first, before anything is installed or built. Qt's Wayland platform comes with
# the packages, so a Wayland session without XWayland does as well as an X one; a Qt
# platform named in QT_QPA_PLATFORM counts as a session too. Whether the display can be
# reached is not tried here.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "The KOVA Project Console needs a graphical session (none of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM is set): run scripts/run.sh in a terminal of your desktop." >&2
  exit 1
fi

"$top/scripts/setup.sh" --program
build="${KOVA_RUN_BUILD_DIR:-$top/build-run}"

. "$top/scripts/as_owner.sh"
as_sources_owner "$top/scripts/run.sh" "$@"

if [ $# -eq 0 ]; then
  # A working copy of the example, so that saving leaves the shipped one alone. The
  # example's dates are in the US short date format; the copy has them in this
  # machine's, the one the program reads. Made once, it then holds the user's edits:
  # after a change of the date format its dates are rewritten and nothing else, or,
  # when it cannot be read so, one line says which file to delete and nothing starts.
  "$build/tools/kova_example" "$top/examples/example.kva" "$build/example.kva"
  set -- "$build/example.kva"
fi
exec "$build/console_ui/kova" "$@"
