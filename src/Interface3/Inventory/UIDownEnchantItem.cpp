/*
 * Lowers a piece of equipment by using up another item, which the window holds from its opening,
 * where the NPC window takes money. TakeDrop sets target, the OK click opens a dialog, and
 * StartGauge sends the places of both items before the gauge runs. OnModelChanged stores the raw
 * answer and lets go of the held item; when the steps end, Update applies the answer and closes
 * the window. Held item, target and request flag are three separate holds, and the ways of closing
 * must release each of them unless a request is still on its way.
 */
#include "Interface3/Inventory/UIDownEnchantItem.h"
#include "Network/ItemUseMessages.h"
#include "Network/LoweringMessages.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Network/WorldMessageKit.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kLoweringDialogText = 10006, kRefusedText = 703, kLoweredText = 700;
constexpr int kStrengthAttribute = 62, kDexterityAttribute = 66, kIntelligenceAttribute = 64;
constexpr int kSendingInteraction = 9;

NuvorItemSlotManager* LoweringSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// Low byte first, then read as signed: bytes 2C 01 give 300, FF FF give -1.
int16_t AnswerI16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would run into
// the sign bit.
uint32_t AnswerU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Tests the upper 16 bits of the type, so 0x00290010 passes as 0x29.
bool LowerableCategory(const NuvorItem& item) {
    const uint32_t category = item.GetId().type >> 16;
    return category == 0x28 || category == 0x29 || category == 0x38;
}

}  // namespace

CUIDownEnchantItem::CUIDownEnchantItem(CUIMgr* manager) : CUIBase(kWindowId), LoweringWindowSteps(manager) {
    LoadLayout("07_Enchant_S.ui");
    // Clicks and drawing go by fixed control numbers, so a layout with another count is not
    // opened.
    if (GetControlCount() != kControls) SetOpenable(false);
}

CUIDownEnchantItem::~CUIDownEnchantItem() = default;

const char* CUIDownEnchantItem::EffectText(const NuvorItem* lowering) {
    const char* text = "";
    if (!lowering) return text;
    // The last attribute that is not zero decides, in the order 62, 66, 64: with 62 at 4 and 64 at
    // 1 the text is "All point". With all three at zero it stays empty.
    for (int attribute : {kStrengthAttribute, kDexterityAttribute, kIntelligenceAttribute})
        if (const int value = lowering->GetAttribute(attribute)) text = value == 4 ? "4 Point" : "All point";
    return text;
}

void CUIDownEnchantItem::Activate() {
    m_active = true;
    // Opened for a used lowering item: the slot manager set the busy flag for this window.
    if (GetItem()) m_busyMine = true;
    // Set on each opening, since the held item can differ from the last one.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kEffectText))) box->SetText(EffectText(GetItem()));
}

// Does nothing without a target, so paths that overlap may call it twice. The held item is not
// touched.
void CUIDownEnchantItem::ReleaseTarget(bool withSound) {
    if (!target) return;
    if (withSound) NuvorItemManager::PlayItemSound(target->GetId().type);
    target->inUse = false;
    target = nullptr;
}

bool CUIDownEnchantItem::TakeDrop(NuvorItem* item) {
    if (!item) return false;
    // Equipment whose attribute 5 is zero has nothing to lower and is refused like a wrong
    // category, with text 703.
    if (item->GetAttribute(5) == 0 || !LowerableCategory(*item)) {
        hud::ChatLine(hud::GameText(kRefusedText), 6);
        return false;
    }
    // Worn equipment is refused without a message and only leaves the mouse.
    if (item->inven == 0) {
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
        return false;
    }
    if (item->inUse || target) return false;
    NuvorItemManager::PlayItemSound(item->GetId().type);
    // Marked while it lies in the cell; ReleaseTarget takes the mark off again.
    item->inUse = true;
    target = item;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    return true;
}

bool CUIDownEnchantItem::SendRequest() {
    NuvorItemSlotManager* slots = LoweringSlots();
    NuvorItem* lowering = GetItem();
    // The slot manager's request flag is not tested here, because it is already set for this
    // window when it opens with an item.
    if (!slots || pending || !lowering || !target) return false;
    // The item used up comes first and the one to be lowered second; swapping them would name the
    // wrong item.
    const lowering::ItemPlace used{lowering->GetId().type, lowering->GetId().id, uint8_t(lowering->inven),
                                   uint8_t(lowering->slot)};
    const lowering::ItemPlace lowered{target->GetId().type, target->GetId().id, uint8_t(target->inven), uint8_t(target->slot)};
    // Not 0 means nothing went out: the target is given back, and pending stays false so the
    // player can try again.
    if (lowering::SendDownEnchantItem(used, lowered) != 0) {
        Reset();
        return false;
    }
    slots->request.requestPending = 1;
    m_busyMine = true;
    slots->SetInteractionState(kSendingInteraction);
    pending = true;
    return true;
}

void CUIDownEnchantItem::StartGauge() {
    m_gauge.reset();
    // No gauge without a request, as its end would otherwise close the window with nothing done.
    if (pending || !SendRequest()) return;
    RunGauge(gaugeDuration);
}

void CUIDownEnchantItem::OnDownEnchantItemResult(const uint8_t* bytes, size_t size) {
    // Cleared first, so that after a short answer the offsets read later hold zeros and not bytes
    // of an earlier answer; a longer one is cut at kAnswerSize.
    answer.fill(0);
    if (bytes) std::memcpy(answer.data(), bytes, std::min(size, kAnswerSize));
    answerStored = true;
    // The slot manager ends the lowering item's use and its busy flag with this answer.
    m_busyMine = false;
    // Byte 0 is zero on success, the reverse of the success field in the NPC window's answer.
    if (CUIEffect_SF* reel = Reel()) reel->Start(answer[0] == 0);
}

void CUIDownEnchantItem::ApplyAnswer() {
    NuvorItemSlotManager* slots = LoweringSlots();
    if (!slots) return;
    // Only a success has sound, message and effect here; any other result just runs the release
    // below.
    if (target && answerStored && answer[0] == 0) {
        hud::PlayUiSound("suces.wav");
        hud::ChatLine(hud::GameText(kLoweredText), 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffectMgr::kSuccess);
            effects->SetEffectTime(2.0f);
        }
        // An answer for another item leaves the target's levels as they are.
        if (AnswerU32(&answer[15]) == target->GetId().id && AnswerU32(&answer[11]) == target->GetId().type) {
            // Three signed 16-bit values in a row, at bytes 66, 68 and 70, go to attributes 6, 7
            // and 8.
            target->SetAttribute(6, AnswerI16(&answer[66]));
            target->SetAttribute(7, AnswerI16(&answer[68]));
            target->SetAttribute(8, AnswerI16(&answer[70]));
        }
    }
    ReleaseBusy();
    // Also clears pending and answerStored, so Deactivate does not apply the same answer again.
    Reset();
}


// Empties the cell but keeps the held item, so after a cancel another piece of equipment can be
// dropped.
void CUIDownEnchantItem::Reset() {
    NuvorItemSlotManager* slots = LoweringSlots();
    if (!slots) return;
    ReleaseTarget(true);
    pending = answerStored = showTip = false;
    StopSteps();
}

void CUIDownEnchantItem::Update(float seconds) {
    if (m_dialog) {
        m_dialog->Update(seconds);
        // The result is copied before CloseDialog ends the dialog, and StartGauge comes after it.
        if (const int result = m_dialog->result) {
            hud::PlayUiSound("click.wav");
            CloseDialog();
            if (result == 1) StartGauge();
            else Reset();
        }
    }
    if (!StepGauge(seconds)) return;
    ApplyAnswer();
    // The answer has taken the held item away, so the open window could send nothing more. It
    // closes later, not from inside its own update.
    if (CUIMgr* ui = Windows()) ui->CloseWindowLater(kWindowId);
}

void CUIDownEnchantItem::CloseByButton() {
    hud::PlayUiSound("click.wav");
    // The mark must come off while the pointer is still there; after SetItem(nullptr) the item
    // could no longer be reached.
    if (GetItem()) GetItem()->inUse = false;
    SetItem(nullptr);
    ReleaseTarget(false);
    ReleaseBusy();
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->ToggleWindow(kWindowId);
}

bool CUIDownEnchantItem::OnLButtonDown() { return PressSteps(*this, dragX, dragY); }

bool CUIDownEnchantItem::OnLButtonUp() {
    // Also keeps the close buttons from dropping both items while their request is under way.
    if (m_gauge && m_gauge->IsActive()) return false;
    if (m_dialog) {
        if (!m_dialog->OnLButtonUp()) return false;
        // The dialog's answer is read at once: OK sends, Cancel empties the window.
        const int result = m_dialog->result;
        if (result == 0) return true;
        hud::PlayUiSound("click.wav");
        CloseDialog();
        if (result == 1) {
            if (pending) return false;
            StartGauge();
        } else {
            Reset();
        }
        return true;
    }
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (!control->OnLButtonUp()) {
            // A carried item counts only over the cell; the other controls let the walk go on.
            if (int(i) == kCell && control->OnLButtonRelease())
                if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->GetPickedItem())
                    return TakeDrop(mouse->GetPickedItem());
            continue;
        }
        switch (int(i)) {
            case kClose:
            case kClose2: CloseByButton(); break;
            case kOk: {
                if (!target) break;
                CloseDialog();
                hud::PlayUiSound("click.wav");
                CItemScriptManager* scripts = GetItemScriptManager();
                // A target without a script is given back before the player is asked anything.
                if (!scripts || !scripts->Find(int(target->GetId().type))) {
                    Reset();
                    break;
                }
                int x = 0, y = 0;
                CUIControlBase::CursorPos(x, y);
                m_dialog = std::make_unique<CUIChildDlg>(134, x, y, 0, 0, "", 0.0f, true, true, false, false,
                                                         uint16_t(32), false, 0);
                m_dialog->SetMessage(hud::GameText(kLoweringDialogText), ChildDlgLine::kNormal);
                m_dialog->SetPosition(x, y);
                m_dialog->Activate();
                break;
            }
            // A click on the cell takes the target out; the held item stays for the next drop.
            case kCell: Reset(); break;
            default: break;
        }
        return true;
    }
    return false;
}

bool CUIDownEnchantItem::OnMouseMove() {
    if (bool taken = false; StepsTakeMove(taken)) return taken;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kDrag, dragX, dragY, x, y)) SnapMoveAndPlace(x, y);
    showTip = false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseMove()) showTip = int(i) == kCell && target;
    return HitTest();
}

bool CUIDownEnchantItem::HitTest() { return HitsWindowOrDialog(*this); }

void CUIDownEnchantItem::Show() {
    // Images and controls come first, so the icon lies over its cell and the dialog, gauge and
    // reel over both.
    ShowImagesAndControls();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (const CUIControlBase* cell = GetControl(kCell); cell && target && items) {
        if (gfx::Texture* icon = items->GetItemIconTexture(target))
            if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                render->DrawTexture(icon, float(cell->GetX()), float(cell->GetY()), 2);
        if (showTip) items->ShowItemInfo(target, true, true, false, false, -1, 0);
    }
    if (m_dialog) m_dialog->Show();
    if (m_gauge) m_gauge->Show();
    if (CUIEffect_SF* reel = Reel(); reel && reel->IsActive()) reel->Show();
}

void CUIDownEnchantItem::Deactivate() {
    // Closed with its items by any path: neither may stay marked, nor the request flag set without
    // a request on its way; an answer already stored is applied first.
    if (answerStored) ApplyAnswer();
    // Applying an answer has cleared pending by now, so this runs then too. With a request still
    // open, the marks and the flag stay for its answer.
    if (!pending) {
        if (GetItem()) CancelHeldItem();
        ReleaseBusy();
        ReleaseTarget(false);
        CloseDialog();
        m_gauge.reset();
    }
    CUIBase::Deactivate();
}

void CUIDownEnchantItem::OnModelChanged(int change) {
    if (change == itemuse::kLoweringFailed) {
        // The held item stays after a failure; only the target goes back.
        Reset();
        return;
    }
    if (change != itemuse::kLoweringAnswer) return;
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    OnDownEnchantItemResult(kept.data(), kept.size());
    // Only the pointer is dropped, after the answer is stored: the item's use is ended by the slot
    // manager, so nothing is written to it here.
    SetItem(nullptr);
}
