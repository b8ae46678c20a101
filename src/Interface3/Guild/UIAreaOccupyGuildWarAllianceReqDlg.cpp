/*
 * Puts another guild's alliance request before the player and sends back the answer. The model's
 * change notice copies the asking guild's id and name from the shared board into the window, and a
 * release on accept or refuse replies with that kept id and then closes the window.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarAllianceReqDlg.h"

#include "Network/AreaOccupationMessages.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"
#include "Interface3/MainInterface/HudHelpers.h"

CUIAreaOccupyGuildWarAllianceReqDlg::CUIAreaOccupyGuildWarAllianceReqDlg(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GuildWar_Decision.ui");
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

void CUIAreaOccupyGuildWarAllianceReqDlg::SetRequest(uint32_t guild, const std::string& guildName) {
    // The id is stored before the text is tried, since the reply reads the id and works even if
    // the message control isn't a text box.
    m_guild = guild;
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kMessage)))
        text->SetText(guildName + hud::GameText(70304));
}

bool CUIAreaOccupyGuildWarAllianceReqDlg::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CUIAreaOccupyGuildWarAllianceReqDlg::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIAreaOccupyGuildWarAllianceReqDlg::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == kAccept || index == kRefuse) {
        areawar::ReplyAlliance(index == kAccept, m_guild);
        if (m_manager) m_manager->CloseWindow(kWindowId);
    }
    // A release on the message is consumed too, but it neither replies nor closes.
    return true;
}

void CUIAreaOccupyGuildWarAllianceReqDlg::OnModelChanged(int change) {
    if (change != areawar::kAllianceAsked) return;
    const AreaWarBoard::AllianceAsk& ask = GetAreaWarBoard().allianceAsk;
    SetRequest(ask.guild, ask.guildName);
}
