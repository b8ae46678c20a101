#include "Sheet3/LoginSheetClass3.h"

#include "Network/Disposer.h"
#include "Network/login_func.h"
#include "Frame/DocFrameManager.h"
#include "app/ClientLoginInfo.h"
#include "utility/SecretText.h"

#include <climits>
#include <cstring>

bool LoginSheetClass3::SendAccountLogin() {
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return false;
    CClientLoginInfo& v = ClientLoginInfo;
    uint8_t block[kAccountLoginSize] = {};
    WriteTextField(block, 21, v.LoginId);
    WriteTextField(block + 21, 51, v.LoginPassword.Get());
    WriteTextField(block + 72, 3, v.NationCode);
    // block + 75: char[16], an empty text
    int result = core->SendProtocol(RCM_ACCOUNT_LOGIN, block, g_NullNuvorID2);
    // The password is needed for this one request only.
    WipeBytes(block, sizeof(block));
    v.LoginPassword.Clear();
    return result == 0;
}

bool LoginSheetClass3::SendAccountAuth() {
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return false;
    CClientLoginInfo& v = ClientLoginInfo;
    uint8_t block[kAccountAuthSize] = {};
    WriteTextField(block, 21, v.LoginId);
    WriteTextField(block + 21, 51, v.LoginSecondText.Get());
    WriteTextField(block + 72, 3, v.NationCode);
    WriteTextField(block + 75, 31, v.ClientVersion);
    block[106] = static_cast<uint8_t>(v.TestClient);
    // block + 107: char[16] empty text; block + 123: i32 0
    int result = core->SendProtocol(RCM_ACCOUNT_AUTH, block, g_NullNuvorID2);
    WipeBytes(block, sizeof(block));
    v.LoginSecondText.Clear();
    return result == 0;
}

void LoginSheetClass3::OnAccountLoginAnswer(int32_t result) {
    if (currentWindow == kLoginWindow) {
        if (result != 0) {
            ShowLoginError(result);
            return;
        }
        popupOpen = false;
        currentWindow = kSecondLoginWindow;
    } else if (currentWindow == kSecondLoginWindow) {
        if (result != 0) {
            ShowLoginError(result);
            return;
        }
        ShowLoginError(-1002);
        ++timerRestarts;
    }
}

void LoginSheetClass3::OnAuthAnswer(int32_t accountNumber, const std::string& loginKey, int32_t mark) {
    ClientLoginInfo.AccountNo = accountNumber;
    ClientLoginInfo.LoginKey = loginKey;
    ClientLoginInfo.Link3LoginMark = mark;
    ClientLoginInfo.ServerEntryValue = 0;
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(SHEET_SELECT_SERVER);
}

int LoginSheetClass3::WaitMessageText(int code) {
    switch (code) {
        case 50: return 20040;
        case 52: return 20039;
        case 53: return 20041;
        default: return 20005;
    }
}

void LoginSheetClass3::ShowWaitMessage(int code) {
    messageBoxOpen = false;
    waitMessageText = WaitMessageText(code);
}

void LoginSheetClass3::StartWait(uint8_t code, int32_t value) {
    if (code != 37) {
        ShowWaitMessage(code);
        return;
    }
    waitOpen = true;
    waitKept = value;
    // A zero or negative place in the queue leaves nothing to wait for.
    waitRemainingSeconds = value > 0 ? value * (60 / value) * 60 : 0;
}

void LoginSheetClass3::UpdateWait(int32_t value) {
    // The value comes from the server: count in 64 bits so no pair of notices can overflow.
    int64_t kept = int64_t(waitKept) - int64_t(value);
    if (kept < 0) kept = 0;
    if (kept > INT32_MAX) kept = INT32_MAX;
    waitKept = static_cast<int32_t>(kept);
    if (value <= 0) return;
    int64_t seconds = int64_t(60 / value) * kept * 60;
    waitRemainingSeconds = seconds > INT32_MAX ? INT32_MAX : static_cast<int32_t>(seconds);
}
