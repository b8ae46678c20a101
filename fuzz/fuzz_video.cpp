// Feeds arbitrary bytes as a race clip to the video player of an engine with recording render and
// sound devices: the clip is opened through FFmpeg (its sound decoded and loaded), stepped a few
// times by the scripted play clock, and each fetched frame written into the texture. Whatever opens
// keeps its size within the texture's reach and never writes beyond the 1024 x 1024 texels.
#include "FuzzQuiet.h"
#include "FuzzScratch.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "Sheet3/AviTexturePlayer.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"
#include "platform/gfx/RecordingDevice.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Time moves only when the target moves it.
class VideoClock : public plat::ClockSource {
public:
    uint64_t NowNanoseconds() override { return now; }
    void Sleep(uint32_t ms) override { now += uint64_t(ms) * 1000000; }
    uint64_t now = 1000000000ull;
};

struct VideoWorld {
    fuzzkit::SilentBoxes boxes;
    VideoClock clock;
    std::string dir;
    std::unique_ptr<Nuvor3D> root;

    VideoWorld() {
        plat::SetMessageBoxResponder(&boxes);
        plat::SetClockSource(&clock);
        dir = fuzzkit::Scratch("fuzz-video");
        // A recording sound device, so that a clip's sound is decoded and loaded as the player does.
        plat::UseSoundDeviceMaker([] { return std::make_unique<plat::RecordingSoundDevice>(); });
        root = std::make_unique<Nuvor3D>();
        root->SetRenderBackend(std::make_unique<gfx::RecordingDevice>());
        static int window;
        root->Init((dir + "/client").c_str(), &window, true, 640, 480, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
                   0.7f, 50.0f, 8000.0f, 0, 1, 1, 0);
    }
};

VideoWorld& World() {
    static VideoWorld* world = new VideoWorld();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VideoWorld& world = World();
    const std::string path = world.dir + "/clip.avi";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CAviTexturePlayer player(world.root.get(), 1, 1);
    if (!player.Open(path.c_str())) return 0;
    if (player.GetVideoWidth() <= 0 || player.GetVideoHeight() <= 0) __builtin_trap();
    for (int step = 0; step < 4; ++step) {
        world.clock.now += 40000000ull;
        player.Update(0);
        player.CopyFrameToTexture();
    }
    const NuvorTexture2* texture = player.GetTexture();
    if (texture->GetTexture() && texture->GetTexture()->LevelData(0).size() != size_t(1024) * 1024 * 4) __builtin_trap();
    return 0;
}
