// The real client in translators' mode: start-up stores the full translators' folder, and the tables
// loaded after that come from its "data" folder when a copy is there.
#include "support/ClientProcess.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

std::string ReservedDefRecord(const std::string& key, const std::string& args) {
    return kit::LeBytes().I32(0).Text(key, 50).Text(args, 258).Str();
}

// A game folder in translators' mode with a translators' copy of one table, and the client started
// in it with KAVEL_NO_BOXES as given.
bool StartInTranslatorsMode(kit::TempDataRoot& root, kit::ClientProcess& client, const char* noBoxes) {
    std::filesystem::copy_file(kit::ClientProgram(), root.Path() + "/KavelClient");
    root.WriteFile("config.cfg",
                   "setvariable WINDOWMODE 1\nsetvariable KAVELTRANS_MODE 1\nsetvariable DeveloperTraceLevel 1\n");
    root.WriteFile("data/ReservedDef.bin", ReservedDefRecord("KEY_ETC", "SKEY_LEVEL_MAX_30 = 30;"));
    root.WriteFile("_DevKavel_/TransWork/MergeOut/data/ReservedDef.bin",
                   ReservedDefRecord("KEY_ETC", "SKEY_LEVEL_MAX_30 = 31;"));
    return client.Start(root.Path() + "/KavelClient", {"http://127.0.0.1/&0&JP"}, root.Path(),
                        {{"KAVEL_NO_BOXES", noBoxes},
                         {"XDG_DATA_HOME", root.UserDataDir()},
                         {"XDG_CONFIG_HOME", root.UserConfigDir()}});
}

TEST(TranslatorsMode, StartUpReadsTheTranslatorsCopyFromTheFullFolder) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::ClientProcess client;
    ASSERT_TRUE(StartInTranslatorsMode(root, client, "yes"));
    const std::string folder = root.Path() + "\\_DevKavel_\\TransWork\\MergeOut";
    const std::string expected = "translators' table " + folder + "\\data\\ReservedDef.bin";
    std::string err;
    for (int i = 0; i < 200 && err.find(expected) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        err = client.Stderr();
    }
    EXPECT_NE(err.find("[" + folder + "] You Are Trying TransMode. Continue? (Y/N)"), std::string::npos) << err;
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    client.Kill();
}

}  // namespace

namespace {

// Start-up's question as a person answers it in the client's own box window: Enter presses the
// framed Yes, Escape and a click on No say No; translators' mode follows the answer.
struct BoxAnswer {
    const char* name;
    const char* key;  // empty: a click on No
    bool yes;
};

class TranslatorsQuestion : public testing::TestWithParam<BoxAnswer> {};

TEST_P(TranslatorsQuestion, TheBoxWindowTakesTheAnswer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::ClientProcess client;
    ASSERT_TRUE(StartInTranslatorsMode(root, client, ""));  // the box waits for a person
    const std::string folder = root.Path() + "\\_DevKavel_\\TransWork\\MergeOut";
    kit::X11Session x;
    kit::X11WindowInfo box;
    ASSERT_TRUE(x.WaitForTitledWindow(client.Pid(), folder, kit::kWindowWaitMs, box)) << client.Stderr();
    ASSERT_TRUE(kit::WaitForBoxDrawn(x, box)) << client.Stderr();
    const BoxAnswer& answer = GetParam();
    if (*answer.key) {
        ASSERT_TRUE(x.SendKey(box.window, answer.key, true));
        ASSERT_TRUE(x.SendKey(box.window, answer.key, false));
    } else {
        // Yes and No side by side under the text, 88 px wide, 10 apart, centred, 14 px above the bottom.
        ASSERT_TRUE(x.Click(box.window, box.width / 2 + 5 + 44, box.height - 14 - 13));
    }
    const std::string said = "[" + folder + "] -> " + (answer.yes ? "Yes" : "No");
    ASSERT_TRUE(client.WaitForStderr(said, 30000)) << client.Stderr();
    if (answer.yes) EXPECT_TRUE(client.WaitForStderr("translators' table " + folder, 30000)) << client.Stderr();
    else EXPECT_EQ(client.Stderr().find("translators' table"), std::string::npos) << client.Stderr();
    client.Kill();
}

INSTANTIATE_TEST_SUITE_P(Answers, TranslatorsQuestion,
                         testing::Values(BoxAnswer{"Enter", "Return", true}, BoxAnswer{"Escape", "Escape", false},
                                         BoxAnswer{"ClickOnNo", "", false}),
                         [](const testing::TestParamInfo<BoxAnswer>& info) { return std::string(info.param.name); });

}  // namespace
