#!/usr/bin/env bash
# scripts/test_sanitized.sh on a small project of its own, with the real scripts:
#   sanitized_script_test.sh SOURCES           what fails the run: a failing test, and
#                                              a sanitizer report in a test that passed
#   sanitized_script_test.sh SOURCES as_root   run as root (as CI may be) on a clone of
#                                              another user: build-asan, also one an
#                                              earlier run as root left behind, ends up
#                                              the clone owner's, whose own run then
#                                              rebuilds it and may remove it. The clone
#                                              is owned by the user "nobody". Needs
#                                              root; skipped otherwise.
set -uo pipefail
top="$1"
mode="${2:-}"
owner=nobody
if [ "$mode" = as_root ]; then
  [ "$(id -u)" -eq 0 ] || { echo "needs root: skipped" >&2; exit 77; }
  getent passwd "$owner" >/dev/null || { echo "no user $owner: skipped" >&2; exit 77; }
fi
as_owner() { "$(command -v runuser || echo /usr/sbin/runuser)" -u "$owner" -- "$@"; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The small project: a test that passes, one that fails without any report, and one
# that passes although a child process it starts hits undefined behaviour, after more
# output than ctest keeps of a passing test by default.
clone="$work/clone"
mkdir -p "$clone/scripts"
cp "$top/scripts/test_sanitized.sh" "$top/scripts/as_owner.sh" "$clone/scripts/"
cat >"$clone/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(sanitized_check LANGUAGES CXX)
enable_testing()
add_executable(passes passes.cpp)
add_test(NAME passes COMMAND passes)
add_executable(fails fails.cpp)
add_test(NAME fails COMMAND fails)
add_executable(child_report child_report.cpp)
add_test(NAME child_report COMMAND child_report)
CMAKE
echo 'int main() { return 0; }' >"$clone/passes.cpp"
echo 'int main() { return 1; }' >"$clone/fails.cpp"
cat >"$clone/child_report.cpp" <<'CPP'
#include <climits>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
int main()
{
    for (int i = 0; i < 200; ++i)
        std::printf("line %d of what the test says before the report\n", i);
    std::fflush(stdout);
    if (fork() == 0) {
        volatile int most = INT_MAX;
        std::printf("%d\n", most + 1);
        _exit(0);
    }
    int status = 0;
    wait(&status);
    return 0;  // the test passes, whatever became of the child
}
CPP

run_sanitized() { # [as_owner] [ctest arguments...]: sets status and log
  local runner=()
  if [ "${1:-}" = as_owner ]; then
    runner=(as_owner)
    shift
  fi
  "${runner[@]}" env -u KOVA_ASAN_BUILD_DIR KOVA_JOBS=2 bash "$clone/scripts/test_sanitized.sh" "$@" \
    >"$work/log" 2>&1
  status=$?
  log="$(cat "$work/log")"
}

if [ "$mode" != as_root ]; then
  run_sanitized -R '^passes$'
  [ "$status" -eq 0 ] && [[ "$log" == *"100% tests passed"* ]] ||
    fail "a passing test without a report failed the run ($status): $(tail -5 "$work/log")"

  run_sanitized -R '^fails$'
  [ "$status" -ne 0 ] || fail "a failing test did not fail the run: $(tail -5 "$work/log")"
  [[ "$log" == *"0% tests passed, 1 tests failed"* ]] || fail "the failing test did not run: $(tail -5 "$work/log")"

  run_sanitized -R '^child_report$'
  [ "$status" -ne 0 ] || fail "a report in a passing test did not fail the run: $(tail -5 "$work/log")"
  [[ "$log" == *"100% tests passed"* ]] || fail "the test with the report did not pass: $(tail -5 "$work/log")"
  [[ "$log" == *"Sanitizer reports in the suite"*"runtime error: signed integer overflow"* ]] ||
    fail "the report is not listed: $(tail -5 "$work/log")"

  [ "$failures" -eq 0 ]
  exit
fi

chown -R "$owner:" "$clone"
# What an earlier run as root left: a build folder and a file in it, root's.
mkdir -p "$clone/build-asan"
echo left >"$clone/build-asan/left_by_root"

not_owners() { find "$clone" ! -user "$owner" | head -5; }

run_sanitized -R '^passes$'
[ "$status" -eq 0 ] || fail "the run as root failed: $(tail -5 "$work/log")"
[ -z "$(not_owners)" ] || fail "after the run as root, not the owner's: $(not_owners)"
[[ "$log" == *"100% tests passed"* ]] || fail "the run as root ran no test: $(tail -5 "$work/log")"

# The owner's own run, then the owner's clean-up.
touch "$clone/passes.cpp"
run_sanitized as_owner -R '^passes$'
[ "$status" -eq 0 ] || fail "the owner's run failed: $(tail -5 "$work/log")"
as_owner rm -rf "$clone/build-asan" 2>/dev/null || fail "the owner cannot remove build-asan"
[ ! -e "$clone/build-asan" ] || fail "build-asan is still there"

[ "$failures" -eq 0 ]
