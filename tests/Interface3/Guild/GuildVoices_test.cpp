// The guild's system voices on the application's voice player: a voiced result code plays its
// voice before its line is posted; an invitation from a player out of sight plays voice 08.
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "support/ChatKit.h"
#include "support/UiKit.h"
#include "support/VoiceBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes how many sounds had played when each line arrived.
class VoiceAwareChat : public kit::RecordingChatWindow {
public:
    explicit VoiceAwareChat(const kit::VoiceBench& bench) : m_bench(bench) {}
    void AddChatText(short type, const std::string& text, int style, const uint8_t* kinds, CChattingLinkInfo* links,
                     int count) override {
        voicesAtLine.push_back(m_bench.Played().size());
        kit::RecordingChatWindow::AddChatText(type, text, style, kinds, links, count);
    }
    std::vector<size_t> voicesAtLine;

private:
    const kit::VoiceBench& m_bench;
};

class GuildVoices : public testing::Test, public kit::VoiceBench {
protected:
    void SetUp() override {
        Switch(55, true);  // system voices
        const auto wav = kit::MakeWav(std::vector<int16_t>(80, 7), 1, 8000);
        for (const char* f : {"sys_voice08.wav", "sys_voice09.wav", "sys_voice23.wav"})
            root.WriteFile(std::string("sound/interface/SystemVoice/") + f, wav);
        for (int n : {7501, 1626, 7619, 7620}) texts.AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
        StartApp();
    }
};

TEST_F(GuildVoices, VoicesPlayBeforeTheirLinesAndTheUnseenInviterGetsVoice08) {
    kit::TextInputRig rig;
    CChatWindows sink;
    VoiceAwareChat chat(*this);
    GuildDataManager guild;

    // Code 1 and code 27 speak before their line; code 28 is silent.
    guild.ShowGuildResult(1);
    guild.ShowGuildResult(27);
    guild.ShowGuildResult(28);
    ASSERT_EQ(chat.lines.size(), 3u);
    EXPECT_EQ(chat.lines[0].text, "T1626");
    EXPECT_EQ(chat.lines[1].text, "T7619");
    EXPECT_EQ(chat.voicesAtLine, (std::vector<size_t>{1, 2, 2}));
    EXPECT_EQ(Played(), (std::vector<std::string>{"systemvoice\\sys_voice09.wav", "systemvoice\\sys_voice23.wav"}));

    // No player of that id in sight: text 7501 with voice 08, and no box.
    chat.lines.clear();
    EXPECT_FALSE(guild.ShowGuildInvitation(0x30100, 999));
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].text, "T7501");
    EXPECT_EQ(chat.lines[0].type, 12);
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_EQ(Played()[2], "systemvoice\\sys_voice08.wav");
}

}  // namespace
