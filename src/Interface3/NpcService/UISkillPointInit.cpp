/*
 * Runs the window in which the player picks one of two reset options and confirms the choice in a
 * child dialog. npcMode selects the route: zero starts the use of a carried item through
 * CPointResetItemUse, anything else sends a request with npcRequestId. While m_confirm exists it
 * receives the mouse events, and Update acts on its result. itemSettled records that the item's
 * use was started or cancelled, so that Deactivate cancels only one still open.
 */
#include "Interface3/NpcService/UISkillPointInit.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/PointResetItemUse.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/NpcServiceRequests.h"

namespace {

CUIMgr* PointInitWindows(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }

// Null when there is no manager, no such window or one of another class. Confirm then cancels the
// item use, and OnLButtonUp carries on as if nothing were busy.
CPointResetItemUse* PointInitProgress(CUIMgr* manager) {
    CUIMgr* ui = PointInitWindows(manager);
    return ui ? dynamic_cast<CPointResetItemUse*>(ui->FindWindowById(CPointResetItemUse::kWindowId)) : nullptr;
}

// The option buttons show the chosen one in their pressed picture.
void ShowOptionButton(CUIControlBase* button, bool chosen) {
    if (!button || !button->IsVisible()) return;
    CUIControlBase* picture = button->GetChild(chosen ? 2 : 0);
    // A button without a child 2 shows its plain picture in both states.
    if (!picture) picture = button->GetChild(0);
    if (picture) picture->Show();
    if (auto* withCaption = dynamic_cast<CUIControlButton*>(button))
        if (CUIControlBase* caption = withCaption->GetCaption()) caption->Show();
}

}  // namespace

CUISkillPointInit::CUISkillPointInit(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Skill_P_Window.ui");
    // Centres the window: on a screen 1024 wide, a window of 300 starts at 512 - 150 = 362.
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

CUISkillPointInit::~CUISkillPointInit() = default;

void CUISkillPointInit::SetResetItem(NuvorItem* item) {
    SetItem(item);
    itemId = item ? item->GetId() : NuvorID2();
    npcMode = 0;
    // Cleared for each new item; a value left over from the last use would keep Deactivate from
    // cancelling this one.
    itemSettled = false;
}

void CUISkillPointInit::CancelItemUse() {
    // Set before anything else so that closing the window afterwards, as the cancel control does,
    // does not cancel a second time.
    itemSettled = true;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (slots) slots->SkillPointResetResult(kCancelledCode, itemId.type, itemId.id, 0, 0, 0, 0);
}

void CUISkillPointInit::Confirm() {
    if (npcMode) {
        // The last four bytes are not the window's; they go out as zeros.
        SendSkillResetInfo(EntityKey(npcRequestId[0], npcRequestId[1]), option ? 1 : 0, 0);
        return;
    }
    if (CPointResetItemUse* progress = PointInitProgress(m_manager)) {
        // Window 24 reports an item no longer carried itself.
        itemSettled = true;
        // itemSettled is already true at this point, so if the window closes from here on,
        // Deactivate leaves the use just started alone.
        progress->StartUse(itemId, RCM_ITEM_USE_SKILL_RESET, option);
        return;
    }
    // With no progress window to carry out the use, the item is given up as cancelled.
    CancelItemUse();
}

void CUISkillPointInit::OpenConfirmDialog() {
    m_confirm = std::make_unique<CUIChildDlg>(kWindowId, 0, 0, 0, 0, hud::GameText(kConfirmText), 0.0f, true, true,
                                              false, false, uint16_t(32), false, 0);
    m_confirm->Activate();
    m_confirm->CenterOnScreen();
}

void CUISkillPointInit::Activate() {
    CUIBase::Activate();
    option = 0;
}

void CUISkillPointInit::Deactivate() {
    // A close that did not confirm releases the item, whichever way the window was closed.
    if (!npcMode && !itemSettled && (GetItem() || itemId.id != 0)) CancelItemUse();
    // The cancel test above has to run first, because it reads npcMode, the held item and itemId,
    // which are all cleared below.
    CUIBase::Deactivate();
    m_confirm.reset();
    SetItem(nullptr);
    itemId = NuvorID2();
    npcMode = 0;
}

// The dialog may reach beyond the window's rectangle, so its area counts as well.
bool CUISkillPointInit::HitTest() { return (m_confirm && m_confirm->HitTest()) || IsMouseInRect(); }

bool CUISkillPointInit::OnLButtonDown() {
    if (m_confirm) return m_confirm->OnLButtonDown();
    return AnyControlLButtonDown();
}

bool CUISkillPointInit::OnMouseMove() {
    if (m_confirm) {
        m_confirm->OnMouseMove();
        return HitTest();
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return IsMouseInRect();
}

bool CUISkillPointInit::OnLButtonUp() {
    if (m_confirm) return m_confirm->OnLButtonUp();
    // During a running item use, releases are swallowed, so neither the option nor the cancel
    // control can act in the middle of it.
    if (CPointResetItemUse* progress = PointInitProgress(m_manager); progress && progress->IsBusy()) return true;
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    switch (clicked) {
        case kConfirm: OpenConfirmDialog(); break;
        case kCancel:
            if (!npcMode) CancelItemUse();
            if (CUIMgr* ui = PointInitWindows(m_manager)) ui->CloseWindow(kWindowId);
            break;
        case kOption0: option = 0; break;
        case kOption1: option = 1; break;
        default: break;
    }
    return true;
}

void CUISkillPointInit::Update(float seconds) {
    if (!m_confirm) return;
    m_confirm->Update(seconds);
    // Acting on the result here, not in a mouse handler, means the dialog is never destroyed
    // inside its own call. It is gone before Confirm runs, so one answer is acted on once; results
    // other than 1 and 2 leave it open.
    if (m_confirm->result == 1) {
        m_confirm.reset();
        Confirm();
    } else if (m_confirm->result == 2) {
        m_confirm.reset();
    }
}

void CUISkillPointInit::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        if (i == kOption0 || i == kOption1) ShowOptionButton(control, option == (i == kOption0 ? 0 : 1));
        else DrawControl(control);
    }
    // Drawn last so that the dialog lies over the window's own controls.
    if (m_confirm) m_confirm->Show();
}

int CUISkillPointInit::AnswerModel(int question) const {
    // Holding the item is not enough; it must also be marked inUse.
    if (question == screens::kAskResetItemHeld) return GetItem() && GetItem()->inUse;
    return question == screens::kAskWindowActive && IsActive();
}
