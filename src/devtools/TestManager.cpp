#include "devtools/TestManager.h"

#include <cstdio>

namespace nft {

void TestManager::OnMessage(const TestEvent& event) {
    if (!m_running) return;
    char line[128];
    std::snprintf(line, sizeof(line), "Message> %s", event.kind.c_str());
    m_log.emplace_back(line);
    if (event.kind == "net") {
        std::snprintf(line, sizeof(line), "Net message> %6s protocol 0x%x", event.flat ? "flat" : "unflat", event.opcode);
        m_log.emplace_back(line);
    }
    if (m_test) m_test(event);
}

void TestManager::Tick() {
    if (!m_running || !m_test) return;
    ++m_ticks;
    TestEvent event;
    event.kind = "tick";
    m_test(event);
}

void TestManager::PostNetEvent(bool flat, uint32_t opcode) {
    TestManager* manager = GetInstance();
    if (!manager || !manager->m_running) return;
    TestEvent event;
    event.kind = "net";
    event.flat = flat ? 1 : 0;
    event.opcode = opcode;
    manager->OnMessage(event);
}

}  // namespace nft
