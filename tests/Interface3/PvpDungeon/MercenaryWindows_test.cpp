// The mercenary windows: the list, info, request and revenge dialogs, the deal notices, the honor
// window's commission and progress pages and the two ranking pages, on the game's own layouts.
// Answers go in through the registered handlers with hand-written bodies; requests are read back
// from the game-server double.
#include "Network/MercenaryRecords.h"
#include "Interface3/PvpDungeon/UIHonorCommissionSoldier.h"
#include "Interface3/PvpDungeon/UIHonorKillRankingDlg.h"
#include "Interface3/PvpDungeon/UIHonorMngRanking.h"
#include "Interface3/PvpDungeon/UIHonorProgressSoldier.h"
#include "Interface3/PvpDungeon/UIHonorSoldierGiveUpDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierInfoDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierListDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRankingDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRegisterDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRequestDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRevengeDlg.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Interface3/MainInterface/NotificationSentence.h"

#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/EntityStateMessages.h"
#include "Network/HonorRewardMessages.h"
#include "Network/HonorSoldierMessages.h"
#include "Network/PartyMessages.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "Network/PvPActionMessages.h"
#include "Network/WindowFeedMessages.h"
#include "Network/WorldStateMessages.h"
#include "Text/FontClass.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/HonorBodies.h"
#include "support/HonorWindowSuite.h"
#include "support/LeBytes.h"
#include "support/MercenaryBodies.h"
#include "support/SoundFiles.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// Text table for the suite. Most numbers map to "T" plus the number itself, so an expected line
// such as "T2006054" names exactly which text the window picked. A number that a test expects to
// see has to be listed here first.
std::unique_ptr<CTextMgr> MercenaryTexts() {
    auto texts = std::make_unique<CTextMgr>("/nonexistent-mercenary-texts");
    for (int n : {85, 205, 7802, 1400022, 8000004, 2006040, 2006050, 2006051, 2006054, 2006056, 2006063, 2006064,
                  2006067, 2006068, 2006072, 2006073, 2006074, 2006075, 2006076, 2006077, 2006078, 2006079, 2006080,
                  2006081, 2006082, 2006083, 2006084, 2006085, 2006086, 2006087, 2006090, 2006091, 2006092, 2006096,
                  2006097, 2006098, 2006099})
        texts->AddTextRecord(n, "T" + std::to_string(n), "", "", 0.0f);
    // The page indicator's text: both arguments stay visible, so page 1 of 4 reads "1,4".
    texts->AddTextRecord(2006002, "{0},{1}", "", "", 0.0f);
    // These carry one argument. Keeping the number in front lets a single comparison check both
    // the text and what was put into it, as in "T2006069:30".
    for (int n : {2006052, 2006053, 2006069, 2006094, 2006095})
        texts->AddTextRecord(n, "T" + std::to_string(n) + ":{0}", "", "", 0.0f);
    return texts;
}

// Builds the windows on one desk and lets each test drive them from both ends: Answer feeds a
// server body in, Click presses a control, and Sent and Lines report the requests and text lines
// since they were last read. Reading empties those logs, so tests call Sent() or Lines() and
// ignore the result just to drop what came before the step under test.
class MercenaryWindows : public kit::HonorWindowSuite {
protected:
    MercenaryWindows() : HonorWindowSuite(MercenaryTexts) {}
    void SetUp() override {
        // The sound names are laid out before the rig starts on the same root. The deals test
        // later looks for the two honor sounds among those played.
        kit::SoundFolderBuilder folders(root);
        for (const char* name : {"click.wav", "honor/honor_mercenary_deal.wav", "honor/honor_relier_deal.wav"})
            folders.Interface(name);
        sound.Start();
        SetUpDesk();
        // A fatal assertion inside SetUpDesk only leaves SetUpDesk, so the failure has to be
        // checked here before core and player are used.
        if (HasFatalFailure()) return;
        RegisterHonorSoldierProtocols(core);
        // The request test is built around this sum: a reward of 1000 goes out and 1001 is
        // refused.
        player.status->money = 1000;
        // The hub belongs to the desk in each test, also where it is not the subject. Its
        // been-killed page adds requests of its own when windows open, which the list test counts.
        hub = Make<CUIHonorWindow>();
        list = Make<CUIHonorSoldierListDlg>();
        info = Make<CUIHonorSoldierInfoDlg>();
        request = Make<CUIHonorSoldierRequestDlg>();
        revenge = Make<CUIHonorSoldierRevengeDlg>();
        ranking = Make<CUIHonorMngRanking>();
        Make<CNotificationSentence>();
    }
    // Goes through Sent(), so it empties the log too. A test that needs the bodies as well must
    // call Sent() once and keep the result.
    std::vector<uint32_t> SentOpcodes() {
        std::vector<uint32_t> out;
        for (const auto& f : Sent()) out.push_back(f.opcode);
        return out;
    }
    bool Visible(CUIBase& window, int control) { return window.GetControl(control)->IsVisible(); }
    // Been-killed entries (list kind 0) with ids from first.
    void Killers(int n, uint8_t charges, uint32_t first = 100) {
        // Ids run upwards from first and the names follow them: Killers(2, 3) gives K100 and K101
        // with three charges each. Guild 77 "Gk" is what the request test expects to find as the
        // target's guild.
        std::vector<kit::KillEntryBytes> entries;
        for (int i = 0; i < n; ++i) {
            kit::KillEntryBytes e;
            e.id = first + uint32_t(i);
            e.name = "K" + std::to_string(e.id);
            e.guild = "Gk";
            e.guildId = 77;
            e.listKind = 0;
            e.charges = charges;
            e.online = 1;
            entries.push_back(e);
        }
        Answer(0x1A30, kit::KillListNotice(0, 0, n, entries));
    }
    // The guild here, 9 "Blades", differs on purpose from the killers' 77 "Gk", so a commission
    // body shows whose guild was written into it.
    kit::MercenaryBytes Mercenary(uint32_t id, const std::string& name) {
        kit::MercenaryBytes m;
        m.typeWord = 0x30100;
        m.id = id;
        m.name = name;
        m.guild = "Blades";
        m.guildId = 9;
        m.number = 12;
        m.message = "for hire";
        return m;
    }
    // Takes the player's way to the request dialog: fill the info dialog, open it, press its
    // request button. The request dialog opens only if there are killers to choose from, so
    // callers that want it run Killers first.
    void OpenRequestFor(uint32_t mercenaryId) {
        // The bytes belong to a temporary that ends with this statement, so the record Read
        // returns must not point into them.
        info->SetRecord(MercenaryRecord::Read(reinterpret_cast<const uint8_t*>(Mercenary(mercenaryId, "Merc").Bytes().data())));
        ui.OpenWindow(CUIHonorSoldierInfoDlg::kWindowId, 0);
        Click(*info, CUIHonorSoldierInfoDlg::kRequest);
    }

    // Uses the inherited root, which is constructed before this member and destroyed after it.
    kit::SoundRig sound{root};
    // These stay null until SetUp has made the windows. If SetUp fails fatally, GoogleTest does
    // not run the test body, so the tests use them without checking.
    CUIHonorWindow* hub = nullptr;
    CUIHonorSoldierListDlg* list = nullptr;
    CUIHonorSoldierInfoDlg* info = nullptr;
    CUIHonorSoldierRequestDlg* request = nullptr;
    CUIHonorSoldierRevengeDlg* revenge = nullptr;
    CUIHonorMngRanking* ranking = nullptr;
};

// ---------------------------------------------------------------- records

TEST_F(MercenaryWindows, RecordsReadAndWriteTheirHandWrittenBytes) {
    // The ids and names all differ, so a field read from a neighbour's offset shows up as a wrong
    // value.
    kit::CommissionBytes c;
    c.number = 7;
    c.requesterType = 0x30100;
    c.requesterId = 500;
    c.requester = "Me";
    c.mercenaryId = 42;
    c.mercenary = "Merc";
    c.targetId = 100;
    c.target = "K100";
    c.guildId = 77;
    c.guild = "Gk";
    // 0x123456789 is 4886718089, above the 32-bit limit of 4294967295, so a reward cut to 32 bits
    // would fail both the read and the write back.
    c.reward = 0x123456789LL;
    c.state = 5;
    c.count = 3;
    const std::string bytes = c.Bytes();
    // Fatal, because Read takes a bare pointer without a length: a shorter body would let it run
    // past the end of the string.
    ASSERT_EQ(bytes.size(), size_t(MercenaryCommission::kSize));
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const MercenaryCommission read = MercenaryCommission::Read(p);
    EXPECT_EQ(read.number, 7);
    EXPECT_EQ(read.requesterId, 500);
    EXPECT_EQ(read.mercenaryName, "Merc");
    EXPECT_EQ(read.targetName, "K100");
    EXPECT_EQ(read.guildName, "Gk");
    EXPECT_EQ(read.reward, 0x123456789LL);
    EXPECT_EQ(read.state, 5);
    EXPECT_EQ(read.count, 3);
    // Left uninitialised. The comparison below covers the whole buffer, so Write has to set each
    // of the kSize bytes, including those no field check mentions.
    uint8_t back[MercenaryCommission::kSize];
    read.Write(back);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), sizeof(back)), bytes);

    // Names filled to the end of their field are cut at its width; writing zero-terminates them.
    kit::MercenaryBytes m = Mercenary(42, std::string(30, 'n'));
    // Both texts are longer than their fields: 30 characters for a name of 21 bytes and 40 for a
    // guild of 18.
    m.guild = std::string(40, 'g');
    const std::string mb = m.Bytes();
    ASSERT_EQ(mb.size(), size_t(MercenaryRecord::kSize));
    const MercenaryRecord r = MercenaryRecord::Read(reinterpret_cast<const uint8_t*>(mb.data()));
    // Reading needs no terminator: with no zero in the field, the full 21 characters come back,
    // and nothing from the field behind it.
    EXPECT_EQ(r.name, std::string(21, 'n'));
    EXPECT_EQ(r.guildName, std::string(18, 'g'));
    EXPECT_EQ(r.number, 12);
    EXPECT_EQ(r.message, "for hire");
    uint8_t rb[MercenaryRecord::kSize];
    r.Write(rb);
    // The name field starts at byte 8 and is 21 wide, so its last byte is 8 + 20. The guild field
    // starts at 37 and is 18 wide, ending at 37 + 17. A zero there means that writing keeps at
    // most 20 and 17 characters, one fewer than reading does.
    EXPECT_EQ(rb[8 + 20], 0);
    EXPECT_EQ(rb[37 + 17], 0);

    // 9000000000 points do not fit into 32 bits either, which pins the 64-bit field.
    kit::MercenaryRankBytes rank{3, "Top", "Guild", 5, 9000000000LL};
    ASSERT_EQ(rank.Bytes().size(), size_t(MercenaryRankEntry::kSize));
    const MercenaryRankEntry re = MercenaryRankEntry::Read(reinterpret_cast<const uint8_t*>(rank.Bytes().data()));
    EXPECT_EQ(re.name, "Top");
    EXPECT_EQ(re.guildId, 5);
    EXPECT_EQ(re.points, 9000000000LL);
    // The first value is the row's number and the third its state, which is why 6 and not 4 is
    // expected below.
    kit::CommissionRowBytes cr{11, 4, 6, "First", "Second", "G"};
    ASSERT_EQ(cr.Bytes().size(), size_t(CommissionRow::kSize));
    const CommissionRow crr = CommissionRow::Read(reinterpret_cast<const uint8_t*>(cr.Bytes().data()));
    EXPECT_EQ(crr.secondName, "Second");
    EXPECT_EQ(crr.state, 6);
    // Recalls, state and online get three different values (2, 7, 1), so swapping any two of these
    // fields is noticed.
    kit::ProgressRowBytes pr;
    pr.number = 9;
    pr.playerId = 321;
    pr.name = "Prey";
    pr.recalls = 2;
    pr.state = 7;
    pr.online = 1;
    ASSERT_EQ(pr.Bytes().size(), size_t(ProgressRow::kSize));
    const ProgressRow prr = ProgressRow::Read(reinterpret_cast<const uint8_t*>(pr.Bytes().data()));
    EXPECT_EQ(prr.playerId, 321u);
    EXPECT_EQ(prr.recallCount, 2);
    EXPECT_EQ(prr.state, 7);
    EXPECT_EQ(prr.online, 1);
    kit::KillRankBytes kr{1, "Killer", "G", 3, 55};
    ASSERT_EQ(kr.Bytes().size(), size_t(KillRankEntry::kSize));
    EXPECT_EQ(KillRankEntry::Read(reinterpret_cast<const uint8_t*>(kr.Bytes().data())).value, 55);
}

// ---------------------------------------------------------------- list (496)

TEST_F(MercenaryWindows, ListAsksPageByPageAndClampsItsPages) {
    // The key has to be set before the window opens, since the opening itself sends the request
    // that carries it.
    list->SetNpc(EntityKey(0x50016, 0x1234));
    ui.OpenWindow(CUIHonorSoldierListDlg::kWindowId, 0);
    auto sent = Sent();
    // One request comes from the list and two from the hub. The check is fatal because the entries
    // are indexed right after it.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].opcode, 0x1A32u);
    // Numbers go out low byte first: 0x50016 becomes 16 00 05 00 and 0x1234 becomes 34 12 00 00.
    // The last byte is the page, counted from 0.
    EXPECT_EQ(sent[0].body, (Bytes{0x16, 0x00, 0x05, 0x00, 0x34, 0x12, 0x00, 0x00, 0x00}));
    // The hub's been-killed page asks for fresh honor data.
    EXPECT_EQ(sent[1].opcode, 0x1A30u);
    EXPECT_EQ(sent[2].opcode, 0x1464u);
    // While the answer is pending the buttons send nothing.
    Click(*list, CUIHonorSoldierListDlg::kNext);
    Click(*list, CUIHonorSoldierListDlg::kLast);
    EXPECT_TRUE(Sent().empty());

    // Both expected pages count from 0, while the page text adds one to each: shown page 1 with
    // last page 3 reads "2,4".
    struct Case {
        uint8_t page, total;
        int lastPage, shownPage;
    };
    // The last case answers with page 5 although page 2 is the last, so the list falls back to 2.
    // The order matters: the clicks after the loop start from this state.
    for (const Case& c : {Case{1, 25, 3, 1}, Case{0, 20, 2, 0}, Case{0, 9, 0, 0}, Case{5, 20, 2, 2}}) {
        Answer(0x1A32, kit::MercenaryListAnswer(0, c.page, 2, c.total, {Mercenary(7, "Alpha"), Mercenary(8, "Beta")}));
        EXPECT_EQ(list->GetLastPage(), c.lastPage) << int(c.total);
        EXPECT_EQ(list->GetPage(), c.shownPage) << int(c.total);
        EXPECT_FALSE(list->IsPending());
        EXPECT_EQ(TextOf(*list, CUIHonorSoldierListDlg::kPageText),
                  std::to_string(c.shownPage + 1) + "," + std::to_string(c.lastPage + 1));
    }
    // A row's controls sit at the first control's number plus the row index, so kGuildFirst + 1 is
    // the guild of "Beta".
    EXPECT_EQ(TextOf(*list, CUIHonorSoldierListDlg::kNameFirst), "Alpha");
    EXPECT_EQ(TextOf(*list, CUIHonorSoldierListDlg::kGuildFirst + 1), "Blades");
    EXPECT_EQ(TextOf(*list, CUIHonorSoldierListDlg::kNumberFirst), "12");
    // The answer held two rows: the second has its button, while the third has neither a button
    // nor a leftover name.
    EXPECT_TRUE(Visible(*list, CUIHonorSoldierListDlg::kRowButtonFirst + 1));
    EXPECT_FALSE(Visible(*list, CUIHonorSoldierListDlg::kRowButtonFirst + 2));
    EXPECT_EQ(TextOf(*list, CUIHonorSoldierListDlg::kNameFirst + 2), "");

    // Page 2 of 3: next asks for the last page, never past it.
    Click(*list, CUIHonorSoldierListDlg::kNext);
    sent = Sent();
    ASSERT_FALSE(sent.empty());
    // The page is the last byte of the nine. The loop left the list on page 2 with 2 as its last,
    // so the request names 2 again and not 3.
    EXPECT_EQ(sent[0].body.back(), 2);
    // A row count above ten copies ten rows.
    std::vector<kit::MercenaryBytes> rows;
    // The names follow the row index, R0 to R9, so a row's text tells which entry landed there.
    for (int i = 0; i < 10; ++i) rows.push_back(Mercenary(10 + uint32_t(i), "R" + std::to_string(i)));
    Answer(0x1A32, kit::MercenaryListAnswer(0, 0, 200, 100, rows));
    EXPECT_EQ(TextOf(*list, CUIHonorSoldierListDlg::kNameFirst + 9), "R9");
    // A failed answer keeps the rows and no longer waits.
    Click(*list, CUIHonorSoldierListDlg::kNext);
    // The request was checked above. Here the click only puts the list back into waiting, so that
    // the failed answer has something to end.
    Sent();
    Answer(0x1A32, kit::MercenaryListAnswer(41, 0, 0, 0, {}));
    // The failed answer carries no rows. Had it been applied, this name would now be empty.
    EXPECT_EQ(TextOf(*list, CUIHonorSoldierListDlg::kNameFirst + 9), "R9");
    EXPECT_FALSE(list->IsPending());

    // A row button fills the info dialog and opens it.
    Click(*list, CUIHonorSoldierListDlg::kRowButtonFirst + 3);
    EXPECT_TRUE(ui.IsWindowOpen(CUIHonorSoldierInfoDlg::kWindowId));
    EXPECT_EQ(TextOf(*info, CUIHonorSoldierInfoDlg::kName), "R3");
    EXPECT_EQ(TextOf(*info, CUIHonorSoldierInfoDlg::kMessage), "for hire");
}

// Registering sends the broker's key followed by a whole record, closes the dialog, and reports
// success as a text line once the server's answer arrives.
TEST_F(MercenaryWindows, RegisterSendsTheRecordWithTheTypedMessage) {
    auto* reg = Make<CUIHonorSoldierRegisterDlg>();
    reg->SetNpc(EntityKey(0x50016, 0x2A7));
    ui.OpenWindow(CUIHonorSoldierRegisterDlg::kWindowId, 0);
    // The typed text can only be set on an edit box, so the cast also checks that the layout has
    // one under this number; any other kind of control gives null.
    auto* edit = dynamic_cast<CUIControlEditBox*>(reg->GetControl(CUIHonorSoldierRegisterDlg::kMessageEdit));
    ASSERT_NE(edit, nullptr);
    edit->SetText("Fast and cheap");
    Sent();
    Click(*reg, CUIHonorSoldierRegisterDlg::kRegister);
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorSoldierRegisterDlg::kWindowId));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1A33u);
    // Only the type word, id and message are filled in. Since the whole body is compared, the
    // other fields the dialog sends must equal the builder's defaults.
    kit::MercenaryBytes record;
    record.typeWord = player.GetTypeWord();
    record.id = 500;
    record.message = "Fast and cheap";
    EXPECT_EQ(sent[0].body, kit::AsVector(kit::LeBytes().U32(0x50016).U32(0x2A7).Bytes(record.Bytes()).Str()));
    Lines();
    // The body is a single result byte, and 0 is the success that prints text 2006063.
    Answer(0x1A33, Bytes{0});
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2006063"});
}

// ---------------------------------------------------------------- request (490)

TEST_F(MercenaryWindows, InfoRefusesOneselfAndAnEmptyKillerList) {
    // No killers are fed in this test, so the list is empty throughout and the second refusal can
    // occur.
    Lines();
    kit::MercenaryBytes self = Mercenary(500, "Me");
    // With the player's own type word and id 500, the record describes the player, not another
    // mercenary.
    self.typeWord = player.GetTypeWord();
    info->SetRecord(MercenaryRecord::Read(reinterpret_cast<const uint8_t*>(self.Bytes().data())));
    ui.OpenWindow(CUIHonorSoldierInfoDlg::kWindowId, 0);
    Click(*info, CUIHonorSoldierInfoDlg::kRequest);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2006051"});
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));
    // Id 42 is somebody else, so the check for oneself lets it through and the empty killer list
    // refuses instead. The different text tells the two refusals apart.
    OpenRequestFor(42);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2006054"});
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));
}

TEST_F(MercenaryWindows, RequestSendsTheCommissionAndWithdrawsIt) {
    // The time limit in seconds. It must be there before the dialog is set up: without it the
    // dialog shows no send button, as the next test checks.
    Reserve("KEY_MERCENARY_REQUEST_TIME", "SKEY_MERCENARY_REQUEST_TIME = 30;");
    // Two killers with three charges each. The first of them, K100, is the target expected in the
    // request below.
    Killers(2, 3);
    OpenRequestFor(42);
    ASSERT_TRUE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));
    EXPECT_TRUE(Visible(*request, CUIHonorSoldierRequestDlg::kSend));
    EXPECT_EQ(TextOf(*request, CUIHonorSoldierRequestDlg::kStateText), "T2006068");
    Sent();
    Lines();

    // Refused here: nothing, 0, not a number, one above the money.
    for (const char* reward : {"", "0", "12x", "1001"}) {
        request->SetRewardText(reward);
        EXPECT_FALSE(request->SendRequest()) << reward;
    }
    // An empty, zero or non-numeric reward gives text 2006064. A proper number above the 1000 the
    // player has gives text 85, so the amount is read first and compared with the money after
    // that.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T2006064", "T2006064", "T2006064", "T85"}));
    EXPECT_TRUE(Sent().empty());

    // Exactly the money is sent.
    request->SetRewardText("1000");
    Click(*request, CUIHonorSoldierRequestDlg::kSend);
    EXPECT_TRUE(request->IsWaiting());
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1A36u);
    // 147 bytes: 4 for the mercenary's id, 140 for the commission record and 3 zeros.
    ASSERT_EQ(sent[0].body.size(), 147u);
    kit::CommissionBytes want;
    // A new request goes out with number -1, state 0 and count 1.
    want.number = -1;
    want.requesterType = player.GetTypeWord();
    want.requesterId = 500;
    want.requester = "Me";
    want.mercenaryType = 0x30100;
    want.mercenaryId = 42;
    want.mercenary = "Merc";
    want.targetType = 0x30100;
    want.targetId = 100;
    want.target = "K100";
    // In the request the guild is the target's, taken from the killer list.
    want.guildId = 77;
    want.guild = "Gk";
    want.reward = 1000;
    want.state = 0;
    want.count = 1;
    EXPECT_EQ(sent[0].body, kit::AsVector(kit::LeBytes().U32(42).Bytes(want.Bytes()).Zeros(3).Str()));
    // While waiting the send button does nothing; cancel withdraws with the mercenary's guild.
    Click(*request, CUIHonorSoldierRequestDlg::kSend);
    EXPECT_TRUE(Sent().empty());
    Click(*request, CUIHonorSoldierRequestDlg::kCancel);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1A41u);
    // The withdrawal repeats the request and changes three things: the guild becomes the
    // mercenary's 9 "Blades", taken from the record, and the state goes from 0 to 1. Reward and
    // target stay as they were.
    kit::CommissionBytes withdrawn = want;
    withdrawn.guildId = 9;
    withdrawn.guild = "Blades";
    withdrawn.state = 1;
    EXPECT_EQ(sent[0].body, kit::AsVector(kit::LeBytes().U32(42).Bytes(withdrawn.Bytes()).Zeros(3).Str()));
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));

    // Sent again: the countdown shows the seconds left and closes the dialog at the limit, sending nothing.
    OpenRequestFor(42);
    request->SetRewardText("5");
    ASSERT_TRUE(request->SendRequest());
    Sent();
    // Half a second into the 30 the text still reads 30.
    ui.Update(0.5f);
    EXPECT_EQ(TextOf(*request, CUIHonorSoldierRequestDlg::kStateText), "T2006069:30");
    // 62 steps of 0.5 add 31 seconds to the half second above, 31.5 in all, which is past the
    // limit of 30.
    for (int i = 0; i < 62; ++i) ui.Update(0.5f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));
    EXPECT_FALSE(request->IsWaiting());
    // Running out of time differs from cancel here: cancel sends a withdrawal (0x1A41), the
    // countdown sends none.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MercenaryWindows, RequestWithoutChargesOrTimeLimitSendsNothing) {
    // A killer without charges still counts as a killer, so the dialog opens; it just offers no
    // send button.
    Killers(1, 0);
    OpenRequestFor(42);
    ASSERT_TRUE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));
    // No charges: no send button, text 2006067.
    EXPECT_FALSE(Visible(*request, CUIHonorSoldierRequestDlg::kSend));
    // The new list brings the same killer, K100, now with two charges. Setup is then run again
    // with the same mercenary so that the open dialog is worked out anew.
    Killers(1, 2);
    request->Setup(request->GetRecord());
    // Charges but no reserved time limit: the dialog says so and stays without a send button.
    EXPECT_FALSE(Visible(*request, CUIHonorSoldierRequestDlg::kSend));
    EXPECT_EQ(TextOf(*request, CUIHonorSoldierRequestDlg::kStateText), "T2006056");
    request->SetRewardText("10");
    Sent();
    // Called directly because the button is hidden: SendRequest has to refuse by itself, even with
    // a valid reward of 10 and charges left.
    EXPECT_FALSE(request->SendRequest());
    EXPECT_TRUE(Sent().empty());
    // Nothing is waiting, so passing time must not close the dialog. A missing limit is not
    // treated as a limit of zero seconds.
    ui.Update(0.1f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));
}

// ---------------------------------------------------------------- revenge (500)

TEST_F(MercenaryWindows, RevengeOfferOpensOnceAndEchoesTheAnswer) {
    // A limit of two seconds keeps the countdown at the end of this test short.
    Reserve("KEY_MERCENARY_REQUEST_TIME", "SKEY_MERCENARY_REQUEST_TIME = 2;");
    kit::CommissionBytes offer;
    offer.number = 5;
    offer.requesterId = 77;
    offer.target = "Prey";
    offer.guild = "Wolves";
    offer.reward = 2500;
    offer.count = 2;
    // The two values behind the record, 0xBEEF and 0x5A, mean nothing to the dialog's display, but
    // the reply has to bring them back unchanged.
    Answer(0x1A37, kit::RevengeOffer(offer, 0xBEEF, 0x5A));
    ASSERT_TRUE(ui.IsWindowOpen(CUIHonorSoldierRevengeDlg::kWindowId));
    // The target's name and the guild in brackets share one control, separated by two spaces.
    EXPECT_EQ(TextOf(*revenge, CUIHonorSoldierRevengeDlg::kTarget), "Prey  (Wolves)");
    EXPECT_EQ(TextOf(*revenge, CUIHonorSoldierRevengeDlg::kCount), "2");
    // A second offer while open is dropped.
    kit::CommissionBytes other = offer;
    other.target = "Other";
    // This offer also ends in other values, 1 and 1. If it replaced the first one unseen, the
    // reply checked below would carry them.
    Answer(0x1A37, kit::RevengeOffer(other, 1, 1));
    EXPECT_EQ(TextOf(*revenge, CUIHonorSoldierRevengeDlg::kTarget), "Prey  (Wolves)");

    Sent();
    Click(*revenge, CUIHonorSoldierRevengeDlg::kAccept);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1A38u);
    kit::CommissionBytes accepted = offer;
    // Accepting changes only the state, to 5. The rest of the offer goes back as it came.
    accepted.state = 5;
    EXPECT_EQ(sent[0].body, kit::RevengeOffer(accepted, 0xBEEF, 0x5A));
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorSoldierRevengeDlg::kWindowId));

    // The dialog is closed by now, so the same offer is taken again; offers are dropped only while
    // it is open.
    Answer(0x1A37, kit::RevengeOffer(offer, 0xBEEF, 0x5A));
    Click(*revenge, CUIHonorSoldierRevengeDlg::kRefuse);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Byte 121 of the body holds the record's state: 4 for a refusal, where accepting wrote 5.
    EXPECT_EQ(sent[0].body[121], 4);
    ASSERT_EQ(sent[0].body.size(), 143u);

    // The countdown shows the whole seconds left and closes at 0 without a message.
    Answer(0x1A37, kit::RevengeOffer(offer, 0, 0));
    ui.Update(0.5f);
    EXPECT_EQ(TextOf(*revenge, CUIHonorSoldierRevengeDlg::kCountdown), "T2006069:2");
    // Five more steps make 3 seconds in total, past the limit of 2.
    for (int i = 0; i < 5; ++i) ui.Update(0.5f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorSoldierRevengeDlg::kWindowId));
    // A countdown that runs out is not turned into a refusal: no state 4 goes to the server.
    EXPECT_TRUE(Sent().empty());
}

// ---------------------------------------------------------------- deals and notices

TEST_F(MercenaryWindows, DealNoticesFollowTheSideAndCode) {
    // Sends a deal notice whose code travels in the record's state. The requester's id decides the
    // side: 500 is the player, so the player is the one who ordered, while 501 makes the player
    // the other party.
    auto deal = [&](int32_t code, uint32_t requesterId) {
        kit::CommissionBytes c;
        c.requesterType = player.GetTypeWord();
        c.requesterId = requesterId;
        c.state = code;
        Answer(0x1A39, kit::DealNotice(0, c));
    };
    Lines();
    // Opened by hand so that it can be seen whether the notice closes it.
    ui.OpenWindow(CUIHonorSoldierRequestDlg::kWindowId, 0);
    deal(5, 500);
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2006077"});
    auto played = sound.Played();
    // Searched for instead of comparing the whole list, so other sounds do not matter. The path is
    // reported with a backslash, although the file was laid out with a slash.
    EXPECT_NE(std::find(played.begin(), played.end(), "honor\\honor_mercenary_deal.wav"), played.end());
    ui.OpenWindow(CUIHonorSoldierRequestDlg::kWindowId, 0);
    deal(5, 501);
    // The same code 5 on the other side leaves the request dialog open; it closes only for the
    // player who ordered.
    EXPECT_TRUE(ui.IsWindowOpen(CUIHonorSoldierRequestDlg::kWindowId));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2006076"});
    played = sound.Played();
    EXPECT_NE(std::find(played.begin(), played.end(), "honor\\honor_relier_deal.wav"), played.end());
    // The table: code 1 closes the own side's dialog, 3 is the same for both, above 8 nothing.
    EXPECT_EQ(HonorDealFor(1, true).text, 2006072);
    EXPECT_TRUE(HonorDealFor(1, false).closeRevenge);
    EXPECT_EQ(HonorDealFor(3, false).text, 2006084);
    EXPECT_TRUE(HonorDealFor(4, true).closeRequest);
    EXPECT_TRUE(HonorDealFor(6, false).refreshCommissionPage);
    // Text 0 stands for no line at all, which the code 9 notice below confirms through the
    // handler.
    EXPECT_EQ(HonorDealFor(9, true).text, 0);
    EXPECT_FALSE(HonorDealFor(8, true).banner);
    deal(9, 500);
    EXPECT_TRUE(Lines().empty());
}

// ---------------------------------------------------------------- honor window pages

TEST_F(MercenaryWindows, ProgressPagesRecallsAndOneListRequest) {
    // This test runs as one chain: the rows left by the last list answer serve the recall, online
    // and give-up steps after it, so changing a row or the order of answers affects the later
    // checks.
    CUIHonorProgressSoldier* progress = hub->GetProgressPage();
    ASSERT_NE(progress, nullptr);
    ui.OpenWindow(CUIHonorWindow::kWindowId, 0);
    // Drops what opening the honor window sent, so that only the progress page's own request is
    // counted.
    Sent();
    hub->SelectPage(CUIHonorWindow::kProgressPage);
    progress->Activate();  // a second activation without an answer
    EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{0x1A3A});

    // Five rows make a page, and no rows still make one page. The count is capped at 20 rows, so
    // 60 gives four pages, the same as 20.
    for (auto [rows, pages] : {std::pair{0, 1}, {5, 1}, {6, 2}, {20, 4}, {60, 4}}) {
        std::vector<kit::ProgressRowBytes> body;
        // The body never holds more than 20 rows, while the announced count stays at 60, so the
        // cap is tested against the number and not the body's length.
        for (int i = 0; i < std::min(rows, 20); ++i) {
            kit::ProgressRowBytes r;
            // Row i has number i + 1 and player id 900 + i. Three rows are special: row 1 has no
            // recalls left, row 2 is offline and row 3 is in state 7. The clicks below rely on
            // these places.
            r.number = 1 + i;
            r.playerId = 900 + uint32_t(i);
            r.name = "P" + std::to_string(i);
            r.recalls = uint8_t(i == 1 ? 0 : 1);
            r.online = uint8_t(i == 2 ? 0 : 1);
            r.state = i == 3 ? 7 : 1;
            body.push_back(r);
        }
        Answer(0x1A3A, kit::ProgressListAnswer(0, rows, body));
        EXPECT_EQ(progress->GetPageCount(), pages) << rows;
        EXPECT_EQ(TextOf(*progress, CUIHonorProgressSoldier::kPageText), "1," + std::to_string(pages)) << rows;
    }
    // Row 3 is in state 7: only the claim button.
    EXPECT_TRUE(Visible(*progress, CUIHonorProgressSoldier::kClaimFirst + 3));
    EXPECT_FALSE(Visible(*progress, CUIHonorProgressSoldier::kGiveUpFirst + 3));
    EXPECT_FALSE(Visible(*progress, CUIHonorProgressSoldier::kStateFirst + 3));
    EXPECT_TRUE(Visible(*progress, CUIHonorProgressSoldier::kGiveUpFirst + 0));
    EXPECT_FALSE(Visible(*progress, CUIHonorProgressSoldier::kClaimFirst + 0));
    Sent();
    Lines();
    // Recall: no count left, offline, then a good one that sends and closes the honor window.
    Click(*progress, CUIHonorProgressSoldier::kRecallFirst + 1);
    Click(*progress, CUIHonorProgressSoldier::kRecallFirst + 2);
    // The two refusals have their own texts: 2006099 for no recalls left and 7802 for an offline
    // player. Neither sends anything or closes the window.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T2006099", "T7802"}));
    EXPECT_TRUE(ui.IsWindowOpen(CUIHonorWindow::kWindowId));
    EXPECT_TRUE(Sent().empty());
    Click(*progress, CUIHonorProgressSoldier::kRecallFirst + 0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x131Au);
    // Player id 900 is 0x384, which goes out as 84 03 00 00, followed by a 32-bit 1.
    EXPECT_EQ(sent[0].body, (Bytes{0x84, 0x03, 0, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(ui.IsWindowOpen(CUIHonorWindow::kWindowId));

    // The tracked player of row 2 comes online (0x1216, flag 0): white, with its line.
    Lines();
    // 0x386 is 902, the player of row 2, who was listed as offline.
    Answer(0x1216, Bytes{0x86, 0x03, 0, 0, 0});
    EXPECT_EQ(progress->GetRow(2).online, 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2006052:P2"});
    // The requester's give-up of row 0: mode 1 sends 0x1A3B {number, 6}.
    ui.OpenWindow(CUIHonorWindow::kWindowId, 0);
    // The recall closed the honor window, so it has been opened again and the page must be
    // selected once more before its button is used.
    hub->SelectPage(CUIHonorWindow::kProgressPage);
    Sent();
    Click(*progress, CUIHonorProgressSoldier::kGiveUpFirst);
    ASSERT_TRUE(hub->GetGiveUpDlg()->IsActive());
    // Mode 1 is the requester's popup, opened from the progress page; the commission page opens
    // the same popup in mode 0. The mode decides which opcode and state the confirm button sends.
    EXPECT_EQ(hub->GetGiveUpDlg()->GetMode(), 1);
    Click(*hub->GetGiveUpDlg(), CUIHonorSoldierGiveUpDlg::kConfirm);
    sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().opcode, 0x1A3Bu);
    EXPECT_EQ(sent.back().body, (Bytes{1, 0, 0, 0, 6, 0, 0, 0}));
    // A progress notice for an unknown contract changes nothing and asks nothing.
    Answer(0x1A3F, kit::AsVector(kit::LeBytes().I32(99).I32(3).Str()));
    EXPECT_TRUE(Sent().empty());
}

// The mercenary's own side of the contracts: which buttons a row shows depends on its state, and
// each button sends the row's number.
TEST_F(MercenaryWindows, CommissionRowsShowTheirButtonsAndUnknownNoticesChangeNothing) {
    CUIHonorCommissionSoldier* page = hub->GetCommissionPage();
    ASSERT_NE(page, nullptr);
    ui.OpenWindow(CUIHonorWindow::kWindowId, 0);
    hub->SelectPage(CUIHonorWindow::kCommissionPage);
    // Nothing was read since the opening, so the log holds both steps: the window first asks for
    // 0x1A30 and 0x1464 as it opens, then the selected page asks for 0x1A3D.
    EXPECT_EQ(SentOpcodes(), (std::vector<uint32_t>{0x1A30, 0x1464, 0x1A3D}));
    // Number 11 is in state 6 and number 12 in state 2. State 6 shows the remove button in place
    // of the state control; state 2 does the opposite.
    kit::CommissionRowBytes a{11, 0, 6, "FirstA", "SecondA", "GA"};
    kit::CommissionRowBytes b{12, 0, 2, "FirstB", "SecondB", "GB"};
    // A count above three copies three rows.
    Answer(0x1A3D, kit::CommissionListAnswer(0, 9, {a, b}));
    EXPECT_TRUE(Visible(*page, CUIHonorCommissionSoldier::kRemoveFirst));
    EXPECT_FALSE(Visible(*page, CUIHonorCommissionSoldier::kStateFirst));
    EXPECT_TRUE(Visible(*page, CUIHonorCommissionSoldier::kStateFirst + 1));
    EXPECT_FALSE(Visible(*page, CUIHonorCommissionSoldier::kRemoveFirst + 1));
    // The body names two rows, so the third stays empty and offers no button.
    EXPECT_FALSE(Visible(*page, CUIHonorCommissionSoldier::kGiveUpFirst + 2));
    EXPECT_EQ(TextOf(*page, CUIHonorCommissionSoldier::kSecondNameFirst + 1), "SecondB");
    Sent();
    Lines();
    // No row has number 99, so the notice must leave both the request log and the text lines
    // empty.
    Answer(0x1A3C, kit::AsVector(kit::LeBytes().I32(99).I32(6).Str()));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Lines().empty());
    // The remove button asks once.
    Click(*page, CUIHonorCommissionSoldier::kRemoveFirst);
    Click(*page, CUIHonorCommissionSoldier::kRemoveFirst);
    auto sent = Sent();
    // Two clicks with no answer between them give one request; the second is held back while the
    // first is pending.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1A42u);
    EXPECT_EQ(sent[0].body, (Bytes{11, 0, 0, 0}));
    // The give-up button opens the popup in the mercenary's mode; its confirm sends 0x1A3E {id, 3}.
    Click(*page, CUIHonorCommissionSoldier::kGiveUpFirst + 1);
    CUIHonorSoldierGiveUpDlg* giveUp = hub->GetGiveUpDlg();
    ASSERT_TRUE(giveUp->IsActive());
    EXPECT_EQ(giveUp->GetMode(), 0);
    Click(*giveUp, CUIHonorSoldierGiveUpDlg::kConfirm);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1A3Eu);
    // Row 1 has number 12, which goes out with state 3. On the requester's side the same popup
    // sends 0x1A3B with 6.
    EXPECT_EQ(sent[0].body, (Bytes{12, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_FALSE(giveUp->IsActive());
}

// ---------------------------------------------------------------- rankings

TEST_F(MercenaryWindows, KillRankingIsAskedOnceAndPagedLocally) {
    // The key is set first, because selecting the page opens the window and sends the request that
    // carries it.
    ranking->SetNpc(EntityKey(0x50016, 9));
    ranking->SelectPage(CUIHonorMngRanking::kKillPage);
    ASSERT_TRUE(ui.IsWindowOpen(CUIHonorMngRanking::kWindowId));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1462u);
    EXPECT_EQ(sent[0].body, (Bytes{0x16, 0, 5, 0, 9, 0, 0, 0}));
    CUIHonorKillRankingDlg* kill = ranking->GetKillPage();
    // Ten rows make a page: 11 rows need two pages. The count stays between one and ten pages, so
    // 1000 gives ten, and both 0 and -5 give one.
    for (auto [total, pages] : {std::pair{0, 1}, {10, 1}, {11, 2}, {100, 10}, {1000, 10}, {-5, 1}}) {
        Answer(0x1462, kit::KillRankingAnswer(0, total, {{1, "Top", "G", 3, 55}}));
        EXPECT_EQ(kill->GetPageCount(), pages) << total;
    }
    // The one row of the answer is shown whatever total was announced with it; the row below it
    // stays empty.
    EXPECT_EQ(TextOf(*kill, CUIHonorKillRankingDlg::kNameFirst), "Top");
    EXPECT_EQ(TextOf(*kill, CUIHonorKillRankingDlg::kValueFirst), "55");
    EXPECT_EQ(TextOf(*kill, CUIHonorKillRankingDlg::kNameFirst + 1), "");
    EXPECT_TRUE(Visible(*kill, CUIHonorKillRankingDlg::kBadgeFirst));
    // Closing and opening again, or going to the mercenary page and back, asks nothing more of 0x1462.
    ui.CloseWindow(CUIHonorMngRanking::kWindowId);
    ranking->SelectPage(CUIHonorMngRanking::kKillPage);
    Click(*kill, CUIHonorKillRankingDlg::kMercenaryTab);
    EXPECT_EQ(ranking->GetCurrentPage(), ranking->GetMercenaryPage());
    Click(*ranking->GetMercenaryPage(), CUIHonorSoldierRankingDlg::kKillTab);
    // Everything since the first request is read here in one go. The only new request is the
    // mercenary page's own, so neither the reopening nor the tab change asked for the kill ranking
    // again.
    EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{0x1A31});
    Answer(0x1462, kit::KillRankingAnswer(0, 25, {}));
    Click(*kill, CUIHonorKillRankingDlg::kLast);
    // This page counts from 1: 25 rows make three pages and the last is 3. The soldier list and
    // the mercenary ranking count from 0.
    EXPECT_EQ(kill->GetPage(), 3);
    EXPECT_FALSE(Visible(*kill, CUIHonorKillRankingDlg::kBadgeFirst));
    EXPECT_EQ(TextOf(*kill, CUIHonorKillRankingDlg::kPageText), "3,3");
    // A failed answer is dropped, and the next opening asks again.
    Answer(0x1462, kit::KillRankingAnswer(4, 100, {}));
    // The failed answer announced 100 rows, which would make ten pages. The three from the good
    // answer before it remain.
    EXPECT_EQ(kill->GetPageCount(), 3);
    ui.CloseWindow(CUIHonorMngRanking::kWindowId);
    ranking->SelectPage(CUIHonorMngRanking::kKillPage);
    EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{0x1462});
}

TEST_F(MercenaryWindows, MercenaryRankingPagesAndAsksAgainAfterAFailure) {
    ranking->SelectPage(CUIHonorMngRanking::kMercenaryPage);
    EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{0x1A31});
    CUIHonorSoldierRankingDlg* page = ranking->GetMercenaryPage();
    std::vector<kit::MercenaryRankBytes> rows;
    // Fifty rows, ranks 1 to 50 with names M0 to M49, so the name shows the row's index and the
    // rank is one more.
    for (int i = 0; i < 50; ++i) rows.push_back({uint8_t(i + 1), "M" + std::to_string(i), "G", 0, 100 - i});
    // Pages hold ten rows and count from 0: 25 rows end on page 2, 20 on page 1. A count of 200 is
    // held to the fifty rows of the answer, so the last page is 4. It comes last because the
    // checks below need the full fifty.
    for (auto [count, last] : {std::pair{25, 2}, {20, 1}, {0, 0}, {200, 4}}) {
        Answer(0x1A31, kit::MercenaryRankingAnswer(0, uint8_t(count), rows));
        EXPECT_EQ(page->GetLastPage(), last) << count;
    }
    EXPECT_EQ(TextOf(*page, CUIHonorSoldierRankingDlg::kNameFirst), "M0");
    EXPECT_TRUE(Visible(*page, CUIHonorSoldierRankingDlg::kBadgeFirst + 9));
    Click(*page, CUIHonorSoldierRankingDlg::kLast);
    // Page 4 starts at index 4 * 10 = 40, and its tenth row has rank 50.
    EXPECT_EQ(TextOf(*page, CUIHonorSoldierRankingDlg::kNameFirst), "M40");
    // The first page shows badges down to its tenth row, while rank 41 at the top of this page has
    // none.
    EXPECT_FALSE(Visible(*page, CUIHonorSoldierRankingDlg::kBadgeFirst));
    EXPECT_EQ(TextOf(*page, CUIHonorSoldierRankingDlg::kRankFirst + 9), "50");
    EXPECT_EQ(page->GetRow(50).rank, 0);  // rows past the answer's fifty stay empty
    // A failed answer lets the next opening ask again.
    Answer(0x1A31, kit::MercenaryRankingAnswer(4, 0, {}));
    EXPECT_FALSE(page->WasRequested());
    ui.CloseWindow(CUIHonorMngRanking::kWindowId);
    ranking->SelectPage(CUIHonorMngRanking::kMercenaryPage);
    EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{0x1A31});
}

}  // namespace

namespace {

// In the client's full registration no earlier kind shadows a mercenary opcode: each keeps its own
// packer and handler.
TEST(MercenaryProtocols, EveryMercenaryOpcodeKeepsItsOwnKindInTheFullRegistration) {
    // Compares two registries: one filled as the client does it, the other with just the two honor
    // registrations. The packer and handler found under an opcode must be the same functions in
    // both, otherwise another kind has taken the opcode over.
    CDisposer all{0, 20000};
    RegisterAllProtocols(all);
    CDisposer own{0, 20000};
    RegisterHonorSoldierProtocols(own);
    RegisterHonorRewardProtocols(own);
    for (uint32_t opcode = 0x1A31; opcode <= 0x1A42; ++opcode) {
        CProtocol* mine = own.FindProtocol(opcode);
        // Opcodes that the honor registrations leave out have nothing to compare with and are
        // passed over.
        if (!mine) continue;  // 0x1A34
        CProtocol* there = all.FindProtocol(opcode);
        // Fatal, since the next lines read through the pointer.
        ASSERT_NE(there, nullptr) << std::hex << opcode;
        EXPECT_EQ(there->pack, mine->pack) << std::hex << opcode;
        EXPECT_EQ(there->unpack, mine->unpack) << std::hex << opcode;
    }
    // The kill ranking's opcode lies outside the range of the loop, so it is compared separately.
    EXPECT_EQ(all.FindProtocol(0x1462)->pack, own.FindProtocol(0x1462)->pack);
    EXPECT_EQ(all.FindProtocol(0x1462)->unpack, own.FindProtocol(0x1462)->unpack);
}

}  // namespace
