/*
 * Lets a test replace process-wide state for the lifetime of an object: game and user folders,
 * environment variables, clock, message boxes and the exit handler. The clock, the recorder, the
 * exit trap and the documents folder remember what they replaced and put it back when destroyed,
 * so nested ones must die in reverse order of construction. TempDataRoot instead clears its
 * overrides, so an inner root's end would also drop those of an outer one. A guard installed at
 * static initialization catches exits while no trap is active.
 */
#include "support/TestKit.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kit {

void NoteSuiteUse(const char* what) {
    const char* file = std::getenv("KAVEL_TEMP_USERS");
    if (!file || !*file) return;
    const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
    // Outside a running suite, for example during static initialization, there is no name to note.
    if (!suite) return;
    static std::mutex mutex;
    static std::set<std::string> noted;
    const std::string line = std::string(what) + " " + suite->name() + "\n";
    std::lock_guard<std::mutex> lock(mutex);
    // The line is remembered before the file is opened, so a failed open is not tried again in
    // this process.
    if (!noted.insert(line).second) return;
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)!::write(fd, line.data(), line.size());  // one short append: whole beside other suites' processes
    ::close(fd);
}

TempFolder::TempFolder(const std::string& prefix) {
    NoteSuiteUse("temporary-folder");
    std::string name = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp creates the folder and overwrites the six X characters in place, so name holds the
    // real path only after this call.
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    m_path = name;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_path, ec);
}

TempDataRoot::TempDataRoot() : m_folder("kavel-test") {
    fs::create_directories(UserDataDir());
    fs::create_directories(UserConfigDir());
    plat::SetGameFolderOverride(Path());
    plat::SetUserDirsOverride(UserDataDir(), UserConfigDir());
}

namespace {
// A client that crashed in a test wrote its report (with the backtrace) into the user folder, which
// goes with the root: it is shown first, so that the test's output says where the client failed.
void ShowCrashReports(const std::string& root) {
    std::error_code ec;
    // Errors end the walk through ec instead of throwing, since this runs inside a destructor.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->path().filename() != "kamini.dmp") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::fprintf(stderr, "client crash report %s:\n%s\n", it->path().c_str(), text.str().c_str());
    }
}
}  // namespace

TempDataRoot::~TempDataRoot() {
    plat::SetGameFolderOverride("");
    plat::SetUserDirsOverride("", "");
    // The folder still exists here: m_folder is destroyed, and its files removed, only after this
    // body ends.
    ShowCrashReports(Path());
}

std::string TempDataRoot::WriteFile(const std::string& relative, const std::string& bytes) const {
    fs::path p = fs::path(Path()) / relative;
    fs::create_directories(p.parent_path());
    // A new file, not the old one rewritten: a game folder's file may be a link shared with other tests.
    std::error_code ec;
    fs::remove(p, ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return p.string();
}

std::string TempDataRoot::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    return WriteFile(relative, std::string(bytes.begin(), bytes.end()));
}

// A missing file reads as an empty string; use Exists to tell it from an empty one.
std::string TempDataRoot::ReadFile(const std::string& relative) const {
    std::ifstream in(fs::path(Path()) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDataRoot::Exists(const std::string& relative) const { return fs::exists(fs::path(Path()) / relative); }

TempDocumentsFolder::TempDocumentsFolder(const TempDataRoot& root, const std::string& documents, bool create) {
    m_home = root.Path() + "/home";
    const std::string config = m_home + "/.config";
    std::filesystem::create_directories(config);
    m_documents = m_home + "/" + (documents.empty() ? std::string("Documents") : documents);
    // With "Papers" the entry becomes "$HOME/Papers", matching m_documents because HOME is set to
    // m_home below. With an empty name no file is written and m_documents is the Documents folder.
    if (!documents.empty()) {
        std::ofstream dirs(config + "/user-dirs.dirs");
        dirs << "# written by the test\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/" << documents
             << "\"\n";
    }
    if (create) std::filesystem::create_directories(m_documents);
    // The flags tell an unset variable from one set to an empty value, so the destructor knows
    // whether to restore or unset it.
    if (const char* h = std::getenv("HOME")) m_hadHome = true, m_oldHome = h;
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) m_hadConfig = true, m_oldConfig = c;
    ::setenv("HOME", m_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

TempDocumentsFolder::~TempDocumentsFolder() {
    if (m_hadHome) ::setenv("HOME", m_oldHome.c_str(), 1);
    else ::unsetenv("HOME");
    if (m_hadConfig) ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

ScriptedClock::ScriptedClock(uint64_t startNanoseconds) : m_now(startNanoseconds) {
    m_previous = plat::SetClockSource(this);
}

ScriptedClock::~ScriptedClock() { plat::SetClockSource(m_previous); }

void ScriptedClock::Sleep(uint32_t milliseconds) {
    // Widened before multiplying: 5000 ms is 5,000,000,000 ns, more than 32 bits hold.
    m_now += uint64_t(milliseconds) * 1000000ull;
    m_slept += milliseconds;
    // Called last, so the hook sees the time after the sleep and may move it further.
    if (onSleep) onSleep(*this, onSleepArg);
}

MessageBoxRecorder::MessageBoxRecorder() { m_previous = plat::SetMessageBoxResponder(this); }
MessageBoxRecorder::~MessageBoxRecorder() { plat::SetMessageBoxResponder(m_previous); }

int MessageBoxRecorder::Answer(const std::string& text, const std::string& caption, unsigned type) {
    m_boxes.push_back({text, caption, type});
    // Queued answers are used first in, first out, whatever buttons the box has.
    if (!m_answers.empty()) {
        int a = m_answers.front();
        m_answers.erase(m_answers.begin());
        return a;
    }
    // The mask keeps the button set and drops icon and other flags. A yes/no box gets No by
    // default; every other kind gets OK, even one with a Cancel button.
    return (type & 0xF) == plat::MB_YESNO ? plat::IDNO : plat::IDOK;
}

namespace {
// Throwing unwinds the caller's stack, so its destructors run. Exited does not derive from
// std::exception, so handlers for that type let it through, but a catch (...) on the way would
// swallow it.
[[noreturn]] void ThrowExit(int code) { throw ExitTrap::Exited{code}; }

// Each test runs as a process of its own, and ctest counts exit code 0 as a pass: a test that
// ends the process half-way through must not pass silently. Outside an ExitTrap such an exit
// becomes a failure.
[[noreturn]] void UnexpectedExit(int code) {
    std::fprintf(stderr, "test kit: the process was ended with code %d outside an ExitTrap\n", code);
    std::fflush(stderr);
    // _Exit runs no atexit handlers or static destructors and need not flush streams, hence the
    // fflush before it. Code 0 becomes 70, while a code such as 3 is kept.
    std::_Exit(code == 0 ? 70 : code);
}
// The comma expression installs the handler as a side effect of initializing the constant, before
// main runs tests; an ExitTrap created later saves it as m_previous and restores it.
const bool g_exitGuardInstalled = (plat::SetExitHandler(&UnexpectedExit), true);
}  // namespace

ExitTrap::ExitTrap() { m_previous = plat::SetExitHandler(&ThrowExit); }
ExitTrap::~ExitTrap() { plat::SetExitHandler(m_previous); }

std::string SourceDir() { return KAVEL_SOURCE_DIR; }
std::string BinaryDir() { return KAVEL_BINARY_DIR; }

}  // namespace kit
