/*
 * Implements two small windows, a help picture that its close button dismisses and a notice that
 * leads to the character window. The notice takes its place from the main chat window, so
 * PlaceAboveChat runs again whenever it is activated, reset or the resolution changes. Both
 * windows close through the manager they were built with, or the global one if that is null.
 */
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIKeyHelp.h"
#include "Interface3/MainInterface/UILevelUp.h"

namespace {

CUIMgr* HelpWindowUi(CUIMgr* manager) { return manager ? manager : CUIMgr::GetInstance(); }

}  // namespace

CUIKeyHelp::CUIKeyHelp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Key_Help.ui");
    // Another control count means kClose may point at a different control, so the window is kept
    // from opening.
    if (GetControlCount() != kControls) SetOpenable(false);
}

bool CUIKeyHelp::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    if (clicked == kClose) {
        hud::PlayUiSound("click.wav");
        if (CUIMgr* ui = HelpWindowUi(m_manager)) ui->CloseWindow(kWindowId);
    }
    return true;
}

CUILevelUp::CUILevelUp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_UP.ui");
    m_layoutX = kLeft;
    m_layoutY = 0;
    ApplyAnchor(6);
    PlaceAboveChat();
}

void CUILevelUp::PlaceAboveChat() {
    CUIMgr* ui = HelpWindowUi(m_manager);
    auto* chats = ui ? dynamic_cast<CUIChatWindow2Mgr*>(ui->FindWindowById(CUIChatWindow2Mgr::kWindowId)) : nullptr;
    CUIChatWindow2* main = chats ? chats->GetMainChatWindow() : nullptr;
    // Without a main chat window there is nothing to stand on, so the last offsets are anchored
    // again.
    if (!main) {
        ApplyAnchor(m_anchorKind);
        return;
    }
    m_width = m_layoutWidth;
    m_height = m_layoutHeight;
    m_layoutX = kLeft;
    // Twenty above the main chat window's top, wherever it stands: its height alone put the notice over
    // the chat's tabs when the window stands above the bottom quick-slot bar, as it does in the game.
    m_layoutY = GetScreenHeight() - main->GetY() + kAboveChat;
    // With a screen 768 high and the chat's top at 500, the offset is 768 - 500 + 20 = 288. The
    // anchor has to be applied before m_x and m_y are read.
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
    UpdateChildPositions();
}

void CUILevelUp::Activate() {
    PlaceAboveChat();
    CUIBase::Activate();
}

bool CUILevelUp::OnLButtonUp() {
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    if (clicked == 0) {
        hud::PlayUiSound("click.wav");
        if (CUIMgr* ui = HelpWindowUi(m_manager)) {
            ui->OpenWindow(kCharacterWindow, 0);
            ui->CloseWindow(kWindowId);
        }
    }
    return true;
}
