/*
 * Runs the four slot pages of the character window from one shared base. A Setup ties the first
 * controls of a layout to equipment slots, and the mouse handlers turn a control number into a
 * slot through that list. A press puts the worn item on the mouse handler, a release hands the
 * carried item to DropOnSlot, and a double-click moves a worn item to a free bag place. The pages
 * differ in their Setup, some flags and the virtual hooks for texts, buttons and drops. Player and
 * items are looked up at each event, so a page keeps no item pointer.
 */
#include "Interface3/Character/CharacterPages.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "Interface/GameKeyboard.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Composition/UIRecipeSortList.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/AppearanceRequests.h"
#include "Network/NpcServiceRequests.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/CraftSystemMgr.h"
#include "tables/CraftTables.h"
#include "tables/ExpTable.h"
#include "tables/TextMgr.h"

#include <cstdio>

namespace {

// kSameSlotText is posted when a worn item is let go over a slot other than its own; over its own
// slot it is put down without a line.
constexpr int kItemQuestionText = 6549, kSameSlotText = 3902, kBindQuestionText = 6509;
// 1102 is a line by itself, while 3102 is appended to the item's name.
constexpr int kBagsFullText = 1102, kBagsFullNameText = 3102;

// A control that is absent or no text box is skipped, so callers need not check the layout.
void CharacterPageText(CUIBase& page, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(index))) box->SetText(text);
}

NuvorItemSlotManager* CharacterPageSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Container 0 holds the worn items. A negative slot, which SlotOfControl gives for a control that
// is no slot button, yields null like an empty slot.
NuvorItem* CharacterPageEquipped(int slot) {
    NuvorItemSlotManager* slots = CharacterPageSlots();
    return slots && slot >= 0 ? slots->GetItem(0, slot) : nullptr;
}

// Option 76 bit 0 without bit 1: the item binds when it is equipped.
bool CharacterPageBindsOnEquip(const NuvorItem& item) {
    // Bits 1 gives true; 2 and 3 give false, because bit 1 rules the question out.
    const int bits = item.GetOption(76);
    return (bits & 1) != 0 && (bits & 2) == 0;
}

}  // namespace

// With nothing carried, or an item without an icon handle, the cursor keeps the texture it has.
void CharacterPageCursorIcon(CMouseHandler& mouse) {
    NuvorItem* item = mouse.GetPickedItem();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    CursorManagerClass* cursor = CursorManagerClass::GetInstance();
    if (!item || !items || !cursor) return;
    if (const ResHandle icon = items->GetItemIconRef(item); !icon.IsNull()) cursor->SetCursorTexture(icon);
}

// ---- the shared page ----

CCharacterPage::CCharacterPage(CCharacterWindowManager* owner, const Setup& setup)
    : CUIBase(kInnerWindowId), m_owner(owner), m_slots(setup.slots), m_filter(setup.filter), m_refusedText(setup.refusedText) {
    LoadLayout(setup.layout);
    // Handlers address controls by fixed number, so a layout with another control count makes the
    // page unopenable. Derived constructors test IsOpenable before they go on to further setup.
    if (GetControlCount() != setup.controlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

// Slots 18 to 22 belong to gathering and 23 to 27 to crafting; kNotTools takes what is left on
// both sides. Slot 17 passes it, 18 and 27 do not, and 28 passes again.
bool CCharacterPage::AcceptsEquipSlot(int equipSlot) const {
    switch (m_filter) {
        case DropFilter::kNotTools: return equipSlot < 18 || equipSlot > 27;
        case DropFilter::kCraftTools: return equipSlot >= 23 && equipSlot <= 27;
        case DropFilter::kGatherTools: return equipSlot >= 18 && equipSlot <= 22;
        default: return true;
    }
}

// Equipping and unequipping wait while one of these boxes is open, so that a pending question is
// not overtaken by a second change to the items. Without a box manager no question can be open.
bool CCharacterPage::ItemQuestionOpen() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return false;
    for (int kind : {61, 62, 56, 65})
        if (boxes->HasBoxOfKind(kind)) return true;
    return false;
}

void CCharacterPage::DrawSlots(CPlayer& player) {
    (void)player;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    // Control c stands for m_slots[c], so the slot buttons must come first in the layout and in
    // the order of the Setup's list.
    for (size_t c = 0; c < m_slots.size(); ++c) {
        auto* button = dynamic_cast<CUIControlButton*>(GetControl(int(c)));
        if (!button) continue;
        NuvorItem* item = CharacterPageEquipped(m_slots[c]);
        gfx::Texture* icon = item && items ? items->GetItemIconTexture(item) : nullptr;
        if (!icon) {
            // An item whose icon is not available draws nothing, yet it still turns the empty-slot
            // tooltip off.
            button->SetTooltipOn(item == nullptr);
            continue;
        }
        if (batcher) batcher->DrawTexture(icon, float(button->GetX()), float(button->GetY()), 2);
        // The manager describes the item; the button's own tooltip is for an empty slot.
        button->SetTooltipOn(false);
        const int stack = item->GetAttribute(9);
        // Attribute 9 is drawn as a count only above 1. For a button at (100, 50) the text box
        // runs from (102, 72) to (132, 82), along the lower part of the icon.
        if (m_drawsStacks && stack > 1)
            if (FontClass* font = FontClass::GetInstance())
                font->PutStringToRect(2, gfx::Rect{button->GetX() + 2, button->GetY() + 22, button->GetX() + 32,
                                                   button->GetY() + 32},
                                      1, 0xFFFFFFFFu, 2, "%d", stack);
    }
}

// Icons are drawn before the controls, so the buttons' own drawing comes on top of them. Without a
// player the page still shows its images and texts, but neither icons nor controls.
void CCharacterPage::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    ShowTexts();
    if (CPlayer* player = g_pPlayerEntity) {
        DrawSlots(*player);
        for (CUIControlBase* control : m_controls) DrawControl(control);
    }
}

bool CCharacterPage::OnMouseMove() {
    const size_t offered = m_movesOnlySlots ? std::min(m_slots.size(), m_controls.size()) : m_controls.size();
    // The control's OnMouseMove stands first in the condition because each offered control must
    // get the move, even one that is no slot.
    for (size_t c = 0; c < offered; ++c)
        if (m_controls[c]->OnMouseMove() && c < m_slots.size() && m_owner) m_owner->SetHoveredSlot(m_slots[c]);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // This follows the loop on purpose: while the mouse carries something, the hovered slot found
    // above is cleared again and the cursor shows the carried icon.
    if (mouse && mouse->GetKind() != 0) {
        if (m_owner) m_owner->SetHoveredSlot(-1);
        CharacterPageCursorIcon(*mouse);
    }
    return m_takesMoves && HitTest();
}

// Picks up the worn item of the pressed slot. The item stays in its slot; only the mouse handler
// learns of it, together with container 0 and the slot number. A pressed control without an item
// ends the search as well when m_stopAtFirstPress is set, whereas the craft page goes through all
// its controls and reports the press as not taken.
bool CCharacterPage::OnLButtonDown() {
    bool any = false;
    for (size_t c = 0; c < m_controls.size(); ++c) {
        if (!m_controls[c]->OnLButtonDown()) continue;
        any = true;
        NuvorItem* item = c < m_slots.size() ? CharacterPageEquipped(m_slots[c]) : nullptr;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (item && mouse) {
            const CItemScript* script = item->GetScript(__LINE__, "Interface3/CharacterPages");
            if (script && !script->pickupSound.empty())
                if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(script->pickupSound.c_str(), 0, 0);
            mouse->SetPickedItem(item);
            mouse->SetSourceContainer(0);
            mouse->SetSourceSlot(m_slots[c]);
        }
        if (m_stopAtFirstPress) return true;
    }
    return m_stopAtFirstPress ? false : (void(any), false);
}

// True means that the release goes on as a normal drop, which is the case when nothing is carried
// or shift is not held. With shift, the result of the chat link decides.
bool CCharacterPage::LinkCarriedItem() {
    GameKeyboardClass* keyboard = GetGameKeyboard();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    if (!item || !keyboard || !keyboard->IsShiftHeld()) return true;
    return CItemInventory::LinkItemIntoChat(m_owner ? m_owner->GetManager() : CUIMgr::GetInstance(), *item);
}

// Tests run from cheapest to final: empty cursor, worn item, page filter, open question, binding,
// and only then the equip. goOn is written only for an empty cursor, so a release that carries an
// item never moves on to another slot.
bool CCharacterPage::DropOnSlot(int control, bool& goOn) {
    const int slot = SlotOfControl(control);
    // The target is stored before any test because EquipDroppedItem and the bind box's answer take
    // no slot of their own; they rely on this value.
    if (m_owner) m_owner->SetDropTarget(slot);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    if (!carried) {
        goOn = m_dropGoesOn;
        return false;
    }
    // A carried item from container 0 is already worn. Moving it between equipment slots is not
    // offered, so the cursor is simply emptied.
    if (carried->GetInven() == 0) {
        if (carried->GetSlot() != slot) hud::ChatLine(hud::GameText(kSameSlotText), 12);
        mouse->SetPickedItem(nullptr);
        return true;
    }
    if (!AcceptsEquipSlot(NuvorItemManager::GetEquipSlot(carried))) {
        // The pages' refusals: texts 6489, 6490 and 6491 (the costume page refuses nothing).
        hud::ChatLine(hud::GameText(m_refusedText), 12);
        // The release counts as taken, but the item stays on the cursor and can be dropped
        // elsewhere.
        return true;
    }
    if (m_filter == DropFilter::kNotTools && ItemQuestionOpen()) {
        hud::ChatLine(hud::GameText(kItemQuestionText), 12);
        return true;
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // An item for which GetTradeRestriction gives nonzero skips the question and is equipped at
    // once.
    if (CharacterPageBindsOnEquip(*carried) && !(items && items->GetTradeRestriction(carried))) {
        // Binding asks first; the box's answer equips into the drop target of that moment.
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
            // The box carries the item's id in two halves rather than a pointer, so the answer can
            // look the item up again.
            const NuvorID2 id = carried->GetId();
            if (CUIMsgBox* box = boxes->ShowMsgBox(0, CCharacterWindowManager::kBindBoxKind, int(id.type), int(id.id), 0, 0,
                                                   0, 0, hud::GameText(kBindQuestionText), true, true, 0.0f, false, 0)) {
                box->PlaceUpperQuarter();
                // Marked only once the box really exists; without a box nothing would follow that
                // could answer for the item.
                carried->inUse = true;
            }
        }
        return true;
    }
    if (m_owner) m_owner->EquipDroppedItem();
    return true;
}

bool CCharacterPage::OnLButtonUp() {
    if (!LinkCarriedItem()) return false;
    // Controls behind the slots are the page's own buttons and go first, so a button release is
    // not treated as a drop. If OnPageButton does not know the control, the slots still get their
    // turn.
    for (size_t c = m_slots.size(); c < m_controls.size(); ++c)
        if (m_controls[c]->OnLButtonUp()) {
            if (OnPageButton(int(c))) return true;
            break;
        }
    for (size_t c = 0; c < m_slots.size() && c < m_controls.size(); ++c) {
        // The release is passed on before the hover test, so a slot button that was pressed and
        // then left by the cursor is released too.
        m_controls[c]->OnLButtonUp();
        if (!m_controls[c]->IsMouseOver()) continue;
        bool goOn = false;
        if (DropOnSlot(int(c), goOn)) return true;
        if (!goOn) return false;
    }
    return false;
}

bool CCharacterPage::OnLButtonDblClk() {
    for (size_t c = 0; c < m_controls.size(); ++c) {
        // A slot counts as hit when the cursor is over it even if its button did not take the
        // double-click; other controls must take it themselves.
        if (!m_controls[c]->OnLButtonDblClk() && !(c < m_slots.size() && m_controls[c]->IsMouseOver())) continue;
        CPlayer* player = g_pPlayerEntity;
        if (!player && m_needsPlayerForDblClk) return false;
        if (ItemQuestionOpen()) {
            hud::ChatLine(hud::GameText(kItemQuestionText), 12);
            return false;
        }
        const int slot = SlotOfControl(int(c));
        NuvorItem* item = CharacterPageEquipped(slot);
        // Ends here for an empty slot and also for a control behind the slots, whose slot is -1.
        if (!item) return true;
        if (m_filter == DropFilter::kNotTools && slot == 6 && item->GetAttribute(0) == 1) return false;
        NuvorItemSlotManager* slots = CharacterPageSlots();
        int inven = 0, place = 0;
        // FindFreeSlot fills inven and place, which are valid only when it returns true.
        if (slots && slots->FindFreeSlot(inven, place)) {
            slots->TryUnEquip(slot, inven, place);
        } else {
            // With full bags the item stays on. The player gets the general line, the voice, and a
            // second line that begins with the item's name.
            hud::ChatLine(hud::GameText(kBagsFullText), 6);
            if (GameClientManagerClass* game = GameClientManagerClass::GetInstance())
                game->PlaySystemVoice("SystemVoice\\sys_voice27.wav");
            hud::ChatLine(std::string(item->GetName()) + hud::GameText(kBagsFullNameText), 6);
        }
        return true;
    }
    return false;
}

// ---- equipment page ----

namespace {
CCharacterPage::Setup EquipmentPageSetup() {
    return {"CharacterStatus1.ui", CCharacterEquipmentWindow::kControlCount, {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13},
            CCharacterPage::DropFilter::kNotTools, 6491};
}
}  // namespace

CCharacterEquipmentWindow::CCharacterEquipmentWindow(CCharacterWindowManager* owner)
    : CCharacterPage(owner, EquipmentPageSetup()) {
    // An empty-handed release over one slot goes on to the next control, so overlapping slot
    // buttons each get it.
    m_dropGoesOn = true;
    m_takesMoves = false;
    m_drawsStacks = true;
}

std::string CCharacterEquipmentWindow::ResistanceText(int value) {
    if (value <= 0) return {};
    return value >= 100 ? "100" : std::to_string(value);
}

void CCharacterEquipmentWindow::ShowTexts() {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    // The four values go to controls 13, 15, 17 and 19, the last being the final one of the 20 in
    // the layout.
    for (int i = 0; i < 4; ++i) CharacterPageText(*this, 13 + 2 * i, status ? ResistanceText(status->bytesG[i]) : "");
}

// ---- costume page ----

namespace {
CCharacterPage::Setup CostumePageSetup() {
    return {"CharacterStatus2.ui", CCharacterCostumeWindow::kControlCount, {28, 14, 7, 8}, CCharacterPage::DropFilter::kAny, 0};
}
}  // namespace

CCharacterCostumeWindow::CCharacterCostumeWindow(CCharacterWindowManager* owner) : CCharacterPage(owner, CostumePageSetup()) {
    m_needsPlayerForDblClk = true;
}

bool CCharacterCostumeWindow::SendCostumeFlags(int flags) {
    return SendCostumeViewFlags(uint32_t(flags)) == 0;
}

// The argument only chooses which pair of controls is visible. The boxes follow the player's
// stored options: flags 80 has bits 4 and 6 set, which checks boxes 11 and 13.
void CCharacterCostumeWindow::SetCostumeView(bool shown) {
    for (int c : {7, 8})
        if (CUIControlBase* control = GetControl(c)) control->SetVisible(shown);
    for (int c : {9, 10})
        if (CUIControlBase* control = GetControl(c)) control->SetVisible(!shown);
    const uint32_t flags = g_pPlayerEntity ? g_pPlayerEntity->characterOptions : 0;
    for (int i = 0; i < 4; ++i)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(11 + i))) box->SetCheck((flags >> (4 + i)) & 1);
}

bool CCharacterCostumeWindow::OnPageButton(int control) {
    switch (control) {
        // 240 is bits 4 to 7 together, so the two buttons switch all four costume options on or
        // off in one request.
        case 4: SendCostumeFlags(240); return true;
        case 5: SendCostumeFlags(0); return true;
        case 6:
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) {
                ui->CloseWindow(248);
                ui->OpenWindow(340, 0);
            }
            return true;
        case 11: case 12: case 13: case 14: {
            auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(control));
            if (!box || !g_pPlayerEntity) return true;
            // Box 13 gives 16 << 2 = 64, which is bit 6. The whole option word is sent with this
            // one bit changed, so the other options keep their values. The player's own copy is
            // not touched here.
            const uint32_t bit = 16u << (control - 11);
            const uint32_t flags = g_pPlayerEntity->characterOptions;
            SendCostumeFlags(int(box->GetCheck() ? flags | bit : flags & ~bit));
            return true;
        }
        default: return false;
    }
}

// Differs from the shared drop: there is no filter and no bind question, and the slot goes
// straight to the slot manager instead of through the owner's drop target.
bool CCharacterCostumeWindow::DropOnSlot(int control, bool& goOn) {
    goOn = false;
    if (ItemQuestionOpen()) {
        hud::ChatLine(hud::GameText(kItemQuestionText), 12);
        return false;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    if (!carried) return false;
    const int slot = SlotOfControl(control);
    if (carried->GetInven() == 0) {
        if (carried->GetSlot() != slot) hud::ChatLine(hud::GameText(kSameSlotText), 12);
        mouse->SetPickedItem(nullptr);
        return true;
    }
    if (NuvorItemSlotManager* slots = CharacterPageSlots()) {
        // An occupied slot needs an exchange, an empty one a plain equip. The source place is read
        // from the carried item, so the cursor is emptied only afterwards.
        if (slots->GetItem(0, slot))
            slots->TryExchangeEquip(slot, carried->GetInven(), carried->GetSlot());
        else
            slots->TryEquip(slot, carried->GetInven(), carried->GetSlot());
    }
    mouse->SetPickedItem(nullptr);
    return true;
}

// ---- craft page ----

namespace {
CCharacterPage::Setup CraftPageSetup() {
    return {"CharacterStatus3.ui", CCharacterCraftWindow::kControlCount, {23, 24, 25, 26, 27},
            CCharacterPage::DropFilter::kCraftTools, 6490};
}
}  // namespace

CCharacterCraftWindow::CCharacterCraftWindow(CCharacterWindowManager* owner) : CCharacterPage(owner, CraftPageSetup()) {
    m_stopAtFirstPress = false;
    m_dropGoesOn = true;
    // The level table is loaded only for a usable layout; otherwise m_levels stays null, which
    // CraftPercent and the texts answer with 0.
    if (!IsOpenable()) return;
    const std::string folder = CUIBase::LayoutPath("\\data");
    m_levels = std::make_unique<CExpTable>(folder.c_str());
}

CCharacterCraftWindow::~CCharacterCraftWindow() = default;

// Measures experience between two table rows. With boosterRate 100 at level 2 and 201 at level 3,
// a level 3 player has bounds 100 and 200, so experience 150 gives 50. Level 1 has no row before
// it and starts from 1. A missing row counts as 0, equal bounds return 0 to avoid dividing by
// zero, and 64-bit arithmetic keeps the product from overflowing.
int CCharacterCraftWindow::CraftPercent(int level, int experience, const CExpTable* table) {
    if (level <= 0 || !table) return 0;
    auto booster = [&](int n) {
        const CExpLevelInfo* info = table->GetLevelInfo(n);
        return info ? int64_t(info->boosterRate) : 0;
    };
    const int64_t lower = level == 1 ? 1 : booster(level - 1);
    const int64_t upper = booster(level) - 1;
    if (lower == upper) return 0;
    return int((int64_t(experience) - lower) * 100 / (upper - lower));
}

void CCharacterCraftWindow::ShowCraftTexts() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* kind = texts ? texts->GetCodeText6405(player->craftType[0]) : nullptr;
    CharacterPageText(*this, 6, kind ? kind : "");
    const int level = player->craftLevel, experience = player->craftExperience;
    const CExpLevelInfo* info = m_levels ? m_levels->GetLevelInfo(level) : nullptr;
    CharacterPageText(*this, 7, level > 0 && info ? std::to_string(info->reinforceRate) : "0");
    char line[64];
    std::snprintf(line, sizeof line, "%d  (%d%%)", level, CraftPercent(level, experience, m_levels.get()));
    CharacterPageText(*this, 8, line);
}

bool CCharacterCraftWindow::OnPageButton(int control) {
    if (control != 5) return false;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return true;
    if (player->craftType[0] != 0) {
        CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr;
        // Cleared before the request goes out, so the list is already unbound when the answer
        // comes. A list window that does not exist is skipped and the request is sent anyway.
        if (auto* recipes = ui ? dynamic_cast<CUIRecipeSortList*>(ui->FindWindowById(CUIRecipeSortList::kWindowId)) : nullptr)
            recipes->npcBound = false;
        SendRecipeListRequest();
    } else if (NuvorItemManager* items = NuvorItemManager::GetInstance()) {
        items->ShowItemProcessError(15);
    }
    return true;
}

bool CCharacterCraftWindow::DropOnSlot(int control, bool& goOn) {
    // The shared drop makes this test only for the equipment page and only for bag items; here it
    // comes first and answers any release over a slot.
    if (ItemQuestionOpen()) {
        goOn = false;
        hud::ChatLine(hud::GameText(kItemQuestionText), 12);
        return false;
    }
    return CCharacterPage::DropOnSlot(control, goOn);
}

// ---- collection page ----

namespace {
CCharacterPage::Setup CollectPageSetup() {
    return {"CharacterStatus4.ui", CCharacterCollectWindow::kControlCount, {18, 19, 20, 21, 22},
            CCharacterPage::DropFilter::kGatherTools, 6489};
}
}  // namespace

CCharacterCollectWindow::CCharacterCollectWindow(CCharacterWindowManager* owner) : CCharacterPage(owner, CollectPageSetup()) {
    m_movesOnlySlots = true;
    if (!IsOpenable()) return;
    // Taken before the first resize, since UpdateGradeGauge shrinks the control and its width
    // would no longer be the full one.
    if (CUIControlBase* gauge = GetControl(kGauge)) m_gaugeWidth = gauge->GetWidth();
}

// Only displays gatherGrade; UpdateGradeGauge computes it, and has to run after a proficiency
// change for the text to be current.
void CCharacterCollectWindow::ShowCollectTexts() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* kind = texts ? texts->GetCodeText6405(player->gatheringKind) : nullptr;
    const char* grade = texts ? texts->GetCollectGradeText(player->gatherGrade) : nullptr;
    CharacterPageText(*this, 7, kind ? kind : "");
    CharacterPageText(*this, 8, grade ? grade : "");
    CharacterPageText(*this, 9, std::to_string(player->gatherProficiency));
}

void CCharacterCollectWindow::UpdateGradeGauge() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    player->gatherGrade = 0;
    CUIControlBase* gauge = GetControl(kGauge);
    if (!gauge) return;
    const int P = player->gatherProficiency;
    auto resize = [&](int width) { gauge->SetRect(gauge->GetX(), gauge->GetY(), width, gauge->GetHeight()); };
    if (P == 0) {
        resize(0);
        return;
    }
    const CCraftSystemMgr* crafts = CCraftSystemMgr::GetInstance();
    const CCollectGradeTable* table = crafts ? crafts->GetCollectGradeTable() : nullptr;
    auto M = [&](int g) { return table ? table->GetProficiencyMax(g) : -1; };
    int grade = 0, next = 0;
    // Looks for the first grade whose bound lies above P. With M(2) = 100 and M(3) = 200, P = 150
    // gives grade 2 and next 3. If no bound is above P, then P has reached M(6), which is the top
    // case below.
    for (int g = 2; g <= 6; ++g)
        if (P < M(g)) {
            grade = g - 1;
            next = g;
            break;
        }
    const bool top = P >= M(6);
    if (top) grade = 6;
    player->gatherGrade = grade;
    // The top grade has no next grade to measure against: its gauge stands full.
    if (top) {
        resize(m_gaugeWidth);
        CharacterPageText(*this, kGaugeText, "100%");
        return;
    }
    const int lo = M(grade), hi = M(next);
    if (hi == lo) {
        resize(0);
        return;
    }
    // Continuing with lo 100, hi 200 and P 150, pct is 50 and a full width of 120 becomes 60.
    // Scaling starts from m_gaugeWidth, not the current width, so repeated calls do not shrink the
    // bar further.
    const int pct = int(int64_t(P - lo) * 100 / (hi - lo));
    resize(int(int64_t(pct) * m_gaugeWidth / 100));
    char line[16];
    std::snprintf(line, sizeof line, "%d%%", pct + 1);
    CharacterPageText(*this, kGaugeText, line);
}
