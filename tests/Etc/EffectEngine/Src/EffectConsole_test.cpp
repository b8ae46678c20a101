// The effect console on its pipe pair and the shell command registry.
#include "Etc/EffectEngine/Src/EffectConsole.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A registry and console over pipes in a temporary runtime folder.
struct ConsoleFixture : ::testing::Test {
    // The variable must be set before the first Instance call, since the pipes are created under
    // that folder. Creating the registry also brings up the console, as the HasInstance check
    // shows.
    void SetUp() override {
        setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
        registry = ShellCommandRegistry::Instance();
        ASSERT_NE(registry, nullptr);
        ASSERT_TRUE(CEffectConsole::HasInstance());
        console = CEffectConsole::Instance();
        ASSERT_TRUE(console->GetPipes().IsOpen());
        // Without O_NONBLOCK this open would wait for a writer, and Drain would hang on an empty
        // pipe.
        output = open(console->GetPipes().OutputPath().c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(output, 0);
        console->Show(true);
        // The reader prompts once it reads.
        std::string prompt;
        // Waits at most 300 × 10 ms, about 3 seconds. Reading the prompt here keeps it out of the
        // text that the tests compare later.
        for (int i = 0; i < 300 && prompt.find("ES>>") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            prompt += Drain();
        }
        ASSERT_EQ(prompt, "ES>>");
    }
    // Runs even when an ASSERT in SetUp has failed, so output may still be -1.
    void TearDown() override {
        if (output >= 0) close(output);
        ShellCommandRegistry::DestroyInstance();
        CEffectConsole::DestroyInstance();
        unsetenv("XDG_RUNTIME_DIR");
    }
    // An empty pipe (-1) and a pipe without a writer (0) both end the loop, so no output gives an
    // empty string.
    std::string Drain() {
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = read(output, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
        return text;
    }
    // Types a line into the input pipe and runs frames until the output holds want.
    std::string Type(const std::string& line, const std::string& want) {
        // A non-blocking open for writing fails when nobody has the FIFO open for reading, so this
        // also checks that the console is listening.
        const int in = open(console->GetPipes().InputPath().c_str(), O_WRONLY | O_NONBLOCK);
        EXPECT_GE(in, 0);
        EXPECT_EQ(write(in, line.data(), line.size()), ssize_t(line.size()));
        close(in);
        std::string text;
        for (int i = 0; i < 300 && text.find(want) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            console->RunPending();
            text += Drain();
        }
        return text;
    }

    kit::TempDataRoot folder;
    ShellCommandRegistry* registry = nullptr;
    CEffectConsole* console = nullptr;
    int output = -1;
};

TEST_F(ConsoleFixture, PipesArePrivateAndHelpListsTheCommandsInOrder) {
    struct stat st {};
    ASSERT_EQ(stat(console->GetPipes().InputPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(console->GetPipes().InputPath(), folder.Path() + "/effect-console.in");
    // The awaited text is the last line of the list, so Type does not return with half of it.
    const std::string text = Type("help\n", " 1 : help\n");
    EXPECT_NE(text.find("Command List ======================================================\n 0 : exit_console\n 1 : help\n"),
              std::string::npos);
}

TEST_F(ConsoleFixture, UnknownNamesAndHiddenOutput) {
    // Execute bypasses the input pipe. Names are case-sensitive, and trailing blanks do not stop
    // "help" from being found.
    registry->Execute("HELP");
    registry->Execute("");
    registry->Execute("help  ");
    EXPECT_EQ(Drain(), "HELP is not registed command!\n is not registed command!\n"
                       "Command List ======================================================\n 0 : exit_console\n 1 : help\n");
    // A text longer than the buffer is cut to 1023 characters.
    EXPECT_TRUE(console->Print("%s", std::string(2000, 'x').c_str()));
    EXPECT_EQ(Drain().size(), 1023u);
    // The command itself prints nothing, and a hidden console drops the text and returns false, so
    // the last Drain is empty.
    registry->Execute("exit_console");
    EXPECT_FALSE(console->IsVisible());
    EXPECT_FALSE(console->Print("hidden"));
    EXPECT_EQ(Drain(), "");
}

// Leading blanks vanish and runs of blanks or tabs count as one separator, but trailing blanks
// leave one empty last word. An empty line still gives one word, the empty name that Execute
// reports as unknown.
TEST(ShellCommandRegistry, WordsOfALine) {
    using Words = std::vector<std::string>;
    const std::pair<const char*, Words> cases[] = {
        {"help", {"help"}},
        {"", {""}},
        {"help  ", {"help", ""}},
        {"  trigger_effect 5", {"trigger_effect", "5"}},
        {"a\tb  c", {"a", "b", "c"}},
    };
    for (const auto& [line, words] : cases) EXPECT_EQ(ShellCommandRegistry::SplitWords(line), words) << line;
}

}  // namespace
