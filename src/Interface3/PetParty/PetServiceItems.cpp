/*
 * Gives several windows one way to take over, mark and draw an item they do not own: they borrow a
 * pointer, and the item's in-use flag stands for the loan from Place until Release.
 */
#include "Interface3/PetParty/PetServiceItems.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

namespace petsvc {

NuvorItem* CarriedItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    return mouse ? mouse->GetPickedItem() : nullptr;
}

void DropCarried() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
}

void Release(NuvorItem*& held) {
    if (held) held->inUse = false;
    held = nullptr;
}

// The item must not be null. The old pointer is overwritten with its mark still set, so a filled
// slot has to go through Release first. The sound is optional, the mark is not.
void Place(NuvorItem*& held, NuvorItem* item, int line, const char* module) {
    if (const CItemScript* script = item->GetScript(line, module); script && !script->equipSound.empty())
        hud::PlayUiSound(script->equipSound.c_str());
    item->inUse = true;
    held = item;
}

void DrawSlotItem(const NuvorItem* item, const CUIControlBase* slot, bool showInfo) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!item || !slot || !items) return;
    if (gfx::Texture* icon = items->GetItemIconTexture(item))
        if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
            render->DrawTexture(icon, float(slot->GetX()), float(slot->GetY()), 2);
    if (showInfo) items->ShowItemInfo(item, false, false, false, false, 0, 0);
}

void Post(int textNumber, short type) { hud::ChatLine(hud::GameText(textNumber), type); }

void Click() { hud::PlayUiSound("click.wav"); }

// A type word of 0x003E0005 gives 0x3E, which is 62 and equals kPetItemCategory.
int Category(const NuvorItem& item) { return int(item.GetId().type >> 16); }

}  // namespace petsvc
