// The effect console's game commands and the catalogue player of "/createeffect".
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "effectengine/EffectCommands.h"
#include "effectengine/EffectSystem.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

struct CommandFixture : ::testing::Test {
    void SetUp() override {
        setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
        for (const char* name : {"Zeta", "Alpha", "Mid"}) templates.Register(name, new CEffectTemplate());
        registry = ShellCommandRegistry::Instance();
        console = CEffectConsole::Instance();
        output = open(console->GetPipes().OutputPath().c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(output, 0);
        registry->Add(&show);
        registry->Add(&trigger);
        console->Show(true);
        for (int i = 0; i < 300 && Drain().find("ES>>") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void TearDown() override {
        close(output);
        ShellCommandRegistry::DestroyInstance();
        CEffectConsole::DestroyInstance();
        unsetenv("XDG_RUNTIME_DIR");
    }
    std::string Drain() {
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = read(output, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
        return text;
    }

    kit::TempDataRoot folder;
    EffectTemplateManager templates;
    EffectCommands::EC_SHOW_ALL_EFFECTS show;
    EffectCommands::EC_TRIGER_EFFECT trigger;
    ShellCommandRegistry* registry = nullptr;
    CEffectConsole* console = nullptr;
    int output = -1;
};

TEST_F(CommandFixture, HelpListsTheGameCommandsAfterTheBuiltIns) {
    registry->Execute("help");
    EXPECT_EQ(Drain(), "Command List ======================================================\n 0 : exit_console\n 1 : help\n"
                       " 2 : show_all_effects\n 3 : trigger_effect\n");
}

TEST_F(CommandFixture, ShowAllEffectsListsTheSortedTemplates) {
    registry->Execute("show_all_effects");
    EXPECT_EQ(Drain(), "==========================================================\n"
                       " EffectTemplateManager Debuging Infomations :\n"
                       "----------------------------------------------------------\n"
                       " Total System Templates (3)\n (0) : Alpha\n (1) : Mid\n (2) : Zeta\n"
                       "==========================================================\n");
}

TEST_F(CommandFixture, TriggerEffectChecksItsWordsAndTheRange) {
    const std::pair<const char*, const char*> cases[] = {
        {"trigger_effect", "Operation spec : trigger_effect EffectNO\n"},
        {"trigger_effect 1 2", "Operation spec : trigger_effect EffectNO\n"},
        {"trigger_effect 5", "Check a EffectRange [ 0 , 2]!!!\n"},
        {"trigger_effect -1", "Check a EffectRange [ 0 , 2]!!!\n"},
        {"trigger_effect 1", ""},  // no local player: nothing starts and nothing is printed
    };
    for (const auto& [line, printed] : cases) {
        registry->Execute(line);
        EXPECT_EQ(Drain(), printed) << line;
    }
}

TEST(CreateEffectCommand, WordsThatStopTheCommand) {
    EXPECT_FALSE(RunCreateEffectCommand("etc", "", ""));
    EXPECT_FALSE(RunCreateEffectCommand("etc", "1x", "3"));
    EXPECT_FALSE(RunCreateEffectCommand("weapon", "11", ""));
    EXPECT_TRUE(RunCreateEffectCommand("etc", "11", "x"));
    EXPECT_TRUE(RunCreateEffectCommand("all", "", ""));
    EXPECT_TRUE(RunCreateEffectCommand("close", "", ""));
    EXPECT_EQ(PlayCatalogueEffects(4, 11, 0), 0);  // no local player
}

}  // namespace
