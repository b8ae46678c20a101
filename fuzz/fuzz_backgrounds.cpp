// Feeds arbitrary bytes to the loading screen's background list reader as a ".rsi" file, then
// picks a background: every image path must stay below the data root.
#include "Sheet3/ScreenBackground.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CScreenBackgroundMgr backgrounds;
    const std::string root = "R";
    backgrounds.ReadList(root, reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i < backgrounds.GetCount(); ++i)
        for (int n = 0; n < CScreenBackground::kImageCount; ++n) {
            const std::string& path = backgrounds.GetBackground(i)->GetImage(n);
            if (path.empty()) continue;
            if (path.compare(0, 2, "R\\") != 0) __builtin_trap();
            std::string below = path.substr(2);
            if (!below.empty() && below[0] == '\\') below.erase(0, 1);  // before the first "$" line
            if (!plat::IsContainedRelativePath(below)) __builtin_trap();
        }
    backgrounds.ChooseBackground();
    backgrounds.Draw();
    return 0;
}
