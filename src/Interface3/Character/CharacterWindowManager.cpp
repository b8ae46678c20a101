/*
 * Runs the character window as a status page that is always shown plus one chosen page beside it,
 * m_current. Mouse input goes to the page beside first and reaches the status page only if it was
 * not taken there. Changes in the game's data come in through OnModelChanged, which hands them to
 * the page concerned. The position of the pages follows a frame control on the status page, and an
 * item held by the mouse is put on through EquipDroppedItem.
 */
#include "Interface3/Character/CharacterWindowManager.h"

#include "EntityObject/Biotic.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "utility/LittleEndian.h"

// The pages must exist before the position is set, because SetPosition goes through four of them
// and the origin comes from the status page.
CCharacterWindowManager::CCharacterWindowManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_status = std::make_unique<CCharacterStatusWindow>(this);
    m_collect = std::make_unique<CCharacterCollectWindow>(this);
    m_costume = std::make_unique<CCharacterCostumeWindow>(this);
    m_craft = std::make_unique<CCharacterCraftWindow>(this);
    m_equipment = std::make_unique<CCharacterEquipmentWindow>(this);
    for (CUIBase* page : std::initializer_list<CUIBase*>{m_status.get(), m_collect.get(), m_costume.get(), m_craft.get(),
                                                         m_equipment.get()})
        page->SetParent(this);
    // From here on m_current is never null, as SelectPage sets it to one of the five pages in each
    // case; the event methods use it without a test.
    m_current = m_equipment.get();
    if (int x = 0, y = 0; m_status->GetFrameOrigin(x, y)) SetPosition(x, y);
    CopyLayout(m_status.get());
    m_activeTab = 52;
}

CCharacterWindowManager::~CCharacterWindowManager() = default;

// Only switches the pointer and the tab highlight; it calls neither Activate nor Deactivate on the
// pages.
void CCharacterWindowManager::SelectPage(int code) {
    switch (code) {
        case kCollectPage: m_current = m_collect.get(); break;
        case kCraftPage: m_current = m_craft.get(); break;
        case kCostumePage: m_current = m_costume.get(); break;
        case kStatusPage: m_current = m_status.get(); break;
        // An unknown code falls back to the equipment page, and code is corrected as well so that
        // the highlighted tab matches.
        default: m_current = m_equipment.get(); code = kEquipmentPage; break;
    }
    m_activeTab = 55 - code;
    m_status->ShowTabHighlight(m_activeTab);
}

// x and y are the frame origin on the status page, not the window's corner: (107, 175) puts the
// window at (100, 100) and the pages at (107, 175). The status page is left out because the origin
// is read from it.
void CCharacterWindowManager::SetPosition(int x, int y) {
    m_x = x - 7;
    m_y = y - 75;
    for (CUIBase* page : std::initializer_list<CUIBase*>{m_collect.get(), m_costume.get(), m_craft.get(), m_equipment.get()}) {
        // The qualified call runs the base version even if a page overrides SetPosition.
        page->CUIBase::SetPosition(x, y);
        page->UpdateChildPositions();
    }
}

// The status page calls this while it is being dragged.
void CCharacterWindowManager::PlacePagesBesideStatus() {
    if (int x = 0, y = 0; m_status->GetFrameOrigin(x, y)) SetPosition(x, y);
}

// Events go to the page beside the status page first.
bool CCharacterWindowManager::OnLButtonDown() {
    m_hoveredSlot = -1;
    // When the status page itself is chosen this step is skipped, otherwise it would get the same
    // event twice. The other event methods do the same.
    if (m_current != m_status.get() && m_current->OnLButtonDown()) return true;
    return m_status->OnLButtonDown();
}

bool CCharacterWindowManager::OnLButtonUp() {
    m_hoveredSlot = -1;
    if (m_current != m_status.get() && m_current->OnLButtonUp()) return true;
    return m_status->OnLButtonUp();
}

bool CCharacterWindowManager::OnLButtonDblClk() {
    m_hoveredSlot = -1;
    if (m_current != m_status.get() && m_current->OnLButtonDblClk()) return true;
    return m_status->OnLButtonDblClk();
}

bool CCharacterWindowManager::OnMouseMove() {
    // Cleared before the pages see the move, so a slot counts as hovered only if it is set again
    // during this move.
    m_hoveredSlot = -1;
    if (m_current != m_status.get() && m_current->OnMouseMove()) return true;
    return m_status->OnMouseMove();
}

// Unlike the other mouse events the wheel keeps the hovered slot, so its item information stays up
// while scrolling.
bool CCharacterWindowManager::OnMouseWheel(int delta) {
    if (m_current != m_status.get() && m_current->OnMouseWheel(delta)) return true;
    return m_status->OnMouseWheel(delta);
}

bool CCharacterWindowManager::HitTest() {
    if (m_current != m_status.get() && m_current->HitTest()) return true;
    return m_status->HitTest();
}

void CCharacterWindowManager::Activate() {
    m_hoveredSlot = -1;
    m_active = true;
    m_status->Activate();
    if (m_current != m_status.get()) m_current->Activate();
    m_status->ShowTabHighlight(m_activeTab);
}

void CCharacterWindowManager::Deactivate() {
    m_hoveredSlot = -1;
    m_active = false;
    // This also shuts a title selector that was left open.
    m_status->Deactivate();
    if (m_current != m_status.get()) m_current->Deactivate();
    // A raise whose answer never came must not keep the buttons locked once the window is closed.
    m_status->ClearPending();
}

// Item information is drawn last, over both pages. The item is looked up again on each draw, so a
// slot that has been emptied meanwhile shows nothing.
void CCharacterWindowManager::Show() {
    m_status->Show();
    if (m_current != m_status.get()) m_current->Show();
    CPlayer* player = g_pPlayerEntity;
    if (m_hoveredSlot < 0 || !player) return;
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    NuvorItem* item = slots ? slots->GetItem(0, m_hoveredSlot) : nullptr;
    if (NuvorItemManager* items = NuvorItemManager::GetInstance(); item && items)
        items->ShowItemInfo(item, true, true, false, false, 0, 0);
}

// Puts the item held by the mouse into m_dropTarget, naming it by the container and slot it came
// from. An occupied target calls for an exchange, a free one for a plain equip.
void CCharacterWindowManager::EquipDroppedItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!mouse) return;
    if (slots && m_dropTarget >= 0) {
        const int container = mouse->GetSourceContainer(), slot = mouse->GetSourceSlot();
        if (slots->GetItem(0, m_dropTarget))
            slots->TryExchangeEquip(m_dropTarget, container, slot);
        else
            slots->TryEquip(m_dropTarget, container, slot);
    }
    // The mouse lets go of the item in each case, also without a target or when equipping did not
    // work.
    mouse->SetPickedItem(nullptr);
}

bool CCharacterWindowManager::OnBindAnswer(const NuvorID2& id, bool ok) {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // Cleared before the result is looked at, so that a refused bind does not leave the item
    // marked as in use.
    if (NuvorItem* item = slots ? slots->FindItem(id) : nullptr) item->inUse = false;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* window = ui ? dynamic_cast<CCharacterWindowManager*>(ui->FindWindowById(kWindowId)) : nullptr;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // Equipping goes ahead only if the mouse still holds an item when the answer arrives; false
    // tells the caller that nothing was tried.
    if (!ok || !window || !mouse || !mouse->GetPickedItem()) return false;
    window->EquipDroppedItem();
    return true;
}

void CCharacterWindowManager::RefreshStatSheet(const CBiotic& character) {
    // The cast is there only because GetStatus is not const; the record is just read.
    const CharacterStatusRecord* status = const_cast<CBiotic&>(character).GetStatus();
    if (!status) return;
    // The record's six base words b0..b5 as the status record keeps them.
    const int32_t* v = status->baseValues;
    // Puts the values back into the record's word order, the one RecordValue uses: baseValues 10,
    // 11, 12, 13, 14, 15 become 10, 11, 14, 12, 13, 15. The two leading zeros stand in the place
    // of the point counts, which the sheet skips.
    const int16_t record[8] = {0, 0, int16_t(v[0]), int16_t(v[1]), int16_t(v[4]), int16_t(v[2]), int16_t(v[3]), int16_t(v[5])};
    m_status->SetBaseStats(character.key.type, status->level, record);
}

void CCharacterWindowManager::OnModelChanged(int change) {
    switch (change) {
        case screens::kEquipDroppedItem: EquipDroppedItem(); break;
        case character::kBaseStats: {
            // A copy on purpose: SetBaseStats writes to the same board its arguments would
            // otherwise refer to.
            const CharacterBoard board = GetCharacterBoard();
            SetBaseStats(board.typeWord, board.baseStats);
            break;
        }
        case character::kStatusRecord:
            if (g_pPlayerEntity) RefreshStatSheet(*g_pPlayerEntity);
            break;
        case character::kTitleSelected: m_status->SelectTitle(screens::KeptValue(kWindowId, change)); break;
        case character::kStatAnswered: m_status->ClearPending(); break;
        case character::kCostumeView: m_costume->SetCostumeView(screens::KeptValue(kWindowId, change) != 0); break;
        case character::kNoticeValues: {
            const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
            // The answer must be exactly 8 bytes, two little-endian 32-bit values; any other size
            // is ignored.
            if (kept.size() == 8) RefreshNoticeValues(le::I32(kept.data()), le::I32(kept.data() + 4));
            break;
        }
        case character::kGatherProficiency: m_collect->UpdateGradeGauge(); break;
        default: break;
    }
}

// Updates the shared board as well as the sheet. stats.base is already in the record's order, so
// it is not rearranged as in RefreshStatSheet.
void CCharacterWindowManager::SetBaseStats(uint32_t typeWord, const BaseStats& stats) {
    CharacterBoard& board = GetCharacterBoard();
    board.typeWord = typeWord;
    board.baseStats = stats;
    const int16_t record[8] = {stats.statPoints, stats.skillPoints, stats.base[0], stats.base[1],
                               stats.base[2],    stats.base[3],     stats.base[4], stats.base[5]};
    m_status->SetBaseStats(typeWord, stats.level, record);
}
