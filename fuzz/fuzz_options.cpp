// Feeds arbitrary bytes to the interface image registry's reader and the option file's reader, and
// runs the option setters on what was read. Byte 0: bit 0 the registry (the rest is the file), else
// the option file, read through Load (bit 1 clear) or as "Option.cfg" of the game folder by the
// store's constructor (bit 1 set). Byte 1: the number n of setter calls; bytes 2 .. 2n+1 are the
// calls (a setter and its value), the rest is the file. An engine with a recording device stands
// behind the setters; the store writes below its scratch folder, and a saved store reads back the same.
#include "FuzzQuiet.h"
#include "FuzzScratch.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "utility/OptionConfig.h"
#include "app/base/BugReport.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/gfx/RecordingDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct OptionsWorld {
    fuzzkit::QuietReports reports;
    fuzzkit::SilentBoxes boxes;
    std::string dir;
    std::unique_ptr<Nuvor3D> root;

    OptionsWorld() {
        SetBugReportSink(&reports);
        plat::SetMessageBoxResponder(&boxes);
        dir = fuzzkit::Scratch("fuzz-options");
        std::filesystem::create_directories(dir + "/game");
        std::filesystem::create_directories(dir + "/user");
        // What the store saves lands in the scratch folder, never in the user's own.
        plat::SetGameFolderOverride(dir + "/game");
        plat::SetUserDirsOverride(dir + "/user", dir + "/user");
        root = std::make_unique<Nuvor3D>();
        root->SetRenderBackend(std::make_unique<gfx::RecordingDevice>());
        static int window;
        root->Init((dir + "/client").c_str(), &window, true, 640, 480, 60u << 20, 80u << 20, 60u << 20, 25u << 20,
                   0.7f, 50.0f, 8000.0f, 0, 1, 1, 0);
    }
};

OptionsWorld& Options() {
    static OptionsWorld* world = new OptionsWorld();
    return *world;
}

void WriteOptionBytes(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void RunSetter(COptionConfig& options, uint8_t call, uint8_t value) {
    const bool on = value & 1;
    const int small = int(value % 6) - 1;  // -1 .. 4: the levels and one beyond each end
    const int wide = int(int8_t(value));
    switch (call % 34) {
        case 0: options.SetWaterReflection(on); break;
        case 1: options.SetShadows(on); break;
        case 2: options.SetTextureLevel(small); break;
        case 3: options.SetPostEffects(on); break;
        case 4: options.SetViewRange(small); break;
        case 5: options.SetActorRange(small); break;
        case 6: options.SetFarObjectRange(small); break;
        case 7: options.SetVisibleCharacters(wide * 8); break;
        case 8: options.SetVisibleCharactersAuto(on); break;
        case 9: options.SetBloomLevel(wide); break;
        case 10: options.SetFrameRateLevel(wide); break;
        case 11: options.SetGamma(wide); break;
        case 12: options.SetBrightness(wide); break;
        case 13: options.SetContrast(wide); break;
        case 14: options.SetLowSpecMode(on); break;
        case 15: options.ApplyAll(); break;
        case 16: options.SetMasterOn(on); break;
        case 17: options.SetMusicOn(on); break;
        case 18: options.SetEffectsOn(on); break;
        case 19: options.SetMasterVolume(wide); break;
        case 20: options.SetMusicVolume(wide); break;
        case 21: options.SetEffectsVolume(wide); break;
        case 22: options.SetListenAtCharacter(on); break;
        case 23: options.ApplySoundOptions(); break;
        case 24: options.SetVoiceSet1(on); break;
        case 25: options.SetVoiceSet2(on); break;
        case 26: options.SetSystemVoice(on); break;
        case 27: options.RestoreFileResolution(); break;
        case 28: options.ApplyResolution(); break;
        case 29: options.RestoreDisplay(); break;
        case 30: (void)options.IsWindowMode(); break;
        case 31: {
            static const int kSides[][2] = {{800, 600}, {1024, 768}, {1280, 1024}, {640, 480}};
            const auto& side = kSides[value % 4];
            if (const CDisplayInfo* mode = options.FindDisplayMode(side[0], side[1]))
                if (mode->width != side[0] || mode->height != side[1]) __builtin_trap();
            if (options.GetMaxRefreshRate(side[0], side[1]) < 0) __builtin_trap();
            (void)options.GetTierCharacterCount();
            break;
        }
        case 32: options.SetScreenWidth(wide * 16); break;
        default: {
            // What the store saves, a fresh store reads back unchanged.
            if (!options.Save()) break;
            COptionConfig again(false, true);
            if (!again.loadedFromFile || again.screenWidth != options.screenWidth || again.gamma != options.gamma ||
                again.bloomLevel != options.bloomLevel || again.brightness != options.brightness ||
                again.voiceSet2 != options.voiceSet2 || again.effectsVolume != options.effectsVolume)
                __builtin_trap();
            std::error_code error;
            std::filesystem::remove(Options().dir + "/user/Option.cfg", error);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    OptionsWorld& world = Options();
    const std::string path = world.dir + "/options.bin";
    if (data[0] & 1) {
        WriteOptionBytes(path, data + 1, size - 1);
        CUITextureMgr registry;
        const int entered = registry.LoadRegistry(path);
        if (entered < 0 || size_t(entered) != registry.size()) __builtin_trap();
        return 0;
    }
    const size_t calls = size >= 2 ? std::min<size_t>(data[1], (size - 2) / 2) : 0;
    const uint8_t* file = data + 2 + 2 * calls;
    const size_t fileSize = size >= 2 ? size - 2 - 2 * calls : 0;
    std::unique_ptr<COptionConfig> options;
    if (data[0] & 2) {
        WriteOptionBytes(world.dir + "/game/Option.cfg", file, fileSize);
        options = std::make_unique<COptionConfig>(false);
    } else {
        WriteOptionBytes(path, file, fileSize);
        options = std::make_unique<COptionConfig>(false, false);
        const bool loaded = options->Load(path);
        if (loaded != options->loadedFromFile) __builtin_trap();
    }
    if (options->windowMode != 0 && options->windowMode != 1) __builtin_trap();
    for (size_t i = 0; i < calls; ++i) RunSetter(*options, data[2 + 2 * i], data[3 + 2 * i]);
    return 0;
}
