#pragma once
// The login flow's state that the login and gate messages read and write: the login values, the
// current frame and sheet, and the sheets of the login road.
#include "Sheet3/ServerItem.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LoginSheetClass3;
class SelectPlayerSheetClass3;
class PlayerCreateSheet;

// A secret typed by the user: kept only until the request that carries it is built, and wiped
// from memory when cleared or destroyed.
class SecretText {
public:
    SecretText() = default;
    ~SecretText() { Clear(); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    void Set(const char* text);
    void Clear();
    const char* Get() const { return m_text.c_str(); }
    bool Empty() const { return m_text.empty(); }

private:
    std::string m_text;
};

// Overwrites bytes so that the compiler cannot drop the store.
void WipeBytes(void* bytes, size_t count);

struct LoginValues {
    static constexpr size_t kLoginKeyMax = 36;
    static constexpr size_t kAccountIdMax = 20;
    static constexpr size_t kNationCodeMax = 2;

    std::string loginKey;       // session key of the web login; never logged or shown
    int32_t accountNumber = 0;
    std::string accountId;
    SecretText password;        // wiped once the account login request is built
    SecretText secondText;      // the login window's second field, wiped once sent
    std::string nationCode;
    std::string clientVersion;
    uint8_t testFlag = 0;
    CServerItem server;         // the chosen server-list entry
    uint8_t gateLoginFlag = 0;
    int32_t link3LoginMark = 0;
    int32_t serverEntryValue = 0;
    int32_t enterGateValue = 0;
};

// Frame kinds and sheet ids of the login road.
enum : int { kLoginFrameNone = 0, kLoginFrameSystem = 2, kLoginFrameGame = 3, kLoginFrameGate = 5 };
enum : int {
    kSheetLogin = 1,
    kSheetSelectPlayer = 6,
    kSheetServerSelect = 8,
    kSheetPlayerCreate = 9,
    kSheetRaceClass = 10,
};

class CLoginFlow : public Singleton<CLoginFlow> {
public:
    CLoginFlow();
    virtual ~CLoginFlow();

    LoginValues values;

    int frameKind = kLoginFrameNone;
    int currentSheet = 0;
    // The last sheet and frame the flow was asked for (the frame manager carries them out).
    int requestedSheet = 0;
    int requestedFrame = 0;
    virtual void RequestSheet(int sheetId) { requestedSheet = sheetId; }
    virtual void RequestFrame(int kind) { requestedFrame = kind; }

    bool IsGateFrame() const { return frameKind == kLoginFrameGate; }
    bool IsSystemFrame() const { return frameKind == kLoginFrameSystem; }

    // Sheets of the current frame; null when absent.
    std::unique_ptr<LoginSheetClass3> loginSheet;
    std::unique_ptr<SelectPlayerSheetClass3> selectSheet;
    std::unique_ptr<PlayerCreateSheet> createSheet;
    LoginSheetClass3* GetLoginSheet() const { return loginSheet.get(); }
    SelectPlayerSheetClass3* GetSelectSheet() const { return selectSheet.get(); }
    PlayerCreateSheet* GetCreateSheet() const { return createSheet.get(); }

    // The gate frame's error box for a result code; the codes shown are kept.
    virtual void ShowGateError(int code) { gateErrors.push_back(code); }
    std::vector<int> gateErrors;
};
