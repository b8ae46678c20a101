// The effect console's game commands and the catalogue player of "/createeffect".
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "effectengine/EffectCommands.h"
#include "app/base/ConsoleVariables.h"
#include "effectengine/EffectSystem.h"
#include "platform/DirectInput.h"
#include "support/EntityKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs the effect console's commands through the shell registry and compares what they print, then
// checks the chat command and the point-light tuning mode by direct calls. The fixture sets the
// runtime folder, opens the console's output pipe, registers the two game commands and shows the
// console, in that order. A test executes a line and drains the pipe; since draining empties it,
// each comparison sees the whole output of that one line. The later tests use no console and set
// up what they need themselves.
struct CommandFixture : ::testing::Test {
    void SetUp() override {
        setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
        // Registered out of order, so the listing test can tell sorting from insertion order.
        // Three templates also give trigger_effect its range of 0 to 2.
        for (const char* name : {"Zeta", "Alpha", "Mid"}) templates.Register(name, new CEffectTemplate());
        registry = ShellCommandRegistry::Instance();
        console = CEffectConsole::Instance();
        // Non-blocking, so that neither the open nor a read of an empty pipe waits for a writer.
        output = open(console->GetPipes().OutputPath().c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(output, 0);
        // The order of these two calls gives the numbers 2 and 3 that help prints after the
        // built-ins.
        registry->Add(&show);
        registry->Add(&trigger);
        console->Show(true);
        // Waits up to 300 times 10 ms for the prompt. Draining also removes it, so it does not
        // stand in front of the first command's output.
        for (int i = 0; i < 300 && Drain().find("ES>>") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void TearDown() override {
        close(output);
        // The registry was handed pointers to the members show and trigger, so it goes while they
        // still live.
        ShellCommandRegistry::DestroyInstance();
        CEffectConsole::DestroyInstance();
        unsetenv("XDG_RUNTIME_DIR");
    }
    std::string Drain() {
        std::string text;
        char buffer[4096];
        // An empty pipe ends the loop with -1 and one without a writer ends it with 0; neither is
        // an error here.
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
    // The word count is checked before the number: one extra word brings the usage line even
    // though 1 is in range. 5 and -1 lie on either side of the range.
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
    // The third word does not have to be a number, unlike the key in the second.
    EXPECT_TRUE(RunCreateEffectCommand("etc", "11", "x"));
    EXPECT_TRUE(RunCreateEffectCommand("all", "", ""));
    EXPECT_TRUE(RunCreateEffectCommand("close", "", ""));
    // The type words in any letter case.
    EXPECT_TRUE(RunCreateEffectCommand("ALL", "", ""));
    EXPECT_TRUE(RunCreateEffectCommand("Etc", "11", ""));
    EXPECT_EQ(PlayCatalogueEffects(4, 11, 0), 0);  // no local player
}

// The point-light tuning mode copies its whole record into the local player's light every frame: F2
// switches it on with its reset values (intensity 0.8 among them), Q raises the second attenuation.
TEST(PointLightTestMode, TheRecordGoesIntoThePlayersLight) {
    constexpr int kF2 = 0x3B, kQ = 0x14;  // USB usage ids
    kit::EntityWorld world;
    CVariableManagerClass variables;
    auto* player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x480, 1).At(100, 50, 0).Insert(world.Scene()));
    g_pPlayerEntity = player;
    // A marker the reset record does not hold: it survives while the mode is off and becomes 0
    // once the whole record is copied.
    player->hitLight.second = 7;
    UpdatePointLightTestMode();
    EXPECT_EQ(player->hitLight.second, 7) << "the mode is off";

    variables.SetVariable("POINT_LIGHT_TEST_MODE", "1");
    plat::RecordRawKey(kF2, true, 0);
    UpdatePointLightTestMode();
    plat::RecordRawKey(kF2, false, 0);
    const auto& light = player->hitLight;
    EXPECT_TRUE(light.on);
    EXPECT_EQ(light.second, 0);
    EXPECT_FLOAT_EQ(light.intensity, 0.8f);
    EXPECT_FLOAT_EQ(light.range, 300.0f);
    EXPECT_FLOAT_EQ(light.position.y, 250.0f);
    EXPECT_FLOAT_EQ(light.attenuation[1], 0.001f);

    plat::RecordRawKey(kQ, true, 0);
    UpdatePointLightTestMode();
    plat::RecordRawKey(kQ, false, 0);
    // One update with Q down adds 0.00001 to the reset value 0.001.
    EXPECT_FLOAT_EQ(light.attenuation[1], 0.00101f);
    EXPECT_TRUE(light.on);
    EXPECT_FLOAT_EQ(light.intensity, 0.8f);
    // The record outlives this test, so it is put back to its defaults.
    GetEffectTestLight() = {};
    g_pPlayerEntity = nullptr;
}

}  // namespace
