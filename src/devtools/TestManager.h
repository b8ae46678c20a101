#pragma once
// The test and auto-play harness: while a run is active it logs the client's events and hands them
// to the running test.
#include "app/base/Singleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nft {

struct TestEvent {
    std::string kind;  // "net" for network events
    int flat = 0;      // 1: a message the client sent; 0: one it received and dispatched
    uint32_t opcode = 0;
};

class TestManager : public Singleton<TestManager> {
public:
    TestManager() = default;
    virtual ~TestManager() = default;

    void StartRun(std::function<void(const TestEvent&)> test) {
        m_test = std::move(test);
        m_running = true;
    }
    void EndRun() {
        m_running = false;
        m_test = nullptr;
    }
    bool IsRunning() const { return m_running; }

    void OnMessage(const TestEvent& event);
    const std::vector<std::string>& GetLog() const { return m_log; }

    // The main loop's per-frame step: a running test gets one "tick" event each frame.
    void Tick();
    uint32_t GetTickCount() const { return m_ticks; }

    // Posts a network event to the harness when one exists.
    static void PostNetEvent(bool flat, uint32_t opcode);

private:
    uint32_t m_ticks = 0;
    bool m_running = false;
    std::function<void(const TestEvent&)> m_test;
    std::vector<std::string> m_log;
};

}  // namespace nft
