#include "Sheet3/LoginSheetClass3.h"

#include "Network/Disposer.h"
#include "Network/login_func.h"
#include "Sheet3/LoginFlowState.h"

#include <climits>
#include <cstring>

bool LoginSheetClass3::SendAccountLogin() {
    CLoginFlow* flow = CLoginFlow::GetInstance();
    CDisposer* core = CDisposer::GetInstance();
    if (!flow || !core) return false;
    LoginValues& v = flow->values;
    uint8_t block[kAccountLoginSize] = {};
    WriteTextField(block, 21, v.accountId);
    WriteTextField(block + 21, 51, v.password.Get());
    WriteTextField(block + 72, 3, v.nationCode);
    // block + 75: char[16], an empty text
    int result = core->SendProtocol(RCM_ACCOUNT_LOGIN, block, g_NullNuvorID2);
    // The password is needed for this one request only.
    WipeBytes(block, sizeof(block));
    v.password.Clear();
    return result == 0;
}

bool LoginSheetClass3::SendAccountAuth() {
    CLoginFlow* flow = CLoginFlow::GetInstance();
    CDisposer* core = CDisposer::GetInstance();
    if (!flow || !core) return false;
    LoginValues& v = flow->values;
    uint8_t block[kAccountAuthSize] = {};
    WriteTextField(block, 21, v.accountId);
    WriteTextField(block + 21, 51, v.secondText.Get());
    WriteTextField(block + 72, 3, v.nationCode);
    WriteTextField(block + 75, 31, v.clientVersion);
    block[106] = v.testFlag;
    // block + 107: char[16] empty text; block + 123: i32 0
    int result = core->SendProtocol(RCM_ACCOUNT_AUTH, block, g_NullNuvorID2);
    WipeBytes(block, sizeof(block));
    v.secondText.Clear();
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
    CLoginFlow* flow = CLoginFlow::GetInstance();
    if (!flow) return;
    flow->values.accountNumber = accountNumber;
    flow->values.loginKey = loginKey;
    flow->values.link3LoginMark = mark;
    flow->values.serverEntryValue = 0;
    flow->RequestSheet(kSheetServerSelect);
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
    waitKept -= value;
    if (waitKept < 0) waitKept = 0;
    if (value <= 0) return;
    int64_t seconds = int64_t(60 / value) * waitKept * 60;
    waitRemainingSeconds = seconds > INT32_MAX ? INT32_MAX : static_cast<int32_t>(seconds);
}
