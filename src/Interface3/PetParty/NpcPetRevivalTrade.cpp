/*
 * Revives a dead pet whose item is dropped into the window, paid for either with money at an NPC
 * or with a revival item. A drop passes through TakeDrop, which fills petItem, and the revive
 * button then runs Revive, which sends one of two requests depending on itemMode. Money mode needs
 * npcKey to be set, while item mode starts in EnterItemMode, which also swaps the price lines for
 * a line about the item. Both modes end in Deactivate, which releases the held items and resets
 * the mode for the next opening.
 */
#include "Interface3/PetParty/NpcPetRevivalTrade.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/ItemPetMessages.h"
#include "Text/FontClass.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

namespace {

constexpr const char* kRevivalModule = "Interface3/NpcPetRevivalTrade";
constexpr int kRevivalDeadOption = 47, kRevivalLevelOption = 41, kRevivalLimitAttribute = 118,
              kRevivalCountOption = 77;

}  // namespace

// The handlers address controls by their position in the layout, so a layout with any other
// control count marks the window as not openable and skips the remaining setup.
CNpcPetRevivalTrade::CNpcPetRevivalTrade(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Pet_Revive_2.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    UpdateChildPositions();
    SetPriceTexts();
}

CNpcPetRevivalTrade::~CNpcPetRevivalTrade() = default;

// The prices sit under consecutive sub-keys: level 1 reads 18 and level 3 reads 18 + 3 - 1 = 20.
int CNpcPetRevivalTrade::PriceOfLevel(int level) {
    if (level < 1 || level > 3) return 0;
    CReservedDef* reserved = CReservedDef::GetInstance();
    return reserved ? reserved->GetInt(kPriceGroup, kPriceSubkey1 + level - 1) : -1;
}

// The option holds the level counted from zero: a stored 0 is priced as level 1, and a stored 3
// becomes level 4, which has no price and gives 0.
int64_t CNpcPetRevivalTrade::PriceOfPet(const NuvorItem& pet) {
    const int level = pet.GetOption(kRevivalLevelOption) + 1;
    return level >= 1 && level <= 3 ? int64_t(PriceOfLevel(level)) : 0;
}

// Levels 1 to 3 match image ids 16 to 18. The scan never goes back, so a box counts only if it
// stands after the previous level's box; once one level is not found the list is used up and the
// higher levels return null too.
CUIControlTextBox* CNpcPetRevivalTrade::PriceBox(int level) {
    // The level's text box of the image list, after the boxes of the levels before it.
    size_t from = 0;
    CUIControlTextBox* box = nullptr;
    for (int l = 1; l <= level; ++l) {
        box = nullptr;
        for (; from < GetImageCount() && !box; ++from) {
            CUIControlBase* image = GetImageControl(int(from));
            if (image->GetId() == 15 + l) box = dynamic_cast<CUIControlTextBox*>(image);
        }
    }
    return box;
}

void CNpcPetRevivalTrade::SetPriceTexts() {
    CTextMgr* texts = CTextMgr::GetInstance();
    for (int level = 1; level <= 3; ++level) {
        CUIControlTextBox* box = PriceBox(level);
        if (!box || !texts) continue;
        std::string price;
        FontClass::FormatNumber(price, PriceOfLevel(level));
        char text[256] = {};
        texts->FormatText(1500287, text, sizeof text, "%u,%s", unsigned(level), price.c_str());
        // An empty result leaves the box with the text it already had.
        if (text[0]) {
            box->SetText(text);
            box->SetAlignment(4);
        }
    }
}

void CNpcPetRevivalTrade::SetItemPaysText() {
    // The revival item pays: the keeper's money prices do not apply, the line says what is used.
    CTextMgr* texts = CTextMgr::GetInstance();
    // Starts out empty, so without a text manager or a revival item the first line is blanked.
    char text[256] = {};
    if (texts && revivalItem) texts->FormatText(kItemPaysText, text, sizeof text, "%s", revivalItem->GetName());
    for (int level = 1; level <= 3; ++level)
        if (CUIControlTextBox* box = PriceBox(level)) {
            box->SetText(level == 1 ? text : "");
            box->SetAlignment(4);
        }
}

// The item must be stored before SetItemPaysText runs, because that reads its name. A null item
// still switches the mode, but Revive then sends nothing.
void CNpcPetRevivalTrade::EnterItemMode(NuvorItem* item, bool setPending) {
    revivalItem = item;
    if (item) item->inUse = true;
    itemMode = true;
    ownsPending = setPending;
    SetItemPaysText();
}

// The first failed check decides which message is posted, so the order matters. With content 179
// on, a limit of 3 lets a pet with count 2 through and refuses one with count 3.
bool CNpcPetRevivalTrade::TakeDrop() {
    NuvorItem* item = petsvc::CarriedItem();
    if (!item) return false;
    if (petsvc::Category(*item) != petsvc::kPetItemCategory) return petsvc::Post(5064), false;
    if (item->GetOption(kRevivalDeadOption) == 0) return petsvc::Post(5067), false;
    if (hud::ContentOn(179)) {
        const int limit = item->GetAttribute(kRevivalLimitAttribute), count = item->GetOption(kRevivalCountOption);
        if (limit == 0) return petsvc::Post(5803), false;
        if (count >= limit) return petsvc::Post(5802), false;
    }
    if (item->inven == 0) return petsvc::DropCarried(), false;
    // The earlier pet is released before the in-use test, so a drop refused by that test has
    // already given it up.
    petsvc::Release(petItem);
    if (item->inUse) return false;
    petsvc::Place(petItem, item, 397, kRevivalModule);
    return true;
}

void CNpcPetRevivalTrade::Revive() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (itemMode) {
        if (!petItem) return petsvc::Post(5069);
        if (!revivalItem) return;
        ItemRequestBlock block;
        block.Ref(revivalItem).Ref(petItem);
        RequestPetRevivalByItem(block.Data());
        // The answer clears the pending flag; the pet's options change with it, not before.
        ownsPending = false;
        // Must follow the reset of ownsPending: Deactivate clears the pending request while that
        // flag is set, though the answer is still awaited.
        if (ui) ui->CloseWindow(kWindowId);
        return;
    }
    if (npcKey.id == 0) return;
    if (!petItem) return petsvc::Post(5069);
    ItemRequestBlock block;
    block.U32(npcKey.id).U32(petItem->GetId().id).U8(petItem->inven).U8(petItem->slot);
    RequestPetRevival(block.Data());
    // The server decides and says why it refuses; with too little money for the price the window stays,
    // the pet still in it.
    CPlayer* player = g_pPlayerEntity;
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    // This comparison only decides whether the window closes, as the request is already sent.
    // Money equal to the price is enough.
    if (status && status->money >= PriceOfPet(*petItem) && ui) ui->CloseWindow(kWindowId);
}

void CNpcPetRevivalTrade::CloseByButton() {
    // Only the flag this window's item mode set is cleared (by Deactivate); another request's stays.
    petsvc::Click();
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

bool CNpcPetRevivalTrade::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            switch (int(i)) {
                case kRevive:
                    Revive();
                    petsvc::Click();
                    break;
                case kClose:
                case kClose2: CloseByButton(); break;
                case kPetSlot: petsvc::Click(); break;
                default: break;
            }
            return true;
        }
        // A release that no click handler took counts as a drop only while an item is carried; a
        // refused drop returns false.
        if (control->OnLButtonRelease() && petsvc::CarriedItem()) return TakeDrop();
    }
    return false;
}

// Double-clicking the filled pet slot takes the pet out again.
bool CNpcPetRevivalTrade::OnLButtonDblClk() {
    hover = false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDblClk() && int(i) == kPetSlot && petItem) {
            petsvc::Release(petItem);
            petsvc::Click();
        }
    return false;
}

bool CNpcPetRevivalTrade::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragX, dragY, x, y)) SetPosition(x, y);
    hover = false;
    // Each control gets the move, and the last one reporting a hit decides hover, which stays
    // false over an empty pet slot.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseMove()) hover = int(i) == kPetSlot && petItem;
    return false;
}

void CNpcPetRevivalTrade::Show() {
    ShowImagesAndControls();
    petsvc::DrawSlotItem(petItem, GetControl(kPetSlot), hover);
}

void CNpcPetRevivalTrade::Deactivate() {
    // Closed without a request: the flag the item mode set would otherwise block every item use.
    if (ownsPending && g_pPlayerEntity)
        if (NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager()) slots->ClearPendingRequest();
    ownsPending = false;
    petsvc::Release(petItem);
    petsvc::Release(revivalItem);
    // Item mode overwrote the price lines, so they are rebuilt here, before the flag that tells so
    // is cleared.
    if (itemMode) SetPriceTexts();
    itemMode = false;
    hover = false;
    m_active = false;
}
