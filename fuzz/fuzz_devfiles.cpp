// Feeds arbitrary bytes to the developer tools' files: the debug options file, the bookmark list and
// the position list's read-back. Each either refuses the bytes and keeps nothing, or keeps what
// it read: the debug bits within their 23 options, every bookmark name within its 259 bytes (found
// by it, and gone once removed; saved and read again by a new window, no more than were kept), and a
// position list that always has a root to add to. The windows take their layouts from the game folder
// scripts/fuzz-seeds.sh lays beside the seed folders (".game") when there is one; what they save goes
// to the scratch folder.
#include "FuzzGameFolder.h"
#include "FuzzScratch.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/MainInterface/UIBookMark.h"
#include "Interface3/PetParty/UIPositionList.h"
#include "devtools/DebugOptions.h"
#include "platform/FileSystem.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string& GameFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    GameFolder() = fuzzkit::SeedGameFolder(*argc, *argv, "bitmaps/interface4/ui/developer_bookmark.ui");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string& scratch = fuzzkit::Scratch("devfiles");
    static bool once = [] {
        plat::SetGameFolderOverride(GameFolder().empty() ? scratch + "/game" : GameFolder());
        plat::SetUserDirsOverride(scratch + "/user", scratch + "/config");
        plat::MakeDirectories(scratch + "/user");
        return true;
    }();
    (void)once;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = scratch + "/user/debugoptions.xml";
    if (!plat::ReplaceFileContents(file, bytes, 0600)) __builtin_trap();
    DebugOptions options;
    const bool loaded = LoadDebugOptions(options, file);
    if (options.words[0] >> DebugOptions::kBitCount || options.words[1] || (!loaded && options.words[0]))
        __builtin_trap();
    if (IsDebugOptionSet(options, 0) || IsAnyRaceDisabled(options)) __builtin_trap();

    CPlayer player;
    player.authorityLevel = 250;
    g_pPlayerEntity = &player;
    {
        KavelUIHelper::CUIBookMark marks;
        const bool read = marks.LoadText(bytes);
        if (!read && !marks.Entries().empty()) __builtin_trap();
        for (const auto& entry : marks.Entries())
            if (entry.first.size() > KavelUIHelper::kBookMarkNameBytes || !marks.Find(entry.first)) __builtin_trap();
        if (!marks.Entries().empty()) {
            const std::string first = marks.Entries().begin()->first;
            if (!marks.Remove(first) || marks.Find(first)) __builtin_trap();
        }
        marks.Save();
        {
            KavelUIHelper::CUIBookMark again;
            if (again.Entries().size() > marks.Entries().size()) __builtin_trap();
        }
        std::remove(plat::ResolveWritePath(KavelUIHelper::CUIBookMark::FilePath()).c_str());
        CUIPositionList list(nullptr);
        list.ReadBackText(bytes);
        if (!list.Document().RootElement()) __builtin_trap();
        if (!list.AddCurrentPosition("fuzz")) __builtin_trap();
    }
    g_pPlayerEntity = nullptr;
    return 0;
}
