/*
 * Asks through a message box whether to open the item mall and, once that is confirmed, hands a
 * page address to the platform's browser call. Activating the window raises the box; OpenMallPage
 * is a separate step that receives whatever address the box carried. The mall site is read from a
 * console variable at that moment, and it decides both which carried address is accepted and which
 * login page is built otherwise.
 */
#include "Interface3/Character/WebMallCall.h"

#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/CommWebPageCall.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Process.h"
#include "tables/TextMgr.h"

namespace {

std::string MallSite() {
    const char* site = GetCVarString(kMallPageVariable);
    return site ? site : "";
}

// "https://host" and what follows up to the path; empty for anything else.
std::string HttpsHost(const std::string& address) {
    static const std::string scheme = "https://";
    if (address.compare(0, scheme.size(), scheme) != 0) return std::string();
    // Without any of the three marks end is npos and substr keeps the whole address, so a bare
    // host equals the same host followed by a path.
    const size_t end = address.find_first_of("/?#", scheme.size());
    return address.substr(0, end);
}

}  // namespace

void CWebMallCall::Activate() {
    if (m_active) return;
    CUIBase::Activate();
    ShowMallPrompt();
}

void CWebMallCall::ShowMallPrompt() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    if (boxes->HasBoxOfKind(kBoxKind)) boxes->CloseBoxes(kWindowId, kBoxKind, false);
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* question = texts ? texts->GetText(kQuestionText) : nullptr;
    if (CUIMsgBox* box = boxes->ShowMsgBox(kWindowId, kBoxKind, 0, 0, 0, 0, 0, 0, question ? question : "", true, true))
        box->PlaceAboveCentre();
}

std::string CWebMallCall::MallPageAddress(const std::string& mallSite, const std::string& accountId) {
    return CCommWebPageCall::LoginPageAddress(mallSite, "", accountId);
}

void CWebMallCall::OpenMallPage(const char* address) {
    const std::string site = MallSite();
    std::string page;
    // A box's own address is taken only when it is a page of the mall's own https site.
    const std::string host = HttpsHost(site);
    // The empty host must be ruled out first: two addresses that are not https both reduce to an
    // empty string and would compare equal.
    if (address && *address && !host.empty() && HttpsHost(address) == host) page = address;
    else page = MallPageAddress(site, ClientLoginInfo.LoginId);
    if (page.empty() || !plat::OpenWebPage(page)) DeveloperTrace("item mall: no https mall page to open");
}
