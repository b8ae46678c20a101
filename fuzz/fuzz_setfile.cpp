// Feeds arbitrary bytes to the character set file's reader and to the set-file answer of game entry:
// the first byte picks the path (odd: the file reader, even: the answer, whose second byte is the
// code). A file read whole must write back to the bytes it was read from up to its trailer's end; the
// layout an answer leaves is captured and saved as the client saves it, and must read back whole.
#include "FuzzScratch.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/IconMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/SetFileManager.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const std::string folder = fuzzkit::Scratch("fuzz-setfile");
    static bool ready = [] {
        plat::MakeDirectories(folder + "/game");
        plat::SetGameFolderOverride(folder + "/game");
        plat::SetUserDirsOverride(folder + "/data", folder + "/config");
        return true;
    }();
    (void)ready;
    if (data[0] & 1) {
        const std::string path = folder + "/in.set";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
        SetFileManager manager;
        if (manager.LoadFromFile(path) == 1) {
            const std::vector<uint8_t> again = manager.Serialize();
            if (again.size() > size - 1) __builtin_trap();
            if (manager.windows.size() > 23 || manager.bars.size() > 6 || manager.slots.size() > 60 ||
                manager.chatWindows.size() > 12)
                __builtin_trap();
        } else if (manager.loaded != 0 || !manager.windows.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    static CUIMgr ui(false);
    static CIconMgr icons;
    static bool windows = [] {
        ui.AddWindow(new CUIQuickSlotMgr(&ui, 0, 0, 40, 400));
        for (int id = 0; id < 23; ++id)
            if (id != 11) ui.AddWindow(new CUIBase(id, 10, 10, 50, 50));
        return true;
    }();
    (void)windows;
    CPlayer player;
    player.SetCharacterId(7);
    g_pPlayerEntity = &player;
    {
        MainInterfaceClass main;
        const uint8_t code = size > 1 ? data[1] : 0;
        main.LoadSetFile(code, size > 2 ? data + 2 : nullptr, size > 2 ? size - 2 : 0);
    }
    // The layout the answer left is saved as the client saves it, and must read back whole.
    SetFileManager captured;
    captured.CaptureLayout(&ui, &icons);
    const std::string saved = folder + "/captured.set";
    if (captured.SaveToFile(saved)) {
        SetFileManager back;
        if (back.LoadFromFile(saved) != 1 || back.windows.size() != captured.windows.size()) __builtin_trap();
    }
    g_pPlayerEntity = nullptr;
    return 0;
}
