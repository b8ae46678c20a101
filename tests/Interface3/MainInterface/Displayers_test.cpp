// The centre-screen displayers and the guild-war lines.
#include "Interface/UIBase.h"
#include "Interface3/MainInterface/GuildMsgDisplayer.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

namespace {

// Drives the displayers with hand-fed times and checks the text records that their drawing leaves
// in the queue. The fixture supplies the queue, a fixed-size font set and the screen size; a test
// sets a message, moves time on, draws, then reads layer 3 through Last(), which is null when
// nothing was queued. Quest and region texts age by the seconds passed to Update, whereas guild
// lines age by the scripted clock. The queue keeps earlier draws until Clear, so tests clear it
// before checking a new draw.
struct Displayers : ::testing::Test {
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    const TextRecord* Last(int layer = 3) {
        auto records = queue.RecordsOf(layer);
        return records.empty() ? nullptr : records.back();
    }
};

TEST_F(Displayers, MessagesTakeTheirFontAndAnEmptyTextChangesNothing) {
    CQuestItemDisplayer d;
    d.ShowMessage("first", 6.0f, 15);
    // A font argument of 15 comes out as font 7, while 2 and 3 further down are taken as given.
    EXPECT_EQ(d.textFont, 7);
    EXPECT_FLOAT_EQ(d.duration, 6.0f);
    d.Update(1.0f);
    // Empty and null texts must neither replace the message nor restart its time, so elapsed stays
    // at 1.0.
    d.ShowMessage("", 3.0f, 2);
    d.ShowMessage(nullptr, 3.0f, 2);
    d.ShowText("");
    EXPECT_EQ(d.text, "first");
    EXPECT_FLOAT_EQ(d.elapsed, 1.0f);
    d.ShowMessage("second", 3.0f, 2);
    EXPECT_EQ(d.textFont, 2);
    d.SetFixedFont(1, 11);
    d.ShowMessage("third", 3.0f, 2);
    EXPECT_EQ(d.textFont, 11);
    d.ShowText("fourth");  // ignores the fixed font
    EXPECT_EQ(d.textFont, 7);
    EXPECT_FLOAT_EQ(d.duration, 4.0f);
    d.ShowTitledMessage("t", "fifth", 5.0f, 15, 15);
    EXPECT_EQ(d.textFont, 11);
    EXPECT_FALSE(d.titled);
    // A first argument of 0 lifts the fixed font, so the message's own fonts count again.
    d.SetFixedFont(0, 0);
    d.ShowTitledMessage("t", "sixth", 5.0f, 15, 3);
    EXPECT_EQ(d.titleFont, 7);
    EXPECT_EQ(d.textFont, 3);
}

TEST_F(Displayers, AFourSecondMessageFadesInHoldsAndFadesOut) {
    CQuestItemDisplayer d;
    d.ShowText("gained");
    struct Case {
        float at;
        int alpha;
    };
    float at = 0.0f;
    // The values fit 100 + 255 * t going in: 0.3 s gives 176.5, cut to 176, and 0.61 s gives
    // 255.55, capped at 255. In the last second the remaining time scales 255, so 0.5 s left gives
    // 127.
    for (const Case& c : {Case{0.0f, 100}, Case{0.3f, 176}, Case{0.61f, 255}, Case{2.9f, 255}, Case{3.5f, 127}}) {
        d.Update(c.at - at);
        at = c.at;
        EXPECT_EQ(d.Alpha(), c.alpha) << c.at;
        EXPECT_TRUE(d.active);
    }
    // A steady message skips the fade-in. At exactly 4.0 s it is already invisible but stays
    // active until an Update carries it past its duration.
    d.steady = true;
    d.elapsed = 0.0f;
    EXPECT_EQ(d.Alpha(), 255);
    d.elapsed = 4.0f;
    EXPECT_EQ(d.Alpha(), 0);
    d.Update(0.01f);
    EXPECT_FALSE(d.active);
    queue.Clear();
    d.Draw();
    EXPECT_EQ(Last(), nullptr);
}

TEST_F(Displayers, PlainAndTitledLayoutsFollowTheScreen) {
    CQuestItemDisplayer d;
    d.ShowText("abcdefghij");  // 60 pixels in the fixed font
    d.Draw();
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->rect.top, H / 5 + 5);
    EXPECT_EQ(Last()->rect.left, (W - 60) / 2 - 0);
    EXPECT_EQ(Last()->colour, 0x64F1EF2Du);  // alpha 100, (241, 239, 45)
    // Alignment 0 starts at the offset, 1 centres and shifts left by it, 2 keeps it from the right
    // edge, and 5 centres without it. With W at 1024 the 60 pixel text starts at 30, 452, 934 and
    // 482.
    for (int alignment : {0, 1, 2, 5}) {
        queue.Clear();
        d.alignment = alignment;
        d.xOffset = 30;
        d.y = 70;
        d.Draw();
        const int expected[] = {30, (W - 60) / 2 - 30, W - 60 - 30, (W - 60) / 2};
        EXPECT_EQ(Last()->rect.left, expected[alignment == 5 ? 3 : alignment]) << alignment;
        EXPECT_EQ(Last()->rect.top, 70);
    }
    queue.Clear();
    // Set by hand because ShowTitledMessage does not switch the layout itself; the first test sees
    // titled still false after the call.
    d.titled = true;
    d.y = -1;
    d.xOffset = 100;
    d.ShowTitledMessage("title", "body", 4.0f, 7, 7);
    d.Draw();
    EXPECT_EQ(d.titleRect[1], H - 240 + 10);
    EXPECT_EQ(d.textRect[0], 60);
    EXPECT_EQ(d.textRect[2], 514);
    EXPECT_EQ(d.textRect[3] - d.textRect[1], 9 * fonts.GetFontHeight(7));
    ASSERT_EQ(queue.RecordsOf(3).size(), 2u);
    EXPECT_EQ(queue.RecordsOf(3)[0]->text, "title");
}

TEST_F(Displayers, ARegionNameIsOpaqueAtHalfTimeAndFadesAfter) {
    CRegionNameDisplayer r;
    r.ShowName(nullptr);
    EXPECT_FALSE(r.active);
    r.ShowName("Harbour");
    struct Case {
        float at;
        int alpha;
    };
    float at = 0.0f;
    for (const Case& c : {Case{0.0f, 100}, Case{2.5f, 255}, Case{4.5f, 127}}) {
        r.Update(c.at - at);
        at = c.at;
        EXPECT_EQ(r.Alpha(), c.alpha) << c.at;
    }
    queue.Clear();
    r.Draw();
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->colour, 0x7FFFFF00u);
    EXPECT_EQ(Last()->rect.bottom, H / 5 + 3);
    // 4.5 + 0.6 makes 5.1 s, past the name's five seconds.
    r.Update(0.6f);
    EXPECT_FALSE(r.active);
}

struct GuildLines : Displayers {
    kit::ScriptedClock clock;
    // The scripted clock is a member, so it already exists when the timer is reset here and still
    // exists at the reset in TearDown.
    void SetUp() override { ResetPerformanceTimer(); }
    void TearDown() override { ResetPerformanceTimer(); }
};

TEST_F(GuildLines, LinesFadeWithoutShadowInTheirLastSecondAndGoAfterEight) {
    CGuildMsgDisplayer g;
    EXPECT_STREQ(CGuildMsgDisplayer::SoundOf(1), "guildwar_01.mp3");
    EXPECT_STREQ(CGuildMsgDisplayer::SoundOf(4), "guildwar_04.mp3");
    EXPECT_EQ(CGuildMsgDisplayer::SoundOf(5), nullptr);
    EXPECT_EQ(CGuildMsgDisplayer::SoundOf(6), nullptr);
    g.AddMessage("war", 5);
    // At 7.5 of 8 seconds half a second is left, so alpha is 255 * 0.5, cut to 127 (0x7F). Update
    // gets 0.0 to show that its argument does not age the lines.
    clock.AdvanceMs(7500);
    g.Update(0.0f);
    g.Show();
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->colour, 0x7FFFFF00u);
    EXPECT_EQ(Last()->flags, 0u);
    queue.Clear();
    clock.AdvanceMs(600);
    g.Update(0.0f);
    EXPECT_TRUE(g.Messages().empty());
    g.Show();
    EXPECT_EQ(Last(), nullptr);
}

TEST_F(GuildLines, NewLinesStackUpwardFromAFifthOfTheScreen) {
    CGuildMsgDisplayer g;
    for (const char* text : {"one", "two", "three"}) {
        g.AddMessage(text, 0);
        clock.AdvanceMs(300);
    }
    g.Show();
    const auto records = queue.RecordsOf(3);
    ASSERT_EQ(records.size(), 3u);
    const int lineHeight = fonts.MeasureText("one", CGuildMsgDisplayer::kFont).cy;
    EXPECT_EQ(records[0]->text, "three");
    EXPECT_EQ(records[0]->rect.top, H / 5);
    // Each older line sits one line height less 3 pixels higher, so neighbours overlap by 3.
    EXPECT_EQ(records[1]->rect.top, H / 5 + 3 - lineHeight);
    EXPECT_EQ(records[2]->rect.top, H / 5 + 2 * (3 - lineHeight));
    EXPECT_EQ(records[0]->flags, 2u);  // opaque lines have their shadow
    // Lines that would start above the screen, and all older ones, are not drawn.
    queue.Clear();
    for (int i = 0; i < 40; ++i) g.AddMessage("more", 9);
    g.Show();
    EXPECT_LT(queue.RecordsOf(3).size(), 43u);
    // Drawing runs from newest to oldest, so the cut falls among the 40 new lines and the first
    // three are not reached.
    EXPECT_EQ(queue.RecordsOf(3).back()->text, "more");
}

TEST_F(GuildLines, DisabledDisplayersDrawNothing) {
    CGuildMsgDisplayer g;
    // A null text is kept as an empty line rather than dropped, hence two messages below.
    g.AddMessage(nullptr, 2);
    g.AddMessage("x", 2);
    g.enabled = false;
    g.Show();
    EXPECT_EQ(Last(), nullptr);
    ASSERT_EQ(g.Messages().size(), 2u);
    EXPECT_EQ(g.Messages()[0]->text, "");
}

}  // namespace
