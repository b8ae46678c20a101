/*
 * Runs a window whose page area is a web view: each opening makes a fresh browser, picks an
 * address and tries to show it over the layout's page box. If that fails, a web address goes to
 * the user's own browser and m_note names the outcome, which Show prints in the page area.
 * m_browserShown and m_note carry the result from opening to drawing and closing.
 */
#include "Interface3/MainInterface/UIGMWebRequest.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Http.h"
#include "platform/Process.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <cstdio>

// Stops at the first step that fails; the view has to exist before it is attached to the main
// window and given a page. Create gets y ahead of x. A negative Navigate result counts as failure.
bool CGMWebBrowser::Open(const std::string& address, int x, int y, int width, int height) {
    m_address = address;
    if (!Create(y, x, width, height)) return false;
    if (!AttachToWindow(plat::MainWindow::NativeHandle())) return false;
    SetBars(0, 0, 0, 0, 0);
    return Navigate(address.c_str(), 0, nullptr, nullptr, 0) >= 0;
}

CUIGMWebRequest::CUIGMWebRequest(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GM_Help.ui");
    // Controls are addressed by fixed index from here on, so a layout with another count makes the
    // window unopenable.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

CUIGMWebRequest::~CUIGMWebRequest() {
    if (m_browser) m_browser->Quit();
    m_browser.reset();
}

// Names are percent-encoded so that a character such as & cannot split the query: a character
// named A&B on server 3 ends the address with char_name=A%26B&serverid=3.
std::string CUIGMWebRequest::FaqAddress(const std::string& site, const std::string& account,
                                        const std::string& character, int serverNumber) {
    if (site.empty()) return {};
    return site + kFaqPath + "?strid=" + plat::PercentEncode(account) + "&char_name=" +
           plat::PercentEncode(character) + "&serverid=" + std::to_string(serverNumber);
}

std::string CUIGMWebRequest::PageAddress() const {
    // A stored address wins even when it is empty; otherwise a missing site setting or player
    // turns into an empty string.
    if (m_hasUrl) return m_url;
    const char* site = GetCVarString(kHelpSiteVariable);
    return FaqAddress(site ? site : "", ClientLoginInfo.LoginId, g_pPlayerEntity ? g_pPlayerEntity->GetName() : "",
                      int(ClientLoginInfo.ChosenServer.serverNo));
}

void CUIGMWebRequest::Activate() {
    if (m_browser) m_browser->Quit();
    m_browser.reset();
    // Without a box at control 2 the rectangle keeps its previous values, zeros at first.
    if (CUIControlBase* area = GetControl(2); area && area->GetType() == CUIControlBase::kBox) {
        m_browserRect[0] = area->GetX();
        m_browserRect[1] = area->GetY();
        m_browserRect[2] = area->GetWidth();
        m_browserRect[3] = area->GetHeight();
    }
    m_browser = std::make_unique<CGMWebBrowser>();
    const std::string address = PageAddress();
    // Cleared before the attempt, so Note() returns null once a page shows.
    m_note = nullptr;
    if (!m_browser->Open(address, m_browserRect[0], m_browserRect[1], m_browserRect[2], m_browserRect[3])) {
        m_browserShown = false;
        // No page can be shown in the game here: the user's own browser gets the address, and the
        // page area says so.
        if (!plat::IsWebViewAddress(address)) {
            DeveloperTrace("help page: no http or https address to open");
            m_note = kNoPageNote;
            return;
        }
        std::string why = plat::WebViewsUnavailableReason();
        if (why.empty()) why = "the web view could not be made";
        const bool handed = plat::OpenWebPage(address);
        // Four numbers of at most 11 characters and the fixed text come to 73 characters, so the
        // line fits.
        char line[96];
        std::snprintf(line, sizeof line, "help page: not shown at %d,%d %dx%d, ", m_browserRect[0], m_browserRect[1],
                      m_browserRect[2], m_browserRect[3]);
        DeveloperTrace((line + std::string(handed ? "handed to the web browser: " : "no web browser for it: ") + why).c_str());
        m_note = handed ? kHandedNote : kNoBrowserNote;
        return;
    }
    // The view is a window of its own over the game's: the game's frame goes on beneath it.
    m_browser->SetVisible(1);
    m_browserShown = true;
    char line[96];
    std::snprintf(line, sizeof line, "help page: shown at %d,%d %dx%d", m_browserRect[0], m_browserRect[1],
                  m_browserRect[2], m_browserRect[3]);
    DeveloperTrace(line);
}

// After a failed opening only the stored address is dropped; the unused browser object stays until
// the next Activate or the destructor. A shown view is hidden and quit before it is released.
void CUIGMWebRequest::Deactivate() {
    if (!m_browser) return;
    if (!m_browserShown) {
        m_hasUrl = false;
        return;
    }
    m_browser->SetVisible(0);
    m_browserShown = false;
    m_browser->Quit();
    m_browser.reset();
    m_hasUrl = false;
}

void CUIGMWebRequest::SetRect(int x, int y, int width, int height) {
    SetRectAndAnchor(x, y, width, height, true);
    UpdateChildPositions();
    if (m_browser && m_browser->SetRect(y, x, width, height) < 0) m_browserShown = false;
}

void CUIGMWebRequest::Show() {
    ShowImagesAndControls();
    if (m_browserShown || !m_note) return;
    CUIControlBase* area = GetControl(2);
    FontClass* fonts = FontClass::GetInstance();
    if (!area || !fonts) return;
    const int x = area->GetX(), y = area->GetY();
    // The text rectangle takes right and bottom edges, not sizes: a box at 10,20 of 300x200 gives
    // 10,20,310,220.
    fonts->DrawText(FontClass::GetFontIndexBySize(0, false), {x, y, x + area->GetWidth(), y + area->GetHeight()},
                    kNoteAlignment, 0xFFFFFFFFu, 2, 1, m_note);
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
