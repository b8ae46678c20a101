#pragma once
// The login sheet of the system frame (sheet 1): the login window and the security-code window,
// the error popup, the web login's security-code request and the texts of every login result;
// also the account login of the account link and its wait display.
#include "Frame/SheetManager.h"
#include "Network/LoginScreens.h"
#include "app/ServerItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIBase;
class CUIChildDlg;
class CUILogin;
class CUILoginSafe;
class CUILoginPop;
class SystemDocFrameClass2;

// The start of every web address of the login flow: "https" followed by the login address from
// its first ":" on (login requests always go over https); empty when the address has no ":".
std::string LoginBaseAddress();

class LoginSheetClass3 : public SheetClass, public AccountLogin {
public:
    static constexpr int kLoginWindow = 242;
    static constexpr int kSecondLoginWindow = 243;
    static constexpr int kDuplicateLoginDialog = 134;
    // SendCodeRequest: a transport failure (its box is shown), an empty answer.
    static constexpr int kCodeRequestFailed = -100001;
    static constexpr int kEmptyAnswer = 4636;

    explicit LoginSheetClass3(int sheetId = SHEET_LOGIN, SystemDocFrameClass2* frame = nullptr);
    ~LoginSheetClass3() override;

    void Enter() override;
    uint16_t Update(double stepSeconds) override;
    void Render(double stepSeconds) override;
    bool OnKeyDown(uintptr_t wParam, intptr_t lParam) override;
    bool OnKeyUp(uintptr_t wParam, intptr_t lParam) override;
    bool OnChar(uintptr_t wParam, intptr_t lParam) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;

    // Shows the code window for 243 and the login window for any other id.
    void ShowLoginWindow(int windowId);
    // The security-code request: 0 a code was sent, -201/-202 none is needed, 2/-205 back to the
    // login window, any other value an error code.
    int SendCodeRequest();
    // The code request's address and body for the debug display; the password shows as "***".
    bool BuildSendCodeRequestText(std::string& out) const;
    // The popup texts of a login result (web login and code window); -202/-201, -99 and -23 act.
    void ShowLoginError(int32_t code) override;
    void ShowTokenLoginError(int32_t code);
    void ShowHttpError(int32_t code);
    // The dialog shown when the account is logged in elsewhere; OK removes that login (and, for the
    // token logins, logs in again), Cancel ends a token login.
    void ShowDuplicateLoginDialog();
    CUIChildDlg* GetDuplicateLoginDialog() const { return m_duplicate.get(); }
    // Answering the kind-68 box with OK: the account's old login is removed and the login runs again.
    void RetryChannelLogin();

    CUILogin* GetLoginWindow() const { return m_login.get(); }
    CUILoginSafe* GetCodeWindow() const { return m_code.get(); }
    CUIBase* GetCurrentWindow() const { return m_current; }
    CUILoginPop* GetPopup() const { return m_popup.get(); }
    void ClosePopup();

    // One row of an error table: the game texts of lines 1 and 2 (0: none), a caption and a link.
    struct ErrorRow {
        int code;
        int line1;
        int line2;
        int caption;
        const char* linkSetting;  // the setting naming the link page, or null
    };
    static const ErrorRow* FindLoginErrorRow(int32_t code);
    static const ErrorRow* FindTokenErrorRow(int32_t code);

    // Builds and sends the account login; the password is wiped from memory once built.
    bool SendAccountLogin() override;
    bool SendAccountAuth();
    void OnAccountLoginAnswer(int32_t result) override;
    void OnAuthAnswer(int32_t accountNumber, const std::string& loginKey, int32_t mark) override;
    void OnCodeAccepted() override { popupOpen = false; }
    void LeaveForServerChoice() override { currentWindow = 0; }

    // Wait queue display.
    void StartWait(uint8_t code, int32_t value) override;
    bool IsWaitShown() const override { return waitOpen; }
    void ShowWaitMessage(int code) override;
    void UpdateWait(int32_t value) override;
    static int WaitMessageText(int code);

    // Shows the popup with up to three lines (and a link for the login table); fit: long lines
    // continue in the next row.
    void ShowPopup(std::string line1, std::string line2, std::string line3, const std::string& link, int caption,
                   bool fit);

    int currentWindow = kLoginWindow;
    bool popupOpen = false;
    bool messageBoxOpen = false;
    int timerRestarts = 0;

    bool waitOpen = false;
    int32_t waitKept = 0;
    int32_t waitRemainingSeconds = 0;
    int waitMessageText = 0;

private:
    [[maybe_unused]] SystemDocFrameClass2* m_frame;  // the owning frame, kept as given
    std::unique_ptr<CUILogin> m_login;
    std::unique_ptr<CUILoginSafe> m_code;
    CUIBase* m_current = nullptr;
    std::unique_ptr<CUILoginPop> m_popup;
    std::unique_ptr<CUIChildDlg> m_duplicate;

    void CreateDuplicateLoginDialog();
    void UpdateDuplicateLoginDialog();
};
