// The launcher window: construction from the settings files, the skin as the interface table
// places it (read back from a real window), the buttons, the link and login buttons, the worker's
// notifications, the keyboard and the restart script.
#include "Launcher/DownloadDlg.h"
#include "Launcher/LauncherSettings.h"
#include "Launcher/Patch/LauncherTamFileSystem.h"
#include "Launcher/Patch/MCHTTPHelper.h"
#include "Launcher/Patch/MCINILoader.h"
#include "support/ChrootLike.h"
#include "support/ClientProcess.h"
#include "support/LauncherSkinKit.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/WebView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Opens the real launcher window over a temporary program folder and checks its pixels, buttons,
// message boxes and return value. LauncherFolder writes the settings, the interface table and the
// skin, and the dialog reads them, so its fields are set and Write is called before a dialog is
// built. BoxLog takes over message boxes and is also created before the dialog, since construction
// may already show one. RunWith keeps the window on the test's thread while a driver on a second
// thread injects input and sends notifications. Values read by the driver go into the test's
// locals, which are checked once the window has closed.
uint32_t At(const std::vector<uint32_t>& px, int w, int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; }

bool DialogWaitFor(const std::function<bool()>& condition, int seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tested before the clock, so it is looked at once more after the last sleep,
    // and a condition already true returns without waiting.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Boxes come from the window's thread and the worker's: recorded under a lock, answered OK.
class BoxLog : public plat::MessageBoxResponder {
public:
    // Takes the place of the current responder and remembers it, so the destructor can put it
    // back. A log declared before the dialog also outlives it and catches boxes shown while the
    // dialog is built or destroyed.
    BoxLog() { m_previous = plat::SetMessageBoxResponder(this); }
    ~BoxLog() override { plat::SetMessageBoxResponder(m_previous); }
    int Answer(const std::string& text, const std::string&, unsigned type) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Text and thread id are added under the same lock, so equal indices in the two lists
        // belong to the same box.
        m_texts.push_back(text);
        m_threads.push_back(std::this_thread::get_id());
        // A yes/no question gets a different answer, 6, from the other kinds of box, which get 1,
        // so that the code asking can go on without a user.
        return type == plat::MB_YESNO ? 6 : 1;
    }
    std::vector<std::string> Texts() {
        // The copy is made under the lock; the caller can go through it while further boxes are
        // being recorded.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }
    // The thread that showed each box, in the order of Texts().
    std::vector<std::thread::id> Threads() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::vector<std::thread::id> m_threads;
    plat::MessageBoxResponder* m_previous;
};

// The handlers below are plain functions without an object to write to, so their records are
// globals. They outlive a test, which is why a test clears its list before it installs the
// handler.
std::mutex g_pagesMutex;
std::vector<std::string> g_pages;
void RecordPage(const std::string& address) {
    std::lock_guard<std::mutex> lock(g_pagesMutex);
    g_pages.push_back(address);
}
std::vector<std::string> g_scripts;
void RecordScript(const std::string& path) { g_scripts.push_back(path); }

plat::SkinWindowEvent Mouse(plat::SkinWindowEvent::Kind kind, int x, int y) {
    plat::SkinWindowEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = 1;
    return e;
}
// Sends what a real click consists of, all at one point: the pointer arrives, the button goes
// down, the button comes up. Coordinates are those of the window, so 260,180 hits Game start,
// which lies at 250,170 and is 60 by 24.
void Click(CSkinDialog& d, int x, int y) {
    d.InjectEvent(Mouse(plat::SkinWindowEvent::MouseMove, x, y));
    d.InjectEvent(Mouse(plat::SkinWindowEvent::ButtonDown, x, y));
    d.InjectEvent(Mouse(plat::SkinWindowEvent::ButtonUp, x, y));
}
void Key(CSkinDialog& d, uint32_t vk) {
    plat::SkinWindowEvent e;
    // Only the press is sent, without a release; the tests expect Enter and Escape to act on the
    // press.
    e.kind = plat::SkinWindowEvent::KeyDown;
    e.vk = vk;
    d.InjectEvent(e);
}

// Colours of the sample skin.
constexpr uint32_t kBack = 0x203040, kExit = 0xA00000, kStartNormal = 0x00A000, kStartDisabled = 0x505050,
                   kLinkNormal = 0xC0C000, kLoginNormal = 0xC000C0, kLoginDisabled = 0x404040, kMask = 0x000080,
                   kFill = 0x800000;

// A program folder with the settings, the interface table, the skin and a stand-in client.
struct LauncherFolder {
    kit::TempDataRoot root;
    // This and the fields below are the parts of the files that tests vary. They are read only
    // inside Write, so a change made afterwards has no effect on the files.
    std::string loaderRunType = "local_launching";
    std::string loginName = "L1";
    int autoPatch = 1;
    // When false, only the settings table is left out; the interface table, the skin and the
    // client are still written.
    bool writeSettings = true;
    std::string newsAddress = "http://news.example/";

    void Write() {
        if (writeSettings)
            root.WriteFile("LauncherSettingTable.xml",
                           "<LaunCherSettingTable>\n"
                           " <Constant RunProgram=\"KavelClient\" NationCode=\"KR\" IsTestClient=\"0\" LoaderRunType=\"" +
                               loaderRunType + "\" IsAutoPatchDown=\"" + std::to_string(autoPatch) +
                               "\"/>\n"
                               " <CheckDownFlag Type=\"web\" Data=\"flag\"/>\n"
                               " <SelectServer PatchSrvName=\"P1\" LoginSrvName=\"" +
                               loginName +
                               "\"/>\n"
                               " <PatchServers><PatchServer Name=\"P1\" Address=\"127.0.0.1\" RemotePath=\"kavel/\" "
                               "Port=\"1\"/></PatchServers>\n"
                               "</LaunCherSettingTable>\n");
        // Builds one button element. The four state pictures share a prefix and differ in one
        // letter: "exit" gives exitn.bmp, exitc.bmp, exith.bmp and exitd.bmp for normal, click,
        // hover and disabled.
        const auto button = [](const std::string& element, const std::string& name, const std::string& extra,
                               const std::string& prefix, int x, int y) {
            return " <" + element + " Name=\"" + name + "\" " + extra + " Normal=\"" + prefix + "n.bmp\" Click=\"" +
                   prefix + "c.bmp\" Hover=\"" + prefix + "h.bmp\" Disable=\"" + prefix + "d.bmp\" PosX=\"" +
                   std::to_string(x) + "\" PosY=\"" + std::to_string(y) + "\"/>\n";
        };
        // The message texts are short marks such as COPY or PACK, so a test can tell from a status
        // line or box which entry was used. In both button lists the second entry stands above the
        // first on the window, and one link button has Show 0; the test of the button ids relies
        // on this.
        root.WriteFile(
            "LauncherInterfaceTable.xml",
            "<LauncherInterface>\n"
            " <Window Title=\"Kavel Launcher\" Icon=\"skin/icon.bmp\"/>\n"
            " <LinkPageList><LinkPage Name=\"home\" Address=\"http://home.example/\"/>"
            "<LinkPage Name=\"shop\" Address=\"http://shop.example/\"/></LinkPageList>\n"
            " <LoginServers><LoginServer Name=\"L1\" Address=\"http://l1.example/\"/>"
            "<LoginServer Name=\"L2\" Address=\"http://l2.example/\"/></LoginServers>\n"
            " <ShowMovie>0</ShowMovie>\n"
            " <ProcessMessageTable>\n"
            "  <message name=\"IDS_WAIT\" value=\"WAIT\"/>\n"
            "  <message name=\"IDS_FILE_COPYING\" value=\"COPY\"/>\n"
            "  <message name=\"IDS_FILE_PACKING\" value=\"PLACE\"/>\n"
            "  <message name=\"IDS_COPY_SUCCESS\" value=\"DONE\"/>\n"
            "  <message name=\"IDS_FILE_FULLPACKING\" value=\"PACK\"/>\n"
            "  <message name=\"IDS_FILE_FULLPACKING_END\" value=\"PACKEND\"/>\n"
            "  <message name=\"IDS_CANT_FIND_SELECT_LOGIN_SRV\" value=\"NOLOGIN\"/>\n"
            "  <message name=\"IDS_FAILEDDOWNLOAD_3\" value=\"DOWNFAIL\"/>\n"
            "  <message name=\"IDS_FAILEDRUN_DOING_PATICH\" value=\"PATCHING\"/>\n"
            " </ProcessMessageTable>\n"
            " <Interface>\n"
            "  <BaseSkinFolder>skin/</BaseSkinFolder>\n"
            "  <BackSkin FileName=\"back.bmp\" TransMode=\"1\" TransColorR=\"255\" TransColorG=\"0\" TransColorB=\"255\"/>\n"
            "  <MainWebBrowse Address=\"" + newsAddress + "\" PosX=\"10\" PosY=\"10\" Width=\"100\" Height=\"60\"/>\n"
            "  <ProcessMessage PosX=\"10\" PosY=\"190\" Width=\"200\" Height=\"18\"/>\n"
            "  <StaticProgressList>\n"
            "   <Progress Name=\"Main\" Bar=\"bar.bmp\" Mask=\"mask.bmp\" PosX=\"10\" PosY=\"230\"/>\n"
            "   <Progress Name=\"FileDown\" Bar=\"bar.bmp\" Mask=\"mask.bmp\" PosX=\"10\" PosY=\"215\"/>\n"
            "  </StaticProgressList>\n"
            "  <StaicButtonList>\n" +
                button("StaticButton", "Exit", "", "exit", 280, 5) +
                button("StaticButton", "FullCheck", "", "start", 180, 170) +
                button("StaticButton", "GameStart", "", "start", 250, 170) +
                "  </StaicButtonList>\n"
                "  <LoginSelectButtonList>\n" +
                button("LoginSelectButton", "L2btn", "Show=\"1\" LinkServerName=\"L2\"", "login", 60, 130) +
                button("LoginSelectButton", "L1btn", "Show=\"1\" LinkServerName=\"L1\"", "login", 60, 100) +
                "  </LoginSelectButtonList>\n"
                "  <WebLinkButtonList>\n" +
                button("WebLinkButton", "Shop", "Show=\"1\" LinkPage=\"shop\"", "link", 5, 130) +
                button("WebLinkButton", "Home", "Show=\"1\" LinkPage=\"home\"", "link", 5, 100) +
                button("WebLinkButton", "Hidden", "Show=\"0\" LinkPage=\"home\"", "link", 5, 160) +
                "  </WebLinkButtonList>\n"
                " </Interface>\n"
                "</LauncherInterface>\n");
        // The back picture gives the window its size: the tests expect to read back 320 by 260
        // pixels.
        kit::WriteSkinBmp(root, "skin/back.bmp", 320, 260, kBack);
        kit::WriteSkinBmp(root, "skin/icon.bmp", 16, 16, 0x00FF00);
        // Exit and link buttons look the same in all four states, so where the pointer happens to
        // be cannot change the colour a test reads.
        for (const char* state : {"n", "c", "h", "d"}) {
            kit::WriteSkinBmp(root, std::string("skin/exit") + state + ".bmp", 30, 20, kExit);
            kit::WriteSkinBmp(root, std::string("skin/link") + state + ".bmp", 40, 20, kLinkNormal);
        }
        // The start pictures differ in each state, so one pixel tells which state Game start or
        // Full check is in.
        kit::WriteSkinBmp(root, "skin/startn.bmp", 60, 24, kStartNormal);
        kit::WriteSkinBmp(root, "skin/startc.bmp", 60, 24, 0x00FF00);
        kit::WriteSkinBmp(root, "skin/starth.bmp", 60, 24, 0x00A0A0);
        kit::WriteSkinBmp(root, "skin/startd.bmp", 60, 24, kStartDisabled);
        kit::WriteSkinBmp(root, "skin/loginn.bmp", 40, 20, kLoginNormal);
        kit::WriteSkinBmp(root, "skin/loginc.bmp", 40, 20, kLoginNormal);
        kit::WriteSkinBmp(root, "skin/loginh.bmp", 40, 20, kLoginNormal);
        // Of the login pictures only the disabled one has its own colour; it marks the server that
        // is selected.
        kit::WriteSkinBmp(root, "skin/logind.bmp", 40, 20, kLoginDisabled);
        // Mask and bar have the same size, and their colours share no bits. Where the bar is
        // filled the screen shows both combined, 0x000080 | 0x800000 = 0x800080.
        kit::WriteSkinBmp(root, "skin/mask.bmp", 200, 8, kMask);
        kit::WriteSkinBmp(root, "skin/bar.bmp", 200, 8, kFill);
        // The client is not running: its file opens for writing.
        root.WriteFile("KavelClient", "client");
    }
};

// Runs the window on this thread while the driver acts on it from another; the window's result.
intptr_t RunWith(CDownloadDlg& dialog, const std::function<void()>& driver) {
    // The window has to run on the calling thread, which DoModal keeps busy until it closes, so
    // whatever acts on it needs a thread of its own.
    std::thread t([&] {
        // If the window does not appear in time, the driver is not run at all, and its test then
        // fails on the starting values of its locals.
        if (DialogWaitFor([&] { return dialog.IsShown(); })) {
            // The worker's first run (it cannot reach the patch server here) is over first: it is
            // started by a message the window posts to itself once it is shown.
            DialogWaitFor([&] { return dialog.m_hWorker && !dialog.m_hWorker->IsRunning(); });
            // The result of the wait before this is not looked at: when no worker has run and
            // ended, the driver still starts, only after the full ten seconds.
            driver();
        }
        // Whatever happened, the window does not stay open.
        if (dialog.IsWindowOpen() && !DialogWaitFor([&] { return !dialog.IsWindowOpen(); }, 5))
            dialog.PostMessage(plat::WM_CLOSE, 0, 0);
    });
    const intptr_t result = dialog.DoModal();
    // The driver writes to the caller's locals by reference. After the join those writes are
    // finished and can be read without a lock.
    t.join();
    return result;
}

}  // namespace

TEST(DownloadDlg, LaunchArgumentsNameTheWebFlagAndTheNationsInterfaceFile) {
    LauncherFolder folder;
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    // The flag is a lower-case "/w" at the very start: "/W/jp" and "/x/w/kr" do not count. What
    // follows it picks the nation's file, but "..\\..\\etc" is not taken as a nation, so it cannot
    // lead the file name out of the folder.
    const struct {
        const char* text;
        bool web;
        const char* file;
    } cases[] = {
        {"/w/jp", true, "LauncherInterfaceTable_jp.xml"},
        {"/W/jp", false, "LauncherInterfaceTable.xml"},
        {"", false, "LauncherInterfaceTable.xml"},
        {"/w", true, "LauncherInterfaceTable.xml"},
        {"/w/..\\..\\etc", true, "LauncherInterfaceTable.xml"},
        {"/x/w/kr", false, "LauncherInterfaceTable.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // ParseLaunchArguments is called again on the same dialog, so the _jp name set by the
        // first case has to be undone, or the later cases would start from it.
        dialog.m_interfaceFile = "LauncherInterfaceTable.xml";
        dialog.ParseLaunchArguments(c.text);
        EXPECT_EQ((dialog.LaunchFlags() & kLaunchFlagWeb) != 0, c.web);
        EXPECT_EQ(dialog.InterfaceFile(), c.file);
    }
}

TEST(DownloadDlg, ConstructionFailuresAreReportedAndTheWindowNeverOpens) {
    // change alters the folder before it is written. box builds the expected text afterwards,
    // because the first case names a path that differs from run to run.
    const struct {
        const char* name;
        std::function<void(LauncherFolder&)> change;
        std::function<std::string(LauncherFolder&)> box;
    } cases[] = {
        {"no settings", [](LauncherFolder& f) { f.writeSettings = false; },
         [](LauncherFolder& f) { return "Failed Load!! " + f.root.Path() + "/LauncherSettingTable.xml "; }},
        {"web only", [](LauncherFolder& f) { f.loaderRunType = "Web_Launching"; },
         [](LauncherFolder&) { return std::string("Don't Excute Loader.exe WebLauncher Only!!"); }},
        {"unknown login server", [](LauncherFolder& f) { f.loginName = "L9"; },
         [](LauncherFolder&) { return std::string("NOLOGIN LoginSrvName=L9"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherFolder folder;
        // change has to come before Write, which turns the fields into files.
        c.change(folder);
        folder.Write();
        BoxLog boxes;
        CDownloadDlg dialog;
        EXPECT_TRUE(dialog.ConstructFailed());
        // back() on an empty list is undefined, so the test stops here if no box was shown.
        ASSERT_FALSE(boxes.Texts().empty());
        EXPECT_EQ(boxes.Texts().back(), c.box(folder));
        // A dialog whose construction failed returns -1 at once and opens no window, which is why
        // this test needs no display.
        EXPECT_EQ(dialog.DoModal(), -1);
    }
    // Without automatic patching an unknown login server is no failure.
    LauncherFolder folder;
    folder.loginName = "L9";
    folder.autoPatch = 0;
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    EXPECT_FALSE(dialog.ConstructFailed());
    // L9 is not in the table, so the address stays empty and AuthUrl consists of its fixed last
    // part alone.
    EXPECT_EQ(dialog.GetLoginAddress(), "");
    EXPECT_EQ(dialog.AuthUrl(), "KavelAuth");
}

TEST(DownloadDlg, DrawsTheSkinAndGameStartClosesWithOk) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    LauncherFolder folder;
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    ASSERT_FALSE(dialog.ConstructFailed());
    EXPECT_EQ(dialog.GetLoginAddress(), "http://l1.example/");
    // AuthUrl is the address of the selected login server with KavelAuth added to it.
    EXPECT_EQ(dialog.AuthUrl(), "http://l1.example/KavelAuth");
    std::vector<uint32_t> before, after;
    int w = 0, h = 0;
    bool openAfterEnter = false;
    std::string title;
    const intptr_t result = RunWith(dialog, [&] {
        // Taken before any notification, so it shows the window as it opens, with both start
        // buttons disabled.
        dialog.ReadScreen(before, w, h);
        title = dialog.GetWindowText();
        // Enter does nothing while Game start is disabled.
        Key(dialog, plat::VK_RETURN);
        // Gives the window time to close if Enter were wrongly obeyed; an immediate check could
        // pass too early.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        openAfterEnter = dialog.IsWindowOpen();
        // This notification enables Game start and puts the success text on the status line.
        // SendMessage returns once it has been handled, so the picture read next already shows the
        // change.
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyFileRunDone, 0);
        dialog.ReadScreen(after, w, h);
        // Inside Game start, which spans x 250 to 309 and y 170 to 193. Its click closes the
        // window, and the result is the OK one rather than the cancel one.
        Click(dialog, 260, 180);
    });
    EXPECT_EQ(result, IDOK_RESULT);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(title, "Kavel Launcher");
    // At computes an index from the width and does no range check, so the size has to be right
    // before pixels are looked up.
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 260);
    EXPECT_EQ(At(before, w, 300, 250), kBack);
    EXPECT_EQ(At(before, w, 50, 40), kBack);  // the dialog's own picture: the page is a window over it
    EXPECT_EQ(At(before, w, 285, 10), kExit);
    EXPECT_EQ(At(before, w, 255, 175), kStartDisabled);
    EXPECT_EQ(At(before, w, 185, 175), kStartDisabled);  // Full check
    EXPECT_EQ(At(after, w, 255, 175), kStartNormal);
    EXPECT_EQ(At(before, w, 10, 105), kLinkNormal);
    EXPECT_EQ(At(before, w, 65, 105), kLoginDisabled);  // the selected login server
    EXPECT_EQ(At(before, w, 65, 135), kLoginNormal);
    EXPECT_EQ(At(before, w, 20, 232), kMask);  // empty bars
    // The status line's text is drawn over the skin.
    int textPixels = 0;
    for (int y = 190; y < 208; ++y)
        for (int x = 10; x < 210; ++x) textPixels += At(after, w, x, y) != kBack;
    // Counts the pixels in the 200 by 18 place of the status line that differ from the back
    // colour. The exact number depends on the font, so only a low bound is asked for.
    EXPECT_GT(textPixels, 10);
    EXPECT_EQ(dialog.m_status.GetWindowText(), "DONE");
}

// The interface table's MainWebBrowse page, a local page of one colour, is shown at its place over the
// skin (read back from the X server, which shows the page's window over the dialog's), its scroll bars
// turned off once loaded; the page goes with the window.
TEST(DownloadDlg, ShowsTheMainWebPageAtItsPlace) {
    // Both the dialog and the reading back of its pixels need an X server.
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitized program opens no web engine";
#endif
#endif
    // In a chroot the engine's sandbox cannot start: the case below shows the dialog going on there.
    if (const std::string no = plat::WebViewsUnavailableReason(); no.find("sandbox") != std::string::npos)
        GTEST_SKIP() << no;
    ASSERT_TRUE(plat::WebViewsAvailable()) << plat::WebViewsUnavailableReason();
    kit::HttpTestServer news;
    // The paragraph is 900 pixels high and the place only 60, so a page left to itself would show
    // a scroll bar. The plain background makes a bar visible as pixels of another colour.
    news.SetResponse(200, "<html><body style=\"margin:0;background:#C83C28\"><p style=\"height:900px\"></p></body></html>",
                     {"Content-Type: text/html"});
    LauncherFolder folder;
    // The address holds the server's port, known only now, so it is set just before the table is
    // written.
    folder.newsAddress = news.Url("/news.html");
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    ASSERT_FALSE(dialog.ConstructFailed());
    // On the display the dialogs of this suite were shown on (the web engine stays on its first).
    const char* display = std::getenv("DISPLAY");
    kit::X11Session x(display ? display : "");
    ASSERT_TRUE(x.IsOpen());
    bool loaded = false, shown = false;
    size_t red = 0;
    RunWith(dialog, [&] {
        // A first page may have to wait for the web engine to start, hence 30 seconds instead of
        // the usual ten.
        loaded = DialogWaitFor([&] { return dialog.m_browser.NavigateCompleteCount() > 0; }, 30);
        const unsigned long xid = plat::X11WindowOf(dialog.NativeWindow());
        // Without a native window there is nothing to read. The driver leaves, and RunWith closes
        // the dialog.
        if (!xid) return;
        shown = DialogWaitFor([&] {
            std::vector<uint32_t> rgb;
            // A failed read is no verdict; the wait goes on and tries again until its time is up.
            if (!x.ReadPixels(xid, 10, 10, 100, 60, rgb)) return false;
            red = size_t(std::count_if(rgb.begin(), rgb.end(), [](uint32_t c) {
                // Each channel may be off by up to 7 from the page's #C83C28, which leaves room
                // for rounding when the page is drawn.
                return std::abs(int(c >> 16 & 0xFF) - 0xC8) < 8 && std::abs(int(c >> 8 & 0xFF) - 0x3C) < 8 &&
                       std::abs(int(c & 0xFF) - 0x28) < 8;
            }));
            // The whole place is the page's: no scroll bar takes its right edge.
            return red == rgb.size();
        }, 20);
        dialog.PostMessage(plat::WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(shown) << red << " of 6000";
    bool asked = false;
    // The colour alone does not prove where the page came from; the request log shows that it was
    // fetched from the address in the table.
    for (const auto& request : news.Requests()) asked = asked || request.target == "/news.html";
    EXPECT_TRUE(asked);
}

// Set for the case below when it runs in the chroot-like place.
constexpr const char* kInChroot = "KAVEL_TEST_IN_CHROOT";

// Run in a chroot-like place by the next case: the web engine's sandbox cannot start there, and the
// engine would end the program at its first page (GLib's fatal error). No view is made, the reason
// is told, and the dialog runs and closes without its page.
TEST(DownloadDlg, WithoutTheEnginesSandboxNoViewIsMadeAndTheDialogGoesOn) {
    // In an ordinary run the variable is not set and this case skips itself. Only the process
    // started by the next case gets past this line.
    if (!std::getenv(kInChroot)) GTEST_SKIP() << "run in a chroot-like place by the next case";
    EXPECT_FALSE(plat::WebViewsAvailable());
    EXPECT_NE(plat::WebViewsUnavailableReason().find("sandbox cannot start here"), std::string::npos)
        << plat::WebViewsUnavailableReason();
    kit::HttpTestServer news;
    news.SetResponse(200, "<html><body></body></html>", {"Content-Type: text/html"});
    LauncherFolder folder;
    folder.newsAddress = news.Url("/news.html");
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    ASSERT_FALSE(dialog.ConstructFailed());
    bool ran = false;
    RunWith(dialog, [&] {
        // Both halves are needed: the dialog must be on the screen, and the browser must have made
        // no view.
        ran = dialog.IsShown() && !dialog.m_browser.HasView();
        dialog.PostMessage(plat::WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(ran);
    // The page was offered by a running server, so an empty log shows that nothing tried to load
    // it.
    EXPECT_TRUE(news.Requests().empty());
}

TEST(DownloadDlg, InAChrootTheDialogGoesOnWithoutItsPage) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitized program opens no web engine";
#endif
#endif
    // Web views missing for another reason than the sandbox would make the case in the chroot fail
    // without saying anything about it, so it is skipped here.
    if (!plat::WebViewsAvailable() && plat::WebViewsUnavailableReason().find("sandbox") == std::string::npos)
        GTEST_SKIP() << plat::WebViewsUnavailableReason();
    std::string whyNot;
    if (!kit::ChrootLike::Possible(whyNot)) GTEST_SKIP() << whyNot;
    const kit::ChrootLike place;
    std::string output;
    // Runs this same test program again, limited to the case above. The link is resolved here
    // because /proc/self/exe names the program of whichever process reads it.
    const int code = place.Run({std::filesystem::read_symlink("/proc/self/exe").string(),
                                "--gtest_filter=DownloadDlg.WithoutTheEnginesSandboxNoViewIsMadeAndTheDialogGoesOn"},
                               {{kInChroot, "1"}}, 120000, output);
    EXPECT_EQ(code, 0) << output;
    // A skipped test also ends with code 0, so the exit code alone would let a skipped run pass.
    // The summary line has to count one passed test.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(DownloadDlg, NotificationsMoveTheBarsAndTheStatusLine) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    LauncherFolder folder;
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    ASSERT_FALSE(dialog.ConstructFailed());
    std::vector<uint32_t> quarter;
    int w = 0, h = 0;
    std::vector<std::string> statuses;
    int mainUpper = 0, filePos = -1, fileAfterPlaced = 0, animated = 0;
    int compactUpper = 0, compactPos = 0, compactFollowed = 0;
    uint32_t versionAfterNewer = 0, versionAfterOlder = 0;
    const intptr_t result = RunWith(dialog, [&] {
        // The start notification takes the Main bar's upper end from this total, so it has to be
        // set first.
        dialog.m_downloadTotal = 1000;
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyFileRunStart, 0);
        mainUpper = dialog.m_progressMain.GetUpper();
        // Moves the bar away from 0, so that the 0 read after kNotifyFileStart proves a reset and
        // not an untouched bar.
        dialog.m_progressFile.SetPos(40);
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyFileStart, intptr_t("data/a.tam"));
        statuses.push_back(dialog.m_status.GetWindowText());
        filePos = dialog.m_progressFile.GetPos();
        // The pack step: the File bar follows the compaction record.
        auto record = std::make_unique<patchgate::TamCompactProgress>();
        // The File bar takes its upper end, 40, and its position, 10, from this record.
        record->Set(0, 40, 10);
        // The dialog takes over the record, and the returned pointer is used to move it while it
        // is live. It must not be used after the next ReplaceCompactProgress.
        patchgate::TamCompactProgress* live = dialog.ReplaceCompactProgress(std::move(record));
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyPackStep, 0);
        compactUpper = dialog.m_progressFile.GetUpper();
        compactPos = dialog.m_progressFile.GetPos();
        live->SetCurrent(30);
        // No notification is sent for the change to 30; the window picks it up from the record by
        // itself, so the test has to wait for it.
        DialogWaitFor([&] { return dialog.m_progressFile.GetPos() == 30; }, 3);
        compactFollowed = dialog.m_progressFile.GetPos();
        dialog.ReplaceCompactProgress(nullptr);
        // The four numbers are the count of steps, the upper end of the Main bar, the current step
        // and the bar's position: 2, 400, 1, 100 gives "PACK ( 1 / 2 ) " and a quarter of the bar.
        // The array is handed over with the message and not freed here.
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyPackStep, intptr_t(new int[4]{2, 400, 1, 100}));
        statuses.push_back(dialog.m_status.GetWindowText());
        dialog.ReadScreen(quarter, w, h);
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyFilePlacing, 0);
        // The placing animates the File bar on the window's timer.
        DialogWaitFor([&] { return dialog.m_progressFile.GetPos() > 0; });
        // Read before kNotifyFilePlaced, which puts the File bar at 100 whatever the animation had
        // reached.
        animated = dialog.m_progressFile.GetPos();
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyFilePlaced, 0);
        fileAfterPlaced = dialog.m_progressFile.GetPos();
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyPackStepDone, 0);
        statuses.push_back(dialog.m_status.GetWindowText());
        uint32_t version = 9;
        // The message carries the address of a local. That works because SendMessage returns only
        // after the window has handled it; a posted message could read it too late.
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyPackageDone, intptr_t(&version));
        versionAfterNewer = GetVersionStore()->GetVersion();
        version = 3;
        // 3 is lower than the stored 9, so the store has to keep 9: a package reported late cannot
        // turn the version back.
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyPackageDone, intptr_t(&version));
        versionAfterOlder = GetVersionStore()->GetVersion();
        Key(dialog, plat::VK_ESCAPE);
    });
    // Escape closes the window with the cancel result.
    EXPECT_EQ(result, IDCANCEL_RESULT);
    EXPECT_EQ(mainUpper, 1000);
    EXPECT_EQ(filePos, 0);
    EXPECT_EQ(compactUpper, 40);
    EXPECT_EQ(compactPos, 10);
    EXPECT_EQ(compactFollowed, 30);
    EXPECT_EQ(statuses, (std::vector<std::string>{"COPY : data/a.tam", "PACK ( 1 / 2 ) ", "PACKEND"}));
    ASSERT_EQ(w, 320);
    // Main bar at 100 of 400: a quarter of its 200 pixels.
    EXPECT_EQ(At(quarter, w, 10 + 49, 232), kMask | kFill);
    // 100 * 200 / 400 = 50, so offsets 0 to 49 are filled and offset 50 is the first that shows
    // the mask alone.
    EXPECT_EQ(At(quarter, w, 10 + 50, 232), kMask);
    EXPECT_GT(animated, 0);
    EXPECT_EQ(fileAfterPlaced, 100);
    // kNotifyPackStepDone carries no numbers; it moves the Main bar from 100 to its upper end,
    // 400.
    EXPECT_EQ(dialog.m_progressMain.GetPos(), 400);
    EXPECT_EQ(versionAfterNewer, 9u);
    EXPECT_EQ(versionAfterOlder, 9u);
}

TEST(DownloadDlg, LinkAndLoginButtonsFromTheInterfaceTable) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    LauncherFolder folder;
    folder.Write();
    BoxLog boxes;
    plat::BrowserHandler previous = plat::SetBrowserHandler(&RecordPage);
    // The list is shared by the whole program, so pages recorded earlier would spoil the
    // comparison below.
    g_pages.clear();
    CDownloadDlg dialog;
    ASSERT_FALSE(dialog.ConstructFailed());
    std::map<int, std::string> ids;
    int nextId = 0;
    // Both start with the opposite of what is expected, so a driver that never ran cannot pass the
    // checks.
    bool l1Enabled = false, l2Enabled = true;
    const intptr_t result = RunWith(dialog, [&] {
        // The button map belongs to the window's thread, which may change it while handling
        // messages, so it is read there and copied out.
        dialog.RunOnWindowThread([&] {
            for (const auto& [id, record] : dialog.m_linkButtons) ids[id] = record.name;
            nextId = dialog.m_nextCommandId;
        });
        Click(dialog, 10, 135);  // Shop
        // Picking L2 disables its own button and enables L1 again, so the button of the server in
        // use is always the disabled one of the two.
        Click(dialog, 65, 135);  // the login server L2
        Click(dialog, 65, 135);  // now disabled: nothing
        DialogWaitFor([&] { return dialog.LoginName() == "L2"; }, 3);
        dialog.RunOnWindowThread([&] {
            l1Enabled = dialog.m_linkButtons[51002].button->IsWindowEnabled();
            l2Enabled = dialog.m_linkButtons[51003].button->IsWindowEnabled();
        });
        Click(dialog, 290, 10);  // Exit
    });
    // Put back before the checks, so a failing one cannot leave the recorder installed for later
    // tests.
    plat::SetBrowserHandler(previous);
    EXPECT_EQ(result, IDCANCEL_RESULT);
    // Numbers start at 51000, with the link buttons before the login buttons, although the table
    // lists the login buttons first. Home comes before Shop in spite of the table's order, and the
    // button with Show 0 takes no number, so the next free one is 51004.
    EXPECT_EQ(ids, (std::map<int, std::string>{{51000, "Home"}, {51001, "Shop"}, {51002, "L1btn"}, {51003, "L2btn"}}));
    EXPECT_EQ(nextId, 51004);
    // Exactly one page: the login buttons change the server but open nothing.
    EXPECT_EQ(g_pages, std::vector<std::string>{"http://shop.example/"});
    EXPECT_EQ(dialog.LoginName(), "L2");
    EXPECT_EQ(dialog.GetLoginAddress(), "http://l2.example/");
    EXPECT_TRUE(l1Enabled);
    EXPECT_FALSE(l2Enabled);
    EXPECT_TRUE(dialog.m_linkButtons.empty());  // destroyed with the window
}

TEST(DownloadDlg, WhilePatchingTheButtonsOnlyTellAndPatchingOnRequestStartsAWorker) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    LauncherFolder folder;
    // Starts with automatic patching off, so that the switch made by Game start can be seen at the
    // end.
    folder.autoPatch = 0;
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    ASSERT_FALSE(dialog.ConstructFailed());
    std::vector<std::string> boxesWhilePatching;
    bool openAfterStart = false, startEnabledAfter = true, workerStarted = false;
    int stepAfterFullCheck = 0;
    const intptr_t result = RunWith(dialog, [&] {
        // Game start has to be enabled first, or the clicks below would not reach it.
        dialog.SendMessage(WM_PATCH_NOTIFY, kNotifyFileRunDone, 0);
        dialog.SetPatching(1);
        // The worker's own box first (it cannot connect), which the window's thread shows in its turn.
        DialogWaitFor([&] { return !boxes.Texts().empty(); }, 3);
        // Boxes shown up to here belong to the worker. Counting them lets the test look only at
        // those that the two clicks add.
        const size_t before = boxes.Texts().size();
        Click(dialog, 190, 180);  // Full check
        Click(dialog, 260, 180);  // Game start
        DialogWaitFor([&] { return boxes.Texts().size() >= before + 2; }, 3);
        const std::vector<std::string> all = boxes.Texts();
        boxesWhilePatching.assign(all.begin() + long(before), all.end());
        // m_step is changed by the window, so it is read on the window's own thread.
        dialog.RunOnWindowThread([&] { stepAfterFullCheck = dialog.m_step; });
        dialog.SetPatching(0);
        // Patching only on request: Game start patches first, with automatic patching now on.
        Click(dialog, 260, 180);
        // A wrong close would need a moment to take effect, so the state is read only after a
        // pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        dialog.RunOnWindowThread([&] {
            openAfterStart = dialog.IsWindowOpen();
            startEnabledAfter = dialog.m_btnGameStart.IsWindowEnabled();
            workerStarted = dialog.m_hWorker != nullptr;
        });
        // Lets the new worker finish before Escape, so the window does not close in the middle of
        // a run.
        DialogWaitFor([&] { return !dialog.m_hWorker || !dialog.m_hWorker->IsRunning(); });
        Key(dialog, plat::VK_ESCAPE);
    });
    EXPECT_EQ(result, IDCANCEL_RESULT);
    EXPECT_EQ(boxesWhilePatching, (std::vector<std::string>{"PATCHING", "PATCHING"}));
    EXPECT_NE(stepAfterFullCheck, 3);  // the full check did not run
    EXPECT_TRUE(openAfterStart);
    // Game start disables itself while the patching it asked for is done, and a failed run does
    // not enable it again.
    EXPECT_FALSE(startEnabledAfter);
    EXPECT_TRUE(workerStarted);
    // The setting was 0 in the file; the click on Game start turned it on for the running program.
    EXPECT_EQ(GetAutoPatchDown(), 1);
    EXPECT_EQ(dialog.AuthUrl(), "http://l1.example/KavelAuth");
}

TEST(DownloadDlg, DownloadFailureShowsTheTextAndCloses) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    LauncherFolder folder;
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    const intptr_t result = RunWith(dialog, [&] {
        dialog.SendMessage(WM_DOWNLOAD_FAILED, 1, 0);  // other codes do nothing
        // Code 0 with this reason shows the failure text and closes the window with the cancel
        // result. The driver sends nothing else to close it, so the result checked below comes
        // from this message.
        dialog.SendMessage(WM_DOWNLOAD_FAILED, 0, kPatchStopFailed);
    });
    EXPECT_EQ(result, IDCANCEL_RESULT);
    // The patch worker's own box (it finds no server here) is shown by the window's thread too, in
    // its turn: the failure's text is among the boxes, whichever came first.
    const std::vector<std::string> texts = boxes.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "DOWNFAIL\n"), texts.end()) << texts.size() << " boxes";
}

TEST(DownloadDlg, ThePatchEnginesBoxesAreShownByTheWindowsThread) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    LauncherFolder folder;
    folder.Write();
    BoxLog boxes;
    CDownloadDlg dialog;
    std::thread::id windowThread;
    RunWith(dialog, [&] {
        // The id is asked for on the window's thread itself, to be compared with the one stored
        // beside the box.
        dialog.RunOnWindowThread([&] { windowThread = std::this_thread::get_id(); });
        // A list the engine cannot read, asked for on a thread of its own as the worker asks.
        std::thread([] {
            MCHTTPHelper engine;
            std::vector<MCXMLFile> records;
            uint32_t version = 0;
            // The folder holds no such list, so the read fails and the engine shows its box. The
            // join after it ends the engine's thread before the window is closed.
            EXPECT_FALSE(engine.ReadAutoList("fileinfo.lst", records, version));
        }).join();
        dialog.PostMessage(plat::WM_CLOSE, 0, 0);
    });
    const std::vector<std::string> texts = boxes.Texts();
    // Read after the texts. Both lists only grow, so an index found in texts is valid here even if
    // another box came in between.
    const std::vector<std::thread::id> threads = boxes.Threads();
    const auto engineBox = std::find_if(texts.begin(), texts.end(),
                                        [](const std::string& t) { return t.find("failed to") != std::string::npos; });
    // The position found is used as an index next, so the test has to stop here if no such box
    // exists.
    ASSERT_NE(engineBox, texts.end()) << texts.size() << " boxes";
    EXPECT_EQ(threads[size_t(engineBox - texts.begin())], windowThread);
}

TEST(DownloadDlg, RestartWritesAQuotedScriptAndClosesTheWindow) {
    if (!kit::HaveDisplay()) GTEST_SKIP() << "no display";
    LauncherFolder folder;
    folder.Write();
    BoxLog boxes;
    // The recorder takes the script's path instead of running it, so no second launcher starts
    // during the test.
    plat::ScriptHandler previous = plat::SetScriptHandler(&RecordScript);
    g_scripts.clear();
    CDownloadDlg dialog;
    std::thread restarter;
    const intptr_t result = RunWith(dialog, [&] {
        // The engine's transfer thread restarts the launcher.
        std::thread([&] { dialog.RestartLauncher(); }).join();
    });
    plat::SetScriptHandler(previous);
    EXPECT_EQ(result, IDCANCEL_RESULT);
    // The next line reads the first entry, which exists only if a script was handed over.
    ASSERT_EQ(g_scripts.size(), 1u);
    EXPECT_EQ(g_scripts[0], folder.root.UserDataDir() + "/kavel_temp_execute.sh");
    std::string script;
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(plat::ReadWholeFile(g_scripts[0], bytes));
        script.assign(bytes.begin(), bytes.end());
    }
    // kill -0 sends no signal and only tells whether a process exists. With this process's id in
    // it, the script can tell whether the old launcher is still running.
    EXPECT_NE(script.find("kill -0 " + std::to_string(getpid())), std::string::npos);
    // The single quotes keep a path with spaces in one piece for the shell, and exec puts the
    // launcher in the place of the shell.
    EXPECT_NE(script.find("exec '" + plat::ExecutablePath() + "'"), std::string::npos);
    // The script removes its own file, so none is left behind after a restart; the -- ends the
    // options, so the path cannot be read as one.
    EXPECT_NE(script.find("rm -f -- '" + g_scripts[0] + "'"), std::string::npos);
}
