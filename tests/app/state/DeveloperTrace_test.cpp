/*
 * Checks three small helpers: a trace whose targets depend on a console variable, a question text
 * converted to the ANSI code page, and a login request handed on to an HTTP post. The trace is
 * observed through a spy chat window and a replaced debug sink, the post through a loopback
 * server.
 */
#include "app/state/DeveloperTrace.h"

#include "Interface3/Chat/ChatWindows.h"
#include "app/base/ConsoleVariables.h"
#include "platform/DebugOutput.h"
#include "support/ChatKit.h"
#include "support/UiKit.h"
#include "support/LoopbackServers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Global because the sink is a plain function that receives nothing but the text. It collects
// output until the test clears it.
std::string g_debugOut;
void CaptureDebug(const char* text) { g_debugOut += text; }


TEST(DeveloperTrace, LevelChoosesTheTargets) {
    CVariableManagerClass vars;
    kit::TextInputRig rig;  // the chat window makes its input on the headless main window
    CChatWindows chat;
    kit::RecordingChatWindow spy;
    auto previous = plat::SetDebugOutputSink(CaptureDebug);
    // The unset case has to come first, since the variable stays defined once a later row has set
    // it. Level 4 reaches both targets and adds a line end to the debug text only.
    const struct {
        const char* level;  // null: not defined
        bool toChat;
        const char* debug;
    } cases[] = {{nullptr, false, ""}, {"0", false, ""}, {"1", false, "t"}, {"2", true, ""},
                 {"3", false, ""},     {"4", true, "t\n"}};
    for (const auto& c : cases) {
        if (c.level) vars.SetVariable(kDeveloperTraceVariable, c.level);
        spy.lines.clear();
        g_debugOut.clear();
        DeveloperTrace("t");
        // A null text adds nothing, so the counts below stay at one line or none.
        DeveloperTrace(nullptr);
        EXPECT_EQ(spy.lines.size(), c.toChat ? 1u : 0u) << (c.level ? c.level : "unset");
        if (c.toChat) EXPECT_EQ(spy.lines[0].text + "/" + std::to_string(spy.lines[0].type), "t/12");
        EXPECT_EQ(g_debugOut, c.debug) << (c.level ? c.level : "unset");
    }
    // Puts the earlier sink back so that later tests do not write into g_debugOut.
    plat::SetDebugOutputSink(previous);
}

TEST(QuestMoveQuestion, ConvertedToTheAnsiCodePage) {
    char buffer[64] = {};
    EXPECT_EQ(GetQuestMoveQuestionText(buffer, sizeof buffer), buffer);
    // GBK: the curly quote, then the first ideographs; the Latin part stays as it is.
    EXPECT_EQ(std::string(buffer, 4), "\xA1\xB0\xCE\xB4");
    EXPECT_NE(std::strstr(buffer, "npc\xA3\xBF"), nullptr);
    char tiny[4] = {'x', 'x', 'x', 'x'};
    GetQuestMoveQuestionText(tiny, sizeof tiny);
    // The text does not fit in four bytes, and the result is an empty string rather than a cut
    // one.
    EXPECT_EQ(tiny[0], '\0');
}

TEST(PostLoginRequest, PassesThroughToHttpPost) {
    kit::HttpTestServer server;
    server.SetResponse(200, "SERVERLIST");
    char reply[256];
    EXPECT_EQ(PostLoginRequest(server.Url("/login.asp").c_str(), reply, sizeof reply, "id=me&pw=x y"), 0);
    EXPECT_STREQ(reply, "SERVERLIST");
    // The space is escaped, while "&" and "=" keep their role as separators.
    EXPECT_EQ(server.Requests().at(0).body, "id=me&pw=x%20y");
    server.SetResponse(503, "");
    EXPECT_EQ(PostLoginRequest(server.Url("/login.asp").c_str(), reply, sizeof reply, "a"), -3);
}

}  // namespace
