# Sourced by the run scripts: the config.cfg of a generated game folder, in three sections. The
# client keeps the first line of a variable name, so a section overrides the ones below it:
#   this run's settings    written afresh by each run (the demo server's address, --local, ADDRESS)
#   your settings          kept when the folder is laid out again
#   the project's settings data/config.cfg, written afresh when the folder is laid out
KAVEL_RUN_MARK="# ==== This run's settings: written afresh by scripts/run-client.sh at every run ===="
KAVEL_USER_MARK="# ==== Your settings: kept when the folder is laid out again; they override the project's below ===="
KAVEL_PROJECT_MARK="# ==== The project's settings (data/config.cfg), written afresh when the folder is laid out ===="

# game_config_write SOURCE_ROOT GAME: writes GAME/config.cfg with an empty run section, the user's
# section of the old file and data/config.cfg.
game_config_write() {
  local root="$1" game="$2" old="$2/config.cfg" new="$2/config.cfg.new"
  {
    echo "$KAVEL_RUN_MARK"
    echo "$KAVEL_USER_MARK"
    if [ -f "$old" ]; then
      awk -v u="$KAVEL_USER_MARK" -v p="$KAVEL_PROJECT_MARK" '$0 == p { exit } f { print } $0 == u { f = 1 }' "$old"
    fi
    echo "$KAVEL_PROJECT_MARK"
    cat "$root/data/config.cfg"
  } >"$new"
  mv -f "$new" "$old"
}

# game_config_add_run GAME LINE...: adds lines to the run section of GAME/config.cfg.
game_config_add_run() {
  local cfg="$1/config.cfg"
  shift
  local lines
  lines="$(printf '%s\n' "$@")"
  if grep -qxF "$KAVEL_USER_MARK" "$cfg"; then
    awk -v u="$KAVEL_USER_MARK" -v add="$lines" '$0 == u { print add } { print }' "$cfg" >"$cfg.new"
  else
    # A file of another make: the first line of a name wins, so the run's lines go first.
    { printf '%s\n' "$lines"; cat "$cfg"; } >"$cfg.new"
  fi
  mv -f "$cfg.new" "$cfg"
}

# game_config_put_run GAME WHO LINE...: WHO's lines in the run section of GAME/config.cfg, between
# the comment lines "# WHO" and "# end of WHO", in place of the ones WHO put there before (all of
# them, also names not set this time): a second run on the same folder replaces its lines instead of
# adding a second set under the first, which the client would keep.
game_config_put_run() {
  local game="$1" cfg="$1/config.cfg" who="$2"
  shift 2
  local block
  block="$(printf '# %s\n' "$who"; printf '%s\n' "$@"; printf '# end of %s' "$who")"
  awk -v b="# $who" -v e="# end of $who" '
    $0 == b { skip = 1; next }
    skip && $0 == e { skip = 0; next }
    !skip { print }' "$cfg" >"$cfg.new"
  mv -f "$cfg.new" "$cfg"
  game_config_add_run "$game" "$block"
}

# login_host ARGUMENT: the host of the client argument's login address ("[::1]" for IPv6), or nothing.
login_host() {
  local address="${1%%&*}" rest hostport
  case "$address" in
    *://*) rest="${address#*://}" ;;
    *) return 0 ;;
  esac
  hostport="${rest%%[/?#]*}"
  hostport="${hostport##*@}"
  case "$hostport" in
    \[*) echo "${hostport%%]*}]" ;;
    *) echo "${hostport%%:*}" | tr '[:upper:]' '[:lower:]' ;;
  esac
}

# login_scheme ARGUMENT: the scheme of the argument's login address, lower case.
login_scheme() {
  local address="${1%%&*}"
  case "$address" in
    *://*) echo "${address%%://*}" | tr '[:upper:]' '[:lower:]' ;;
  esac
}
