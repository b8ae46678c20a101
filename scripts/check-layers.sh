#!/usr/bin/env bash
# The wall between the game's model and its screens: no file of the transport or of a model folder
# includes a header of a screen folder (Interface/, Interface3/, Frame/, Sheet3/), and the transport
# includes nothing of the game at all. The includes that stood before the wall are listed in
# cmake/layer-allow.txt ("file: header"); the list only shrinks: a new include fails, and so does a
# listed one that is gone (take its line out). Window files kept in a model folder under the name the
# game's layout gives them (UI*.h, UI*.cpp) belong to the screens and are not checked; model classes it
# files among the windows (the guild data and its warehouse, the fish manager, the option settings, targeting, what the
# mouse carries, the test service's options, the net commands, the entities' state machine and its messages, the arena's
# schedule, the character types' index, the two-card game's room record, the baccarat hall's model, the textures made
# in memory of utility/UITextureHelper, the dungeon's fading pictures, the chat line's link record) belong to the model:
# including them is no screen include, and their own includes are checked as the model's.
# Windows send their requests through typed request functions of the model, never through the raw
# send with an opcode (the core's SendProtocol or SendPacket, a request builder's Send, the NPC
# services' and the area war's sends of an opcode and a block); the screen files
# that still did are counted in cmake/send-allow.txt ("file: count"), a list that only shrinks the same way.
#   bash scripts/check-layers.sh           check
#   bash scripts/check-layers.sh --list    print today's model-to-screen includes in the list's form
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
model=(Actor Camera EntityManager EntityObject Skill item quest rules action effectengine Etc PathFind Text utility tables Network)
# Folders a later layout adds are checked once they stand.
for folder in Guild MiniGame app/state; do [ -d "$folder" ] && model+=("$folder"); done
transport=(qvTCP IpLayer PayloadCipher ProtocolData MessageBody NuvorID Disposer NetLocker TransportCallbacks TransportOpcodes)
model_in_screens=(Guild/GuildDataManager MiniGame/FishManager utility/OptionConfig
  EntityObject/TargetSelect EntityObject/MouseHandler utility/ServiceTagOptions EntityObject/NetCommandManager EntityObject/MsgRoute EntityObject/NuvorMessage
  EntityObject/StateMachine rules/ArenaManager MiniGame/CharacterTypeIndex
  MiniGame/VietnamGame1Doc Guild/GuildWareHouse MiniGame/BaccaratData
  utility/UITextureHelper rules/IndunImageOverlay Text/ChattingLinkInfo)
# The application's plain state the model reads stands with the model (cmake/KavelSources.cmake).
model_app=(app/state/LoginSteps app/state/ContentsManager app/state/ServerTime app/state/ClientLoginInfo app/state/NuvorSystem app/state/ServiceCode
  app/state/ScriptText app/state/StartupTerrain app/state/DebugLogs app/state/DeveloperTrace app/state/FrameGlobals)
model_files=()
for name in "${model_in_screens[@]}" "${model_app[@]}"; do
  for file in "$name.h" "$name.cpp"; do [ -f "$file" ] && model_files+=("$file"); done
done
# The windows the layout files in a model folder (rules/UI*, utility/UI*) are screen headers too.
screens='((Interface|Interface3|Frame|Sheet3)/|(rules|utility)/UI[A-Z])'
# None left is no failure (grep finds nothing).
includes() {
  grep -rHoE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(\.\./)*$screens[^\"]+\"" "${model[@]}" "${model_files[@]}" \
    --include='*.h' --include='*.cpp' | grep -vE '(^|/)UI[A-Z][^/:]*:' |
    sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*"(\.\.\/)*/: /; s/"$//' |
    grep -vE ": ($(IFS='|'; echo "${model_in_screens[*]}"))\.h$" | LC_ALL=C sort -u || true
}
screen_files() {
  { find Interface Interface3 Frame Sheet3 \( -name '*.h' -o -name '*.cpp' \); find rules utility -name 'UI[A-Z]*' \( -name '*.h' -o -name '*.cpp' \); } |
    grep -vE "^($(IFS='|'; echo "${model_in_screens[*]}"))\.(h|cpp)$"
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
allow="$here/cmake/layer-allow.txt"
found="$(includes)"
# An empty list is no failure (grep finds nothing).
listed="$({ grep -vE '^(#|$)' "$allow" || true; } | LC_ALL=C sort -u)"
new="$(LC_ALL=C comm -23 <(printf '%s\n' "$found") <(printf '%s\n' "$listed") | sed '/^$/d')"
gone="$(LC_ALL=C comm -13 <(printf '%s\n' "$found") <(printf '%s\n' "$listed") | sed '/^$/d')"
if [ -n "$new" ]; then
  echo "layers: model or transport code includes a screen header; reach the windows through the model's port:"
  printf '%s\n' "$new" | sed 's/^/  /'
  status=1
fi
if [ -n "$gone" ]; then
  echo "layers: these includes are gone; take their lines out of cmake/layer-allow.txt:"
  printf '%s\n' "$gone" | sed 's/^/  /'
  status=1
fi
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
[ "$status" = 0 ] && echo "layers: $(printf '%s\n' "$found" | sed '/^$/d' | wc -l) model-to-screen includes left, none new; $(printf '%s\n' "$sends" | sed '/^$/d' | awk -F': ' '{n += $2} END {print n + 0}') raw sends left in screen files, none new; no screen file defines an opcode or registers a message kind; every opcode is numbered once; the transport stands alone"
exit "$status"
