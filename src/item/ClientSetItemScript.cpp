/*
 * Builds, for the plain and the advance set scripts, a map from set id to icon handle. The base
 * constructors run first, then the constructor bodies walk the sets of the icon kinds and have
 * LoadSetIcon fetch the pictures through AskFor. GetSetIconKey is afterwards a plain lookup that
 * loads nothing.
 */
#include "item/ClientSetItemScript.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"

#include <cctype>

namespace {

constexpr int32_t kSetIconKind = 50, kSetIconLoadKind = 4;

ResHandle AskFor(std::string path) {
    // The cast keeps tolower within its valid range for bytes above 127, which can be negative as
    // char.
    for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    // The resource manager makes a handle for any name; a missing file must not get one.
    if (!files || !resources || files->GetFileSize(path.c_str()) <= 0) return ResHandle::Null();
    ResCreateParams params;
    params.path = path;
    params.kind = kSetIconKind;
    params.loadKind = kSetIconLoadKind;
    return resources->GetResHandle(params);
}

template <typename Record>
void LoadIcons(const std::vector<const Record*>* list, std::map<uint32_t, ResHandle>& icons) {
    if (!list) return;
    // An id that comes twice, even under another kind, keeps the picture loaded last; null records
    // are skipped.
    for (const Record* record : *list)
        if (record) icons[uint32_t(record->id)] = setitem::LoadSetIcon(record->iconFileName);
}

}  // namespace

ResHandle setitem::LoadSetIcon(const std::string& iconFileName) {
    const std::string bitmaps = g_pNuvor3D ? g_pNuvor3D->GetBitmapPath() : "";
    // An empty name would leave just the folder path, so it skips AskFor and goes on to the bag
    // picture.
    ResHandle handle = iconFileName.empty() ? ResHandle::Null() : AskFor(bitmaps + "\\item\\" + iconFileName);
    if (!handle.IsNull()) return handle;
    const std::string bag = bitmaps + "\\item\\Etc_Bag.qtx";
    handle = AskFor(bag);
    // The exception object is built but not thrown, so the function goes on and returns the null
    // handle.
    if (handle.IsNull()) NuvorException(8, bag + " texture creation failed!", "NuvorItemManager::SetTextures", __FILE__, __LINE__);
    return handle;
}

CClientSetItemScript::CClientSetItemScript(const char* dataFolder) : CSetItemScriptManager(dataFolder ? dataFolder : "") {
    for (int kind : setitem::kIconKinds) LoadIcons(GetSetsOfCategory(kind), setIcons);
}

CClientSetItemScript::~CClientSetItemScript() { setIcons.clear(); }

ResHandle CClientSetItemScript::GetSetIconKey(uint32_t setId) const {
    auto at = setIcons.find(setId);
    return at == setIcons.end() ? ResHandle::Null() : at->second;
}

CClientSetItemAdvanceScript::CClientSetItemAdvanceScript(const char* dataFolder)
    : CSetItemAdvanceScriptManager(dataFolder ? dataFolder : "") {
    for (int kind : setitem::kIconKinds) LoadIcons(GetSetsOfCategory(kind), setIcons);
}

CClientSetItemAdvanceScript::~CClientSetItemAdvanceScript() { setIcons.clear(); }

ResHandle CClientSetItemAdvanceScript::GetSetIconKey(uint32_t setId) const {
    auto at = setIcons.find(setId);
    return at == setIcons.end() ? ResHandle::Null() : at->second;
}
