// The special reward window (422).
#include "Interface3/PvpDungeon/UIIndunSpecialItem.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "Skill/IndunInven.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"
#include "rules/IndunElement.h"

// Shows the special reward with a line about its winner, and lets the player take it or close the
// window. Item and text come from the shared board through OnModelChanged and have to be set
// before Activate, which copies the text into its control. Deactivate drops both and moves what
// was not claimed.
CUIIndunSpecialItem::CUIIndunSpecialItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_clear_s_inven.ui");
    m_bound = GetControlCount() == size_t(kControlCount);
    UpdateChildPositions();
}

CUIIndunSpecialItem::~CUIIndunSpecialItem() = default;

// The window owns this item and uses it for the picture and the tooltip. Setting a new one frees
// the old, and without an item manager the slot is empty.
void CUIIndunSpecialItem::SetItem(uint32_t typeWord) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    m_item.reset(items ? items->CreateItemFromID2(NuvorID2(typeWord, 0)) : nullptr);
}

void CUIIndunSpecialItem::SetWinnerText(const std::string& name) {
    CTextMgr* texts = CTextMgr::GetInstance();
    // Starts as an empty string, so m_text is empty and not undefined when there is no text
    // manager.
    char buffer[kMaxTextLength + 1] = "";
    if (texts) texts->FormatText(kWinnerText, buffer, sizeof buffer, "%s", name.c_str());
    m_text = buffer;
}

void CUIIndunSpecialItem::SetNoWinnerText() {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(kNoWinnerText) : nullptr;
    // A std::string must not be built from a null pointer, so a missing text becomes an empty one.
    m_text = text ? text : "";
}

void CUIIndunSpecialItem::Activate() {
    CUIBase::Activate();
    ResetToLayout();
    UpdateChildPositions();
    m_drag.on = false;
    if (m_bound) SetIndunText(*this, kText, m_text);
}

void CUIIndunSpecialItem::Deactivate() {
    CUIBase::Deactivate();
    m_item.reset();
    m_text.clear();
    m_drag.on = false;
    CIndunInven* rewards = g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr;
    // What was not taken waits on the general page.
    if (rewards && !rewards->claimRunning[0]) rewards->MoveToInventory1(0);
}

bool CUIIndunSpecialItem::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // Each control gets the press, but only the title goes on to start a drag.
        if (!GetControl(i)->OnLButtonDown() || i != kTitle) continue;
        // The title bar held down carries the window.
        m_drag.Grab(*this);
    }
    return true;
}

bool CUIIndunSpecialItem::OnMouseMove() { return m_drag.Move(*this, true); }

bool CUIIndunSpecialItem::OnLButtonUp() {
    // A release anywhere ends the drag.
    m_drag.on = false;
    // The drag has already ended above, so a release outside the window still stops it but presses
    // no button.
    if (!m_bound || !IsMouseInRect()) return false;
    CIndunInven* rewards = g_pPlayerEntity ? g_pPlayerEntity->GetIndunInventory() : nullptr;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        switch (i) {
            case kTake:
                // Taking also closes the window, through the case below. The claim comes first
                // because closing runs Deactivate, which moves unclaimed rewards away.
                if (rewards) rewards->ClaimNext(0);
                [[fallthrough]];
            case kClose:
                PlayIndunSound("click.wav");
                if (m_manager) m_manager->CloseWindow(kWindowId);
                // Leaves the loop at once, since the window has just been closed and its remaining
                // controls need no release.
                return true;
            default: break;
        }
    }
    return false;
}

void CUIIndunSpecialItem::Show() {
    ShowImagesAndControls();
    if (!m_bound || !m_item) return;
    honor::DrawItemInCell(m_item.get(), GetControl(kSlot));
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // The tooltip appears only if this window is the one under the cursor, so a window lying over
    // the slot suppresses it.
    if (m_manager && m_manager->GetWindowUnderCursor() == this && GetControl(kSlot)->HitTest(x, y))
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(m_item.get(), false, false, false, false, -1, 0);
}

void CUIIndunSpecialItem::OnModelChanged(int change) {
    if (change != indunelement::kSpecialItemSet) return;
    const indunelement::Board& board = indunelement::GetBoard();
    SetItem(board.itemType);
    // For any other winner state the text is left unchanged; only the item is replaced.
    if (board.winner == indunelement::Board::Winner::kNobody) SetNoWinnerText();
    else if (board.winner == indunelement::Board::Winner::kNamed) SetWinnerText(board.winnerName);
}
