#!/usr/bin/env bash
# scripts/run.sh as a user meets it, with the machine's tools replaced by stand-ins:
# dpkg-query, apt-get, sudo, su and cmake only note that they were called (every
# package counts as installed, a build does nothing), the program only notes the file
# it was started on; the working copy of the example is made by the real kova_example.
#   run_script_test.sh SOURCES KOVA_EXAMPLE
# Date formats come from small locales made here with localedef (LOCPATH), so no
# locale of the machine is needed.
set -uo pipefail
top="$1"
kova_example="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The stand-ins.
stubs="$work/stubs"
mkdir -p "$stubs"
for tool in dpkg-query apt-get sudo su cmake; do
  cat >"$stubs/$tool" <<EOF
#!/bin/sh
echo "$tool \$*" >>"$work/calls"
[ "$tool" = dpkg-query ] && printf 'install ok installed'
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

# Run as root on sources that belong to another user, run.sh goes on as that user,
# who must then reach the build and the stand-ins.
if [ "$(id -u)" -eq 0 ] && [ "$(stat -c %u "$top")" -ne 0 ]; then
  chown -R "$(stat -c %u:%g "$top")" "$work"
fi
chmod 755 "$work"

# run_with VARIABLE=VALUE...: run.sh without arguments in an environment of just
# those, with the stand-ins; sets status, out and err, and forgets earlier calls.
run_with() {
  rm -f "$work/calls" "$work/started"
  env -i PATH="$stubs:/usr/bin:/bin:/usr/sbin:/sbin" HOME="$work" LOCPATH="$work/locales" \
    KOVA_RUN_BUILD_DIR="$build" "$@" bash "$top/scripts/run.sh" >"$work/out" 2>"$work/err"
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
    [ ! -f "$work/calls" ] || fail "$variables: installed or built first: $(cat "$work/calls")"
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
