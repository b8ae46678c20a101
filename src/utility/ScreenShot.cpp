/*
 * Reads the device's back buffer and writes it as a JPEG, a BMP or both, then returns the path.
 * SaveScreenShot finds the engine's device for SaveScreenShotFrom, which asks Switches for the
 * formats and ScreenShotFileName for the names. The clock is read once, so both files of one shot
 * share a name up to the extension.
 */
#include "utility/ScreenShot.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "utility/OptionConfig.h"
#include "app/state/ContentsManager.h"
#include "platform/FileSystem.h"
#include "platform/gfx/ImageWriter.h"
#include "platform/gfx/RenderDevice.h"

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kJpegQuality = 90;
// The default format follows content switch 69 while no options exist.
constexpr int kContentJpegDefault = 69;

// Existing options decide alone and may turn on both formats or neither; without them exactly one
// is chosen, BMP when there is no contents manager.
void Switches(bool& bmp, bool& jpeg) {
    if (COptionConfig* options = COptionConfig::GetInstance()) {
        bmp = options->screenshotBmp;
        jpeg = options->screenshotJpg;
        return;
    }
    CContentsManager* contents = CContentsManager::GetInstance();
    jpeg = contents && contents->IsContentEnabled(kContentJpegDefault);
    bmp = !jpeg;
}

}  // namespace

std::string ScreenShotFileName(const plat::LocalTime& time, bool jpeg) {
    char name[1024];
    // Zero padding keeps the width fixed: 5 March, 14:07:09 and 42 ms gives
    // kavel0305140709042.jpg.
    std::snprintf(name, sizeof name, jpeg ? "kavel%02d%02d%02d%02d%02d%03d.jpg" : "kavel%02d%02d%02d%02d%02d%03d.bmp",
                  time.month, time.day, time.hour, time.minute, time.second, time.milliseconds);
    return name;
}

void SaveScreenShotFrom(gfx::RenderDevice* device, std::string& path) {
    if (!device) return;
    const gfx::PresentParams& pp = device->GetPresentParameters();
    const int width = int(pp.backBufferWidth), height = int(pp.backBufferHeight);
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0 || device->ReadBackBuffer(0, 0, width, height, pixels) != gfx::result::Ok) return;
    const plat::LocalTime now = plat::GetLocalTime();
    bool bmp = false, jpeg = false;
    Switches(bmp, jpeg);
    std::string folder;
    std::string written;
    if (plat::DocumentsFolder(folder)) {
        folder += "/KavelScreenShot";
        ::mkdir(folder.c_str(), 0755);  // an existing folder is no error
        if (jpeg) {
            written = folder + "/" + ScreenShotFileName(now, true);
            gfx::WriteJpegFile(written, pixels.data(), width, height, kJpegQuality);
        }
        if (bmp) {
            written = folder + "/" + ScreenShotFileName(now, false);
            gfx::WriteBmpFile(written, pixels.data(), width, height);
        }
    }
    // With both formats on this is the BMP's path, as it is set last; with neither it is empty.
    path = written;
    plat::SleepMs(10);
}

void SaveScreenShot(std::string& path) {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    SaveScreenShotFrom(device ? device->GetD3DDevice() : nullptr, path);
}
