// The money exchange windows (301, 303) on the NPC banker's amounts and the board-game exchange
// (302) against the game-server double: the query's cool-down, the least exchange, the amount
// window's moves and refusals, the 5,000,000,000 limit, and the board-game program's start checks,
// its worker and the window's return.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/NpcService/UIKavelBaduki.h"
#include "Interface3/NpcService/UIMoneyExchange.h"
#include "Interface3/NpcService/UIMoneyExchangeWeb.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Process.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace money_exchange_test {

// Cases build the windows they need, hand them to the UI manager and press their controls through
// a simulated cursor or call their methods directly. The outcome is read in three places: the
// frames that reached the server double, the lines the recording chat window collected, and the
// windows' own fields. The banker window carries the amounts that the exchange and amount windows
// work on, so cases set its fields first and read them back afterwards. Frames and chat lines are
// taken out as they are checked, so the order of the checks matters. The last two cases also start
// a worker and wait for its end before updating the UI.
constexpr uint32_t kBankerType = 0x5000C, kBankerId = 77;

class MoneyExchange : public ::testing::Test {
protected:
    // The layout files are written here, before a case constructs a window. The scene and player
    // globals are pointed at this fixture's own objects. If the connection to the double fails,
    // the fatal assertion ends the set-up and the case body does not run.
    void SetUp() override {
        ResetPerformanceTimer();
        kit::TempDataRoot& root = images.root;
        root.WriteFile("bitmaps/interface4/ui/bank.ui", kit::BankPageLayout(54, 59));
        root.WriteFile("bitmaps/interface4/ui/money_exchange_1.ui", kit::MoneyExchangeLayout());
        root.WriteFile("bitmaps/interface4/ui/money_exchange_2.ui", kit::MoneyAmountLayout());
        root.WriteFile("bitmaps/interface4/ui/money_exchange_4.ui", kit::BoardGameExchangeLayout());
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        RegisterNpcServiceProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        contents.SetServiceTag(ServiceTagTable[TAG_9_9_9_9]);
        contents.RegisterContent(32, 1, TAG_9_9_9_9, -1);
        baccarat = std::make_unique<CUIBaccaratData>();
    }
    // Runs before the members are destroyed, so the globals no longer point at the world and its
    // player when those go.
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
        ResetPerformanceTimer();
    }
    // Declared ahead of the other members, so it is destroyed after them, although SetUp creates
    // it last.
    std::unique_ptr<CUIBaccaratData> baccarat;
    // The key must be set for the money query, whose body is made of this type and id.
    CUINpcBanker* Banker() {
        auto* bank = new CUINpcBanker(&ui);
        ui.AddWindow(bank);
        bank->npcKey = EntityKey(kBankerType, kBankerId);
        return bank;
    }
    // Aims 5 pixels inside the control's top-left corner, so the control must be larger than that
    // and must exist in the layout. The press and release go straight to the given window, not
    // through the manager, and the result is the release's.
    bool Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + 5, c->GetY() + 5);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    // Flushes first, so a request still queued in the core would reach the double and be noticed.
    // A true result means only that no frame came within the wait.
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    // Empties the record as it copies it, so a check sees just the lines posted since the previous
    // call.
    std::vector<std::string> TakeLines() {
        std::vector<std::string> lines;
        for (const auto& line : chat.lines) lines.push_back(line.text);
        chat.lines.clear();
        return lines;
    }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    // A text is shown as T and its number, which is why the expected lines read like T1905012.
    kit::ChatTexts texts{1905008, 1905009, 1905010, 1905011, 1905012, 5036, 8012, 13053, 13056, 13057};
    // Declared before the core, so it is built first and outlives it.
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    kit::GameServerDouble server;
};

using Lines = std::vector<std::string>;

TEST_F(MoneyExchange, AQueryInsideTheCooldownPostsTheWaitInMinutesAndSeconds) {
    CUINpcBanker* bank = Banker();
    auto* window = new CUIMoneyExchange(&ui);
    ui.AddWindow(window);
    // The last answer's cool-down is over: the query {banker type word, id} goes out.
    bank->exchangeDeadline = GetPerformanceTime() - 1.0;
    Click(*window, 5);
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1824);
    // Both numbers go low byte first: 0x5000C becomes 0C 00 05 00 and id 77 becomes 4D 00 00 00.
    EXPECT_EQ(sent[0].body, (std::vector<uint8_t>{0x0C, 0x00, 0x05, 0x00, 0x4D, 0x00, 0x00, 0x00}));
    // The answer starts 180 s of cool-down.
    ASSERT_EQ(kit::DispatchBody(core, 0x1824, kit::ToVector(kit::LeBytes().U8(0).U32(500).U32(0).Str())), 0);
    EXPECT_EQ(bank->secondValue, 500);
    Click(*window, 5);
    const Lines lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    // Just under 180 s are left, which is 2 minutes and some 59 seconds. Only the part up to the
    // minutes is compared, because the seconds depend on how long the test took.
    EXPECT_EQ(lines[0].rfind("T1905010 2 T5036 ", 0), 0u) << lines[0];
    EXPECT_TRUE(NothingSent());
}

// Tries both sides of the limit, 9999 and 10000. The staged amount is written straight into the
// banker, so the amount window is not needed here.
TEST_F(MoneyExchange, TheExchangeBoxOpensFromTenThousandStaged) {
    CUINpcBanker* bank = Banker();
    auto* window = new CUIMoneyExchange(&ui);
    ui.AddWindow(window);
    bank->thirdValue = 9999;
    Click(*window, 9);
    EXPECT_EQ(TakeLines(), (Lines{"T1905012"}));
    EXPECT_FALSE(boxes.HasBoxOfKind(44));
    bank->thirdValue = 10000;
    Click(*window, 9);
    EXPECT_TRUE(boxes.HasBoxOfKind(44));
    // Convert back needs an exchange balance.
    bank->secondValue = 0;
    Click(*window, 3);
    EXPECT_FALSE(boxes.HasBoxOfKind(45));
}

TEST_F(MoneyExchange, TheAmountWindowMovesWholePositiveAmountsOnly) {
    CUINpcBanker* bank = Banker();
    auto* exchange = new CUIMoneyExchange(&ui);
    auto* amount = new CUIMoneyExchangeWeb(&ui);
    ui.AddWindow(exchange);
    ui.AddWindow(amount);
    // Must be set before the exchange window opens, since opening it copies this balance into the
    // working balance, bankMoney[1]. Later moves are made on that copy.
    bank->bankMoney[0] = 25000;
    ui.OpenWindow(CUIMoneyExchange::kWindowId, 0);
    EXPECT_EQ(bank->bankMoney[1], 25000);
    ui.OpenWindow(CUIMoneyExchangeWeb::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIMoneyExchangeWeb::kWindowId));
    auto* edit = static_cast<CUIControlEditBox*>(amount->GetControl(CUIMoneyExchangeWeb::kAmountBox));
    // One text for each way to fail: negative, zero, a letter after digits, nothing typed, and 20
    // digits, which is beyond a signed 64-bit number. A refusal posts one line and changes neither
    // balance.
    for (const char* refused : {"-5", "0", "12a", "", "99999999999999999999"}) {
        edit->SetText(refused);
        Click(*amount, 2);
        EXPECT_EQ(TakeLines(), (Lines{"T1905009"})) << refused;
        EXPECT_EQ(bank->bankMoney[1], 25000) << refused;
        EXPECT_EQ(bank->thirdValue, 0) << refused;
    }
    // The whole working balance moves: 0 left, the window closes.
    edit->SetText("25000");
    Click(*amount, 2);
    ui.Update(0.0f);
    EXPECT_EQ(bank->bankMoney[1], 0);
    EXPECT_EQ(bank->thirdValue, 25000);
    EXPECT_FALSE(ui.IsWindowOpen(CUIMoneyExchangeWeb::kWindowId));
    int64_t big = 0;
    // 5,000,000,000 is above the 32-bit maximum of 4,294,967,295, so this fails if the amount is
    // ever parsed in 32 bits.
    EXPECT_TRUE(CUIMoneyExchangeWeb::ParseAmount("5000000000", big));
    EXPECT_EQ(big, 5000000000LL);
}

TEST_F(MoneyExchange, TheBoardGameExchangeStopsAtFiveBillion) {
    auto* baduki = new CUIKavelBaduki(&ui);
    ui.AddWindow(baduki);
    ASSERT_TRUE(baduki->IsOpenable());
    // More than the amounts tried against the limit, so the money held cannot be what refuses
    // them. With 4,000,000,000 already in the game, 1,000,000,001 would make 5,000,000,001.
    local->GetStatus()->money = 6000000000LL;
    baduki->SyncGameMoney();
    baccarat->gameMoney = 4000000000LL;
    // One more than reaches the limit: refused, only the fresh balance query goes out.
    baduki->Exchange(1000000001LL);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x0354);
    EXPECT_EQ(TakeLines().size(), 1u);
    EXPECT_TRUE(NothingSent());
    // Exactly 5,000,000,000: the exchange {u64 amount} goes out.
    baduki->Exchange(1000000000LL);
    sent = Sent(2);
    ASSERT_EQ(sent.size(), 2u);
    // The exchange is the second frame of the two; the first place belongs to the balance query.
    EXPECT_EQ(sent[1].opcode, 0x0304);
    // The 64-bit amount is written as its low half followed by a zero high half.
    EXPECT_EQ(sent[1].body, kit::ToVector(kit::LeBytes().U32(1000000000u).U32(0).Str()));
    EXPECT_EQ(TakeLines(), (Lines{}));
    // Amount 0, and more than the money held.
    baccarat->requestPending = 0;
    baduki->Exchange(0);
    // This amount exceeds the 6,000,000,000 held and would also pass the game limit, yet only the
    // line T13057 is expected for it.
    baduki->Exchange(7000000000LL);
    EXPECT_EQ(TakeLines(), (Lines{"T13056", "T13057"}));
    // Closing the window takes an open amount with it.
    baduki->OpenExchangeInput(true);
    ASSERT_NE(baduki->input, nullptr);
    baduki->Deactivate();
    EXPECT_EQ(baduki->input, nullptr);
    EXPECT_FALSE(baduki->exchangeAsked);
}

TEST_F(MoneyExchange, WithoutTheProgramOrWithAnotherDigestTheWindowReturnsAtTheNextUpdate) {
    auto* baduki = new CUIKavelBaduki(&ui);
    ui.AddWindow(baduki);
    // The click hides the window at once while the start is checked on a worker. The cycle waits
    // for that worker before updating, because the window is brought back by an update, and closes
    // the window at the end so the next run starts alike.
    const auto cycle = [&] {
        ui.OpenWindow(CUIKavelBaduki::kWindowId, 0);
        Click(*baduki, 3);
        EXPECT_FALSE(ui.IsWindowOpen(CUIKavelBaduki::kWindowId));
        EXPECT_TRUE(kit::Eventually([&] { return !baduki->IsLaunching(); }, 3000));
        ui.Update(0.0f);
        ui.Update(0.0f);
        EXPECT_TRUE(ui.IsWindowOpen(CUIKavelBaduki::kWindowId));
        ui.CloseWindow(CUIKavelBaduki::kWindowId);
    };
    std::string why;
    EXPECT_EQ(CUIKavelBaduki::CheckedBoardGamePath(&why), "");
    cycle();
    // A runnable script that would end at once. With the file present and executable, the digest
    // is the one thing left to refuse it: "00" cannot equal a SHA-256 value of 64 hex digits.
    const std::string program = images.root.WriteFile("BoardGame/KavelBaduki/KavelBaduki.exe", "#!/bin/sh\nexit 0\n");
    ::chmod(program.c_str(), 0755);
    ::setenv(CUIKavelBaduki::kDigestSetting, "00", 1);
    EXPECT_EQ(CUIKavelBaduki::CheckedBoardGamePath(&why), "");
    EXPECT_EQ(why, "digest differs");
    cycle();
    ::unsetenv(CUIKavelBaduki::kDigestSetting);
}

// Test and program signal each other through two files, started and finish, so the running state
// lasts as long as the test needs. The script uses bare file names, so they land in the program's
// folder only if it is started with that folder as its working directory.
TEST_F(MoneyExchange, TheTestProgramIsWaitedForAndASecondStartDoesNothing) {
    auto* baduki = new CUIKavelBaduki(&ui);
    ui.AddWindow(baduki);
    // The program leaves a file with its argument, then waits until the test lets it end.
    const std::string script = "#!/bin/sh\nprintf '%s' \"$1\" > started\nwhile [ ! -e finish ]; do sleep 0.05; done\n";
    const std::string program = images.root.WriteFile("BoardGame/KavelBaduki/KavelBaduki.exe", script);
    ::chmod(program.c_str(), 0755);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Taken from the same text that was written to the file, so it matches the program on disk.
    ASSERT_EQ(EVP_Digest(script.data(), script.size(), digest, &length, EVP_sha256(), nullptr), 1);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char two[3];
        // Two digits per byte keep leading zeros: 0x0A must give "0A", or the text would come out
        // shorter than 64 characters.
        std::snprintf(two, sizeof two, "%02X", digest[i]);
        hex += two;
    }
    ::setenv(CUIKavelBaduki::kDigestSetting, hex.c_str(), 1);
    EXPECT_NE(CUIKavelBaduki::CheckedBoardGamePath(), "");
    // A windowed game: the display is neither switched nor restored.
    CVariableManagerClass vars;
    vars.SetFloat("WINDOWMODE", 1);
    ui.OpenWindow(CUIKavelBaduki::kWindowId, 0);
    Click(*baduki, 3);
    // Cannot be missed by a quick finish, since the script loops until the finish file exists.
    EXPECT_TRUE(baduki->IsLaunching());
    ASSERT_TRUE(kit::Eventually([&] { return images.root.Exists("BoardGame/KavelBaduki/started"); }, 5000));
    // The script prints its argument without a line end, so the whole file can be compared with
    // it.
    EXPECT_EQ(images.root.ReadFile("BoardGame/KavelBaduki/started"), CUIKavelBaduki::BoardGameArgument(""));
    // A second start while it runs does nothing; the window stays away while the game runs.
    baduki->LaunchBoardGame();
    // An update in the middle of the run must not bring the window back; the same call does so
    // once the worker has ended.
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIKavelBaduki::kWindowId));
    images.root.WriteFile("BoardGame/KavelBaduki/finish", "");
    EXPECT_TRUE(kit::Eventually([&] { return !baduki->IsLaunching(); }, 5000));
    ui.Update(0.0f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIKavelBaduki::kWindowId));
    // Holds the windowed mode that was set before the start.
    EXPECT_TRUE(baduki->savedWindowMode);
    EXPECT_TRUE(baduki->HasGameReturned());  // nothing to restore: the mark stays
    ::unsetenv(CUIKavelBaduki::kDigestSetting);
}

}  // namespace money_exchange_test
