#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test with ctest.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
build="${KOVA_BUILD_DIR:-$top/build}"

. "$top/scripts/as_owner.sh"
as_sources_owner "$top/scripts/test.sh" "$@"

cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
