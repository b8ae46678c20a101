#!/usr/bin/env bash
# scripts/fuzz-seeds.sh BUILD OUT: the seed corpus of every fuzz target in OUT/<target>, made by the
# project's own writers (kavel-fuzzseeds of the fuzz build BUILD) and by its data tools, which lay a
# game folder out from data/ first (OUT/.game) for the file-reader targets.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out/.game/data"
export ASAN_OPTIONS=detect_leaks=0
for tool in makedata cursewords maketex makeeffect makemap makemodel makeui; do
  "$build/tools/kavel-$tool" "$here/data" "$out/.game" >/dev/null
done
"$build/fuzz/kavel-fuzzseeds" "$out" "$here/data" "$out/.game"
# The model readers' target picks its reader by the first byte: 0 bundle, 1 material summary,
# 2 material file, 3 skeleton, 4 animation, 5 mesh.
mkdir -p "$out/fuzz_models"
for f in "$out"/.game/model/*/bin/*.qbf "$out"/.game/model/*/material/*.tst "$out"/.game/model/*/material/*.crf \
         "$out"/.game/model/*/skeleton/*.qsf "$out"/.game/model/*/animation/*.qaf "$out"/.game/model/*/mesh/*.qmf; do
  [ -f "$f" ] || continue
  case "$f" in
    *.qbf) pick='\000' ;; *.tst) pick='\001' ;; *.crf) pick='\002' ;;
    *.qsf) pick='\003' ;; *.qaf) pick='\004' ;; *) pick='\005' ;;
  esac
  { printf "$pick"; cat "$f"; } > "$out/fuzz_models/$(basename "$f")"
done
# The effect-file reader starts from the effect sources the game folder gets.
mkdir -p "$out/fuzz_shader_effect"
cp -f "$here"/data/shaders/*.fx "$out/fuzz_shader_effect/"
# The game's smaller files (fuzz_gamefiles, byte 0 the reader): an 8 x 2 image map at both texture
# widths, one action command record, a script value table and a console-variable file.
mkdir -p "$out/fuzz_gamefiles"
python3 - "$out/fuzz_gamefiles" <<'PY'
import struct, sys
d = sys.argv[1]
emp = struct.pack("<i", 3) + b"EMP" + struct.pack("<ii", 8, 2) + bytes(range(48))
big = struct.pack("<i", 3) + b"EMP" + struct.pack("<ii", 512, 2) + bytes(512 * 2 * 3)
record = bytearray(352)
record[0:4] = struct.pack("<i", 2)
record[8:13] = b"stand"
record[280:284] = struct.pack("<I", 0x50003)
record[284:288] = b"idle"
seeds = {"emp": b"\0" + emp, "emp-halved": b"\x80" + big, "actions": b"\1" + struct.pack("<I", 1) + bytes(record),
         "script": b'\2int a = 5; string b = "x \\" y"; float c = 1.5; bool d = true;',
         "config": b"\3setvariable LOCALMODE 0\nsetvariable Timeout 30\n"}
for name, data in seeds.items():
    open(f"{d}/{name}", "wb").write(data)
PY
# The sample tutorial script (the data tools do not lay it out).
mkdir -p "$out/fuzz_tutorial"
cp -f "$here/data/tutorial/tutorial.rsc" "$out/fuzz_tutorial/"
