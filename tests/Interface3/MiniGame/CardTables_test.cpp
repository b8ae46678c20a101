// The card tables of window 331 on the layouts the sample-data script makes from its own control
// tables: the table images, the base table (pot, gain, scatter, timer, fold, question, seat money),
// the two-card table's choice and hand buttons, and the four- and three-card tables' deals, choices
// and exchanges, with their requests checked against the server double.
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/CardTableImages.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGameChats.h"
#include "Interface3/MiniGame/UICardGamePlay.h"
#include "Network/CardGameMessages.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "support/CardTableKit.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

namespace card_tables_test {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kLocalId = 0x100, kLocalNumber = 77;

// A table sprite whose texture width tells which file it came from.
struct Drawn {
    int width, x, y;
    bool operator==(const Drawn& o) const { return width == o.width && x == o.x && y == o.y; }
};

class CardTables : public ::testing::Test {
protected:
    void SetUp() override {
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kLocalId).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        RegisterCardGameProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        contents.SetServiceTag(ServiceTagTable[TAG_9_9_9_9]);
        for (int n : {153, 178}) contents.RegisterContent(n, 1, TAG_9_9_9_9, -1);
        kit::WriteCardTableFiles(root);
        for (const char* voice : {"excess.wav", "card_all/card_all_two.wav", "card_all/card_all_three.wav",
                                  "card_all/card_all_pass.wav", "card_all/card_all_exchange.wav", "card_all/card_all_one.wav",
                                  "card_all/card_all_d_1.wav", "card_all/card_all_d_2.wav", "card_all/card_all_d_3.wav"})
            sounds.Interface(std::string("MiniCardGame/") + voice);
        rig.Start();
    }
    void TearDown() override {
        uiMgr.RemoveWindow(window);
        delete window;
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
        CUICardGamePlay::s_warningChannel = -1;
    }
    void Make() {
        window = new CUICardGame(&uiMgr);
        uiMgr.AddWindow(window);
        cards = window->GetCardGameManager();
    }
    // Into a channel of the game: its rule becomes the manager's.
    void EnterChannel(int type) {
        cards->RequestEnterChannel(type);
        ASSERT_EQ(Sent(1).size(), 1u);
        ASSERT_EQ(kit::DispatchBody(core, RCM_CARD_CHANNEL, {0}), 0);
        ASSERT_EQ(Sent(1).size(), 1u);
    }
    // Five players seated and in the game (the local one first, the lead), each holding cards.
    CCardGameRule& Seat(int kind, int count = 5) {
        CCardGameRule& rule = *cards->GetRule(kind);
        rule.SetGameNumber(kLocalNumber);
        CardRoomState room;
        room.stake = 100;
        for (int s = 0; s < count; ++s) {
            room.seats[s].key = CardPlayerKey{s == 0 ? kLocalId : 20u + s, s == 0 ? kLocalNumber : uint32_t(s)};
            room.seats[s].money = 1000;
            room.seats[s].state = 2;
            room.seats[s].name = "p" + std::to_string(s);
        }
        room.owner = room.lead = room.seats[0].key;
        rule.EnterRoom(room);
        for (int s = 0; s < count; ++s) rule.seats[s].state = 2;
        rule.seats[0].lead = 1;
        rule.AssignSeatNumbers();
        const int own[4] = {101, 202, 303, 404};
        rule.OnGiveCards(own);
        return rule;
    }
    CUICardTablePlay& Table(int kind) {
        auto* table = static_cast<CUICardTablePlay*>(window->GetPlayWindow(kind));
        table->Activate();
        return *table;
    }
    std::vector<Drawn> Frame(CUICardTablePlay& table) {
        queue.Sprites().Clear();
        table.AdvanceCardAnimation();
        return Sprites();
    }
    std::vector<Drawn> Sprites() {
        std::vector<Drawn> out;
        for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
            out.push_back({r.source.right - r.source.left, int(r.x), int(r.y)});
        return out;
    }
    std::vector<std::string> Played() { return rig.Played(); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    static std::string Text(CUIControlBase* control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(control);
        return box ? box->GetText() : "<none>";
    }
    static uint32_t Colour(CUIControlBase* control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(control);
        return box ? box->GetNormalColour() : 0;
    }
    bool Click(CUIBase& table, CUIControlBase* c) {
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        table.OnMouseMove();
        const bool taken = table.OnLButtonDown();
        return table.OnLButtonUp() || taken;
    }

    kit::UiImages images;
    kit::TempDataRoot& root = images.root;
    kit::ScriptedClock clock;
    kit::TextQueue queue;
    kit::SoundFolderBuilder sounds{root};
    kit::SoundRig rig{root};
    kit::CursorState cursor;
    kit::TextInputRig input;
    CContentsManager contents;
    kit::ChatTexts texts{19018, 19019, 19021, 19026, 19028, 19361, 19362, 19363, 19365, 19366};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr uiMgr{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    kit::GameServerDouble server;
    CUICardGame* window = nullptr;
    CCardGameManager* cards = nullptr;
};

TEST_F(CardTables, ImagesDrawByCardCodeAndSpriteKey) {
    CardTableImages images;
    queue.Sprites().Clear();
    EXPECT_TRUE(images.DrawCardFace(5, 6, 413));
    EXPECT_TRUE(images.DrawCardFace(7, 8, 110));
    EXPECT_TRUE(images.DrawChipStack(9, 10, 3));
    EXPECT_EQ(Sprites(), (std::vector<Drawn>{{153, 5, 6}, {120, 7, 8}, {227, 9, 10}}));
    queue.Sprites().Clear();
    EXPECT_FALSE(images.DrawCardFace(0, 0, 0));
    EXPECT_FALSE(images.DrawCardFace(0, 0, 500));
    EXPECT_FALSE(images.DrawSprite(0, 0, 8));
    EXPECT_FALSE(images.DrawSprite(0, 0, 62));
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(CardTables, ALayoutOfAnotherCountLeavesTheTableUnopenable) {
    root.WriteFile("bitmaps/interface4/ui/07_card_dog_game_new.ui", kit::CardTableLayoutFile(std::string(kit::kDogGameNewKinds) + "x"));
    Make();
    EXPECT_FALSE(window->GetPlayWindow(2)->IsOpenable());
    EXPECT_EQ(window->GetPlayWindow(2)->GetControlCount(), 184u);
    EXPECT_TRUE(window->GetPlayWindow(1)->IsOpenable());
    EXPECT_TRUE(window->GetPlayWindow(3)->IsOpenable());
}

TEST_F(CardTables, PotGainAndSeatMoneyTexts) {
    Make();
    CCardGameRule& rule = Seat(2, 2);
    CUICardTablePlay& table = Table(2);
    rule.pot = 1234567;
    table.ShowPotTotal();
    EXPECT_EQ(Text(table.GetControl(27)), "    ");
    EXPECT_EQ(Text(table.GetControl(28)), " 123");
    EXPECT_EQ(Text(table.GetControl(29)), "4567");
    const struct { int64_t amount; const char* text; uint32_t colour; } gains[] = {
        {0, "0", 0xFFDEDC10u}, {-1500, "-1,500", 0xFFDE1019u}, {1500, "+1,500", 0xFF10DE6Cu}};
    for (const auto& g : gains) {
        table.ShowGameGain(g.amount);
        EXPECT_EQ(Text(table.GetControl(60)), g.text);
        EXPECT_EQ(Colour(table.GetControl(60)), g.colour) << g.amount;
    }
    table.ShowSeatMoney(1, 0, 0, 21);
    EXPECT_EQ(Text(table.GetControl(57)), "T19021");
    table.ShowSeatMoney(2, 0, 0, 0);
    EXPECT_EQ(Text(table.GetControl(55)), "");
    EXPECT_EQ(Text(table.GetControl(61)), "100");
}

// The seat's name line and the result's lines name each player with its card-game number labelled,
// and the amount won or lost without a doubled sign.
TEST_F(CardTables, SeatsAndResultsNameEachPlayerWithItsNumber) {
    // The game chat's layout: its list, input, frame box and the frame's nine pieces.
    kit::UiLayoutFile chat;
    chat.width = 300;
    chat.height = 120;
    for (int type : {3, 7, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1}) chat.controls.push_back(kit::LayoutControl(type, 0, 0, 36, 20));
    root.WriteFile("bitmaps/interface4/ui/bakara_chat.ui", chat.Bytes());
    Make();
    CCardGameRule& rule = Seat(2, 2);
    CUICardTablePlay& table = Table(2);
    table.RefreshSeats();
    EXPECT_EQ(Text(table.GetControl(36)), "p0 (T19028 " + std::to_string(kLocalNumber) + ")");
    EXPECT_EQ(Text(table.GetControl(34)), "p1 (T19028 1)");
    rule.results[0] = CardResult{rule.seats[0].key, "p0", 0, 0, {}, -200, 800};
    rule.results[1] = CardResult{rule.seats[1].key, "p1", 1, 0, {}, 600, 1600};
    CUIControlListBox* list = table.GetRoomChat() ? table.GetRoomChat()->GetList() : nullptr;
    ASSERT_NE(list, nullptr);
    const int before = list->GetCount();
    table.ShowGameResult();
    std::vector<std::string> lines;
    for (int i = before; i < list->GetCount(); ++i) lines.push_back(list->GetItemText(i));
    EXPECT_EQ(lines, (std::vector<std::string>{"T19026", "p0 (T19028 " + std::to_string(kLocalNumber) + ") T19365 200",
                                               "p1 (T19028 1) T19366 600", std::string(36, '-')}));
}

// Draws the piles from a scripted sequence.
class ScriptedTable : public CUIBadugiPokerPlay {
public:
    using CUIBadugiPokerPlay::CUIBadugiPokerPlay;
    int Random() override { return ++draws; }
    int draws = 0;
};

TEST_F(CardTables, ScatteredChipsGiveUpAfterTheSecondFullPile) {
    Make();
    ScriptedTable table(window, cards->GetRule(2));
    table.SetPotScatter();
    for (int& level : table.pileLevel) level = 5;
    table.AddChipToPot();
    EXPECT_EQ(table.draws, 2);  // totals 50, then 100
    for (int level : table.pileLevel) EXPECT_EQ(level, 5);
    table.pileLevel[2] = 4;
    table.draws = 0;
    table.AddChipToPot();
    EXPECT_EQ(table.pileLevel[2], 5);
}

TEST_F(CardTables, TheTimerWarnsFromFiveSecondsAndStopsAtZero) {
    Make();
    CCardGameRule& rule = Seat(2, 2);
    CUICardTablePlay& table = Table(2);
    table.SetThinkingSeat(0);
    std::vector<uint32_t> colours;
    for (int t : {7, 6, 5, 4, 3}) {
        rule.countdown = t;
        queue.Sprites().Clear();
        table.ShowTurnTimer();
        EXPECT_EQ(Text(table.GetControl(54)), std::to_string(t));
        const CUIControlBase* box = table.GetControl(109);
        if (t > 5) EXPECT_TRUE(Sprites().empty()) << t;
        else EXPECT_EQ(Sprites(), (std::vector<Drawn>{{214 + t, box->GetX(), box->GetY()}})) << t;
        if (t <= 5) colours.push_back(Colour(table.GetControl(54)));
    }
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_EQ(colours[0], colours[2]);
    const auto played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "minicardgame\\excess.wav"), 1);
    EXPECT_GE(CUICardGamePlay::s_warningChannel, 0);
    rule.countdown = 0;
    table.ShowTurnTimer();
    EXPECT_EQ(CUICardGamePlay::s_warningChannel, -1);
    rule.countdown = 5;
    table.ShowTurnTimer();
    EXPECT_GE(CUICardGamePlay::s_warningChannel, 0);
    rule.countdown = -1;  // the timer stopped
    table.ShowTurnTimer();
    EXPECT_EQ(CUICardGamePlay::s_warningChannel, -1);
    EXPECT_EQ(Text(table.GetControl(54)), "");
}

TEST_F(CardTables, AFoldMarksTheSeatUntilAllAreCleared) {
    Make();
    Seat(2, 3);
    CUICardTablePlay& table = Table(2);
    table.ShowBetAction(2, 16);
    EXPECT_EQ(table.folded[2], 1);
    const CUIControlBase* mark = table.GetControl(39);
    queue.Sprites().Clear();
    table.DrawBetActions();
    EXPECT_NE(std::find(Sprites().begin(), Sprites().end(), Drawn{221, mark->GetX(), mark->GetY()}), Sprites().end());
    table.ShowBetAction(2, 16);
    EXPECT_EQ(table.folded[2], 1);
    table.SetAllSeatsFolded(false);
    queue.Sprites().Clear();
    table.DrawBetActions();
    for (const Drawn& d : Sprites()) EXPECT_NE(d.width, 221);
}

TEST_F(CardTables, AnOpenQuestionTakesEveryClickAndCancelOnlyClosesIt) {
    Make();
    EnterChannel(4);
    CCardGameRule& rule = Seat(2, 3);
    CUICardTablePlay& table = Table(2);
    table.EnableBetButton(0, true);
    table.RefreshBetPanel();
    table.AskBanish(1);
    ASSERT_NE(table.GetQuestion(), nullptr);
    EXPECT_EQ(rule.banishTarget, rule.SeatAt(1)->key);
    EXPECT_TRUE(Click(table, table.GetControl(7)));
    EXPECT_TRUE(NothingSent());
    // The dialog's Cancel (its second button) closes it and sends nothing.
    CUIControlBase* cancel = table.GetQuestion()->GetControl(1);
    ASSERT_TRUE(cancel && cancel->IsVisible());
    EXPECT_TRUE(Click(table, cancel));
    EXPECT_EQ(table.GetQuestion(), nullptr);
    EXPECT_TRUE(NothingSent());
    EXPECT_TRUE(Click(table, table.GetControl(7)));
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, uint16_t(RCM_CARD_BET));
    EXPECT_EQ(sent[0].body, Bytes{1});
    // The owner's banish button for position 2 (control 45) asks; OK banishes that player.
    table.ShowBanishButtons(true);
    EXPECT_TRUE(Click(table, table.GetControl(45)));
    ASSERT_NE(table.GetQuestion(), nullptr);
    EXPECT_TRUE(Click(table, table.GetQuestion()->GetControl(0)));
    EXPECT_EQ(table.GetQuestion(), nullptr);
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, uint16_t(RCM_CARD_BANISH));
    EXPECT_EQ(sent[0].body, (Bytes{22, 0, 0, 0, 2, 0, 0, 0}));
}

TEST_F(CardTables, SutdaChoosesOneCardAndLightsHandButtons) {
    Make();
    Seat(1, 2);
    auto& table = static_cast<CUISutdaPlay&>(Table(1));
    table.SetGameInProgress(true);
    table.ToggleCardChoice(0);
    EXPECT_EQ(table.chosenCard, 1);
    table.ToggleCardChoice(1);
    EXPECT_EQ(table.chosen[0], 0);
    EXPECT_EQ(table.chosenCard, 2);
    EXPECT_EQ(table.cards[1][0].targetY, table.GetControl(38)->GetY());
    table.ToggleCardChoice(1);
    EXPECT_EQ(table.chosenCard, 0);
    EXPECT_EQ(table.cards[1][0].targetY, table.GetControl(141)->GetY());
    const std::pair<int, int> hands[] = {{1, 0}, {2, 0}, {3, 1}, {19, 17}, {20, 18}, {21, 18}, {22, 19}, {24, 21}, {0, -1}, {25, -1}};
    for (auto [code, button] : hands) {
        table.ShowHandButton(code);
        EXPECT_EQ(table.handHighlight, button) << code;
    }
    // Hand buttons neither take clicks nor hover.
    table.ShowHandButton(3);
    table.Update(0.01f);
    auto* hand = dynamic_cast<CUIControlButton*>(table.GetControl(42));
    ASSERT_TRUE(hand && hand->IsVisible());
    EXPECT_FALSE(Click(table, hand));
    EXPECT_FALSE(hand->IsHover());
    // Another player's one-card exchange: its voice and mark sprite 54.
    table.AnimateExchange(2, CardPlayerKey{21, 1});
    EXPECT_EQ(Played().back(), "minicardgame\\card_all\\card_all_exchange.wav");
    EXPECT_EQ(table.exchangeMark[1], 1);
    queue.Sprites().Clear();
    table.DrawExchangeMarks();
    const CUIControlBase* box = table.GetControl(105);
    EXPECT_EQ(Sprites(), (std::vector<Drawn>{{254, box->GetX(), box->GetY()}}));
}

TEST_F(CardTables, BadugiDealsCardByCardAndFliesExchangesTogether) {
    Make();
    CCardGameRule& rule = Seat(2);
    CUICardTablePlay& table = Table(2);
    table.ResetDealLayout();
    // The first frame covers all time since the clock started: the lead's first card lands.
    std::vector<Drawn> frame = Frame(table);
    const CUIControlBase* deck = table.GetControl(107);
    const CUIControlBase* slot = table.GetControl(164);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0], (Drawn{111, deck->GetX(), deck->GetY()}));
    EXPECT_EQ(table.cards[0][0].arrived, 1);
    frame = Frame(table);
    EXPECT_EQ(frame[0], (Drawn{111, slot->GetX(), slot->GetY()}));
    EXPECT_EQ(frame.size(), 2u);  // the second card flies, the later ones are not drawn
    // Each later card flies 200 ms.
    clock.AdvanceMs(100);
    Frame(table);
    EXPECT_EQ(table.cards[1][0].arrived, 0);
    clock.AdvanceMs(100);
    Frame(table);
    EXPECT_EQ(table.cards[1][0].arrived, 1);
    for (int i = 0; i < 40; ++i) clock.AdvanceMs(200), Frame(table);
    for (int p = 0; p < 5; ++p)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(table.cards[k][p].arrived, 1) << p << k;
    // Exchanges of two seats shown with allAtOnce fly together.
    table.TakeSeatEvent(1, 21, 1);
    table.Update(0.01f);
    table.AnimateExchange(3, rule.SeatAt(2)->key);
    clock.AdvanceMs(100);
    Frame(table);
    EXPECT_GT(table.cards[0][1].elapsed, 0.0f);
    EXPECT_GT(table.cards[0][2].elapsed, 0.0f);
    EXPECT_GT(table.cards[1][2].elapsed, 0.0f);
}

TEST_F(CardTables, BadugiChoiceConfirmPassAndCounts) {
    Make();
    CCardGameRule& rule = Seat(2, 3);
    CUICardTablePlay& table = Table(2);
    table.SetGameInProgress(true);
    table.OpenCardChoice(1);
    table.ConfirmCardChoice(true);  // nothing chosen: nothing happens
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(table.choiceMode, 1);
    EXPECT_TRUE(Click(table, table.GetControl(95)));
    EXPECT_TRUE(Click(table, table.GetControl(97)));
    EXPECT_EQ(table.chosenBits, 5);
    EXPECT_EQ(rule.choiceMirror, 5);
    table.RefreshBetPanel();
    EXPECT_TRUE(Click(table, table.GetControl(92)));
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, uint16_t(RCM_CARD_EXCHANGE));
    EXPECT_EQ(sent[0].body, Bytes{5});
    EXPECT_EQ(Text(table.GetControl(89)), "2");
    EXPECT_EQ(table.exchangeMark[0], 2);
    EXPECT_EQ(Played().back(), "minicardgame\\card_all\\card_all_two.wav");
    EXPECT_EQ(table.choiceMode, 0);
    // A fourth exchange of the same seat changes only the mark.
    for (int flags : {1, 7, 0}) table.ShowExchange(flags, rule.SeatAt(1)->key);
    EXPECT_EQ(Text(table.GetControl(83)), "1");
    EXPECT_EQ(Text(table.GetControl(84)), "3");
    EXPECT_EQ(Text(table.GetControl(85)), "0");
    table.ShowExchange(15, rule.SeatAt(1)->key);
    EXPECT_EQ(table.exchangeMark[1], 4);
    EXPECT_EQ(Text(table.GetControl(85)), "0");
    // Pass sends 0 and marks the seat with sprite 53.
    cards->ClearBusy();
    table.OpenCardChoice(2);
    table.ConfirmCardChoice(false);
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Bytes{0});
    queue.Sprites().Clear();
    table.DrawExchangeMarks();
    const CUIControlBase* box = table.GetControl(120);
    EXPECT_NE(std::find(Sprites().begin(), Sprites().end(), Drawn{253, box->GetX(), box->GetY()}), Sprites().end());
    // While the local seat waits, another's exchange plays its voice only.
    rule.seats[0].state = 1;
    const int mark = table.exchangeMark[2];
    table.ShowExchange(1, rule.SeatAt(2)->key);
    EXPECT_EQ(Played().back(), "minicardgame\\card_all\\card_all_one.wav");
    EXPECT_EQ(table.exchangeMark[2], mark);
    EXPECT_EQ(Text(table.GetControl(77)), "T19361");
}

TEST_F(CardTables, TwentyCardTableChoosesThreeAndDealsThreeASeat) {
    Make();
    Seat(3, 2);
    CUICardTablePlay& table = Table(3);
    EXPECT_EQ(table.CardCount(), 3);
    table.SetGameInProgress(true);
    table.OpenCardChoice(1);
    for (int control : {96, 97, 98}) EXPECT_TRUE(Click(table, table.GetControl(control)));
    EXPECT_EQ(table.chosenBits, 7);
    table.ConfirmCardChoice(true);
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Bytes{7});
    EXPECT_EQ(Played().back(), "minicardgame\\card_all\\card_all_three.wav");
    // A fresh deal: one card lands per 200 ms, three a seat.
    table.ResetDealLayout();
    Frame(table);
    int landed = 1;
    for (int step = 0; step < 5; ++step) {
        clock.AdvanceMs(200);
        Frame(table);
        int now = 0;
        for (int p = 0; p < 5; ++p)
            for (int k = 0; k < 3; ++k) now += table.cards[k][p].arrived && (p < 2);
        EXPECT_EQ(now, std::min(landed + 1, 6));
        landed = now;
    }
}

}  // namespace card_tables_test
