/*
 * Runs one safe reinforcement, from placing the item to applying the server's answer. SetScroll
 * and DropItem fill the two places, SendSafeReinforce asks the server, and OnModelChanged passes
 * the answer on as an error or a result. A result is only stored at first: Show plays the
 * animation and then calls ProcessSafeReinforceResult, or Deactivate calls it if the window closes
 * earlier. Items are kept by id and looked up at each use, and their inUse flag is set while they
 * are held here, so whatever drops an id has to clear the flag first.
 */
#include "Interface3/Composition/UISafeReinforceDlg.h"
#include "Network/ItemUseMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Composition/ItemReinforceWindowManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/CompositionRequests.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"


namespace {

// Source container number of a carried item that OnLButtonUp refuses to drop on the work slot.
constexpr int kSafeEquipment = 0;
constexpr int kSafeProgressWindow = 239;
constexpr int kSafeInteractionSafeReinforce = 18;
constexpr int kSafeWrongKindError = 33;
constexpr int kSafeTextRefused = 9153, kSafeTextSuccess = 6553, kSafeTextFailure = 6554;
// Item option that holds the reinforce level for grade 17; grades 11 and 21 take the option from
// reinforce::LevelOption.
constexpr int kSafeOptionProductReinforce = 79;

void SafeClick() { hud::PlayUiSound("click.wav"); }

}  // namespace

CUISafeReinforceDlg::CUISafeReinforceDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("safereinforce.ui");
    if (GetControlCount() != kControls) SetOpenable(false);
}

// Only ends the gauge. A result still waiting is not applied here; that is left to Deactivate.
CUISafeReinforceDlg::~CUISafeReinforceDlg() {
    if (m_gauge) m_gauge->Deactivate();
}

// The progress window belongs to the UI manager and can be absent, so each caller checks for null.
// This dialog starts, updates and draws it.
CUIEffect_SF* CUISafeReinforceDlg::ProgressWindow() const {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIEffect_SF*>(ui->FindWindowById(kSafeProgressWindow)) : nullptr;
}

// The lookup can give null although an id was set, so a caller has to test the result each time.
NuvorItem* CUISafeReinforceDlg::Scroll() const { return reinforce::ItemById(m_scroll); }
NuvorItem* CUISafeReinforceDlg::WorkItem() const { return reinforce::ItemById(m_work); }

bool CUISafeReinforceDlg::Pending() const {
    NuvorItemSlotManager* slots = reinforce::Slots();
    return slots && slots->IsRequestPending();
}

// The old scroll is released before the new one is marked. In the other order, setting the same
// scroll twice would leave it unmarked.
void CUISafeReinforceDlg::SetScroll(NuvorItem* item) {
    if (!item || !m_manager) return;
    if (NuvorItem* old = Scroll()) old->inUse = false;
    item->inUse = true;
    m_scroll = item->GetId();
}

// A null item counts as grade 0 and is refused.
bool CUISafeReinforceDlg::CanSafeReinforceItem(const NuvorItem* item) {
    const int grade = item ? item->GetAttribute(1) : 0;
    return grade == 11 || grade == 17 || grade == 21;
}

bool CUISafeReinforceDlg::IsSafeReinforceKind(int kind) {
    return (kind >= 1 && kind <= 18) || kind == 22 || kind == 23 || kind == 95 || kind == 97 || kind == 221 ||
           (kind >= 228 && kind <= 235) || kind == 253;
}

// A wrong kind shows an error message; a filled slot, an item in use or a wrong grade is refused
// silently. An item already in the slot is not replaced: it has to be taken out first.
bool CUISafeReinforceDlg::DropItem(NuvorItem* item) {
    if (!item) return false;
    if (!IsSafeReinforceKind(item->GetAttribute(0))) {
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemProcessError(kSafeWrongKindError);
        return false;
    }
    if (WorkItem() || item->inUse || !CanSafeReinforceItem(item)) return false;
    item->inUse = true;
    m_work = item->GetId();
    petsvc::DropCarried();
    return true;
}

// The flags are cleared while the ids still lead to the items. With the ids reset first, both
// items would stay marked as in use.
void CUISafeReinforceDlg::ForgetAll() {
    if (NuvorItem* work = WorkItem()) work->inUse = false;
    if (NuvorItem* scroll = Scroll()) scroll->inUse = false;
    m_work = m_scroll = m_answeredWork = m_answeredScroll = NuvorID2();
    m_hovered = false;
}

bool CUISafeReinforceDlg::SendSafeReinforce() {
    NuvorItem* work = WorkItem();
    NuvorItem* scroll = Scroll();
    if (!work || !scroll || Pending()) return false;
    const int grade = work->GetAttribute(1);
    // The target is the present level plus one: a grade 17 item with 3 in option 79 asks for 4.
    int target = 0;
    if (grade == 17) target = work->GetOption(kSafeOptionProductReinforce) + 1;
    else target = work->GetOption(reinforce::LevelOption(work->GetAttribute(0))) + 1;
    // The leading colons pick the free function; without them the name would mean this method. A
    // nonzero return gives up both items, so the scroll has to be set again before another try.
    if (::SendSafeReinforce(*work, *scroll, uint8_t(target)) != 0) {
        ForgetAll();
        return false;
    }
    // From here on Pending holds, which blocks the buttons and the work slot until the request is
    // cleared.
    if (NuvorItemSlotManager* slots = reinforce::Slots()) craft::AwaitAnswer(*slots, kOpcode, kSafeInteractionSafeReinforce);
    return true;
}

// Both items stay in place after a refusal, so the player can try again without setting them anew.
void CUISafeReinforceDlg::OnSafeReinforceError(int code) {
    (void)code;
    if (NuvorItem* work = WorkItem()) {
        char text[512] = {};
        if (CTextMgr* texts = CTextMgr::GetInstance()) texts->FormatText(kSafeTextRefused, text, sizeof text, "%s", work->GetName());
        hud::ChatLine(text, 6);
    }
    NuvorItemSlotManager* slots = reinforce::Slots();
    // The opcode is compared so that a refusal arriving here does not end the wait for some other
    // request.
    if (slots && slots->IsRequestPending() && slots->request.opcode == kOpcode) {
        slots->SetInteractionState(0);
        slots->ClearPendingRequest();
    }
}

// Byte 1 is 1 for success, bytes 10 and 11 locate the work item, 20 and 21 the scroll, and byte 22
// holds the new level. The values are only stored here. The request is not cleared yet, so the
// items cannot be changed while the animation runs.
void CUISafeReinforceDlg::OnSafeReinforceAnswer(const uint8_t* record, size_t size) {
    if (!record || size < kAnswerSize) return;
    NuvorItemSlotManager* slots = reinforce::Slots();
    NuvorItem* work = slots ? slots->GetItem(record[10], record[11]) : nullptr;
    NuvorItem* scroll = slots ? slots->GetItem(record[20], record[21]) : nullptr;
    m_answeredWork = work ? work->GetId() : NuvorID2();
    m_answeredScroll = scroll ? scroll->GetId() : NuvorID2();
    m_newLevel = record[22];
    m_success = record[1];
    // A gauge left from an earlier answer is ended before the new one replaces it.
    if (m_gauge) m_gauge->Deactivate();
    m_gauge = std::make_unique<CUIGauge>(m_manager);
    m_gauge->total = m_gaugeDuration;
    m_gauge->elapsed = 0.0f;
    m_gauge->Activate();
    hud::PlayUiSound("ing.wav");
    if (CUIEffect_SF* progress = ProgressWindow()) {
        progress->Activate();
        progress->Start(m_success == 1);
    }
}

// Applies the stored answer once the animation is over or cut short. It works with the ids taken
// from the answer, not with those placed in the window.
void CUISafeReinforceDlg::ProcessSafeReinforceResult() {
    const bool success = m_success == 1;
    hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
    hud::ChatLine(hud::GameText(success ? kSafeTextSuccess : kSafeTextFailure), 12);
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
        effects->SetEffectTime(2.0f);
    }
    // The level is written after a failure as well as a success, since the answer carries the
    // value to hold in both cases. An item of another grade is left as it is.
    if (NuvorItem* work = reinforce::ItemById(m_answeredWork)) {
        const int grade = work->GetAttribute(1);
        if (grade == 11 || grade == 21) work->SetOption(reinforce::LevelOption(work->GetAttribute(0)), m_newLevel);
        else if (grade == 17) work->SetOption(kSafeOptionProductReinforce, m_newLevel);
    }
    m_answeredWork = NuvorID2();
    m_newLevel = 0;
    NuvorItemSlotManager* slots = reinforce::Slots();
    // The scroll is used up whatever the outcome. Its flag is cleared before the item is deleted,
    // as the pointer must not be used afterwards.
    if (NuvorItem* scroll = reinforce::ItemById(m_answeredScroll); scroll && slots) {
        scroll->inUse = false;
        slots->DeleteSlotItem(scroll, __LINE__, __FILE__, "CUISafeReinforceDlg::ProcessSafeReinforceResult");
    }
    // Both scroll ids would name a deleted item from here on. The work item keeps its id and flag
    // until ForgetAll.
    m_scroll = m_answeredScroll = NuvorID2();
    if (slots) {
        slots->SetInteractionState(0);
        // A request with opcode 0 is cleared too; one with any other opcode keeps waiting for its
        // own answer.
        if (slots->request.opcode == kOpcode || slots->request.opcode == 0) slots->ClearPendingRequest();
        slots->UpdateWeight();
    }
    // This runs inside Show or Deactivate, so the close is only asked for and not carried out on
    // the spot.
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

bool CUISafeReinforceDlg::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_drag[0], m_drag[1]); }

// The first control that reports the release ends the search. While an answer is awaited, closing,
// emptying the slot, sending and cancelling do nothing beyond the click sound.
bool CUISafeReinforceDlg::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (control->OnLButtonUp()) {
            SafeClick();
            CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
            switch (int(i)) {
                case kClose:
                    if (Pending()) break;
                    SafeClick();
                    if (ui) ui->CloseWindow(kWindowId);
                    break;
                case kWorkSlot:
                    if (Pending()) break;  // the answer still needs it
                    if (NuvorItem* work = WorkItem()) work->inUse = false;
                    m_work = NuvorID2();
                    break;
                case kReinforce:
                    if (Pending()) break;
                    SafeClick();
                    SendSafeReinforce();
                    break;
                case kCancel:
                    if (Pending()) break;
                    SafeClick();
                    if (NuvorItem* work = WorkItem()) work->inUse = false;
                    m_work = NuvorID2();
                    if (ui) ui->CloseWindow(kWindowId);
                    break;
                default: break;
            }
            return true;
        }
        // This branch takes an item carried onto the work slot. Without a mouse handler the source
        // container is not checked, and DropItem makes the remaining tests.
        if (control->OnLButtonRelease()) {
            NuvorItem* carried = petsvc::CarriedItem();
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            if (int(i) == kWorkSlot && carried && !(mouse && mouse->GetSourceContainer() == kSafeEquipment) && !Pending())
                DropItem(carried);
            return true;
        }
    }
    return false;
}

bool CUISafeReinforceDlg::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_drag[0], m_drag[1], x, y)) SetPosition(x, y);
    m_hovered = false;
    // The loop has no early end, so every control learns of the move and can drop its own hover
    // state.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        control->OnMouseMove();
        if (auto* button = dynamic_cast<CUIControlButton*>(control); int(i) == kWorkSlot && button && button->IsHover())
            m_hovered = true;
    }
    return HitTest();
}

void CUISafeReinforceDlg::Show() {
    ShowImagesAndControls();
    if (NuvorItem* work = WorkItem()) petsvc::DrawSlotItem(work, GetControl(kWorkSlot), m_hovered);
    CUIEffect_SF* progress = ProgressWindow();
    if (progress && progress->IsActive()) progress->Show();
    if (!m_gauge) return;
    m_gauge->Update(m_lastFrame);
    if (progress && progress->IsActive()) {
        // Both the progress window and the gauge have to be finished; whichever ends first waits
        // for the other.
        if (progress->IsFinished() && m_gauge->elapsed >= m_gauge->total) {
            progress->Deactivate();
            m_gauge->Deactivate();
            // The gauge also tells Deactivate that a result is waiting. It is dropped before the
            // result is applied, so a later close does not apply it twice.
            m_gauge.reset();
            ProcessSafeReinforceResult();
            return;
        }
        progress->Update(m_lastFrame);
    }
    m_gauge->Show();
}

void CUISafeReinforceDlg::Deactivate() {
    // Closed while the answer's animation runs: the answer still applies, so the request ends.
    if (m_gauge) {
        m_gauge->Deactivate();
        m_gauge.reset();
        if (CUIEffect_SF* progress = ProgressWindow(); progress && progress->IsActive()) progress->Deactivate();
        ProcessSafeReinforceResult();
    }
    // ForgetAll resets the answered ids as well, so it has to follow the result above, which looks
    // the items up by them.
    ForgetAll();
    CUIBase::Deactivate();
}

// Byte 0 decides the path: 0 leads to the result, anything else is passed on as the error code. An
// empty answer is ignored, which also protects the read of byte 0.
void CUISafeReinforceDlg::OnModelChanged(int change) {
    if (change != itemuse::kSafeReinforceAnswer) return;
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    if (kept.empty()) return;
    if (kept[0] != 0) OnSafeReinforceError(kept[0]);
    else OnSafeReinforceAnswer(kept.data(), kept.size());
}
