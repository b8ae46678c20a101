#include "EngineLib/Src/render/Nuvor3D.h"
#include "Frame/SceneRequest.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/UISelectServer2.h"
#include "Sheet3/LoginAnswers.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Sheet3/SelectServerSheet.h"
#include "Sheet3/UILogin.h"
#include "Sheet3/UISelectServer.h"
#include "app/state/ClientLoginInfo.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "platform/MessageBox.h"
#include "platform/UserKeyStore.h"
#include "support/LoopbackServers.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/WriteFailure.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string TextOfId(int id) { return "T" + std::to_string(id); }

const std::string kKey40 = "0123456789abcdefghijklmnopqrstuvwxyzABCD";

// The login service on a TLS loopback server, trusted through the CA-file setting.
class WebLogin : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {73, 74, 75, 81, 92, 93, 94, 96, 98, 99, 123, 129, 20001, 20004, 20005, 20009, 20023})
            text.Add().Set("ID", id).Set("Text", TextOfId(id));
        text.WriteTo(root, "data/Text.bin");
        kit::RecordFileBuilder ui(UITextTableLayout());
        ui.Add().Set("ID", 1).Set("Text", "OK");
        ui.WriteTo(root, "data/UIText.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        engine.SetModulePath((root.Path() + "/client").c_str());
        g_pNuvor3D = &engine;
        vars.SetVariable(kLoginAllowedHostsVariable, "127.0.0.1");
        vars.SetVariable(kLoginCaFileVariable, root.WriteFile("ca.pem", server.CertificatePem()).c_str());

        CClientLoginInfo& v = ClientLoginInfo;
        v = CClientLoginInfo{};
        v.LoginAddress = "http://127.0.0.1:" + std::to_string(server.Port()) + "/p";
        v.NationCode = "JP";
        v.ClientVersion = "1,2,3,4";
        SceneRequest.Reset();
        sheet = std::make_unique<LoginSheetClass3>();
    }
    void TearDown() override {
        sheet.reset();
        SceneRequest.Reset();
        g_pNuvor3D = nullptr;
        CUILogin::ResetTokenLogins();
        ClientLoginInfo = CClientLoginInfo{};
    }
    // A value the web portal left under one of its keys.
    void WritePortalValue(const char* keyPath, const std::string& name, const std::string& value) {
        const std::string folder = plat::UserKeyFolder(keyPath);
        std::filesystem::create_directories(folder);
        std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(value.data(), 1, value.size(), f);
        std::fclose(f);
    }
    std::string PopupLine() const { return sheet->GetPopup() ? sheet->GetPopup()->GetLine(0) : std::string(); }
    std::vector<kit::HttpTestServer::Request> Requests() const { return server.Requests(); }

    kit::TempDataRoot root;
    kit::HttpTestServer server{true};
    CVariableManagerClass vars;
    Nuvor3D engine;
    std::unique_ptr<CTextMgr> texts;
    CUIMsgBoxMgr boxes;
    std::unique_ptr<LoginSheetClass3> sheet;
};

TEST_F(WebLogin, TheBaseAddressAlwaysTakesHttps) {
    ClientLoginInfo.LoginAddress = "http://h:81/p";
    ClientLoginInfo.LoginId = "kim";
    std::string text;
    sheet->BuildSendCodeRequestText(text);
    EXPECT_EQ(text, "https://h:81/p/KavelAuth/sendcode3.asp&id=kim&passwd=***");
    // The token forms: the text names the address the request goes to.
    ClientLoginInfo.TokenLogin = true;
    ClientLoginInfo.UseSecureLogin = true;
    sheet->BuildSendCodeRequestText(text);
    EXPECT_EQ(text, "https://h:81/p/kavelauth/sendcode4.asp?id=kim&passwd=***");
    ClientLoginInfo.UseSecureLogin = false;
    sheet->BuildSendCodeRequestText(text);
    EXPECT_EQ(text, "https://h:81/p/kavelauthjpn/sendcode3.asp?id=kim&passwd=***");
    ClientLoginInfo.TokenLogin = false;
    ClientLoginInfo.LoginAddress = "nocolon";
    EXPECT_EQ(LoginBaseAddress(), "");
}

TEST_F(WebLogin, TheCodeRequestPostsEncodedValuesAndReadsItsAnswer) {
    ClientLoginInfo.LoginId = "kim";
    ClientLoginInfo.LoginPassword.Set("pw&1");
    server.SetResponseFor("sendcode3.asp", 200, "-23");
    EXPECT_EQ(sheet->SendCodeRequest(), -23);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].target, "/p/KavelAuth/sendcode3.asp");
    EXPECT_EQ(Requests()[0].body, "id=kim&passwd=pw%261");
    server.SetResponseFor("sendcode3.asp", 200, "");
    EXPECT_EQ(sheet->SendCodeRequest(), LoginSheetClass3::kEmptyAnswer);
    server.SetResponseFor("sendcode3.asp", 500, "0");
    EXPECT_EQ(sheet->SendCodeRequest(), LoginSheetClass3::kCodeRequestFailed);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetKind(), 73);
}

// Logged in elsewhere: the dialog (no popup); OK removes the old login, Cancel closes it, and in
// token mode OK logs in again while Cancel ends the client.
TEST_F(WebLogin, TheDuplicateLoginDialogRemovesTheOldLoginOrEnds) {
    ClientLoginInfo.LoginId = "kim";
    sheet->ShowLoginError(-23);
    ASSERT_NE(sheet->GetDuplicateLoginDialog(), nullptr);
    EXPECT_EQ(sheet->GetDuplicateLoginDialog()->GetId(), LoginSheetClass3::kDuplicateLoginDialog);
    EXPECT_EQ(sheet->GetPopup(), nullptr);
    sheet->Update(0.05);
    EXPECT_NE(sheet->GetDuplicateLoginDialog(), nullptr);  // unanswered
    sheet->GetDuplicateLoginDialog()->result = 2;
    sheet->Update(0.05);
    EXPECT_EQ(sheet->GetDuplicateLoginDialog(), nullptr);
    EXPECT_TRUE(Requests().empty());

    sheet->ShowLoginError(-23);
    sheet->GetDuplicateLoginDialog()->result = 1;
    sheet->Update(0.05);
    EXPECT_EQ(sheet->GetDuplicateLoginDialog(), nullptr);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].target, "/p/KavelAuth/loginremove.asp?id=kim");

    // Token mode: the answer -23 of the token login opens the dialog; OK retries the login.
    ClientLoginInfo.TokenLogin = true;
    ClientLoginInfo.UseSecureLogin = true;
    WritePortalValue(CUILogin::kKrTokenKey, "gametoken", "tok");
    WritePortalValue(CUILogin::kKrTokenKey, "vector", "vec");
    server.SetResponseFor("/auth.asp", 200, "0|kim");
    server.SetResponseFor("sendcode4.asp", 200, "-202");
    server.SetResponseFor("login4.asp", 200, "x|-23");
    sheet->GetLoginWindow()->TokenLoginKr(true);
    ASSERT_NE(sheet->GetDuplicateLoginDialog(), nullptr);
    sheet->GetDuplicateLoginDialog()->result = 1;
    const size_t before = Requests().size();
    sheet->Update(0.05);
    const auto requests = Requests();
    ASSERT_GE(requests.size(), before + 4);  // the login window's own first token login may follow
    EXPECT_EQ(requests[before].target, "/p/KavelAuth/loginremove.asp?id=kim");
    EXPECT_EQ(requests[before + 1].target, "/p/kavelauth/auth.asp");
    EXPECT_EQ(requests[before + 3].target.rfind("/p/kavelauth/login4.asp?", 0), 0u);
    ASSERT_NE(sheet->GetDuplicateLoginDialog(), nullptr);  // answered -23 again
    g_QuitRequested = false;
    sheet->GetDuplicateLoginDialog()->result = 2;
    sheet->Update(0.05);
    EXPECT_TRUE(g_QuitRequested);
    g_QuitRequested = false;
}

TEST_F(WebLogin, AHostNotAllowedIsNeverAsked) {
    vars.SetVariable(kLoginAllowedHostsVariable, "example.invalid");
    ClientLoginInfo.LoginId = "kim";
    EXPECT_EQ(sheet->SendCodeRequest(), LoginSheetClass3::kCodeRequestFailed);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(WebLogin, TryLoginChecksTheTypedValuesFirst) {
    CUILogin& login = *sheet->GetLoginWindow();
    login.typedId = std::string(33, 'a');
    login.typedPassword.Set("pw");
    login.TryLogin();
    EXPECT_EQ(PopupLine(), TextOfId(20001));
    login.typedId = "has blank";
    login.TryLogin();
    EXPECT_EQ(PopupLine(), TextOfId(20001));
    EXPECT_TRUE(Requests().empty());

    login.typedId = std::string(32, 'a');
    server.SetResponseFor("sendcode3.asp", 200, "-13");
    login.TryLogin();
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(PopupLine(), TextOfId(20004));
}

TEST_F(WebLogin, APlainLoginStoresTheAnswerAndMovesToTheServerChoice) {
    CUILogin& login = *sheet->GetLoginWindow();
    login.typedId = "kim";
    login.typedPassword.Set("pw");
    server.SetResponseFor("sendcode3.asp", 200, "-202");
    server.SetResponseFor("Login3.asp", 200, kKey40 + "|123|TAG rest");
    ClientLoginInfo.LastWorldNo = 9;
    login.TryLogin();
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, "/p/KavelAuth/Login3.asp?nation=JP");
    EXPECT_EQ(requests[1].body, "id=kim&passwd=pw&ver=1%2c2%2c3%2c4&test=0&code=0&pcode=0");
    EXPECT_EQ(ClientLoginInfo.LoginKey, kKey40.substr(0, 37));
    EXPECT_EQ(ClientLoginInfo.AccountNo, 123);
    EXPECT_EQ(ClientLoginInfo.ServiceTag, "TAG");
    EXPECT_EQ(ClientLoginInfo.LastWorldNo, 0);
    EXPECT_EQ(SceneRequest.code, SceneRequestRecord::kChangeSheet);
    EXPECT_EQ(SceneRequest.sheetId, SHEET_SELECT_SERVER);
    EXPECT_EQ(SceneRequest.value, 1);
}

TEST_F(WebLogin, AnAnswerWithoutKeyOrAccountStaysOnTheLogin) {
    CUILogin& login = *sheet->GetLoginWindow();
    login.typedId = "kim";
    login.typedPassword.Set("pw");
    for (const std::string& answer : {kKey40, std::string(31, 'k') + "|5|TextOfId"}) {
        SceneRequest.Reset();
        server.SetResponseFor("Login3.asp", 200, answer);
        login.WebLogin();
        EXPECT_EQ(SceneRequest.code, 0) << answer;
        EXPECT_EQ(PopupLine(), TextOfId(20005));
    }
    server.SetResponseFor("Login3.asp", 200, "");
    login.WebLogin();
    EXPECT_EQ(PopupLine(), TextOfId(20005));
}

TEST_F(WebLogin, TheIdFileFillsAndTicksTheRememberBox) {
    sheet.reset();  // its login window writes the file on the way out, into the user's folder
    std::filesystem::remove(root.UserDataDir() + "/ID.dat");
    root.WriteFile("ID.dat", std::string("\x03\x00\x00\x00\x61\x62\x63", 7));
    CUILogin login(nullptr, 0, 0, 0, 0);
    EXPECT_TRUE(login.rememberId);
    EXPECT_EQ(login.typedId, "abc");
    login.rememberId = false;
    EXPECT_TRUE(login.SaveId());
    EXPECT_EQ(root.ReadFile("user/data/ID.dat"), std::string(4, '\0'));  // written to the user's folder
    // Other local users cannot read the account name.
    EXPECT_EQ(std::filesystem::status(root.UserDataDir() + "/ID.dat").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    CUILogin ignored(nullptr, 0, 0, 0, 0);  // four bytes only: nothing remembered
    EXPECT_FALSE(ignored.rememberId);
    EXPECT_EQ(ignored.typedId, "");

    // A write that fails (a full disk) keeps the remembered ID and says so.
    ignored.rememberId = true;
    ignored.typedId = "kept";
    ASSERT_TRUE(ignored.SaveId());
    const std::string kept = root.ReadFile("user/data/ID.dat");
    ignored.typedId = "a much longer name that does not fit";
    {
        kit::FileSizeLimit full(12);
        EXPECT_FALSE(ignored.SaveId());
    }
    EXPECT_EQ(root.ReadFile("user/data/ID.dat"), kept);
    EXPECT_EQ(kept, std::string("\x04\x00\x00\x00kept", 8));
    ignored.rememberId = false;  // its own save on the way out writes nothing remembered
}

// A file at the ID file's place that is no ID record is neither read as some other ID nor overwritten
// by the next save: it is kept beside under another name, and the person is told.
TEST_F(WebLogin, AnIdFileThatIsNoRecordIsSetAsideAndNamed) {
    sheet.reset();
    const std::string saved = root.UserDataDir() + "/ID.dat";
    const std::vector<std::string> cases = {
        std::string("\x09\x00\x00\x00" "abc", 7),      // a length beyond the bytes
        std::string("\x01\x00\x00\x00" "abc", 7),      // bytes beyond the length
        std::string("\x03\x00", 2),                  // not even a length
        std::string("\x00\x00\x00\x80", 4),          // a negative length and nothing else
        std::string(1024, 'x'),                      // too long for any ID
    };
    for (const std::string& bytes : cases) {
        root.WriteFile("user/data/ID.dat", bytes);
        testing::internal::CaptureStderr();
        {
            CUILogin login(nullptr, 0, 0, 0, 0);
            EXPECT_FALSE(login.rememberId);
            EXPECT_EQ(login.typedId, "");
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(saved + ": not a remembered ID (" + std::to_string(bytes.size()) + " bytes); kept as " + saved +
                            ".unread"),
                  std::string::npos)
            << said;
        EXPECT_EQ(root.ReadFile("user/data/ID.dat.unread"), bytes);
        EXPECT_EQ(root.ReadFile("user/data/ID.dat"), std::string(4, '\0'));  // the window's own save on the way out
    }
    // Four zero bytes are the record of nothing remembered: read in silence and kept.
    std::filesystem::remove(saved + ".unread");
    testing::internal::CaptureStderr();
    { CUILogin login(nullptr, 0, 0, 0, 0); }
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("not a remembered ID"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(saved + ".unread"));
}

// Token mode: the portal's values go to the authentication in the request body, the account name
// it answers goes through the code request into the login.
TEST_F(WebLogin, TheFirstTokenLoginRunsOnceFromThePortalsValues) {
    CClientLoginInfo& v = ClientLoginInfo;
    v.TokenLogin = true;
    v.UseSecureLogin = true;
    WritePortalValue(CUILogin::kJpTokenKey, "gametoken", "tok&1\n");
    WritePortalValue(CUILogin::kJpTokenKey, "vector", "vec");
    server.SetResponseFor("/auth.asp", 200, "0|kim");
    server.SetResponseFor("sendcode4.asp", 200, "-202");
    server.SetResponseFor("login4.asp", 200, kKey40 + "|123|TAG");
    CUILogin& login = *sheet->GetLoginWindow();
    login.Update(0.05f);
    login.Update(0.05f);  // once a run
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/p/kavelauth/auth.asp");
    EXPECT_EQ(requests[0].body, "gameToken=tok%261&vector=vec");
    EXPECT_EQ(requests[1].target, "/p/kavelauth/sendcode4.asp?id=kim");
    EXPECT_EQ(requests[1].body, "passwd=");  // the id once, in the address
    EXPECT_EQ(requests[2].target, "/p/kavelauth/login4.asp?ver=1%2c2%2c3%2c4&nation=JP&pcode=0&id=kim&test=0");
    EXPECT_EQ(requests[2].body.rfind("id=kim&passwd=&ver=", 0), 0u) << requests[2].body;
    EXPECT_EQ(v.LoginId, "kim");
    EXPECT_EQ(v.AccountNo, 123);
    EXPECT_EQ(SceneRequest.sheetId, SHEET_SELECT_SERVER);
}

TEST_F(WebLogin, PortalValuesThatCannotBeUsedStopTheTokenLogin) {
    struct Answers : plat::MessageBoxResponder {
        int boxes = 0;
        int Answer(const std::string&, const std::string&, unsigned) override { return ++boxes, plat::IDOK; }
    } systemBoxes;
    plat::MessageBoxResponder* previous = plat::SetMessageBoxResponder(&systemBoxes);
    ClientLoginInfo.TokenLogin = true;
    ClientLoginInfo.UseSecureLogin = true;
    CUILogin& login = *sheet->GetLoginWindow();
    // Longer than its 1024-byte buffer: unreadable, with the system's box.
    WritePortalValue(CUILogin::kKrTokenKey, "gametoken", std::string(1024, 't'));
    WritePortalValue(CUILogin::kKrTokenKey, "vector", "");
    login.TokenLoginKr(true);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(systemBoxes.boxes, 1);
    ASSERT_FALSE(boxes.GetBoxes().empty());
    EXPECT_EQ(boxes.GetBoxes()[0]->GetKind(), 73);
    // No key at all: the login goes on with empty tokens; a refused authentication stops it.
    boxes.CloseAllBoxes();
    server.SetResponseFor("/auth.asp", 200, "-7|");
    login.TokenLoginJp();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].body, "gameToken=&vector=");
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
    plat::SetMessageBoxResponder(previous);
}

TEST_F(WebLogin, TheChannelLoginTakesKeyAccountAndName) {
    ClientLoginInfo.LoginPassword.Set("pw");
    WritePortalValue(CUILogin::kChannelTokenKey, "gameToken", "chan");
    server.SetResponseFor("channeling_getAuth.asp", 200, kKey40 + "|77|TAG|a|b|lee");
    ClientLoginInfo.LastWorldNo = 4;
    sheet->RetryChannelLogin();  // the old login goes first
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target.rfind("/p/KavelAuth/loginremove.asp?id=", 0), 0u);
    EXPECT_EQ(requests[1].target, "/p/kavelauth/channeling_getAuth.asp?nation=JP&ver=1%2c2%2c3%2c4&test=0&code=0&pcode=0");
    EXPECT_EQ(requests[1].body, "gameToken=chan");
    EXPECT_EQ(ClientLoginInfo.LoginKey, kKey40.substr(0, 37));
    EXPECT_EQ(ClientLoginInfo.AccountNo, 77);
    EXPECT_EQ(ClientLoginInfo.LoginId, "lee");
    EXPECT_EQ(sheet->GetLoginWindow()->typedId, "lee");
    EXPECT_STREQ(ClientLoginInfo.LoginPassword.Get(), "");
    EXPECT_EQ(ClientLoginInfo.LastWorldNo, 4);
    EXPECT_EQ(SceneRequest.sheetId, SHEET_SELECT_SERVER);
    // A short field 1 is an error code: its text, and no server choice.
    SceneRequest.Reset();
    server.SetResponseFor("channeling_getAuth.asp", 200, "-13|0|TextOfId|name");
    sheet->GetLoginWindow()->ChannelLogin(true);
    EXPECT_EQ(SceneRequest.code, 0);
    EXPECT_EQ(PopupLine(), TextOfId(20004));
}

TEST(LoginAnswers, FieldsAndNumbers) {
    LoginAnswer a = ReadLoginAnswer(kKey40 + "||123||TAG x", false);
    EXPECT_TRUE(a.hasKey && a.hasAccount && a.hasTag);
    EXPECT_EQ(a.key.size(), 37u);
    EXPECT_EQ(a.accountNo, 123);
    EXPECT_EQ(a.tag, "TAG");
    a = ReadLoginAnswer("short|1", false);
    EXPECT_TRUE(a.shortKey);
    EXPECT_FALSE(a.hasKey);
    EXPECT_TRUE(ReadLoginAnswer("short|1", true).hasKey);
    EXPECT_EQ(AnswerNumber(" -42x"), -42);
    EXPECT_EQ(AnswerNumber("99999999999"), INT32_MAX);
    EXPECT_EQ(AnswerNumber("-99999999999"), INT32_MIN);
    int32_t code = 0;
    std::string name;
    EXPECT_FALSE(ReadTokenAuthAnswer("", code, name));
    EXPECT_TRUE(ReadTokenAuthAnswer("0|kim", code, name));
    EXPECT_EQ(name, "kim");
    // The channel answer: after a key two fields are skipped before the name; after a code none.
    ChannelAnswer c = ReadChannelAnswer(kKey40 + "|9|TAG|a|b|lee");
    EXPECT_TRUE(c.hasKey && c.hasAccount && c.hasTag && c.hasName);
    EXPECT_EQ(c.tag, "TAG");
    EXPECT_EQ(c.name, "lee");
    EXPECT_EQ(c.missingFields, 0);
    c = ReadChannelAnswer("-24|0|TextOfId|kim");
    EXPECT_TRUE(c.hasCode);
    EXPECT_EQ(c.code, -24);
    EXPECT_EQ(c.name, "kim");
    EXPECT_EQ(ReadChannelAnswer(kKey40).missingFields, 4);  // account, two skipped, name
}

// Two records of server 1, server 3 and a world 7 it hosts.
const std::string kList =
    "One|10.0.0.1|4000|1|1|1|20|5|1|first|"
    "OneAgain|10.0.0.2|4001|1|1|1|10|0|0|dup|"
    "Three|10.0.0.3|4003|3|3|1|60|8|2|" + std::string(31, 'd') + "|"
    "World|10.0.0.9|4009|3|7|0|0|0|0|hosted";

TEST(ServerList, TenFieldsPerServer) {
    const ServerListRead read = ReadServerList(kList, ServerListForm::kGrouped);
    ASSERT_EQ(read.servers.size(), 4u);
    const CServerItem& s = read.servers[0];
    EXPECT_EQ(s.name, "One");
    EXPECT_EQ(s.address, "10.0.0.1");
    EXPECT_EQ(s.port, 4000);
    EXPECT_EQ(s.serverNo, 1);
    EXPECT_EQ(s.worldNo, 1);
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.load, 20);
    EXPECT_EQ(s.extra, 5);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.description, "first");
    // A record cut after its fourth field: the first form keeps it, the second stops before it.
    const std::string cut = "A|h|1|2|2|1|5|0|0|x|B|h|2";
    EXPECT_EQ(ReadServerList(cut, ServerListForm::kGrouped).servers.size(), 2u);
    EXPECT_EQ(ReadServerList(cut, ServerListForm::kGrouped).missingFields, 1);
    EXPECT_EQ(ReadServerList(cut, ServerListForm::kMerged).servers.size(), 1u);
}

TEST_F(WebLogin, TheServerWindowsFillTheirRowsAndChoose) {
    SelectServerSheetClass2 sheet8;
    CUISelectServer& first = *sheet8.GetFirstWindow();
    ClientLoginInfo.LoginId = "kim";
    server.SetResponseFor("ServerList5.asp", 200, kList);
    first.Refresh();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].target, "/p/KavelAuth/ServerList5.asp?id=kim&nation=JP&test=0&ver=1%2c2%2c3%2c4");
    // Repeated server numbers are dropped; the record count still counts them.
    ASSERT_EQ(first.GetServers().size(), 2u);
    EXPECT_EQ(first.GetRecordCount(), 4);
    EXPECT_EQ(first.GetRows()[0].text, TextOfId(96) + " One " + TextOfId(81));
    EXPECT_EQ(first.GetRows()[1].status, TextOfId(75));  // load 60
    EXPECT_EQ(first.GetSelected(), 0);            // the recommended row
    EXPECT_TRUE(first.IsSelectable(1));
    EXPECT_FALSE(first.IsSelectable(2));  // beyond the shown rows

    CUISelectServer2& second = *sheet8.GetSecondWindow();
    second.Refresh();
    // World 7 took its host's values and the host left the list.
    ASSERT_EQ(second.GetServers().size(), 3u);
    const CServerItem& world = second.GetServers()[2];
    EXPECT_EQ(world.name, "World");
    EXPECT_EQ(world.address, "10.0.0.3");
    EXPECT_EQ(world.state, 1);
    EXPECT_EQ(world.load, 60);
    EXPECT_EQ(second.GetRows()[2].status, TextOfId(92));  // load 60
    EXPECT_EQ(second.GetRows()[2].kindText, TextOfId(94) + TextOfId(99));
    EXPECT_EQ(second.GetServers()[1].description, "dup");

    SceneRequest.Reset();
    second.SelectServer(2);
    EXPECT_EQ(SceneRequest.code, SceneRequestRecord::kSwitchFrame);
    EXPECT_EQ(SceneRequest.value, 5);
    EXPECT_EQ(ClientLoginInfo.ChosenServer.address, "10.0.0.3");
    EXPECT_EQ(ClientLoginInfo.ChosenServer.port, 4003);
    EXPECT_EQ(ClientLoginInfo.LastWorldNo, 7);
}

// Without a recommended mark (the first window sets it only for a load below 60) the default choice
// starts at the middle of what was read, counting the repeated server number the rows drop; Down
// scrolls the chosen row into the page.
TEST_F(WebLogin, TheDefaultChoiceCountsEveryRecordAndDownKeepsTheRowInView) {
    SelectServerSheetClass2 sheet8;
    const ServerListRead read = ReadServerList(
        "A|h|1|1|1|1|70|0|0|a|Again|h|1|1|1|1|70|0|0|a|B|h|2|2|2|1|70|0|0|b|C|h|3|3|3|1|70|0|0|c",
        ServerListForm::kGrouped);
    CUISelectServer& first = *sheet8.GetFirstWindow();
    first.ShowServers(read.servers, read.records);
    ASSERT_EQ(first.GetServers().size(), 3u);
    EXPECT_FALSE(first.HasRecommendedMark());
    EXPECT_EQ(first.GetSelected(), 2);  // 4 records: row 2, not row 1 of the three shown

    // No layout here: the page is one row, so each row Down chooses is the page's first.
    ASSERT_EQ(first.GetControl(2), nullptr);
    first.SelectPrevServer();
    first.SelectPrevServer();
    EXPECT_EQ(first.GetSelected(), 0);
    EXPECT_EQ(first.GetFirstVisibleRow(), 0);
    for (int row = 1; row < 3; ++row) {
        first.SelectNextServer();
        EXPECT_EQ(first.GetSelected(), row);
        EXPECT_EQ(first.GetFirstVisibleRow(), row);
    }
}

TEST_F(WebLogin, AFailedListRequestShowsItsError) {
    SelectServerSheetClass2 sheet8;
    server.SetResponseFor("ServerList5.asp", 503, "");
    sheet8.GetFirstWindow()->Refresh();
    EXPECT_TRUE(sheet8.GetFirstWindow()->GetServers().empty());
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0]->GetKind(), 73);
}

}  // namespace
