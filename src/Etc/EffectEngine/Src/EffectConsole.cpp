/*
 * Reads developer commands on a background thread and runs them on the thread that calls
 * RunPending. Run moves lines from the pipe to a queue, RunPending takes them out, and the
 * registry splits each line and calls the command whose name matches. Output returns through
 * Print. One mutex guards the queue, another guards pipe writes and the prompt flag. Console and
 * registry are singletons whose constructors and destructors maintain the global pointers, and
 * making the registry also makes the console.
 */
#include "Etc/EffectEngine/Src/EffectConsole.h"

#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <functional>

namespace {
CEffectConsole* g_console = nullptr;
ShellCommandRegistry* g_registry = nullptr;
std::atomic<uint32_t> g_nextThreadId{1};

class ExitConsoleCommand : public ShellCommand {
public:
    ExitConsoleCommand() : ShellCommand("exit_console", "exit console.. in fact, hide console") {}
    void Execute(const std::vector<std::string>&) override {
        if (g_console) g_console->Show(false);
    }
};

class HelpCommand : public ShellCommand {
public:
    HelpCommand() : ShellCommand("help", "show all commands which was registed") {}
    void Execute(const std::vector<std::string>&) override {
        if (g_registry) g_registry->PrintList();
    }
};
}  // namespace

// ---- thread ----

CEffectThread::~CEffectThread() { StopThread(); }

bool CEffectThread::StartThread() {
    if (IsRunning()) return true;
    // A thread whose Run has ended is still joinable, and assigning a new std::thread over a
    // joinable one terminates the program.
    if (m_thread.joinable()) m_thread.join();
    {
        std::lock_guard<std::mutex> hold(m_stopLock);
        m_stop = false;
    }
    // Cleared before the thread starts; done afterwards, it could overwrite the true that a very
    // short Run has already set.
    m_finished = false;
    try {
        m_thread = std::thread([this] {
            OnBegin();
            Run();
            OnEnd();
            m_finished = true;
        });
    } catch (...) {
        m_threadId = 0xFFFFFFFFu;
        return false;
    }
    m_threadId = g_nextThreadId++;
    return true;
}

void CEffectThread::StopThread() {
    if (!m_thread.joinable()) return;
    {
        // Setting the flag under the lock keeps the signal from falling between a waiter's test of
        // m_stop and its sleep, where it would be lost.
        std::lock_guard<std::mutex> hold(m_stopLock);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    m_thread.join();
    m_threadId = 0xFFFFFFFFu;
}

bool CEffectThread::WaitStop(int ms) {
    std::unique_lock<std::mutex> hold(m_stopLock);
    // The predicate filters spurious wake-ups and also catches a stop set before the wait began.
    // m_stop stays set until the next StartThread, so later waits return at once.
    return m_stopSignal.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

// ---- console ----

CEffectConsole* CEffectConsole::Instance() {
    if (!g_console) g_console = new CEffectConsole();
    return g_console;
}

bool CEffectConsole::HasInstance() { return g_console != nullptr; }

void CEffectConsole::DestroyInstance() { delete g_console; }

CEffectConsole::CEffectConsole() {
    g_console = this;
    // Opening starts the thread from within the constructor. That works because all members are
    // built by then and the virtual Run already resolves to this class.
    Open();
}

CEffectConsole::~CEffectConsole() {
    // The thread has to stop here: by the time the base destructor calls StopThread, the queue and
    // pipes used by Run are already destroyed.
    Close();
    if (g_console == this) g_console = nullptr;
}

void CEffectConsole::Open() {
    m_pipes.Open(plat::ConsoleFifo::RuntimeFolder(), kPipeName);
    m_visible = 0;
    Start();
}

bool CEffectConsole::Start() { return StartThread(); }

void CEffectConsole::Close() {
    // The reader is joined before the pipes close, since Run may be inside a read.
    StopThread();
    m_visible = 0;
    m_pipes.Close();
}

void CEffectConsole::Show(bool show) {
    m_visible = show ? 1 : 0;
    std::lock_guard<std::mutex> hold(m_writeLock);
    m_prompted = false;
}

int CEffectConsole::Run() {
    while (!WaitStop(10)) {
        if (m_visible) {
            {
                std::lock_guard<std::mutex> hold(m_writeLock);
                // The flag takes the result of the write, so a prompt that could not be written is
                // tried again on the next pass. The lock is released before the read, so Print
                // does not wait for input.
                if (!m_prompted) m_prompted = m_pipes.Write(kPrompt);
            }
            std::string line;
            if (m_pipes.ReadLine(line, 10)) {
                std::lock_guard<std::mutex> hold(m_queueLock);
                m_queue.push_back(line);
            }
            continue;
        }
        // While hidden the loop only checks about every 300 ms, so a console just shown may react
        // that much later. A stop still ends this wait at once.
        WaitStop(300);
    }
    return 0;
}

void CEffectConsole::RunPending() {
    std::deque<std::string> lines;
    {
        std::lock_guard<std::mutex> hold(m_queueLock);
        // Swapping keeps the lock short and lets commands run without it. Lines that arrive
        // meanwhile wait for the next call.
        lines.swap(m_queue);
    }
    for (const std::string& line : lines) {
        if (ShellCommandRegistry* registry = ShellCommandRegistry::Instance()) registry->Execute(line);
        // Taken only after the command has run: Print locks the same non-recursive mutex, so
        // holding it during Execute would deadlock. Clearing the flag brings a new prompt after
        // the output.
        std::lock_guard<std::mutex> hold(m_writeLock);
        m_prompted = false;
    }
}

bool CEffectConsole::Print(const char* format, ...) {
    if (!m_visible || !format) return false;
    char buffer[1024] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::mutex> hold(m_writeLock);
    return m_pipes.Write(buffer);
}

// ---- registry ----

ShellCommandRegistry* ShellCommandRegistry::Instance() {
    // The constructor stores the object in g_registry itself, so the result of new is not needed
    // here.
    if (!g_registry) new ShellCommandRegistry();
    return g_registry;
}

bool ShellCommandRegistry::HasInstance() { return g_registry != nullptr; }

void ShellCommandRegistry::DestroyInstance() { delete g_registry; }

ShellCommandRegistry::ShellCommandRegistry() {
    g_registry = this;
    CEffectConsole::Instance();
    m_builtIns.push_back(std::make_unique<ExitConsoleCommand>());
    m_builtIns.push_back(std::make_unique<HelpCommand>());
    // m_commands holds plain pointers, while m_builtIns owns these two and frees them with the
    // registry.
    for (auto& command : m_builtIns) Add(command.get());
}

ShellCommandRegistry::~ShellCommandRegistry() {
    if (g_registry == this) g_registry = nullptr;
}

void ShellCommandRegistry::Add(ShellCommand* command) {
    // Names are not checked for duplicates. Execute runs the first match, so a later command with
    // the same name is listed but not reached, and the built-ins come first.
    if (command) m_commands.push_back(command);
}

std::vector<std::string> ShellCommandRegistry::SplitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    // The cast is needed because isspace is undefined for negative char values.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // Each pass takes one word and the blanks after it. "  help" gives {"help"}, "help " gives
    // {"help", ""}, and an empty line gives {""}.
    while (true) {
        size_t start = i;
        while (i < n && !blank(line[i])) ++i;
        if (i == n) {
            // The text after the last blank, even when empty.
            words.push_back(line.substr(start));
            break;
        }
        if (i > start) words.push_back(line.substr(start, i - start));
        while (i < n && blank(line[i])) ++i;
        if (i == n) {
            words.emplace_back();
            break;
        }
    }
    return words;
}

void ShellCommandRegistry::Execute(const std::string& line) {
    const std::vector<std::string> words = SplitWords(line);
    // front() is valid because SplitWords returns at least one word, even for an empty line.
    const std::string& name = words.front();
    for (ShellCommand* command : m_commands) {
        if (command->GetName() == name) {
            command->Execute(words);
            return;
        }
    }
    if (g_console) g_console->Print("%s is not registed command!\n", name.c_str());
}

void ShellCommandRegistry::PrintList() {
    if (!g_console) return;
    g_console->Print("Command List ======================================================\n");
    for (size_t i = 0; i < m_commands.size(); ++i) g_console->Print(" %d : %s\n", int(i), m_commands[i]->GetName().c_str());
}
