/*
 * Puts a booster into one socket of an equipment item and plays the server's answer as a dice
 * roll. Activate takes the target from the explain window, a drop on a socket opens a child
 * dialog, and its result either sends the request or hands the booster back. The answer waits in
 * boostResult while Update counts the time and Show draws the faces; Show, not the answer handler,
 * applies the change, deletes the booster and asks for the close. A pending request is flagged
 * both in this window and in the shared slot manager, and ResetBooster ends both. The booster
 * carries inUse while it lies in a socket, so each way out has to clear it or delete the item.
 */
#include "Interface3/Composition/UISlotBooster.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/Inventory/ItemSocketExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Network/CraftRequests.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/CraftMessages.h"

#include <algorithm>

namespace {

constexpr int kSocketErrWrongBooster = 33, kSocketErrSameGroup = 39, kSocketErrBroken = 46;
constexpr int kDescriptionClass = 11;

CUIMgr* SocketUi(CUIMgr* own) { return own ? own : CUIMgr::GetInstance(); }

void ShowSocketControl(CUIControlBase* control, bool shown) {
    if (!control) return;
    control->SetVisible(shown);
    control->SetEnabled(shown);
}

}  // namespace

// If the layout does not hold exactly 29 controls the window is made unopenable and the setup
// stops, because the fixed indices below would point at the wrong controls.
CUISlotBooster::CUISlotBooster(CUIMgr* manager) : CUIBase(kWindowId), uiMgr(manager) {
    LoadLayout("08_Made_5.ui");
    if (GetControlCount() != size_t(kControls)) {
        SetOpenable(false);
        return;
    }
    for (int i = 0; i < 7; ++i) faces[i] = GetControl(kFirstFace + i);
    // Controls 7 to 14 stay hidden, but the first of them is still needed: Show takes the
    // broken-socket image id from it.
    for (int i = kBrokenPicture; i <= kLastHidden; ++i) ShowSocketControl(GetControl(i), false);
    ShowSockets(0);
}

CUISlotBooster::~CUISlotBooster() = default;

// The first matching target range decides, so a target in a listed range takes just its own three
// booster kinds: target 5 takes 172 but not 175. A target outside the listed ranges falls through
// to the last line and takes 171 to 182 and also 225, which no listed range accepts.
bool CUISlotBooster::BoosterFits(int targetKind, int boosterKind) {
    if ((targetKind >= 1 && targetKind <= 12) || (targetKind >= 233 && targetKind <= 235))
        return boosterKind >= 171 && boosterKind <= 173;
    if ((targetKind >= 13 && targetKind <= 17) || (targetKind >= 228 && targetKind <= 232))
        return boosterKind >= 174 && boosterKind <= 176;
    if (targetKind == 18) return boosterKind >= 177 && boosterKind <= 179;
    if (targetKind == 253) return boosterKind >= 180 && boosterKind <= 182;
    return (boosterKind >= 171 && boosterKind <= 182) || boosterKind == 225;
}

float CUISlotBooster::DiceStep(float elapsed) {
    static constexpr float kSteps[7] = {0.02f, 0.02f, 0.01f, 0.01f, 0.05f, 0.1f, 0.0f};
    // From 7 s on the last step holds: the table is never read past its end.
    return kSteps[std::clamp(int(elapsed), 0, 6)];
}

// Shows the first count sockets with their frames and hides the rest: count 3 leaves controls 16
// to 18 and 2 to 4 visible.
void CUISlotBooster::ShowSockets(int count) {
    for (int i = 0; i < kSockets; ++i) {
        ShowSocketControl(GetControl(kFirstSocket + i), i < count);
        ShowSocketControl(GetControl(kFirstFrame + i), i < count);
    }
}

void CUISlotBooster::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    SetPosition(x, y);
}

void CUISlotBooster::Activate() {
    CUIBase::Activate();
    CUIMgr* ui = SocketUi(uiMgr);
    auto* explain = ui ? dynamic_cast<CItemSocketExplain*>(ui->FindWindowById(kExplainWindow)) : nullptr;
    // Without the explain window the target keeps its value, which is null after a Deactivate, and
    // the window then opens with no sockets shown.
    if (explain) target = explain->GetItem();
    nextStep = 0.3f;
    finished = false;
    face = 0;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    socketInfo = target && items ? items->GetSocketInfo(target) : nullptr;
    // Capped at five because the layout has five socket controls and five frames.
    ShowSockets(target && items ? std::min(items->GetSocketCount(target), kSockets) : 0);
}

void CUISlotBooster::Deactivate() {
    // The marks go before the pointers; once these are null nothing here could release the items,
    // and they would stay in use.
    if (target) target->inUse = false;
    if (booster) booster->inUse = false;
    confirmDialog.reset();
    resultSoundPlayed = false;
    socketInfo = nullptr;
    target = nullptr;
    booster = nullptr;
    boostSocket = -1;
    ShowSockets(0);
    CUIBase::Deactivate();
    if (CUIMgr* ui = SocketUi(uiMgr)) ui->CloseWindowLater(kExplainWindow);
}

void CUISlotBooster::ReleaseBooster() {
    if (booster) booster->inUse = false;
    booster = nullptr;
    boostSocket = -1;
}

// Hands the booster back, ends the request and rewinds the dice. Without a local player it changes
// nothing. Elapsed goes back to 1, not 0, and the roll ends above 7, which gives the six seconds.
void CUISlotBooster::ResetBooster() {
    if (!craft::LocalPlayer()) return;
    // Silent after a finished roll, since Show has already set booster to null by then.
    if (booster) NuvorItemManager::PlayItemSound(booster->GetId().type);
    ReleaseBooster();
    if (NuvorItemSlotManager* slots = craft::LocalSlots()) {
        // Only the request this window set is ended.
        if (IsRequestPending()) slots->request.requestPending = 0;
        slots->SetInteractionState(0);
    }
    SetRequestPending(false);
    animating = false;
    finished = false;
    elapsed = 1.0f;
    faceCount = 4;
}

bool CUISlotBooster::OnLButtonDown() {
    // While the confirmation is open it gets the press, so the window cannot be dragged under it.
    if (confirmDialog) return confirmDialog->OnLButtonDown();
    return hud::PressAndStartDrag(*this, kTitle, dragOffset[0], dragOffset[1]);
}

bool CUISlotBooster::OnLButtonUp() {
    if (confirmDialog) {
        // Kept in a local because TakeConfirmation may destroy the dialog.
        const bool taken = confirmDialog->OnLButtonUp();
        if (confirmDialog->result != 0) TakeConfirmation(confirmDialog->result);
        return taken;
    }
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        CUIControlBase* control = GetControl(index);
        if (control->OnLButtonUp()) {
            if (index == kClose || index == kClose2) {
                // With a request out the click is swallowed and the window stays open, so the
                // answer still finds its target and booster.
                if (!IsRequestPending()) {
                    ResetBooster();
                    hud::PlayUiSound("click.wav");
                    if (CUIMgr* ui = SocketUi(uiMgr)) ui->CloseWindow(kWindowId);
                }
            } else if (index >= kFirstSocket && index < kFirstSocket + kSockets) {
                if (IsRequestPending()) return false;
                // Clicking the socket that holds the booster takes it out again.
                if (boostSocket == index - kFirstSocket && booster) ReleaseBooster();
            }
            return true;
        }
        if (control->OnLButtonRelease() && index >= kFirstSocket && index < kFirstSocket + kSockets) {
            DropOnSocket(index - kFirstSocket);
            return false;
        }
    }
    return false;
}

// Checks the carried item against the target and the socket, then lays it in and asks for
// confirmation. The booster laid before is given back ahead of the checks, so a refused drop also
// leaves the socket empty.
bool CUISlotBooster::DropOnSocket(int socket) {
    NuvorItem* item = petsvc::CarriedItem();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!item || item->inUse || IsRequestPending() || !items) return false;
    if (booster) booster->inUse = false;
    booster = nullptr;
    boostSocket = -1;
    if (!target) return false;
    const int kind = item->GetAttribute(0);
    const int value = NuvorItemSlotManager::GetPremiumBoostValue(target);
    // Three refusals share one error: a kind that does not fit, a premium booster on a target
    // whose boost value is 0, and a plain booster on a class 11 target whose value is above 0.
    // Target kind 5 with value 0 refuses 173 though its range fits; with a value above 0 and
    // another class it takes both sorts.
    if (!BoosterFits(target->GetAttribute(0), kind) || (value == 0 && IsPremiumBooster(kind)) ||
        (value > 0 && target->GetAttribute(1) == kDescriptionClass && !IsPremiumBooster(kind))) {
        items->ShowItemProcessError(kSocketErrWrongBooster);
        return false;
    }
    // Follows the target's boost value, not the booster's kind; SendBoost passes it on to choose
    // the request.
    premium = value > 0;
    if (items->IsSocketBroken(target, socket)) {
        items->ShowItemProcessError(kSocketErrBroken);
        return false;
    }
    if (items->IsSocketGroupTaken(target, item, socket)) {
        items->ShowItemProcessError(kSocketErrSameGroup);
        return false;
    }
    confirmDialog = std::make_unique<CUIChildDlg>(134, 0, 0, 0, 0, hud::GameText(kTextConfirm), 0.0f, true, true, false,
                                                  false, uint16_t(0), false, 0);
    confirmDialog->CenterOnScreen();
    confirmDialog->Activate();
    boostSocket = socket;
    // Marked before the cursor lets go of it; the guard at the top refuses an item already in use,
    // so it cannot be laid twice.
    item->inUse = true;
    booster = item;
    petsvc::DropCarried();
    return true;
}

void CUISlotBooster::TakeConfirmation(int result) {
    // Results other than 1 and 2 leave the dialog open.
    if (IsRequestPending() || (result != 1 && result != 2)) return;
    confirmDialog.reset();
    if (result == 1) SendBoost();
    else ResetBooster();
}

bool CUISlotBooster::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, dragOffset[0], dragOffset[1], x, y)) SetPosition(x, y);
    if (confirmDialog) confirmDialog->OnMouseMove();
    // Cleared on each move, so the hint vanishes once the cursor leaves a filled socket.
    hoverItemType = 0;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        CUIControlBase* control = GetControl(index);
        control->OnMouseMove();
        if (!control->IsVisible() || !control->HitTest(cx, cy)) continue;
        if (index >= kFirstSocket && index < kFirstSocket + kSockets && socketInfo) {
            const int socket = index - kFirstSocket;
            const auto& entry = socketInfo->entries[socket];
            if (entry.state != 0) hoverItemType = uint32_t(entry.itemType);
            // A booster waiting in the socket wins over what the socket already holds.
            if (socket == boostSocket && booster) hoverItemType = booster->GetId().type;
        }
        return true;
    }
    return HitTest();
}

bool CUISlotBooster::HitTest() {
    // The dialog is centred on the screen and may reach outside this window, so its area counts
    // too.
    if (confirmDialog && confirmDialog->HitTest()) return true;
    return CUIBase::HitTest();
}

void CUISlotBooster::Update(float seconds) {
    if (confirmDialog) {
        confirmDialog->Update(seconds);
        // Catches a result set by the dialog's own Update, with no mouse release involved.
        if (confirmDialog && confirmDialog->result != 0) TakeConfirmation(confirmDialog->result);
    }
    if (animating) elapsed += seconds;
}

void CUISlotBooster::SendBoost() {
    NuvorItemSlotManager* slots = craft::LocalSlots();
    if (!craft::LocalPlayer() || !slots || IsRequestPending()) return;
    // The slot manager is shared, so a request pending there may belong to another window; this
    // one then gives its booster back instead of sending.
    if (slots->IsRequestPending() || !target || !booster || boostSocket < 0) {
        ResetBooster();
        return;
    }
    // If sending fails no flag is set and the booster stays in its socket, where it can be clicked
    // out or replaced.
    if (SendSlotBoost(premium, *target, *booster, uint8_t(boostSocket)) != 0) return;
    slots->request.requestPending = 1;
    slots->SetInteractionState(kInteractionState);
    SetRequestPending(true);
}

void CUISlotBooster::ApplyBoostResult(const uint8_t* bytes, size_t size) {
    // Zeroed first so a short answer leaves no bytes of an earlier roll; an outcome byte of 0
    // matches none of the dice results.
    boostResult.fill(0);
    if (bytes) std::copy(bytes, bytes + std::min(size, kAnswerSize), boostResult.begin());
    animating = true;
    hud::PlayUiSound("Dice.wav");
}

void CUISlotBooster::TakeBoosterAnswer(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) return;
    // The first byte is the result code, and any value but 0 is shown as an error without a roll.
    if (bytes[0] != 0) {
        ForgetAnswer();
        ResetBooster();
        ShowProcessError(bytes[0]);
        return;
    }
    KeepAnswer(bytes, size, kAnswerSize);
    ApplyBoostResult(GetAnswer().data(), kAnswerSize);
}

// Moves the dice by at most one step per draw. From 1 to 5 s it cycles faces 0 to 3, from 5 to 6 s
// it rests on a face chosen by the outcome, and from 6 s it shows the final face. Outcome 1 thus
// goes from face 3 to face 4, outcome 2 from 0 to 5.
void CUISlotBooster::AnimateDice() {
    if (elapsed >= nextStep) {
        nextStep += DiceStep(elapsed);
        const int outcome = boostResult[21];
        if (elapsed < 5.0f) {
            face = (face + 1) % faceCount;
        } else if (elapsed < 6.0f) {
            faceCount = 7;
            if (outcome == 1) face = 3;
            else if (outcome == 2) face = 0;
            else if (outcome == 3) face = 1;
        } else {
            faceCount = 7;
            if (outcome == 1) face = 4, resultSound = "DiceSuccess.wav";
            else if (outcome == 2) face = 5, resultSound = "DiceFail.wav";
            else if (outcome == 3) face = 6, resultSound = "DiceFail.wav";
            // This branch runs on many draws, so the flag limits the sound to one; Deactivate
            // clears it for the next roll.
            if (!resultSoundPlayed && !resultSound.empty()) {
                hud::PlayUiSound(resultSound.c_str());
                resultSoundPlayed = true;
            }
        }
    }
    DrawControl(faces[std::clamp(face, 0, 6)]);
}

void CUISlotBooster::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        const int index = int(i);
        // The hidden controls and the dice faces are skipped; just one face is drawn, further
        // down.
        if ((index >= kBrokenPicture && index <= kLastHidden) || (index >= kFirstFace && index <= kLastFace)) continue;
        DrawControl(GetControl(index));
    }
    if (elapsed > 7.0f) {
        // Rewound at once so that the next draw does not apply the result again.
        elapsed = 1.0f;
        finished = true;
        if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ApplySocketChange(boostResult.data(), kAnswerSize);
        if (NuvorItem* used = booster) {
            booster = nullptr;  // forgotten before it is deleted
            boostSocket = -1;
            if (NuvorItemSlotManager* slots = craft::LocalSlots())
                slots->DeleteSlotItem(used, __LINE__, __FILE__, "Delete Equipment Socket Booster");
        }
        // Frees the request flags; with them set the close buttons and new drops would stay
        // refused.
        ResetBooster();
        if (CUIMgr* ui = SocketUi(uiMgr)) ui->CloseWindowLater(kWindowId);
    }
    if (animating && !finished) AnimateDice();
    else DrawControl(faces[std::clamp(face, 0, 6)]);
    petsvc::DrawSlotItem(target, GetControl(kTargetIcon), false);
    if (booster && boostSocket >= 0) petsvc::DrawSlotItem(booster, GetControl(kFirstSocket + boostSocket), false);
    const auto* broken = dynamic_cast<const CUIControlImage*>(GetControl(kBrokenPicture));
    for (int i = 0; i < kSockets && socketInfo; ++i) {
        CUIControlBase* button = GetControl(kFirstSocket + i);
        if (!button || !button->IsVisible()) continue;
        const auto& entry = socketInfo->entries[i];
        // Item type -1 marks a broken socket and gets the broken picture; otherwise an icon needs
        // both a type and a nonzero state.
        if (entry.itemType == -1 && broken) DrawImageById(broken->GetImageId(), button->GetX(), button->GetY());
        else if (entry.itemType != 0 && entry.state != 0) craft::DrawIconAt(craft::IconOfType(uint32_t(entry.itemType)), button);
    }
    if (hoverItemType)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemTypeInfo(hoverItemType, true, 0, 0, nullptr, nullptr, 0, 0);
    // Drawn last so it lies over the sockets and the hint.
    if (confirmDialog) confirmDialog->Show();
}

void CUISlotBooster::OnModelChanged(int change) {
    if (change != craft::kSlotBoosterAnswer) return;
    const std::span<const uint8_t> answer = screens::KeptAnswer(kWindowId, change);
    TakeBoosterAnswer(answer.data(), answer.size());
}
