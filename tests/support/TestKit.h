#pragma once
#include <atomic>
// Shared test kit: temporary data roots, a scripted clock, a message-box recorder and the exit trap.
// Extend it here; never copy it into a test folder.
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// A fresh folder "<prefix>-XXXXXX" below the system's temporary folder (TMPDIR), removed with
// everything in it when the object dies: what a test or a program it starts leaves there goes with
// it, also when the test fails or the program was killed.
// With KAVEL_TEMP_USERS naming a file, a line "WHAT SUITE" is added to it for the running suite (once
// a process): scripts/run-tests.sh runs the suites that made a temporary folder ("temporary-folder",
// TempFolder) but started no client ("client", ClientProcess) again with the temporary folder on the
// other kind of file system.
void NoteSuiteUse(const char* what);

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A fresh folder below the system's temporary folder, removed with everything in it when the
// object dies. It also becomes the game folder and holds the user's data and config folders
// ("user/data", "user/config"), so nothing a test writes lands in the real home.
class TempDataRoot {
public:
    TempDataRoot();
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    const std::string& Path() const { return m_folder.Path(); }
    std::string UserDataDir() const { return Path() + "/user/data"; }
    std::string UserConfigDir() const { return Path() + "/user/config"; }
    // The client's XDG_RUNTIME_DIR (its console pipes), made 0700 when the client starts.
    std::string UserRuntimeDir() const { return Path() + "/user/run"; }
    // Writes bytes to a path relative to the root (slashes), creating folders; returns the full path.
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;
    std::string WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    TempFolder m_folder;
};

// HOME and XDG_CONFIG_HOME below a temporary root, with a user-dirs.dirs that names the documents
// folder "$HOME/<documents>" (empty: no entry, so ~/Documents answers). The folder is made only
// when create is set. The environment is restored when the object dies.
class TempDocumentsFolder {
public:
    TempDocumentsFolder(const TempDataRoot& root, const std::string& documents, bool create);
    ~TempDocumentsFolder();
    TempDocumentsFolder(const TempDocumentsFolder&) = delete;
    TempDocumentsFolder& operator=(const TempDocumentsFolder&) = delete;
    const std::string& Home() const { return m_home; }
    // The documents folder's full path.
    const std::string& Path() const { return m_documents; }

private:
    std::string m_home, m_documents;
    std::string m_oldHome, m_oldConfig;
    bool m_hadHome = false, m_hadConfig = false;
};

// Installs itself as the clock: time moves only when told, and Sleep advances it.
class ScriptedClock : public plat::ClockSource {
public:
    explicit ScriptedClock(uint64_t startNanoseconds = 1000000000ull);
    ~ScriptedClock() override;
    uint64_t NowNanoseconds() override { return m_now; }
    void Sleep(uint32_t milliseconds) override;
    void AdvanceMs(uint64_t milliseconds) { m_now += milliseconds * 1000000ull; }
    void AdvanceNs(uint64_t nanoseconds) { m_now += nanoseconds; }
    // A frame's step: the real clock moves as the frames it steps say.
    void AdvanceSeconds(double seconds) { m_now += uint64_t(seconds * 1e9 + 0.5); }
    void SetNs(uint64_t nanoseconds) { m_now = nanoseconds; }
    uint64_t SleptMs() const { return m_slept.load(); }
    // A set local time answers plat::GetLocalTime until cleared.
    void SetLocalTime(const plat::LocalTime& time) {
        m_local = time;
        m_localSet = true;
    }
    void ClearLocalTime() { m_localSet = false; }
    bool GetLocalTime(plat::LocalTime& out) override {
        if (m_localSet) out = m_local;
        return m_localSet;
    }
    // Called on every Sleep with the current time; lets a test act inside a loop.
    void (*onSleep)(ScriptedClock&, void*) = nullptr;
    void* onSleepArg = nullptr;

private:
    // Atomic: loading threads sleep on it while the main thread reads it.
    std::atomic<uint64_t> m_now;
    std::atomic<uint64_t> m_slept{0};
    plat::LocalTime m_local{};
    bool m_localSet = false;
    plat::ClockSource* m_previous;
};

// Records every message box and answers from a queue (then the default answer).
class MessageBoxRecorder : public plat::MessageBoxResponder {
public:
    struct Box {
        std::string text, caption;
        unsigned type;
    };
    MessageBoxRecorder();
    ~MessageBoxRecorder() override;
    int Answer(const std::string& text, const std::string& caption, unsigned type) override;
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    const std::vector<Box>& Boxes() const { return m_boxes; }

private:
    std::vector<Box> m_boxes;
    std::vector<int> m_answers;
    plat::MessageBoxResponder* m_previous;
};

// While alive, plat::ExitProcess throws ExitTrap::Exited instead of ending the test program.
class ExitTrap {
public:
    struct Exited {
        int code;
    };
    ExitTrap();
    ~ExitTrap();

private:
    plat::ExitHandler m_previous;
};

// True in an address-sanitizer build, whose runtime takes the fault signals for itself: tests of our
// crash handling cannot run there.
constexpr bool SanitizerOwnsFaultSignals() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Source and build folders of the project.
std::string SourceDir();
std::string BinaryDir();

}  // namespace kit
