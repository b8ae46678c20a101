// The real client in the game frame against the server double: the merchant, who gives the sample
// quests, appears beside the player with the quest-to-take mark over its head; its talk menu's quest
// row opens the offer of window 139 (the newer dialogs of the sample service: the text, the rewards and
// the merchant's portrait); Accept sends the accept request once; the server's answer shows the
// acceptance dialog with the merchant's glad portrait, takes the mark from the merchant and puts the
// quest-under-way mark over the guide the letter goes to.
#include "support/GameRoad.h"
#include "support/LeBytes.h"
#include "support/RoadChecks.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "utility/ScreenIds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How long a step's answer may take to show: a starved client (two cores, eight suites at once) draws
// a frame in a second or more.
constexpr int kShowMs = 10000;
constexpr uint32_t kMerchant = 0x50003;      // gives "A letter for the gate" (data/quest/quest.tsv)
constexpr uint32_t kGuide = 0x50004;         // takes the letter
constexpr uint32_t kPlayerType = 0x30180;    // the sample human male
constexpr uint32_t kOpenMark = 0xFAD228;     // quest_open: 250 210 40
constexpr uint32_t kHandInMark = 0x3CC846;   // quest_success: 60 200 70
// The merchant's portraits (npc_merchant_*.qtx, 96 x 96): his green coat across the foot; speaking
// his eyes are open (their whites at 38, 42 and 51, 42, 7 x 4 each round the pupils), glad shut.
constexpr uint32_t kMerchantCoat = 0x326E3C;  // 50 110 60
constexpr uint32_t kEyeWhite = 0xF0F0EB;      // 240 240 235
constexpr int kCoatPixels = 800;
constexpr int kQuestRow = 9;                 // a quest row's menu action
constexpr int kLevelUpButton = 332;          // the level-up notice above the chat
constexpr int kTolerance = 12;

// The 51-byte NPC appear: key, position, direction, life and mana, level.
std::vector<uint8_t> NpcAppear(uint32_t type, uint32_t id, float x, float y, float z) {
    return kit::BodyOf(kit::LeBytes().U32(type).U32(id).F32(x).F32(y).F32(z).F32(0).F32(0).F32(0)
                     .I32(100).I32(100).I32(0).I32(0).U16(1).U8(0));
}

struct Rect {
    int x, y, w, h;
};

class QuestRoad : public ::testing::Test {
protected:
    // The merchant's portrait at the portrait's place, speaking (his eyes open) or glad (shut).
    bool Speaking(const Rect& p) {
        return CountIn(kMerchantCoat, p) > kCoatPixels && CountIn(kEyeWhite, Rect{p.x + 36, p.y + 40, 24, 8}) > 20;
    }
    bool Glad(const Rect& p) {
        return CountIn(kMerchantCoat, p) > kCoatPixels && CountIn(kEyeWhite, Rect{p.x + 36, p.y + 40, 24, 8}) == 0;
    }
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        std::string why;
        road.scene.typeWord = kPlayerType;
        ASSERT_TRUE(road.EnterGameFrame(root, why, ExtraConfig())) << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        const int w = road.client.window.width, h = road.client.window.height;
        menu = Rect{(w - 260) / 2, (h - 300) / 2, 260, 300};  // NpcTalk.ui, centred
        // NpcQuest_RequestAndBeginning.ui: centred, its foot 53 pixels above the screen's.
        offer = Rect{w / 2 - 210, h - 53 - 300, 420, 300};
    }
    void TearDown() override { road.client.process.Kill(); }
    virtual std::string ExtraConfig() const { return {}; }

    int Count(uint32_t colour) {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return 0;
        return shot.CountIn(colour, kTolerance, 0, 0, shot.width, shot.height);
    }
    int CountIn(uint32_t colour, const Rect& r) {
        kit::WindowShot shot;
        if (!shot.Read(road.client.x, road.client.window)) return 0;
        return shot.CountIn(colour, kTolerance, r.x, r.y, r.w, r.h);
    }
    size_t SentCount(uint16_t opcode) {
        size_t n = 0;
        for (const auto& frame : road.server.Received()) n += frame.opcode == opcode;
        return n;
    }
    void SaveShot(const std::string& name) {
        kit::WindowShot shot;
        if (shot.Read(road.client.x, road.client.window)) shot.SaveIfAsked(name);
    }
    std::vector<uint32_t> Picture(const Rect& r) {
        std::vector<uint32_t> rgb;
        road.client.x.ReadPixels(road.client.window.window, r.x, r.y, r.w, r.h, rgb);
        return rgb;
    }
    double Changed(const Rect& r, const std::vector<uint32_t>& before) {
        const std::vector<uint32_t> now = Picture(r);
        if (now.size() != before.size() || now.empty()) return 0.0;
        size_t differ = 0;
        for (size_t i = 0; i < now.size(); ++i) differ += now[i] != before[i];
        return double(differ) / double(now.size());
    }
    // The body of the first frame of that opcode the client sent; none when it sent none.
    std::optional<std::vector<uint8_t>> Sent(uint16_t opcode) {
        for (const auto& frame : road.server.Received())
            if (frame.opcode == opcode) return frame.body;
        return std::nullopt;
    }
    // The server's level notice for the player: level 3 takes the letter (levels 1-115) but not the
    // wolves (5-20), so the merchant has one quest to offer.
    void SetPlayerLevel(int level) {
        ASSERT_TRUE(road.server.SendFrame(0x180A, kit::BodyOf(kit::LeBytes().U32(1).U32(kPlayerType)
                                                            .U32(uint32_t(road.scene.characterId)).I32(level).I32(0)
                                                            .U16(0).U16(0).I32(100).I32(100).I32(50).I32(50))));
    }
    // Finds the merchant at the player's feet with the pointer and right-clicks it once: its menu opens.
    bool OpenTheMenu(const std::vector<uint32_t>& empty) {
        int x = 0, y = 0;
        if (!kit::PointAtTrace(road.client, "hover entity 0x00050003 603 at ", x, y)) return false;
        if (!road.client.x.Click(road.client.window.window, x, y, 3)) return false;
        return kit::Eventually([&] { return Changed(menu, empty) > 0.5; }, kShowMs);
    }
    // The rows of the menu's list that carry text: the first and last line of each band of lines
    // that differ from the list's background.
    std::vector<std::pair<int, int>> TextBands() {
        const Rect list{menu.x + 10, menu.y + 28, 240, menu.h - 60};
        const std::vector<uint32_t> rgb = Picture(list);
        std::vector<std::pair<int, int>> bands;
        if (rgb.empty()) return bands;
        const uint32_t background = rgb[size_t(list.w) * size_t(list.h - 1) + size_t(list.w / 2)];
        int start = -1;
        for (int y = 0; y < list.h; ++y) {
            int ink = 0;
            for (int x = 0; x < list.w; ++x) ink += !kit::WindowShot::Near(rgb[size_t(y) * list.w + x], background, 40);
            if (ink > 2 && start < 0) start = y;
            if (ink <= 2 && start >= 0) {
                bands.push_back({list.y + start, list.y + y - 1});
                start = -1;
            }
        }
        if (start >= 0) bands.push_back({list.y + start, list.y + list.h - 1});
        return bands;
    }

    // The merchant beside the player, its talk menu, and its quest row: true once the offer of window
    // 139 shows the merchant's portrait.
    bool ShowTheOffer(const Rect& portrait) {
        SetPlayerLevel(3);
        const auto emptyMenu = Picture(menu);
        const auto& scene = road.scene;
        if (!road.server.SendFrame(0x1202, NpcAppear(kMerchant, 603, scene.x, scene.y, scene.z))) return false;
        if (!kit::Eventually([&] { return Count(kOpenMark) > 20; }, kShowMs)) return false;
        const size_t from = road.client.process.StderrSize();
        std::string why;
        if (!OpenTheMenu(emptyMenu) || !kit::ClickNpcMenuRow(road.client, kQuestRow, from, why)) return false;
        return kit::Eventually([&] { return Speaking(portrait); }, kShowMs);
    }

    kit::TempDataRoot root;
    kit::GameRoad road;
    Rect menu{}, offer{};
};

TEST_F(QuestRoad, TheGiversMarkItsMenuTheOfferAndTheAcceptRequest) {
    // The level is taken (its notice opens) before the merchant comes.
    const size_t notices = road.client.process.CountInStderr(kit::WindowOpenTrace(screens::kLevelNoticeWindow));
    const size_t upButtons = road.client.process.CountInStderr(kit::WindowOpenTrace(kLevelUpButton));
    kit::WindowShot before;
    ASSERT_TRUE(kit::WaitForStillScreen(road.client, before)) << road.client.Stderr();
    SetPlayerLevel(3);
    ASSERT_TRUE(road.client.process.WaitForMoreInStderr(kit::WindowOpenTrace(screens::kLevelNoticeWindow), notices, 20000))
        << "the level notice never opened\n" << road.client.Stderr();
    // The level-up button over the chat, 20 from the left, is a 64 x 24 button face with its caption:
    // nearly every pixel of its box changed, not a caption and a rule over the world.
    ASSERT_TRUE(road.client.process.WaitForMoreInStderr(kit::WindowOpenTrace(kLevelUpButton), upButtons, 20000))
        << road.client.Stderr();
    kit::ScreenBox up;
    kit::WindowShot upShot;
    const int screenH = road.client.window.height;
    EXPECT_TRUE(kit::Eventually([&] {
        if (!upShot.Read(road.client.x, road.client.window)) return false;
        up = kit::DifferingBox(before, upShot, 0, screenH / 4, 150, screenH / 2 + 100);
        return up.count > 0 && std::abs(up.Width() - 64) <= 3 && std::abs(up.bottom - up.top + 1 - 24) <= 3;
    }, kShowMs)) << up.left << "," << up.top << " " << up.Width() << " x " << up.bottom - up.top + 1;
    SaveShot("quest-level-up-button");
    EXPECT_GT(up.count, 64 * 24 * 8 / 10) << "no face under the caption";
    EXPECT_LT(upShot.CommonestShareIn(up.left, up.top, up.Width(), up.bottom - up.top + 1), 50);
    EXPECT_GT(upShot.CountLightIn(up.left, up.top, up.Width(), up.bottom - up.top + 1), 20) << "its caption";
    EXPECT_EQ(Count(kOpenMark), 0);
    const auto emptyMenu = Picture(menu);
    const auto& scene = road.scene;

    // The merchant beside the player: the yellow square of "Quest_Open" over its head.
    ASSERT_TRUE(road.server.SendFrame(0x1202, NpcAppear(kMerchant, 603, scene.x, scene.y, scene.z)));
    const bool shown = kit::Eventually([&] { return Count(kOpenMark) > 20; }, kShowMs);
    SaveShot("quest-open-mark");
    ASSERT_TRUE(shown) << road.client.Stderr();

    // Its talk menu: the greeting and trade rows, then the one quest row, "[1] A letter for the gate".
    const size_t menuFrom = road.client.process.StderrSize();
    ASSERT_TRUE(OpenTheMenu(emptyMenu)) << road.client.Stderr();
    std::vector<std::pair<int, int>> bands;
    EXPECT_TRUE(kit::Eventually([&] { return (bands = TextBands()).size() >= 2; }, kShowMs));
    SaveShot("quest-menu");
    ASSERT_GE(bands.size(), 2u);
    // The row opens window 139 with the quest's offer: its text beside the merchant's portrait, which
    // stands on the portrait frame's foot at the dialog's left.
    const Rect text{offer.x + 110, offer.y + 30, 300, 130};
    const Rect portrait{offer.x + 6, offer.y + 160, 96, 96};
    const auto beforeOffer = Picture(text);
    // Clicked where the menu traced the row: a band read from the screen while a starved client
    // was still laying the menu out gave a place beside it.
    std::string why;
    ASSERT_TRUE(kit::ClickNpcMenuRow(road.client, kQuestRow, menuFrom, why)) << why << "\n" << road.client.Stderr();
    const bool offered = kit::Eventually([&] { return Speaking(portrait); }, kShowMs);
    SaveShot("quest-offer");
    ASSERT_TRUE(offered) << road.client.Stderr();
    EXPECT_GT(Changed(text, beforeOffer), 0.02);
    EXPECT_EQ(CountIn(kMerchantCoat, Rect{offer.x + 110, offer.y, 310, offer.h}), 0);
    EXPECT_FALSE(Sent(0x1A03).has_value());

    // Accept (the first button at the dialog's foot) sends the accept request: the quest id, 4 bytes.
    // The offer stays until the answer; a second press meanwhile sends nothing.
    road.server.ClearReceived();
    ASSERT_TRUE(road.client.x.Click(road.client.window.window, offer.x + 152, offer.y + 280, 1));
    ASSERT_TRUE(kit::Eventually([&] { return Sent(0x1A03).has_value(); }, kShowMs)) << road.client.Stderr();
    EXPECT_EQ(*Sent(0x1A03), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(road.client.x.Click(road.client.window.window, offer.x + 152, offer.y + 280, 1));
    // Proves nothing more is sent in the half second after the second press.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(SentCount(0x1A03), 1u);
    EXPECT_TRUE(Speaking(portrait));

    // The guide the letter goes to stands a little way off, with no mark yet.
    ASSERT_TRUE(road.server.SendFrame(0x1202, NpcAppear(kGuide, 604, scene.x + 300.0f, scene.y, scene.z)));
    // Proves no mark comes over the guide in the frames after it appears.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(Count(kHandInMark), 0);

    // The server accepts: the acceptance dialog follows the offer with the merchant's glad portrait;
    // the guide, who finishes the quest and is the target of its current objective, shows
    // "Quest_Success"; the dialog's close button closes window 139.
    ASSERT_TRUE(road.server.SendFrame(0x1A03, kit::BodyOf(kit::LeBytes().U8(0).U32(1))));
    EXPECT_TRUE(kit::Eventually([&] { return Glad(portrait); }, kShowMs)) << road.client.Stderr();
    EXPECT_TRUE(kit::Eventually([&] { return Count(kHandInMark) > 20; }, kShowMs)) << road.client.Stderr();
    SaveShot("quest-accepted");
    ASSERT_TRUE(road.client.x.Click(road.client.window.window, offer.x + 406, offer.y + 14, 1));
    EXPECT_TRUE(kit::Eventually([&] { return CountIn(kMerchantCoat, portrait) == 0; }, kShowMs));
    // Proves the closed dialog brings no open mark back in the frames after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SaveShot("quest-dialog-closed");
    EXPECT_EQ(Count(kOpenMark), 0);
    EXPECT_GT(Count(kHandInMark), 20);

    // A right-click on the guide is the quest's before the guide's menu: the letter is handed over
    // (the objective's report: the quest id and the objective's index).
    // The guide is found under its mark.
    road.server.ClearReceived();
    kit::WindowShot shot;
    int left = 0, top = 0, right = 0, bottom = 0, count = 0;
    ASSERT_TRUE(shot.Read(road.client.x, road.client.window));
    ASSERT_TRUE(shot.BoxOf(kHandInMark, kTolerance, left, top, right, bottom, count));
    const int w = road.client.window.width, h = road.client.window.height;
    int gx = 0, gy = 0;
    ASSERT_TRUE(kit::PointAtTrace(road.client, "hover entity 0x00050004 604 at ", gx, gy, bottom + 50 - h / 2,
                                  (left + right) / 2 - w / 2))
        << road.client.Stderr();
    ASSERT_TRUE(road.client.x.Click(road.client.window.window, gx, gy, 3));
    ASSERT_TRUE(kit::Eventually([&] { return Sent(0x1A04).has_value(); }, kShowMs)) << road.client.Stderr();
    EXPECT_EQ(*Sent(0x1A04), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00, 0x00}));
}

// Decline turns the offer into the refusal page (the merchant still speaks, the offer's buttons are
// gone); Escape closes that page as its close button does, and nothing is sent.
TEST_F(QuestRoad, EscapeClosesTheRefusalPage) {
    const Rect portrait{offer.x + 6, offer.y + 160, 96, 96};
    ASSERT_TRUE(ShowTheOffer(portrait)) << road.client.Stderr();
    const Rect buttons{offer.x + 110, offer.y + 268, 180, 24};
    const auto offerButtons = Picture(buttons);
    road.server.ClearReceived();
    ASSERT_TRUE(road.client.x.Click(road.client.window.window, offer.x + 248, offer.y + 280, 1));
    const bool refused = kit::Eventually([&] { return Changed(buttons, offerButtons) > 0.3; }, kShowMs);
    SaveShot("quest-refusal");
    ASSERT_TRUE(refused) << road.client.Stderr();
    EXPECT_TRUE(Speaking(portrait));

    kit::PressKey(road.client, "Escape");
    const bool closed = kit::Eventually([&] { return CountIn(kMerchantCoat, portrait) == 0; }, kShowMs);
    SaveShot("quest-refusal-escaped");
    EXPECT_TRUE(closed) << road.client.Stderr();
    EXPECT_FALSE(Sent(0x1A03).has_value());
}

// The older dialogs (content switch 122 off): the offer stands at the left edge, 200 down.
class OlderQuestRoad : public QuestRoad {
protected:
    std::string ExtraConfig() const override { return "setvariable DeveloperContentSwitches -122\n"; }
};

// A refusal of the offered quest drops the offer while it is shown: the conversation ends with it
// (the emptied window stayed open until the close key), and the ground where the offer stood takes
// the next click.
TEST_F(OlderQuestRoad, ARefusalWhileTheOfferIsShownEndsTheConversationAndTheGroundTakesTheNextClick) {
    SetPlayerLevel(3);
    const auto emptyMenu = Picture(menu);
    const auto& scene = road.scene;
    ASSERT_TRUE(road.server.SendFrame(0x1202, NpcAppear(kMerchant, 603, scene.x, scene.y, scene.z)));
    ASSERT_TRUE(kit::Eventually([&] { return Count(kOpenMark) > 20; }, kShowMs)) << road.client.Stderr();
    const size_t from = road.client.process.StderrSize();
    std::string why;
    ASSERT_TRUE(OpenTheMenu(emptyMenu)) << road.client.Stderr();
    const Rect older{0, 200, 300, 260};
    const auto without = Picture(older);
    ASSERT_TRUE(kit::ClickNpcMenuRow(road.client, kQuestRow, from, why)) << why << "\n" << road.client.Stderr();
    ASSERT_TRUE(kit::Eventually([&] { return Changed(older, without) > 0.5; }, kShowMs)) << road.client.Stderr();
    SaveShot("older-quest-offer");

    const size_t closes = road.client.process.CountInStderr(kit::WindowClosedTrace(screens::kNpcQuestWindow));
    ASSERT_TRUE(road.server.SendFrame(0x1A03, kit::BodyOf(kit::LeBytes().U8(1).U32(1))));
    EXPECT_TRUE(road.client.process.WaitForMoreInStderr(kit::WindowClosedTrace(screens::kNpcQuestWindow), closes, kShowMs))
        << road.client.Stderr();
    SaveShot("older-quest-refused");
    // The merchant stays selected (its target window open): the ground still takes the click, and
    // the walk leaves the merchant and its target window behind.
    const size_t targetCloses = road.client.process.CountInStderr(kit::WindowClosedTrace(20));
    road.server.ClearReceived();
    const int x = older.x + older.w / 2, y = older.y + older.h - 40;
    ASSERT_TRUE(road.client.x.MovePointer(road.client.window.window, x, y));
    ASSERT_TRUE(kit::LetATickPass(road.client)) << road.client.Stderr();
    ASSERT_TRUE(road.client.x.Click(road.client.window.window, x, y, 1));
    EXPECT_TRUE(kit::Eventually([&] { return Sent(0x1207).has_value(); }, kShowMs)) << "the click did not walk\n" << road.client.Stderr();
    EXPECT_TRUE(road.client.process.WaitForMoreInStderr(kit::WindowClosedTrace(20), targetCloses, kShowMs)) << road.client.Stderr();
}

}  // namespace
