/*
 * Takes an item let go over a cell, prices it from its script, asks for confirmation and trades
 * the request for an answer that is applied later. TakeDrop fills target and amount, Show turns
 * them into cost, and the OK click checks that cost before opening the dialog. A confirmed dialog
 * goes through StartGauge to SendRequest, which sets pending. The answer comes back through
 * OnModelChanged and is only stored; Update applies it when the gauge steps end, or Deactivate
 * does on closing. While target is set its inUse mark belongs to this window, so each way out has
 * to pass through Reset or ApplyAnswer.
 */
#include "Interface3/Inventory/UIDownEnchant.h"
#include "Network/ItemUseMessages.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <string>

namespace {

constexpr int kLdRefusedText = 703, kLdLevelText = 714, kLdNoMoneyText = 2300, kLdBusyText = 4201;
constexpr int kLdLoweredText = 700, kLdFailedText = 701, kLdDestroyedText = 400005, kLdCostTipText = 205;
constexpr int kLdAskText = 10004, kLdAskText2 = 10006;
constexpr int kLdSendingInteraction = 9, kLdTimedContent = 154;

NuvorItemSlotManager* LdSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// The category is the upper half of the type: 0x00280005 >> 16 gives 0x28 and passes, 0x002A0001
// gives 0x2A and is refused.
bool LdLowerableCategory(const NuvorItem& item) {
    const uint32_t category = item.GetId().type >> 16;
    return category == 0x28 || category == 0x29 || category == 0x38;
}

// Null for a null item, a missing script manager or an unknown type, so callers need a single
// test.
const CItemScript* LdScript(const NuvorItem* item) {
    CItemScriptManager* scripts = GetItemScriptManager();
    return item && scripts ? scripts->Find(int(item->GetId().type)) : nullptr;
}

}  // namespace

CUIDownEnchant::CUIDownEnchant(CUIMgr* manager) : CUIBase(kWindowId), LoweringWindowSteps(manager) {
    m_moneyExplain = std::make_unique<CMoneyExplain>();
    LoadLayout("Enchant.ui");
    // The handlers address controls by fixed index, so a layout with any other count keeps the
    // window from opening.
    if (GetControlCount() != kControls) SetOpenable(false);
}

CUIDownEnchant::~CUIDownEnchant() = default;

void CUIDownEnchant::Activate() {
    m_active = true;
    if (g_pTutorialMgr) g_pTutorialMgr->SetEquipLowerPosition(m_x, m_y);
}

// Three cases: a stored answer is applied now so that its result is not lost, an idle window gives
// its item back, and a request still without an answer keeps target and pending for when the
// answer comes.
void CUIDownEnchant::Deactivate() {
    m_active = false;
    if (CUIEffect_SF* reel = Reel()) reel->Deactivate();
    if (answerStored) ApplyAnswer();
    else if (!pending) Reset();
}

int64_t CUIDownEnchant::PriceOf(int levels) const {
    const CItemScript* script = LdScript(target);
    // The prices are indexed from 0: one level reads enchantPrice[0], three levels
    // enchantPrice[2]. Any other count costs 0 instead of reading past them.
    if (!script || levels < 1 || levels > 3) return 0;
    return script->enchantPrice[levels - 1];
}

// ---------------------------------------------------------------- drops

bool CUIDownEnchant::CheckLevel(const NuvorItem* item, int n) const {
    // The item must keep at least one level: at level 3, lowering by 2 passes (3 > 2) and by 3 is
    // refused with text 714. The script's own attribute 5 must also be above 1. An item without a
    // script passes here and is stopped at the OK click.
    const CItemScript* script = LdScript(item);
    if (!item || !script) return true;
    int own = 0;
    script->attributes.Find(5, &own);
    if (own > 1 && item->GetAttribute(5) > n) return true;
    hud::ChatLine(hud::GameText(kLdLevelText), 6);
    return false;
}

bool CUIDownEnchant::TakeDrop(int index, NuvorItem* item, bool& endWalk) {
    // endWalk tells OnLButtonUp whether to stop going through the controls. It turns false only
    // for an index that is no cell, so that a later control can still take the item.
    endWalk = true;
    if (!item) return false;
    // A zero attribute 5 gets past this test only when attribute 0 is 101. Attribute 78 refuses an
    // item only while content 154 is on.
    if ((item->GetAttribute(0) != 101 && item->GetAttribute(5) == 0) || !LdLowerableCategory(*item) ||
        (item->GetAttribute(78) > 0 && hud::ContentOn(kLdTimedContent))) {
        hud::ChatLine(hud::GameText(kLdRefusedText), 6);
        return false;
    }
    if (item->GetInven() == 0) {
        // Worn equipment goes back where it was.
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
        return false;
    }
    // One target at a time, and none that is already marked in use elsewhere.
    if (target || item->inUse) return false;
    if (index < kFirstCell || index > kFirstCell + 2) {
        endWalk = false;
        return false;
    }
    // Cell 4 stands for one level, 5 for two and 6 for three.
    const int levels = index - kFirstCell + 1;
    if (!CheckLevel(item, levels)) return false;
    NuvorItemManager::PlayItemSound(item->GetId().type);
    // The mark stays until Reset or ApplyAnswer clears it; dropping target without clearing it
    // would leave the item unusable for later drops.
    item->inUse = true;
    target = item;
    amount = levels;
    return true;
}

// ---------------------------------------------------------------- sending

bool CUIDownEnchant::CheckMoney() {
    // Refuses without a message, unlike the shortage of money below.
    if (CUIPartyBootyDivision::IsMoneyStakedIn(m_manager ? m_manager : CUIMgr::GetInstance())) return false;
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    // Without a status record the money counts as 0, so only a cost of 0 passes. The cost is the
    // one Show last worked out: with cost 500, 499 is refused and 500 is enough.
    if ((status ? status->money : 0) >= cost) return true;
    hud::ChatLine(hud::GameText(kLdNoMoneyText), 6);
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance())
        app->PlaySystemVoice("SystemVoice\\sys_voice23.wav");
    return false;
}

void CUIDownEnchant::StartGauge() {
    // The old gauge goes first, and a new one runs only when the request really went out.
    m_gauge.reset();
    if (pending || !SendRequest()) return;
    RunGauge(gaugeDuration);
}

bool CUIDownEnchant::SendRequest() {
    NuvorItemSlotManager* slots = LdSlots();
    if (!slots || pending || !target) return false;
    // The request flag is shared with the other item requests of the slot manager. If one of them
    // is still open, this one is given up and the window emptied.
    if (slots->IsRequestPending()) {
        hud::ChatLine(hud::GameText(kLdBusyText), 6);
        Reset();
        return false;
    }
    lowering::LevelDownRequest request;
    request.npcType = npcKey.type;
    request.npcId = npcKey.id;
    request.target = {target->GetId().type, target->GetId().id, uint8_t(target->GetInven()), uint8_t(target->GetSlot())};
    request.amount = int16_t(amount);
    // Anything but 0 means nothing was sent. The flags below are set only after this test, so a
    // failed send leaves no lock behind.
    if (lowering::SendLevelDown(request) != 0) {
        Reset();
        return false;
    }
    slots->request.requestPending = 1;
    // Notes that the request flag was set on behalf of this window, which ReleaseBusy relies on
    // after the answer.
    m_busyMine = true;
    slots->SetInteractionState(kLdSendingInteraction);
    pending = true;
    CloseDialog();
    return true;
}

// ---------------------------------------------------------------- answers

void CUIDownEnchant::OnDownEnchantResult(const lowering::LevelDownAnswer& a) {
    // Only kept here: level, money and messages wait for ApplyAnswer, while the reel already
    // learns which outcome to play.
    answer = a;
    answerStored = true;
    if (CUIEffect_SF* reel = Reel()) reel->Start(a.success != 0);
}

void CUIDownEnchant::OnConserveResult(const lowering::LevelDownShortAnswer& a) {
    // Never asked for by this window: kept, while the application reads the 0x1403 record.
    shortAnswer = a;
    answerStored = true;
    if (CUIEffect_SF* reel = Reel()) reel->Start(a.success != 0);
}

void CUIDownEnchant::ApplyAnswer() {
    NuvorItemSlotManager* slots = LdSlots();
    if (!slots) return;
    if (target) {
        const bool success = answer.success != 0;
        // The level is written only if both id and type are those of the target; the sound, the
        // message and the money follow the answer either way.
        const bool matches = answer.id == target->GetId().id && answer.type == target->GetId().type;
        hud::PlayUiSound(success ? "suces.wav" : "fail.wav");
        hud::ChatLine(hud::GameText(success ? kLdLoweredText : kLdFailedText), 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(success ? CUIEffectMgr::kSuccess : CUIEffectMgr::kFailure);
            effects->SetEffectTime(2.0f);
        }
        if (matches) target->SetAttribute(5, answer.level);
        if (!success && answer.destroyed) {
            NuvorItem* lost = target;
            // The item is let go before it is deleted; otherwise Reset below would play a sound
            // for it and write to it through a dead pointer.
            lost->inUse = false;
            target = nullptr;
            slots->DeleteSlotItem(lost, __LINE__, __FILE__, "Level Down Enchant");
            hud::ChatLine(hud::GameText(kLdDestroyedText), 6);
        }
        // The player entity needs no test, since LdSlots returned a slot manager only because it
        // exists. The answer carries the new total, not a difference.
        if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->money = answer.money;
    }
    // Clears answerStored, so an answer is applied once.
    Reset();
    ReleaseBusy();
}

// Gives the target back and empties the window without telling the server anything. It serves a
// cancelled dialog, a failed send, a click on the filled cell and the end of an answer alike.
void CUIDownEnchant::Reset() {
    if (!g_pPlayerEntity) return;
    if (target) {
        NuvorItemManager::PlayItemSound(target->GetId().type);
        target->inUse = false;
        target = nullptr;
    }
    amount = 0;
    pending = answerStored = showTip = false;
    cost = 0;
    StopSteps();
}

void CUIDownEnchant::Update(float seconds) {
    // Walking away from the NPC closes the window, but not while a gauge exists, so a lowering
    // under way can finish.
    if (!IsNpcInRange() && !m_gauge)
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
    if (m_dialog) {
        // The dialog's keys (Enter, Escape) answer it as its buttons do.
        m_dialog->Update(seconds);
        if (const int result = m_dialog->result) {
            hud::PlayUiSound("click.wav");
            // With a request already pending, OK only closes the dialog; no second request is
            // sent.
            if (result == 1 && !pending) StartGauge();
            else if (result != 1) Reset();
            CloseDialog();
        }
    }
    // True once the steps are over, and only then does the stored answer take effect.
    if (StepGauge(seconds)) ApplyAnswer();
}

// ---------------------------------------------------------------- input

bool CUIDownEnchant::OnLButtonDown() { return PressSteps(*this, dragX, dragY); }

bool CUIDownEnchant::OnLButtonUp() {
    // While the gauge runs, clicks do nothing: neither close nor a cell can disturb the request.
    if (m_gauge && m_gauge->IsActive()) return false;
    if (m_dialog) {
        if (!m_dialog->OnLButtonUp()) return false;
        // Copied before acting on it, because SendRequest closes the dialog that holds it.
        const int result = m_dialog->result;
        if (result == 1) {
            hud::PlayUiSound("click.wav");
            if (pending) return false;
            StartGauge();
        } else if (result == 2) {
            hud::PlayUiSound("click.wav");
            Reset();
        }
        return true;
    }
    // Each control is asked twice: OnLButtonUp for a click on it, then OnLButtonRelease for a
    // carried item let go over it.
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        const int index = int(i);
        if (control->OnLButtonUp()) {
            if (index == kClose || index == kClose2) {
                hud::PlayUiSound("click.wav");
                if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
            } else if (index == kOk && target) {
                CloseDialog();
                // Tested before the dialog opens, so the player is not asked about a price he
                // cannot pay.
                if (!CheckMoney()) {
                    Reset();
                    return true;
                }
                hud::PlayUiSound("click.wav");
                if (LdScript(target)) {
                    int x = 0, y = 0;
                    CUIControlBase::CursorPos(x, y);
                    m_dialog = std::make_unique<CUIChildDlg>(134, x, y, 0, 0, "", 0.0f, true, true, false, false,
                                                             uint16_t(32), false, 0);
                    m_dialog->SetMessage(hud::GameText(kLdAskText), ChildDlgLine::kNormal);
                    m_dialog->SetMessage(hud::GameText(kLdAskText2), ChildDlgLine::kNormal);
                    m_dialog->SetPosition(x, y);
                    m_dialog->Activate();
                } else {
                    Reset();
                }
            } else if (index >= kFirstCell && index <= kFirstCell + 2 && amount == index - kFirstCell + 1) {
                // A click on the filled cell takes the item out again; with amount 2 that is cell
                // 5, and the other two cells ignore it.
                Reset();
            }
            return true;
        }
        if (!control->OnLButtonRelease()) continue;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
        if (!item) return false;
        bool endWalk = true;
        if (TakeDrop(index, item, endWalk)) return true;
        if (endWalk) return false;
    }
    return false;
}

bool CUIDownEnchant::OnMouseMove() {
    // The dialog or gauge steps get the move first and may keep it from the controls.
    if (bool taken = false; StepsTakeMove(taken)) return taken;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kDrag, dragX, dragY, x, y)) SnapMoveAndPlace(x, y);
    // Holds the index of a price box, 7 to 9, not a price; Show compares it with 6 + amount.
    hoverCost = 0;
    showTip = false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        const int index = int(i);
        if (control->HitTest(cx, cy)) {
            // The tip belongs only to the cell that holds the target. Controls are walked in index
            // order, so a later one under the cursor can still change the outcome.
            if (index >= kFirstCell && index <= kFirstCell + 2) showTip = target && amount == index - kFirstCell + 1;
            else if (index >= kFirstPrice && index <= kFirstPrice + 2) hoverCost = index;
            else showTip = false;
        }
        control->OnMouseMove();
    }
    return HitTest();
}

bool CUIDownEnchant::HitTest() { return HitsWindowOrDialog(*this); }

void CUIDownEnchant::Show() {
    if (g_pTutorialMgr) g_pTutorialMgr->SetEquipLowerPosition(m_x, m_y);
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // The boxes are emptied on each draw, so that just the price of the chosen amount shows and an
    // old one vanishes with its target.
    for (int i = 0; i < 3; ++i)
        if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstPrice + i))) box->SetText("");
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (target && amount >= 1 && amount <= 3) {
        // The only place that works out cost, which CheckMoney and the tip then use. With amount 2
        // it goes into box 8.
        cost = PriceOf(amount);
        std::string text;
        FontClass::FormatNumber(text, cost);
        if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(6 + amount))) box->SetText(text);
        if (ui && ui->GetWindowUnderCursor() == this && m_moneyExplain && hoverCost == 6 + amount) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_moneyExplain->ShowAmountTip(x, y, uint64_t(cost), hud::GameText(kLdCostTipText));
        }
    }
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The icon is drawn after the controls to lie on top of its cell; amount 1 gives control 4.
    // The dialog, gauge and reel follow to cover it all.
    if (const CUIControlBase* cell = GetControl(3 + amount); cell && target && items && amount >= 1) {
        if (gfx::Texture* icon = items->GetItemIconTexture(target))
            if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                render->DrawTexture(icon, float(cell->GetX()), float(cell->GetY()), 2);
        if (showTip) items->ShowItemInfo(target, true, true, false, false, -1, 0);
    }
    if (m_dialog) m_dialog->Show();
    if (m_gauge) m_gauge->Show();
    if (CUIEffect_SF* reel = Reel(); reel && reel->IsActive()) reel->Show();
}

void CUIDownEnchant::OnModelChanged(int change) {
    // A failure has no answer to read: the target is simply given back.
    if (change == itemuse::kLoweringFailed) {
        Reset();
        return;
    }
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    if (change == itemuse::kLoweringAnswer) {
        // This local hides the member of the same name; OnDownEnchantResult copies it there.
        lowering::LevelDownAnswer answer;
        answer.Read(kept.data(), kept.size());
        OnDownEnchantResult(answer);
    } else if (change == itemuse::kConserveAnswer) {
        lowering::LevelDownShortAnswer answer;
        answer.Read(kept.data(), kept.size());
        OnConserveResult(answer);
    }
}
