#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Guild/UINpcGuildWareHouseMgr.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/Inventory/UIBank_SecretNumAdjustment.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Interface/UIControlBase.h"
#include "Interface3/NpcService/UINpcMenu.h"
#include "Network/BankPinMessages.h"
#include "Network/HonorRewardMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/SiegeStateMessages.h"
#include "quest/SiegeCastleTable.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/AppearanceNoticeMessages.h"
#include "Interface3/Chat/PlayerFindMgr.h"
#include "Guild/GuildDataManager.h"
#include "Network/WindowFeedMessages.h"
#include "EntityManager/EnviornmentSystem.h"
#include "Interface3/MainInterface/UIAssassinKillPoint.h"
#include "Interface3/PvpDungeon/UIHonorKillRankingDlg.h"
#include "Interface3/PvpDungeon/UIHonorMngRanking.h"
#include "Interface3/PvpDungeon/UIRobber.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/StatusHudProtocols.h"
#include "app/state/ContentsManager.h"
#include "app/state/LoginSteps.h"
#include "Interface3/Quest/UIQuestLevelNotyDlg.h"
#include "Interface3/Quest/UIQuestLevelNotyDlg2.h"
#include "support/ClientProcess.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// 0x1813 / 0x1814 from their offset table: sequence, key, reason, signed amount, new value.
std::vector<uint8_t> ChangeBody(const EntityKey& key, uint8_t reason, int32_t amount, int32_t value) {
    kit::LeBytes b;
    b.U32(7).U32(key.type).U32(key.id).U8(reason).U32(uint32_t(amount)).U32(uint32_t(value));
    return kit::BodyOf(b);
}

// 0x180A: sequence, key, level, stat points, skill points, 2 bytes, life, max life, mana, max mana.
std::vector<uint8_t> LevelBody(const EntityKey& key, int32_t level, int32_t statPoints) {
    kit::LeBytes b;
    b.U32(9).U32(key.type).U32(key.id).U32(uint32_t(level)).U32(uint32_t(statPoints)).U16(4).U16(0);
    b.U32(500).U32(600).U32(70).U32(80);
    return kit::BodyOf(b);
}

class CharacterStatusMessages : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).At(50, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        SetGameStarted(true);
    }
    void TearDown() override {
        SetGameStarted(false);
        g_pPlayerEntity = nullptr;
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) {
        return kit::DispatchBody(core, opcode, body);
    }
    bool Posted(const std::string& text) const {
        return std::any_of(chat.lines.begin(), chat.lines.end(), [&](const auto& l) { return l.text == text; });
    }
    void Connect() { ASSERT_TRUE(kit::ConnectToDouble(core, server)); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        server.WaitForFrames(count, count ? kit::kSentFramesWaitMs : 150);
        return server.Received();
    }

    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{1208, 1209, 1210, 1213, 4102, 4103, 9156, 9700, 9701, 9702, 9704, 2916, 2906, 70402, 70405,
                         1931014, 2901, 2913, 2914, 2915, 2903, 2904, 106, 1905005, 1905006, 1905010, 5036, 8012,
                         1905011, 86, 2924, 7402, 8601, 4317, 4318, 4328, 7807, 70404};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    kit::BugReportRecorder reports;
    CPlayer* local = nullptr;
    CPlayer* other = nullptr;
};

TEST_F(CharacterStatusMessages, StatusRecordsReachThePlayerAndTheStatusPage) {
    auto* sheet = new CCharacterWindowManager(&ui);
    ui.AddWindow(sheet);
    std::vector<uint8_t> record(192, 0);
    record[52] = 0x2C, record[53] = 0x01;    // maximum life 300 in the status block
    record[176] = 5;                         // unspent stat points
    const int16_t base[6] = {11, 12, 13, 14, 15, 16};  // b0..b5: ids 0, 3, 2, 4, 1, 5
    for (int i = 0; i < 6; ++i) record[180 + 2 * i] = uint8_t(base[i]);
    EXPECT_EQ(Dispatch(kCharStatusOpcode, record), 0);
    EXPECT_EQ(local->GetStatus()->statPoints, 5);
    EXPECT_EQ(sheet->GetBaseStats().statPoints, 5);
    EXPECT_EQ(sheet->GetStatSheet().GetStat(3), 12);
    EXPECT_EQ(sheet->GetStatSheet().GetStat(1), 15);
    EXPECT_EQ(sheet->GetStatSheet().GetStat(2), 13);

    // The refresh applies only with result 0.
    std::vector<uint8_t> refresh(1, 1);
    refresh.insert(refresh.end(), record.begin(), record.end());
    refresh[1 + 176] = 9;
    EXPECT_EQ(Dispatch(kCharStatusRefreshOpcode, refresh), 0);
    EXPECT_EQ(local->GetStatus()->statPoints, 5);
    refresh[0] = 0;
    EXPECT_EQ(Dispatch(kCharStatusRefreshOpcode, refresh), 0);
    EXPECT_EQ(local->GetStatus()->statPoints, 9);

    // A short record fails with the short-body report and changes nothing.
    record.resize(100);
    EXPECT_EQ(Dispatch(kCharStatusOpcode, record), 0);
    EXPECT_EQ(local->GetStatus()->statPoints, 9);
    EXPECT_EQ(reports.Reports().size(), 1u);
}

TEST_F(CharacterStatusMessages, LifeAndManaChangesPrintTheirLinesAndOnlySomeReasonsKill) {
    EXPECT_EQ(Dispatch(kLifeChangeOpcode, ChangeBody(local->key, 1, -1234, 40)), 0);
    EXPECT_TRUE(Posted("T1208 -1,234 T1210"));
    EXPECT_EQ(local->GetLife(), 40);
    EXPECT_EQ(Dispatch(kLifeChangeOpcode, ChangeBody(local->key, 4, 25, 65)), 0);
    EXPECT_TRUE(Posted("T1213 T4102 +25 T4103"));

    // Reason 3 lowers life to 0 without the dying state; reasons 5-7 send it.
    EXPECT_EQ(Dispatch(kLifeChangeOpcode, ChangeBody(other->key, 3, -100, 0)), 0);
    EXPECT_EQ(other->GetLife(), 0);
    EXPECT_EQ(other->GetState(), 0x60006u);
    other->SetLife(50);
    EXPECT_EQ(Dispatch(kLifeChangeOpcode, ChangeBody(other->key, 5, -50, 0)), 0);
    EXPECT_EQ(other->GetState(), 0x80001u);

    // A dead entity takes no change; another player's change prints nothing.
    const size_t lines = chat.lines.size();
    EXPECT_EQ(Dispatch(kManaChangeOpcode, ChangeBody(other->key, 1, 10, 99)), 0);
    EXPECT_NE(other->GetMana(), 99);
    EXPECT_EQ(chat.lines.size(), lines);
}

TEST_F(CharacterStatusMessages, LifeManaNoticeReportsNegativeValuesAndSendsOneDyingState) {
    kit::LeBytes b;
    b.U32(3).U8(0).U32(other->key.type).U32(other->key.id).U32(0).U32(200).U32(uint32_t(-5)).U32(90);
    EXPECT_EQ(Dispatch(kLifeManaOpcode, kit::BodyOf(b)), 0);
    EXPECT_EQ(other->GetMaxLife(), 200);
    EXPECT_EQ(other->GetState(), 0x80001u);
    // (The dying state of an entity without a model adds its own report.)
    std::vector<kit::BugReportRecorder::Report> sent;
    for (const auto& r : reports.Reports())
        if (r.subject == "error lifemana") sent.push_back(r);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, 33);
    EXPECT_NE(sent[0].body.find("hp:0, maxhp:200, mp:-5, maxmp:90"), std::string::npos);
    // Already dying: the values stay and no second state change is asked for.
    kit::LeBytes again;
    again.U32(4).U8(0).U32(other->key.type).U32(other->key.id).U32(0).U32(300).U32(1).U32(1);
    EXPECT_EQ(Dispatch(kLifeManaOpcode, kit::BodyOf(again)), 0);
    EXPECT_EQ(other->GetMaxLife(), 200);
    EXPECT_EQ(other->GetState(), 0x80001u);
}

TEST_F(CharacterStatusMessages, LevelNoticesOpenTheirWindows) {
    // The notices open only with their layouts (37 and 39 controls).
    kit::TempDataRoot root;
    for (auto [file, count] : {std::pair{"levelup.ui", 37}, std::pair{"levelup_c.ui", 39}}) {
        kit::UiLayoutFile layout;
        for (int i = 0; i < count; ++i) layout.controls.push_back(kit::LayoutControl(i < 3 ? 10 : 1, 0, 0, 8, 8));
        root.WriteFile(std::string("bitmaps/interface4/ui/") + file, layout.Bytes());
    }
    auto* notice = new CUIQuestLevelNotyDlg(&ui);
    auto* conqueror = new CUIQuestLevelNotyDlg2(&ui);
    ui.AddWindow(notice);
    ui.AddWindow(conqueror);
    EXPECT_EQ(Dispatch(kCharLevelOpcode, LevelBody(local->key, 120, 3)), 0);
    EXPECT_TRUE(Posted("T9156"));  // text 9156 with {0} = 5 (the test text has no field)
    EXPECT_TRUE(ui.IsWindowOpen(570));
    EXPECT_FALSE(ui.IsWindowOpen(464));
    EXPECT_EQ(conqueror->level, 5);  // counted from 115 without the tier flag
    EXPECT_EQ(local->GetStatus()->level, 115);
    EXPECT_EQ(local->GetMaxLife(), 600);

    ui.CloseWindow(570);
    local->GetStatus()->statPoints = 1;
    EXPECT_EQ(Dispatch(kCharLevelOpcode, LevelBody(local->key, 115, 4)), 0);
    EXPECT_TRUE(Posted("[115] T9700"));
    EXPECT_TRUE(Posted("T9701 3T9702"));
    EXPECT_TRUE(ui.IsWindowOpen(464));
    EXPECT_FALSE(ui.IsWindowOpen(570));
    EXPECT_EQ(local->GetStatus()->skillPoints, 4);

    // Another player's level changes its record, never the local windows.
    ui.CloseWindow(464);
    EXPECT_EQ(Dispatch(kCharLevelOpcode, LevelBody(other->key, 60, 0)), 0);
    EXPECT_EQ(other->GetStatus()->level, 60);
    EXPECT_FALSE(ui.IsWindowOpen(464));
}

TEST_F(CharacterStatusMessages, LevelNoticeCountsGainedPointsAcrossTheWholeRange) {
    // The server's count is any 32-bit value; the block holds 16 bits: the line is their true difference.
    struct Case {
        int32_t sent;
        int16_t held;
        const char* line;
    };
    for (const Case& c : {Case{INT32_MIN, 32767, "T9701 -2147516415T9702"}, Case{INT32_MAX, -32768, "T9701 2147516415T9702"},
                          Case{INT32_MIN, 0, "T9701 -2147483648T9702"}, Case{7, 7, "T9701 0T9702"}}) {
        chat.lines.clear();
        local->GetStatus()->statPoints = c.held;
        EXPECT_EQ(Dispatch(kCharLevelOpcode, LevelBody(local->key, 30, c.sent)), 0);
        EXPECT_TRUE(Posted(c.line)) << c.sent << " " << c.held;
        EXPECT_EQ(local->GetStatus()->statPoints, int16_t(c.sent));
    }
}

TEST_F(CharacterStatusMessages, ExperienceRecoveryOfferAndItsAnswer) {
    kit::LeBytes none;
    none.U32(0).U32(0).F32(1.5f).U32(0).U32(0);
    local->lostExperience[0] = 77;
    EXPECT_EQ(Dispatch(kExpRecoveryInfoOpcode, kit::BodyOf(none)), 0);
    EXPECT_EQ(local->lostExperience[0], 0u);
    EXPECT_TRUE(Posted("T2916"));

    kit::TempDataRoot root;
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    auto* menu = new CUINpcMenu(&ui);
    ui.AddWindow(menu);
    kit::LeBytes offer;
    offer.U32(1000).U32(0).F32(2.5f).U32(8).U32(9);
    EXPECT_EQ(Dispatch(kExpRecoveryInfoOpcode, kit::BodyOf(offer)), 0);
    EXPECT_EQ(local->lostExperience[0], 1000u);
    EXPECT_EQ(local->expRecoveryValues[1], 9u);
    EXPECT_TRUE(boxes.HasBoxOfKind(kExpRecoveryBoxKind));
    // The question stands whole centred across with its top a quarter down, its buttons inside it.
    const CUIMsgBox* box = boxes.FindBoxByKind(kExpRecoveryBoxKind);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetX(), (CUIBase::GetScreenWidth() - box->GetWidth()) / 2);
    EXPECT_EQ(box->GetY(), CUIBase::GetScreenHeight() / 4);
    for (int button : {0, 1}) {
        const CUIControlBase* control = box->GetControl(button);
        ASSERT_NE(control, nullptr);
        EXPECT_GE(control->GetY(), box->GetY());
        EXPECT_LE(control->GetY() + control->GetHeight(), box->GetY() + box->GetHeight());
    }

    // Without the reserved cost the cost is -1 per point: never sent, text 2906.
    Connect();
    EXPECT_NE(SendExpRecovery(EntityKey(0x20001, 4)), 0);
    EXPECT_TRUE(Posted("T2906"));
    EXPECT_TRUE(Sent(0).empty());

    kit::LeBytes answer;
    answer.U8(0).U32(500).U32(0).U32(1234).U32(0);
    EXPECT_EQ(Dispatch(kExpRecoveryOpcode, kit::BodyOf(answer)), 0);
    EXPECT_EQ(local->GetStatus()->money, 1234);
    EXPECT_EQ(local->GetStatus()->experience, 500);
}

TEST_F(CharacterStatusMessages, ClassGaugeAndShortBodies) {
    EXPECT_EQ(local->classGaugeMax, 1000);
    kit::LeBytes gauge;
    gauge.U32(40).U32(800);
    EXPECT_EQ(Dispatch(kClassGaugeOpcode, kit::BodyOf(gauge)), 0);
    EXPECT_EQ(local->classGauge, 40);
    EXPECT_EQ(local->classGaugeMax, 800);
    for (uint32_t op : {kLifeManaOpcode, kLifeChangeOpcode, kManaChangeOpcode, kCharLevelOpcode, kExpRecoveryOpcode,
                        kExpRecoveryItemOpcode, kClassGaugeOpcode, kExpRecoveryInfoOpcode})
        EXPECT_EQ(Dispatch(op, std::vector<uint8_t>(3, 0)), 0) << std::hex << op;
    EXPECT_EQ(local->classGauge, 40);
}

// ---- bank PIN ----

class BankPinMessages : public CharacterStatusMessages {
protected:
    void SetUp() override {
        CharacterStatusMessages::SetUp();
        // The PIN window's three controls: cancel, the edit box, OK.
        kit::UiLayoutFile file;
        file.width = 240;
        file.height = 120;
        file.controls.push_back(kit::LayoutControlWithId(0, 2, 40, 84, 70, 22));
        file.controls.push_back(kit::LayoutControlWithId(7, 3, 40, 44, 160, 18));
        file.controls.push_back(kit::LayoutControlWithId(0, 4, 130, 84, 70, 22));
        root.WriteFile("bitmaps/interface4/ui/07_Pass.ui", file.Bytes());
        pin = new CUIBank_SecretNum(&ui);
        ui.AddWindow(pin);
        pin->npcKey = EntityKey(0x20005, 77);
    }
    CUIControlEditBox* Edit() const { return dynamic_cast<CUIControlEditBox*>(pin->GetControl(CUIBank_SecretNum::kPinEdit)); }
    std::string EditText() const {
        char buffer[1024] = {};
        if (Edit()) Edit()->GetText(buffer);
        return buffer;
    }
    void Click(int control) {
        CUIControlBase* c = pin->GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + 5, c->GetY() + 5);
        pin->OnLButtonDown();
        pin->OnLButtonUp();
    }
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CUIBank_SecretNum* pin = nullptr;
};

// The window is laid out from its three controls; the typed PIN (at most 30 characters) leaves only as
// its digest, with the PIN kind, and the edit box keeps nothing of it.
TEST_F(BankPinMessages, TheOkButtonSendsTheTypedPinAndCancelCloses) {
    ASSERT_TRUE(pin->IsLaidOut());
    ASSERT_NE(Edit(), nullptr);
    ASSERT_NE(Edit()->GetInput(), nullptr);
    EXPECT_TRUE(Edit()->GetInput()->IsPassword());
    Connect();
    pin->purpose = CUIBank_SecretNum::kOpenWarehouse;
    pin->pinKind = CUIBank_SecretNum::kWarehousePin;
    ui.OpenWindow(CUIBank_SecretNum::kWindowId, 0);
    Edit()->SetText("1234");
    Click(CUIBank_SecretNum::kPinEdit);  // the edit box sends nothing
    Click(CUIBank_SecretNum::kOk);
    EXPECT_EQ(EditText(), "");
    EXPECT_TRUE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));  // open until the answer
    Edit()->SetText(std::string(45, 'a').c_str());
    Click(CUIBank_SecretNum::kOk);
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    std::vector<uint8_t> check(42, 0);
    check[0] = 0;
    std::memcpy(check.data() + 1, "81DC9BDB52D04DC20036DBD8313ED055", 32);
    EXPECT_EQ(frames[0].opcode, kBankPinCheckOpcode);
    EXPECT_EQ(frames[0].body, check);
    char thirty[kPinDigestField];
    BankPinDigest(std::string(30, 'a'), thirty);  // the box takes 30 characters
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frames[1].body.data() + 1)), thirty);

    Click(CUIBank_SecretNum::kCancel);
    EXPECT_FALSE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
}

// Closing empties the edit box and forgets the failures; the banker must stay within 1000 units,
// except on the remote bank item's road, which has no banker.
TEST_F(BankPinMessages, ClosingResetsAndTheBankerMustStayNear) {
    ui.OpenWindow(CUIBank_SecretNum::kWindowId, 0);
    Edit()->SetText("99");
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {36}), 0);
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {36}), 0);
    ui.CloseWindow(CUIBank_SecretNum::kWindowId);
    EXPECT_EQ(EditText(), "");
    ui.OpenWindow(CUIBank_SecretNum::kWindowId, 0);
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {36}), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));  // the count began again

    EXPECT_FALSE(pin->IsBankerInRange());  // no such NPC in the scene
    pin->npcKey = other->key;              // 50 units away
    EXPECT_TRUE(pin->IsBankerInRange());
    other->position.x = 1000.5f;
    EXPECT_FALSE(pin->IsBankerInRange());
    // The remote road opens the window with parameter 1: no banker, and the window stays.
    pin->SetRemoteItem(nullptr);
    ui.CloseWindow(CUIBank_SecretNum::kWindowId);
    ui.OpenWindow(CUIBank_SecretNum::kWindowId, 1);
    pin->Update(0.1f);
    EXPECT_FALSE(pin->IsBankerInRange());
    EXPECT_TRUE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    EXPECT_EQ(pin->pinKind, CUIBank_SecretNum::kBankPin);
}

// A layout without exactly three controls leaves the window closed for good.
TEST_F(BankPinMessages, AWrongLayoutIsNotOpenable) {
    kit::UiLayoutFile file;
    file.controls.push_back(kit::LayoutControlWithId(0, 2, 0, 0, 10, 10));
    root.WriteFile("bitmaps/interface4/ui/07_Pass.ui", file.Bytes());
    CUIBank_SecretNum broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
}

TEST_F(BankPinMessages, TheDigestGoesOutInUpperCaseHexAndThePinIsWiped) {
    char digest[kPinDigestField];
    BankPinDigest("1234", digest);
    EXPECT_STREQ(digest, "81DC9BDB52D04DC20036DBD8313ED055");  // MD5 of "1234"

    Connect();
    std::string typed = "1234";
    EXPECT_EQ(SendBankPinCheck(CUIBank_SecretNum::kBankPin, typed), 0);
    EXPECT_TRUE(typed.empty());
    std::string changed = "0000";
    EXPECT_EQ(SendBankPinChange(2, 1, changed), 0);
    EXPECT_TRUE(changed.empty());
    auto frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, kBankPinCheckOpcode);
    std::vector<uint8_t> check(42, 0);
    check[0] = 1;
    std::memcpy(check.data() + 1, "81DC9BDB52D04DC20036DBD8313ED055", 32);
    EXPECT_EQ(frames[0].body, check);
    EXPECT_EQ(frames[1].opcode, kBankPinChangeOpcode);
    ASSERT_EQ(frames[1].body.size(), 43u);
    EXPECT_EQ(frames[1].body[0], 2);
    EXPECT_EQ(frames[1].body[1], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(frames[1].body.data() + 2), 32),
              "4A7D1ED414474E4033AC29CCB8653D9B");  // MD5 of "0000"
}

TEST_F(BankPinMessages, ThreeWrongPinsCloseTheWindow) {
    ui.OpenWindow(CUIBank_SecretNum::kWindowId, 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {36}), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    EXPECT_TRUE(Posted("T70404[36]"));
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {5}), 0);  // other errors do not count
    EXPECT_TRUE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {36}), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    EXPECT_TRUE(Posted("T70405"));
}

TEST_F(BankPinMessages, AnAcceptedPinOpensTheBankOnce) {
    auto* banker = new CUINpcBanker(&ui);
    ui.AddWindow(banker);
    Connect();
    pin->purpose = CUIBank_SecretNum::kOpenBank;
    ui.OpenWindow(CUIBank_SecretNum::kWindowId, 0);
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {0}), 0);
    EXPECT_TRUE(banker->requestPending);
    EXPECT_FALSE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    // The sent mark holds: a second accepted answer sends nothing more; the PIN window closes.
    ui.OpenWindow(CUIBank_SecretNum::kWindowId, 0);
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {0}), 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D2Au);
    const std::vector<uint8_t> open = {0x05, 0x00, 0x02, 0x00, 77, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(frames[0].body.begin(), frames[0].body.begin() + 9), open);
}

TEST_F(BankPinMessages, PurposesAndTheChangeAnswer) {
    auto* warehouse = new CUINpcGuildWareHouseMgr(&ui);
    // The change window's eight controls: title, close, OK, cancel, two check boxes, two edit boxes.
    kit::UiLayoutFile change;
    for (int type : {0, 0, 0, 0, 5, 5, 7, 7}) change.controls.push_back(kit::LayoutControlWithId(type, 2 + int(change.controls.size()), 0, 0, 10, 10));
    root.WriteFile("bitmaps/interface4/ui/07_Pass_Pass.ui", change.Bytes());
    auto* adjust = new CUIBank_SecretNumAdjustment(&ui);
    ui.AddWindow(warehouse);
    ui.AddWindow(adjust);
    pin->purpose = CUIBank_SecretNum::kOpenWarehouse;
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {0}), 0);
    EXPECT_TRUE(ui.IsWindowOpen(202));
    EXPECT_EQ(warehouse->GetNpc(), EntityKey(0x20005, 77));
    pin->purpose = CUIBank_SecretNum::kChangeWarehousePin;
    EXPECT_EQ(Dispatch(kBankPinCheckOpcode, {0}), 0);
    EXPECT_TRUE(ui.IsWindowOpen(321));

    pin->pinKind = CUIBank_SecretNum::kWarehousePin;
    EXPECT_EQ(Dispatch(kBankPinChangeOpcode, {0, 1}), 0);
    EXPECT_TRUE(pin->warehousePinSet);
    EXPECT_FALSE(pin->bankPinSet);
    EXPECT_TRUE(Posted("T70402"));
    EXPECT_EQ(Dispatch(kBankPinChangeOpcode, {12, 0}), 0);
    EXPECT_TRUE(pin->warehousePinSet);
    EXPECT_TRUE(Posted("[12]"));
}

// ---- NPC services, honour rewards and window feeds ----

TEST_F(CharacterStatusMessages, BankMoneyAnswersAndTheMoneyExchange) {
    auto* banker = new CUINpcBanker(&ui);
    ui.AddWindow(banker);
    banker->thirdValue = 55;
    kit::LeBytes refused;
    refused.U8(41).U64(1000).U64(9000);
    EXPECT_EQ(Dispatch(kBankMoneyInOpcode, kit::BodyOf(refused)), 0);
    EXPECT_TRUE(boxes.HasBoxOfKind(9));
    EXPECT_EQ(banker->bankMoney[0], 0);
    EXPECT_EQ(banker->thirdValue, 55);

    kit::LeBytes in;
    in.U8(0).U64(1234567).U64(9000);
    EXPECT_EQ(Dispatch(kBankMoneyInOpcode, kit::BodyOf(in)), 0);
    EXPECT_EQ(banker->bankMoney[0], 9000);
    EXPECT_EQ(banker->bankMoney[1], 9000);
    EXPECT_EQ(banker->thirdValue, 0);
    EXPECT_TRUE(Posted("1,234,567T1905005"));

    kit::LeBytes out;
    out.U8(0).U64(500).U64(8500).U64(77);
    EXPECT_EQ(Dispatch(kBankMoneyOutOpcode, kit::BodyOf(out)), 0);
    EXPECT_EQ(banker->bankMoney[0], 8500);
    EXPECT_EQ(banker->secondValue, 77);
    EXPECT_TRUE(Posted("500T1905006"));
    // Amounts at both ends of the range are told as they are.
    kit::LeBytes lowest;
    lowest.U8(0).U64(0x8000000000000000ull).U64(8500).U64(77);
    EXPECT_EQ(Dispatch(kBankMoneyOutOpcode, kit::BodyOf(lowest)), 0);
    EXPECT_TRUE(Posted("-9,223,372,036,854,775,808T1905006"));
    kit::LeBytes highest;
    highest.U8(0).U64(0x7FFFFFFFFFFFFFFFull).U64(8500).U64(77);
    EXPECT_EQ(Dispatch(kBankMoneyOutOpcode, kit::BodyOf(highest)), 0);
    EXPECT_TRUE(Posted("9,223,372,036,854,775,807T1905006"));

    // A refused exchange tells the wait in minutes and seconds.
    kit::LeBytes wait;
    wait.U8(3).I32(125).I32(0);
    EXPECT_EQ(Dispatch(kMoneyExchangeOpcode, kit::BodyOf(wait)), 0);
    EXPECT_TRUE(Posted("T1905010 2 T5036 5 T8012 T1905011"));
}

// The money boxes send the bank window's NPC with its money-in or money-out amount; the recovery item's
// box sends the item's place, and without the item nothing.
TEST_F(CharacterStatusMessages, TheMoneyAndRecoveryItemBoxesSendTheirRequests) {
    auto* banker = new CUINpcBanker(&ui);
    ui.AddWindow(banker);
    banker->SetNpc(EntityKey(0x20005, 9));
    banker->thirdValue = 0x100000002;
    banker->secondValue = 7;
    CWeaponScript script;
    auto* item = new NuvorItem(NuvorID2(0x280001, 44), &script);
    ASSERT_TRUE(local->GetItemSlotManager()->SetItem(1, 5, item, nullptr));
    Connect();
    auto answer = [&](int kind, int v1, int v2, int result) {
        CUIMsgBox* box = boxes.ShowMsgBox(0, kind, v1, v2, 0, 0, 0, 0, "", true, true);
        ASSERT_NE(box, nullptr) << kind;
        box->OnResult(result);
        boxes.CloseBox(box);
    };
    answer(kBankMoneyInBoxKind, 0, 0, 2);  // cancel sends nothing
    answer(kBankMoneyInBoxKind, 0, 0, 1);
    answer(kBankMoneyOutBoxKind, 0, 0, 1);
    answer(kExpRecoveryItemBoxKind, 0x280001, 45, 1);  // no such item
    answer(kExpRecoveryItemBoxKind, 0x280001, 44, 1);
    auto frames = Sent(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].opcode, kBankMoneyInOpcode);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{5, 0, 2, 0, 9, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(frames[1].opcode, kBankMoneyOutOpcode);
    EXPECT_EQ(frames[1].body, (std::vector<uint8_t>{5, 0, 2, 0, 9, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frames[2].opcode, kExpRecoveryItemOpcode);
    EXPECT_EQ(frames[2].body, (std::vector<uint8_t>{1, 0, 0x28, 0, 44, 0, 0, 0, 1, 5}));
    // Refusing the box ends the item's use with code 104; the item stays.
    answer(kExpRecoveryItemBoxKind, 0x280001, 44, 2);
    EXPECT_EQ(local->GetItemSlotManager()->FindItem(NuvorID2(0x280001, 44)), item);
}

TEST_F(CharacterStatusMessages, ServiceAnswersTable) {
    const struct {
        int result;
        const char* line;
    } attitude[] = {{0, "T86"}, {39, "T2924"}, {7, "T7402"}};
    for (const auto& row : attitude) {
        EXPECT_EQ(Dispatch(kChangeAttitudeOpcode, {uint8_t(row.result)}), 0);
        EXPECT_TRUE(Posted(row.line)) << row.result;
    }
    // The keep-alive echo sends the value back.
    Connect();
    kit::LeBytes echo;
    echo.U32(0xA1B2C3D4).U32(0);
    EXPECT_EQ(Dispatch(kEchoOpcode, kit::BodyOf(echo)), 0);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kEchoOpcode);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1}));
    // The game clock sets the environment's time.
    EnviornmentSystemClass environment;
    EXPECT_EQ(Dispatch(kGameClockOpcode, {7, 8, 9}), 0);
    EXPECT_EQ(environment.hour, 7);
    EXPECT_EQ(environment.minute, 8);
}

TEST_F(CharacterStatusMessages, HonorRankingRobberAndKillFeeds) {
    auto* ranking = new CUIHonorMngRanking(&ui);
    auto* robber = new CUIRobber(&ui);
    auto* kills = new CUIAssassinKillPoint(&ui);
    ui.AddWindow(ranking);
    ui.AddWindow(robber);
    ui.AddWindow(kills);
    CUIHonorKillRankingDlg* killRanking = ranking->GetKillPage();
    std::vector<uint8_t> rank(4805, 0);
    EXPECT_EQ(Dispatch(kHonorKillRankingOpcode, rank), 0);
    EXPECT_EQ(killRanking->GetPageCount(), 1);  // count 0 shows one empty page
    rank[1] = 25;
    EXPECT_EQ(Dispatch(kHonorKillRankingOpcode, rank), 0);
    EXPECT_EQ(killRanking->GetPageCount(), 3);
    EXPECT_EQ(killRanking->GetPage(), 1);

    // The robber window needs content switch 184; a thief's result starts the reel's stop.
    std::vector<uint8_t> info(196, 0);
    info[9] = 2;
    EXPECT_EQ(Dispatch(kRobberInfoOpcode, info), 0);
    EXPECT_EQ(robber->hasStealResult, 0);
    contents.RegisterContent(184, 1, TAG_0_0_0_0, -1);
    EXPECT_EQ(Dispatch(kRobberInfoOpcode, info), 0);
    EXPECT_EQ(robber->hasStealResult, 1);
    EXPECT_EQ(robber->targetPicture, 3);
    EXPECT_EQ(std::vector<uint8_t>(robber->stealResult, robber->stealResult + 196), info);

    // The kill list, hand-written: grade 2 stored; grade 4 and a zero value are not.
    const std::string list = kit::LeBytes()
                                 .U8(2).I32(77).I32(5).I32(6)
                                 .U8(4).I32(78).I32(1).I32(1)
                                 .U8(1).I32(79).I32(0).I32(3);
    ASSERT_EQ(list.size(), 39u);
    EXPECT_EQ(Dispatch(kMsg1312Opcode, std::vector<uint8_t>(list.begin(), list.end())), 0);
    EXPECT_EQ(kills->GetKillGrade(77), 2);
    EXPECT_EQ(kills->GetKillGrade(78), 0);
    EXPECT_EQ(kills->GetKillGrade(79), 0);
    EXPECT_EQ(Dispatch(kMsg1311Opcode, std::vector<uint8_t>(19, 0)), 0);  // short: dropped
    EXPECT_EQ(kills->GetModeStart(), 0);
    const std::string points = kit::LeBytes().I32(5000).I32(1).I32(2).I32(3).I32(4);
    EXPECT_EQ(Dispatch(kMsg1311Opcode, std::vector<uint8_t>(points.begin(), points.end())), 0);
    EXPECT_EQ(kills->GetModeStart(), 5000);
}

TEST_F(CharacterStatusMessages, RecallQuestionAcceptedSendsTheAcceptance) {
    kit::LeBytes question;
    question.U32(0).I32(4242).Zeros(12);
    question.Text("Robin", 21);
    EXPECT_EQ(Dispatch(kRecallQuestionOpcode, kit::BodyOf(question)), 0);
    CUIMsgBox* box = boxes.FindBoxByKind(kRecallQuestionBoxKind);
    ASSERT_NE(box, nullptr);
    Connect();
    box->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1305);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x92, 0x10, 0, 0}));
}

TEST_F(CharacterStatusMessages, LoginRelationsAndMessengerLists) {
    // The road is over: the answers below send no further step.
    while (GetLoginStepCode(GetLoginStepIndex()) != 0) AdvanceLoginStepIndex();
    GuildDataManager guild;
    guild.allyGuildId = 40;
    local->SetGuildId(30);
    // At war with 11 (allied to 1) and 12; the ally 40 at war with 13 (allied to 3). A count of
    // 200 says more than the list holds: only its 20 pairs are read.
    kit::LeBytes relations;
    relations.U8(2).U32(11).I32(1).U32(12).I32(2).Zeros(18 * 8).U8(200).U32(13).I32(3).Zeros(19 * 8);
    ASSERT_EQ(relations.Size(), 322u);
    EXPECT_EQ(Dispatch(0xD10B, kit::BodyOf(relations)), 0);
    ASSERT_NE(guild.FindGuild(30), nullptr);
    EXPECT_EQ(guild.FindGuild(30)->hostileGuilds, (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(guild.FindGuild(30)->allyGuildId, 40);
    EXPECT_TRUE(guild.FindGuild(30)->relationsKnown);
    EXPECT_EQ(guild.FindGuild(11)->allyGuildId, 1);
    EXPECT_EQ(guild.FindGuild(12)->hostileGuilds, (std::vector<int32_t>{30}));
    EXPECT_EQ(guild.FindGuild(40)->hostileGuilds, (std::vector<int32_t>{13}));
    EXPECT_EQ(guild.FindGuild(40)->allyGuildId, 30);
    EXPECT_TRUE(guild.FindGuild(40)->relationsKnown);
    EXPECT_EQ(guild.FindGuild(13)->hostileGuilds, (std::vector<int32_t>{40}));
    EXPECT_TRUE(guild.IsHostileGuild(13));  // at war with the ally
    EXPECT_TRUE(guild.IsHostileGuild(1));   // the ally of a guild at war with mine

    auto* messenger = new CPlayerFindMgr(&ui);
    ui.AddWindow(messenger);
    kit::LeBytes blocks;
    blocks.U8(0).U8(2).I32(501).Text("Mallory", 21).Text("", 41).I32(502).Text("Trudy", 21).Text("", 41);
    EXPECT_EQ(Dispatch(0xD10D, kit::BodyOf(blocks)), 0);
    EXPECT_TRUE(messenger->IsBlocked(501));
    EXPECT_TRUE(messenger->IsBlocked(502));
    // A count beyond the entries the body holds blocks only what is there.
    kit::LeBytes cut;
    cut.U8(0).U8(50).I32(503);
    EXPECT_EQ(Dispatch(0xD10D, kit::BodyOf(cut)), 0);
    EXPECT_FALSE(messenger->IsBlocked(503));
    EXPECT_EQ(Dispatch(0xD10C, {8, 0}), 0);
    EXPECT_TRUE(Posted("T7807"));  // the messenger's text of result 8
    ResetLoginStepIndex();
}

TEST_F(CharacterStatusMessages, EntityEffectNeedsItsEntityAndDivorceAnswers) {
    kit::LeBytes effect;
    effect.U32(0x40001).U32(99).U8(0).U8(0);
    EXPECT_EQ(Dispatch(kEntityEffectOpcode, kit::BodyOf(effect)), 1);  // no such entity
    kit::LeBytes known;
    known.U32(other->key.type).U32(other->key.id).U8(0).U8(1);
    EXPECT_EQ(Dispatch(kEntityEffectOpcode, kit::BodyOf(known)), 0);
    EXPECT_EQ(Dispatch(kSetDivorceOpcode, {156}), 0);
    EXPECT_TRUE(Posted("T4328"));
    EXPECT_FALSE(Posted("T4317"));
    EXPECT_EQ(Dispatch(kSetDivorceOpcode, {0}), 0);
    EXPECT_TRUE(Posted("T4317"));
    EXPECT_TRUE(Posted("T4318"));
}

TEST_F(CharacterStatusMessages, SiegeNoticesNeedACastleTheSiegeDataKnows) {
    SiegeCastleTable siege(nullptr);
    kit::LeBytes add;
    add.Zeros(22).U32(3).U8(2);
    EXPECT_EQ(Dispatch(kSiegeCastleAddOpcode, kit::BodyOf(add)), 0);
    EXPECT_EQ(siege.FindCastle(3), nullptr);  // no castle definition: nothing is added
    kit::LeBytes state;
    state.I32(3).U8(0).U8(7);
    EXPECT_EQ(Dispatch(kSiegeCastleStateOpcode, kit::BodyOf(state)), 0);
    kit::LeBytes remove;
    remove.Zeros(22).U32(3);
    EXPECT_EQ(Dispatch(kSiegeCastleRemoveOpcode, kit::BodyOf(remove)), 0);
    kit::LeBytes building;
    building.U32(0x320004).U32(0x0301).U8(7);
    EXPECT_EQ(Dispatch(kSiegeBuildingStateOpcode, kit::BodyOf(building)), 0);
    EXPECT_EQ(siege.FindCastle(3), nullptr);
    EXPECT_EQ(Dispatch(kSiegeBuildingStateOpcode, std::vector<uint8_t>(8, 0)), 0);  // short: reported
    EXPECT_EQ(reports.Reports().size(), 1u);
}

}  // namespace
