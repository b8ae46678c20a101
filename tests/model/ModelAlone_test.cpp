// The model library on its own: this program links the model, the transport, the engine, the
// application base and the platform, and no screen object (no windows, no game frame, no test kit).
// What the model shows reaches the windows only through the port, which this program fills itself.
#include "app/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "utility/ScreenPort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Posted {
    std::vector<std::string> lines;
} g_posted;

class ModelAlone : public ::testing::Test {
protected:
    void SetUp() override {
        g_posted = {};
        m_previous = screens::GetScreenPort();
        screens::ScreenPort port;
        port.postLine = [](const std::string& text, short type) {
            g_posted.lines.push_back(text + "/" + std::to_string(type));
        };
        screens::SetScreenPort(port);
    }
    void TearDown() override { screens::SetScreenPort(m_previous); }

private:
    screens::ScreenPort m_previous;
};

TEST_F(ModelAlone, DeveloperTraceReachesTheChatThroughThePort) {
    CVariableManagerClass vars;
    const struct {
        const char* level;
        size_t lines;
    } cases[] = {{"0", 0}, {"1", 0}, {"2", 1}, {"3", 0}, {"4", 1}};
    for (const auto& c : cases) {
        vars.SetVariable(kDeveloperTraceVariable, c.level);
        g_posted.lines.clear();
        DeveloperTrace("trace");
        ASSERT_EQ(g_posted.lines.size(), c.lines) << c.level;
        if (c.lines) EXPECT_EQ(g_posted.lines[0], "trace/12") << c.level;
    }
}

}  // namespace
