/*
 * Gives NPC quest dialogs their text and their portraits. The text goes into a list box from the
 * first source that opens, so packed and loose copies are never mixed. Draw asks GetTexture for a
 * handle, and GetTexture fills a map keyed by NPC type on first use, which keeps later draws from
 * looking the files up again. Every failed lookup ends at the default frame that the constructor
 * fetched.
 */
#include "Interface3/Quest/NpcPortraitCache.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "quest/QuestSystemManager.h"

#include <vector>

namespace {
constexpr const char* kPortraitFolder = "\\bitmaps\\interface4\\SystemSheet_2\\";
constexpr const char* kPortraitFrameFolder = "\\bitmaps\\interface4\\SystemSheet\\";

void AddQuestDialogRow(CUIControlListBox& list, const std::string& text, int colour) {
    list.AddString(text.c_str(), colour, false, 0, 15, 0, 0);
}
}  // namespace

void ReadQuestDialogFile(CUIBase& dialog, CUIControlListBox& list, const std::string& name, int colour) {
    // Cleared before the name is checked, so a dialog deactivated for a short name keeps no rows
    // of the previous quest.
    list.ResetContent();
    if (name.size() < 5) {
        dialog.Deactivate();
        return;
    }
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    std::string text;
    // An opened packed file ends the search, even when it was too large to show.
    if (quests && quests->LoadPackedDialogFile(name, text)) {
        AddQuestDialogRow(list, text, colour);
        return;
    }
    std::vector<std::string> lines;
    if (quests && quests->LoadPlainDialogLines(name, lines)) {
        for (const std::string& line : lines) AddQuestDialogRow(list, line, colour);
        return;
    }
    AddQuestDialogRow(list, hud::GameText(1100001), colour);
}

CNpcPortraitCache::CNpcPortraitCache()
    : m_defaultFrame(CUITextureMgr::GetTextureHandleIfFileExists("Npc_Frame.qtx", kPortraitFrameFolder)) {}

ResHandle CNpcPortraitCache::GetTexture(int kind, int32_t npcType) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // The range test must come before kind is used as an index into the four handles, in the
    // cached path as well.
    if (kind < 0 || kind >= kKinds || !scripts) return m_defaultFrame;
    auto cached = m_portraits.find(npcType);
    if (cached != m_portraits.end()) return cached->second[size_t(kind)];
    const auto* npc = dynamic_cast<const CNpcScript*>(scripts->FindScript(uint32_t(npcType)));
    // An unknown type is not stored in the map, so the next call searches the scripts again.
    if (!npc) return m_defaultFrame;
    std::array<ResHandle, kKinds> handles;
    handles[0] = CUITextureMgr::GetTextureHandleIfFileExists(npc->Portraits[0], kPortraitFolder);
    if (handles[0].IsNull()) handles[0] = m_defaultFrame;
    // Slot 0 is settled by now, so a missing expression repeats it: with only portraits 0 and 2 on
    // disk the slots hold 0, 0, 2, 0.
    for (size_t i = 1; i < handles.size(); ++i) {
        handles[i] = CUITextureMgr::GetTextureHandleIfFileExists(npc->Portraits[i], kPortraitFolder);
        if (handles[i].IsNull()) handles[i] = handles[0];
    }
    m_portraits.emplace(npcType, handles);
    return handles[size_t(kind)];
}

void CNpcPortraitCache::Draw(int x, int y, int32_t npcType, int kind) {
    const ResHandle handle = GetTexture(kind, npcType);
    if (handle.IsNull()) return;
    NuvorTexture2* texture = CUITextureMgr::EngineTextureOfHandle(handle);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture || !batcher) return;
    // DrawTexture gets the top edge: y 500 and a texture 120 high give 380.
    batcher->DrawTexture(texture, float(x), float(y - texture->GetHeight()), 2);
}
