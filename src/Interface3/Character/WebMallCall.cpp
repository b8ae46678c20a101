#include "Interface3/Character/WebMallCall.h"

#include "app/ClientLoginInfo.h"
#include "platform/Process.h"

#include <string>

void CWebMallCall::OpenMallPage(const char* address) {
    std::string page = address && *address ? address : kMallLoginPage;
    // The default login page takes the account's name as its query.
    if (!address || !*address) page += "id=" + ClientLoginInfo.LoginId;
    plat::OpenWebPage(page);
}
