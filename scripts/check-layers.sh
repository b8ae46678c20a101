#!/usr/bin/env bash
# The wall between the game's model and its screens, read from the folders and from the libraries:
# - by folder: no file outside the game's own folders (the screens' Interface/, Interface3/, Frame/,
#   Sheet3/ and app/, devtools/, Launcher/, setup/) includes a header of a screen folder;
# - by library: the folders cmake/KavelSources.cmake builds into KavelModel (KAVEL_MODEL_FOLDERS)
#   lie outside the screen folders and their files, the application's plain state of app/state/
#   among them, include no header of a screen folder; the transport's files (KAVEL_TRANSPORT_NAMES)
#   include only the platform, the application base and one another.
# Windows send their requests through typed request functions of the model, never through the raw
# send with an opcode (the core's SendProtocol or SendPacket, a request builder's Send, the NPC
# services' and the area war's sends of an opcode and a block); the screen files
# that still did are counted in cmake/send-allow.txt ("file: count"), a list that only shrinks.
#   bash scripts/check-layers.sh           check
#   bash scripts/check-layers.sh --list    print today's includes of screen headers from outside the screens
#   bash scripts/check-layers.sh --sends   print today's raw sends of screen files in the list's form
#   bash scripts/check-layers.sh --opcodes print the opcodes and message registrations of screen files
#   bash scripts/check-layers.sh --twice   print the opcode values given a name in more than one place
# Opcodes have their names on the protocol side, beside the typed request or the message that uses
# them, and every message kind is registered there: a screen file that gives an opcode-named constant
# a number of its own, or registers a message kind, fails the check (a window names the protocol
# side's constant instead). An opcode value is numbered once in all of src/: a second constant with the
# same number fails (the other place names the first, or is defined as it).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here/src"
# The libraries' folders and files, as CMake takes them.
cmake_list() {
  awk -v name="$1" '$0 ~ "^set\\(" name " " { on = 1; sub("^set\\(" name " ", "") }
    on { done = sub("\\).*", ""); print; if (done) exit }' "$here/cmake/KavelSources.cmake" | tr -s ' ' '\n' | sed '/^$/d'
}
mapfile -t model < <(cmake_list KAVEL_MODEL_FOLDERS)
mapfile -t transport < <(cmake_list KAVEL_TRANSPORT_NAMES)
transport+=(TransportCallbacks TransportOpcodes)
[ "${#model[@]}" -gt 0 ] && [ "${#transport[@]}" -gt 2 ] ||
  { echo "layers: no model folders or transport files found in cmake/KavelSources.cmake"; exit 1; }
screen_folders=(Interface Interface3 Frame Sheet3)
game_folders=("${screen_folders[@]}" app devtools Launcher setup)
screens="($(IFS='|'; echo "${screen_folders[*]}"))/"
include_of_screen="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(\.\./)*$screens[^\"]+\""
# "file: header" for each include of a screen header in the given folders (none is no failure).
screen_includes() {
  [ $# -gt 0 ] || return 0
  grep -rHoE "$include_of_screen" "$@" --include='*.h' --include='*.cpp' |
    sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*"(\.\.\/)*/: /; s/"$//' | LC_ALL=C sort -u || true
}
# By folder: every top folder of src/ that is not the game's own.
outside_folders() {
  local all=() folder
  for folder in */; do
    folder="${folder%/}"
    [[ " ${game_folders[*]} " == *" $folder "* ]] || all+=("$folder")
  done
  printf '%s\n' "${all[@]}"
}
includes() {
  local existing=() folder
  while IFS= read -r folder; do existing+=("$folder"); done < <(
    { outside_folders; for folder in "${model[@]}"; do [ -d "$folder" ] && echo "$folder"; done; } | LC_ALL=C sort -u)
  screen_includes "${existing[@]}"
}
screen_files() {
  find "${screen_folders[@]}" \( -name '*.h' -o -name '*.cpp' \)
}
raw_sends() {
  # None left is no failure (grep finds nothing).
  screen_files | LC_ALL=C sort | xargs grep -cE '(SendProtocol|SendPacket|SendNpcServiceRequest|SendAreaWarRequest|[.>]Send)\(' | grep -v ':0$' | sed 's/:\([0-9]*\)$/: \1/' || true
}
screen_protocol() {
  screen_files | LC_ALL=C sort | xargs grep -nHE \
    -e '\b([A-Za-z_][A-Za-z0-9_]*(Opcode|OPCODE)[A-Za-z0-9_]*|RCM_[A-Z0-9_]+)[[:space:]]*(=|\{)[[:space:]]*[0-9]' \
    -e '\bRegister(ProtocolKind|Protocol)[[:space:]]*\(' || true
}
# Opcode-named constants (k...Opcode..., RCM_...) that give one value a number in two places.
opcodes_twice() {
  grep -rnoE '\b(k[A-Za-z0-9_]*Opcode[A-Za-z0-9_]*|RCM_[A-Z0-9_]+)[[:space:]]*=[[:space:]]*0x[0-9A-Fa-f]{4}\b' . \
    --include='*.h' --include='*.cpp' |
    sed -E 's|^\./||; s/^([^:]+):([0-9]+):([A-Za-z0-9_]+)[[:space:]]*=[[:space:]]*0x([0-9A-Fa-f]{4})$/\4 \1:\2 \3/' |
    awk '{ v = "0x" toupper($1); n[v]++; at[v] = at[v] (n[v] > 1 ? ", " : "") $3 " (" $2 ")" }
         END { for (v in n) if (n[v] > 1) print v ": " at[v] }' | LC_ALL=C sort || true
}
if [ "${1:-}" = "--twice" ]; then
  opcodes_twice
  exit 0
fi
if [ "${1:-}" = "--opcodes" ]; then
  screen_protocol
  exit 0
fi
if [ "${1:-}" = "--list" ]; then
  includes
  exit 0
fi
if [ "${1:-}" = "--sends" ]; then
  raw_sends
  exit 0
fi
status=0
found="$(includes)"
if [ -n "$found" ]; then
  echo "layers: code outside the screens includes a screen header; reach the windows through the model's port:"
  printf '%s\n' "$found" | sed 's/^/  /'
  status=1
fi
# By library: no folder of the model is, or lies in, a screen folder.
for folder in "${model[@]}"; do
  if [[ "$folder" =~ ^$screens || " ${screen_folders[*]} " == *" $folder "* ]]; then
    echo "layers: the model is built from a screen folder: $folder (cmake/KavelSources.cmake)"
    status=1
  fi
done
# Raw sends of screen files: none beyond the counts that stood before.
sends="$(raw_sends)"
sends_listed="$({ grep -vE '^(#|$)' "$here/cmake/send-allow.txt" || true; } | LC_ALL=C sort -u)"
sends_changed="$(LC_ALL=C comm -3 <(printf '%s\n' "$sends" | LC_ALL=C sort -u) <(printf '%s\n' "$sends_listed") | sed '/^[[:space:]]*$/d')"
if [ -n "$sends_changed" ]; then
  echo "layers: raw sends of screen files differ from cmake/send-allow.txt (a window sends through a typed request"
  echo "function; a count that went down is written down, one that went up is a new raw send):"
  printf '%s\n' "$sends_changed" | sed -E 's/^\t/  listed: /; s/^([^ \t])/  now:    \1/'
  status=1
fi
# A finding that must be empty: the message, then its lines indented.
must_be_empty() {
  [ -z "$2" ] && return 0
  printf '%s\n' "$1"
  printf '%s\n' "$2" | sed 's/^/  /'
  status=1
}
# Opcodes and message registrations of screen files: none.
protocol="$(screen_protocol)"
must_be_empty "layers: screen files define opcodes or register message kinds; name the opcode beside its typed request or
message on the protocol side and register the kind there:" "$protocol"
# Every opcode value numbered once.
twice="$(opcodes_twice)"
must_be_empty "layers: these opcode values are numbered in more than one place; keep the protocol header's constant and
name it in the other places:" "$twice"
# The transport library: only the platform, the application base and its own files.
for name in "${transport[@]}"; do
  for file in Network/$name.h Network/$name.cpp; do
    [ -f "$file" ] || continue
    bad="$(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
      grep -vE "\"(platform/|app/base/|Network/($(IFS='|'; echo "${transport[*]}"))\.h\")" || true)"
    if [ -n "$bad" ]; then
      echo "layers: the transport reaches above itself:"
      echo "$bad" | sed 's/^/  /'
      status=1
    fi
  done
done
[ "$status" = 0 ] && echo "layers: no file outside the screens includes a screen header, no model folder is a screen folder; $(printf '%s\n' "$sends" | sed '/^$/d' | awk -F': ' '{n += $2} END {print n + 0}') raw sends left in screen files, none new; no screen file defines an opcode or registers a message kind; every opcode is numbered once; the transport stands alone"
exit "$status"
