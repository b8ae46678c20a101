// The worker's steps on a launcher window made from settings files that name a loopback server:
// the download-permission request, the permission checks and the full check's end.
#include "Launcher/DownloadDlg.h"
#include "Launcher/LauncherSettings.h"
#include "Launcher/Patch/MCHTTPHelper.h"
#include "Launcher/Patch/MCINILoader.h"
#include "Launcher/PatchWorker.h"
#include "platform/FileSystem.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the launcher's patch steps against a loopback HTTP server that stands in for both the login
// server and the patch server. A test first calls Make, which writes the settings files and builds
// the window; until then window is null. It then sets the server's answers, calls a step on the
// window and reads the result from the window, the recorded boxes or the global version store and
// patch engine.
class PatchWorkerSteps : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetGameFolderOverride(root.Path());
        plat::SetUserDirsOverride(root.UserDataDir(), root.UserConfigDir());
    }
    // The window goes before the engine and the version store, so it is never left pointing at
    // deleted ones. Both are reached through global getters and would otherwise carry a host
    // address or a running engine into the next test.
    void TearDown() override {
        window.reset();
        DeletePatchEngine();
        DeleteVersionStore();
        plat::SetGameFolderOverride("");
        plat::SetUserDirsOverride("", "");
    }
    // Puts type and autoPatch into the settings text and builds the window last, so the files are
    // in place when its constructor runs.
    void Make(const std::string& type, bool devFile = false, const std::string& autoPatch = "0") {
        root.WriteFile("LauncherSettingTable.xml",
                       std::string("<LaunCherSettingTable><Constant RunProgram=\"KavelClient\" NationCode=\"KR\" IsTestClient=\"0\" "
                       "LoaderRunType=\"local_launching\" IsAutoPatchDown=\"") + autoPatch + "\"/><CheckDownFlag Type=\"" + type +
                       "\" Data=\"live\"/><SelectServer PatchSrvName=\"P\" LoginSrvName=\"L\"/><PatchServers>"
                       "<PatchServer Name=\"P\" Address=\"127.0.0.1\" RemotePath=\"/patch\" Port=\"" +
                       std::to_string(server.Port()) + "\"/></PatchServers></LaunCherSettingTable>");
        root.WriteFile("LauncherInterfaceTable.xml",
                       "<LauncherInterface><LoginServers><LoginServer Name=\"L\" Address=\"" + server.Url("/") +
                       "\"/></LoginServers><ProcessMessageTable>"
                       "<message name=\"IDS_FULLCHECK_SUCCESS\" value=\"All files are current\"/>"
                       "<message name=\"IDS_INVALID_DOWN_FLAG_URL\" value=\"No answer\"/>"
                       "<message name=\"IDS_SUCCEED_CONNECT_PATCH_SRV\" value=\"Connected\"/>"
                       "<message name=\"IDS_FAILEDDOWNLOAD_1\" value=\"No version list\"/>"
                       "</ProcessMessageTable></LauncherInterface>");
        if (devFile) root.WriteFile("LauncherDevFlag.xml", "<DevLauncherTable><LauncherDll PatchDownFlag=\"0\"/></DevLauncherTable>");
        window = std::make_unique<CDownloadDlg>();
        ASSERT_FALSE(window->ConstructFailed());
    }
    kit::TempDataRoot root;
    kit::HttpTestServer server;
    kit::MessageBoxRecorder boxes;
    std::unique_ptr<CDownloadDlg> window;
};

TEST_F(PatchWorkerSteps, PermissionFromTheWebService) {
    Make("web");
    // The second field is a version compared unsigned with the local one. 0 is never above it, so
    // this answer passes whatever version the store holds, and DEFAULT leaves the configured host
    // in place.
    server.SetResponseFor("/DownFlag2.asp", 200, "KAVEL|0|1|welcome|DEFAULT");
    EXPECT_EQ(window->CheckDownloadPermission(), 1);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/KavelAuth/DownFlag2.asp?nation=KR&test=0");
    EXPECT_EQ(GetVersionStore()->GetHostAddress(), "127.0.0.1");

    // A named patch server is used from now on.
    server.SetResponseFor("/DownFlag2.asp", 200, "KAVEL|0|1|moved|patch2.example");
    EXPECT_EQ(window->CheckDownloadPermission(), 1);
    EXPECT_EQ(GetVersionStore()->GetHostAddress(), "patch2.example");

    // An explicit refusal returns 0 without a box, unlike the 404 below, which also returns 0 but
    // shows one.
    server.SetResponseFor("/DownFlag2.asp", 200, "KAVEL|0|0|closed|DEFAULT");
    EXPECT_EQ(window->CheckDownloadPermission(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());

    // No answer: the player is told, with the nation.
    server.SetResponseFor("/DownFlag2.asp", 404, "");
    EXPECT_EQ(window->CheckDownloadPermission(), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "No answer [KR]");
}

TEST_F(PatchWorkerSteps, FtpPermissionWithoutTheDeveloperFileRefusesSilently) {
    Make("ftp");
    server.SetResponse(404, "");
    EXPECT_EQ(window->CheckDownloadPermission(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PatchWorkerSteps, FullCheckWithNothingToFetchEnablesTheGame) {
    Make("web");
    // ConnectPatchServer was not called, so the check has no work and goes straight to its end
    // state.
    EXPECT_EQ(window->RunFullCheck(), 1);
    EXPECT_EQ(window->m_status.GetWindowText(), "All files are current");
    EXPECT_EQ(window->m_progressMain.GetPos(), 100);
    EXPECT_EQ(window->m_progressFile.GetPos(), 100);
    EXPECT_FALSE(window->IsPatching());
}

TEST_F(PatchWorkerSteps, ConnectingStartsTheEngineOnTheSelectedPatchServer) {
    Make("web");
    // Connecting must succeed although the server has no file to give; the version list matters
    // later, in RunPatchSteps.
    server.SetResponse(404, "");
    ASSERT_TRUE(window->ConnectPatchServer());
    EXPECT_EQ(window->m_connected, 1);
    EXPECT_EQ(window->m_status.GetWindowText(), "Connected");
    MCHTTPHelper* engine = GetPatchEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->IsRunning());
    EXPECT_EQ(engine->RemotePath(), "/patch");
    engine->Close();
}

// What the player's screen held when a box came up.
struct WindowAtTheBox : kit::MessageBoxRecorder {
    explicit WindowAtTheBox(const CDownloadDlg& w) : window(w) {}
    // Samples the window at the moment the box is raised, because by the time RunPatchSteps
    // returns its state may have changed.
    int Answer(const std::string& text, const std::string& caption, unsigned type) override {
        visible = window.IsWindowVisible();
        enabled = window.IsWindowEnabled();
        busy = window.IsWaitCursorShown();
        return MessageBoxRecorder::Answer(text, caption, type);
    }
    const CDownloadDlg& window;
    // The flags start true so that the EXPECT_FALSE checks fail if no box ever samples them.
    bool visible = true, enabled = true, busy = true;
};

TEST_F(PatchWorkerSteps, WithoutTheVersionListAutomaticPatchingEndsTheRun) {
    // The same 404 as in the on-request test below; the autoPatch value "1" is what turns the
    // absent list into a failure with result 0.
    Make("web", false, "1");
    server.SetResponse(404, "");
    ASSERT_TRUE(window->ConnectPatchServer());
    WindowAtTheBox atBox(*window);
    EXPECT_EQ(window->RunPatchSteps(), 0);
    ASSERT_FALSE(atBox.Boxes().empty());
    // Compares the last box, since others may come up before it.
    EXPECT_EQ(atBox.Boxes().back().text, "No version list");
    // The box stands alone: the window is hidden and takes no input, and the busy cursor is gone.
    EXPECT_FALSE(atBox.visible);
    EXPECT_FALSE(atBox.enabled);
    EXPECT_FALSE(atBox.busy);
    GetPatchEngine()->Close();
}

TEST_F(PatchWorkerSteps, PatchingOnRequestOnlyRunsThroughToTheEnd) {
    Make("web", false, "0");
    server.SetResponse(404, "");
    ASSERT_TRUE(window->ConnectPatchServer());
    // Nothing is fetched and nothing waits: the run ends at once and leaves the game startable.
    EXPECT_EQ(window->RunPatchSteps(), 1);
    EXPECT_FALSE(window->IsPatching());
    EXPECT_FALSE(window->IsWaitCursorShown());
    EXPECT_TRUE(window->IsWindowVisible());
    // Other boxes are tolerated here; just the version-list failure must not appear.
    for (const auto& box : boxes.Boxes()) EXPECT_NE(box.text, "No version list");
    GetPatchEngine()->Close();
}

}  // namespace
