// Feeds arbitrary bytes to the billboard file reader and on through the billboard system of an
// engine with a recording device: the file is read from the "billboard" folder, its texture decoded,
// and pictures of it queued and drawn. Byte 0: bits 0-1 the pictures queued (0-3), bit 2 asks for
// the same id again under another name, bit 3 moves the camera; the rest is the file. What the reader
// accepts keeps its strings within their limit and its texture within the file.
#include "FuzzQuiet.h"
#include "FuzzScratch.h"
#include "EngineLib/Src/actor/ActorBillboard.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "platform/MessageBox.h"
#include "platform/gfx/RecordingDevice.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct BillboardWorld {
    fuzzkit::SilentBoxes boxes;
    std::string dir;
    std::unique_ptr<Nuvor3D> root;

    BillboardWorld() {
        plat::SetMessageBoxResponder(&boxes);
        dir = fuzzkit::Scratch("fuzz-billboard");
        std::filesystem::create_directories(dir + "/billboard");
        root = std::make_unique<Nuvor3D>();
        root->SetRenderBackend(std::make_unique<gfx::RecordingDevice>());
        static int window;
        root->Init((dir + "/client").c_str(), &window, true, 640, 480, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
                   0.7f, 50.0f, 8000.0f, 0, 1, 1, 0);
    }
};

BillboardWorld& World() {
    static BillboardWorld* world = new BillboardWorld();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t control = data[0];
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;
    Billboard::File file;
    if (Billboard::Parse(bytes, length, file)) {
        if (file.textureName.size() > size_t(Billboard::kMaxString)) __builtin_trap();
        if (file.texture.size() > length) __builtin_trap();
    }

    BillboardWorld& world = World();
    {
        FILE* out = std::fopen((world.dir + "/billboard/b.bbd").c_str(), "wb");
        if (!out) return 0;
        std::fwrite(bytes, 1, length, out);
        std::fclose(out);
    }
    // A system of its own each time, so that its texture cache starts empty.
    ActorBillboard system(world.root.get());
    Billboard* billboard = system.GetBillboard("b.bbd", 7);
    if (!billboard) __builtin_trap();
    if (billboard->IsValid() != (billboard->GetTexture() != nullptr)) __builtin_trap();
    if ((control & 4) && system.GetBillboard("other.bbd", 7) != billboard) __builtin_trap();
    if (NuvorCamera* camera = world.root->GetCamera(); camera && (control & 8))
        camera->SetLookAt(float(file.width), float(file.height), -500.0f, 0.0f, 0.0f, 0.0f);
    const int pictures = control & 3;
    for (int i = 0; i < pictures; ++i) {
        ActorBillboard::Entry entry;
        entry.position = gfx::Vector3(file.centreX, file.centreY, float(i) * 100.0f);
        entry.width = float(billboard->GetWidth()) - float(i);
        entry.height = float(billboard->GetHeight());
        entry.color = billboard->GetExtra();
        entry.texture = i == 1 ? nullptr : billboard->GetTexture();
        system.Queue(entry);
    }
    const size_t queued = system.GetQueuedCount();
    if (queued > size_t(pictures)) __builtin_trap();
    if (system.Draw() > int(queued) || system.GetQueuedCount() != 0) __builtin_trap();
    return 0;
}
