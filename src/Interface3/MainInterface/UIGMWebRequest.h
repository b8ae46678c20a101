#pragma once
// Window 31, laid out by "GM_Help.ui" (exactly 3 controls: 0 title bar, 1 close, 2 the box that marks
// the page's area). Opening the window shows its page in a web view over control 2's rectangle
// (CGMWebBrowser); where no view can be made (no display, no web engine, no sandbox for it) the
// address goes to the user's web browser instead (http and https only) and the page area says so. Without a stored address it is the FAQ board of
// the game's web service for the current account, character and server; a stored address serves one
// opening.
#include "Interface/UIBase.h"
#include "Interface3/Consign/WebBrowser.h"

#include <memory>
#include <string>

class CUIMgr;

class CUIGMWebRequest : public CUIBase {
public:
    static constexpr int kWindowId = 31;
    static constexpr int kControlCount = 3;
    // Where the FAQ board lives (scheme and host, e.g. "https://www.example.com"): a deployment
    // setting.
    static constexpr const char* kHelpSiteVariable = "GMHelpSite";
    static constexpr const char* kFaqPath = "/customboard/faq_list.asp";

    explicit CUIGMWebRequest(CUIMgr* manager);
    ~CUIGMWebRequest() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SetUrl(const std::string& address) { m_url = address; }
    // The address of the next opening, in place of the FAQ board.
    void SetCustomAddress(const std::string& address) {
        m_hasUrl = true;
        SetUrl(address);
    }
    bool HasUrl() const { return m_hasUrl; }
    bool IsBrowserShown() const { return m_browserShown; }
    const CGMWebBrowser* GetBrowser() const { return m_browser.get(); }
    // The FAQ board of the account, character and server (values percent-encoded); empty without a
    // site setting.
    static std::string FaqAddress(const std::string& site, const std::string& account,
                                  const std::string& character, int serverNumber);
    // The address the next opening shows.
    std::string PageAddress() const;

    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return IsMouseInRect(); }
    // The window's images and controls; a page the window could not show gets its note in the page
    // area.
    void Show() override;
    // The note shown, null while the page shows (or before the first opening).
    const char* Note() const { return m_note; }
    static constexpr const char* kHandedNote = "This page cannot be shown in the game here. It is open in your web browser.";
    static constexpr const char* kNoBrowserNote = "This page cannot be shown in the game here, and no web browser could be started for it.";
    static constexpr const char* kNoPageNote = "There is no page to show.";

private:
    CUIMgr* m_manager;
    bool m_hasUrl = false;
    std::string m_url;
    std::unique_ptr<CGMWebBrowser> m_browser;
    bool m_browserShown = false;
    int m_browserRect[4] = {0, 0, 0, 0};
    const char* m_note = nullptr;
    // Centred in the page area, broken into lines at words.
    static constexpr int kNoteAlignment = 3;
    int m_dragX = 0, m_dragY = 0;
};
