// Feeds arbitrary bytes to the interface image registry's reader and the option file's reader: the
// first byte picks the reader, the rest is the file.
#include "FuzzScratch.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/OptionConfig.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const std::string path = fuzzkit::Scratch("fuzz-options") + "/options.bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    if (data[0] & 1) {
        CUITextureMgr registry;
        const int entered = registry.LoadRegistry(path);
        if (entered < 0 || size_t(entered) != registry.size()) __builtin_trap();
    } else {
        COptionConfig options(false, false);
        const bool loaded = options.Load(path);
        if (loaded != options.loadedFromFile) __builtin_trap();
        if (options.windowMode != 0 && options.windowMode != 1) __builtin_trap();
    }
    return 0;
}
