#!/usr/bin/env bash
# scripts/test_sanitized.sh run as root (as CI may be) on a clone of another user:
# build-asan, also one an earlier run as root left behind, ends up the clone owner's,
# whose own run then rebuilds it and may remove it.
#   sanitized_script_test.sh SOURCES
# The clone is a small project of one test with the real scripts, owned by the user
# "nobody". Needs root; skipped otherwise.
set -uo pipefail
top="$1"
[ "$(id -u)" -eq 0 ] || { echo "needs root: skipped" >&2; exit 77; }
owner=nobody
getent passwd "$owner" >/dev/null || { echo "no user $owner: skipped" >&2; exit 77; }
as_owner() { "$(command -v runuser || echo /usr/sbin/runuser)" -u "$owner" -- "$@"; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

clone="$work/clone"
mkdir -p "$clone/scripts"
cp "$top/scripts/test_sanitized.sh" "$top/scripts/as_owner.sh" "$clone/scripts/"
cat >"$clone/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(owner_check LANGUAGES CXX)
enable_testing()
add_executable(passes passes.cpp)
add_test(NAME passes COMMAND passes)
EOF
echo 'int main() { return 0; }' >"$clone/passes.cpp"
chown -R "$owner:" "$clone"

# What an earlier run as root left: a build folder and a file in it, root's.
mkdir -p "$clone/build-asan"
echo left >"$clone/build-asan/left_by_root"

not_owners() { find "$clone" ! -user "$owner" | head -5; }
run_sanitized() { # [as_owner]
  "$@" env -u KOVA_ASAN_BUILD_DIR KOVA_JOBS=2 bash "$clone/scripts/test_sanitized.sh" >"$work/log" 2>&1
}

run_sanitized || fail "the run as root failed: $(tail -5 "$work/log")"
[ -z "$(not_owners)" ] || fail "after the run as root, not the owner's: $(not_owners)"
grep -q "100% tests passed" "$work/log" || fail "the run as root ran no test: $(tail -5 "$work/log")"

# The owner's own run, then the owner's clean-up.
touch "$clone/passes.cpp"
run_sanitized as_owner || fail "the owner's run failed: $(tail -5 "$work/log")"
as_owner rm -rf "$clone/build-asan" 2>/dev/null || fail "the owner cannot remove build-asan"
[ ! -e "$clone/build-asan" ] || fail "build-asan is still there"

[ "$failures" -eq 0 ]
