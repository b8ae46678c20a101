/*
 * Runs Postsetup and the uninstaller against temporary folders and checks the files, registered
 * values, message boxes and exit codes they leave. One test starts the two built programs as child
 * processes, while the others call the setup classes inside the test process. For the in-process
 * runs, TempHome redirects the environment, SetupResponder answers and records the boxes, and
 * TestUninstaller records the self-deletion or makes one entry refuse to go. Installed joins these
 * into a registered, linked game folder that each uninstaller test changes before calling Run.
 * Environment, box responder and debug sink are state of the whole process, so they are put back
 * when a test is done with them.
 */
#include "platform/DebugOutput.h"
#include "platform/DesktopEntry.h"
#include "platform/MessageBox.h"
#include "platform/UserKeyStore.h"
#include "setup/Postsetup.h"
#include "setup/SetupShell.h"
#include "setup/Uninstaller.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; the script test passes the variable on so that its
// shell inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so comparing with an empty string does not
// tell an empty file from an absent one.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parent folders are made first, so callers may name a path several levels deep. The stream is
// a temporary that closes at the end of its statement, so the text is written out before the next
// step looks at it.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// lstat looks at the entry itself and not at what it points to, so a link whose target is gone
// still counts as existing. Checks that a link was removed depend on this.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Looks twenty times a second, so 10 seconds make 200 looks 50 ms apart. The last look after the
// loop catches an entry that went during the final sleep.
bool WaitUntilGone(const std::string& path, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (!Exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return !Exists(path);
}

// A home folder below the data root for the shell's places (desktop, menus, documents); the
// environment is restored afterwards.
class TempHome {
public:
    // The root is only borrowed for its path, so it must be declared before this object;
    // destruction then restores the environment before the folder goes. The blank in the folder
    // name puts a blank into every path built from it.
    explicit TempHome(const kit::TempDataRoot& root) : m_home(root.Path() + "/home dir") {
        fs::create_directories(m_home);
        // The old values are taken before the first setenv below, otherwise the destructor would
        // restore the test's own paths.
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            m_saved.emplace_back(v ? v : "", v != nullptr);
        }
        ::setenv("HOME", m_home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_home + "/.local/share").c_str(), 1);
        ::unsetenv("XDG_DESKTOP_DIR");
        ::unsetenv("XDG_DOCUMENTS_DIR");
    }
    // Entry i of the saved values belongs to name i of the list. A variable that was unset is
    // unset again, because an empty value is not the same to a program as a missing one.
    ~TempHome() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i].second) ::setenv(kNames[i], m_saved[i].first.c_str(), 1);
            else ::unsetenv(kNames[i]);
        }
    }
    const std::string& Path() const { return m_home; }
    // The four paths from here on are written out by hand instead of asked from the setup code, so
    // a change of the shell's places shows up as a failing test.
    std::string Desktop() const { return m_home + "/Desktop"; }
    std::string MenuFolder() const { return m_home + "/.local/share/applications/KavelOnline"; }
    std::string MenuFile() const { return m_home + "/.config/menus/applications-merged/kavel-KavelOnline.menu"; }
    std::string ScreenShots() const { return m_home + "/Documents/KavelScreenShot"; }

private:
    // The constructor and the destructor both walk this list, so a variable that a test changes
    // through this class must be listed here to be restored.
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR",
                                             "XDG_DOCUMENTS_DIR"};
    std::string m_home;
    // The old value of each name and whether it was set at all.
    std::vector<std::pair<std::string, bool>> m_saved;
};

// Answers boxes from queues and records the status texts.
class SetupResponder : public plat::MessageBoxResponder {
public:
    // Setting a responder hands back the one before it, which the destructor reinstates.
    // Responders must therefore end in the reverse order of their making, as locals in nested
    // scopes do.
    SetupResponder() : m_previous(plat::SetMessageBoxResponder(this)) {}
    ~SetupResponder() override { plat::SetMessageBoxResponder(m_previous); }
    // Every box gets the same answer, and the list keeps the texts in the order shown, so a test
    // can check both what was asked and that nothing more was.
    int Answer(const std::string& text, const std::string&, unsigned) override {
        boxes.push_back(text);
        return answer;
    }
    // The count stays 0 until a question is put, which is how a test sees that none was asked.
    int Choose(const std::string& text, const std::string&, const std::vector<std::string>& choices, int) override {
        question = text;
        choiceCount = int(choices.size());
        return choice;
    }
    void Status(const std::string& text, const std::string&) override { statuses.push_back(text); }

    // By default the uninstaller's question is agreed to; a test that wants to cancel changes this
    // before Run.
    int answer = plat::IDOK;
    int choice = 0;
    int choiceCount = 0;
    std::string question;
    std::vector<std::string> boxes, statuses;

private:
    plat::MessageBoxResponder* m_previous;
};

// An uninstaller whose self-deletion is recorded instead of started, and which can be told that
// one file will not go.
class TestUninstaller : public setup::CUninstaller {
public:
    // Returning true tells the caller that the deletion was arranged. The module file therefore
    // stays on disk, and an empty list after a run means that the run did not get this far.
    bool ScheduleSelfDelete(const std::string& modulePath, const std::string& folder) override {
        scheduled.push_back(modulePath);
        scheduledFolder = folder;
        return true;
    }
    std::vector<std::string> scheduled;
    std::string scheduledFolder;
    // A bare entry name without its folder. Left unset it matches nothing, since a directory entry
    // always has a name.
    std::string locked;

protected:
    // The refusal comes before the base call, so the entry really stays on disk. The comparison
    // ignores the folder, so an entry of that name is refused at any depth.
    bool RemoveEntry(int folderFd, const std::string& name, bool folder) override {
        if (name == locked) return false;
        return CUninstaller::RemoveEntry(folderFd, name, folder);
    }
};

// Reads through the store's own interface, unlike the program test, which opens the value files
// directly.
std::string UninstallValue(const std::string& name) {
    std::string value;
    plat::ReadUserKeyValue(setup::UninstallKey(), name, 4096, value);
    return value;
}

// Runs a program with the environment given and waits for it; its exit code, or -1.
int RunProgram(const std::string& program, const std::vector<std::string>& env) {
    // The array holds pointers into the caller's strings, which must live until the spawn, and it
    // needs the closing null pointer. The child sees these variables alone and nothing of the
    // test's own environment.
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, so anything but 0 means that
    // no child was started and there is nothing to wait for.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is taken up again.
    while (::waitpid(pid, &status, 0) < 0) {
    }
    // A child ended by a signal has no exit code and gives -1, which keeps a crash apart from a
    // program's own failure code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Overwriting allows a second copy to the same place. The mode is then set outright to 0750, so
// the copy can be run whatever mode the built file had.
void CopyProgram(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

#if defined(KAVEL_POSTSETUP_PATH) && defined(KAVEL_KAVELUNINSTALLER_PATH)
// The two programs as installed: Postsetup registers and makes the shortcuts, the uninstaller takes
// everything away again, down to its own file once it has ended.
TEST(SetupPrograms, PostsetupRegistersAndTheUninstallerRemovesItAll) {
    kit::TempDataRoot root;
    const std::string home = root.Path() + "/home";
    // Blanks, quotes and a dollar in the folder name must survive the self-deletion script.
    const std::string install = home + "/games/Kavel Online's $HOME `x`";
    fs::create_directories(install + "/data/maps");
    CopyProgram(KAVEL_POSTSETUP_PATH, install + "/Postsetup");
    CopyProgram(KAVEL_KAVELUNINSTALLER_PATH, install + "/KavelUninstaller");
    WriteText(install + "/data/icon_kavel_varnet.ico", "ico");
    WriteText(install + "/data/maps/a.map", std::string(5000, 'm'));
    WriteText(install + "/readonly.txt", "r");
    ::chmod((install + "/readonly.txt").c_str(), 0444);
    // The folder loses its write permission once its file is inside. Removing an entry needs write
    // permission on the folder holding it, so the uninstaller has to lift this before inner.txt
    // can go.
    fs::create_directories(install + "/locked");
    WriteText(install + "/locked/inner.txt", "i");
    ::chmod((install + "/locked").c_str(), 0555);
    // Links out of the folder are removed, never followed.
    WriteText(root.Path() + "/outside/keep.txt", "keep");
    fs::create_directory_symlink(root.Path() + "/outside", install + "/outside-folder");
    fs::create_symlink(root.Path() + "/outside/keep.txt", install + "/outside-file");

    const std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                          "XDG_DATA_HOME=" + home + "/.local/share", "KAVEL_NO_BOXES=1",
                                          "PATH=/usr/bin:/bin"};
    ASSERT_EQ(RunProgram(install + "/Postsetup", env), 0);

    // A key is a folder and each of its values a file holding the text, so the backslashes of a
    // key name become slashes here.
    const std::string key = home + "/.config/kavel/SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall/Kavel_JPN";
    EXPECT_EQ(ReadText(key + "/InstallLocation"), install);
    EXPECT_EQ(ReadText(key + "/UninstallString"), install + "/KavelUninstaller");
    // Numbers are kept as decimal text, so this one reads back as the character 1.
    EXPECT_EQ(ReadText(key + "/NoModify"), "1");
    EXPECT_EQ(ReadText(key + "/DisplayName"), "Kavel_JPN");
    EXPECT_EQ(ReadText(key + "/InstallDate"), "");
    EXPECT_TRUE(fs::is_directory(home + "/.config/kavel/SOFTWARE/Quentary-GAMES Entertainment/Kavel_JPN/1.00.0000"));
    const std::string menu = home + "/.local/share/applications/KavelOnline";
    // Both sites on the desktop and in the menu make four links, and the screenshot link is the
    // fifth. The second site's name has a blank on the desktop but an underscore in the menu.
    const std::vector<std::string> links = {home + "/Desktop/KavelOnline.desktop",
                                            home + "/Desktop/KavelOnline durnel.desktop",
                                            menu + "/KavelOnline.desktop", menu + "/KavelOnline_durnel.desktop",
                                            menu + "/KavelScreenShot.desktop"};
    for (const std::string& link : links) EXPECT_TRUE(fs::is_regular_file(link)) << link;
    const std::string first = ReadText(home + "/Desktop/KavelOnline.desktop");
    // The line breaks on both sides make the search match a whole line, not a part of a longer
    // one.
    EXPECT_NE(first.find("\nType=Link\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\nURL=" + std::string(setup::kFirstSiteUrl) + "\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\nIcon=" + install + "/data/icon_kavel_varnet.ico\n"), std::string::npos) << first;
    EXPECT_NE(ReadText(menu + "/KavelScreenShot.desktop").find("\nURL=file://" + home + "/Documents/KavelScreenShot\n"),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(home + "/Documents/KavelScreenShot"));
    EXPECT_TRUE(fs::is_regular_file(home + "/.config/menus/applications-merged/kavel-KavelOnline.menu"));

    // A second run overwrites and keeps what the folders hold.
    WriteText(home + "/Documents/KavelScreenShot/shot.jpg", "jpg");
    ASSERT_EQ(RunProgram(install + "/Postsetup", env), 0);
    EXPECT_EQ(ReadText(key + "/InstallLocation"), install);
    EXPECT_TRUE(fs::is_regular_file(home + "/Documents/KavelScreenShot/shot.jpg"));

    ASSERT_EQ(RunProgram(install + "/KavelUninstaller", env), 0);
    // Exists is used instead of is_regular_file so that a leftover of any kind, even a dangling
    // link, fails the check.
    for (const std::string& link : links) EXPECT_FALSE(Exists(link)) << link;
    EXPECT_FALSE(Exists(menu));
    EXPECT_FALSE(Exists(home + "/.config/menus/applications-merged/kavel-KavelOnline.menu"));
    EXPECT_FALSE(Exists(key));
    // Only the uninstall entry is taken away; the firm's key and the user's screenshots outlive
    // the game.
    EXPECT_TRUE(fs::is_directory(home + "/.config/kavel/SOFTWARE/Quentary-GAMES Entertainment/Kavel_JPN/1.00.0000"));
    EXPECT_TRUE(fs::is_regular_file(home + "/Documents/KavelScreenShot/shot.jpg"));
    EXPECT_EQ(ReadText(root.Path() + "/outside/keep.txt"), "keep");
    // The own file and then its folder go once the uninstaller has ended, and the script with them.
    EXPECT_TRUE(WaitUntilGone(install, 10)) << "left: " << (Exists(install + "/KavelUninstaller") ? "uninstaller" : "");
    EXPECT_TRUE(WaitUntilGone(home + "/.local/share/kavel/kavel_temp_uninstall.sh", 10));
    // The deletion ends at the install folder itself, and the folder above it stays.
    EXPECT_TRUE(fs::is_directory(home + "/games"));

    // Without an entry the uninstaller ends at once, asking nothing and deleting nothing.
    fs::create_directories(install);
    // The run before has already removed the registered entry, so this fresh copy finds a game
    // folder but no record of it.
    CopyProgram(KAVEL_KAVELUNINSTALLER_PATH, install + "/KavelUninstaller");
    EXPECT_EQ(RunProgram(install + "/KavelUninstaller", env), 0);
    EXPECT_TRUE(fs::is_regular_file(install + "/KavelUninstaller"));
}
#endif

// The icon choice decides which site shortcuts are made; the screenshot shortcut is always made.
TEST(Postsetup, IconChoiceDecidesWhichSiteShortcutsAreMade) {
    struct Case {
        int choice;
        bool first, second;
    };
    // Choice 0 makes both site shortcuts, 1 only the first and 2 only the second. Each turn builds
    // a new root, home and responder, so links left by one choice cannot satisfy the checks of the
    // next.
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}}) {
        kit::TempDataRoot root;
        TempHome home(root);
        SetupResponder responder;
        responder.choice = c.choice;
        const std::string install = root.Path() + "/install";
        fs::create_directories(install);
        setup::CPostsetup tool;
        // Run is given the path of the program and takes its folder as the install location, as
        // the InstallLocation check below shows. No file of that name has to exist for it.
        ASSERT_EQ(tool.Run(install + "/Postsetup"), 0);
        EXPECT_EQ(responder.choiceCount, 3);
        // The question is asked in English first, whole.
        EXPECT_EQ(responder.question.rfind("Choose the icons to make on the desktop and in the start menu.\n", 0), 0u)
            << responder.question;
        EXPECT_EQ(Exists(home.Desktop() + "/KavelOnline.desktop"), c.first) << c.choice;
        EXPECT_EQ(Exists(home.MenuFolder() + "/KavelOnline.desktop"), c.first) << c.choice;
        EXPECT_EQ(Exists(home.Desktop() + "/KavelOnline durnel.desktop"), c.second) << c.choice;
        EXPECT_EQ(Exists(home.MenuFolder() + "/KavelOnline_durnel.desktop"), c.second) << c.choice;
        EXPECT_TRUE(Exists(home.MenuFolder() + "/KavelScreenShot.desktop"));
        EXPECT_TRUE(fs::is_directory(home.ScreenShots()));
        // Each chosen site has a desktop and a menu link, and the screenshot link is added to
        // them: 1 + 2 * 2 = 5 for choice 0, and 1 + 2 * 1 = 3 for choices 1 and 2.
        EXPECT_EQ(tool.CreatedLinks().size(), size_t(1 + 2 * (c.first + c.second)));
        EXPECT_EQ(UninstallValue("InstallLocation"), install);
        EXPECT_EQ(UninstallValue("HelpLink"), setup::kHomeSiteUrl);
        EXPECT_EQ(UninstallValue("URLInfoAbout"), setup::kHomeSiteUrl);
        // This one is an assertion that ends the test, because the lines below index into the
        // list.
        ASSERT_EQ(responder.statuses.size(), 4u);
        EXPECT_EQ(responder.statuses[1], "Updating Kavel's registry... \nPlease wait...");
        EXPECT_EQ(responder.statuses[3], "Setup completed successfully. \nRun KavelOnline.");
    }
}

TEST(Postsetup, WithoutItsOwnPathItStopsBeforeRegistering) {
    kit::TempDataRoot root;
    TempHome home(root);
    SetupResponder responder;
    setup::CPostsetup tool;
    EXPECT_EQ(tool.Run(""), 1);
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0], "Can't Go On!\nFailed to Get Module Name.");
    // The missing path is noticed before any key is made, so a failed start leaves no half-filled
    // entry behind.
    EXPECT_FALSE(Exists(plat::UserKeyFolder(setup::UninstallKey())));
    EXPECT_EQ(responder.choiceCount, 0);
}

// Registered values as the store keeps them, and the refusals of the store.
TEST(Postsetup, ValuesAreWrittenWholeAndAbsentTextsRefused) {
    kit::TempDataRoot root;
    const std::string key = "SOFTWARE\\Test";
    EXPECT_FALSE(setup::WriteStringValue(key, "v", "text"));  // no key yet
    ASSERT_TRUE(plat::CreateUserKey(key));
    EXPECT_FALSE(setup::WriteStringValue(key, "v", nullptr));
    EXPECT_TRUE(setup::WriteStringValue(key, "v", "first"));
    // The second text is shorter than the first on purpose: if the old content were not cut off,
    // the file would read 2ndst.
    EXPECT_TRUE(setup::WriteStringValue(key, "v", "2nd"));
    // The largest 32-bit value; treated as signed it would be written as -1.
    EXPECT_TRUE(setup::WriteDwordValue(key, "d", 4294967295u));
    EXPECT_EQ(ReadText(plat::UserKeyFolder(key) + "/v"), "2nd");
    EXPECT_EQ(ReadText(plat::UserKeyFolder(key) + "/d"), "4294967295");
    // A link planted as a value is replaced, not written through.
    WriteText(root.Path() + "/victim", "safe");
    fs::create_symlink(root.Path() + "/victim", plat::UserKeyFolder(key) + "/l");
    EXPECT_TRUE(setup::WriteStringValue(key, "l", "x"));
    EXPECT_EQ(ReadText(root.Path() + "/victim"), "safe");
    EXPECT_FALSE(setup::WriteStringValue(key, "../escape", "x"));
    EXPECT_FALSE(setup::WriteStringValue("SOFTWARE\\..\\x", "v", "x"));

    // A key with keys of its own is not deleted; values are.
    ASSERT_TRUE(plat::CreateUserKey(key + "\\Sub"));
    // The refusal must leave the key whole: the next line can still delete the value v, so it was
    // not lost in the attempt.
    EXPECT_FALSE(plat::DeleteUserKey(key));
    EXPECT_TRUE(plat::DeleteUserKeyValue(key, "v"));
    EXPECT_FALSE(plat::DeleteUserKeyValue(key, "v"));
    // Sub is a key and not a value, and deleting a value must not take a key away.
    EXPECT_FALSE(plat::DeleteUserKeyValue(key, "Sub"));
    EXPECT_TRUE(plat::DeleteUserKey(key + "\\Sub"));
    // With the subkey gone the key can be deleted although the values d and l are still in it;
    // they go with it.
    EXPECT_TRUE(plat::DeleteUserKey(key));
    EXPECT_FALSE(Exists(plat::UserKeyFolder(key)));
    EXPECT_FALSE(plat::DeleteUserKey(key));
}

TEST(Postsetup, DesktopEntryTextsAreEscaped) {
    // Only the leading blank becomes \s, since a reader would otherwise drop it after the equals
    // sign; the blank at the end stays as it is. Backslash, line feed, tab and carriage return
    // become two-character escapes.
    EXPECT_EQ(plat::DesktopEntryEscape(" a\\b\nc\td\re "), "\\sa\\\\b\\nc\\td\\re ");
    // The slashes stay, the blank becomes %20 and the percent sign %25. The accented letter is
    // encoded byte by byte from its UTF-8 form, giving %C3%A9.
    EXPECT_EQ(plat::FileUrl("/home/a b/%x/é"), "file:///home/a%20b/%25x/%C3%A9");
    kit::TempDataRoot root;
    const std::string path = root.Path() + "/e.desktop";
    // Written raw, the line break in the name would begin a new line and make the rest an Exec key
    // of its own. The empty icon text must leave the Icon line out altogether.
    ASSERT_TRUE(plat::WriteLinkEntry(path, {"Name\nExec=rm -rf ~", "c", "https://a.example/", ""}));
    const std::string text = ReadText(path);
    EXPECT_EQ(text.find("\nExec="), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Name\\nExec=rm -rf ~\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Icon="), std::string::npos);
}

// The uninstaller's world: an installed folder registered and linked as Postsetup leaves it.
struct Installed {
    // The order of the members matters: home and install are built from root, and module from
    // install. In destruction home goes before root, so the environment is restored while the
    // folder still exists.
    kit::TempDataRoot root;
    TempHome home{root};
    std::string install = root.Path() + "/games/kavel";
    std::string module = install + "/KavelUninstaller";

    Installed() {
        // The sizes add up to 1000 + 300 + 200 = 1500 bytes, the total that the progress check of
        // a full removal expects.
        WriteText(module, std::string(1000, 'u'));
        WriteText(install + "/KavelClient", std::string(300, 'c'));
        WriteText(install + "/data/table.dat", std::string(200, 't'));
        // Calls the two working steps directly instead of Run, so no status text or icon question
        // arises before a test has set its responder.
        setup::WriteUninstallEntry(install);
        setup::CPostsetup tool;
        tool.CreateShortcuts(install, setup::kBothSiteIcons, setup::CurrentShellPlaces());
    }
};

TEST(Uninstaller, CancelOrAMissingEntryLeavesEverything) {
    {
        Installed world;
        SetupResponder responder;
        responder.answer = plat::IDCANCEL;
        TestUninstaller uninstaller;
        EXPECT_EQ(uninstaller.Run(world.module), 0);
        EXPECT_EQ(responder.boxes, std::vector<std::string>{"Uninstall KavelOnline ?"});
        EXPECT_TRUE(Exists(world.install + "/data/table.dat"));
        EXPECT_TRUE(Exists(world.home.Desktop() + "/KavelOnline.desktop"));
        EXPECT_EQ(UninstallValue("InstallLocation"), world.install);
        EXPECT_TRUE(uninstaller.scheduled.empty());
    }
    {
        Installed world;
        SetupResponder responder;
        TestUninstaller uninstaller;
        // Removes just the install location and keeps the key, so a run must treat an entry
        // without its location like no entry.
        ASSERT_TRUE(uninstaller.DeleteInstallLocationValue());
        EXPECT_EQ(uninstaller.Run(world.module), 0);
        EXPECT_TRUE(responder.boxes.empty());
        EXPECT_TRUE(Exists(world.install + "/data/table.dat"));
        EXPECT_TRUE(uninstaller.scheduled.empty());
    }
}

TEST(Uninstaller, RemovesAllButItsOwnFileAndHandsThatToTheScript) {
    Installed world;
    // The user's own menu entry keeps the menu folder.
    WriteText(world.home.MenuFolder() + "/mine.desktop", "[Desktop Entry]\n");
    SetupResponder responder;
    TestUninstaller uninstaller;
    // The sink is a plain function pointer, so the lambda can capture nothing and has to reach a
    // static string. The string outlives the test and is cleared in case the test is run again in
    // the same process.
    static std::string debugged;
    debugged.clear();
    const plat::DebugOutputSink previous = plat::SetDebugOutputSink([](const char* text) { debugged += text; });
    EXPECT_EQ(uninstaller.Run(world.module), 0);
    // The sink is put back before the first check that could end the test or print something.
    plat::SetDebugOutputSink(previous);
    // The folder that keeps the own file is no failure; the end is told.
    EXPECT_EQ(debugged.find("error removing"), std::string::npos) << debugged;
    EXPECT_EQ(responder.boxes, (std::vector<std::string>{"Uninstall KavelOnline ?", "KavelOnline was removed."}));
    // 1000 bytes of the uninstaller, 300 of the client and 200 of the table. The uninstaller's own
    // file counts although it is still on disk at this point.
    EXPECT_EQ(uninstaller.Progress(), 1500u);  // every file, the own one too
    for (const char* link : {"/KavelOnline.desktop", "/KavelOnline durnel.desktop"})
        EXPECT_FALSE(Exists(world.home.Desktop() + link));
    for (const char* link : {"/KavelOnline.desktop", "/KavelOnline_durnel.desktop", "/KavelScreenShot.desktop"})
        EXPECT_FALSE(Exists(world.home.MenuFolder() + link));
    EXPECT_TRUE(Exists(world.home.MenuFolder() + "/mine.desktop"));
    // The menu file goes even though the menu folder stays for the user's entry.
    EXPECT_FALSE(Exists(world.home.MenuFile()));
    EXPECT_TRUE(fs::is_directory(world.home.ScreenShots()));
    EXPECT_FALSE(Exists(world.install + "/data"));
    EXPECT_FALSE(Exists(world.install + "/KavelClient"));
    EXPECT_TRUE(Exists(world.module));
    EXPECT_EQ(uninstaller.scheduled, std::vector<std::string>{world.module});
    // The folder is handed over as well, because it can be removed only after the module inside it
    // has gone.
    EXPECT_EQ(uninstaller.scheduledFolder, world.install);
    EXPECT_FALSE(Exists(plat::UserKeyFolder(setup::UninstallKey())));
    EXPECT_TRUE(Exists(plat::UserKeyFolder(setup::kFirmKey)));
}

// A folder is walked in name order, whatever order its file system lists it in (tmpfs lists the
// newest first, ext4 by hash): what sorts before the locked file's folder is gone, what after it stays.
TEST(Uninstaller, AFileThatWillNotGoStopsTheNameOrderedWalkWithTheEntryLeft) {
    Installed world;
    // With table.dat from the installed world, data is walked as a.dat, table.dat, zz, zzz.dat; zz
    // comes before zzz.dat because it is a prefix of it. The walk ends inside zz, so the first two
    // are gone and zzz.dat is untouched.
    WriteText(world.install + "/data/zzz.dat", "after");
    WriteText(world.install + "/data/zz/locked.dat", "l");
    WriteText(world.install + "/data/a.dat", "before");
    SetupResponder responder;
    TestUninstaller uninstaller;
    uninstaller.locked = "locked.dat";
    EXPECT_EQ(uninstaller.Run(world.module), 1);
    ASSERT_EQ(responder.boxes.size(), 2u);
    EXPECT_EQ(responder.boxes[1], "Failed to remove KavelOnline.\nPlease check if KavelOnline is running.");
    EXPECT_TRUE(Exists(world.install + "/data/zz/locked.dat"));
    EXPECT_FALSE(Exists(world.install + "/data/table.dat"));  // what went before it stays gone
    EXPECT_FALSE(Exists(world.install + "/data/a.dat"));
    EXPECT_TRUE(Exists(world.install + "/data/zzz.dat"));
    // The entry stays registered after a failure, so the uninstaller can be run again and still
    // find the folder.
    EXPECT_EQ(UninstallValue("InstallLocation"), world.install);
    EXPECT_TRUE(uninstaller.scheduled.empty());
}

TEST(Uninstaller, OnlyAGameFolderIsEverDeleted) {
    Installed world;
    const std::string elsewhere = world.root.Path() + "/elsewhere";
    fs::create_directories(elsewhere + "/sub");
    fs::create_directory_symlink(world.install, world.root.Path() + "/link-to-install");
    WriteText(world.root.Path() + "/file", "f");
    const std::string home = world.home.Path();
    // The location is judged as it is spelled as well as by what it names: one slash at the end is
    // accepted, but a relative path, a . or .. part and a link are refused even when they lead to
    // the real game folder.
    const struct {
        std::string location;
        bool safe;
    } cases[] = {
        {world.install, true},
        {world.install + "/", true},
        {"/", false},
        {"", false},
        {home, false},
        {world.root.Path(), false},  // above the home folder
        {"games/kavel", false},
        {world.install + "/../kavel", false},
        {world.install + "/./", false},
        {world.root.Path() + "/link-to-install", false},
        {world.root.Path() + "/file", false},
        {elsewhere, false},  // holds neither the uninstaller nor the client
        {elsewhere + "/sub", false},
    };
    // The module path is the same for each case, so only the location decides the result.
    for (const auto& c : cases)
        EXPECT_EQ(setup::CUninstaller::IsSafeInstallLocation(c.location, world.module), c.safe) << c.location;
    // A folder holding the client is the game's, wherever the uninstaller runs from.
    WriteText(elsewhere + "/KavelClient", "c");
    // The same folder was refused in the table above; the client file alone changes the answer.
    EXPECT_TRUE(setup::CUninstaller::IsSafeInstallLocation(elsewhere, world.module));

    // A registered home folder is refused before anything is asked or removed.
    ASSERT_TRUE(plat::WriteUserKeyValue(setup::UninstallKey(), "InstallLocation", home));
    SetupResponder responder;
    TestUninstaller uninstaller;
    EXPECT_EQ(uninstaller.Run(world.module), 1);
    // The single box is the refusal itself. The question whether to uninstall would have been a
    // box before it.
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0].rfind("Can't Go On!", 0), 0u);
    EXPECT_TRUE(Exists(world.home.Desktop() + "/KavelOnline.desktop"));
    EXPECT_TRUE(Exists(world.install + "/data/table.dat"));
}

TEST(Uninstaller, FolderDeletionLiftsReadOnlyAndNeverFollowsLinks) {
    kit::TempDataRoot root;
    const std::string folder = root.Path() + "/game";
    // The modes set below matter in two ways: 0444 marks the file read-only, while 0500 on its
    // folder is what keeps the entry from being unlinked until write permission is restored.
    WriteText(folder + "/ro/file", std::string(10, 'x'));
    ::chmod((folder + "/ro/file").c_str(), 0444);
    ::chmod((folder + "/ro").c_str(), 0500);
    WriteText(root.Path() + "/outside/keep", std::string(7, 'k'));
    fs::create_directory_symlink(root.Path() + "/outside", folder + "/dirlink");
    fs::create_symlink(root.Path() + "/outside/keep", folder + "/filelink");
    TestUninstaller uninstaller;
    EXPECT_TRUE(uninstaller.DeleteFolderTree(folder));
    EXPECT_FALSE(Exists(folder));
    EXPECT_EQ(ReadText(root.Path() + "/outside/keep"), "kkkkkkk");
    // The 10 bytes of ro/file alone. Following either link would have added the 7 bytes of keep
    // and given 17 or more.
    EXPECT_EQ(uninstaller.Progress(), 10u);  // links count nothing
    // A folder that cannot be listed has nothing to remove.
    EXPECT_TRUE(uninstaller.DeleteFolderTree(root.Path() + "/missing"));
}

TEST(Uninstaller, ProgressStopsAtTheBarsEnd) {
    TestUninstaller uninstaller;
    // Stops 10 short of the end, so the 11 added next would pass it by one and must be cut to the
    // range exactly.
    uninstaller.AddProgress(setup::kProgressRange - 10);
    EXPECT_EQ(uninstaller.Progress(), setup::kProgressRange - 10);
    uninstaller.AddProgress(11);
    EXPECT_EQ(uninstaller.Progress(), setup::kProgressRange);
    // The cast comes before the shift because moving a plain 32-bit int by 40 places is undefined.
    uninstaller.AddProgress(uint64_t(1) << 40);  // no wrap-around, however large
    EXPECT_EQ(uninstaller.Progress(), setup::kProgressRange);
}

// The script deletes exactly the file and folder named, whatever their names hold.
TEST(Uninstaller, SelfDeleteScriptQuotesEveryName) {
    kit::TempDataRoot root;
    // The name holds single and double quotes, a command substitution, backquotes and a line
    // break. The root's path inside it has slashes, so this is a chain of nested folders, and the
    // script is to remove the last one.
    const std::string folder = root.Path() + "/a 'b' $(touch " + root.Path() + "/pwned) `id` \"c\"\nd";
    const std::string module = folder + "/Kavel Uninstaller's";
    const std::string script = root.Path() + "/script's.sh";
    WriteText(module, "u");
    // This is the path left if the folder name were split at its first blank, so a script that
    // loses its quoting would delete this file.
    WriteText(root.Path() + "/a", "decoy");
    // The script is told its own path too, because it removes itself as its last trace, which is
    // checked below.
    WriteText(script, setup::CUninstaller::SelfDeleteScript(module, folder, script));

    // Descriptor 3 at end-of-file, as when the uninstaller has ended.
    const int null = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy is made in the child only, so the shell starts with descriptor 3 open on /dev/null,
    // where a read reports the end at once and the script does not wait.
    posix_spawn_file_actions_adddup2(&actions, null, 3);
    char shell[] = "/bin/sh";
    char* argv[] = {shell, const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, shell, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(null);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(Exists(module));
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(Exists(script));
    // This file would appear only if the shell had run the touch command inside the folder name.
    EXPECT_FALSE(Exists(root.Path() + "/pwned"));
    EXPECT_EQ(ReadText(root.Path() + "/a"), "decoy");
}

}  // namespace
