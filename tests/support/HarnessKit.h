#pragma once
// The test harness in tests: a probe unit that hands every tick and message to the test, started
// through the harness's own registry as any unit is, and the log file read back.
#include "devtools/TestManager.h"
#include "support/TestKit.h"

#include <functional>
#include <string>
#include <vector>

namespace kit {

class ProbeUnit : public nft::TestUnit {
public:
    std::function<void()> onTick;
    std::function<void(const nft::TestMessage&)> onMessage;
    int ticks = 0;

    ProbeUnit() = default;
    // A fresh unit with the same callbacks (a unit's parameters are never copied).
    ProbeUnit(const ProbeUnit& other) : nft::TestUnit(), onTick(other.onTick), onMessage(other.onMessage) {}
    nft::TestUnit* Clone() const override { return new ProbeUnit(*this); }
    bool Parse(const nft::Tokens&) override { return true; }
    void Tick() override {
        ++ticks;
        if (onTick) onTick();
    }
    void OnMessage(const nft::TestMessage& message) override {
        if (onMessage) onMessage(message);
    }
};

// Enables the harness (when it is not), registers the probe as "probe" and starts it; the running
// copy, or null.
inline ProbeUnit* StartProbe(nft::TestManager& harness, const ProbeUnit& probe) {
    if (!harness.IsEnabled()) harness.Enable(false);
    nft::TestUnitRegistry::Instance().Register("probe", new ProbeUnit(probe));
    if (!harness.Start("probe", {"nft", "start", "probe"})) return nullptr;
    return dynamic_cast<ProbeUnit*>(harness.GetCurrentUnit());
}

// The lines of "test.log" in the user's data folder of root.
inline std::vector<std::string> TestLogLines(const TempDataRoot& root, const std::string& relative = "user/data/test.log") {
    std::vector<std::string> lines;
    const std::string text = root.ReadFile(relative);
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

}  // namespace kit
