#pragma once
// Window 535: asks through a message box whether to open the account web page in the browser, and
// opens it when the player confirms.
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

class CCommWebPageCall : public CUIBase {
public:
    static constexpr int kWindowId = 535;
    static constexpr int kBoxKind = 85;
    static constexpr int kQuestionText = 1700034;
    explicit CCommWebPageCall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

    void Activate() override;
    void Deactivate() override;
    // The confirmed box: the account page opens in the browser and the window closes.
    void OpenWebPage();
    // The account page of the login: the portal's secure page, then the path and the account id
    // percent-encoded; empty when the portal page is not an https address.
    static std::string AccountPageAddress(const std::string& portalPage, const std::string& accountId);
    // The web login page of a secure site: the site, the login path and "?", the query before the
    // id, then "id=" and the account id percent-encoded; empty when the site is not an https address.
    static std::string LoginPageAddress(const std::string& site, const std::string& queryBeforeId,
                                        const std::string& accountId);

private:
    CUIMgr* m_manager;
};
