#pragma once
// The effect console of developers: a background thread reads typed lines and hands them to the
// shell command registry; the engine registers "exit_console" and "help", the game adds its own.
// Here the console is a pair of pipes in the user's runtime folder ("effect-console.in" and
// ".out"); shown means read. Lines are queued by the reader and run on the main thread at its next
// frame, so commands never touch effect lists while the main thread updates them.
#include "platform/ConsoleFifo.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CEffectThread {
public:
    CEffectThread() = default;
    virtual ~CEffectThread();
    CEffectThread(const CEffectThread&) = delete;
    CEffectThread& operator=(const CEffectThread&) = delete;

    virtual int Run() = 0;
    virtual void OnBegin() = 0;
    virtual void OnEnd() = 0;

    bool IsRunning() const { return m_thread.joinable() && !m_finished; }
    uint32_t GetThreadId() const { return m_threadId; }
    bool IsVisible() const { return m_visible; }

protected:
    // Starts the thread unless it runs; false when it cannot be made.
    bool StartThread();
    // Signals the stop event and waits for the thread.
    void StopThread();
    // True once the stop event is signalled (waits up to ms for it).
    bool WaitStop(int ms);

    std::atomic<uint32_t> m_threadId{0xFFFFFFFFu};
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
    std::atomic<uint8_t> m_visible{0};
};

class CEffectConsole : public CEffectThread {
public:
    static constexpr char kPipeName[] = "effect-console";
    static constexpr char kPrompt[] = "ES>>";

    // The console of the program, made on first use.
    static CEffectConsole* Instance();
    static bool HasInstance();
    static void DestroyInstance();

    ~CEffectConsole() override;
    int Run() override;
    void OnBegin() override {}
    void OnEnd() override {}

    void Show(bool show);
    // printf-style output, cut to 1023 characters; false while hidden.
    bool Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Start();
    void Close();
    // Runs the lines read since the last call (main thread, once a frame).
    void RunPending();
    const plat::ConsoleFifo& GetPipes() const { return m_pipes; }

private:
    CEffectConsole();
    void Open();

    plat::ConsoleFifo m_pipes;
    std::mutex m_queueLock;
    std::deque<std::string> m_queue;
    std::mutex m_writeLock;
    bool m_prompted = false;
};

class ShellCommand {
public:
    ShellCommand(std::string name, std::string help) : m_name(std::move(name)), m_help(std::move(help)) {}
    virtual ~ShellCommand() = default;
    // words: the typed line's words, the command's name first.
    virtual void Execute(const std::vector<std::string>& words) = 0;
    const std::string& GetName() const { return m_name; }
    const std::string& GetHelp() const { return m_help; }

private:
    std::string m_name, m_help;
};

class ShellCommandRegistry {
public:
    // The registry of the program, made on first use with the console and the two built-ins.
    static ShellCommandRegistry* Instance();
    static bool HasInstance();
    // Destroys the registry (the console is left to its owner).
    static void DestroyInstance();

    ~ShellCommandRegistry();
    // Not owned; the registrant keeps it alive as long as the registry.
    void Add(ShellCommand* command);
    void Execute(const std::string& line);
    void PrintList();
    const std::vector<ShellCommand*>& GetCommands() const { return m_commands; }
    // Words of a line: every run of non-blanks, and always the text after the last blank.
    static std::vector<std::string> SplitWords(const std::string& line);

private:
    ShellCommandRegistry();
    std::vector<ShellCommand*> m_commands;
    std::vector<std::unique_ptr<ShellCommand>> m_builtIns;
};
