#include "Frame/FogTestOverlay.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "Text/FontClass.h"
#include "app/state/DeveloperTrace.h"
#include "platform/DirectInput.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"

#include <cstdio>

namespace {

// It survives frame switches: a test begun at the character screen goes on in the game.
bool g_fogTestMode = false;

struct FogKey {
    uint32_t key;
    int value;  // 0 red, 1 green, 2 blue, 3 near, 4 far, 5 density
    float step;
};

constexpr FogKey kKeys[] = {
    {'1', 0, 0.5f},    {'2', 0, -0.5f},   {'3', 1, 0.5f},   {'4', 1, -0.5f},
    {'5', 2, 0.5f},    {'6', 2, -0.5f},   {'7', 3, 0.005f}, {'8', 3, -0.005f},
    {'9', 4, 0.005f},  {'0', 4, -0.005f}, {plat::VK_INSERT, 5, 0.01f}, {plat::VK_DELETE, 5, -0.01f},
};

}  // namespace

void SetFogTestMode(bool on) {
    // Keys pressed while the overlay was off (a Print Screen that would end it at once, a number
    // key) are not its input: from now on only held keys and new presses count.
    if (on && !g_fogTestMode) plat::ForgetKeyPresses();
    if (on != g_fogTestMode) DeveloperTrace(on ? "fog test on\n" : "fog test off\n");
    g_fogTestMode = on;
}

bool IsFogTestMode() { return g_fogTestMode; }

std::string FogTestOutputPath() {
    // "\print_fog.txt" of the data root, which the platform moves to the user's data folder (its
    // folders made): the client writes nothing into the game folder.
    const char* root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : nullptr;
    return plat::ResolveWritePath(std::string(root ? root : ".") + "\\print_fog.txt");
}

void DrawFogTestOverlay() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (!device) return;
    float v[6];
    device->GetFog(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (plat::HasInputFocus())
        for (const FogKey& k : kKeys)
            if (plat::AsyncKeyDown(k.key)) v[k.value] += k.step;
    device->SetFog(1, 3, v[0], v[1], v[2], v[3], v[4], v[5]);
    if (FontClass* font = FontClass::GetInstance()) {
        static constexpr const char* kLabels[] = {"FogColorR %f", "FogColorG %f", "FogColorB %f",
                                                  "FogNear %f",   "FogFar %f",    "FogDensity %f"};
        font->PutString(2, 784, 5, 3, "%s", "USE Key 0~9, insert, delete, PrtSc");
        font->PutString(2, 784, 17, 3, "%s", "OutPut : print_fog.txt");
        for (int i = 0; i < 6; ++i) font->PutString(2, 784, 29 + 12 * i, 3, kLabels[i], double(v[i]));
    }
    if (!plat::AsyncKeyDown(plat::VK_SNAPSHOT)) return;
    const std::string path = FogTestOutputPath();
    char text[512];
    std::snprintf(text, sizeof text, "FogColorR %f\nFogColorG %f\nFogColorB %f\nFogNear %f\nFogFar %f\nFogDensity %f",
                  double(v[0]), double(v[1]), double(v[2]), double(v[3]), double(v[4]), double(v[5]));
    // Written beside the last values and renamed over them: a failed write keeps them whole.
    if (!plat::ReplaceFileContents(path, text, 0644)) {
        // The test stays on so the values are not lost; the developer can try again.
        NuvorException(10, "fog test", ("cannot write " + path).c_str(), "Frame\\FogTestOverlay", __LINE__);
        return;
    }
    SetFogTestMode(false);
}
