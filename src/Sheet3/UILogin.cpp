#include "Sheet3/UILogin.h"

#include "EngineLib/Src/actor/BinaryFile.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Frame/SceneRequest.h"
#include "Frame/SheetManager.h"
#include "utility/ServiceTagOptions.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Sheet3/LoginAnswers.h"
#include "Sheet3/DebugSwitches.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/DebugLogs.h"
#include "app/state/DeveloperTrace.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "platform/DebugOutput.h"
#include "platform/EditWindow.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/UserKeyStore.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void PlayLoginClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

// The windows take a click only inside themselves and only once per mouse event.
bool LoginTakesClick(const CUIBase& window) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!window.IsMouseInRect() || (mouse && mouse->interfaceTookClick)) return false;
    if (mouse) mouse->interfaceTookClick = 1;
    return true;
}

// The first control, in layout order, that takes the event; -1 when none does.
template <typename Event>
int FirstControl(const CUIBase& window, Event event) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* control = window.GetControl(int(i)); control && event(*control)) return int(i);
    return -1;
}

std::string LoginField(const std::string& value) { return plat::PercentEncode(value); }

bool LoginByToken() { return ClientLoginInfo.TokenLogin; }

// The native input of an edit box of a window; null when the layout has no such box.
EditControlClass* InputOf(const CUIBase& window, int index) {
    auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(index));
    return box ? box->GetInput() : nullptr;
}

// Makes the edit box's native input over its own rectangle.
EditControlClass* MakeInput(const CUIBase& window, int index, int font) {
    auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(index));
    return box ? box->CreateInput(font, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), 512) : nullptr;
}

std::string TextOf(const EditControlClass& input) {
    char text[EditTextInputClass::kTextSize] = {};
    input.GetText(text);
    std::string out(text);
    WipeBytes(text, sizeof text);
    return out;
}

// A login answer that is only a result code is shorter than a key.
constexpr size_t kShortAnswer = 32;

}  // namespace

// ---- CUILogin ----

CUILogin::CUILogin(LoginSheetClass3* owner, int x, int y, int w, int h) : CUIBase(kWindowId, x, y, w, h), m_owner(owner) {
    const bool read = LoadLayout(kLayout);
    UpdateChildPositions();
    EditControlClass* id = MakeInput(*this, 3, 8);
    // The password box draws stars and never hands its text to the clipboard.
    EditControlClass* password = MakeInput(*this, 4, 8);
    if (password) password->SetPassword(true);
    m_usable = id && password && dynamic_cast<CUIControlButton*>(GetControl(1));
    // A layout read without complaint that lacks them is named as one that was not.
    if (read && !m_usable)
        plat::ReportFileProblem(plat::ResolvePath(LayoutPath(kLayout)) +
                                ": no login button and ID and password boxes in it; nobody can log in");
    LoadSavedId();
    if (CUIControlBase* home = GetControl(5)) {
        home->SetEnabled(false);
        home->SetVisible(false);
    }
    if (g_LoginInfoDebug)
        if (auto* login = dynamic_cast<CUIControlButton*>(GetControl(1))) {
            m_debugButton.reset(CUIControlButton::Clone(*login));
            m_debugButton->SetPosition(kDebugButtonX, kDebugButtonY);
            m_debugButton->SetVisible(true);
            if (CUIControlTextBox* caption = m_debugButton->GetCaption()) caption->SetText("Save!!");
        }
}

CUILogin::~CUILogin() { SaveId(); }

std::string CUILogin::IdFilePath() {
    const char* root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : nullptr;
    return std::string(root ? root : "") + kIdFile;
}

bool CUILogin::LoadSavedId() {
    // The file is written to the user's data folder; one there comes before the game folder's.
    std::string path = IdFilePath();
    const std::string written = plat::ResolveWritePath(path);
    if (plat::FileExists(written)) path = written;
    BinaryFile file;
    if (!file.OpenRead(path.c_str())) return false;
    const int32_t size = file.GetSize();
    int32_t length = -1;
    // The record is its length and that many bytes; four zero bytes remember nothing.
    const bool whole = size >= 4 && size < 1024 && file.ReadValue(length) && length == size - 4;
    if (!whole) {
        file.Close();
        SetAsideIdFile(path, size);
        return false;
    }
    if (length == 0) return false;
    std::string id(size_t(length), '\0');
    if (!file.ReadBytes(id.data(), size_t(length))) return false;
    id.resize(std::strlen(id.c_str()));
    rememberId = true;
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(0))) box->SetCheck(true);
    typedId = id;
    if (EditControlClass* idBox = InputOf(*this, 3)) idBox->SetText(id.c_str());
    if (EditControlClass* password = InputOf(*this, 4)) password->BeginInput();
    return true;
}

// A file that is not an ID record is kept beside, under another name, rather than overwritten by the
// next save: it may be another program's, or a damaged record its owner wants back.
void CUILogin::SetAsideIdFile(const std::string& path, int32_t size) {
    const std::string real = plat::ResolvePath(path);
    const std::string aside = real + ".unread";
    char line[2200];
    if (std::rename(real.c_str(), aside.c_str()) == 0)
        std::snprintf(line, sizeof line, "%s: not a remembered ID (%d bytes); kept as %s", real.c_str(), int(size),
                      aside.c_str());
    else
        std::snprintf(line, sizeof line, "%s: not a remembered ID (%d bytes), and it could not be set aside (%s)",
                      real.c_str(), int(size), std::strerror(errno));
    plat::ReportFileProblem(line);
}

bool CUILogin::SaveId() {
    const std::string id = rememberId ? typedId : std::string();
    std::string bytes(4 + id.size(), '\0');
    const uint32_t length = uint32_t(id.size());
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(uint8_t(length >> (8 * i)));
    std::copy(id.begin(), id.end(), bytes.begin() + 4);
    // Written beside the saved file and renamed over it: a failed write keeps the last one. The
    // account name is the owner's alone.
    const std::string real = plat::ResolveWritePath(IdFilePath());
    if (plat::ReplaceFileContents(real, bytes, 0600)) return true;
    std::fprintf(stderr, "%s: the remembered ID could not be saved (%s); the previous file is kept\n", real.c_str(),
                 std::strerror(errno));
    return false;
}

void CUILogin::ResetInput() {
    typedPassword.Clear();
    EditControlClass* idBox = InputOf(*this, 3);
    EditControlClass* password = InputOf(*this, 4);
    if (password) password->ClearText();
    if (rememberId) {
        if (idBox) idBox->SetText(typedId.c_str());
        if (password) password->BeginInput();
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(0))) box->SetCheck(true);
    } else if (idBox) {
        idBox->BeginInput();
    }
    if (Nuvor3D* root = g_pNuvor3D)
        if (NuvorSoundSystem* sound = root->GetSoundSystem()) {
            std::string music = "enter_main.mp3";
            if (!sound->IsStreamPlaying(music)) sound->PlayStream(music, true, 0.0f);
        }
}

void CUILogin::OpenHomePage() { plat::OpenWebPage(GetCVarString(kLoginHomePageVariable)); }

// The debug button stands on the screen, outside a window smaller than the screen: it takes its own
// clicks, once per mouse event as the window does.
bool CUILogin::DebugButtonTakes(bool up) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!m_debugButton || (mouse && mouse->interfaceTookClick)) return false;
    if (!(up ? m_debugButton->OnLButtonUp() : m_debugButton->OnLButtonDown())) return false;
    if (mouse) mouse->interfaceTookClick = 1;
    return true;
}

bool CUILogin::OnLButtonDown() {
    if (DebugButtonTakes(false)) return true;
    if (!LoginTakesClick(*this)) return false;
    return FirstControl(*this, [](CUIControlBase& c) { return c.OnLButtonDown(); }) >= 0;
}

void CUILogin::WriteDebugRequestTexts() const {
    // Both texts show the password as "***": the file holds the addresses, never the secret.
    std::string code, login;
    if (m_owner) m_owner->BuildSendCodeRequestText(code);
    BuildLoginRequestText(login);
    const std::string path = plat::CurrentFolder() + "/" + kDebugRequestFile;
    KavelUtil::SimpleFileLog log(path.c_str(), true, true);
    log.WriteLine("%s\n", code.c_str());
    log.WriteLine("%s\n", login.c_str());
}

bool CUILogin::OnLButtonUp() {
    if (DebugButtonTakes(true)) {
        WriteDebugRequestTexts();
        return true;
    }
    if (!LoginTakesClick(*this)) return false;
    const int index = FirstControl(*this, [](CUIControlBase& c) { return c.OnLButtonUp(); });
    switch (index) {
        case -1: return false;
        case 0:
            if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(0))) rememberId = box->GetCheck();
            break;
        case 1:
            PlayLoginClick();
            TryLogin();
            break;
        case 2:
            PlayLoginClick();
            g_QuitRequested = true;
            break;
        case 5:
        case 6:
            OpenHomePage();
            break;
        default: break;
    }
    return true;
}

bool CUILogin::OnMouseMove() {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i))) control->OnMouseMove();
    return m_debugButton && m_debugButton->OnMouseMove();
}

void CUILogin::Update(float) {
    if (LoginByToken()) TokenLoginJp();
    OnEnterKey();
}

void CUILogin::ReadInputBoxes() {
    if (EditControlClass* idBox = InputOf(*this, 3)) typedId = TextOf(*idBox);
    if (EditControlClass* password = InputOf(*this, 4)) {
        std::string text = TextOf(*password);
        typedPassword.Set(text.c_str());
        WipeBytes(text.data(), text.size());
    }
}

void CUILogin::OnEnterKey() {
    EditControlClass* idBox = InputOf(*this, 3);
    EditControlClass* password = InputOf(*this, 4);
    // Enter or Tab in the ID box moves on to the password.
    if (idBox && password && (idBox->m_enterPressed || idBox->m_tabPressed)) {
        idBox->EndInput();
        password->BeginInput();
        password->MoveCaretToEnd();
    }
    if (password && password->m_enterPressed) {
        TryLogin();
        password->EndInput();
    }
#ifdef KAVEL_DEVELOPER_BUILD
    // A developer's configuration may log in at the first update, once; the values are wiped.
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (!variables) return;
    const std::string id = variables->GetString("ID");
    const std::string password = variables->GetString("PASSWORD");
    if (id.empty() || password.empty()) return;
    typedId = id;
    typedPassword.Set(password.c_str());
    variables->SetVariable("ID", "");
    variables->SetVariable("PASSWORD", "");
    WebLogin();
#endif
}

void CUILogin::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    if (g_LoginInfoDebug) {
        if (FontClass* fonts = FontClass::GetInstance()) {
            std::string code, login;
            if (m_owner) m_owner->BuildSendCodeRequestText(code);
            BuildLoginRequestText(login);
            fonts->PrintText(4, 0, 100, m_owner ? ("SafeLogin:" + code).c_str() : "LoginSheetClass3 is NULL!");
            fonts->PrintText(4, 0, 120, "Input your Id and Password!!");
            fonts->DrawText(4, gfx::Rect{0, 140, 800, 180}, 3, 0xFFFFFFFF, 3, 0, ("NotSafeLogin:" + login).c_str());
        }
        if (m_debugButton) m_debugButton->Show();
    }
    // Token logins show only the background.
    if (LoginByToken()) return;
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
}

void CUILogin::TryLogin() {
    ReadInputBoxes();
    const char* password = typedPassword.Get();
    int code = 0;
    if (typedId.size() > size_t(kMaxIdBytes)) code = -1;
    else if (std::strlen(password) > size_t(kMaxPasswordBytes)) code = -2;
    else if (FontClass::HasSpace(typedId.c_str())) code = -1;
    else if (FontClass::HasSpace(password)) code = -2;
    if (code) {
        if (m_owner) m_owner->ShowLoginError(code);
        return;
    }
    ClientLoginInfo.LoginId = typedId;
    ClientLoginInfo.LoginPassword.Set(password);
    if (!m_owner) return;
    const int result = m_owner->SendCodeRequest();
    if (result == 0) m_owner->ShowLoginWindow(LoginSheetClass3::kSecondLoginWindow);
    else if (result == 2) m_owner->ShowLoginWindow(507);
    else if (result == -205) m_owner->ShowLoginWindow(602);
    else m_owner->ShowLoginError(result);
}

std::string CUILogin::LoginBody() const {
    const CClientLoginInfo& v = ClientLoginInfo;
    return "id=" + LoginField(typedId) + "&passwd=" + LoginField(typedPassword.Get()) + "&ver=" + LoginField(v.ClientVersion) +
           "&test=" + std::to_string(v.TestClient) + "&code=0&pcode=0";
}

bool CUILogin::BuildLoginRequestText(std::string& out) const {
    const CClientLoginInfo& v = ClientLoginInfo;
    out = LoginBaseAddress() + "/KavelAuth/Login3.asp?nation=" + LoginField(v.NationCode) + "&id=" + LoginField(typedId) +
          "&passwd=***&ver=" + LoginField(v.ClientVersion) + "&test=" + std::to_string(v.TestClient) + "&code=0&pcode=0";
    return true;
}

void CUILogin::PostLogin(const std::string& address) {
    std::string body = LoginBody();
    char answer[kLoginAnswerBufferSize] = {};
    const int result = PostLoginRequest(address.substr(0, kLoginAnswerBufferSize - 1).c_str(), answer, sizeof answer,
                                        body.substr(0, kLoginAnswerBufferSize - 1).c_str());
    WipeBytes(body.data(), body.size());
    m_answer = answer;
    if (result < 0) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowWebLoginError(result);
        return;
    }
    if (std::strlen(answer) < kShortAnswer) {
        if (m_owner) m_owner->ShowLoginError(AnswerNumber(answer));
        return;
    }
    ClientLoginInfo.LoginId = typedId;
    ClientLoginInfo.LoginPassword.Set(typedPassword.Get());
    ParseLoginAnswer(answer, false, m_owner);
}

void CUILogin::WebLogin() {
    PostLogin(LoginBaseAddress() + "/KavelAuth/Login3.asp?nation=" + LoginField(ClientLoginInfo.NationCode));
}

void CUILogin::FixedLogin() {
    CClientLoginInfo& v = ClientLoginInfo;
    v.NationCode = "US";
    v.ClientVersion = "1,0,4,905";
    v.TestClient = 1;
    // Its own address from the deployment's settings; like every login it is checked and sent
    // over https.
    std::string address = GetCVarString(kFixedLoginAddressVariable);
    const size_t colon = address.find(':');
    if (colon == std::string::npos) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowWebLoginError(-1);
        return;
    }
    PostLogin("https" + address.substr(colon) + "/KavelAuth/Login5.asp?nation=" + LoginField(v.NationCode));
}

void CUILogin::RemoveLogin() {
    const std::string address = LoginBaseAddress() + "/KavelAuth/loginremove.asp?id=" + LoginField(ClientLoginInfo.LoginId);
    std::string body = "gameToken=" + LoginField(gameToken) + "&vector=" + LoginField(vector) + "&passwd=" +
                       LoginField(ClientLoginInfo.LoginPassword.Get());
    char answer[kLoginAnswerBufferSize] = {};
    PostLoginRequest(address.substr(0, kLoginAnswerBufferSize - 1).c_str(), answer, sizeof answer,
                     body.substr(0, kLoginAnswerBufferSize - 1).c_str());
    WipeBytes(body.data(), body.size());
    const int32_t n = AnswerNumber(answer);
    if (n < 0 && m_owner) m_owner->ShowTokenLoginError(n);
}

// ---- the token logins ----

namespace {
// The first token login runs once a run; the two retries run on their first call or when forced.
bool g_jpPending = true;
bool g_krPending = true;
bool g_channelPending = true;

void ShowWebError(int code) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowWebLoginError(code);
}

// Posts a request whose answer is a text; a transport failure answers its negative result.
int PostForAnswer(const std::string& address, std::string body, std::string& answer, size_t bufferSize) {
    std::vector<char> buffer(bufferSize, '\0');
    const int result = PostLoginRequest(address.substr(0, kLoginAnswerBufferSize - 1).c_str(), buffer.data(),
                                        uint32_t(buffer.size()), body.substr(0, kLoginAnswerBufferSize - 1).c_str());
    WipeBytes(body.data(), body.size());
    answer.assign(buffer.data());
    return result;
}
}  // namespace

void CUILogin::ResetTokenLogins() { g_jpPending = g_krPending = g_channelPending = true; }

bool CUILogin::ReadTokens(const char* keyPath) {
    gameToken.clear();
    vector.clear();
    bool failed = false;
    for (std::string* value : {&gameToken, &vector}) {
        int error = 0;
        switch (plat::ReadUserKeyValue(keyPath, value == &gameToken ? "gametoken" : "vector", kTokenBufferSize, *value,
                                       &error)) {
            case plat::UserKeyRead::kNoKey: gameToken.clear(); vector.clear(); return true;
            case plat::UserKeyRead::kOk: break;
            case plat::UserKeyRead::kUnreadable:
                ShowWebError(kTokenUnreadable);
                plat::ShowMessageBox(std::strerror(error), "", plat::MB_OK);
                failed = true;
                break;
            case plat::UserKeyRead::kEmpty:
                ShowWebError(kTokenEmpty);
                failed = true;
                break;
        }
    }
    return !failed;
}

bool CUILogin::TokenAuth(const std::string& address, bool setTypedId) {
    // The tokens go in the body only, never in an address a log or proxy may keep.
    std::string answer;
    const int result = PostForAnswer(address, "gameToken=" + LoginField(gameToken) + "&vector=" + LoginField(vector), answer,
                                     kLoginAnswerBufferSize);
    if (result < 0) {
        ShowWebError(result);
        return false;
    }
    int32_t code = 0;
    std::string name;
    if (!ReadTokenAuthAnswer(answer, code, name)) {
        ShowWebError(-101);
        return false;
    }
    if (code != 0) {
        ShowWebError(code);
        return false;
    }
    ClientLoginInfo.LoginId = name;
    if (setTypedId) typedId = name;
    return true;
}

void CUILogin::TokenLogin(const std::string& address) {
    const CClientLoginInfo& v = ClientLoginInfo;
    std::string answer;
    const int result = PostForAnswer(address,
                                     "id=" + LoginField(v.LoginId) + "&passwd=" + LoginField(v.LoginPassword.Get()) + "&ver=" +
                                         LoginField(v.ClientVersion) + "&test=" + std::to_string(v.TestClient) +
                                         "&code=0&pcode=0",
                                     answer, kLoginAnswerBufferSize);
    if (result < 0) {
        ShowWebError(result);
        return;
    }
    size_t pos = 0;
    std::string_view field;
    int32_t e = 0;
    if (NextAnswerField(answer, pos, "|", field) && NextAnswerField(answer, pos, "|", field)) e = AnswerNumber(field);
    if (e < 0) {
        if (e != -23) ShowWebError(e);
        else if (m_owner) m_owner->ShowDuplicateLoginDialog();  // logged in elsewhere
        return;
    }
    if (answer.size() < kShortAnswer) return;
    ParseLoginAnswer(answer.c_str(), false, m_owner);
}

void CUILogin::TokenLoginJp() {
    if (!g_jpPending) return;
    g_jpPending = false;
    if (!ReadTokens(kJpTokenKey)) {
        ShowWebError(kTokenEmpty);
        return;
    }
    const bool https = ClientLoginInfo.UseSecureLogin;
    const std::string base = LoginBaseAddress();
    if (!TokenAuth(base + (https ? "/kavelauth/auth.asp" : "/kavelauthjpn/auth.asp"), false)) return;
    if (!m_owner) return;
    const int r = m_owner->SendCodeRequest();
    if (r != 0 && r != -202) return;
    const CClientLoginInfo& v = ClientLoginInfo;
    TokenLogin(base + (https ? "/kavelauth/login4.asp?ver=" : "/kavelauthjpn/login5.asp?ver=") + LoginField(v.ClientVersion) +
               "&nation=JP&pcode=0&id=" + LoginField(v.LoginId) + "&test=0");
}

void CUILogin::TokenLoginKr(bool force) {
    if (!force && !g_krPending) return;
    g_krPending = false;
    if (!ReadTokens(kKrTokenKey)) {
        ShowWebError(kTokenEmpty);
        return;
    }
    const std::string base = LoginBaseAddress();
    if (!TokenAuth(base + "/kavelauth/auth.asp", true)) return;
    if (!m_owner) return;
    const int g = m_owner->SendCodeRequest();
    if (g == 0) {
        m_owner->ShowLoginWindow(LoginSheetClass3::kSecondLoginWindow);
        return;
    }
    if (g != -202) {
        m_owner->ShowLoginWindow(LoginSheetClass3::kLoginWindow);
        m_owner->ShowLoginError(g);
        return;
    }
    const CClientLoginInfo& v = ClientLoginInfo;
    TokenLogin(base + "/kavelauth/login4.asp?ver=" + LoginField(v.ClientVersion) + "&nation=KR&pcode=0&id=" +
               LoginField(v.LoginId) + "&test=" + std::to_string(v.TestClient));
}

void CUILogin::ChannelLogin(bool force) {
    if (!force && !g_channelPending) return;
    g_channelPending = false;
    std::string token;
    int error = 0;
    switch (plat::ReadUserKeyValue(kChannelTokenKey, "gameToken", kChannelTokenBufferSize, token, &error)) {
        case plat::UserKeyRead::kNoKey: token.clear(); break;
        case plat::UserKeyRead::kOk: break;
        case plat::UserKeyRead::kUnreadable:
            if (m_owner) m_owner->ShowTokenLoginError(kTokenUnreadable);
            return;
        case plat::UserKeyRead::kEmpty:
            if (m_owner) m_owner->ShowTokenLoginError(kTokenEmpty);
            return;
    }
    CClientLoginInfo& v = ClientLoginInfo;
    std::string answer;
    const int result =
        PostForAnswer(LoginBaseAddress() + "/kavelauth/channeling_getAuth.asp?nation=" + LoginField(v.NationCode) + "&ver=" +
                          LoginField(v.ClientVersion) + "&test=" + std::to_string(v.TestClient) + "&code=0&pcode=0",
                      "gameToken=" + LoginField(token), answer, kLoginAnswerBufferSize);
    WipeBytes(token.data(), token.size());
    if (result < 0) {
        if (m_owner) m_owner->ShowHttpError(result);
        return;
    }
    if (answer.size() <= 5) {
        if (m_owner) m_owner->ShowTokenLoginError(AnswerNumber(answer));
        v.LoginPassword.Clear();
        return;
    }
    const ChannelAnswer channel = ReadChannelAnswer(answer);
    for (int i = 0; i < channel.missingFields; ++i)
        NuvorException(10, "parse the login error", "no function info", "Sheet3\\UILogin", __LINE__);
    if (channel.hasKey) v.LoginKey = channel.key;
    if (channel.hasAccount) v.AccountNo = channel.accountNo;
    if (channel.hasTag) {
        v.ServiceTag = channel.tag;
        if (CContentsManager* contents = CContentsManager::GetInstance()) {
            contents->SetServiceTag(channel.tag.c_str());
            contents->SwitchDeveloperContents(GetCVarString("DeveloperContentSwitches"));
        }
    }
    if (channel.hasName) {
        typedId = channel.name;
        v.LoginId = channel.name;
    }
    if (channel.hasCode) {
        if (m_owner) m_owner->ShowTokenLoginError(channel.code);
        return;
    }
    // A successful login: the test options start over for its service tag.
    ResetServiceTagOptions(v.ServiceTag);
    SceneRequest.PostSheet(SHEET_SELECT_SERVER, 1);
    v.LoginPassword.Clear();
}

bool CUILogin::ParseLoginAnswer(const char* text, bool codeWindow, LoginSheetClass3* sheet) {
    const LoginAnswer answer = ReadLoginAnswer(text ? text : "", codeWindow);
    const char* source = codeWindow ? "Sheet3\\UILoginSafe" : "Sheet3\\UILogin";
    CClientLoginInfo& v = ClientLoginInfo;
    if (answer.hasKey) v.LoginKey = answer.key;
    else NuvorException(10, "parse the login error", "no function info", source, __LINE__);
    if (answer.hasAccount) v.AccountNo = answer.accountNo;
    else NuvorException(10, "parse the login error", "no function info", source, __LINE__);
    if (answer.hasTag) {
        v.ServiceTag = answer.tag;
        if (CContentsManager* contents = CContentsManager::GetInstance()) {
            contents->SetServiceTag(answer.tag.c_str());
            contents->SwitchDeveloperContents(GetCVarString("DeveloperContentSwitches"));
        }
    }
    // Without a key or an account number no server would take the login: stay on the login.
    if (!answer.hasKey || !answer.hasAccount) {
        if (sheet) sheet->ShowLoginError(LoginSheetClass3::kEmptyAnswer);
        return false;
    }
    v.LastWorldNo = 0;
    ResetServiceTagOptions(v.ServiceTag);
    SceneRequest.PostSheet(SHEET_SELECT_SERVER, 1);
    return true;
}

// ---- CUILoginSafe ----

CUILoginSafe::CUILoginSafe(LoginSheetClass3* owner, int x, int y, int w, int h)
    : CUIBase(kWindowId, x, y, w, h), m_owner(owner) {
    LoadLayout(kLayout);
    UpdateChildPositions();
    // The code's keys are never traced, as a password's are not.
    if (EditControlClass* codeBox = MakeInput(*this, 2, 2))
        if (plat::EditModel* model = plat::GetEditModel(codeBox->GetHwnd())) model->SetSecret(true);
}

void CUILoginSafe::StartCountdown() {
    if (EditControlClass* codeBox = InputOf(*this, 2)) codeBox->BeginInput();
    elapsed = 0.0f;
    startTime = float(GetPerformanceTime());
}

int CUILoginSafe::RemainingSeconds() const {
    const int remaining = int(codeLifetime - (float(GetPerformanceTime()) - startTime));
    return remaining > 0 ? remaining : 0;
}

bool CUILoginSafe::OnLButtonDown() {
    if (!LoginTakesClick(*this)) return false;
    return FirstControl(*this, [](CUIControlBase& c) { return c.OnLButtonDown(); }) >= 0;
}

bool CUILoginSafe::OnLButtonUp() {
    if (!LoginTakesClick(*this)) return false;
    const int index = FirstControl(*this, [](CUIControlBase& c) { return c.OnLButtonUp(); });
    switch (index) {
        case -1: return false;
        case 0:
            PlayLoginClick();
            SafeLogin(true);
            break;
        case 1:
            PlayLoginClick();
            if (LoginByToken()) g_QuitRequested = true;
            else if (m_owner) m_owner->ShowLoginWindow(LoginSheetClass3::kLoginWindow);
            break;
        case 4: {
            if (!m_owner) break;
            if (float(GetPerformanceTime()) - startTime < resendInterval) {
                m_owner->ShowLoginError(-1001);
                break;
            }
            const int result = m_owner->SendCodeRequest();
            if (result == 0) {
                m_owner->ShowLoginError(-1002);
                StartCountdown();
            } else {
                m_owner->ShowLoginError(result);
            }
            break;
        }
        default: break;
    }
    return true;
}

void CUILoginSafe::Update(float seconds) {
    elapsed += seconds;
    if (EditControlClass* codeBox = InputOf(*this, 2); codeBox && codeBox->m_enterPressed) {
        // One Enter, one try: a refused code does not repeat its box every frame.
        codeBox->m_enterPressed = false;
        SafeLogin(true);
    }
}

void CUILoginSafe::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    if (auto* remaining = dynamic_cast<CUIControlTextBox*>(GetControl(3)))
        remaining->SetText(std::to_string(RemainingSeconds()));
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
}

void CUILoginSafe::SafeLogin(bool checkExpiry) {
    if (!m_owner) return;
    if (checkExpiry && elapsed > codeLifetime) {
        m_owner->ShowLoginError(-51);
        return;
    }
    if (EditControlClass* codeBox = InputOf(*this, 2)) {
        code = TextOf(*codeBox);
        // The box keeps the keyboard, its Enter and Tab marks cleared.
        codeBox->EndInput();
        codeBox->BeginInput();
    }
    if (code.size() > size_t(kCodeLength)) {
        m_owner->ShowLoginError(-52);
        return;
    }
    if (code.size() < size_t(kCodeLength)) return;
    const CClientLoginInfo& v = ClientLoginInfo;
    const std::string address =
        LoginBaseAddress() + (LoginByToken() ? "/KavelAuth/Login4.asp?nation=" : "/KavelAuth/Login3.asp?nation=") +
        LoginField(v.NationCode);
    std::string body = "id=" + LoginField(v.LoginId) + "&passwd=" + LoginField(v.LoginPassword.Get()) + "&ver=" +
                       LoginField(v.ClientVersion) + "&test=" + std::to_string(v.TestClient) + "&code=" + LoginField(code) +
                       "&pcode=0";
    char answer[kLoginAnswerBufferSize] = {};
    const int result = PostLoginRequest(address.substr(0, kLoginAnswerBufferSize - 1).c_str(), answer, sizeof answer,
                                        body.substr(0, kLoginAnswerBufferSize - 1).c_str());
    WipeBytes(body.data(), body.size());
    if (result == -1) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            if (CUIMsgBox* box = boxes->ShowMsgBox(kInnerWindowId, 9, 0, 0, 0, 0, 0, 0,
                                                   "\xED\x94\x84\xEB\xA1\x9C\xEA\xB7\xB8\xEB\x9E\xA8 \xEC\xA2\x85\xEB\xA3\x8C "
                                                   "\xED\x9B\x84 \xEB\x8B\xA4\xEC\x8B\x9C \xEC\x8B\xA4\xED\x96\x89\xED\x95\x98"
                                                   "\xEC\x8B\xAD\xEC\x8B\x9C\xEC\x9A\x94.",
                                                   true, false))
                box->MoveTo(GetScreenWidth() / 2 - box->GetWidth() / 2, GetScreenHeight() / 2 - box->GetHeight() / 2, 'r');
        return;
    }
    if (std::strlen(answer) < kShortAnswer) {
        m_owner->ShowLoginError(AnswerNumber(answer));
        return;
    }
    CUILogin::ParseLoginAnswer(answer, true, m_owner);
}

// ---- CUILoginPop ----

CUILoginPop::CUILoginPop(CUIBase* owner, int x, int y, int w, int h, bool showLinkButton)
    : CUIBase(kWindowId, x, y, w, h), m_owner(owner) {
    LoadLayout(kLayout);
    UpdateChildPositions();
    if (GetControlCount() == 6) {
        if (!showLinkButton) GetControl(1)->SetVisible(false);
    } else {
        SetOpenable(false);
    }
}

void CUILoginPop::SetLink(const char* text, int length, bool addTerminator) {
    if (!text || m_hasLink || length < 0) return;
    m_link.assign(text, size_t(length));
    (void)addTerminator;
    m_hasLink = true;
}

void CUILoginPop::SetLine(const std::string& text, int row) {
    if (row < 0) return;
    m_lines[row > 4 ? 4 : row] = text;
    if (row > 3) {
        if (auto* link = dynamic_cast<CUIControlButton*>(GetControl(1)))
            if (CUIControlTextBox* caption = link->GetCaption()) caption->SetText(text);
    }
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(row + 2))) box->SetText(text);
}

void CUILoginPop::CenterOnScreen() {
    m_x = GetScreenWidth() / 2 - m_width / 2;
    m_y = GetScreenHeight() / 2 - m_height / 2;
    UpdateChildPositions();
}

void CUILoginPop::OpenLink() {
    if (m_hasLink) plat::OpenWebPage(m_link);
    else plat::OpenWebPage(GetCVarString(kLoginHomePageVariable));
}

bool CUILoginPop::OnLButtonDown() { return FirstControl(*this, [](CUIControlBase& c) { return c.OnLButtonDown(); }) >= 0; }

bool CUILoginPop::OnLButtonUp() {
    m_result = -1;
    const int index = FirstControl(*this, [](CUIControlBase& c) { return c.OnLButtonUp(); });
    if (index < 0) return false;
    if (index == 0) {
        PlayLoginClick();
        m_result = 0;
    } else if (index == 1) {
        OpenLink();
        m_result = 1;
        PlayLoginClick();
    }
    return true;
}

bool CUILoginPop::OnMouseMove() {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i))) control->OnMouseMove();
    return IsMouseInRect();
}

void CUILoginPop::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
}

void CUILoginPop::Activate() {
    CenterOnScreen();
    CUIBase::Activate();
}
