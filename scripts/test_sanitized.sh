#!/usr/bin/env bash
# Builds the model and console libraries and every test with AddressSanitizer,
# UndefinedBehaviorSanitizer and leak detection (g++, build-asan beside build), and
# runs the whole suite. Any sanitizer report fails the run.
# Assumes what scripts/setup.sh installs. Arguments go to ctest (for instance -R).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KOVA_ASAN_BUILD_DIR:-$top/build-asan}"
jobs="${KOVA_JOBS:-$(nproc)}"

# Run as root (CI in a user's clone), it builds and tests as the sources' owner, so
# that the user's own run of this script can rebuild and remove build-asan.
. "$top/scripts/as_owner.sh"
hand_back "$build"
as_sources_owner "$top/scripts/test_sanitized.sh" "$@"

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Every sanitizer report ends the process with a failure; leaks are looked for at exit.
# Nothing is suppressed: Qt, fontconfig and the offscreen platform leave no leak behind.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=g++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="-O1 -g $sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi

# Everything the suite needs (the benchmark is one small file more).
cmake --build "$build" -j"$jobs"

cd "$build"
# ctest's --output-log holds only the output of the tests that failed; the JUnit file
# holds every test's, whole (the limits raised from ctest's 1 KiB for a passing test).
log="$build/sanitized_tests.xml"
rm -f "$log"
status=0
ctest --output-on-failure -j"$jobs" --output-junit "$log" \
  --test-output-size-passed 100000000 --test-output-size-failed 100000000 "$@" || status=$?
# A report in a test that still passed (one that ends no process of the test's own,
# such as a report in a child process the test only watches) fails the run too.
reports="ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer"
if [ ! -f "$log" ]; then
  echo "ctest wrote no $log"
  status=1
elif grep -E -q "$reports" "$log"; then
  echo "Sanitizer reports in the suite (see $log):"
  grep -E -o "($reports).*" "$log" | sort | uniq -c | head -20
  status=1
fi
exit "$status"
