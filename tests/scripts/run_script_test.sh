#!/usr/bin/env bash
# scripts/run.sh and scripts/setup.sh as a user meets them, with the machine's tools
# replaced by stand-ins: dpkg-query, apt-get, sudo, su and cmake only note that they
# were called and by whom (every package counts as installed, a build prints what one
# with nothing to do prints), the program only notes the file it was started on and
# by whom; the working copy of the example is made by the real kova_example.
#   run_script_test.sh SOURCES KOVA_EXAMPLE           as whoever runs it
#   run_script_test.sh SOURCES KOVA_EXAMPLE as_root   run.sh run by root on sources of
#                                                     the user "nobody": needs root,
#                                                     skipped otherwise
# Date formats come from small locales made here with localedef (LOCPATH), so no
# locale of the machine is needed.
set -uo pipefail
top="$1"
kova_example="$2"
mode="${3:-}"
if [ "$mode" = as_root ]; then
  [ "$(id -u)" -eq 0 ] || { echo "needs root: skipped" >&2; exit 77; }
  getent passwd nobody >/dev/null || { echo "no user nobody: skipped" >&2; exit 77; }
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The stand-ins. Each call is noted in calls, and with the caller's user id in
# calls_by. While the file missing is there, dpkg-query counts no package as
# installed until apt-get has installed them. A build prints build_output, when that
# file is there, and ends with the status in build_status; otherwise it prints what a
# build with nothing to do prints.
stubs="$work/stubs"
mkdir -p "$stubs"
for tool in dpkg-query apt-get sudo su cmake; do
  cat >"$stubs/$tool" <<EOF
#!/bin/sh
echo "$tool \$*" >>"$work/calls"
echo "\$(id -u) $tool \$*" >>"$work/calls_by"
case "$tool \$1" in
dpkg-query*)
  [ -f "$work/missing" ] && [ ! -f "$work/installed" ] && exit 1
  printf 'install ok installed' ;;
"apt-get install") : >"$work/installed" ;;
"cmake --build")
  if [ -f "$work/build_output" ]; then
    cat "$work/build_output"
    exit "\$(cat "$work/build_status")"
  fi
  for target in kova_platform kova_model kova_example; do echo "[ 40%] Built target \$target"; done
  echo "[ 68%] Automatic MOC for target kova"
  echo "[100%] Built target kova" ;;
esac
exit 0
EOF
done
build="$work/build"
mkdir -p "$build/tools" "$build/console_ui"
: >"$build/CMakeCache.txt"
ln -s "$(realpath "$kova_example")" "$build/tools/kova_example"
cat >"$build/console_ui/kova" <<EOF
#!/bin/sh
echo "\$*" >"$work/started"
id -u >"$work/started_by"
EOF
chmod +x "$stubs"/* "$build/console_ui/kova"

# Locales with nothing but a short date format, written in ASCII.
charmap="$work/ascii.charmap"
{
  echo "<code_set_name> ASCII_ONLY"
  echo CHARMAP
  for code in $(seq 32 126); do printf '<U%04X> /x%02x\n' "$code" "$code"; done
  echo "END CHARMAP"
} >"$charmap"
make_locale() { # NAME FORMAT
  printf 'LC_TIME\nd_fmt "%s"\nEND LC_TIME\n' "$2" >"$work/$1.src"
  # -c: the categories left out only draw warnings.
  localedef -c -f "$charmap" -i "$work/$1.src" "$work/locales/$1" >/dev/null 2>&1
  if [ ! -f "$work/locales/$1/LC_TIME" ]; then
    echo "localedef cannot make a locale here" >&2
    exit 77
  fi
}
mkdir -p "$work/locales"
make_locale us_test '%m/%d/%Y'
make_locale de_test '%d.%m.%Y'
make_locale gb_test '%d/%m/%y'

# The sources whose scripts run: these, or in the run as root a copy of the scripts
# and the example that belongs to nobody, as a clone of theirs would.
sources="$top"
if [ "$mode" = as_root ]; then
  sources="$work/sources"
  mkdir -p "$sources/scripts" "$sources/examples"
  cp "$top/scripts/run.sh" "$top/scripts/setup.sh" "$top/scripts/as_owner.sh" "$sources/scripts/"
  cp "$top/examples/example.kva" "$sources/examples/"
  chown -R nobody: "$work"
fi
# Run as root on sources that belong to another user, run.sh goes on as that user,
# who must then reach the build and the stand-ins.
if [ "$(id -u)" -eq 0 ] && [ "$(stat -c %u "$sources")" -ne 0 ]; then
  chown -R "$(stat -c %u:%g "$sources")" "$work"
fi
chmod 755 "$work"

# run_with VARIABLE=VALUE...: run.sh without arguments in an environment of just
# those, with the stand-ins; sets status, out and err, and forgets earlier calls.
# Empties the notes of the calls, which each user the scripts run as writes.
forget_calls() {
  : >"$work/calls"
  : >"$work/calls_by"
  chmod 666 "$work/calls" "$work/calls_by"
}
run_with() {
  rm -f "$work/started" "$work/started_by"
  forget_calls
  env -i PATH="$stubs:/usr/bin:/bin:/usr/sbin:/sbin" HOME="$work" LOCPATH="$work/locales" \
    KOVA_RUN_BUILD_DIR="$build" "$@" bash "$sources/scripts/run.sh" >"$work/out" 2>"$work/err"
  status=$?
  out="$(cat "$work/out")"
  err="$(cat "$work/err")"
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }
started_on() { [ -f "$work/started" ] && cat "$work/started"; }

copy="$build/example.kva"
note="$copy.date_format"
fresh_copy() { # LOCALE: the copy as it is first made under LOCALE, and its note
  rm -f "$copy" "$note"
  run_with DISPLAY=:0 LC_TIME="$1"
}

# --- Run by root on the sources of another user -------------------------------------
# Root installs what is missing, itself, then the build, the working copy and the
# program are the sources' owner's.
if [ "$mode" = as_root ]; then
  owner_id="$(id -u nobody)"
  : >"$work/missing"
  run_with DISPLAY=:0
  [ "$status" -eq 0 ] && [ "$(started_on)" = "$copy" ] || fail "as root: the program did not start ($status): $err"
  [ "$(cat "$work/started_by" 2>/dev/null)" = "$owner_id" ] || fail "as root: the program is not the owner's"
  grep -q '^0 apt-get install .* qt6-wayland' "$work/calls_by" ||
    fail "as root: root did not install the missing packages: $(cat "$work/calls_by")"
  ! grep -q ' sudo ' "$work/calls_by" || fail "as root: installed through sudo: $(grep ' sudo ' "$work/calls_by")"
  grep -q "^$owner_id cmake --build" "$work/calls_by" && ! grep -q '^0 cmake' "$work/calls_by" ||
    fail "as root: not built by the owner: $(grep cmake "$work/calls_by")"
  [ -z "$(find "$build" ! -user nobody)" ] || fail "as root: not the owner's: $(find "$build" ! -user nobody)"
  [ "$failures" -eq 0 ]
  exit
fi

# --- The graphical session, checked before anything is installed or built --------
# session variables | goes on
sessions=(
  "-|no"
  "DISPLAY=:0|yes"
  "WAYLAND_DISPLAY=wayland-0|yes"
  "QT_QPA_PLATFORM=offscreen|yes"
)
for row in "${sessions[@]}"; do
  variables="${row%|*}"
  goes_on="${row#*|}"
  rm -f "$copy" "$note"
  if [ "$variables" = - ]; then run_with; else run_with "$variables"; fi
  if [ "$goes_on" = no ]; then
    [ "$status" -ne 0 ] || fail "$variables: run.sh went on without a session"
    [ "$(lines "$err")" -eq 1 ] && [[ "$err" == *"graphical session"* ]] ||
      fail "$variables: not one line about the session: $err"
    [ -z "$out" ] || fail "$variables: printed more: $out"
    [ ! -s "$work/calls" ] || fail "$variables: installed or built first: $(cat "$work/calls")"
    [ ! -e "$copy" ] || fail "$variables: made the working copy"
    [ ! -f "$work/started" ] || fail "$variables: started the program"
  else
    [ "$status" -eq 0 ] && [ "$(started_on)" = "$copy" ] ||
      fail "$variables: the program did not start on the copy ($status): $err"
    # Qt's Wayland platform is among the packages the program needs.
    grep -q '^dpkg-query .* qt6-wayland$' "$work/calls" ||
      fail "$variables: qt6-wayland is not asked for"
  fi
done

# --- The build, as run.sh shows it --------------------------------------------------
# build output | its status | what run.sh shows of it | goes on
builds=(
  "-|0|-|yes"
  "[  1%] Building CXX object platform/conversions.cpp.o;[ 40%] Built target kova_platform;[100%] Linking CXX executable kova|0|[  1%] Building CXX object platform/conversions.cpp.o;[100%] Linking CXX executable kova|yes"
  "[  1%] Building CXX object platform/conversions.cpp.o;conversions.cpp:3:1: error: expected ';';gmake: *** [Makefile:101: all] Error 2|2|[  1%] Building CXX object platform/conversions.cpp.o;conversions.cpp:3:1: error: expected ';';gmake: *** [Makefile:101: all] Error 2|no"
)
for row in "${builds[@]}"; do
  IFS='|' read -r output build_status shown goes_on <<<"$row"
  rm -f "$work/build_output"
  if [ "$output" != - ]; then
    printf '%s\n' "$output" | tr ';' '\n' >"$work/build_output"
    echo "$build_status" >"$work/build_status"
  fi
  [ "$shown" = - ] && shown=""
  shown="$(printf '%s' "$shown" | tr ';' '\n')"
  run_with DISPLAY=:0
  [ "$out$err" = "$shown" ] || fail "build $build_status: shown is not what was built: $out$err"
  if [ "$goes_on" = yes ]; then
    [ "$status" -eq 0 ] && [ "$(started_on)" = "$copy" ] || fail "build $build_status: did not start ($status)"
  else
    [ "$status" -ne 0 ] && [ ! -f "$work/started" ] || fail "build $build_status: went on after a failed build"
  fi
done
rm -f "$work/build_output"

# --- The packages: the test command's set-up installs what the run command needs ---
# setup.sh with OPTION, its stand-ins as above; prints the packages it looks for.
packages_of() { # [OPTION]
  forget_calls
  env -i PATH="$stubs:/usr/bin:/bin:/usr/sbin:/sbin" HOME="$work" KOVA_BUILD_DIR="$build" \
    KOVA_RUN_BUILD_DIR="$build" bash "$sources/scripts/setup.sh" "$@" >/dev/null 2>&1 ||
    fail "setup.sh $*: failed"
  sed -n 's/^dpkg-query .* //p' "$work/calls" | sort -u
}
program_packages="$(packages_of --program)"
test_packages="$(packages_of)"
[[ "$program_packages" == *qt6-base-dev* && "$test_packages" == *libgtest-dev* ]] ||
  fail "setup.sh looks for no packages: $program_packages / $test_packages"
only_for_the_program="$(comm -23 <(echo "$program_packages") <(echo "$test_packages"))"
[ -z "$only_for_the_program" ] || fail "the test set-up lacks what the program needs: $only_for_the_program"

# --- The working copy after a change of the date format ---------------------------
# The copies as first made under each format, for comparison.
declare -A made
for locale in us_test de_test gb_test; do
  fresh_copy "$locale"
  made[$locale]="$(cat "$copy")"
  [ "$status" -eq 0 ] && [ -z "$out" ] || fail "first copy under $locale: $status $out $err"
done
[ "$(cat "$note")" = '%d/%m/%y' ] || fail "the note of a copy made under gb_test: $(cat "$note")"
[[ "${made[us_test]}" == *'date="03/18/2024"'* && "${made[de_test]}" == *'date="18.03.2024"'* &&
  "${made[gb_test]}" == *'date="18/03/2024"'* ]] || fail "the first copies are not in their formats"

# An edit of the user's (as the program writes it) is kept by every conversion.
edit() { printf '%s\n' "$1" | sed 's/Compare three sensor models/Compare four sensor models/'; }

# made under | run under | announced as
conversions=(
  "us_test|de_test|MM/DD/YYYY to DD.MM.YYYY"
  "de_test|us_test|DD.MM.YYYY to MM/DD/YYYY"
  "us_test|gb_test|MM/DD/YYYY to DD/MM/YYYY"
  "gb_test|de_test|DD/MM/YYYY to DD.MM.YYYY"
)
for row in "${conversions[@]}"; do
  IFS='|' read -r from to announced <<<"$row"
  fresh_copy "$from"
  edit "${made[$from]}" >"$copy"
  run_with DISPLAY=:0 LC_TIME="$to"
  [ "$status" -eq 0 ] && [ "$(started_on)" = "$copy" ] || fail "$from -> $to: did not start: $err"
  [ "$(lines "$out")" -eq 1 ] && [[ "$out" == *"$copy"*"$announced"* ]] ||
    fail "$from -> $to: not one line announcing the conversion: $out"
  [ "$(cat "$copy")" = "$(edit "${made[$to]}")" ] || fail "$from -> $to: not the same copy with the edit"
  [ "$(cat "$note")" = "$(cat "$work/$to.src" | sed -n 's/^d_fmt "\(.*\)"$/\1/p')" ] ||
    fail "$from -> $to: the note names $(cat "$note")"
  ls "$build" | grep -q '\.tmp' && fail "$from -> $to: a temporary file is left: $(ls "$build")"

  # Run again under the same format: nothing changes, nothing is said.
  before="$(stat -c %Y.%i "$copy")"
  run_with DISPLAY=:0 LC_TIME="$to"
  [ "$status" -eq 0 ] && [ -z "$out$err" ] && [ "$(stat -c %Y.%i "$copy")" = "$before" ] ||
    fail "$from -> $to, again: the copy was touched or something said: $out $err"
done

# Formats that write the same texts ("%m/%d/%y" of the C locale, "%m/%d/%Y") leave the
# copy alone.
fresh_copy us_test
before="$(stat -c %Y.%i "$copy")"
run_with DISPLAY=:0 LC_ALL=C
[ "$status" -eq 0 ] && [ -z "$out$err" ] && [ "$(stat -c %Y.%i "$copy")" = "$before" ] ||
  fail "C after us_test: the copy was touched: $out $err"

# Copies that cannot be read in the format they were made in: one line naming the file
# and what to do, the copy as it was, the program not started.
refused() { # COPY_BEFORE CASE
  local before_copy="$1"
  [ "$status" -ne 0 ] || fail "$2: run.sh went on"
  [ -z "$out" ] && [ "$(lines "$err")" -eq 1 ] && [[ "$err" == *"$copy"*Delete* ]] ||
    fail "$2: not one line naming the copy to delete: $out $err"
  [ "$(cat "$copy")" = "$before_copy" ] || fail "$2: the copy changed"
  [ ! -f "$work/started" ] || fail "$2: the program started"
}
# Made by an earlier run that kept no note, under another format.
fresh_copy us_test
rm "$note"
run_with DISPLAY=:0 LC_TIME=de_test
refused "${made[us_test]}" "a copy without a note, under another format"
[ ! -e "$note" ] || fail "a copy without a note: a note was written"
# Its note names a format its dates are not in (a date edited by hand).
fresh_copy us_test
printf '%s\n' "${made[us_test]}" | sed 's/date="03\/18\/2024"/date="18.03.2024"/' >"$copy"
broken="$(cat "$copy")"
run_with DISPLAY=:0 LC_TIME=de_test
refused "$broken" "a copy not in the format of its note"
[ "$(cat "$note")" = '%m/%d/%Y' ] || fail "a copy not in the format of its note: the note changed"

# A copy without a note that loads under the machine's format is taken as written in it.
fresh_copy de_test
rm "$note"
run_with DISPLAY=:0 LC_TIME=de_test
[ "$status" -eq 0 ] && [ -z "$out$err" ] && [ "$(cat "$copy")" = "${made[de_test]}" ] &&
  [ "$(cat "$note")" = '%d.%m.%Y' ] || fail "a copy without a note that loads: $out $err"

[ "$failures" -eq 0 ]
