/*
 * Lets the player accuse the selected target of automatic play by spending a held item. TakeItem
 * stores the item and calls SetTarget, which notes the target's id and refills the rules. Accuse
 * then sends both, or Cancel frees the item and closes the window. After a successful send the
 * item stays held until the model reports the answer, which clears its busy mark and toggles the
 * window.
 */
#include "Interface3/Character/UIAutoCheckWindow.h"
#include "Network/ItemUseRequests.h"

#include "Network/ItemUseMessages.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "tables/TextMgr.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"

namespace {

void AutoCheckSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

std::string AutoCheckText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? texts->GetText(number) : std::string();
}

}  // namespace

CUIAutoCheckWindow::CUIAutoCheckWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Auto_1.ui");
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

bool CUIAutoCheckWindow::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIAutoCheckWindow::OnMouseMove() { return DragByTitleButton(m_dragX, m_dragY); }

bool CUIAutoCheckWindow::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    int clicked = -1;
    // Each control gets the release even after one has taken it, because the call stands before
    // the test of clicked. The lowest index that takes it decides the action.
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (GetControl(i)->OnLButtonUp() && clicked < 0) clicked = i;
    if (clicked == kClose || clicked == kCancel) {
        AutoCheckSound("click.wav");
        Cancel();
    } else if (clicked == kAccuse) {
        Accuse();
    }
    return false;
}

void CUIAutoCheckWindow::SetTarget() {
    CPlayer* player = g_pPlayerEntity;
    const TargetSelectClass* select = player ? player->GetTargetSelect() : nullptr;
    // With no player or no target selection the id becomes 0, so an id from an earlier use does
    // not linger.
    targetId = select ? select->GetTargetId().id : 0;
    ownId = player ? player->GetCharacterId() : 0;
    if (auto* rules = dynamic_cast<CUIControlListBox*>(GetControl(kRules))) {
        // This runs for each item taken, so without the reset the five rules would be added again
        // below the old ones.
        rules->ResetContent();
        rules->SetLineSpacing(10);
        for (int number : {1900004, 1900055, 1900056, 1900057, 1900058}) rules->AddString(AutoCheckText(number).c_str(), 13);
    }
}

bool CUIAutoCheckWindow::Accuse() {
    if (!checkItem) return false;
    AutoCheckSound("accusation.wav");
    // Zero means the request went out. Only then is the lock taken, so a failed send does not
    // leave the client waiting for an answer.
    if (SendAutoCheckAccuse(*checkItem, targetId) != 0) return false;
    if (g_pNetLocker) g_pNetLocker->Lock(int32_t(RCM_ITEM_AUTO_CHECK));
    return true;
}

void CUIAutoCheckWindow::Cancel() {
    if (checkItem) {
        // The busy mark is cleared while the pointer is still held; once it is dropped, the item
        // can no longer be reached from here.
        checkItem->inUse = false;
        checkItem = nullptr;
        targetId = 0;
    }
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(AutoCheckText(10003).c_str(), 9);
    if (m_manager) m_manager->ToggleWindow(kWindowId);
}

void CUIAutoCheckWindow::OnModelChanged(int change) {
    // Other model changes must not get past this point, since the code below gives up the item and
    // toggles the window.
    if (change != itemuse::kAutoCheckAnswered) return;
    if (checkItem) checkItem->inUse = false;
    checkItem = nullptr;
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->ToggleWindow(kWindowId);
}
