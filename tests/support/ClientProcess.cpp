#include "support/ClientProcess.h"

#include "support/ChrootLike.h"
#include "support/GameRoad.h"

#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <initializer_list>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace kit {

namespace {
using Clock = std::chrono::steady_clock;
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}
}  // namespace

bool XServer::Start() {
    if (m_pid > 0) return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The server goes with the test, however the test ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(fds[1], 3);
        int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    m_pid = pid;
    // The server writes its display number once it accepts connections.
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (MsLeft(deadline) > 0) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, MsLeft(deadline)) <= 0) break;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1) break;
        if (c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        Stop(SIGTERM);
        return false;
    }
    m_name = ":" + number;
    return true;
}

void XServer::Stop(int signal) {
    if (m_pid <= 0) return;
    ::kill(m_pid, signal);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    m_name.clear();
}

namespace {
// The X server of this test process, started on first use and ended with the process.
struct OwnXServer {
    OwnXServer() {
        if (std::getenv("KAVEL_SHARED_DISPLAY")) return;
        if (server.Start()) ::setenv("DISPLAY", server.Name().c_str(), 1);
    }
    XServer server;
};
}  // namespace

void UseOwnDisplay() {
    static OwnXServer server;
}

std::vector<std::string> LoadingReportLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (line.find("undefine bin data") != std::string::npos || line.find("loading err") != std::string::npos)
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

ClientProcess::~ClientProcess() {
    Kill();
    if (m_stderrFd >= 0) {
        DrainStderr(0);
        ::close(m_stderrFd);
        KeepStderrIfAsked();
        const std::vector<std::string> reports = LoadingReportLines(m_stderr);
        if (!reports.empty() && !allowLoadingReports) {
            std::string shown;
            for (size_t i = 0; i < reports.size() && i < 10; ++i) shown += "  " + reports[i] + "\n";
            ADD_FAILURE() << reports.size() << " missing-data report(s) in the child's standard error:\n" << shown;
        }
    }
}

// KAVEL_TEST_STDERR=FOLDER keeps each child's standard error (the chat lines it traced, the demo's
// request lines) as FOLDER/<suite>.<test>.<n>.log, to read what a walk showed after it ended.
void ClientProcess::KeepStderrIfAsked() const {
    const char* folder = std::getenv("KAVEL_TEST_STDERR");
    if (!folder || !*folder || m_stderr.empty()) return;
    std::string name = "child";
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    static int kept = 0;
    std::ofstream out(std::string(folder) + "/" + name + "." + std::to_string(::getpid()) + "-" + std::to_string(++kept) + ".log",
                      std::ios::binary);
    out << m_stderr;
}

bool ClientProcess::Start(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir,
                          const std::vector<std::pair<std::string, std::string>>& env) {
    UseOwnDisplay();
    if (std::filesystem::path(program).filename() == "KavelClient") NoteSuiteUse("client");
    // A child given a config folder of its own but no runtime folder gets one beside the config
    // folder: without it the sound library made a folder in /tmp for every new config folder, and
    // nothing removed them.
    std::vector<std::pair<std::string, std::string>> variables = env;
    const auto given = [&](const char* name) {
        return std::find_if(variables.begin(), variables.end(), [&](const auto& v) { return v.first == name; });
    };
    if (const auto config = given("XDG_CONFIG_HOME"); config != variables.end() && given("XDG_RUNTIME_DIR") == variables.end()) {
        const std::string runtime = std::filesystem::path(config->second).parent_path().string() + "/run";
        std::error_code ignored;
        std::filesystem::create_directories(runtime, ignored);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                     ignored);
        variables.emplace_back("XDG_RUNTIME_DIR", runtime);
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        if (deathSignal) {
            ::prctl(PR_SET_PDEATHSIG, deathSignal);
            // The test may have ended between the fork and the setting.
            if (::getppid() != parent) ::_exit(126);
        }
        ::dup2(fds[1], 2);
        int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
        }
        if (!stdoutPath.empty()) {
            const int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0) ::_exit(126);
            ::dup2(out, 1);
        }
        if (place && !place->Enter()) ::_exit(125);
        if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0) ::_exit(126);
        // The tests follow the client's traces on its standard error.
        ::setenv("KAVEL_DEBUG_STDERR", "1", 1);
        for (auto& [k, v] : variables) ::setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (m_stderrFd >= 0) ::close(m_stderrFd);
    m_stderrFd = fds[0];
    m_stderrEnded = false;
    ::fcntl(m_stderrFd, F_SETFL, O_NONBLOCK);
    m_pid = pid;
    return true;
}

void ClientProcess::DrainStderr(int waitMs) {
    if (m_stderrFd < 0) return;
    pollfd p{m_stderrFd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(m_stderrFd, buf, sizeof buf);
        if (n == 0) m_stderrEnded = true;
        if (n <= 0) break;
        m_stderr.append(buf, size_t(n));
    }
}

void ClientProcess::AwaitStderr(int waitMs) {
    if (waitMs <= 0) return;
    if (m_stderrFd < 0 || m_stderrEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return;
    }
    const size_t before = m_stderr.size();
    DrainStderr(waitMs);
    // The rest of a burst (a frame writes its lines together) is taken with it.
    if (m_stderr.size() > before) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        DrainStderr(0);
    } else if (m_stderrEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
}

bool ClientProcess::WaitUntil(const std::function<bool()>& seen, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        DrainStderr(0);
        if (seen()) return true;
        const int left = MsLeft(deadline);
        if (left == 0) return false;
        AwaitStderr(std::min(left, 50));
    }
}

bool ClientProcess::WaitForExit(int timeoutMs, int& exitCode) {
    if (m_pid <= 0) return false;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_pid = -1;
            DrainStderr(50);
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        if (MsLeft(deadline) == 0) return false;
        DrainStderr(20);
    }
}

std::string ClientProcess::Stderr() {
    DrainStderr(0);
    return m_stderr;
}

bool ClientProcess::WaitForStderr(const std::string& text, int timeoutMs) {
    return WaitForAnyInStderr({text}, timeoutMs) == 0;
}

int ClientProcess::WaitForAnyInStderr(const std::vector<std::string>& texts, int timeoutMs) {
    int found = -1;
    WaitUntil([&] {
        for (size_t i = 0; i < texts.size(); ++i)
            if (m_stderr.find(texts[i]) != std::string::npos) return found = int(i), true;
        return false;
    }, timeoutMs);
    return found;
}

size_t ClientProcess::CountInStderr(const std::string& text) {
    DrainStderr(0);
    size_t n = 0;
    if (text.empty()) return n;
    for (size_t at = m_stderr.find(text); at != std::string::npos; at = m_stderr.find(text, at + text.size())) ++n;
    return n;
}

size_t ClientProcess::FindInStderr(const std::string& text, size_t from) {
    DrainStderr(0);
    return from > m_stderr.size() ? std::string::npos : m_stderr.find(text, from);
}

std::string ClientProcess::StderrLineAt(size_t at) {
    DrainStderr(0);
    if (at >= m_stderr.size()) return std::string();
    // A line found by its start may be read before the client wrote its end: the end is waited for.
    size_t end = m_stderr.find('\n', at);
    if (end == std::string::npos) WaitUntil([&] { return (end = m_stderr.find('\n', at)) != std::string::npos; }, 10000);
    return end == std::string::npos ? std::string() : m_stderr.substr(at, end - at);
}

size_t ClientProcess::StderrSize() {
    DrainStderr(0);
    return m_stderr.size();
}

bool ClientProcess::WaitForMoreInStderr(const std::string& text, size_t before, int timeoutMs) {
    if (text.empty()) return WaitUntil([] { return false; }, timeoutMs);
    // Counted as CountInStderr counts, each wake reading on from the last whole one.
    size_t count = 0, from = 0;
    return WaitUntil([&] {
        for (size_t at = m_stderr.find(text, from); at != std::string::npos; at = m_stderr.find(text, from))
            ++count, from = at + text.size();
        return count > before;
    }, timeoutMs);
}

std::string ClientProcess::ThreadStacks() const {
    if (m_pid <= 0 || std::system("command -v gdb > /dev/null 2>&1") != 0) return std::string();
    const std::string command = "timeout 60 gdb -q -batch -p " + std::to_string(m_pid) +
                                " -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(Thread|#)'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

void ClientProcess::Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

namespace {
// Other test programs open and close windows on the same display while we walk the window tree:
// a window that vanished between listing and asking is expected, not fatal.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

X11Session::X11Session() {
    XSetErrorHandler(&IgnoreXErrors);
    UseOwnDisplay();
    const char* name = std::getenv("DISPLAY");
    if (name && *name) m_display = XOpenDisplay(name);
}

X11Session::X11Session(const std::string& displayName) {
    XSetErrorHandler(&IgnoreXErrors);
    if (!displayName.empty()) m_display = XOpenDisplay(displayName.c_str());
}

struct X11Session::SharedImage {
    XShmSegmentInfo segment{};
    size_t size = 0;
};

X11Session::~X11Session() {
    DropSharedImage();
    if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
}

void X11Session::DropSharedImage() {
    if (!m_shared) return;
    if (m_display) XShmDetach(static_cast<Display*>(m_display), &m_shared->segment);
    ::shmdt(m_shared->segment.shmaddr);
    delete m_shared;
    m_shared = nullptr;
}

void X11Session::Abandon() {
    // Closing would talk to the server; its socket is closed here and the rest of the connection
    // is left behind.
    if (m_shared) {
        ::shmdt(m_shared->segment.shmaddr);
        delete m_shared;
        m_shared = nullptr;
    }
    if (m_display) ::close(ConnectionNumber(static_cast<Display*>(m_display)));
    m_display = nullptr;
}

namespace {

// The process itself or one started below it (a script that runs the client).
bool IsProcessOrDescendant(pid_t candidate, pid_t pid) {
    for (int depth = 0; depth < 8 && candidate > 1; ++depth) {
        if (candidate == pid) return true;
        std::ifstream stat("/proc/" + std::to_string(candidate) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) return false;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) return false;
        candidate = pid_t(parent);
    }
    return false;
}

}  // namespace

bool X11Session::FindWindow(unsigned long root, pid_t pid, X11WindowInfo& out, const std::string& title) {
    Display* d = static_cast<Display*>(m_display);
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    Window rootRet, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &rootRet, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        Window w = children[i];
        if (pidAtom != None) {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
                    Success &&
                data && items == 1 && format == 32 &&
                IsProcessOrDescendant(pid_t(*reinterpret_cast<unsigned long*>(data)), pid)) {
                XWindowAttributes attrs;
                char* name = nullptr;
                std::string named;
                if (XFetchName(d, w, &name) && name) {
                    named = name;
                    XFree(name);
                }
                // The client's hidden helper windows (a loading context's surface) are passed over
                // for a shown one; a hidden one is kept only while no other is found.
                if ((title.empty() || named == title) && XGetWindowAttributes(d, w, &attrs) &&
                    (attrs.map_state == IsViewable || out.window == 0)) {
                    out.window = w;
                    out.width = attrs.width;
                    out.height = attrs.height;
                    out.viewable = attrs.map_state == IsViewable;
                    out.pid = pid_t(*reinterpret_cast<unsigned long*>(data));
                    out.title = named;
                    found = attrs.map_state == IsViewable;
                }
            }
            if (data) XFree(data);
        }
        if (!found) found = FindWindow(w, pid, out, title);
    }
    if (children) XFree(children);
    return found;
}

bool X11Session::WaitForViewableWindow(pid_t pid, int timeoutMs, X11WindowInfo& out) {
    return WaitForTitledWindow(pid, "", timeoutMs, out);
}

bool X11Session::WaitForTitledWindow(pid_t pid, const std::string& title, int timeoutMs, X11WindowInfo& out) {
    if (!m_display) return false;
    Display* d = static_cast<Display*>(m_display);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        X11WindowInfo info;
        if (FindWindow(DefaultRootWindow(d), pid, info, title) && info.viewable) {
            out = info;
            return true;
        }
        if (MsLeft(deadline) == 0) {
            out = info;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void X11Session::CollectViewable(unsigned long root, pid_t pid, std::vector<X11WindowInfo>& out) {
    Display* d = static_cast<Display*>(m_display);
    Window rootRet, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, root, &rootRet, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        Window r2, p2, *none = nullptr;
        unsigned inner = 0;
        XWindowAttributes attrs;
        Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        const bool owned = pidAtom != None &&
                           XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                              &after, &data) == Success &&
                           data && items == 1 && format == 32 &&
                           IsProcessOrDescendant(pid_t(*reinterpret_cast<unsigned long*>(data)), pid);
        if (owned && XGetWindowAttributes(d, children[i], &attrs) && attrs.map_state == IsViewable) {
            X11WindowInfo w;
            w.window = children[i];
            w.width = attrs.width;
            w.height = attrs.height;
            w.viewable = true;
            w.pid = pid_t(*reinterpret_cast<unsigned long*>(data));
            char* name = nullptr;
            if (XFetchName(d, children[i], &name) && name) {
                w.title = name;
                XFree(name);
            }
            out.push_back(w);
        }
        if (data) XFree(data);
        if (XQueryTree(d, children[i], &r2, &p2, &none, &inner) && inner) CollectViewable(children[i], pid, out);
        if (none) XFree(none);
    }
    if (children) XFree(children);
}

bool X11Session::WaitForViewableWindows(pid_t pid, size_t count, int timeoutMs, std::vector<X11WindowInfo>& out) {
    if (!m_display) return false;
    Display* d = static_cast<Display*>(m_display);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        out.clear();
        CollectViewable(DefaultRootWindow(d), pid, out);
        if (out.size() >= count) return true;
        if (MsLeft(deadline) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool X11Session::SendDeleteWindow(unsigned long window) {
    if (!m_display) return false;
    Display* d = static_cast<Display*>(m_display);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    Status s = XSendEvent(d, window, False, NoEventMask, &ev);
    XFlush(d);
    return s != 0;
}

uint32_t X11Session::ServerTime() {
    if (!m_display) return 0;
    Display* d = static_cast<Display*>(m_display);
    if (!m_haveServerTime) {
        // A zero-length append to a property of a window of our own: the server answers with a
        // property notice that carries its time.
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(d, w, PropertyChangeMask);
        const Atom atom = XInternAtom(d, "KAVEL_TEST_TIME", False);
        XChangeProperty(d, w, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent ev{};
        XWindowEvent(d, w, PropertyChangeMask, &ev);
        m_serverTimeBase = uint32_t(ev.xproperty.time);
        m_serverTimeTaken = std::chrono::steady_clock::now();
        XDestroyWindow(d, w);
        m_haveServerTime = true;
    }
    const auto since = std::chrono::steady_clock::now() - m_serverTimeTaken;
    return m_serverTimeBase + uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

bool X11Session::MakeKeyEvent(unsigned long window, const char* keysymName, bool press, unsigned modifiers,
                              void* event) {
    Display* d = static_cast<Display*>(m_display);
    const KeySym sym = XStringToKeysym(keysymName);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (code == 0) return false;
    XEvent& ev = *static_cast<XEvent*>(event);
    ev = XEvent{};
    ev.xkey.type = press ? KeyPress : KeyRelease;
    ev.xkey.display = d;
    ev.xkey.window = Window(window);
    ev.xkey.root = DefaultRootWindow(d);
    ev.xkey.subwindow = None;
    const uint32_t now = ServerTime();
    m_lastKeyTime = m_lastKeyTime != 0 && int32_t(now - m_lastKeyTime) < 5 ? m_lastKeyTime + 5 : now;
    ev.xkey.time = m_lastKeyTime;
    ev.xkey.same_screen = True;
    ev.xkey.keycode = code;
    ev.xkey.state = modifiers;
    return true;
}

bool X11Session::SendKey(unsigned long window, const char* keysymName, bool press, unsigned modifiers) {
    if (!m_display || !keysymName) return false;
    Display* d = static_cast<Display*>(m_display);
    XEvent ev{};
    if (!MakeKeyEvent(window, keysymName, press, modifiers, &ev)) return false;
    // The window takes the keyboard focus first, as a click on it would give it.
    XSetInputFocus(d, Window(window), RevertToParent, CurrentTime);
    Status s = XSendEvent(d, Window(window), True, press ? KeyPressMask : KeyReleaseMask, &ev);
    XFlush(d);
    return s != 0;
}

bool X11Session::SendKeyBurst(unsigned long window, const std::vector<std::string>& keysymNames) {
    if (!m_display) return false;
    Display* d = static_cast<Display*>(m_display);
    std::vector<XEvent> events;
    for (const std::string& name : keysymNames)
        for (bool press : {true, false}) {
            events.emplace_back();
            if (!MakeKeyEvent(window, name.c_str(), press, 0, &events.back())) return false;
        }
    XSetInputFocus(d, Window(window), RevertToParent, CurrentTime);
    bool sent = true;
    for (XEvent& ev : events)
        sent &= XSendEvent(d, Window(window), True, ev.type == KeyPress ? KeyPressMask : KeyReleaseMask, &ev) != 0;
    XFlush(d);
    return sent;
}

bool X11Session::MovePointer(unsigned long window, int x, int y) {
    if (!m_display) return false;
    Display* d = static_cast<Display*>(m_display);
    XWarpPointer(d, None, Window(window), 0, 0, 0, 0, x, y);
    XSync(d, False);
    return true;
}

bool X11Session::SendButton(unsigned long window, int x, int y, unsigned button, bool press) {
    if (!m_display || button == 0) return false;
    Display* d = static_cast<Display*>(m_display);
    MovePointer(window, x, y);
    XEvent ev{};
    ev.xbutton.type = press ? ButtonPress : ButtonRelease;
    ev.xbutton.display = d;
    ev.xbutton.window = Window(window);
    ev.xbutton.root = DefaultRootWindow(d);
    ev.xbutton.subwindow = None;
    ev.xbutton.time = ServerTime();
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.same_screen = True;
    ev.xbutton.button = button;
    // A release carries the state of the button it ends.
    if (!press) ev.xbutton.state = button == 1 ? Button1Mask : button == 2 ? Button2Mask : Button3Mask;
    Status s = XSendEvent(d, Window(window), True, press ? ButtonPressMask : ButtonReleaseMask, &ev);
    XFlush(d);
    return s != 0;
}

bool X11Session::Click(unsigned long window, int x, int y, unsigned button) {
    if (!MovePointer(window, x, y)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    if (!SendButton(window, x, y, button, true)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const bool released = SendButton(window, x, y, button, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    return released;
}

bool X11Session::DoubleClick(unsigned long window, int x, int y, unsigned button) {
    if (!MovePointer(window, x, y)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    for (int click = 0; click < 2; ++click) {
        if (!SendButton(window, x, y, button, true)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        if (!SendButton(window, x, y, button, false)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(click == 0 ? 60 : 120));
    }
    return true;
}

bool X11Session::Drag(unsigned long window, int fromX, int fromY, int toX, int toY, int steps) {
    if (!SendButton(window, fromX, fromY, 1, true)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int step = 1; step <= steps; ++step) {
        MovePointer(window, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return SendButton(window, toX, toY, 1, false);
}

bool Eventually(const std::function<bool()>& seen, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (seen()) return true;
        if (std::chrono::steady_clock::now() >= until) return seen();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool WaitForBoxDrawn(X11Session& x, const X11WindowInfo& box, int timeoutMs) {
    return Eventually([&] {
        // Read at the window's size now: it may have been laid out again since it was found.
        int width = box.width, height = box.height;
        x.WindowSize(box.window, width, height);
        std::vector<uint32_t> rgb;
        if (!x.ReadPixels(box.window, 0, 0, width, height, rgb)) return false;
        int text = 0, frame = 0;
        for (size_t i = 0; i < rgb.size(); ++i) {
            const uint32_t p = rgb[i];
            if (p == 0x3070D0) ++frame;
            if (int(i) / width < height / 2 && (p >> 16 & 0xFF) < 0x60 && (p >> 8 & 0xFF) < 0x60 &&
                (p & 0xFF) < 0x60)
                ++text;
        }
        return text > 40 && frame > 100;
    }, timeoutMs);
}

bool WritePpm(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height)) return false;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t pixel : rgb) {
        const char bytes[3] = {char((pixel >> 16) & 0xFF), char((pixel >> 8) & 0xFF), char(pixel & 0xFF)};
        out.write(bytes, 3);
    }
    return bool(out);
}

bool WindowShot::Read(X11Session& x, const X11WindowInfo& window) {
    width = window.width;
    height = window.height;
    return x.ReadPixels(window.window, 0, 0, width, height, rgb);
}

size_t CountNear(const std::vector<uint32_t>& rgb, uint32_t colour, int tolerance) {
    size_t n = 0;
    for (uint32_t p : rgb) n += WindowShot::Near(p, colour, tolerance) ? 1 : 0;
    return n;
}

bool ShowsWindowGround(const std::vector<uint32_t>& rgb, uint32_t colour) {
    return !rgb.empty() && CountNear(rgb, colour, 3) * 4 >= rgb.size() * 3;
}

int WindowShot::CountIn(uint32_t colour, int tolerance, int x, int y, int w, int h) const {
    int count = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            if (row >= 0 && col >= 0 && row < height && col < width && Near(At(col, row), colour, tolerance)) ++count;
    return count;
}

int WindowShot::CountLightIn(int x, int y, int w, int h) const {
    int count = 0;
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, width); ++col) {
            const uint32_t p = At(col, row);
            count += (p >> 16 & 0xFF) > 0xA0 && (p >> 8 & 0xFF) > 0xA0 && (p & 0xFF) > 0xA0;
        }
    return count;
}

int WindowShot::CommonestShareIn(int x, int y, int w, int h) const {
    std::unordered_map<uint32_t, int> counts;
    int total = 0, commonest = 0;
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, width); ++col) {
            commonest = std::max(commonest, ++counts[At(col, row) & 0xF8F8F8u]);
            ++total;
        }
    return total ? commonest * 100 / total : 0;
}

bool WindowShot::BoxOf(uint32_t colour, int tolerance, int& left, int& top, int& right, int& bottom, int& count) const {
    return NewBoxOf(WindowShot{}, colour, tolerance, left, top, right, bottom, count);
}

bool WindowShot::BoxOfIn(uint32_t colour, int tolerance, int x, int y, int w, int h, int& left, int& top, int& right,
                         int& bottom, int& count) const {
    count = 0;
    left = top = 1 << 30;
    right = bottom = -1;
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(width, x + w); ++col)
            if (Near(At(col, row), colour, tolerance)) {
                ++count;
                left = std::min(left, col), right = std::max(right, col);
                top = std::min(top, row), bottom = std::max(bottom, row);
            }
    return count > 0;
}

bool WindowShot::NewBoxOf(const WindowShot& before, uint32_t colour, int tolerance, int& left, int& top, int& right,
                          int& bottom, int& count) const {
    count = 0;
    left = top = 1 << 30;
    right = bottom = -1;
    // An empty before (outside every shot) holds no colour at all.
    const bool compare = before.width > 0;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            if (Near(At(col, row), colour, tolerance) && !(compare && Near(before.At(col, row), colour, tolerance))) {
                ++count;
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    return count > 0;
}

void WindowShot::SaveIfAsked(const std::string& name) const {
    const char* folder = std::getenv("KAVEL_TEST_SHOTS");
    if (folder && *folder) WritePpm(std::string(folder) + "/" + name + ".ppm", width, height, rgb);
}

bool X11Session::WindowSize(unsigned long window, int& width, int& height) {
    if (!m_display) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(static_cast<Display*>(m_display), window, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
}

bool X11Session::ReadSharedPixels(unsigned long window, int x, int y, int width, int height,
                                  std::vector<uint32_t>& rgb) {
    Display* d = static_cast<Display*>(m_display);
    if (m_noSharedImage) return false;
    if (!m_shared && !XShmQueryExtension(d)) {
        m_noSharedImage = true;
        return false;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window, &a)) return false;
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(d, a.visual, unsigned(a.depth), ZPixmap, nullptr, &info, unsigned(width),
                                    unsigned(height));
    if (!image) return false;
    const size_t bytes = size_t(image->bytes_per_line) * size_t(height);
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
        XDestroyImage(image);
        return false;
    }
    if (!m_shared || m_shared->size < bytes) {
        DropSharedImage();
        const int id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        void* address = id < 0 ? reinterpret_cast<void*>(-1) : ::shmat(id, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            if (id >= 0) ::shmctl(id, IPC_RMID, nullptr);
            XDestroyImage(image);
            m_noSharedImage = true;
            return false;
        }
        m_shared = new SharedImage;
        m_shared->segment.shmid = id;
        m_shared->segment.shmaddr = static_cast<char*>(address);
        m_shared->segment.readOnly = False;
        m_shared->size = bytes;
        const bool attached = XShmAttach(d, &m_shared->segment);
        XSync(d, False);
        // Gone as soon as both sides let go of it, however the test ends.
        ::shmctl(id, IPC_RMID, nullptr);
        if (!attached) {
            ::shmdt(address);
            delete m_shared;
            m_shared = nullptr;
            XDestroyImage(image);
            m_noSharedImage = true;
            return false;
        }
    }
    image->data = m_shared->segment.shmaddr;
    image->obdata = reinterpret_cast<char*>(&m_shared->segment);
    const bool read = XShmGetImage(d, window, image, x, y, AllPlanes);
    if (read) {
        rgb.resize(size_t(width) * size_t(height));
        uint32_t* out = rgb.data();
        for (int row = 0; row < height; ++row, out += width)
            std::memcpy(out, image->data + size_t(row) * size_t(image->bytes_per_line), size_t(width) * 4);
        for (uint32_t& pixel : rgb) pixel &= 0xFFFFFFu;
    }
    image->data = nullptr;
    XDestroyImage(image);
    return read;
}

bool X11Session::ReadPixels(unsigned long window, int x, int y, int width, int height,
                            std::vector<uint32_t>& rgb) {
    if (!m_display || width <= 0 || height <= 0) {
        rgb.clear();
        return false;
    }
    Display* d = static_cast<Display*>(m_display);
    XSync(d, False);
    if (ReadSharedPixels(window, x, y, width, height, rgb)) return true;
    rgb.clear();
    XImage* image = XGetImage(d, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return false;
    rgb.resize(size_t(width) * size_t(height));
    uint32_t* out = rgb.data();
    if (image->format == ZPixmap && image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
        // The usual case: rows of little-endian 32-bit pixels, copied whole (a call per pixel made
        // the tests' screen polls a good part of their processor time).
        for (int row = 0; row < height; ++row, out += width)
            std::memcpy(out, image->data + size_t(row) * size_t(image->bytes_per_line), size_t(width) * 4);
        for (uint32_t& pixel : rgb) pixel &= 0xFFFFFFu;
    } else {
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) *out++ = uint32_t(XGetPixel(image, col, row)) & 0xFFFFFFu;
    }
    XDestroyImage(image);
    return true;
}

bool X11Session::ReadCursorImage(int& width, int& height, std::vector<uint32_t>& argb) {
    argb.clear();
    if (!m_display) return false;
    Display* d = static_cast<Display*>(m_display);
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(d, &eventBase, &errorBase)) return false;
    XSync(d, False);
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (!image) return false;
    width = image->width;
    height = image->height;
    argb.reserve(size_t(width) * size_t(height));
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) argb.push_back(uint32_t(image->pixels[i]));
    XFree(image);
    return true;
}

bool X11Session::CursorIsSolid(uint32_t colour, int tolerance) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!ReadCursorImage(w, h, pixels) || pixels.empty()) return false;
    for (uint32_t p : pixels)
        if (p >> 24 != 0xFF || !WindowShot::Near(p & 0xFFFFFF, colour, tolerance)) return false;
    return true;
}

std::vector<std::pair<int, int>> WindowShot::ChangedCells(const WindowShot& before, int cell, int tolerance) const {
    std::vector<std::pair<int, int>> cells;
    if (cell <= 0) return cells;
    for (int cy = 0; cy + cell <= height; cy += cell)
        for (int cx = 0; cx + cell <= width; cx += cell) {
            bool whole = true;
            for (int y = cy; y < cy + cell && whole; ++y)
                for (int x = cx; x < cx + cell && whole; ++x) whole = !Near(At(x, y), before.At(x, y), tolerance);
            if (whole) cells.emplace_back(cx + cell / 2, cy + cell / 2);
        }
    if (cells.empty()) return cells;
    double mx = 0, my = 0;
    for (const auto& c : cells) {
        mx += c.first;
        my += c.second;
    }
    mx /= double(cells.size());
    my /= double(cells.size());
    auto away = [&](const std::pair<int, int>& c) { return (c.first - mx) * (c.first - mx) + (c.second - my) * (c.second - my); };
    std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) { return away(a) < away(b); });
    return cells;
}

bool WriteJournalLayouts(const TempDataRoot& root) {
    return WriteWindowLayoutsFrom(std::string(KAVEL_SOURCE_DIR) + "/tests/support/layouts/journal", root);
}

std::string ClientProgram() {
    const char* other = std::getenv("KAVEL_TEST_CLIENT");
    return other && *other ? std::string(other) : std::string(KAVEL_CLIENT_PATH);
}

namespace {
namespace fs = std::filesystem;

// Seconds-and-nanoseconds of a path's last change, or 0 when it is missing.
int64_t ChangeTime(const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    return ec ? 0 : int64_t(t.time_since_epoch().count());
}

// What the laid-out folder depends on: the script, every file of data/, the client and the tools.
// A change to any of them lays the folder out again.
std::string GameFolderStamp() {
    const fs::path source(KAVEL_SOURCE_DIR), binary(KAVEL_BINARY_DIR);
    std::string stamp = std::to_string(ChangeTime(source / "scripts" / "make-game-folder.sh"));
    int64_t newest = std::numeric_limits<int64_t>::min(), files = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(source / "data", ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        newest = std::max(newest, ChangeTime(it->path()));
        ++files;
    }
    stamp += " data " + std::to_string(newest) + " " + std::to_string(files);
    stamp += " client " + std::to_string(ChangeTime(binary / "KavelClient"));
    stamp += " " + ClientProgram() + " " + std::to_string(ChangeTime(ClientProgram()));
    // The launcher's library lies beside its loader in the folder.
    stamp += " patchgate " + std::to_string(ChangeTime(binary / "libPatchgate.so"));
    for (auto it = fs::directory_iterator(binary / "tools", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().rfind("kavel-", 0) == 0)
            stamp += " " + it->path().filename().string() + " " + std::to_string(ChangeTime(it->path()));
    return stamp + "\n";
}

std::string ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A lock on a file of the build folder, held while the object lives.
class FolderLock {
public:
    FolderLock(const fs::path& path, int mode) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (m_fd >= 0) ::flock(m_fd, mode);
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

// What a command lays out is the same for every test of a build: it is laid out once, into `laid` in
// the build folder (again when `stamp` changes), and copied from there into `dest`; each test then
// owns its copy and may change it freely. The files of the top folders named in `linked` (the bulk
// data nothing writes to in place) are hard links instead: a copy of the game folder's three thousand
// files cost a third of a processor second and 190 MB of page cache a test. A test replaces such a
// file rather than writing into it (TempDataRoot::WriteFile does).
bool SameFileSystem(const fs::path& a, const fs::path& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

bool CopyLaidOut(const fs::path& laid, const std::string& stamp, const std::function<bool()>& layOut, const fs::path& dest,
                 std::string& why, std::initializer_list<const char*> linked = {}) {
    // On another file system than the build folder (a tmpfs TMPDIR) no link reaches the laid-out
    // folder, and every real-client test copied the game folder whole: 560 MB, 0.75 s of processor time
    // in the kernel, and eleven tests at once held 6 GB of memory. The test command's run has a
    // temporary folder of its own (KAVEL_RUN_TMP, removed when the run ends): on the test's file system
    // it holds one copy of the laid-out folder, made from the build folder's, that the tests link.
    const char* run = std::getenv("KAVEL_RUN_TMP");
    if (run && *run && linked.size() && !SameFileSystem(laid.parent_path(), dest) && SameFileSystem(run, dest)) {
        const fs::path copy = fs::path(run) / laid.filename();
        const auto copyLaid = [&] {
            std::error_code ec;
            fs::create_directories(copy, ec);
            return !ec && CopyLaidOut(laid, stamp, layOut, copy, why);
        };
        return CopyLaidOut(copy, stamp, copyLaid, dest, why, linked);
    }
    const fs::path lockPath = laid.string() + ".lock";
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            FolderLock shared(lockPath, LOCK_SH);
            if (ReadWhole(laid / ".stamp") == stamp) {
                std::error_code ec;
                for (auto it = fs::recursive_directory_iterator(laid, ec); !ec && it != fs::recursive_directory_iterator();
                     it.increment(ec)) {
                    // Lexically: fs::relative resolves both paths' links component by component, some
                    // sixty thousand readlink calls for a folder of three thousand files.
                    const fs::path relative = it->path().lexically_relative(laid);
                    const fs::path to = dest / relative;
                    if (it->is_directory()) {
                        fs::create_directories(to, ec);
                    } else if (it->path().filename() != ".stamp") {
                        const std::string top = relative.begin()->string();
                        const bool link = std::any_of(linked.begin(), linked.end(), [&](const char* name) { return top == name; });
                        // A file there already is replaced, never written into: it may be a link another
                        // folder shares. Most folders are fresh: nothing is removed first for nothing.
                        if (link) {
                            fs::create_hard_link(it->path(), to, ec);
                            if (ec == std::errc::file_exists && fs::remove(to, ec)) fs::create_hard_link(it->path(), to, ec);
                        }
                        if (!link || ec) {
                            ec.clear();
                            if (!fs::copy_file(it->path(), to, fs::copy_options::none, ec) && ec == std::errc::file_exists &&
                                fs::remove(to, ec))
                                fs::copy_file(it->path(), to, fs::copy_options::none, ec);
                        }
                    }
                    if (ec) break;
                }
                if (ec) why = "copying " + laid.string() + " failed: " + ec.message();
                return !ec;
            }
        }
        FolderLock exclusive(lockPath, LOCK_EX);
        if (ReadWhole(laid / ".stamp") == stamp) continue;
        std::error_code ec;
        fs::remove_all(laid, ec);
        if (!layOut()) {
            fs::remove_all(laid, ec);
            if (why.empty()) why = "laying out " + laid.string() + " failed";
            return false;
        }
        std::ofstream(laid / ".stamp", std::ios::binary) << stamp;
    }
    why = laid.string() + " kept changing";
    return false;
}

bool CopyLaidOutGameFolder(const fs::path& game, std::string& why) {
    const fs::path laid = fs::path(KAVEL_BINARY_DIR) / "test-game-folder";
    std::string command = "bash '" + std::string(KAVEL_SOURCE_DIR) + "/scripts/make-game-folder.sh' '" + KAVEL_BINARY_DIR +
                          "' '" + laid.string() + "' > /dev/null";
    // The program the tests run when it is not the build's (KAVEL_TEST_CLIENT: a sanitized client)
    // takes the place of the build's link: removed first, as a copy would write into the build's client.
    const std::string program = ClientProgram(), inFolder = (laid / "KavelClient").string();
    std::error_code ec;
    if (!fs::equivalent(program, fs::path(KAVEL_BINARY_DIR) / "KavelClient", ec))
        command += " && rm -f '" + inFolder + "' && { ln '" + program + "' '" + inFolder + "' 2>/dev/null || cp '" + program +
                   "' '" + inFolder + "'; }";
    // The programs (the client, the launcher's loader and library: 220 MB, which every real-client test
    // copied) are linked with the bulk folders.
    const auto layOut = [&] {
        if (std::system(command.c_str()) == 0) return true;
        why = "laying out " + laid.string() + " failed: " + command;
        return false;
    };
    return CopyLaidOut(laid, GameFolderStamp(), layOut, game, why,
                       {"bitmaps", "world", "model", "sound", "loading", "KavelClient", "kavel-launch", "libPatchgate.so"});
}
}  // namespace

bool WriteWindowLayouts(const TempDataRoot& root) { return WriteWindowLayoutsFrom(std::string(KAVEL_SOURCE_DIR) + "/data", root); }

bool WriteWindowLayoutsFrom(const std::string& source, const TempDataRoot& root) {
    const fs::path tool = fs::path(KAVEL_BINARY_DIR) / "tools" / "kavel-makeui";
    std::error_code ec;
    const std::string name = fs::relative(source, KAVEL_SOURCE_DIR, ec).string();
    if (ec || name.empty() || name.rfind("..", 0) == 0) {
        // A test's own sources: laid out straight into its folder.
        const std::string command = tool.string() + " '" + source + "' '" + root.Path() + "' > /dev/null";
        return std::system(command.c_str()) == 0;
    }
    // Some hundred tests lay out the same sources of the project: compiled once a build into the
    // build folder, and linked from there (nothing writes a layout in place; a test that changes one
    // replaces it). Copied, the 570 files were most of a window test's processor time, in the kernel.
    std::string stamp = source + " tool " + std::to_string(ChangeTime(tool));
    for (auto it = fs::directory_iterator(fs::path(source) / "ui", ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        stamp += " " + it->path().filename().string() + " " + std::to_string(ChangeTime(it->path()));
    std::string folder = "test-layouts-" + name;
    for (char& c : folder)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    const fs::path laid = fs::path(KAVEL_BINARY_DIR) / folder;
    const std::string command = tool.string() + " '" + source + "' '" + laid.string() + "' > /dev/null";
    std::string why;
    return CopyLaidOut(laid, stamp + "\n", [&] { return std::system(command.c_str()) == 0; }, root.Path(), why, {"bitmaps", "data"});
}

bool MakeGeneratedGameFolder(const TempDataRoot& root, std::string& why, const std::string& extraConfig) {
    if (!CopyLaidOutGameFolder(root.Path(), why)) return false;
    root.WriteFile("Tam.cfg", "");
    root.WriteFile("config.cfg", "setvariable WINDOWMODE 1\nsetvariable DeveloperTraceLevel 1\n" + extraConfig);
    return true;
}

std::vector<std::pair<std::string, std::string>> ClientEnvironment(const TempDataRoot& root) {
    // Each client's own runtime folder: clients run side by side would share one console pipe pair.
    std::error_code ignored;
    fs::create_directories(root.UserRuntimeDir(), ignored);
    fs::permissions(root.UserRuntimeDir(), fs::perms::owner_all, fs::perm_options::replace, ignored);
    return {{"KAVEL_NO_BOXES", "1"},
            {"XDG_DATA_HOME", root.UserDataDir()},
            {"XDG_CONFIG_HOME", root.UserConfigDir()},
            {"XDG_RUNTIME_DIR", root.UserRuntimeDir()}};
}

std::string ClientCommandLine(int showMovie) { return "http://127.0.0.1/&" + std::to_string(showMovie) + "&JP"; }

bool StartClientInGameFolder(ClientProcess& client, const TempDataRoot& root,
                             const std::vector<std::pair<std::string, std::string>>& env, const std::string& commandLine) {
    std::vector<std::pair<std::string, std::string>> all = ClientEnvironment(root);
    all.insert(all.end(), env.begin(), env.end());
    return client.Start(root.Path() + "/KavelClient", {commandLine}, root.Path(), all);
}

double TracedFrameRate(ShownClient& client, size_t seconds) {
    static constexpr const char* kTrace = "frame rate: ";
    const size_t seen = client.process.CountInStderr(kTrace);
    if (!Eventually([&] { return client.process.CountInStderr(kTrace) >= seen + seconds; }, int(seconds + 10) * 1000))
        return 0.0;
    const std::string err = client.Stderr();
    double sum = 0.0;
    size_t index = 0, taken = 0;
    for (size_t at = err.find(kTrace); at != std::string::npos && taken < seconds; at = err.find(kTrace, at + 1), ++index) {
        if (index < seen) continue;
        sum += std::strtod(err.c_str() + at + std::strlen(kTrace), nullptr);
        ++taken;
    }
    return taken ? sum / double(taken) : 0.0;
}

bool WaitForStillScreen(ShownClient& client, WindowShot& shot, int timeoutMs) {
    WindowShot next;
    const bool still = Eventually([&] {
        if (!shot.Read(client.x, client.window)) return false;
        // Proves the screen stays the same for half a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return next.Read(client.x, client.window) && next.rgb == shot.rgb;
    }, timeoutMs);
    if (!still) {
        // The two last looks, to see what kept moving.
        shot.SaveIfAsked("unstill-first");
        next.SaveIfAsked("unstill-second");
    }
    return still;
}

void TypeKeys(ShownClient& client, const std::vector<const char*>& keys) {
    for (const char* key : keys) {
        client.x.SendKey(client.window.window, key, true);
        client.x.SendKey(client.window.window, key, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

bool CarryItem(ShownClient& client, int fromX, int fromY, int toX, int toY) {
    X11Session& x = client.x;
    const unsigned long w = client.window.window;
    x.MovePointer(w, fromX, fromY);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!x.SendButton(w, fromX, fromY, 1, true)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int step = 1; step <= 5; ++step) {
        x.MovePointer(w, fromX + (toX - fromX) * step / 5, fromY + (toY - fromY) * step / 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const bool released = x.SendButton(w, toX, toY, 1, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    x.MovePointer(w, 5, 5);
    return released;
}

bool PointAtHover(ShownClient& client, const std::string& what, int& x, int& y, int dy, int dx) {
    return PointAtTrace(client, "hover " + what + " ", x, y, dy, dx);
}

namespace {

// Where the client picked what the hover line at `at` names: the line ends "at X, Y". False while the
// line is not all written yet or has no place.
bool TracedPlace(ClientProcess& process, size_t at, int& x, int& y) {
    const std::string line = process.StderrLineAt(at);
    const size_t place = line.find(" at ");
    return place != std::string::npos && std::sscanf(line.c_str() + place + 4, "%d, %d", &x, &y) == 2;
}

// From the window's corner: a pointer already resting on the figure was traced before the search.
void PointerToCorner(ShownClient& client) {
    client.x.MovePointer(client.window.window, 1, 1);
    LetATickPass(client);
}

// A search's looks, each a point the pointer moves to and two input ticks let pass: the frame that
// takes the ticks' keys picks what lies under the pointer and traces it with the place it picked at. A
// starved client may write the trace only after a later look: the place in the line, not the look
// that was waiting, tells where the figure is.
class PointerLooks {
public:
    PointerLooks(ShownClient& client, const std::string& trace)
        : m_client(client), m_trace(trace), m_from(client.process.StderrSize()) {}

    // True with x, y set to the place the client traced the figure at since the search began: the
    // trace of this look, or a late one of a look before (then the pointer is not moved).
    bool At(int& x, int& y) {
        m_fresh = false;
        if (Traced(x, y)) return true;
        const int lookX = x, lookY = y;
        m_client.x.MovePointer(m_client.window.window, x, y);
        // Two ticks: the frame that takes the first key has not always taken the pointer's move yet
        // (with one, the reinforcer walk's looks passed over its NPC four runs in five).
        const bool taken = LetATickPass(m_client) && LetATickPass(m_client);
        m_untaken = taken ? 0 : m_untaken + 1;
        if (!Traced(x, y)) return false;
        m_fresh = x == lookX && y == lookY;
        return true;
    }
    int Untaken() const { return m_untaken; }

    // The figure found at x, y still there: the pointer from the corner (on nothing, so that the
    // client traces its hover afresh) back to the place, where the client traces it again. A late trace
    // may name a place the figure, or the camera, has left since, or that another figure walked into.
    // False (and the looks go on from the client's output of now) when the trace did not come.
    bool Confirm(int& x, int& y) {
        ClientProcess& process = m_client.process;
        // Traced where this look put the pointer, which rests there still: only a passer-by is left to
        // wait out (a foe biting the player leaves the search no time for the way to the corner).
        if (m_fresh) {
            if (Steady()) return true;
            m_from = process.StderrSize();
            return false;
        }
        // Two ticks at each place, as for a look.
        m_client.x.MovePointer(m_client.window.window, 1, 1);
        LetATickPass(m_client) && LetATickPass(m_client);
        const size_t from = process.StderrSize();
        m_client.x.MovePointer(m_client.window.window, x, y);
        LetATickPass(m_client) && LetATickPass(m_client);
        size_t at = std::string::npos;
        // A starved client traces a hover a frame or two after the tick: three more of its ticks, however
        // long they take (2 s of the clock fell short on two busy cores).
        if (WithinTicks(m_client, [&] { return (at = process.FindInStderr(m_trace, from)) != std::string::npos; }, 3) &&
            TracedPlace(process, at, x, y) && Steady())
            return true;
        m_from = process.StderrSize();
        return false;
    }

private:
    // The pointer rests on the figure for two more ticks with no other hover traced: a passer-by (Mira
    // walking through the square) before it would take the click. One that passes is waited out until
    // the figure is traced under the pointer again.
    bool Steady() {
        ClientProcess& process = m_client.process;
        for (int passers = 0; passers < 5; ++passers) {
            const size_t mark = process.StderrSize();
            LetATickPass(m_client) && LetATickPass(m_client);
            if (process.FindInStderr("hover ", mark) == std::string::npos) return true;
            // The latest hover line names the figure again; read on from the last one seen, not the
            // whole log a wake.
            size_t last = process.FindInStderr("hover ", mark);
            const auto figureAgain = [&] {
                for (size_t next; (next = process.FindInStderr("hover ", last + 1)) != std::string::npos;) last = next;
                return process.StderrLineAt(last).compare(0, m_trace.size(), m_trace) == 0;
            };
            if (!process.WaitUntil(figureAgain, 5000)) return false;
        }
        return false;
    }

    bool Traced(int& x, int& y) {
        const size_t at = m_client.process.FindInStderr(m_trace, m_from);
        return at != std::string::npos && TracedPlace(m_client.process, at, x, y);
    }

    ShownClient& m_client;
    const std::string& m_trace;
    size_t m_from;        // the client's stderr when the search began (or its last find failed)
    bool m_fresh = false; // the last find was traced at the place its own look put the pointer
    int m_untaken = 0;    // the ticks not taken in a row
};

// A client that took no key for six ticks' waits in a row (30 s: gone, or stuck) ends a search: each
// of its hundreds of points would wait seconds. A client building the figures about it on two starved
// cores went 15 s without a frame now and then.
constexpr int kUntakenTicksToGiveUp = 6;
// How many passes of the rings a search makes for a figure that has not shown. Counted in passes,
// not seconds: each look waits for the client's own ticks, so a starved client's search takes as long
// as the client takes (a fixed 40 s failed four copies in six of a suite run six at once on two cores).
constexpr int kSearchPasses = 3;
// The rings of the first pass (26 px apart), and of the later ones, which look further out: a figure
// standing just past the first pass's reach (the view a camera step or a walk's end otherwise) is not
// missed three times over.
constexpr int kFirstPassRings = 10, kLaterPassRings = 14;

// Where the client last traced what the trace names before the search, from the end of its line ("at
// X, Y"); false when it never did.
bool LastTracedPlace(ClientProcess& process, const std::string& trace, int& x, int& y) {
    const std::string log = process.Stderr();
    for (size_t at = log.rfind(trace); at != std::string::npos; at = at ? log.rfind(trace, at - 1) : std::string::npos)
        if (TracedPlace(process, at, x, y)) return true;
    return false;
}

// Looks along the row from fromX out to both sides, halfWidth at most: 1 when found (x, y set), 0
// when not, -1 when the client stopped taking keys.
int LookAlongRow(ShownClient& client, PointerLooks& looks, int fromX, int rowY, int halfWidth, int& x, int& y) {
    constexpr int kStep = 24;
    const int w = client.window.width, h = client.window.height;
    for (int out = 0; out <= halfWidth; out += kStep)
        for (int side : {-1, 1}) {
            if (out == 0 && side > 0) continue;
            x = fromX + side * out, y = rowY;
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            if (looks.At(x, y) && looks.Confirm(x, y)) return 1;
            if (looks.Untaken() >= kUntakenTicksToGiveUp) return -1;
        }
    return 0;
}

}  // namespace

bool PointAtTrace(ShownClient& client, const std::string& trace, int& x, int& y, int dy, int dx) {
    const int w = client.window.width, h = client.window.height;
    int lastX = 0, lastY = 0;
    const bool tracedBefore = LastTracedPlace(client.process, trace, lastX, lastY);
    PointerToCorner(client);
    PointerLooks looks(client, trace);
    // Seen before: the camera follows the player, so as the player walks or turns a figure standing on
    // the ground moves along the screen's rows. Its row first, a quarter of the width to both sides.
    if (tracedBefore)
        if (const int found = LookAlongRow(client, looks, lastX, lastY, w / 4, x, y); found != 0) return found > 0;
    // The rings again until the figure shows: a person keeps looking, and one built late (its model
    // read on a starved client) is not there on the first pass, which takes a few seconds.
    for (int pass = 0; pass < kSearchPasses; ++pass) {
        for (int ring = 0; ring <= (pass == 0 ? kFirstPassRings : kLaterPassRings); ++ring)
            for (int i = 0; i < std::max(1, ring * 8); ++i) {
                const double angle = 2 * 3.14159265 * i / std::max(1, ring * 8);
                x = w / 2 + dx + int(ring * 26 * std::cos(angle)), y = h / 2 + dy + int(ring * 26 * std::sin(angle));
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                if (looks.At(x, y) && looks.Confirm(x, y)) return true;
                if (looks.Untaken() >= kUntakenTicksToGiveUp) return false;
            }
    }
    return false;
}

bool PointAtHoverBeside(ShownClient& client, const std::string& what, int& x, int& y) {
    const std::string trace = "hover " + what + " ";
    const int w = client.window.width, h = client.window.height;
    PointerToCorner(client);
    // The player stands at the middle; a figure on the ground a few steps from it (in front, behind or
    // to a side) shows between the player's waist and feet. The picking ray passes through the
    // player's own figure, so one hidden behind it is found there too. Rows from the middle one down
    // and up, each from the player out to both sides: a few ticks where the rings take hundreds.
    constexpr int kRowsBelowMiddle[] = {44, 20, 68, 96};
    PointerLooks looks(client, trace);
    for (int row : kRowsBelowMiddle)
        if (const int found = LookAlongRow(client, looks, w / 2, h / 2 + row, 240, x, y); found != 0) return found > 0;
    // It stood elsewhere (a moment's run away): the whole search.
    return PointAtTrace(client, trace, x, y);
}

bool RightClickEntity(ShownClient& client, uint32_t type, std::string& why, int dy, int dx) {
    char hover[32];
    std::snprintf(hover, sizeof hover, "entity 0x%08X", type);
    int x = 0, y = 0;
    if (!PointAtHover(client, hover, x, y, dy, dx)) return why = std::string("not found: ") + hover, false;
    if (!client.x.Click(client.window.window, x, y, 3)) return why = "no right click", false;
    return true;
}

bool RightClickFigure(ShownClient& client, uint32_t type, uint32_t id, std::string& why) {
    WindowShot placed;
    WaitForStillScreen(client, placed, 5000);
    char hover[48];
    std::snprintf(hover, sizeof hover, " 0x%08X %u at ", unsigned(type), unsigned(id));
    int x = 0, y = 0;
    if (!PointAtTrace(client, hover, x, y)) return why = std::string("not found:") + hover, false;
    if (!client.x.Click(client.window.window, x, y, 3)) return why = "no right click", false;
    client.x.MovePointer(client.window.window, 5, 5);
    return true;
}

std::string NpcMenuRowTrace(int action) { return "npc menu row: action " + std::to_string(action) + " at "; }

bool ClickNpcMenuRow(ShownClient& client, int action, size_t from, std::string& why, int timeoutMs) {
    const std::string row = NpcMenuRowTrace(action);
    if (!client.process.WaitUntil([&] { return client.process.FindInStderr(row, from) != std::string::npos; }, timeoutMs))
        return why = "no menu row of action " + std::to_string(action), false;
    // The menu drawn last: one built again since shows its rows where that one traced them.
    const std::string log = client.Stderr();
    const size_t at = log.rfind(row);
    int rowX = 0, rowY = 0;
    if (at == std::string::npos || at < from || std::sscanf(log.c_str() + at + row.size(), "%d, %d", &rowX, &rowY) != 2)
        return why = "an unreadable row trace", false;
    client.x.MovePointer(client.window.window, rowX, rowY);
    LetATickPass(client);
    if (!client.x.Click(client.window.window, rowX, rowY, 1)) return why = "no click on the row", false;
    return true;
}

bool ClickNpcMenuAction(ShownClient& client, uint32_t npcType, int dx, int action, std::string& why, int dy) {
    const size_t from = client.process.StderrSize();
    return RightClickEntity(client, npcType, why, dy, dx) && ClickNpcMenuRow(client, action, from, why);
}

RecordingBrowser::RecordingBrowser(const TempDataRoot& root) : m_folder(root.Path() + "/browser-stand-in") {
    const std::string script = root.WriteFile(
        "browser-stand-in/xdg-open",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/starts\"; done\n"
        "echo -- >> \"$(dirname \"$0\")/starts\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

std::pair<std::string, std::string> RecordingBrowser::PathFirst() const {
    const char* path = std::getenv("PATH");
    return {"PATH", m_folder + ":" + (path ? path : "/usr/bin:/bin")};
}

std::vector<std::vector<std::string>> RecordingBrowser::Starts() const {
    std::vector<std::vector<std::string>> starts;
    std::ifstream in(m_folder + "/starts");
    std::vector<std::string> current;
    for (std::string line; std::getline(in, line);) {
        if (line == "--") {
            starts.push_back(current);
            current.clear();
        } else {
            current.push_back(line);
        }
    }
    return starts;
}

bool ShownClient::Show(const TempDataRoot& root, std::string& why) {
    if (!x.IsOpen()) {
        why = "no X display";
        return false;
    }
    if (!StartClientInGameFolder(process, root, env, commandLine)) {
        why = "the client did not start";
        return false;
    }
    if (x.WaitForViewableWindow(process.Pid(), kit::kWindowWaitMs, window)) return true;
    why = "the client did not show its window\n" + process.Stderr();
    return false;
}

bool ShownClient::Close(std::string& why) {
    int code = -1;
    const bool ended = x.SendDeleteWindow(window.window) && process.WaitForExit(kit::kWindowWaitMs, code);
    if (!ended) process.Kill();
    if (ended && code == 0) return true;
    why = (ended ? "the client ended with " + std::to_string(code) : std::string("the client did not end")) +
          " after its window was closed\n" + process.Stderr();
    return false;
}

bool RunClientOnGeneratedGameFolder(const TempDataRoot& root, std::string& trace) {
    if (!MakeGeneratedGameFolder(root, trace)) return false;
    ShownClient client;
    if (!client.Show(root, trace)) return false;
    if (!client.Close(trace)) return false;
    trace = client.Stderr();
    return true;
}

}  // namespace kit

// Xlib's short macro names stay in this file: the sources compiled after it name their own.
#undef Above
#undef Always
#undef Below
#undef Bool
#undef ButtonPress
#undef ButtonRelease
#undef Complex
#undef Convex
#undef CurrentTime
#undef DestroyAll
#undef Expose
#undef False
#undef FocusIn
#undef FocusOut
#undef KeyPress
#undef KeyRelease
#undef MotionNotify
#undef None
#undef Nonconvex
#undef Opposite
#undef Status
#undef Success
#undef True

namespace kit {

namespace {

// Every thread of the process kept to the processors of mask; false when none could be.
bool KeepThreadsTo(pid_t pid, const cpu_set_t& mask) {
    bool any = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        const pid_t tid = pid_t(std::atoi(entry.path().filename().c_str()));
        if (tid > 0 && sched_setaffinity(tid, sizeof mask, &mask) == 0) any = true;
    }
    return any;
}

}  // namespace

BusyClient::BusyClient(pid_t pid, int spinners) : m_pid(pid) {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (sched_getaffinity(0, sizeof mine, &mine) != 0) return;
    int cpu = 0;
    while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &mine)) ++cpu;
    if (cpu == CPU_SETSIZE) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    m_pinned = KeepThreadsTo(pid, one);
    if (!m_pinned) return;
    for (int i = 0; i < spinners; ++i)
        m_spinners.emplace_back([this, one] {
            sched_setaffinity(0, sizeof one, &one);
            volatile uint64_t n = 0;
            while (!m_stop.load(std::memory_order_relaxed)) n = n + 1;
        });
}

BusyClient::~BusyClient() {
    m_stop = true;
    for (std::thread& t : m_spinners) t.join();
    if (!m_pinned) return;
    cpu_set_t all;
    CPU_ZERO(&all);
    if (sched_getaffinity(0, sizeof all, &all) == 0) KeepThreadsTo(m_pid, all);
}

std::vector<pid_t> DescendantsNamed(pid_t pid, const std::string& prefix) {
    // Parent and name of every process, then the tree below pid walked from them.
    std::vector<std::pair<pid_t, pid_t>> parentOf;  // (pid, parent)
    std::vector<std::pair<pid_t, std::string>> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (comm) state ppid ...": comm may hold spaces and parentheses, so read from the last ')'.
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        const pid_t self = pid_t(std::atol(name.c_str()));
        int parent = 0;
        char state = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
        parentOf.push_back({self, pid_t(parent)});
        names.push_back({self, line.substr(open + 1, close - open - 1)});
    }
    std::vector<pid_t> below = {pid}, found;
    for (size_t i = 0; i < below.size(); ++i)
        for (const auto& [child, parent] : parentOf)
            if (parent == below[i] && std::find(below.begin(), below.end(), child) == below.end()) below.push_back(child);
    for (const auto& [p, name] : names)
        if (p != pid && std::find(below.begin(), below.end(), p) != below.end() && name.rfind(prefix, 0) == 0)
            found.push_back(p);
    return found;
}

}  // namespace kit
