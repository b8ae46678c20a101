#!/usr/bin/env bash
# Lays out a game folder: the client program and the data generated from data/ by the project's tools.
# The data is laid out again only when its inputs changed (data/, the tools, this script): a stamp of
# their names, sizes and times is kept in the folder. The programs and config.cfg are renewed every time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
game="$2"
source "$here/scripts/game-config.sh"
[ -d "$game/data" ] || mkdir -p "$game/data"
# A hard link where the folders share a file system: the program is large and many tests lay out
# folders. One already linked is left (every run comes here: a process less on a busy machine).
link_program() {
  [ "$1" -ef "$2" ] || ln -f "$1" "$2" 2>/dev/null || cp -f "$1" "$2"
}
link_program "$build/KavelClient" "$game/KavelClient"
# config.cfg: data/config.cfg under the user's own section, which is carried over.
game_config_write "$here" "$game"
# The launcher library with its loader when they are built: the launcher reads its files from its
# loader's folder, so both go into the game folder.
for program in libPatchgate.so tools/kavel-launch; do
  if [ -f "$build/$program" ]; then link_program "$build/$program" "$game/${program##*/}"; fi
done

stamp_file="$game/.layout-inputs"
inputs="$( (cd "$here" && find data scripts/make-game-folder.sh -printf '%p %s %T@\n'
            find "$build/tools" -maxdepth 1 -name 'kavel-*' -type f -printf '%f %s %T@\n' 2>/dev/null || true) | sort | md5sum)"
stamp=""
[ -f "$stamp_file" ] && IFS= read -r stamp <"$stamp_file"
if [ "$stamp" = "$inputs" ]; then
  exit 0
fi
rm -f "$stamp_file"

# The launcher's settings files.
cp -f "$here"/data/launcher/*.xml "$game/"
if [ -x "$build/tools/kavel-makeskin" ]; then
  "$build/tools/kavel-makeskin" "$game"
fi
# The loading screens' background lists (read as they stand).
cp -f "$here"/data/loading/*.rsi "$game/data/"
# The character information of the creation pop-ups (read with TinyXML as it stands).
cp -f "$here/data/charinfo/charInfos.xml" "$game/data/"
# The weapon and guard effect tables (typed definition files, read as they stand).
cp -f "$here/data/effect/weaponseffect.txt" "$here/data/effect/guarderseffect.txt" "$game/data/"
if [ -x "$build/tools/kavel-makedata" ]; then
  "$build/tools/kavel-makedata" "$here/data" "$game"
fi
# A service-4 installation ships its own copies of these tables under "_Drop" names, and a client sent
# to a service-4 gate reads those: the samples give them the same records.
for table in ItemCombination Monster PenaltyDrop ItemEnchant Exp IUpgrade MagicBox NPC ItemArmor ItemShield; do
  if [ -f "$game/data/$table.bin" ]; then cp -f "$game/data/$table.bin" "$game/data/${table}_Drop.bin"; fi
done
if [ -x "$build/tools/kavel-cursewords" ]; then
  "$build/tools/kavel-cursewords" "$here/data" "$game"
fi
if [ -x "$build/tools/kavel-maketex" ]; then
  "$build/tools/kavel-maketex" "$here/data" "$game"
fi
if [ -x "$build/tools/kavel-makemap" ]; then
  "$build/tools/kavel-makemap" "$here/data" "$game" > /dev/null
fi
if [ -x "$build/tools/kavel-makenavi" ]; then
  "$build/tools/kavel-makenavi" "$here/data" "$game" > /dev/null
fi
if [ -x "$build/tools/kavel-makeeffect" ]; then
  "$build/tools/kavel-makeeffect" "$here/data" "$game"
fi
if [ -x "$build/tools/kavel-makemodel" ]; then
  "$build/tools/kavel-makemodel" "$here/data" "$game"
fi
if [ -x "$build/tools/kavel-makeui" ]; then
  "$build/tools/kavel-makeui" "$here/data" "$game"
fi
if [ -x "$build/tools/kavel-makeavi" ]; then
  "$build/tools/kavel-makeavi" "$here/data" "$game" > /dev/null
fi
if [ -x "$build/tools/kavel-makesound" ]; then
  "$build/tools/kavel-makesound" "$here/data" "$game"
fi
# The engine's effect files (text, read as they stand); a variant source gives one file per shader level.
mkdir -p "$game/shaderbin"
for source in "$here"/data/shaders/*.fx; do
  name="$(basename "$source" .fx)"
  case "$name" in
    *.variant)
      base="${name%.variant}"
      for level in 2020 1111 110 ""; do cp -f "$source" "$game/shaderbin/$base$level.fxo"; done ;;
    *) cp -f "$source" "$game/shaderbin/$name.fxo" ;;
  esac
done
# The sky dome and cloud shell meshes (text ".x", read as they stand).
cp -f "$here"/data/sky/*.x "$game/shaderbin/"
# The in-game guide's index and pages (read as they stand).
mkdir -p "$game/bitmaps/interface4/KavelGuide"
cp -f "$here"/data/guide/* "$game/bitmaps/interface4/KavelGuide/"
# The NPCs' greeting scripts (plain text, read as they stand).
mkdir -p "$game/bitmaps/interface4/NpcScript"
cp -f "$here"/data/npcscript/* "$game/bitmaps/interface4/NpcScript/"
# The tutorial script (plain text, read as it stands).
mkdir -p "$game/bitmaps/interface4/tutorial"
cp -f "$here"/data/tutorial/tutorial.rsc "$game/bitmaps/interface4/tutorial/"
# The quest dialog files (plain text, read as they stand).
mkdir -p "$game/QuestDialog"
cp -f "$here"/data/quest/dialog/* "$game/QuestDialog/"
# The objectives' dialog files, read from the packed file system first.
mkdir -p "$game/bitmaps/interface4/questdialog"
cp -f "$here"/data/quest/packdialog/* "$game/bitmaps/interface4/questdialog/"
# Written last: a layout cut short is done again at the next run.
echo "$inputs" >"$stamp_file"
