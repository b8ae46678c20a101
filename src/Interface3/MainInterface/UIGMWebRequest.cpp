#include "Interface3/MainInterface/UIGMWebRequest.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/ClientLoginInfo.h"
#include "app/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Http.h"
#include "platform/Process.h"

bool CGMWebBrowser::Open(const std::string& address, int, int, int, int) {
    m_address = address;
    return plat::OpenWebPage(address);
}

CUIGMWebRequest::CUIGMWebRequest(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GM_Help.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

CUIGMWebRequest::~CUIGMWebRequest() {
    if (m_browser) m_browser->Quit();
}

std::string CUIGMWebRequest::FaqAddress(const std::string& site, const std::string& account,
                                        const std::string& character, int serverNumber) {
    if (site.empty()) return {};
    return site + kFaqPath + "?strid=" + plat::PercentEncode(account) + "&char_name=" +
           plat::PercentEncode(character) + "&serverid=" + std::to_string(serverNumber);
}

std::string CUIGMWebRequest::PageAddress() const {
    if (m_hasUrl) return m_url;
    const char* site = GetCVarString(kHelpSiteVariable);
    return FaqAddress(site ? site : "", ClientLoginInfo.LoginId, g_pPlayerEntity ? g_pPlayerEntity->GetName() : "",
                      int(ClientLoginInfo.ChosenServer.serverNo));
}

void CUIGMWebRequest::Activate() {
    if (m_browser) m_browser->Quit();
    m_browser.reset();
    if (CUIControlBase* area = GetControl(2); area && area->GetType() == CUIControlBase::kBox) {
        m_browserRect[0] = area->GetX();
        m_browserRect[1] = area->GetY();
        m_browserRect[2] = area->GetWidth();
        m_browserRect[3] = area->GetHeight();
    }
    m_browser = std::make_unique<CGMWebBrowser>();
    const std::string address = PageAddress();
    m_browserShown = m_browser->Open(address, m_browserRect[0], m_browserRect[1], m_browserRect[2], m_browserRect[3]);
    if (!m_browserShown) DeveloperTrace("help page: no http or https address to open");
}

void CUIGMWebRequest::Deactivate() {
    if (!m_browser) return;
    if (!m_browserShown) {
        m_hasUrl = false;
        return;
    }
    m_browserShown = false;
    m_browser->Quit();
    m_browser.reset();
    m_hasUrl = false;
}

void CUIGMWebRequest::SetRect(int x, int y, int width, int height) {
    SetRectAndAnchor(x, y, width, height, true);
    UpdateChildPositions();
}

bool CUIGMWebRequest::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == 1) {
        hud::PlayUiSound("click.wav");
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    }
    return true;
}
