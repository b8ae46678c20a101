// The launcher's settings files: loading, the checks of the settings file, the list rules and the
// write-back of the login selection.
#include "Launcher/LauncherSettings.h"
#include "platform/FileSystem.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>


namespace {

// Builds a complete settings document in which only the check type, the selected login server and
// the test client value vary. The fixed parts are test data too: two patch servers share the name
// Patch1, and the first has a port with a letter after its digits, so a change here alters what
// the lookup tests below prove.
std::string SettingXml(const std::string& type = "web", const std::string& login = "Main",
                       const std::string& testClient = "0") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- launcher settings -->\n"
           "<LaunCherSettingTable>\n"
           "  <Constant RunProgram=\"KavelClient\" NationCode=\"KR\" IsTestClient=\"" + testClient +
           "\" LoaderRunType=\"LOCAL_Launching\" IsAutoPatchDown=\"1\"/>\n"
           "  <CheckDownFlag Type=\"" + type + "\" Data=\"live\"/>\n"
           "  <SelectServer PatchSrvName=\"Patch1\" LoginSrvName=\"" + login + "\"/>\n"
           "  <PatchServers>\n"
           "    <PatchServer Name=\"Patch0\" Address=\"10.0.0.1\" RemotePath=\"/p0\" Port=\"80\"/>\n"
           "    <PatchServer Name=\"Patch1\" Address=\"patch.example\" RemotePath=\"/kavel\" Port=\"8080x\"/>\n"
           "    <PatchServer Name=\"Patch1\" Address=\"second.example\" RemotePath=\"/other\" Port=\"1\"/>\n"
           "  </PatchServers>\n"
           "</LaunCherSettingTable>\n";
}

// The oddities are deliberate and the list tests depend on them: a comment and an element of
// another name among the login servers, a repeated message key, a login button without a name, the
// buttons B and A out of order, and no list of web link buttons at all.
const char* kInterfaceXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<LauncherInterface>\n"
    "  <Window Title=\"Kavel \xEC\x8B\xA4\xED\x96\x89\" Icon=\"kavel.ico\"/>\n"
    "  <LinkPageList><LinkPage Name=\"Home\" Address=\"https://kavel.example/\"/></LinkPageList>\n"
    "  <LoginServers>\n"
    "    <LoginServer Name=\"Main\" Address=\"https://login.example/\"/>\n"
    "    <!-- a comment between entries -->\n"
    "    <Other Name=\"Test\" Address=\"https://test.example/\"/>\n"
    "  </LoginServers>\n"
    "  <ShowMovie>1</ShowMovie>\n"
    "  <ProcessMessageTable>\n"
    "    <message name=\"IDS_WAIT\" value=\"Please wait\"/>\n"
    "    <message name=\"IDS_WAIT\" value=\"second text\"/>\n"
    "    <message name=\"IDS_NEWVERSION\" value=\"Up to date\"/>\n"
    "  </ProcessMessageTable>\n"
    "  <Interface>\n"
    "    <BaseSkinFolder>skin/</BaseSkinFolder>\n"
    "    <BackSkin FileName=\"back.bmp\" TransMode=\"1\" TransColorR=\"255\" TransColorG=\"0\" TransColorB=\"16\"/>\n"
    "    <MainWebBrowse Address=\"https://news.example/\" PosX=\"10\" PosY=\"20\" Width=\"300\" Height=\"200\"/>\n"
    "    <ProcessMessage PosX=\"5\" PosY=\"6\" Width=\"7\" Height=\"8\"/>\n"
    "    <StaticProgressList>\n"
    "      <Progress Name=\"Main\" Bar=\"bar.bmp\" Mask=\"mask.bmp\" PosX=\"1\" PosY=\"2\"/>\n"
    "    </StaticProgressList>\n"
    "    <StaicButtonList>\n"
    "      <StaticButton Name=\"Exit\" Normal=\"n.bmp\" Click=\"c.bmp\" Hover=\"h.bmp\" Disable=\"d.bmp\" PosX=\"3\" PosY=\"4\"/>\n"
    "    </StaicButtonList>\n"
    "    <LoginSelectButtonList>\n"
    "      <LoginSelectButton Name=\"B\" Show=\"1\" LinkServerName=\"Test\" PosX=\"9\"/>\n"
    "      <LoginSelectButton Name=\"A\" Show=\"0\" LinkServerName=\"Main\"/>\n"
    "      <LoginSelectButton Show=\"1\" LinkServerName=\"Main\"/>\n"
    "    </LoginSelectButtonList>\n"
    "  </Interface>\n"
    "</LauncherInterface>\n";

// Gives each test freshly created launcher documents and user folders inside a temporary root, so
// a remembered login server or a loaded table cannot pass from one test to the next. The documents
// are globals, which is why they are created and deleted around each test.
class LauncherSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders are redirected before the documents exist, so no load or save in a test can
        // reach the real user's configuration.
        plat::SetUserDirsOverride(root.UserDataDir(), root.UserConfigDir());
        CreateLauncherDocuments();
    }
    void TearDown() override {
        DeleteLauncherDocuments();
        plat::SetUserDirsOverride("", "");
    }
    // Writes the text under a fixed name in the temporary root and loads it from there. A second
    // call replaces the file of the first, and the tests that save or read back
    // LauncherSettingTable.xml rely on that same name.
    bool LoadSetting(const std::string& xml) {
        return g_launcherSettingDoc->LoadSettingsDocument(root.WriteFile("LauncherSettingTable.xml", xml),
                                                          kLauncherSettingRoot);
    }
    bool LoadInterface(const std::string& xml = kInterfaceXml) {
        return g_launcherInterfaceDoc->LoadSettingsDocument(root.WriteFile("LauncherInterfaceTable.xml", xml),
                                                            kLauncherInterfaceRoot);
    }
    kit::TempDataRoot root;
    // Collects the message boxes of the whole test, so a check of one load has to compare against
    // the count taken before it.
    kit::MessageBoxRecorder boxes;
};

// Each case pairs a document with the load's result and the box it must raise, null meaning no
// box. The type of CheckDownFlag is matched without regard to case, so WEB and Ftp load. The fifth
// document lacks both a type and a SelectServer, and the message about the type shows that this
// check comes first.
TEST_F(LauncherSettingsTest, SettingsFileChecksAndTheirMessages) {
    struct Case {
        std::string xml;
        bool loads;
        const char* box;
    } cases[] = {
        {SettingXml("WEB"), true, nullptr},
        {SettingXml("Ftp"), true, nullptr},
        {SettingXml("wide"), false, "Invalid LauncherSettingTable.xml CheckDownFlag Type!!"},
        {"<LaunCherSettingTable><CheckDownFlag Type=\"web\"/><SelectServer PatchSrvName=\"a\" LoginSrvName=\"b\"/>"
         "</LaunCherSettingTable>",
         false, "Invalid LauncherSettingTable.xml"},
        {"<LaunCherSettingTable><Constant/><CheckDownFlag/></LaunCherSettingTable>", false,
         "Invalid LauncherSettingTable.xml CheckDownFlag Type!!"},
        {"<LaunCherSettingTable><Constant/><CheckDownFlag Type=\"ftp\"/><SelectServer LoginSrvName=\"b\"/>"
         "</LaunCherSettingTable>",
         false, "Invalid LauncherSettingTable.xml SelectPatchSrvName!!"},
        {"<LaunCherSettingTable><Constant/><CheckDownFlag Type=\"ftp\"/><SelectServer PatchSrvName=\"a\"/>"
         "</LaunCherSettingTable>",
         false, "Invalid LauncherSettingTable.xml SelectLoginSrvName!!"},
        // The root name is compared exactly; a broken file is refused silently.
        {"<LauncherSettingTable><Constant/></LauncherSettingTable>", false, nullptr},
        {"<LaunCherSettingTable><Constant>", false, nullptr},
    };
    for (const Case& c : cases) {
        const size_t before = boxes.Boxes().size();
        EXPECT_EQ(LoadSetting(c.xml), c.loads) << c.xml;
        if (c.box) {
            // Must stop the test on failure: with no box recorded, the call to back() below would
            // read from an empty list.
            ASSERT_EQ(boxes.Boxes().size(), before + 1) << c.xml;
            EXPECT_EQ(boxes.Boxes().back().text, c.box);
        } else {
            EXPECT_EQ(boxes.Boxes().size(), before) << c.xml;
        }
    }
    // Loads directly, since the helper would first create the file that has to be absent.
    EXPECT_FALSE(g_launcherSettingDoc->LoadSettingsDocument(root.Path() + "/missing.xml", kLauncherSettingRoot));
    // A file far larger than any settings file is not read at all.
    EXPECT_FALSE(LoadSetting(SettingXml() + std::string(size_t(kLauncherXmlLimit), ' ')));
}

TEST_F(LauncherSettingsTest, SettingsAccessors) {
    // Without documents the defaults hold.
    DeleteLauncherDocuments();
    std::string s;
    // These are the answers when no document exists at all. The file loaded further down gives 1
    // for both the check type and the loader type, so the value 2 here can only be the default.
    EXPECT_EQ(GetAutoPatchDown(), 1);
    EXPECT_EQ(GetCheckDownFlagType(), 2);
    EXPECT_EQ(GetLoaderRunType(), 2);
    EXPECT_FALSE(GetRunProgram(s));
    // Saving without a document fails, unlike saving a loaded document that has no changes, which
    // succeeds.
    EXPECT_FALSE(SaveSettingsIfDirty(root.Path() + "/LauncherSettingTable.xml"));
    // The loads below go through the global document pointers, so the documents must exist again
    // before the first of them.
    CreateLauncherDocuments();

    ASSERT_TRUE(LoadSetting(SettingXml("FTP", "Main", "2")));
    EXPECT_TRUE(GetRunProgram(s));
    EXPECT_EQ(s, "KavelClient");
    EXPECT_TRUE(GetNationCode(s));
    EXPECT_EQ(s, "KR");
    // Starts at a value the call cannot be expected to give, so the 1 below is known to be written
    // by it. The file holds 2, and the result comes out as a plain 0 or 1 flag.
    uint8_t test = 9;
    EXPECT_TRUE(GetIsTestClient(test));
    EXPECT_EQ(test, 1);
    EXPECT_EQ(GetLoaderRunType(), 1);
    EXPECT_EQ(GetCheckDownFlagType(), 1);
    EXPECT_TRUE(GetCheckDownFlagData(s));
    EXPECT_EQ(s, "live");
    EXPECT_EQ(GetAutoPatchDown(), 1);
    // Changes the value for later readers: the file still says 1, yet the getter now answers 0.
    SetAutoPatchDown(0);
    EXPECT_EQ(GetAutoPatchDown(), 0);
    EXPECT_TRUE(GetPatchSrvName(s));
    EXPECT_EQ(s, "Patch1");

    std::string address, remote;
    int port = -1;
    ASSERT_TRUE(FindPatchServer("Patch1", address, remote, port));  // first match wins
    EXPECT_EQ(address, "patch.example");
    EXPECT_EQ(remote, "/kavel");
    EXPECT_EQ(port, 8080);  // leading digits
    // Server names are compared with their case, unlike the check type.
    EXPECT_FALSE(FindPatchServer("patch1", address, remote, port));
}

TEST_F(LauncherSettingsTest, InterfaceTableLists) {
    ASSERT_TRUE(LoadInterface());
    std::string s;
    EXPECT_TRUE(GetWindowTitle(s));
    EXPECT_EQ(s, "Kavel \xEC\x8B\xA4\xED\x96\x89");
    // An element of another name after the first LoginServer is still an entry.
    EXPECT_TRUE(FindLoginServer("Test", s));
    EXPECT_EQ(s, "https://test.example/");
    // Login server names are case sensitive as well: the list has Main.
    EXPECT_FALSE(FindLoginServer("main", s));
    EXPECT_TRUE(FindLinkPage("Home", s));
    EXPECT_TRUE(GetShowMovie());
    ASSERT_NE(GetText("IDS_WAIT"), nullptr);
    EXPECT_STREQ(GetText("IDS_WAIT"), "Please wait");  // first text of a key wins
    EXPECT_EQ(GetText("IDS_NONE"), nullptr);

    uint32_t colour = 0;
    EXPECT_TRUE(GetTransMode());
    EXPECT_TRUE(GetTransColor(colour));
    // Red sits in the lowest byte and blue in the third: 255, 0 and 16 give 0x10 << 16 | 0x00 << 8
    // | 0xFF = 0x1000FF.
    EXPECT_EQ(colour, 0x1000FFu);
    LauncherRect rect;
    EXPECT_TRUE(GetMainWebRect(rect));
    // 10 + 20 + 300 + 200 = 530.
    EXPECT_EQ(rect.x + rect.y + rect.width + rect.height, 530);
    EXPECT_TRUE(GetStatusRect(rect));
    EXPECT_EQ(rect.height, 8);
    LauncherProgress progress;
    EXPECT_TRUE(FindProgress("Main", progress));
    EXPECT_EQ(progress.mask, "mask.bmp");
    EXPECT_EQ(progress.bar, "bar.bmp");
    EXPECT_FALSE(FindProgress("FileDown", progress));
    LauncherStaticButton button;
    ASSERT_TRUE(FindStaticButton("Exit", button));
    // Joining the four names checks in one comparison that each picture landed in its own field.
    EXPECT_EQ(button.normal + button.click + button.hover + button.disable, "n.bmpc.bmph.bmpd.bmp");
    EXPECT_EQ(button.y, 4);

    std::map<std::string, LauncherLinkButton> buttons;
    EXPECT_TRUE(CollectLoginSelectButtons(buttons));
    ASSERT_EQ(buttons.size(), 2u);  // the entry without a name is left out
    // The file lists B before A; the map orders the buttons by name, so A comes first.
    EXPECT_EQ(buttons.begin()->first, "A");
    EXPECT_FALSE(buttons.begin()->second.shown);
    EXPECT_EQ(buttons.rbegin()->second.link, "Test");
    EXPECT_EQ(buttons.rbegin()->second.x, 9);
    // Emptied so that the check below shows what this call collects, not what the previous list
    // left.
    buttons.clear();
    EXPECT_TRUE(CollectWebLinkButtons(buttons));  // absent list: true, nothing collected
    EXPECT_TRUE(buttons.empty());
}

TEST_F(LauncherSettingsTest, ShowMovieAndLongTexts) {
    // Only the exact text 1 switched the movie on in the full table; these near forms all leave it
    // off. The tiny documents also show that an interface table loads without its other sections.
    for (const char* text : {"01", "true", "1.0", ""}) {
        ASSERT_TRUE(LoadInterface(std::string("<LauncherInterface><ShowMovie>") + text + "</ShowMovie></LauncherInterface>"));
        EXPECT_FALSE(GetShowMovie()) << text;
    }
    // Texts are cut to 259 bytes without splitting a character; over-long addresses are refused.
    std::string title;
    // 100 characters of three bytes make 300 bytes, over the limit.
    for (int i = 0; i < 100; ++i) title += "\xEC\x8B\xA4";
    ASSERT_TRUE(LoadInterface("<LauncherInterface><Window Title=\"" + title + "\"/><LoginServers><LoginServer "
                              "Name=\"L\" Address=\"https://" + std::string(2000, 'a') + "\"/></LoginServers>"
                              "</LauncherInterface>"));
    std::string s;
    EXPECT_TRUE(GetWindowTitle(s));
    // 259 bytes hold 86 whole characters, 86 * 3 = 258; the 259th byte would be the start of a cut
    // one and is dropped.
    EXPECT_EQ(s.size(), 258u);
    EXPECT_EQ(s, title.substr(0, 258));
    // The address is refused whole, not shortened like the title, because a cut address would
    // point somewhere else.
    EXPECT_FALSE(FindLoginServer("L", s));
}

TEST_F(LauncherSettingsTest, DeveloperFile) {
    // The developer document has been created but not loaded, and that counts as not present;
    // patching is then allowed by default.
    EXPECT_FALSE(IsDevPresent());
    EXPECT_TRUE(GetDevPatchDownFlag());
    ASSERT_TRUE(g_launcherDevDoc->LoadSettingsDocument(
        root.WriteFile("LauncherDevFlag.xml",
                       "<DevLauncherTable><LauncherDll ArgCmd=\"\" PatchDownFlag=\"0\"/>"
                       "<CurrentFakePage>Reg</CurrentFakePage><WebRegistFakePageList>"
                       "<WebRegistFake Name=\"Reg\"/><WebRegistFake Name=\"Reg\" Address=\"https://reg.example/\"/>"
                       "</WebRegistFakePageList></DevLauncherTable>"),
        kLauncherDevRoot));
    EXPECT_TRUE(IsDevPresent());
    // A known text, to show that a getter that fails leaves the caller's string alone.
    std::string s = "kept";
    EXPECT_FALSE(GetDevArgCmd(s));
    EXPECT_EQ(s, "kept");
    EXPECT_FALSE(GetDevPatchDownFlag());
    EXPECT_TRUE(GetCurrentFakePage(s));
    // The same string is both the name looked up and the place for the result, so the lookup must
    // be finished with the name before it writes the address.
    EXPECT_TRUE(FindFakePage(s, s));
    EXPECT_EQ(s, "https://reg.example/");  // the entry without an address was skipped
    ASSERT_TRUE(LoadSetting(SettingXml()));
    EXPECT_FALSE(IsAutomaticPatching());  // the developer flag replaces IsAutoPatchDown
}

// Follows the dirty mark from selection to file: choosing the server already selected leaves it at
// 0 and the file byte for byte the same, choosing another sets it to 1 and the save changes the
// file.
TEST_F(LauncherSettingsTest, LoginSelectionIsWrittenBackOnlyWhenChanged) {
    ASSERT_TRUE(LoadSetting(SettingXml()));
    ASSERT_TRUE(LoadInterface());
    const std::string path = root.Path() + "/LauncherSettingTable.xml";
    const std::string original = root.ReadFile("LauncherSettingTable.xml");

    EXPECT_TRUE(SelectLoginServer("Main"));  // already selected: nothing to write
    EXPECT_EQ(g_launcherSettingDoc->dirty, 0);
    // With nothing to write the save still reports success, so callers need not check the mark
    // first.
    EXPECT_TRUE(SaveSettingsIfDirty(path));
    EXPECT_EQ(root.ReadFile("LauncherSettingTable.xml"), original);

    EXPECT_TRUE(SelectLoginServer("Test"));
    EXPECT_EQ(g_launcherSettingDoc->dirty, 1);
    EXPECT_TRUE(SaveSettingsIfDirty(path));
    // Reloaded, the file names the new server and keeps everything else.
    ASSERT_TRUE(LoadSetting(root.ReadFile("LauncherSettingTable.xml")));
    std::string s;
    EXPECT_TRUE(GetLoginSrvName(s));
    EXPECT_EQ(s, "Test");
    std::string address, remote;
    int port = 0;
    EXPECT_TRUE(FindPatchServer("Patch1", address, remote, port));
    EXPECT_EQ(address, "patch.example");
}

// Covers the fallback when the game folder refuses the write: the choice goes to a copy in the
// user's configuration folder, and later loads of the game folder's file take the login server
// from there.
TEST_F(LauncherSettingsTest, UnwritableGameFolderKeepsTheChoiceInTheUserFolder) {
    const std::string folder = root.Path() + "/game";
    plat::MakeDirectories(folder);
    root.WriteFile("game/LauncherSettingTable.xml", SettingXml());
    ASSERT_TRUE(g_launcherSettingDoc->LoadSettingsDocument(folder + "/LauncherSettingTable.xml", kLauncherSettingRoot));
    ASSERT_TRUE(LoadInterface());
    EXPECT_TRUE(SelectLoginServer("Test"));
    // A place that cannot be written stands for a game folder installed read-only.
    EXPECT_TRUE(SaveSettingsIfDirty(root.Path() + "/absent/LauncherSettingTable.xml"));
    // The installed file must stay exactly as it was, still naming Main.
    EXPECT_EQ(root.ReadFile("game/LauncherSettingTable.xml"), SettingXml());
    EXPECT_TRUE(root.Exists("user/config/LauncherSettingTable.xml"));

    // The next load takes the remembered server, but only one the login list still names.
    ASSERT_TRUE(g_launcherSettingDoc->LoadSettingsDocument(folder + "/LauncherSettingTable.xml", kLauncherSettingRoot));
    std::string s;
    EXPECT_TRUE(GetLoginSrvName(s));
    // The file just loaded names Main, so Test can only come from the user folder's copy.
    EXPECT_EQ(s, "Test");
    // Taking over the remembered server does not count as a change, so a load alone causes no
    // later write.
    EXPECT_EQ(g_launcherSettingDoc->dirty, 0);

    // The shorter list has to be loaded before the settings, because the remembered name is
    // checked against it during the settings load. Test is no longer listed, so the selection
    // falls back to Main from the game folder's file.
    ASSERT_TRUE(LoadInterface("<LauncherInterface><LoginServers><LoginServer Name=\"Main\" Address=\"x\"/>"
                              "</LoginServers></LauncherInterface>"));
    ASSERT_TRUE(g_launcherSettingDoc->LoadSettingsDocument(folder + "/LauncherSettingTable.xml", kLauncherSettingRoot));
    EXPECT_TRUE(GetLoginSrvName(s));
    EXPECT_EQ(s, "Main");
}

}  // namespace
