/*
 * Activation puts up the question box and deactivation takes it down. The confirmed path builds an
 * https address from a console variable and the login id, gives it to the platform's browser call
 * and has the UI manager close the window later. The static address builders signal failure with
 * an empty string.
 */
#include "Interface3/MainInterface/CommWebPageCall.h"

#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Http.h"
#include "platform/Process.h"
#include "tables/TextMgr.h"

void CCommWebPageCall::Activate() {
    CUIBase::Activate();
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    // Clears a box left from an earlier activation, so activating twice does not stack two
    // questions.
    boxes->CloseBoxes(kWindowId, kBoxKind, true);
    CTextMgr* texts = CTextMgr::GetInstance();
    if (CUIMsgBox* box = boxes->ShowMsgBox(kWindowId, kBoxKind, 0, 0, 0, 0, 0, 0, texts ? texts->GetText(kQuestionText) : "",
                                           true, true))
        box->PlaceAboveCentre();
}

void CCommWebPageCall::Deactivate() {
    CUIBase::Deactivate();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(kWindowId, kBoxKind, true);
}

std::string CCommWebPageCall::LoginPageAddress(const std::string& site, const std::string& queryBeforeId,
                                               const std::string& accountId) {
    // The account id rides in the query: encoded, it cannot add parameters or leave the page.
    if (site.rfind("https://", 0) != 0) return std::string();
    // Trailing slashes go first, so a site stored with or without them gives the same single slash
    // before the path.
    std::string base = site;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/game/login/login.html?" + queryBeforeId + "id=" + plat::PercentEncode(accountId);
}

std::string CCommWebPageCall::AccountPageAddress(const std::string& portalPage, const std::string& accountId) {
    return LoginPageAddress(portalPage, "rt=BU&", accountId);
}

void CCommWebPageCall::OpenWebPage() {
    const char* portal = GetCVarString(kLoginPortalPageVariable);
    const std::string address = AccountPageAddress(portal ? portal : "", ClientLoginInfo.LoginId);
    // An empty address stops before the browser call. The window closes after a failure as well as
    // after a success.
    if (address.empty() || !plat::OpenWebPage(address)) DeveloperTrace("account page: no https portal page to open");
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}
