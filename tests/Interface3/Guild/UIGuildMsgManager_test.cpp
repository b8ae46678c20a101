// The guild message manager (291) and its pages 292, 467 and 293 on the generated layouts, through the
// 0x21xx handlers: request bodies, pending bits and result texts, the rank, log and donation answers,
// the authority rule, the ally texts, the attack road and the broadcast wait.
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildMessage.h"
#include "Interface3/Guild/UIGuildMsgManager.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EngineReports.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/DataTableSchemas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace guildmsgtest {

constexpr uint32_t kMe = 100;
constexpr uint32_t kItemType = 0x280010;  // sample items 4020-4024 of the donation tests

// A 131-byte rank entry record as the 0x211A answer carries it.
kit::LeBytes& RankRecord(kit::LeBytes& out, const std::string& name, int level, int32_t cls, const std::string& text) {
    return out.U32(0xDEADBEEF).Text(name, 21).U8(uint8_t(level)).I32(cls).Text(text, 101);
}

class GuildMsgManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kMe).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        g_pPlayerEntity = local;
        local->SetGuildId(kMe);
        local->guildAuthority = 0xFF;
        guild.guildId = int32_t(kMe);
        guild.SetGuildName("Ours");
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        window = std::make_unique<CGuildWindowMgr3>(&ui);
        ui.AddWindow(window.get());
    }
    void TearDown() override {
        ui.RemoveWindow(window.get());
        window.reset();
        g_pPlayerEntity = nullptr;
    }
    CUIGuildMsgManager& Msg() { return window->GetMsgManager(); }
    CUIGuildMsgPage& Page(int id) { return *Msg().GetPage(id); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text);
        chat.lines.clear();
        return out;
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    // Opens the message page as the player does: window 287 activated, tab 291; the first activation
    // asks for the rank entries and the log.
    void OpenMessagePage() {
        ui.OpenWindow(CGuildWindowMgr3::kWindowId, 0);
        window->ShowPage(CGuildWindowMgr3::kMessagePage);
        const auto frames = Sent(2);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].opcode, 0x211A);
        EXPECT_EQ(frames[1].opcode, 0x211E);
    }
    bool Click(CUIBase& page, int control) {
        CUIControlBase* c = page.GetControl(control);
        if (!c) return false;
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window->OnLButtonDown();
        return window->OnLButtonUp();
    }
    std::string BoxText(const CUIBase& page, int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(control));
        return box ? box->GetText() : "<none>";
    }
    std::vector<std::string> ListColumn0(const CUIBase& page, int control) {
        std::vector<std::string> out;
        auto* list = dynamic_cast<CUIControlListBox*>(page.GetControl(control));
        for (int i = 0; list && i < list->GetCount(); ++i) out.push_back(list->GetItemText(i));
        return out;
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    std::unique_ptr<FontClass> fonts;
    CContentsManager contents;
    kit::ChatTexts texts{1903100, 1903101, 1903102, 1903103, 1903104, 1903105, 1903106, 1903112, 1903117, 1903126,
                         1903128, 1903129, 1903130, 1903136, 1903137, 7752, 7753, 7754, 7757, 6303, 70275, 70276,
                         700515, 700528, 6102, 6108, 6114, 111003, 111004, 111005};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    std::unique_ptr<CGuildWindowMgr3> window;
};

// The three pages need their exact control counts; one control fewer leaves a page unopenable.
TEST_F(GuildMsgManager, PagesNeedTheirControlCounts) {
    for (int id : {292, 467, 293}) EXPECT_TRUE(Page(id).IsOpenable()) << id;
    struct Case {
        const char* file;
        int id;
        int count;
    };
    for (const Case& c : {Case{"guild_2_1_new.ui", 292, 45}, Case{"guild_2_1_attackroad.ui", 467, 47},
                          Case{"guild_2_2.ui", 293, 41}}) {
        const std::string path = std::string("bitmaps/interface4/ui/") + c.file;
        const std::string kept = root.ReadFile(path);
        kit::UiLayoutFile wrong;
        for (int i = 0; i < c.count; ++i) wrong.controls.push_back(kit::LayoutControl(0, 0, 0, 10, 10));
        root.WriteFile(path, wrong.Bytes());
        CUIGuildMsgManager other(window.get());
        EXPECT_FALSE(other.GetPage(c.id)->IsOpenable()) << c.file;
        EXPECT_FALSE(other.GetPage(c.id)->OnLButtonUp());
        root.WriteFile(path, kept);
    }
}

// Every request's body, written by hand from the message tables.
TEST_F(GuildMsgManager, RequestsGoOutAsHandWrittenBodies) {
    OpenMessagePage();
    CUIGuildMsgPage& notice = Page(292);
    auto* combo = dynamic_cast<CUIControlComboBox*>(notice.GetControl(16));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 24);

    // Rank entry: name 21, level, class low byte, text 101.
    notice.SetEditText(36, "Annie");
    notice.SetEditText(37, "12");
    notice.SetEditText(38, "Hello %s");
    combo->SetCurSel(3);
    EXPECT_TRUE(Click(notice, 14));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2118);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().Text("Annie", 21).U8(12).U8(3).Text("Hello %s", 101)));
    EXPECT_EQ(notice.GetEditText(36), "");  // sent: the form empties

    // Delete: the selected entry's name in 21 bytes.
    kit::LeBytes list;
    list.U8(0).U8(2);
    RankRecord(list, "Ann", 12, 3, "Hello");
    RankRecord(list, "Bob", 40, 1, "Hi");
    Dispatch(0x211A, kit::BodyOf(list));
    dynamic_cast<CUIControlListBox*>(notice.GetControl(11))->SetCurSel(1);
    ASSERT_TRUE(notice.DeleteRankEntry());
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2119);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().Text("Bob", 21)));

    // Notice (101) and the rate (4): the rate steps up within the reserved bounds.
    notice.SetEditText(35, "Meet at 8");
    ASSERT_TRUE(dynamic_cast<CUIGuildMessage&>(notice).SendNotice());
    Msg().SetEditedRate(7);
    ASSERT_TRUE(Msg().SendGuildRate());
    frames = Sent(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, 0x2116);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().Text("Meet at 8", 101)));
    EXPECT_EQ(frames[1].opcode, 0x2120);
    EXPECT_EQ(frames[1].body, kit::BodyOf(kit::LeBytes().I32(7)));

    // Broadcast (103): the text as typed, then the two numbers.
    Msg().ShowPage(293);
    auto& ranks = dynamic_cast<CUIGuildRankMessage&>(Page(293));
    ranks.SetEditText(34, "100% ready");
    ranks.SetEditText(35, "3");
    ranks.SetEditText(36, "10");
    ASSERT_TRUE(ranks.SendBroadcast());
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2117);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().Text("100% ready", 101).U8(3).U8(10)));
    EXPECT_EQ(ranks.GetEditText(34), "");
}

// Pending bits, refusals and the result texts of the kinds.
TEST_F(GuildMsgManager, PendingBitsAndResultTexts) {
    OpenMessagePage();
    // The second activation sends nothing; the rank request is still pending: notice 2.
    window->Deactivate();
    window->Activate();
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_FALSE(Msg().RequestRankEntries());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1903101"}));

    // Result texts by kind and code.
    struct Case {
        uint32_t kind;
        int code, text;
    };
    for (const Case& c : {Case{1, 38, 1903112}, Case{64, 5, 0}, Case{64, 38, 1903112}, Case{1024, 7, 0},
                          Case{512, 7, 1903126}, Case{2, 152, 61028}, Case{1, 79, 60082}})
        EXPECT_EQ(CUIGuildMsgManager::RequestErrorText(c.kind, c.code), c.text) << c.kind << " " << c.code;
    EXPECT_EQ(CUIGuildMsgManager::RequestDoneText(512), 1903137);
    EXPECT_EQ(CUIGuildMsgManager::RequestDoneText(64), 0);
    Dispatch(0x2119, {0});  // the success asks for the list again, which is still pending
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1903137", "T1903101"}));
    EXPECT_TRUE(Sent(0).empty());

    // An unchanged rate or notice sends nothing and says nothing.
    guild.gradeSetting = 4;
    guild.SetGuildMessage("Same");
    Msg().SetEditedRate(4);
    EXPECT_FALSE(Msg().SendGuildRate());
    Page(292).SetEditText(35, "Same");
    EXPECT_FALSE(dynamic_cast<CUIGuildMessage&>(Page(292)).SendNotice());
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Sent(0).empty());

    // A failed notice brings the guild's back; a refused send posts notice 3 and leaves its bit clear.
    Page(292).SetEditText(35, "New");
    ASSERT_TRUE(dynamic_cast<CUIGuildMessage&>(Page(292)).SendNotice());
    Sent(1);
    Dispatch(0x2116, {38});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1903112"}));
    EXPECT_EQ(Page(292).GetEditText(35), "Same");
    EXPECT_FALSE(Msg().IsPending(CUIGuildMsgManager::kNotice));
    Dispatch(0x211E, {0, 0});
    core.ReplaceLink(0);  // a link without a connection refuses every send
    chat.lines.clear();
    EXPECT_FALSE(Msg().RequestDonationLog());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1903102"}));
    EXPECT_FALSE(Msg().IsPending(CUIGuildMsgManager::kLogRequest));
}

// The rank list answer fills the three pages' lists within what the body holds; the donation answer
// keeps the refused items and gives the rest away.
TEST_F(GuildMsgManager, RankAndDonationAnswers) {
    kit::WriteRequiredItemData(root);
    const TableLayout& layout = ItemWeaponTableLayout();
    kit::RecordFileBuilder weapons(layout);
    kit::AddItemRecord(weapons, layout, kItemType, "Gift", 24);
    weapons.WriteTo(root, "data/ItemWeapon.bin");
    NuvorItemManager items(root.Path(), 0);
    CMouseHandler mouse;
    OpenMessagePage();

    kit::LeBytes two;
    two.U8(0).U8(2);
    RankRecord(two, "Ann", 12, 1, "Hello");
    RankRecord(two, "Bob", 40, 99, "Hi");  // a class index naming no class
    Dispatch(0x211A, kit::BodyOf(two));
    for (auto [id, list] : {std::pair{292, 11}, {467, 11}, {293, 12}})
        EXPECT_EQ(ListColumn0(Page(id), list), (std::vector<std::string>{"Ann", "Bob"})) << id;
    EXPECT_EQ(Msg().GetRankEntry(1)->classIndex, 99);
    // A count byte of 200 in a 1312-byte body reads the ten records there are.
    kit::LeBytes full;
    full.U8(0).U8(200);
    for (int i = 0; i < 10; ++i) RankRecord(full, "N" + std::to_string(i), i, 0, "");
    ASSERT_EQ(full.Str().size(), 1312u);
    ASSERT_TRUE(Msg().RequestRankEntries());
    Sent(1);
    Dispatch(0x211A, kit::BodyOf(full));
    EXPECT_EQ(Msg().GetRankEntries().size(), 10u);

    // Slot 0 empty and slot 5 filled count one item, and items stay locked.
    NuvorItemSlotManager& bags = *local->GetItemSlotManager();
    std::vector<NuvorItem*> gifts;
    for (uint32_t i = 0; i < 3; ++i) {
        auto* item = new NuvorItem(NuvorID2(kItemType, 4020 + i), items.GetItemScriptManager()->Find(int(kItemType)));
        item->SetAttribute(IAT_ITEM_TYPE, int(kItemType));
        ASSERT_TRUE(bags.SetItem(1, int(i), item, "test"));
        gifts.push_back(item);
    }
    mouse.SetPickedItem(gifts[0]);
    Msg().PutDonationItem(5);
    EXPECT_EQ(Msg().GetSlotItem(5), gifts[0]);
    EXPECT_TRUE(gifts[0]->inUse);
    EXPECT_EQ(Msg().CountDonationItems(), 1);
    EXPECT_EQ(bags.GetItemLockReason(), 195);
    mouse.SetPickedItem(gifts[0]);
    Msg().PutDonationItem(6);  // a marked item cannot go twice
    EXPECT_EQ(Msg().GetSlotItem(6), nullptr);
    for (int i : {1, 2}) {
        mouse.SetPickedItem(gifts[size_t(i)]);
        Msg().PutDonationItem(i);
    }

    // Every item listed as refused: "0/3", nothing leaves.
    Dispatch(0x211E, {0, 0});
    ASSERT_TRUE(Msg().SendDonation());
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(3).U32(kItemType).U32(4021).U8(1).U8(1).U32(kItemType).U32(4022).U8(1).U8(2)
                                    .U32(kItemType).U32(4020).U8(1).U8(0).Zeros(90)));
    kit::LeBytes refused;
    refused.U8(0).U8(3);
    for (uint32_t id : {4020u, 4021u, 4022u}) refused.U32(kItemType).U32(id).U16(0);
    refused.Zeros(122 - 32);
    chat.lines.clear();
    Dispatch(0x211C, kit::BodyOf(refused));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"0/3T7752"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bags.GetItem(1, i), gifts[size_t(i)]);
    EXPECT_FALSE(gifts[0]->inUse);
    Sent(1);  // the log is asked again
    Dispatch(0x211E, {0, 0});

    // One refused, two given: those leave the bags.
    for (int i : {0, 1, 2}) {
        mouse.SetPickedItem(gifts[size_t(i)]);
        Msg().PutDonationItem(i);
    }
    ASSERT_TRUE(Msg().SendDonation());
    Sent(1);
    Dispatch(0x211C, kit::BodyOf(kit::LeBytes().U8(0).U8(1).U32(kItemType).U32(4021).U16(0).Zeros(110)));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"2/3T7752"}));
    EXPECT_EQ(bags.GetItem(1, 0), nullptr);
    EXPECT_EQ(bags.GetItem(1, 1), gifts[1]);
    EXPECT_EQ(bags.GetItem(1, 2), nullptr);
    EXPECT_EQ(Msg().CountDonationItems(), 0);
}

// The rights: bit 0x02 alone sends the notice; the rank, log, bulletin and rate releases say 1903112.
TEST_F(GuildMsgManager, AuthorityAllyAttackRoadAndBroadcastWait) {
    kit::ScriptedClock clock;
    OpenMessagePage();
    local->guildAuthority = 0x02;
    auto& notice = dynamic_cast<CUIGuildMessage&>(Page(292));
    notice.SetEditText(35, "Only notices");
    Click(notice, 12);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x2116);
    for (int control : {9, 14, 15, 28, 29, 30, 31, 32}) {
        chat.lines.clear();
        Click(notice, control);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"T1903112"})) << control;
    }
    EXPECT_TRUE(Sent(0).empty());

    // No ally: "-", "0", "-".
    guild.allyGuildId = 0;
    notice.RefreshAllyInfo();
    EXPECT_EQ(BoxText(notice, 41), "-");
    EXPECT_EQ(BoxText(notice, 42), "0");
    EXPECT_EQ(BoxText(notice, 43), "-");

    // The attack road of kind 5 shows text 700528 twice; opening 467 asks with the byte 1.
    local->guildAuthority = 0xFF;
    Msg().ShowPageAlt(1);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x212D);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{1});
    Dispatch(0x212D, kit::BodyOf(kit::LeBytes().U8(0).U8(1).U8(5).Zeros(16)));
    EXPECT_EQ(BoxText(Page(467), 41), "T700528");
    EXPECT_EQ(BoxText(Page(467), 42), "T700528");

    // A broadcast answer starts the five-minute wait: refused at 299999 ms, allowed at 300000.
    Msg().ShowPage(293);
    auto& ranks = dynamic_cast<CUIGuildRankMessage&>(Page(293));
    Msg().SetPendingBit(CUIGuildMsgManager::kBroadcast);
    Dispatch(0x2117, {0});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1903130"}));
    clock.AdvanceMs(299999);
    ranks.SetEditText(34, "Go");
    ranks.SetEditText(35, "1");
    ranks.SetEditText(36, "2");
    EXPECT_FALSE(ranks.SendBroadcast());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"00T111003 00T111004 00T111005 T7757"}));
    clock.AdvanceMs(1);
    EXPECT_TRUE(ranks.SendBroadcast());
    EXPECT_EQ(Sent(1).size(), 1u);
}

// The ally's record is asked for once per showing and, while it lacks its texts, at most once a
// second after an answer, never every frame.
TEST_F(GuildMsgManager, AllyInfoIsAskedOncePerShowingAndThrottled) {
    kit::ScriptedClock clock;
    guild.allyGuildId = 900;
    auto& notice = dynamic_cast<CUIGuildMessage&>(Page(292));
    auto asked = [&](size_t frames = 0) {
        int n = 0;
        for (const auto& frame : Sent(frames)) n += frame.opcode == 0x212A;
        return n;
    };
    ui.OpenWindow(CGuildWindowMgr3::kWindowId, 0);
    window->ShowPage(CGuildWindowMgr3::kMessagePage);
    EXPECT_EQ(asked(3), 1);  // with the rank entries and the log
    notice.Activate();  // the next showing asks again
    EXPECT_EQ(asked(1), 1);
    for (int i = 0; i < 5; ++i) window->Update(0.02f);  // no answer yet: nothing more
    EXPECT_EQ(asked(), 0);
    GuildRecord* ally = guild.GetOrCreateGuild(900);  // the answer, still without the texts
    for (int i = 0; i < 5; ++i) window->Update(0.02f);
    EXPECT_EQ(asked(), 0);
    clock.AdvanceMs(1000);
    for (int i = 0; i < 5; ++i) window->Update(0.02f);
    EXPECT_EQ(asked(1), 1);
    ally->name = "Allies";
    ally->masterName = "Boss";
    ally->listNumber = 3;
    clock.AdvanceMs(1000);
    for (int i = 0; i < 5; ++i) window->Update(0.02f);
    EXPECT_EQ(asked(), 0);
    EXPECT_EQ(BoxText(notice, 41), "Allies");
    EXPECT_EQ(BoxText(notice, 42), "3T6303");
    EXPECT_EQ(BoxText(notice, 43), "Boss");
}

}  // namespace guildmsgtest
