/*
 * Runs one safe reinforcement from filled cells to applied result. CheckItem derives the next
 * level from the item put in, PressReinforce sends that level with both cells' items and remembers
 * the target's id, and OnModelChanged lets an answer through only for that id. OnAnswer keeps the
 * accepted bytes, and _ApplyResult works from those bytes because it empties the cells first. The
 * slot manager's interaction state and pending flag are shared with the rest of the client: a sent
 * request sets them, and result, refusal and closing clear them again.
 */
#include "Interface3/MainInterface/UISpecialReinforceTicket.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIShortcuts.h"
#include "Interface3/Composition/UISafeReinforceDlg.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/CompositionRequests.h"
#include "Network/ItemUseRequests.h"
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RuleTableSchemas.h"

#include <algorithm>

namespace {

constexpr int kAttributeKind = 0, kAttributeClass = 1, kAttributeCertain = 171;

NuvorItemSlotManager* TicketSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

bool KindIn(int kind, int low, int high) { return kind >= low && kind <= high; }

}  // namespace

CUISpecialReinforceTicket::CUISpecialReinforceTicket(CUIMgr* manager, int windowId, const std::string& layoutName)
    : CUIStandardWindowBase(manager, windowId, layoutName) {
    // Controls are addressed by position (0 drag, 1 and 4 close, 2 the item's cell, 3 the
    // operation button), so a layout with another count is kept from opening and gets no cells.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    AddSlot(0, nullptr, true, false);
    AddSlot(1, GetControl(2), true, true);
}

std::vector<int>& CUISpecialReinforceTicket::GuaranteedLevels() {
    static std::vector<int> levels;
    return levels;
}

bool CUISpecialReinforceTicket::LoadGuaranteedLevels(const std::string& dataFolder) {
    std::vector<int>& levels = GuaranteedLevels();
    // Emptied before the file is read: after a failed load no level counts as guaranteed.
    levels.clear();
    CExpRecordTable table;
    if (!table.LoadServiceFile((dataFolder + "\\exp.bin").c_str())) return false;
    const TableLayout& layout = table.Layout();
    const int level = layout.FieldIndex("Level"), rate = layout.FieldIndex("ReinforceRate");
    if (level < 0 || rate < 0) return false;
    // A record with Level 5 and ReinforceRate 1000000 adds 5; a rate of 999999 adds nothing.
    for (int i = 0; i < table.GetRecordCount(); ++i)
        if (table.GetInt(i, rate) == kCertainRate) levels.push_back(int(table.GetInt(i, level)));
    return true;
}

bool CUISpecialReinforceTicket::IsGuaranteedLevel(int level) {
    const std::vector<int>& levels = GuaranteedLevels();
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// The kind must be in the accepted set first, then the class picks the option. Kind 5 gives 85
// with class 11 or 21 and 79 with class 17; kind 15 with class 21 gives 86; kind 22 gives 0
// whatever its class.
int CUISpecialReinforceTicket::LevelOption(const NuvorItem& item) {
    const int kind = item.GetAttribute(kAttributeKind), cls = item.GetAttribute(kAttributeClass);
    const bool kindOk = KindIn(kind, 1, 21) || kind == 95 || kind == 221 || KindIn(kind, 228, 235) || kind == 253;
    if (!kindOk) return 0;
    if (cls == 17) return 79;
    if (cls != 11 && cls != 21) return 0;
    return KindIn(kind, 1, 12) || KindIn(kind, 233, 235) ? 85 : 86;
}

// Forgets the previous run. With m_targetSet false, a late answer to an earlier request no longer
// passes IsAnswerFor.
void CUISpecialReinforceTicket::Activate() {
    CUIStandardWindowBase::Activate();
    ReleaseSlotItems();
    m_nextLevel = 0;
    m_targetRef = NuvorID2();
    m_targetSet = false;
    m_skipProgress = false;
}

int CUISpecialReinforceTicket::CheckItem(int slotIndex, NuvorItem* item) {
    const int base = CUIStandardWindowBase::CheckItem(slotIndex, item);
    if (base != 0) return base;
    const int option = LevelOption(*item);
    if (option == 0) return kTextNotReinforceable;
    const int level = item->GetOption(option);
    // With a cap of 12, an item at 11 passes and makes m_nextLevel 12, while one at 12 is refused.
    // A refused item leaves m_nextLevel as it was.
    if (level >= GetMaxLevel()) return kTextAtCap;
    m_nextLevel = level + 1;
    return 0;
}

bool CUISpecialReinforceTicket::OnLButtonUp() {
    if (CUIStandardWindowBase::OnLButtonUp()) return true;
    for (int i = 0; i < kControlCount; ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        switch (i) {
        case 0: BeginDrag(); break;
        case 1:
        case 4:
            // While a request is out, the buttons still take the release but do nothing, so the
            // window stays for its answer.
            if (m_applyState == kIdle) {
                hud::PlayUiSound("click.wav");
                CloseSelf();
            }
            break;
        case 3:
            if (m_applyState == kIdle) PressReinforce();
            break;
        default: break;
        }
        return true;
    }
    return false;
}

void CUISpecialReinforceTicket::PressReinforce() {
    NuvorItem* ticket = GetSlotItem(0);
    NuvorItem* item = GetSlotItem(1);
    if (!ticket || !item) {
        ShowSystemText(kTextCellsEmpty);
        return;
    }
    // The target and the interaction state are set only after the send has succeeded, so a failed
    // send leaves nothing of its own to undo.
    if (SendSafeReinforce(*item, *ticket, uint8_t(m_nextLevel)) != 0) {
        CloseSelf();
        return;
    }
    m_targetRef = item->GetId();
    m_targetSet = true;
    // A nonzero attribute on the ticket decides alone; the exp.bin levels count only when it is 0.
    // A ticket with 500000 does not skip the progress display even if the next level is listed.
    const int certain = ticket->GetAttribute(kAttributeCertain);
    m_skipProgress = certain != 0 ? certain == kCertainRate : IsGuaranteedLevel(m_nextLevel);
    m_applyState = kRequested;
    CloseWindowIfOpen(548);
    CloseWindowIfOpen(549);
    if (NuvorItemSlotManager* slots = TicketSlots()) {
        slots->SetInteractionState(kInteractionState);
        slots->request.requestPending = 1;
    }
}

void CUISpecialReinforceTicket::EndInteraction() {
    if (NuvorItemSlotManager* slots = TicketSlots()) {
        slots->SetInteractionState(0);
        slots->request.requestPending = 0;
    }
}

void CUISpecialReinforceTicket::CloseSelf() {
    // A refusal or a failed send ends the interaction the request began.
    if (m_applyState != kIdle || m_targetSet) EndInteraction();
    // Cleared before the base closes the window, so a Deactivate that follows does not end the
    // interaction a second time.
    m_targetSet = false;
    CUIStandardWindowBase::CloseSelf();
}

void CUISpecialReinforceTicket::Deactivate() {
    CUIStandardWindowBase::Deactivate();
    // Closed while the request is out: the answer will not come back here.
    if (m_targetSet) EndInteraction();
}

void CUISpecialReinforceTicket::OnAnswer(const uint8_t* answer) {
    const bool accepted = answer[0] == 0;
    // A refusal leaves the earlier bytes in m_answer; they are meaningful only after an accepted
    // answer.
    if (accepted) std::copy(answer, answer + kAnswerSize, m_answer);
    OnApplyAnswer(accepted, answer[1] == 1);
}

void CUISpecialReinforceTicket::_ApplyResult(bool progressShown) {
    ReleaseSlotItems();
    m_nextLevel = 0;
    m_targetRef = NuvorID2();
    m_targetSet = false;
    m_skipProgress = false;
    // An id is two 32-bit halves, lowest byte first: bytes 01 02 00 00 make 513.
    auto id = [this](int at) {
        return NuvorID2(uint32_t(m_answer[at]) | uint32_t(m_answer[at + 1]) << 8 | uint32_t(m_answer[at + 2]) << 16 |
                            uint32_t(m_answer[at + 3]) << 24,
                        uint32_t(m_answer[at + 4]) | uint32_t(m_answer[at + 5]) << 8 |
                            uint32_t(m_answer[at + 6]) << 16 | uint32_t(m_answer[at + 7]) << 24);
    };
    const bool success = m_answer[1] == 1;
    NuvorItemSlotManager* slots = TicketSlots();
    NuvorItem* item = nullptr;
    if (slots) {
        // The ticket is used up on success and failure alike; only the item's level depends on
        // success.
        if (NuvorItem* ticket = slots->FindItem(id(12)))
            slots->DeleteSlotItem(ticket, __LINE__, __FILE__, "Special Reinforce Ticket Result");
        item = slots->FindItem(id(2));
        // The level comes from the answer's last byte, not from m_nextLevel, which has been reset
        // by now.
        if (item && success)
            if (const int option = LevelOption(*item)) item->SetOption(option, m_answer[22]);
    }
    EndInteraction();
    if (slots) slots->UpdateWeight();
    if (progressShown) ShowOperationResult(success, item, kTextResult);
    m_applyState = kIdle;
    // The closing is only requested, as this method is still running inside the window.
    // m_targetSet is already false, so Deactivate will not end the interaction again.
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(GetId());
}

void CUISpecialReinforceTicket::OnModelChanged(int change) {
    if (change != itemuse::kTicketAnswered) return;
    itemuse::TicketAnswer& answer = itemuse::GetTicketAnswer();
    const std::span<const uint8_t> kept = screens::KeptAnswer(GetId(), change);
    // The size check guards the fixed 23-byte read in OnAnswer. An answer for another item returns
    // here without being marked as taken.
    if (!IsAnswerFor(answer.item) || kept.size() < size_t(kAnswerSize)) return;
    answer.taken = true;
    OnAnswer(kept.data());
}

CUISpecialReinforceTicket* FindOpenReinforceTicket() {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return nullptr;
    // The list's order decides when several are open; a window of another type is passed over and
    // the search goes on.
    for (int id : itemuse::kReinforceTicketWindows)
        if (ui->IsWindowOpen(id))
            if (auto* ticket = dynamic_cast<CUISpecialReinforceTicket*>(ui->FindWindowById(id))) return ticket;
    return nullptr;
}

