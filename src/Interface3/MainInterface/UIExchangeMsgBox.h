#pragma once
// Window 365, laid out by "08_MSGBOX.ui": the confirmation of an exchange send, with the button that
// opens the exchange's web page in the user's browser.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIExchangeMsgBox : public CUIBase {
public:
    static constexpr int kWindowId = screens::kExchangeBoxWindow;
    static constexpr int kControlCount = 4;
    static constexpr uint32_t kSendGuardMs = 3000;
    // The deployment's https address of the exchange shop; the page is "/Exchange/Exchange.html" on it.
    static constexpr const char* kPageHostVariable = "ExchangePageHost";
    enum Control { kWebPage = 0, kSend = 1, kCancel = 2, kMessage = 3 };
    explicit CUIExchangeMsgBox(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    bool IsLaidOutAsExpected() const { return int(GetControlCount()) == kControlCount; }
    // The page's address on an https host; empty for any other.
    static std::string PageAddress(const std::string& host);

    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Show() override;

    uint32_t lastSendTime = 0;

private:
    CUIMgr* m_manager;
};
