/*
 * Turns chat commands into the life of one test unit and logs what happens. HandleCommand splits
 * the line and calls the manager, which clones the named prototype from the registry, lets it
 * parse the tokens and starts it; ticks and network messages then reach that unit until it is
 * stopped or finished. The log doubles as the enabled state: while m_log is null, Log writes
 * nothing and commands other than "enable" are refused.
 */
#include "devtools/TestManager.h"

#include "devtools/AutoPlay.h"
#include "devtools/TestUnits.h"
#include "app/base/StringFormat.h"
#include "platform/FileSystem.h"


namespace nft {

// ---- log ----

bool TestLog::Open(bool useConsole) {
    m_useConsole = useConsole;
    // A file the client writes: it lands in the user's data folder.
    m_file = plat::OpenFile(plat::GameFolder() + "\\" + kFileName, "a+");
    // The developer's terminal stands in for the "Test Log" console window.
    if (m_useConsole) m_console = stderr;
    return m_file != nullptr;
}

void TestLog::Write(const std::string& text) {
    // A log whose file could not be opened still reaches the console.
    if (m_file) {
        std::fputs(text.c_str(), m_file);
        std::fputc('\n', m_file);
        std::fflush(m_file);
    }
    if (m_console) {
        std::fputs(text.c_str(), m_console);
        std::fputc('\n', m_console);
    }
}

void TestLog::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    // Standard error is not the log's to close, so the console pointer is only dropped.
    if (m_useConsole) m_console = nullptr;
}

// ---- parameters ----

void TestParamList::Set(const std::string& key, const TestParam<String>& param) {
    m_params[key] = std::make_unique<TestParam<String>>(param.value);
}

bool TestParamList::Get(const std::string& key, String& out) const {
    const auto found = m_params.find(key);
    if (found == m_params.end()) return false;
    // An entry of another type counts as missing and leaves out unchanged.
    const auto* text = dynamic_cast<const TestParam<String>*>(found->second.get());
    if (!text) return false;
    out = text->value;
    return true;
}

// ---- registry ----

TestUnitRegistry& TestUnitRegistry::Instance() {
    static TestUnitRegistry registry;
    return registry;
}

void TestUnitRegistry::Register(const std::string& name, TestUnit* prototype) {
    // The registry takes ownership, so the caller must pass a heap object and not delete it.
    m_prototypes[name].reset(prototype);
}

TestUnit* TestUnitRegistry::Create(const std::string& name) const {
    const auto found = m_prototypes.find(name);
    return found == m_prototypes.end() ? nullptr : found->second->Clone();
}

// ---- manager ----

TestManager::~TestManager() {
    m_unit.reset();
    m_log.reset();
}

TestManager& TestManager::Instance() {
    if (TestManager* manager = GetInstance()) return *manager;
    static std::unique_ptr<TestManager> made;
    made = std::make_unique<TestManager>();
    return *made;
}

void TestManager::Log(const char* format, ...) {
    TestManager* manager = GetInstance();
    if (!manager || !manager->m_log) return;
    va_list args;
    va_start(args, format);
    const std::string line = StringFormatV(format, args);
    va_end(args);
    manager->m_log->Write(line);
}

void TestManager::RegisterUnits() {
    TestUnitRegistry& registry = TestUnitRegistry::Instance();
    registry.Register("testitem", new TestItem);
    registry.Register("testallitem", new TestAllItem);
    registry.Register("autoplay", new AutoPlay);
    registry.Register("testindun", new TestIndun);
    registry.Register("testbugreport", new TestBugReport);
}

void TestManager::Enable(bool useConsole) {
    // The log comes first because Log writes through it. The harness counts as enabled even when
    // the file fails to open.
    m_log = std::make_unique<TestLog>();
    m_log->Open(useConsole);
    RegisterUnits();
    // The wording is the harness's own, kept as the log readers know it.
    Log("Test intialized");
}

bool TestManager::StopUnit() {
    if (!m_unit) return false;
    m_unit->Stop();
    m_unit.reset();
    Log("Test stopped");
    return true;
}

void TestManager::Disable() {
    // The unit stops while the log still exists, so "Test stopped" is written; dropping the log is
    // what disables the harness.
    StopUnit();
    m_log.reset();
    TestUnitRegistry::Instance().Clear();
}

bool TestManager::Start(const std::string& name, const Tokens& tokens) {
    // The running unit ends before the new name is looked up, so an unknown name stops it too.
    StopUnit();
    m_unit.reset(TestUnitRegistry::Instance().Create(name));
    if (!m_unit) {
        Log("Failed to create %s", name.c_str());
        return false;
    }
    if (m_unit->Parse(tokens) && m_unit->Start()) {
        Log("Starting %s", name.c_str());
        return true;
    }
    Log("Failed to enter %s", name.c_str());
    // Stop also runs for a unit whose Parse failed and whose Start was therefore not called, so
    // units must cope with that.
    if (m_unit) {
        m_unit->Stop();
        m_unit.reset();
    }
    return false;
}

// A unit ends itself by setting finished; it is deleted on the following tick, when its own Tick
// is no longer running.
void TestManager::Tick() {
    if (!m_unit) return;
    if (!m_unit->finished) {
        m_unit->Tick();
        return;
    }
    StopUnit();
}

void TestManager::OnMessage(const TestMessage& message) {
    if (!IsEnabled()) return;
    Log("Message> %s", message.kind.c_str());
    // The width 6 lines "flat" up with "unflat"; protocol 255 is printed as 0xff.
    if (message.kind == "net") Log("Net message> %6s protocol 0x%x", message.flat ? "flat" : "unflat", message.protocol);
    if (m_unit) m_unit->OnMessage(message);
}

// ---- command ----

bool StartCommand(const Tokens& tokens) {
    TestManager& manager = TestManager::Instance();
    if (!manager.IsEnabled() || tokens.size() < 3) return false;
    return manager.Start(tokens[2].Str(), tokens);
}

bool StopCommand() {
    TestManager& manager = TestManager::Instance();
    if (!manager.IsEnabled()) return false;
    // The command succeeds even when no unit was running.
    manager.StopUnit();
    return true;
}

bool HandleCommand(const std::string& line) {
    String text(line);
    text.Trim(true, true);
    Tokens tokens = text.Split(" ");
    // For "nft start testitem 2884583" token 1 is the sub-command, token 2 the unit's name and
    // token 3 its first argument.
    for (String& token : tokens) token.Trim(true, true);
    if (tokens.size() < 2) return false;
    TestManager& manager = TestManager::Instance();
    const std::string& command = tokens[1].Str();
    if (command == "enable") {
        if (manager.IsEnabled()) {
            TestManager::Log("Test already enabled");
            return false;
        }
        manager.Enable(true);
        return true;
    }
    if (command == "disable") {
        if (!manager.IsEnabled()) return false;
        manager.Disable();
        return true;
    }
    if (command == "start") return StartCommand(tokens);
    if (command == "stop") return StopCommand();
    return false;
}

}  // namespace nft
