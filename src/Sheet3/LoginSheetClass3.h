#pragma once
// The login sheet of the system frame: the account login of the account link, its windows, the
// server list and the wait display.
#include "Frame/SheetManager.h"
#include "Sheet3/ServerItem.h"

#include <cstdint>
#include <string>
#include <vector>

class LoginSheetClass3 : public SheetClass {
public:
    static constexpr int kLoginWindow = 242;
    static constexpr int kSecondLoginWindow = 243;
    static constexpr int kAccountLoginSize = 91;
    static constexpr int kAccountAuthSize = 127;

    LoginSheetClass3() : SheetClass(SHEET_LOGIN) {}
    ~LoginSheetClass3() override = default;

    // Builds and sends the account login; the password is wiped from memory once built.
    bool SendAccountLogin();
    bool SendAccountAuth();
    void OnAccountLoginAnswer(int32_t result);
    void OnAuthAnswer(int32_t accountNumber, const std::string& loginKey, int32_t mark);
    virtual void ShowLoginError(int32_t code) { loginErrors.push_back(code); }

    // Wait queue display.
    void StartWait(uint8_t code, int32_t value);
    void ShowWaitMessage(int code);
    void UpdateWait(int32_t value);
    static int WaitMessageText(int code);

    int currentWindow = kLoginWindow;
    bool popupOpen = false;
    bool messageBoxOpen = false;
    int timerRestarts = 0;
    std::vector<int32_t> loginErrors;

    // The server-select window's list.
    std::vector<CServerItem> servers;
    int serverListRefreshes = 0;

    bool waitOpen = false;
    int32_t waitKept = 0;
    int32_t waitRemainingSeconds = 0;
    int waitMessageText = 0;
};
