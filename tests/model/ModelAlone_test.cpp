// The model library on its own: this program links the model, the transport, the engine, the
// application base and the platform, and no screen object (no windows, no game frame, no test kit).
// What the model shows reaches the windows only through the port, which this program fills itself.
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "Network/ProtocolData.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "utility/ScreenPort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Posted {
    std::vector<std::string> lines;
    std::vector<int> results;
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
        port.postResult = [](screens::ResultTable table, int code) {
            g_posted.results.push_back(static_cast<int>(table) * 1000 + code);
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

// A message group registers with the core and answers through the port, no window in the program.
TEST_F(ModelAlone, AMessageGroupAnswersThroughThePort) {
    CDisposer core(0, 20000);
    RegisterGmCommandProtocols(core);
    CProtocol* kind = core.FindProtocol(kGmTwoValuesOpcode);
    ASSERT_NE(kind, nullptr);
    // A refused answer (result 3) posts the service table's text of its code; a short one posts nothing.
    uint8_t refused[9] = {3};
    CProtocolData body = CProtocolData::Wrap(sizeof refused, refused);
    kind->Unpack(&body);
    uint8_t cut[4] = {3};
    CProtocolData shortBody = CProtocolData::Wrap(sizeof cut, cut);
    kind->Unpack(&shortBody);
    EXPECT_EQ(g_posted.results, std::vector<int>{static_cast<int>(screens::ResultTable::Service) * 1000 + 3});
}

}  // namespace
