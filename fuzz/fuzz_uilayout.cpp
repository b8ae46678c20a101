// Feeds arbitrary bytes to the window layout reader as a ".ui" file: whatever the version, counts,
// text lengths and nesting say, the load ends without reading past the file, and the window's
// controls can be placed, looked up and drawn afterwards.
#include "FuzzScratch.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlBase.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const std::string& LayoutPath() {
    static const std::string path = fuzzkit::Scratch("fuzz-uilayout") + "/layout.ui";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(LayoutPath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CUIBase window(1);
    window.LoadUI(LayoutPath().c_str());
    window.SetPosition(10, 10);
    window.UpdateChildPositions();
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(int(i)));
    window.FindControlById(3);
    window.Activate();
    return 0;
}
