#!/usr/bin/env bash
# The wall between the game's model and its screens: no file of the transport or of a model folder
# includes a header of a screen folder (Interface/, Interface3/, Frame/, Sheet3/), and the transport
# includes nothing of the game at all. The includes that stood before the wall are listed in
# cmake/layer-allow.txt ("file: header"); the list only shrinks: a new include fails, and so does a
# listed one that is gone (take its line out). Window files kept in a model folder under the name the
# game's layout gives them (UI*.h, UI*.cpp) belong to the screens and are not checked.
#   bash scripts/check-layers.sh           check
#   bash scripts/check-layers.sh --list    print today's model-to-screen includes in the list's form
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here/src"
model=(Actor Camera EntityManager EntityObject Skill item quest rules action effectengine Etc PathFind Text utility tables Network)
transport=(qvTCP IpLayer PayloadCipher ProtocolData MessageBody NuvorID Disposer NetLocker TransportCallbacks)
screens='(Interface|Interface3|Frame|Sheet3)/'
includes() {
  grep -rHoE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(\.\./)*$screens[^\"]+\"" "${model[@]}" \
    --include='*.h' --include='*.cpp' | grep -vE '(^|/)UI[A-Z][^/:]*:' |
    sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*"(\.\.\/)*/: /; s/"$//' | LC_ALL=C sort -u
}
if [ "${1:-}" = "--list" ]; then
  includes
  exit 0
fi
status=0
allow="$here/cmake/layer-allow.txt"
found="$(includes)"
listed="$(grep -vE '^(#|$)' "$allow" | LC_ALL=C sort -u)"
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
[ "$status" = 0 ] && echo "layers: $(printf '%s\n' "$found" | sed '/^$/d' | wc -l) model-to-screen includes left, none new; the transport stands alone"
exit "$status"
