# Sourced by the scripts, with $top set to the sources' folder.
# as_sources_owner COMMAND [ARGUMENTS...]: when run as root on sources that belong to
# another user, runs COMMAND in place of this script as that user, so that what it
# builds and writes stays theirs; otherwise returns and the script goes on.
as_sources_owner() {
  local uid name
  uid="$(stat -c %u "$top")"
  [ "$(id -u)" -eq 0 ] && [ "$uid" -ne 0 ] || return 0
  name="$(getent passwd "$uid" | cut -d: -f1)" || return 0
  exec "$(command -v runuser || echo /usr/sbin/runuser)" -u "$name" -- "$@"
}

# hand_back FOLDER: run as root on sources that belong to another user, gives FOLDER
# (a build left by an earlier run as root) back to the sources' owner.
hand_back() {
  if [ "$(id -u)" -eq 0 ] && [ "$(stat -c %u "$top")" -ne 0 ] && [ -e "$1" ]; then
    chown -R "$(stat -c %u:%g "$top")" "$1"
  fi
}
