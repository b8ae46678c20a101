/*
 * Small helpers for the event windows that reach the item, chat and sound systems; those that look
 * up a manager do nothing or return null when it does not exist.
 */
#include "rules/EventWindowParts.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "utility/ScreenPort.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"

namespace eventui {

CItemScriptManager* ItemScripts() {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items ? items->GetItemScriptManager() : nullptr;
}

// The item is made with new and handed over as a raw pointer, so the caller has to delete it.
NuvorItem* MakeDisplayItem(int type) {
    if (type == 0) return nullptr;
    CItemScriptManager* scripts = ItemScripts();
    CItemScript* script = scripts ? scripts->Find(type) : nullptr;
    return script ? new NuvorItem(NuvorID2(uint32_t(type), 1), script) : nullptr;
}

int32_t RowInt(const uint8_t* row, int index) {
    int32_t value = 0;
    const uint8_t* p = row + 4 * index;
    // Built byte by byte, lowest first, so alignment does not matter: bytes 1, 2, 0, 0 give 513.
    value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    return value;
}

void PostChat(const std::string& text, short type) {
    screens::PostLine(text.c_str(), type);
}

void PlaySound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

}  // namespace eventui
