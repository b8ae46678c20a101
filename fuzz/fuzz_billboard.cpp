// Feeds arbitrary bytes to the billboard file reader: it must never read past the bytes, and what it
// accepts keeps its strings within their limit and its texture within the file.
#include "EngineLib/Src/actor/ActorBillboard.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Billboard::File file;
    if (!Billboard::Parse(data, size, file)) return 0;
    if (file.textureName.size() > size_t(Billboard::kMaxString)) __builtin_trap();
    if (file.texture.size() > size) __builtin_trap();
    return 0;
}
