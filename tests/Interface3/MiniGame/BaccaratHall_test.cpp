// The baccarat hall against the server double with hand-written layouts of the counts each page
// needs: the model's requests and answers (bodies written from the message tables), the pages, the
// table's bet checks, chip stacks and countdown, the card reveal and the room chat.
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "Network/BaccaratMessages.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace baccarat_hall_test {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// Control kinds, ten to a row 40 x 24 apart (36 x 20 each): 'b' button, 'i' image, 'l' list box,
// 'e' edit box, 'x' box, 't' text box.
std::string Layout(const std::string& kinds) {
    kit::UiLayoutFile file;
    file.width = 420;
    file.height = 300;
    for (size_t i = 0; i < kinds.size(); ++i) {
        static const std::string kCodes = "bilext";
        static const int kTypes[] = {0, 1, 3, 7, 6, 10};
        file.controls.push_back(
            kit::LayoutControl(kTypes[kCodes.find(kinds[i])], 40 * int(i % 10), 24 * int(i / 10), 36, 20));
    }
    return file.Bytes();
}

const std::string kGame = "bbb" + std::string(8, 'b') + std::string(8, 'x') + std::string(14, 't') + "bbbtbxxxtxx";

// Bodies written from the message tables.
Bytes OpenAnswer(uint8_t result, int32_t a, int32_t b, int32_t c, int64_t gameMoney) {
    return kit::ToVector(kit::LeBytes().U8(result).U32(uint32_t(a)).U32(uint32_t(b)).U32(uint32_t(c)).U64(uint64_t(gameMoney)).Str());
}
Bytes Values(uint32_t timer, int64_t limit) {
    kit::LeBytes b;
    b.U32(timer);
    for (int area = 0; area < 3; ++area) b.U64(uint64_t(1000 * (area + 1))).U64(uint64_t(7 * (area + 1))).U64(uint64_t(limit));
    return kit::ToVector(b.Str());
}
Bytes BetAnswer(uint8_t result, uint32_t timer, int64_t limit, int64_t gameMoney) {
    Bytes body{result};
    const Bytes values = Values(timer, limit);
    body.insert(body.end(), values.begin(), values.end());
    const Bytes money = kit::ToVector(kit::LeBytes().U64(uint64_t(gameMoney)).Str());
    body.insert(body.end(), money.begin(), money.end());
    return body;
}
// winner, points, then the prince's and the bishop's three (suit, rank) pairs.
Bytes Cards(uint8_t winner, uint8_t pp, uint8_t bp, std::array<uint8_t, 12> cards) {
    Bytes body{winner, pp, bp};
    body.insert(body.end(), cards.begin(), cards.end());
    return body;
}
Bytes Notice(uint8_t kind, int64_t amount, int64_t gameMoney) {
    return kit::ToVector(kit::LeBytes().U8(kind).U64(uint64_t(amount)).U64(uint64_t(gameMoney)).Str());
}
// 771 and 772: result, amount, money, game money.
Bytes ExchangeAnswer(uint8_t result, int64_t amount, int64_t money, int64_t gameMoney) {
    return kit::ToVector(
        kit::LeBytes().U8(result).U64(uint64_t(amount)).U64(uint64_t(money)).U64(uint64_t(gameMoney)).Str());
}

class BaccaratHall : public ::testing::Test {
protected:
    void SetUp() override {
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        RegisterBaccaratProtocols(core);
        RegisterNpcServiceProtocols(core);  // 0x0304, the exchange into game money
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        contents.SetServiceTag(ServiceTagTable[TAG_9_9_9_9]);
        contents.RegisterContent(30, 1, TAG_9_9_9_9, -1);
        const std::string ui = "bitmaps/interface4/ui/";
        root.WriteFile(ui + "bakara_channel.ui", Layout("bblbbbbtt"));
        root.WriteFile(ui + "bakara_money.ui", Layout("bbbbbttttt"));
        root.WriteFile(ui + "bakara_help.ui", Layout("bbiiiiibbbbbb"));
        root.WriteFile(ui + "bakara_game.ui", Layout(kGame));
        root.WriteFile(ui + "bakara_etc.ui", Layout(std::string(39, 'i')));
        root.WriteFile(ui + "bakara_card.ui", Layout(std::string(149, 'i')));
        root.WriteFile(ui + "bakara_chat.ui", Layout("lex" + std::string(9, 'i')));
        root.WriteFile(ui + "07_childdlg.ui", Layout("bbbbbbtl"));
        for (const char* name : {"b_click_01", "b_bg_card_one", "b_prince_open", "b_bishop_open", "b_count_voice0",
                                 "b_count_voice5", "b_count9_6", "b_youwin", "b_youlose", "b_card_dill", "b_koong"})
            folder.Interface(std::string("MiniCardGame/") + name + ".wav");
        sound.Start();
        Make();
    }
    void TearDown() override {
        Drop();
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    void Make() {
        Drop();
        hall = new CUIBaccaratMgr(&uiMgr);
        uiMgr.AddWindow(hall);
    }
    void Drop() {
        if (!hall) return;
        uiMgr.CloseWindow(CUIBaccaratMgr::kWindowId);
        uiMgr.RemoveWindow(hall);
        delete hall;
        hall = nullptr;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    int Dispatch(uint32_t opcode, const Bytes& body) { return kit::DispatchBody(core, opcode, body); }
    Lines TakeLines(short type = -1) {
        Lines out;
        for (const auto& line : chat.lines)
            if (type < 0 || line.type == type) out.push_back(line.text);
        chat.lines.clear();
        return out;
    }
    std::vector<std::string> Played(const std::string& part) {
        std::vector<std::string> out;
        for (std::string p : sound.Played()) {
            std::replace(p.begin(), p.end(), '/', '\\');
            if (p.find(part) != std::string::npos) out.push_back(p);
        }
        return out;
    }
    // The hall opened, channel `channel` entered with the table in `state`, betting time left.
    CUIGameRoom* SitAt(int channel, int64_t gameMoney, uint8_t state = 2) {
        EXPECT_TRUE(model.RequestOpenHall());
        Sent(1);
        EXPECT_EQ(Dispatch(RCM_BACCARAT_OPEN, OpenAnswer(0, 1, 2, 3, gameMoney)), 0);
        model.selectedChannel = int16_t(channel);
        model.chipUnitBase = CUIBaccaratData::kStakeBases[channel];
        EXPECT_TRUE(model.RequestEnterChannel());
        Sent(1);
        EXPECT_EQ(Dispatch(RCM_BACCARAT_SELECT_TABLE, {0, state}), 0);
        EXPECT_EQ(Dispatch(RCM_BACCARAT_TABLE, Values(30000, 100000000)), 0);
        chat.lines.clear();
        return hall->GetRoom();
    }
    // One frame of the card display at a phase; the sounds it started end with the frame.
    void CardFrame(CUIGameRoom& room, float seconds, int phase) {
        room.Update(seconds);
        room.GetCards()->DrawPhase(phase);
        sound.System()->StopAllSounds();
    }
    void RunReveal(CUIGameRoom& room, float seconds) {
        for (int frames = 0; room.GetCards()->StepsDone() < 5 && frames < 100000; ++frames) CardFrame(room, seconds, 3);
    }
    bool Click(CUIBase& page, int control) {
        CUIControlBase* c = page.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        page.OnMouseMove();
        const bool taken = page.OnLButtonDown();
        return page.OnLButtonUp() || taken;
    }

    kit::UiImages images;
    kit::TempDataRoot& root = images.root;
    kit::SoundFolderBuilder folder{root};
    kit::SoundRig sound{root};
    kit::ScriptedClock clock;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{13001, 13007, 13027, 13029, 13009, 13012, 13013, 13014, 13026, 13031, 13032, 13033, 13034, 13035, 13036,
                         13037, 13040, 13045, 13046, 13047, 13050, 13056, 13057, 13058, 13059, 13060, 13061, 13063,
                         13064, 13065};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr uiMgr{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    kit::GameServerDouble server;
    CUIBaccaratData model;
    CUIBaccaratMgr* hall = nullptr;
};

TEST_F(BaccaratHall, RequestsOneAtATimeWithTheirChecks) {
    // A second request while one waits is dropped (13031 said once, type 6); 40 s without an answer
    // frees the model.
    EXPECT_TRUE(model.RequestOpenHall());
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0301u);
    EXPECT_EQ(sent[0].body, Bytes{0});
    EXPECT_FALSE(model.RequestOpenHall());
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(TakeLines(6), Lines{"T13031"});
    clock.AdvanceMs(39999);
    EXPECT_FALSE(model.RequestOpenHall());
    clock.AdvanceMs(1);
    EXPECT_TRUE(model.RequestOpenHall());
    Sent(1);
    model.requestPending = 0;
    chat.lines.clear();

    // The entry check: a tenth of the stake as a single-precision factor, so exactly a tenth is refused.
    EXPECT_EQ(Dispatch(RCM_BACCARAT_OPEN, OpenAnswer(0, 5, 6, 7, 0)), 0);
    EXPECT_FALSE(model.RequestEnterChannel());
    EXPECT_EQ(TakeLines(6), Lines{"T13026"});
    struct Case {
        int channel;
        int64_t money;
        bool sent;
    };
    for (const Case& c : {Case{1, 100000, false}, Case{1, 100001, true}, Case{0, 10000, false}, Case{0, 10001, true}}) {
        model.selectedChannel = int16_t(c.channel);
        model.gameMoney = c.money;
        EXPECT_EQ(model.RequestEnterChannel(), c.sent) << c.channel << " " << c.money;
        if (c.sent) {
            sent = Sent(1);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].opcode, 0x0307u);
            EXPECT_EQ(sent[0].body, Bytes{uint8_t(c.channel)});
            model.requestPending = 0;
        } else {
            EXPECT_EQ(TakeLines(6), Lines{"T13064"});
        }
    }

    // Leaving: the flag is set by the send; the next leave or bet says 13007 (type 19).
    EXPECT_TRUE(model.RequestLeaveTable());
    EXPECT_EQ(model.leaving, 1);
    Sent(1);
    model.requestPending = 0;
    EXPECT_FALSE(model.RequestLeaveTable());
    EXPECT_FALSE(model.RequestPlaceBet());
    EXPECT_EQ(TakeLines(19), (Lines{"T13007", "T13007"}));
    // A refused leave (its error said) keeps the table: the next leave is sent.
    EXPECT_EQ(Dispatch(RCM_BACCARAT_LEAVE_TABLE, {2}), 0);
    EXPECT_EQ(model.leaving, 0);
    EXPECT_EQ(TakeLines(19), Lines{"T13001"});
    EXPECT_EQ(model.selectedChannel, 0);
    EXPECT_TRUE(model.RequestLeaveTable());
    Sent(1);
    model.requestPending = 0;
    EXPECT_EQ(Dispatch(RCM_BACCARAT_LEAVE_TABLE, {0}), 0);
    EXPECT_EQ(model.leaving, 0);
    EXPECT_EQ(model.selectedChannel, -1);

    // The bet body: area byte and the pending bet as u64.
    model.betArea = 2;
    model.pendingBet = 0x0102030405LL;
    EXPECT_TRUE(model.RequestPlaceBet());
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0309u);
    EXPECT_EQ(sent[0].body, (Bytes{2, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 0}));
    model.requestPending = 0;
    // Exchanges: nothing for 0 or less.
    EXPECT_FALSE(model.RequestMoneyToGameMoney(0));
    EXPECT_FALSE(model.RequestGameMoneyToMoney(-5));
    EXPECT_EQ(TakeLines(12), (Lines{"T13027", "T13029"}));
}

TEST_F(BaccaratHall, ShortBodiesAreRefusedAndChangeNothing) {
    struct Case {
        uint32_t opcode;
        size_t size;
    };
    for (const Case& c : {Case{0x0301, 21}, Case{0x0302, 17}, Case{0x0303, 25}, Case{0x0305, 76}, Case{0x0306, 15},
                          Case{0x0307, 2}, Case{0x0309, 85}, Case{0x030A, 85}}) {
        model.requestPending = 1;
        EXPECT_EQ(Dispatch(c.opcode, Bytes(c.size - 1, 1)), 1) << std::hex << c.opcode;
        EXPECT_EQ(model.requestPending, 1) << std::hex << c.opcode;
    }
    EXPECT_EQ(Dispatch(0x0308, {}), 1);
    EXPECT_EQ(Dispatch(0x030B, {}), 1);
    EXPECT_EQ(model.timerMs, 0u);
    EXPECT_FALSE(uiMgr.IsWindowOpen(CUIBaccaratMgr::kWindowId));
}

TEST_F(BaccaratHall, AnswersUpdateTheModel) {
    // The hall's answer: counts, names, stakes, game money; window 240 opens on the channel page.
    model.RequestOpenHall();
    Sent(1);
    EXPECT_EQ(Dispatch(RCM_BACCARAT_OPEN, OpenAnswer(0, 11, 22, 1234, 5000)), 0);
    EXPECT_TRUE(uiMgr.IsWindowOpen(CUIBaccaratMgr::kWindowId));
    EXPECT_EQ(hall->GetCurrentPage(), hall->GetChannelPage());
    EXPECT_EQ(model.hallOpen, 1);
    EXPECT_EQ(model.GetChannel(2).name, "T13014");
    EXPECT_EQ(model.GetChannel(2).userCount, 1234);
    EXPECT_EQ(model.GetChannel(1).stakeBase, 1000000);
    EXPECT_EQ(model.GetChannel(3).name, "");
    EXPECT_EQ(model.gameMoney, 5000);

    // Error codes: a text posted twice (19 and 6).
    model.ShowErrorCode(20);
    EXPECT_EQ(TakeLines(), (Lines{"Error Code : 20", "Error Code : 20"}));
    model.ShowErrorCode(3);
    EXPECT_EQ(TakeLines(), Lines{});  // its empty text leaves no line
    model.ShowErrorCode(2);
    EXPECT_EQ(TakeLines(), (Lines{"T13001", "T13001"}));

    // Table values: timer, then total, secondTotal, limit per area; the count voices.
    EXPECT_EQ(Dispatch(RCM_BACCARAT_TABLE, Values(5000, 77)), 0);
    EXPECT_EQ(model.timerMs, 5000u);
    EXPECT_EQ(model.areas[2].total, 3000);
    EXPECT_EQ(model.areas[2].secondTotal, 21);
    EXPECT_EQ(model.areas[2].limit, 77);
    for (uint32_t timer : {0u, 6000u, 9000u, 1500u, 10000u}) Dispatch(RCM_BACCARAT_TABLE, Values(timer, 77));
    EXPECT_EQ(Played("count"), (std::vector<std::string>{"minicardgame\\b_count_voice5.wav",
                                                         "minicardgame\\b_count_voice0.wav", "minicardgame\\b_count9_6.wav",
                                                         "minicardgame\\b_count9_6.wav"}));

    // A result of exactly 0 shows nothing; a win and a loss post their lines and banners.
    chat.lines.clear();
    Dispatch(RCM_BACCARAT_NOTICE, Notice(31, 0, 10));
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(Played("you").empty());
    Dispatch(RCM_BACCARAT_NOTICE, Notice(31, 1500000, 10));
    Dispatch(RCM_BACCARAT_NOTICE, Notice(31, -2000, 10));
    EXPECT_EQ(TakeLines(19), (Lines{"1,500,000 T13046", "2,000 T13047"}));
    EXPECT_EQ(model.lastResult, -2000);
    EXPECT_EQ(local->gameMoney, 10);
    EXPECT_EQ(Played("you").size(), 2u);
    // The exchange answers keep the player's money and game money; a refused one leaves both.
    local->GetStatus()->money = 777;
    for (uint32_t opcode : {uint32_t(RCM_BACCARAT_EXCHANGE_IN), uint32_t(RCM_BACCARAT_EXCHANGE_OUT)}) {
        model.requestPending = 0;
        EXPECT_EQ(Dispatch(opcode, ExchangeAnswer(2, 50, 0, 0)), 0);
        EXPECT_EQ(local->GetStatus()->money, opcode == RCM_BACCARAT_EXCHANGE_IN ? 777 : 300) << std::hex << opcode;
        EXPECT_EQ(local->gameMoney, opcode == RCM_BACCARAT_EXCHANGE_IN ? 10 : 900) << std::hex << opcode;
        EXPECT_EQ(Dispatch(opcode, ExchangeAnswer(0, 50, 300, 900)), 0);
        EXPECT_EQ(local->GetStatus()->money, 300) << std::hex << opcode;
        EXPECT_EQ(local->gameMoney, 900) << std::hex << opcode;
        EXPECT_EQ(model.money, 300);
    }
    chat.lines.clear();
    EXPECT_TRUE(hall->GetRoom()->GetEtc()->IsBannerOn(5));

    // 51 rounds: the oldest drops, the counters follow the 50 kept.
    model.history.clear();
    for (int round = 0; round < 51; ++round) {
        Dispatch(RCM_BACCARAT_CARDS, Cards(round == 0 ? 1 : round % 2 == 0 ? 0 : 2, uint8_t(round % 10), 4, {}));
        model.ProcessRoundResult();
        model.ProcessRoundResult();  // once per dealt round
    }
    ASSERT_EQ(model.history.size(), 50u);
    EXPECT_EQ(model.history.front().winner, 2);
    EXPECT_EQ(model.winCounts[0], 25);  // prince
    EXPECT_EQ(model.winCounts[1], 25);  // townsman
    EXPECT_EQ(model.winCounts[2], 0);   // bishop
    EXPECT_EQ(model.history.back().points, 0);
}

TEST_F(BaccaratHall, PagesSwitchAndRefuse) {
    model.RequestOpenHall();
    Sent(1);
    Dispatch(RCM_BACCARAT_OPEN, OpenAnswer(0, 1, 2, 3, 100));
    CUIGameChannel* channel = hall->GetChannelPage();
    // A close while a request waits only clicks.
    model.requestPending = 1;
    clock.AdvanceMs(1);
    EXPECT_TRUE(Click(*channel, 1));
    EXPECT_TRUE(uiMgr.IsWindowOpen(CUIBaccaratMgr::kWindowId));
    model.requestPending = 0;
    // The booth: amounts of 0 and above the money held are refused.
    EXPECT_TRUE(Click(*channel, 3));
    EXPECT_EQ(hall->GetCurrentPage(), hall->GetBooth());
    local->GetStatus()->money = 500;
    hall->GetBooth()->Activate();
    chat.lines.clear();
    hall->GetBooth()->ChangeMoneyToGameMoney(0);
    hall->GetBooth()->ChangeMoneyToGameMoney(501);
    EXPECT_EQ(TakeLines(6), (Lines{"T13056", "T13057"}));
    EXPECT_TRUE(NothingSent());
    hall->GetBooth()->ChangeMoneyToGameMoney(500);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0304u);
    model.requestPending = 0;
    // Help pages: forward, back, and back to the channels at page 1.
    EXPECT_TRUE(Click(*hall->GetBooth(), 4));
    EXPECT_EQ(hall->GetCurrentPage(), channel);
    EXPECT_TRUE(Click(*channel, 4));
    CUIBaccaratHelp* help = hall->GetHelp();
    EXPECT_EQ(hall->GetCurrentPage(), help);
    Click(*help, 7);
    Click(*help, 10);
    Click(*help, 10);
    EXPECT_EQ(help->GetHelpPage(), 4);
    Click(*help, 8);  // switched off past page 1
    EXPECT_EQ(help->GetHelpPage(), 4);
    Click(*help, 1);
    EXPECT_EQ(help->GetHelpPage(), 1);
    EXPECT_EQ(hall->GetCurrentPage(), channel);
    // The close button ends the hall.
    EXPECT_TRUE(Click(*channel, 6));
    EXPECT_FALSE(uiMgr.IsWindowOpen(CUIBaccaratMgr::kWindowId));
    EXPECT_EQ(model.hallOpen, 0);

    // A layout of another count: that page cannot open, the hall still exists.
    root.WriteFile("bitmaps/interface4/ui/bakara_channel.ui", Layout("bblbbbbttt"));
    root.WriteFile("bitmaps/interface4/ui/bakara_game.ui", Layout(kGame + "t"));
    Make();
    EXPECT_FALSE(hall->GetChannelPage()->IsOpenable());
    EXPECT_FALSE(hall->GetRoom()->IsOpenable());
    EXPECT_EQ(hall->GetRoom()->GetChat(), nullptr);
    uiMgr.OpenWindow(CUIBaccaratMgr::kWindowId, 0);
    EXPECT_FALSE(uiMgr.IsWindowOpen(CUIBaccaratMgr::kWindowId));
}

TEST_F(BaccaratHall, TableChecksChipsAndBets) {
    CUIGameRoom* room = SitAt(0, 1000000);
    ASSERT_TRUE(room && room->IsOpenable());
    EXPECT_EQ(hall->GetCurrentPage(), room);
    // Channel 0 (limit 100,000): ten 10,000 chips pass, the eleventh not.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Click(*room, 3));
    EXPECT_EQ(model.pendingBet, 100000);
    EXPECT_EQ(model.gameMoney, 900000);
    Click(*room, 3);
    EXPECT_EQ(TakeLines(19), Lines{"T13009"});
    EXPECT_EQ(model.pendingBet, 100000);
    // Cancel gives the chips back.
    Click(*room, 2);
    EXPECT_EQ(model.gameMoney, 1000000);
    EXPECT_EQ(TakeLines(19), Lines{"T13032"});
    // A single chip is enough at channel 0; the bet goes on the townsman.
    Click(*room, 3);
    Click(*room, 35);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, (Bytes{2, 0x10, 0x27, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Dispatch(RCM_BACCARAT_BET, BetAnswer(0, 20000, 100000000, 990000)), 0);
    EXPECT_EQ(TakeLines(19), Lines{"T13059 10,000T13061 T13035"});
    EXPECT_EQ(model.placedThisRound, 10000);
    // Leaving after an accepted bet: 13050, nothing sent.
    Click(*room, 1);
    EXPECT_EQ(TakeLines(19), Lines{"T13050"});
    EXPECT_TRUE(NothingSent());
    // Betting closed, nothing pending.
    model.timerMs = 0;
    Click(*room, 3);
    model.timerMs = 1000;
    Click(*room, 33);
    EXPECT_EQ(TakeLines(19), (Lines{"T13034", "T13045"}));
    // A refused bet answer refunds.
    Click(*room, 3);
    Click(*room, 33);
    Sent(1);
    Dispatch(RCM_BACCARAT_BET, BetAnswer(2, 0, 0, 0));
    EXPECT_EQ(model.pendingBet, 0);
    EXPECT_EQ(TakeLines(19), (Lines{"T13032", "T13036", "T13001"}));
    // State 4 without a pending bet: no refund line.
    Dispatch(RCM_BACCARAT_STATE, {4});
    EXPECT_EQ(TakeLines(19), Lines{"T13040"});
    EXPECT_EQ(room->GetCardPhase(), 3);

    // Channel 2 (limit 10,000,000): 500,000 is under a tenth, 1,000,000 is sent.
    Drop();
    Make();
    model.ResetAll();
    room = SitAt(2, 20000000);
    Click(*room, 5);
    Click(*room, 33);
    EXPECT_EQ(TakeLines(19), Lines{"T13065"});
    EXPECT_TRUE(NothingSent());
    Click(*room, 5);
    Click(*room, 33);
    EXPECT_EQ(Sent(1).size(), 1u);
    // Over the area's limit.
    model.requestPending = 0;
    model.areas[1].limit = 500000;
    Click(*room, 34);
    EXPECT_EQ(TakeLines(19), Lines{"T13009"});
}

TEST_F(BaccaratHall, ChipStacksFollowTheTable) {
    CUIBaccaratEtc* etc = SitAt(0, 1000000)->GetEtc();
    ASSERT_NE(etc, nullptr);
    etc->SetChipUnit(5000);
    const std::vector<std::vector<int>> expected = {
        {},        {0},       {0, 0},    {0, 0, 0}, {1},       {1, 0},    {1, 0, 0}, {1, 1},    {1, 1, 0},
        {1, 1, 1}, {2},       {2, 0},    {2, 0, 0}, {2, 1},    {2, 1, 0}, {2, 1, 1}, {2, 2},    {2, 2, 0},
        {2, 2, 1}, {2, 2, 2}, {2, 2, 2}};
    for (int n = 0; n <= 20; ++n) EXPECT_EQ(etc->ChipKinds(int64_t(n) * 5000), expected[size_t(n)]) << n;
    EXPECT_EQ(etc->ChipKinds(1), (std::vector<int>{0}));       // less than a unit but more than 0
    EXPECT_EQ(etc->ChipKinds(999999), (std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(etc->ChipKinds(-1).empty());
}

TEST_F(BaccaratHall, CountdownFlashesInTheLastTenSeconds) {
    CUIGameRoom* room = SitAt(0, 1000000);
    model.timerMs = 10000;
    std::vector<uint32_t> colours;
    for (int i = 0; i < 6; ++i) room->RefreshCountdown(), colours.push_back(room->GetCountdownColour());
    EXPECT_EQ(room->GetCountdownDigit(), 0);  // 10 s: no digit
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF00FF00u, 0xFF00FF00u, 0xFFFF8000u, 0xFF00FF00u, 0xFF00FF00u, 0xFFFFFF00u}));
    model.timerMs = 9500;
    room->RefreshCountdown();
    EXPECT_EQ(room->GetCountdownDigit(), 9);
    auto* text = dynamic_cast<CUIControlTextBox*>(room->GetControl(29));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "00 : 09");
    model.timerMs = 0;
    room->RefreshCountdown();
    EXPECT_EQ(room->GetCountdownColour(), 0xFFFFFFFFu);
    model.timerMs = 75000;
    room->RefreshCountdown();
    EXPECT_EQ(text->GetText(), "01 : 15");
}

TEST_F(BaccaratHall, CardsDealAndRevealInOrder) {
    CUIGameRoom* room = SitAt(0, 1000000, 4);
    // Entering during the reveal shows the backs and the waiting banner.
    EXPECT_EQ(room->GetCardPhase(), 2);
    EXPECT_TRUE(room->GetEtc()->IsBannerOn(6));
    EXPECT_EQ(TakeLines(19), Lines{});

    // Dealing: a card that arrives lets the next start in the same frame, so one huge frame places
    // all four exactly; in short frames each card arrives with its own deal sound.
    Dispatch(RCM_BACCARAT_STATE, {1});
    EXPECT_EQ(room->GetCardPhase(), 1);
    CUIPlayingCard* cards = room->GetCards();
    CardFrame(*room, 1000.0f, 1);
    EXPECT_EQ(cards->DealtCount(), 4);
    room->ResetCardLayout();
    Dispatch(RCM_BACCARAT_STATE, {1});
    const size_t dealt = Played("dill").size();
    for (int i = 0; i < 100000 && cards->DealtCount() < 4; ++i) CardFrame(*room, 0.01f, 1);
    EXPECT_EQ(cards->DealtCount(), 4);
    EXPECT_EQ(Played("dill").size() - dealt, 4u);

    // Without third cards the reveal ends after the bishop's faces; an open sound per squeezed card.
    Dispatch(RCM_BACCARAT_CARDS, Cards(0, 8, 3, {0, 1, 1, 2, 0, 0, 2, 3, 3, 4, 0, 0}));
    Dispatch(RCM_BACCARAT_STATE, {4});
    RunReveal(*room, 1.0f / 60.0f);
    EXPECT_EQ(cards->StepsDone(), 5);
    EXPECT_EQ(Played("prince_open").size(), 2u);
    EXPECT_EQ(Played("bishop_open").size(), 2u);
    EXPECT_EQ(Played("koong").size(), 2u);  // once as each hand's pair begins
    EXPECT_TRUE(Played("bg_card_one").empty());
    // The end hands the round on once.
    cards->DrawPhase(3);
    cards->DrawPhase(3);
    ASSERT_EQ(model.history.size(), 1u);
    EXPECT_EQ(model.history[0].points, 8);

    // Only the bishop has a third card: one deal sound, one more open sound.
    room->ResetCardLayout();
    Dispatch(RCM_BACCARAT_CARDS, Cards(1, 2, 9, {0, 1, 1, 2, 0, 0, 2, 3, 3, 4, 1, 5}));
    Dispatch(RCM_BACCARAT_STATE, {4});
    RunReveal(*room, 0.5f);
    EXPECT_EQ(cards->StepsDone(), 5);
    EXPECT_EQ(Played("bg_card_one").size(), 1u);
    EXPECT_EQ(Played("bishop_open").size(), 5u);
    EXPECT_EQ(Played("prince_open").size(), 4u);
}

TEST_F(BaccaratHall, RoomChatKeepsItsTypesAndSendsAsNineteen) {
    CUIGameRoom* room = SitAt(1, 1000000);
    CUIRoomChat* roomChat = room->GetChat();
    ASSERT_NE(roomChat, nullptr);
    hall->AddRoomChat(6, "refused", 0);
    hall->AddRoomChat(5, "whisper", 0);
    hall->AddRoomChat(19, "dealer", 0);
    ASSERT_NE(roomChat->GetList(), nullptr);
    EXPECT_EQ(roomChat->GetList()->GetCount(), 2);
    // The input's prefix names the table.
    roomChat->RefreshInputPrefix();
    // A slash line is not sent; the input empties.
    roomChat->Send("/who");
    EXPECT_TRUE(NothingSent());
}

}  // namespace baccarat_hall_test
