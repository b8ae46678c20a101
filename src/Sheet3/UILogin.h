#pragma once
// The login sheet's own windows: the ID-and-password window (242), the security-code window (243)
// and the message popup (509). The sheet owns, feeds and draws them; they are not windows of the
// window manager. The login window keeps the last ID in "\ID.dat" under the data root.
#include "Interface/UIBase.h"
#include "utility/SecretText.h"

#include <cstdint>
#include <memory>
#include <string>

class LoginSheetClass3;
class CUIControlButton;

class CUILogin : public CUIBase {
public:
    static constexpr int kWindowId = 242;
    static constexpr int kMaxIdBytes = 32;
    static constexpr int kMaxPasswordBytes = 32;
    static constexpr const char* kLayout = "Login_safe.ui";
    static constexpr const char* kIdFile = "\\ID.dat";
    // LOGIN_INFO_DEBUG: the button that writes the request texts (its place on the screen), and its file
    // in the current folder.
    static constexpr int kDebugButtonX = 100;
    static constexpr int kDebugButtonY = 80;
    static constexpr const char* kDebugRequestFile = "DebugLoginServerAddress.txt";

    CUILogin(LoginSheetClass3* owner, int x, int y, int w, int h);
    ~CUILogin() override;
    // Whether its layout gave the window its login button and both boxes: without them nobody can
    // log in.
    bool IsUsable() const { return m_usable; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;

    void ResetInput();
    // The ID and password boxes' texts into the typed ID and password (when the boxes exist).
    void ReadInputBoxes();
    // The ID file: a 32-bit little-endian length and that many characters.
    bool LoadSavedId();
    bool SaveId();
    // A file at the ID file's place that is not such a record: renamed to "<name>.unread" and reported.
    static void SetAsideIdFile(const std::string& path, int32_t size);
    void OnEnterKey();
    void OpenHomePage();

    // The login button and Enter: checks the typed ID and password, then the security-code request
    // decides between the code window and the logins.
    void TryLogin();
    // The plain login without a security code.
    void WebLogin();
    // The login with fixed service values, to its own configured address.
    void FixedLogin();
    // Removes an existing login of the account on the service.
    void RemoveLogin();
    // The token logins from the web portal's values (token mode): the first one runs once a run,
    // from the first update; the retry after a duplicate login runs when forced or on its first
    // call. The channel login runs after the player confirmed its retry box.
    void TokenLoginJp();
    void TokenLoginKr(bool force);
    void ChannelLogin(bool force);
    // Lets the once-a-run logins run again (a new run of the login).
    static void ResetTokenLogins();
    // Where the web portal leaves the token values.
    static constexpr const char* kJpTokenKey = "Software\\Microsoft\\Internet Explorer\\InternetRegistry\\Kavel_JPN";
    static constexpr const char* kKrTokenKey = "Software\\Microsoft\\Internet Explorer\\InternetRegistry\\Kavel_KOR";
    static constexpr const char* kChannelTokenKey =
        "Software\\Microsoft\\Internet Explorer\\InternetRegistry\\Kavel_USA_Yoxa";
    static constexpr int kTokenUnreadable = -998878;
    static constexpr int kTokenEmpty = -998879;
    static constexpr size_t kTokenBufferSize = 1024;
    static constexpr size_t kChannelTokenBufferSize = 256;
    // The login request's address and body for the debug display; the password shows as "***".
    bool BuildLoginRequestText(std::string& out) const;
    // The ID file's full path under the data root.
    static std::string IdFilePath();
    // Reads a login answer: the login values and the change to the server choice; false (with the
    // error text 20005 shown) when it holds no key or no account number.
    static bool ParseLoginAnswer(const char* answer, bool codeWindow, LoginSheetClass3* sheet);

    std::string typedId;
    SecretText typedPassword;
    bool rememberId = false;
    std::string gameToken;
    std::string vector;

private:
    // Posts one login request (address and body) and acts on the answer as the plain login does.
    void PostLogin(const std::string& address);
    // Reads gameToken and vector from a key; false (its box shown) when a value is unreadable or
    // empty. A missing key leaves both empty and is no failure.
    bool ReadTokens(const char* keyPath);
    // The token authentication: true with LoginId set from the answer.
    bool TokenAuth(const std::string& address, bool setTypedId);
    // The token login request and its answer (the second field tells a refusal).
    void TokenLogin(const std::string& address);
    std::string LoginBody() const;

    // LOGIN_INFO_DEBUG's button: writes the two request texts to DebugLoginServerAddress.txt.
    void WriteDebugRequestTexts() const;
    bool DebugButtonTakes(bool up);

    LoginSheetClass3* m_owner;
    std::string m_answer;
    bool m_usable = false;
    std::unique_ptr<CUIControlButton> m_debugButton;
};

class CUILoginSafe : public CUIBase {
public:
    static constexpr int kWindowId = 243;
    static constexpr int kCodeLength = 6;
    static constexpr const char* kLayout = "Login_2.ui";

    CUILoginSafe(LoginSheetClass3* owner, int x, int y, int w, int h);

    void StartCountdown();
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    // The login with the security code; with checkExpiry a code older than its lifetime is refused.
    void SafeLogin(bool checkExpiry);
    // The seconds the window shows: the lifetime less the wall time since the countdown began.
    int RemainingSeconds() const;

    std::string code;
    float codeLifetime = 180.0f;
    float resendInterval = 30.0f;
    float elapsed = 0.0f;
    float startTime = 0.0f;

private:
    LoginSheetClass3* m_owner;
};

class CUILoginPop : public CUIBase {
public:
    static constexpr int kWindowId = 509;
    static constexpr const char* kLayout = "Login_pop.UI";

    CUILoginPop(CUIBase* owner, int x, int y, int w, int h, bool showLinkButton);

    void SetLink(const char* text, int length, bool addTerminator);
    // Rows 0 to 3 set the text rows; a row above 3 sets the link button's caption.
    void SetLine(const std::string& text, int row);
    void CenterOnScreen();
    void OpenLink();
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override { m_active = false; }

    int GetResult() const { return m_result; }
    const std::string& GetLink() const { return m_link; }
    const std::string& GetLine(int row) const { return m_lines[row < 0 || row > 4 ? 4 : row]; }

private:
    [[maybe_unused]] CUIBase* m_owner;  // the login window, kept as given
    int m_result = -1;
    bool m_hasLink = false;
    std::string m_link;
    std::string m_lines[5];
};
