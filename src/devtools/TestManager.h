#pragma once
// The test and auto-play harness, driven from the chat line ("/nft enable", "/nft start testitem
// 2884583", "/nft stop", "/nft disable"). At most one test unit runs at a time; the main loop ticks
// it and the network core reports every message it sends or receives to it. Every step is written
// to "test.log" in the user's data folder and to standard error (the developer's terminal).
#include "Etc/EffectEngine/Src/EffectString.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nft {

using Tokens = std::vector<String>;

// One report of the network core: kind "net", flat for a message the client sent, the opcode.
struct TestMessage {
    std::string kind;
    bool flat = false;
    uint32_t protocol = 0;
};

// The file "test.log" (appended) and the console, standard error here.
class TestLog {
public:
    TestLog() = default;
    virtual ~TestLog() { Close(); }
    TestLog(const TestLog&) = delete;
    TestLog& operator=(const TestLog&) = delete;

    // True when the file opened; the console is used either way when asked for.
    bool Open(bool useConsole);
    // The text and a line end, to the file (flushed at once) and to the console.
    void Write(const std::string& text);
    void Close();
    bool IsFileOpen() const { return m_file != nullptr; }

    static constexpr const char* kFileName = "test.log";

private:
    bool m_useConsole = false;
    FILE* m_console = nullptr;
    FILE* m_file = nullptr;
};

class ParamBase {
public:
    virtual ~ParamBase() = default;
};

template <typename T>
class TestParam : public ParamBase {
public:
    explicit TestParam(T value) : value(std::move(value)) {}
    T value;
};

// A unit's named arguments; only texts are ever stored.
class TestParamList {
public:
    TestParamList() = default;
    virtual ~TestParamList() = default;
    void Set(const std::string& key, const TestParam<String>& param);
    bool Get(const std::string& key, String& out) const;

private:
    std::map<std::string, std::unique_ptr<ParamBase>> m_params;
};

// Base of every test unit.
class TestUnit {
public:
    virtual ~TestUnit() = default;
    virtual TestUnit* Clone() const = 0;
    // Reads the unit's arguments from the command tokens (token 3 on).
    virtual bool Parse(const Tokens& tokens) {
        (void)tokens;
        return false;
    }
    virtual bool Start() { return true; }
    virtual void OnMessage(const TestMessage& message) { (void)message; }
    virtual void Tick() {}
    virtual void Stop() {}

    TestParamList params;
    bool finished = false;
};

// The prototypes by name (case-sensitive); a started unit is a clone of its prototype.
class TestUnitRegistry {
public:
    static TestUnitRegistry& Instance();
    // A name that holds a prototype already gets the new one (the old is deleted).
    void Register(const std::string& name, TestUnit* prototype);
    // A fresh clone, or null for an unknown name.
    TestUnit* Create(const std::string& name) const;
    void Clear() { m_prototypes.clear(); }
    size_t Count() const { return m_prototypes.size(); }

private:
    std::map<std::string, std::unique_ptr<TestUnit>> m_prototypes;
};

class TestManager : public Singleton<TestManager> {
public:
    TestManager() = default;
    virtual ~TestManager();

    // The one manager: the one that exists, else one made now and kept until exit.
    static TestManager& Instance();

    bool IsEnabled() const { return m_log != nullptr; }
    TestUnit* GetCurrentUnit() const { return m_unit.get(); }

    void Enable(bool useConsole);
    void Disable();
    bool Start(const std::string& name, const Tokens& tokens);
    // Stops and deletes the running unit with "Test stopped"; false when none ran.
    bool StopUnit();
    // Once per main-loop iteration: a finished unit goes, else the unit steps.
    void Tick();
    // A report of the network core (synchronous, on the main thread).
    void OnMessage(const TestMessage& message);
    // A line to the log; nothing while the harness is disabled. No length limit.
    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The registry's five units, in their order.
    static void RegisterUnits();

private:
    std::unique_ptr<TestUnit> m_unit;
    std::unique_ptr<TestLog> m_log;
};

// "nft <sub-command> ...": the line as typed without its slash.
bool HandleCommand(const std::string& line);
bool StartCommand(const Tokens& tokens);
bool StopCommand();

}  // namespace nft
