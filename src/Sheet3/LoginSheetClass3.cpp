/*
 * Runs the login screen: it sends the login requests, switches between the login window and the
 * code window, and turns result codes into popups or follow-up logins. Input is offered to the
 * popup first, then to the duplicate-login dialog, then to the current window, while drawing goes
 * the other way round so that the popup lies on top. Credentials and login results live in the
 * global ClientLoginInfo, whose TokenLogin flag changes request forms, error handling and whether
 * a refusal ends the client. The dialog's answer is not acted on when it is clicked but picked up
 * by the next Update.
 */
#include "Sheet3/LoginSheetClass3.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Sheet3/LoginAnswers.h"
#include "Sheet3/UILogin.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Http.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>

#include "Network/Disposer.h"
#include "Network/login_func.h"
#include "Frame/DocFrameManager.h"
#include "app/state/ClientLoginInfo.h"
#include "utility/SecretText.h"

#include <climits>
#include <cstring>

// Returns true only when the request function reported 0. Without a disposer nothing is sent and
// the password stays stored.
bool LoginSheetClass3::SendAccountLogin() {
    if (!CDisposer::GetInstance()) return false;
    CClientLoginInfo& v = ClientLoginInfo;
    // The leading :: is needed: the method of the same name would otherwise hide the free
    // function.
    const int result = ::SendAccountLogin(v.LoginId, v.LoginPassword.Get(), v.NationCode);
    // The password is needed for this one request only.
    v.LoginPassword.Clear();
    return result == 0;
}

bool LoginSheetClass3::SendAccountAuth() {
    if (!CDisposer::GetInstance()) return false;
    CClientLoginInfo& v = ClientLoginInfo;
    const int result = ::SendAccountAuth(v.LoginId, v.LoginSecondText.Get(), v.NationCode, v.ClientVersion,
                                         static_cast<uint8_t>(v.TestClient));
    // Cleared even when sending failed, so another attempt needs the text to be set again.
    v.LoginSecondText.Clear();
    return result == 0;
}

// The same answer means different things depending on currentWindow. A 0 in the first window moves
// on to the second; a 0 in the second shows the message of code -1002 and counts a timer restart.
// With any other window the answer is ignored.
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

// The values are stored before the server selection sheet is requested, so they are in place when
// it opens. Without a frame manager they are stored and no sheet is requested.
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

// Only code 37 opens the wait; other codes just choose a message. The division is done in
// integers: value 7 gives 7 * 8 * 60 = 3360 seconds, and the result cannot exceed 3600.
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

// Takes value off the kept number and recomputes the time from what is left. With 30 kept and a
// value of 5, 25 stay and the time becomes 12 * 25 * 60 = 18000 seconds.
void LoginSheetClass3::UpdateWait(int32_t value) {
    // The value comes from the server: count in 64 bits so no pair of notices can overflow.
    int64_t kept = int64_t(waitKept) - int64_t(value);
    if (kept < 0) kept = 0;
    if (kept > INT32_MAX) kept = INT32_MAX;
    waitKept = static_cast<int32_t>(kept);
    // Guards the division below. waitKept has already changed by now, but the remaining seconds
    // keep their last value.
    if (value <= 0) return;
    int64_t seconds = int64_t(60 / value) * kept * 60;
    waitRemainingSeconds = seconds > INT32_MAX ? INT32_MAX : static_cast<int32_t>(seconds);
}

// ---- the web login's sheet ----

namespace {

// Gives an empty string when the text manager or the text is absent, since building a std::string
// from a null pointer is undefined.
std::string Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

// Columns are the code, the texts of lines one and two, the caption text and the setting that
// holds a link. A 0 means no text, and a 0 caption falls back to the default in ShowPopup. Rows
// without a first line, such as -33, make ShowPopup close the old popup and open none.
constexpr LoginSheetClass3::ErrorRow kLoginErrors[] = {
    {-10001, 0, 0, 0, nullptr}, {-33, 0, 0, 0, nullptr},       {-1011, 20037, 0, 0, nullptr},
    {-1002, 20023, 0, 0, nullptr}, {-1001, 20022, 0, 0, nullptr}, {-1000, 20008, 0, 0, nullptr},
    {-999, 20013, 0, 0, nullptr},  {-499, 20005, 0, 0, nullptr},  {-301, 20025, 20026, 0, nullptr},
    {-204, 20031, 0, 0, nullptr},  {-203, 20018, 0, 0, nullptr},  {-98, 1905, 0, 0, nullptr},
    {-61, 20020, 0, 0, nullptr},   {-52, 20020, 0, 0, nullptr},   {-60, 8000003, 0, 0, nullptr},
    {-51, 20019, 0, 0, nullptr},   {-50, 20021, 0, 0, nullptr},
    {-40, 20033, 20034, 0, kLoginSecurityHelpPageVariable},
    {-32, 20012, 0, 0, nullptr},   {-30, 20012, 0, 0, nullptr},   {-31, 20011, 0, 0, nullptr},
    {-21, 20001, 0, 0, nullptr},   {-8, 20001, 0, 0, nullptr},    {-1, 20001, 0, 0, nullptr},
    {-17, 724, 0, 0, nullptr},     {-16, 725, 0, 0, nullptr},     {-15, 723, 0, 20047, kLoginNoticePageVariable},
    {-14, 20041, 0, 20043, kLoginPortalPageVariable},
    {-13, 20004, 0, 0, nullptr},   {-12, 20004, 0, 0, nullptr},   {-10, 20004, 0, 0, nullptr},
    {-11, 20029, 0, 0, nullptr},   {-9, 8000002, 0, 0, nullptr},  {-7, 20030, 0, 0, nullptr},
    {-6, 20024, 0, 0, nullptr},    {-5, 20017, 20015, 0, nullptr}, {-4, 20027, 20028, 0, nullptr},
    {-3, 20009, 0, 0, nullptr},    {-2, 20002, 0, 0, nullptr},
};

// Has the same columns, but ShowTokenLoginError uses only the two lines. Positive codes occur here
// too: 102 shows texts 1702015 and 1702016.
constexpr LoginSheetClass3::ErrorRow kTokenErrors[] = {
    {-1011, 20037, 0, 0, nullptr}, {-1000, 20008, 0, 0, nullptr}, {-999, 20013, 0, 0, nullptr},
    {-499, 20005, 0, 0, nullptr},  {-301, 20025, 20026, 0, nullptr}, {-204, 20031, 0, 0, nullptr},
    {-203, 20018, 0, 0, nullptr},  {-52, 20020, 0, 0, nullptr},   {-51, 20019, 0, 0, nullptr},
    {-50, 20021, 0, 0, nullptr},   {-33, 0, 0, 0, nullptr},       {-32, 20012, 0, 0, nullptr},
    {-30, 20012, 0, 0, nullptr},   {-31, 20011, 0, 0, nullptr},   {-24, 1905306, 0, 0, nullptr},
    {4619, 1905306, 0, 0, nullptr}, {-22, 20002, 0, 0, nullptr},  {-2, 20002, 0, 0, nullptr},
    {-21, 20001, 0, 0, nullptr},   {-8, 20001, 0, 0, nullptr},    {-1, 20001, 0, 0, nullptr},
    {-13, 20004, 0, 0, nullptr},   {-12, 20004, 0, 0, nullptr},   {-10, 20004, 0, 0, nullptr},
    {-11, 20029, 0, 0, nullptr},   {-7, 20030, 0, 0, nullptr},    {-6, 20024, 0, 0, nullptr},
    {-5, 20017, 20015, 0, nullptr}, {-4, 20027, 20028, 0, nullptr}, {-3, 20009, 0, 0, nullptr},
    {102, 1702015, 1702016, 0, nullptr},
};

// format must take an int and then a string, in that order. "[%d] - %s" with 4620 gives "[4620] -
// " followed by text 20005; snprintf cuts the result at 511 characters.
std::string Formatted(const char* format, int code) {
    char line[512];
    std::snprintf(line, sizeof line, format, code, Text(20005).c_str());
    return line;
}

// Login requests carry the values as form fields: each one is percent-encoded.
std::string Field(const std::string& value) { return plat::PercentEncode(value); }

bool TokenMode() { return ClientLoginInfo.TokenLogin; }

// The security-code request of the login mode: the password goes only in the body, in every form; the
// token forms name the id in the address, so the body carries it only in the plain form.
struct CodeRequest {
    std::string address, body;
};
// The id is percent-encoded here, but password is inserted as given, so the caller must encode it.
// That also lets a placeholder be passed when the request is only to be shown.
CodeRequest CodeRequestOf(const std::string& base, const std::string& password) {
    const std::string id = Field(ClientLoginInfo.LoginId);
    CodeRequest request;
    if (!TokenMode()) request.address = base + "/KavelAuth/sendcode3.asp";
    else if (ClientLoginInfo.UseSecureLogin) request.address = base + "/kavelauth/sendcode4.asp?id=" + id;
    else request.address = base + "/kavelauthjpn/sendcode3.asp?id=" + id;
    request.body = (TokenMode() ? std::string() : "id=" + id + "&") + "passwd=" + password;
    return request;
}

}  // namespace

// Replaces everything before the first colon with https, so the scheme in the stored address does
// not matter. An address without a colon gives an empty base.
std::string LoginBaseAddress() {
    const std::string& address = ClientLoginInfo.LoginAddress;
    const size_t colon = address.find(':');
    if (colon == std::string::npos) return std::string();
    return "https" + address.substr(colon);
}

// Both windows exist for the sheet's whole life, and m_current merely points at one of them.
// Members are initialised in declaration order, so m_login must stay declared before m_current.
LoginSheetClass3::LoginSheetClass3(int sheetId, SystemDocFrameClass2* frame)
    : SheetClass(sheetId),
      m_frame(frame),
      m_login(std::make_unique<CUILogin>(this, 0, 0, 0, 0)),
      m_code(std::make_unique<CUILoginSafe>(this, 0, 0, 0, 0)),
      m_current(m_login.get()) {}

LoginSheetClass3::~LoginSheetClass3() = default;


// Returns a pointer into the constant table, which the caller does not own, or null for an
// unlisted code.
const LoginSheetClass3::ErrorRow* LoginSheetClass3::FindLoginErrorRow(int32_t code) {
    for (const ErrorRow& row : kLoginErrors)
        if (row.code == code) return &row;
    return nullptr;
}

const LoginSheetClass3::ErrorRow* LoginSheetClass3::FindTokenErrorRow(int32_t code) {
    for (const ErrorRow& row : kTokenErrors)
        if (row.code == code) return &row;
    return nullptr;
}

void LoginSheetClass3::Enter() {
    SceneRequest.Reset();
    m_login->ResetInput();
    m_current = m_login.get();
    currentWindow = kLoginWindow;
    // A login window nobody can use would leave a black screen: the box in the game's window names
    // its file, and its OK ends the game.
    if (!m_login->IsUsable())
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowFileProblems(true);
}

// The dialog's answer is handled first, so the windows updated afterwards are the ones that
// handling has left in place.
uint16_t LoginSheetClass3::Update(double stepSeconds) {
    UpdateDuplicateLoginDialog();
    if (m_current) m_current->Update(float(stepSeconds));
    if (m_popup) m_popup->Update(float(stepSeconds));
    return 0;
}

void LoginSheetClass3::Render(double) {
    if (m_current) m_current->Show();
    if (m_duplicate) m_duplicate->Show();
    if (m_popup) m_popup->Show();
}

// Keys go to the popup alone, or to the dialog when there is no popup. The current window gets
// none from here, yet the key is reported as handled either way.
bool LoginSheetClass3::OnKeyDown(uintptr_t wParam, intptr_t lParam) {
    if (m_popup) m_popup->OnKeyDown(int(wParam), int(lParam));
    else if (m_duplicate) m_duplicate->OnKeyDown(int(wParam), int(lParam));
    return true;
}

bool LoginSheetClass3::OnKeyUp(uintptr_t wParam, intptr_t lParam) {
    if (m_popup) m_popup->OnKeyUp(int(wParam), int(lParam));
    else if (m_duplicate) m_duplicate->OnKeyUp(int(wParam), int(lParam));
    return true;
}

bool LoginSheetClass3::OnChar(uintptr_t wParam, intptr_t lParam) {
    if (m_popup) m_popup->OnChar(int(wParam), int(lParam));
    else if (m_duplicate) m_duplicate->OnChar(int(wParam), int(lParam));
    return true;
}

bool LoginSheetClass3::OnLButtonDown() {
    // An open popup swallows every press, even one it does not use, so nothing beneath it can be
    // clicked.
    if (m_popup) {
        m_popup->OnLButtonDown();
        return true;
    }
    if (m_duplicate && m_duplicate->OnLButtonDown()) return true;
    return m_current && m_current->OnLButtonDown();
}

bool LoginSheetClass3::OnLButtonUp() {
    // Unlike a press, a release that the popup does not take is passed on to the dialog and the
    // current window.
    if (m_popup && m_popup->OnLButtonUp()) {
        if (m_popup->GetResult() == 0) {
            // Destroys the popup, so m_popup must not be used after this. It is done only once the
            // popup's own handler has returned.
            ClosePopup();
            // Token logins show no controls: confirming their error ends the client.
            if (TokenMode() && m_current == m_login.get()) g_QuitRequested = true;
        }
        return true;
    }
    if (m_duplicate && m_duplicate->OnLButtonUp()) {
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
        return true;
    }
    return m_current && m_current->OnLButtonUp();
}

bool LoginSheetClass3::OnMouseMove() {
    if (m_popup) {
        m_popup->OnMouseMove();
        return true;
    }
    if (m_duplicate) m_duplicate->OnMouseMove();
    if (m_current) m_current->OnMouseMove();
    return false;
}

bool LoginSheetClass3::OnMouseWheel(int delta) {
    if (m_popup) return true;
    return m_current && m_current->OnMouseWheel(delta);
}

void LoginSheetClass3::ClosePopup() { m_popup.reset(); }

// Does nothing when that window is already current, which also leaves an open popup alone.
// Otherwise the old window is deactivated before m_current moves, and m_current and currentWindow
// change together. Any id other than kSecondLoginWindow leads to the login window.
void LoginSheetClass3::ShowLoginWindow(int windowId) {
    if (m_current && m_current->GetId() == windowId) return;
    if (m_current) m_current->Deactivate();
    ClosePopup();
    const bool code = windowId == kSecondLoginWindow;
    m_current = code ? static_cast<CUIBase*>(m_code.get()) : static_cast<CUIBase*>(m_login.get());
    currentWindow = code ? kSecondLoginWindow : kLoginWindow;
    m_current->Activate();
    if (code) m_code->StartCountdown();
    else m_login->ResetInput();
}

// Uses the same builder as the real request, with stars in place of the password, so the text
// follows the form that would be sent.
bool LoginSheetClass3::BuildSendCodeRequestText(std::string& out) const {
    const CodeRequest request = CodeRequestOf(LoginBaseAddress(), "***");
    out = request.address + "&" + request.body;
    return true;
}

// Posts the security-code request and returns the answer's number, or kCodeRequestFailed after
// showing an error, or kEmptyAnswer.
int LoginSheetClass3::SendCodeRequest() {
    CodeRequest request = CodeRequestOf(LoginBaseAddress(), Field(ClientLoginInfo.LoginPassword.Get()));
    std::string& address = request.address;
    std::string& body = request.body;
    address.resize(std::min<size_t>(address.size(), kLoginAnswerBufferSize - 1));
    body.resize(std::min<size_t>(body.size(), kLoginAnswerBufferSize - 1));
    // Zeroed so that the check for an empty answer also holds when the request writes nothing into
    // it.
    char answer[kLoginAnswerBufferSize] = {};
    const int result = PostLoginRequest(address.c_str(), answer, sizeof answer, body.c_str());
    // The body contains the password, so it is overwritten as soon as the post has returned.
    WipeBytes(body.data(), body.size());
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // Plain logins are judged by the result of the post, token logins by the number in the answer.
    // An empty answer reads as 0, passes the token test and comes out as kEmptyAnswer.
    if (!TokenMode()) {
        if (result < 0) {
            if (boxes) boxes->ShowWebLoginError(result);
            return kCodeRequestFailed;
        }
    } else {
        const int32_t c = AnswerNumber(answer);
        // -202 is let through without an error box and reaches the caller as the returned number.
        if (c != 0 && c != -202) {
            if (boxes) boxes->ShowWebLoginError(c);
            return kCodeRequestFailed;
        }
    }
    // Has to come before the conversion, because AnswerNumber would turn an empty answer into an
    // ordinary 0.
    if (!answer[0]) return kEmptyAnswer;
    return AnswerNumber(answer);
}

void LoginSheetClass3::ShowPopup(std::string line1, std::string line2, std::string line3, const std::string& link,
                                 int caption, bool fit) {
    ClosePopup();
    if (line1.empty()) return;
    m_popup = std::make_unique<CUILoginPop>(m_login.get(), 0, 0, 0, 0, false);
    if (!link.empty()) m_popup->SetLink(link.c_str(), int(link.size()), false);
    if (fit) {
        // A line too wide for the popup continues in the next one.
        const int width = m_popup->GetWidth() - 20;
        FontClass* fonts = FontClass::GetInstance();
        auto split = [&](std::string& from, std::string& into) {
            // Without a font nothing can be measured, and the line stays whole.
            if (!fonts || from.empty() || fonts->GetTextWidth(from.c_str(), 7) <= width) return;
            const int n = std::max(0, fonts->GetFitLength(7, from.c_str(), width));
            into = from.substr(size_t(n));
            from.resize(size_t(n));
        };
        // Runs from top to bottom because the remainder of one line may itself be too wide for the
        // next. Whatever does not fit in the third line is not shown.
        split(line1, line2);
        split(line2, line3);
        std::string rest;
        split(line3, rest);
    }
    // Counts only lines that have text, so an empty second line leaves no gap.
    int row = 0;
    for (const std::string* line : {&line1, &line2, &line3})
        if (!line->empty()) m_popup->SetLine(*line, row++);
    if (fit) m_popup->SetLine(Text(caption ? caption : 20042), 4);
    m_popup->CenterOnScreen();
    m_popup->Activate();
}

// Codes that call for an action are dealt with first: -202 and -201 start the web login, -99 the
// fixed login and -23 the dialog. The rest become a popup, with text 20005 for codes not in the
// table.
void LoginSheetClass3::ShowLoginError(int32_t code) {
    if (code == -202 || code == -201) {
        ClosePopup();
        m_login->WebLogin();
        return;
    }
    if (code == -99) {
        ClosePopup();
        m_login->FixedLogin();
        return;
    }
    const ErrorRow* row = FindLoginErrorRow(code);
    std::string line1, line2, line3, link;
    int caption = 0;
    if (code == -23) {
        // The account is logged in elsewhere: the dialog asks whether to end that login.
        ClosePopup();
        ShowDuplicateLoginDialog();
        return;
    }
    if (code == -22) {
        CContentsManager* contents = CContentsManager::GetInstance();
        if (contents && contents->IsContentEnabled(187)) {
            line1 = Text(20035);
            line2 = Text(20036);
        } else {
            line1 = Text(20002);
        }
    } else if (row) {
        if (row->line1) line1 = Text(row->line1);
        if (row->line2) line2 = Text(row->line2);
        caption = row->caption;
        // The table names a console variable rather than an address, so the link is read each time
        // the error is shown.
        if (row->linkSetting) link = GetCVarString(row->linkSetting);
    } else {
        line1 = Text(20005);
    }
    // Said so that a driver of the client knows the login has ended here without waiting out the
    // server list.
    DeveloperTrace(("login refused: " + std::to_string(code)).c_str());
    ShowPopup(line1, line2, line3, link, caption, true);
}

// The token login's counterpart of ShowLoginError, with its own table and without captions or
// links.
void LoginSheetClass3::ShowTokenLoginError(int32_t code) {
    if (code == -23 || code == 4618) {
        ClosePopup();
        CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
        if (!boxes) return;
        // This box belongs to the message box manager and not to m_duplicate, so
        // UpdateDuplicateLoginDialog does not see its answer.
        CUIMsgBox* box = boxes->ShowMsgBox(CUIBase::kInnerWindowId, 68, 0, 0, 0, 0, 0, 0, Text(57).c_str(), true, true);
        if (!box) return;
        box->SetMessage(Text(58), 13);
        box->SetMessage(Text(59), 13);
        box->PlaceAboveCentre();
        return;
    }
    std::string line1, line2;
    // Covers four codes, -998879 to -998876. The letter in the brackets tells the branches apart:
    // c for these, none for 4620 and 4621, w for unlisted codes, so 7 shows as "[7w] - " and text
    // 20005.
    if (code >= -998879 && code <= -998876) {
        line1 = Formatted("[%dc] - %s", code);
    } else if (code == 4620 || code == 4621) {
        line1 = Formatted("[%d] - %s", code);
    } else if (const ErrorRow* row = FindTokenErrorRow(code)) {
        if (row->line1) line1 = Text(row->line1);
        if (row->line2) line2 = Text(row->line2);
    } else {
        line1 = Formatted("[%dw] - %s", code);
    }
    ShowPopup(line1, line2, std::string(), std::string(), 0, false);
}

// Codes other than -3 and -1 show nothing and leave an open popup as it is.
void LoginSheetClass3::ShowHttpError(int32_t code) {
    if (code == -3) ShowPopup("HTTP_STATUS_SERVER_ERROR", {}, {}, {}, 0, false);
    else if (code == -1) ShowPopup("Not invalid HTTP Address", {}, {}, {}, 0, false);
}

void LoginSheetClass3::CreateDuplicateLoginDialog() {
    m_duplicate = std::make_unique<CUIChildDlg>(kDuplicateLoginDialog, 100, 100, 100, 100, Text(57).c_str(), 0.0f,
                                                true, true, false, false, 32, false, 0);
    m_duplicate->SetMessage(Text(58).c_str(), 13);
    m_duplicate->SetMessage(Text(59).c_str(), 13);
    m_duplicate->CenterAtTop();
}

// Builds a new dialog each time, so an answer stored in an earlier one is discarded with it.
void LoginSheetClass3::ShowDuplicateLoginDialog() {
    CreateDuplicateLoginDialog();
    m_duplicate->Activate();
}

// Polls the dialog's result from the sheet's update, so the dialog is not destroyed from inside
// its own input handler.
void LoginSheetClass3::UpdateDuplicateLoginDialog() {
    if (!m_duplicate) return;
    if (m_duplicate->result == 1) {
        // The other login is removed before a new one is tried. In token mode the login then
        // resumes from the current window; otherwise nothing further is started here.
        m_login->RemoveLogin();
        m_duplicate.reset();
        if (TokenMode()) {
            if (m_current == m_code.get()) m_code->SafeLogin(false);
            else m_login->TokenLoginKr(true);
        }
    } else if (m_duplicate->result == 2) {
        // In token mode a refusal ends the client and the dialog stays; otherwise it just closes
        // and the login window is usable again.
        if (TokenMode()) g_QuitRequested = true;
        else m_duplicate.reset();
    }
}

// The existing login has to be removed before the channel login is repeated.
void LoginSheetClass3::RetryChannelLogin() {
    if (!m_login) return;
    m_login->RemoveLogin();
    m_login->ChannelLogin(true);
}
