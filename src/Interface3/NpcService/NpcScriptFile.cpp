/*
 * Fetches small interface texts, trying a loose translators' file on disk before the shipped copy.
 * The shipped copy comes through CTamFileSystem when its instance exists, otherwise from a plain
 * file of the same path, and both routes end in one size check. The return value tells whether a
 * file opened, not whether it gave text.
 */
#include "Interface3/NpcService/NpcScriptFile.h"

#include "Interface3/Chat/ChatWindows.h"
#include "app/state/ContentsManager.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <cstdio>

bool LoadNpcScript(const std::string& packedPath, std::string& text) {
    // Clearing first matters because LoadInterfaceText can return false without touching text,
    // which would leave the previous greeting standing.
    text.clear();
    return LoadInterfaceText(packedPath, "\\bitmaps\\interface4\\NpcScript", text);
}

bool LoadInterfaceText(const std::string& packedPath, const char* translatorsFolder, std::string& text) {
    CContentsManager* contents = CContentsManager::GetInstance();
    const char* dir = contents ? contents->GetString("TRANSMODEDIR") : nullptr;
    if (contents && contents->GetInt("TRANSMODE") != 0 && dir && *dir) {
        const size_t slash = packedPath.find_last_of('\\');
        const std::string name = slash == std::string::npos ? packedPath : packedPath.substr(slash);
        if (FILE* file = plat::OpenFile(std::string(dir) + translatorsFolder + name, "rb")) {
            char buffer[kNpcGreetingMax + 1] = {};
            const size_t got = std::fread(buffer, 1, kNpcGreetingMax, file);
            std::fclose(file);
            text.assign(buffer, got);
            if (CChatWindows* chat = CChatWindows::GetInstance())
                chat->AddMessageF(12, "[TRANSMODE] Open File [%s]", name.c_str() + (name[0] == '\\' ? 1 : 0));
            return true;
        }
    }
    // The greeting buffer holds 2047 bytes of text: a larger (or empty) file gives an empty greeting.
    char buffer[kNpcGreetingMax + 1] = {};
    int32_t size = 0;
    if (CTamFileSystem* fs = CTamFileSystem::GetInstance()) {
        TamFileHandle* handle = fs->Open(packedPath.c_str());
        if (!handle) return false;
        size = fs->GetSize(handle);
        // A failed read becomes size 0, so the caller gets true with an empty text.
        if (size >= 1 && size_t(size) <= kNpcGreetingMax && !fs->Read(handle, buffer, size)) size = 0;
        fs->Close(handle);
    } else {
        FILE* file = plat::OpenFile(packedPath, "rb");
        if (!file) return false;
        // Asking for one byte above the limit exposes an oversized file: 2048 bytes come back and
        // the check below refuses them.
        size = int32_t(std::fread(buffer, 1, kNpcGreetingMax + 1, file));
        std::fclose(file);
    }
    if (size >= 1 && size_t(size) <= kNpcGreetingMax) text.assign(buffer, size_t(size));
    else text.clear();
    return true;
}
