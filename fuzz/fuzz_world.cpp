// Feeds arbitrary bytes to the world file readers: the first byte chooses the map preference file
// "base.prf" (0), a ".map" header (1) or a placement file (2); the rest is the file. A world without
// an engine (no device, no packed files) holds the placement records.
#include "FuzzScratch.h"
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EntityManager/WorldServices.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

class SilentBoxes : public plat::MessageBoxResponder {
public:
    int Answer(const std::string&, const std::string&, unsigned) override { return plat::IDOK; }
};

struct Fixture {
    SilentBoxes boxes;
    std::string path;
    std::unique_ptr<ClientWorldClass> world;
    Fixture() {
        plat::SetMessageBoxResponder(&boxes);
        path = fuzzkit::Scratch("fuzz-world") + "/x.bin";
        world = std::make_unique<ClientWorldClass>(nullptr, nullptr);
    }
};

Fixture& Get() {
    static Fixture* fixture = new Fixture();
    return *fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Fixture& f = Get();
    {
        std::ofstream out(f.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    EngineMemoryFile file;
    if (!file.Open(f.path.c_str(), true)) return 0;
    switch (data[0] % 3) {
    case 0: {
        MapPrefClass pref;
        pref.LoadFrom(file);
        break;
    }
    case 1: {
        WorldMapInfo info("/fuzz");
        (void)info.ReadHeader(file);
        break;
    }
    default: {
        TileSlot slot;
        f.world->ReadPlacements(file, slot, 262144.0f, 0.0f, 524288.0f, 16384);
        break;
    }
    }
    return 0;
}
