// What answering a plain message box does, kind by kind: the request each answer sends (byte for
// byte, at the game-server double), the lines it prints and the few steps that are no request.
#include "Actor/SceneGraph.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/WebMallCall.h"
#include "app/state/ClientLoginInfo.h"
#include "app/base/ConsoleVariables.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/UIEquipMentReinforce.h"
#include "Interface3/Composition/UITranscendenceStoneDlg.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/Inventory/PointResetItemUse.h"
#include "Interface3/MainInterface/UIAssassinKillPoint.h"
#include "Interface3/NpcService/UIConsignmentSellMgr.h"
#include "Interface3/NpcService/UIStatusExchange.h"
#include "Interface3/NpcService/UITradeSearch.h"
#include "Interface3/PvpDungeon/UIIndunRestrictDelete.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ItemKit.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Skill/PartyMgr.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "platform/Process.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/IndunTables.h"
#include "tables/RegionMgr.h"
#include "tables/DataTableSchemas.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The browser handler is a plain function, so what it receives has to land outside the fixture.
// Each test that installs it clears the list first.
std::vector<std::string> g_boxPages;
void RecordBoxPage(const std::string& address) { g_boxPages.push_back(address); }

// Sets up a player "Me" (id 100) and a second one, "Other" (id 200), in a scene, with a client
// core connected to a server double. A test opens a box, answers it through OnResult and then
// looks at the frames the server received, the chat lines printed and the boxes that remain.
class MsgBoxActions : public ::testing::Test {
protected:
    // The two values a box carries by default are the type and the id of the other player. The
    // type 0x30100 is kind 3 with template 0x100, the same figures the entity builder is given
    // below.
    static constexpr uint32_t kOv1 = 0x30100, kOther = 200;
    // The protocols are registered before the connection is made, and the players exist before the
    // global pointers name them. The connection comes last because a failed assertion leaves this
    // method at once.
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 100).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        other = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kOther).At(50, 0, 0).Insert(world.Scene()));
        other->name = "Other";
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        SetGameStarted(true);
        g_QuitCountdown = 0;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // These globals outlive the fixture. The player pointer would otherwise point into a scene
    // that is destroyed with it, and a running countdown would reach into the next test.
    void TearDown() override {
        SetGameStarted(false);
        g_pPlayerEntity = nullptr;
        g_QuitCountdown = 0;
    }
    // Takes the frames that arrived since the last call. Expecting some, it waits for that many;
    // expecting none, it waits 150 ms, so a request that should not exist has time to show up.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    // Reading empties the chat, so each call gives only the lines printed since the one before. A
    // test that skips a call finds the older lines in front.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text);
        chat.lines.clear();
        return out;
    }
    // The second value defaults to the other player's id. The extra value is set only after the
    // box exists, so code that runs while the box opens does not see it, while the extra2 argument
    // is passed at the opening.
    CUIMsgBox* Box(int kind, uint32_t ov2 = kOther, int extra = 0, int extra2 = 0) {
        CUIMsgBox* box = boxes.ShowMsgBox(0, kind, int(kOv1), int(ov2), 0, 0, 0, 0, "?", true, true, 0.0f, false, extra2);
        if (box) box->SetExtraValue(extra);
        return box;
    }
    // Registers the content with 1 or 0 under the same tag the fixture sets as the service tag.
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }

    kit::TextInputRig rig;
    CContentsManager contents;
    // Each listed text reads as "T" and its number, so an expected line such as "T85" names the
    // text that was chosen. Text that the code puts around it, such as a player's name, shows up
    // beside it.
    kit::ChatTexts texts{85, 992, 2807, 2808, 2809, 2810, 2924, 7401, 7633, 7768, 11778, 61017, 400024, 2906};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    CPlayer* other = nullptr;
};

// Every kind that answers with a request, and answers and kinds that send nothing.
TEST_F(MsgBoxActions, EachKindSendsItsRequestForItsAnswers) {
    // One row is one answer to one box. With opcode 0 the body is not looked at, and the test
    // instead checks that no frame arrives.
    struct Case {
        int kind, answer, extra;
        bool switchOn;  // the content switch the row reads (97 for 18, 109 for 49)
        uint16_t opcode;  // 0: nothing is sent
        std::vector<uint8_t> body;
    };
    // Rows of the same kind show where it branches. Kind 13 sends 0 or 1 for its two answers and
    // nothing for 2; kind 63 picks its request by the extra value and sends nothing for 4; kind 22
    // leaves the extra value out and sends 0. A body given with a size is zero wherever no field
    // is written: kind 18 has 26 bytes, with its two ids from offset 18.
    const std::vector<Case> cases = {
        {12, 1, 0, false, 0x1C04, kit::BodyOf(kit::LeBytes().U32(kOther).U32(100))},
        {13, 2, 0, false, 0, {}},
        {13, 0, 0, false, 0x1C05, kit::BodyOf(kit::LeBytes().U8(0).U32(100).U32(kOther))},
        {13, 1, 0, false, 0x1C05, kit::BodyOf(kit::LeBytes().U8(1).U32(100).U32(kOther))},
        {14, 1, 0, false, 0, {}},
        {15, 1, 0, false, 0x1C06, {}},
        {15, 0, 0, false, 0, {}},
        {18, 1, 0, false, 0x1C01, kit::BodyOf(kit::LeBytes(26).At(18).U32(kOv1).U32(kOther))},
        {18, 1, 0, true, 0x2101, kit::BodyOf(kit::LeBytes(30).At(18).U32(kOv1).U32(kOther).U32(0))},
        {19, 0, 0, false, 0x1C10, kit::BodyOf(kit::LeBytes().U8(0).U32(kOther))},
        {21, 1, 0x1234, false, 0x8001, kit::BodyOf(kit::LeBytes().U8(1).U32(kOther).U16(0x1234))},
        {22, 1, 0x1234, false, 0x8001, kit::BodyOf(kit::LeBytes().U8(2).U32(kOther).U16(0))},
        {23, 1, 0, false, 0x1306, kit::BodyOf(kit::LeBytes().U32(kOther).U32(kOv1).U8(1))},
        {31, 1, 0, false, 0x1818, kit::BodyOf(kit::LeBytes().U32(kOv1).U32(kOther).U8(1).U32(0))},
        {32, 1, 0, false, 0x1C1A, {}},
        {35, 0, 0, false, 0x1C24, kit::BodyOf(kit::LeBytes().U32(kOther).U8(0))},
        {39, 1, 0, false, 0x210D, kit::BodyOf(kit::LeBytes().U32(kOther))},
        {40, 1, 0, false, 0x210E, kit::BodyOf(kit::LeBytes().U8(1).U32(kOther))},
        {41, 1, 0, false, 0x2110, {}},
        {42, 1, 0, false, 0x2111, kit::BodyOf(kit::LeBytes().U32(kOther).U8(0).U16(0))},
        {43, 0, 0, false, 0, {}},
        {48, 1, 0, false, 0x160C, kit::BodyOf(kit::LeBytes().U32(1))},
        {49, 1, 7, false, 0, {}},
        {49, 1, 7, true, 0x8001, kit::BodyOf(kit::LeBytes().U8(1).U32(kOther).U16(7))},
        {50, 0, 0x4321, false, 0x160B, kit::BodyOf(kit::LeBytes(13).At(0).U16(0x4321).U16(0))},
        {50, 1, 0x4321, false, 0x160B, kit::BodyOf(kit::LeBytes(13).At(0).U16(0x4321).U16(1))},
        {51, 1, 0x55, false, 0x1609, kit::BodyOf(kit::LeBytes().U16(0x55))},
        {54, 1, 0, false, 0x1A1A, {}},
        {63, 1, 4, false, 0, {}},
        {63, 1, 7, false, 0x230E, kit::BodyOf(kit::LeBytes().U32(kOv1).U32(kOther).U8(7))},
        {63, 1, 2, false, 0x2301, kit::BodyOf(kit::LeBytes().U32(kOv1).U32(kOther).U8(2))},
        {91, 1, 0, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " answer " << c.answer << " extra " << c.extra);
        // The switch is set before the box opens and turned off after the row, so no row inherits
        // the setting of another. Rows of kinds that read neither switch set 109 to off, which
        // changes nothing for them.
        Switch(c.kind == 18 ? 97 : 109, c.switchOn);
        CUIMsgBox* box = Box(c.kind, kOther, c.extra);
        ASSERT_NE(box, nullptr);
        box->OnResult(c.answer);
        // The wait depends on the row: a row that sends nothing costs the full 150 ms, because
        // only time can show that nothing came.
        const auto frames = Sent(c.opcode ? 1 : 0);
        if (c.opcode == 0) {
            EXPECT_TRUE(frames.empty());
        } else {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].opcode, c.opcode);
            EXPECT_EQ(frames[0].body, c.body);
        }
        Switch(c.kind == 18 ? 97 : 109, false);
        boxes.CloseAllBoxes();
    }
    // Kind 12 named the player it asked about.
    const auto lines = Lines();
    // The loop never read the chat, so the lines of every row are still there in order. Kind 12 is
    // the first row, which makes its line the front one.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "OtherT7633");
}

TEST_F(MsgBoxActions, RecallIsRefusedIntoTheGatedAreaWhileItsQuestIsOpen) {
    kit::TempDataRoot root;
    // The file name is the region, 6-2, and its single entry is the cell 5, 5. The recall point
    // below is the centre of that same cell; if either changes alone, the recall is no longer
    // refused.
    root.WriteFile("world/region/6-2.rdf", kit::MakeRdfFile({{5, 5, kit::RegionRoomCell(9, 201)}}));
    ASSERT_NE(CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str()), nullptr);
    // The quest number of the gated area comes from the reserved settings, so it is given here
    // before the first answer.
    CReservedDef reserved((root.Path() + "\\data").c_str());
    reserved.ParseArgs("SKEY_QUESTID = 5101", 0);
    local->GetPvP()->recallPoint = Vector3(kit::CellCentre(6, 5), 0, kit::CellCentre(2, 5));
    CUIMsgBox* first = Box(20);
    CUIMsgBox* second = Box(20);
    // The refusal prints its line and sends nothing, but still counts as an answer: the box leaves
    // at the next update. The second question, with the same values, stays open.
    first->OnResult(1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T7768"});
    EXPECT_TRUE(Sent(0).empty());
    boxes.Update(0.0f);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);  // only the answered one closed
    EXPECT_EQ(boxes.GetBoxes()[0].get(), second);
    // Outside the area the recall is accepted and the first recall question closes (the answered one).
    local->GetPvP()->recallPoint = Vector3(kit::CellCentre(6, 6), 0, kit::CellCentre(2, 5));
    CUIMsgBox* third = Box(20);
    // The point now lies one cell further, at 6, 5, which the region file does not list. Accepting
    // sends the request with the other player's id, and the third question, not answered, must
    // survive the update.
    second->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1305);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U32(kOther)));
    boxes.Update(0.0f);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].get(), third);
    // The region manager is reached globally, so it is removed before the test's folder goes away.
    DestroyRegionMgr();
}

TEST_F(MsgBoxActions, AttitudeChangeIsRefusedInAPartyAndFarFromItsCharacter) {
    // The non-player character of the box (ov1, ov2) 500 units away.
    CUIMsgBox* box = boxes.ShowMsgBox(0, 24, int(other->key.type), int(other->key.id), 0, 0, 0, 0, "?", true, true);
    // The party is checked before the distance, and the refusal names only the party. The same box
    // can be answered again afterwards because no update runs in between to remove it.
    local->GetParty()->partyId = NuvorID2(1, 2);
    box->OnResult(1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T7401"});
    local->GetParty()->partyId = NuvorID2();
    // The local player stands at 0, so these positions are the distances. At 1000.5 the change is
    // refused and at 999 it is sent, which puts the limit between the two.
    world.Scene().SetEntityPosition(other, 1000.5f, 0, 0);
    box->OnResult(1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T992"});
    EXPECT_TRUE(Sent(0).empty());
    world.Scene().SetEntityPosition(other, 999.0f, 0, 0);
    box->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x180E);
    // The single byte is the attitude asked for: 1 here, from the normal state. The assassin test
    // further down gets 0 for the same question.
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{1});
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MsgBoxActions, QuitCounterWebPagesFeesAndTheBoxsOwnRequestBlock) {
    // Kind 33 starts the quit only when none runs (three notices of their own: one notice is one box).
    Box(33)->OnResult(1);
    EXPECT_EQ(g_QuitCountdown, 1);
    g_QuitCountdown = 5;
    Box(33, kOther + 1)->OnResult(1);
    EXPECT_EQ(g_QuitCountdown, 5);
    g_QuitCountdown = 0;
    Box(33, kOther + 2)->OnResult(0);
    EXPECT_EQ(g_QuitCountdown, 0);

    // Kind 64 opens web addresses only, once.
    g_boxPages.clear();
    // The handler is swapped for the recorder so that no browser opens, and put back straight
    // after the loop because it is set for the whole process.
    const plat::BrowserHandler previous = plat::SetBrowserHandler(&RecordBoxPage);
    for (const char* address : {"file:///etc/passwd", "https://example.org/help"}) {
        CUIMsgBox* box = Box(64);
        ASSERT_TRUE(box->SetUserData(address, int(std::strlen(address)), true));
        box->OnResult(1);
    }
    plat::SetBrowserHandler(previous);
    EXPECT_EQ(g_boxPages, std::vector<std::string>{"https://example.org/help"});

    // Without the reserved fee kinds 57 and 58 refuse with text 85.
    Box(57)->OnResult(1);
    Box(58)->OnResult(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T85", "T85"}));
    EXPECT_TRUE(Sent(0).empty());

    // The box keeps its own zero-filled copy, once.
    CUIMsgBox* box = Box(75);
    // The block holds 1 to 30. Its first byte becomes 99 after the handover, yet the box still
    // reads 1, so callers may pass a local array. A second block is turned down and the first one
    // stays.
    uint8_t block[30];
    for (int i = 0; i < 30; ++i) block[i] = uint8_t(i + 1);
    ASSERT_TRUE(box->SetUserData(block, 30, false));
    EXPECT_FALSE(box->SetUserData(block, 30, false));
    block[0] = 99;
    ASSERT_EQ(box->GetDataLength(), 30);
    EXPECT_EQ(static_cast<const uint8_t*>(box->GetData())[0], 1);

    // A feature's own OnResult(1) closes the box at the next update.
    boxes.CloseAllBoxes();
    // The answer only marks the box; the update removes it. A pointer to an answered box therefore
    // stays usable until the next update, which other tests here rely on.
    Box(15)->OnResult(1);
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
    boxes.Update(0.0f);
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

// The kinds whose step acts on an item of the box or on a window: the request each answer sends
// (byte for byte), or what it changes in the item, the slot manager or the window.
class MsgBoxItemActions : public MsgBoxActions {
protected:
    // The item's type and id serve three places that must agree: the weapon table, the item in the
    // bag and the values of the box that asks about it.
    static constexpr uint32_t kItemType = 0x280010, kItemId = 77;
    // The base part comes first because the slots belong to the player it creates, and the table
    // is written before the item manager gets the folder. The item ends up in bag 1, slot 3, with
    // a stack of five, and the expected bodies repeat those numbers.
    void SetUp() override {
        MsgBoxActions::SetUp();
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kItemType), "Potion", 24);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        slots = local->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(local);
        item = items->CreateItemFromID2(NuvorID2(kItemType, kItemId));
        item->SetAttribute(IAT_CUR_STACK, 5);
        ASSERT_TRUE(slots->SetItem(1, 3, item, nullptr));
    }
    // The slots let go of the item while the item manager still exists and the player pointer is
    // still set. The null check matters when SetUp stopped early on a failed assertion.
    void TearDown() override {
        if (slots) slots->Reset();
        MsgBoxActions::TearDown();
    }
    // The box's two values are the item's type and id, so the step behind the answer has to find
    // the item in the bags from these alone.
    CUIMsgBox* ItemBox(int kind) {
        return boxes.ShowMsgBox(0, kind, int(kItemType), int(kItemId), 0, 0, 0, 0, "?", true, true);
    }
    // The window is handed to the window manager and then activated, in that order, so what it
    // does on activation happens while it is already registered. The tests use the returned
    // pointer but never delete it.
    template <typename Window>
    Window* Open() {
        auto* window = new Window(&ui);
        ui.AddWindow(window);
        window->Activate();
        return window;
    }
    // The reference many item requests carry: type, id, bag 1 and slot 3, ten bytes in all. It is
    // fixed text, so it fits only while the item lies where SetUp put it.
    std::vector<uint8_t> Ref() const { return kit::BodyOf(kit::LeBytes().U32(kItemType).U32(kItemId).U8(1).U8(3)); }

    kit::TempDataRoot root;
    std::unique_ptr<NuvorItemManager> items;
    NuvorItemSlotManager* slots = nullptr;
    NuvorItem* item = nullptr;
};

// Counts the calls and changes nothing else, so a test can tell that the answer reached the page
// and which of the two ways it took.
struct RecordingCompositionPage : CompositionConfirmPage {
    int ok = 0, cancel = 0;
    void OnMsgBoxOk() override { ++ok; }
    void OnMsgBoxCancel() override { ++cancel; }
};

TEST_F(MsgBoxItemActions, EachItemOrWindowKindRunsItsStep) {
    // All windows stay open for the whole table, since a step looks up its window by itself and
    // the box does not name one. What a window remembers therefore carries over from row to row.
    auto* reset = Open<CPointResetItemUse>();
    auto* search = Open<CUITradeSearch>();
    auto* composition = Open<CCompositionWindowMgr>();
    auto* consign = Open<CUIConsignmentSellMgr>();
    auto* restrict = Open<CUIIndunRestrictDelete>();
    CIndunListData rooms;
    auto* reinforce = Open<CUIEquipMentReinforce>();
    auto* stone = Open<CUITranscendenceStoneDlg>();
    auto* exchange = Open<CUIStatusExchange>();
    RecordingCompositionPage page;
    composition->SetCurrentPage(&page);
    // Mode 0 without a material: zero item fields and stat code 120.
    const std::vector<uint8_t> exchangeBody = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120, 0, 0, 0};
    // The search's one offer, selected: the ticket purchase names its seller.
    TradeSearchList offers;
    offers.entries.push_back(TradeSearchEntry{"Mira", QR_ITEM{}, 90, 0});
    search->FillResults(offers);
    ASSERT_TRUE(search->SelectRow(0));
    // The seller's name fills a fixed 21 bytes and the ticket's ten-byte reference follows, so the
    // request has 31 bytes.
    const std::vector<uint8_t> ticket = kit::BodyOf(kit::LeBytes().Text("Mira", 21).U32(kItemType).U32(kItemId).U8(1).U8(3));

    // The first function prepares the state before the box opens. The second runs once the frames
    // have been read; it returns what must be true and, in some rows, also puts back what the
    // first one changed.
    struct Case {
        int kind, answer;
        std::function<void()> before;
        uint16_t opcode;  // 0: nothing is sent
        std::vector<uint8_t> body;
        std::function<bool()> after;  // what the step changed
    };
    auto none = [] {};
    auto yes = [] { return true; };
    // Marks the item as the one a box waits for. Rows that answer such a box need it set, because
    // the loop clears it before each row.
    auto waiting = [&] { slots->SetPendingExtraItem(item); };
    // Some rows turn the item into another kind and restore this one when they end. Without that,
    // the later rows would run on the wrong kind of item.
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    // The order of rows matters in places. The second row of kind 60 expects the OK counted by the
    // first, and the second of kind 76 empties the room list the first one filled. The class
    // change with type 0x30102 asks for 0x30103 and then gives the player back 0x30100.
    const std::vector<Case> cases = {
        // Point reset items: the request leaves once the three-second gauge ran; Cancel ends the use.
        {26, 1, none, 0x1417, Ref(), [&] { return reset->IsBusy(); }},
        {27, 1, none, 0x1418, kit::BodyOf(kit::LeBytes().U32(kItemType).U32(kItemId).U8(1).U8(3).U8(1)), yes},
        {38, 1, none, 0x1433, Ref(), yes},
        {26, 0, [&] { item->inUse = true; }, 0, {}, [&] { return !item->inUse && !reset->IsBusy(); }},
        // The class change needs bit 1 of the type word; Cancel ends the use with 104.
        {34, 1, none, 0, {}, yes},
        {34, 1, [&] { local->key.type = 0x30102; }, 0x141C,
         kit::BodyOf(kit::LeBytes().U32(kItemType).U32(kItemId).U8(1).U8(3).U32(0x30103)), [&] {
             local->key.type = 0x30100;
             return true;
         }},
        {34, 0, [&] { item->inUse = true; }, 0, {}, [&] { return !item->inUse; }},
        {36, 1, none, 0x181F, Ref(), yes},
        {37, 1, none, 0x1A15, Ref(), yes},
        {37, 2, [&] { item->inUse = true; }, 0, {}, [&] { return !item->inUse && slots->FindItem(item->GetId()); }},
        // The item a box waits on: each OK sends its reference, each other answer lets it go.
        // The kind-130 item: OK sends {0, id, bag, slot} with no pending request; Cancel lets it go.
        {53, 1, [&] { item->SetAttribute(IAT_ITEM_TYPE, 130), slots->request.useItem = item; }, 0x1446,
         kit::BodyOf(kit::LeBytes().U32(0).U32(kItemId).U8(1).U8(3)), [&] { return item->inUse && !slots->IsRequestPending(); }},
        {53, 0, [&] { item->SetAttribute(IAT_ITEM_TYPE, 130), waiting(); }, 0, {},
         [&] {
             item->SetAttribute(IAT_ITEM_TYPE, kind);
             return !item->inUse && !slots->request.useItem;
         }},
        {55, 1, [&] { slots->pingRechargeItem = item; }, 0x0353, Ref(), [&] { return !slots->pingRechargeItem; }},
        {56, 1, waiting, 0x2306, Ref(), yes},
        {56, 0, waiting, 0, {}, [&] { return !item->inUse && !slots->IsRequestPending(); }},
        {62, 1, [&] { slots->request.recipeItem = item, item->inUse = true; }, 0x1452, Ref(), yes},
        {62, 0, waiting, 0, {}, [&] { return !item->inUse; }},
        {61, 0, waiting, 0, {}, [&] { return !item->inUse; }},
        // Windows.
        {59, 1, [&] { item->SetAttribute(IAT_ITEM_TYPE, CUITradeSearch::kTicketItemKind); }, 0x144A, ticket,
         [&] {
             item->SetAttribute(IAT_ITEM_TYPE, kind);
             return item->inUse && slots->IsRequestPending();
         }},
        {59, 1, none, 0, {}, yes},  // no ticket in the bags
        {60, 1, none, 0, {}, [&] { return page.ok == 1 && page.cancel == 0; }},
        {60, 0, none, 0, {}, [&] { return page.ok == 1 && page.cancel == 1; }},
        {70, 1, none, 0, {}, [&] {
             return consign->GetRegisterPage()->GetHeldItem() == item && item->inUse && slots->IsRequestPending();
         }},
        {70, 0, none, 0, {}, [&] { return !item->inUse && !slots->IsRequestPending(); }},
        {76, 1, [&] { slots->SetPendingExtraItem(item), rooms.Add(IndunListEntry{0, 2, 0x01020304, 9, 0}); }, 0x2528,
         kit::BodyOf(kit::LeBytes().U32(kItemType).U32(kItemId).U8(1).U8(3).U32(0x01020304).U8(9)),
         [&] { return restrict->GetChosenRow() == 0; }},
        {76, 1, [&] { slots->SetPendingExtraItem(item), rooms.Clear(); }, 0, {}, yes},  // no room to reset
        {77, 1, none, 0x2502, {1}, yes},
        {77, 0, none, 0x2502, {2}, yes},
        {86, 0, [&] { reinforce->targetItem = item, item->inUse = true; }, 0, {},
         [&] { return !reinforce->targetItem && !item->inUse; }},
        {86, 1, [&] { reinforce->targetItem = item; }, 0, {}, [&] { return reinforce->targetItem == item; }},
        {87, 0, none, 0, {},
         [&] { return !stone->GetTarget(); }},
        {88, 1, none, 0x1850, exchangeBody,
         [&] { return exchange->IsRollPage() && exchange->IsAwaitingAnswer() && !exchange->IsBoxOpen(); }},
        {89, 1, none, 0x1850, exchangeBody, [&] { return exchange->IsRollPage() && exchange->IsAwaitingAnswer(); }},
        {90, 1, none, 0x1850, exchangeBody, [&] { return !exchange->IsRollPage() && exchange->IsAwaitingAnswer(); }},
        {89, 0, none, 0, {}, [&] { return !exchange->IsBoxOpen() && !exchange->IsRollPage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " answer " << c.answer);
        // Each row starts with no pending request, no waiting item, an item not in use and no
        // reinforcement target, so whatever the second function finds was set by this row alone.
        slots->ClearPendingRequest();
        slots->pendingExtraItem2 = nullptr;
        item->inUse = false;
        reinforce->targetItem = nullptr;
        // The preparation has to come before the box opens, since the answer reads the waiting
        // item and the player's type.
        c.before();
        CUIMsgBox* box = ItemBox(c.kind);
        ASSERT_NE(box, nullptr);
        box->OnResult(c.answer);
        // These kinds do not send on the answer but start a gauge, so nothing may have left yet,
        // and one full gauge is then run through. The cancelled row of kind 26 passes here as
        // well: no use is running, so the same updates send nothing.
        if (c.kind == 26 || c.kind == 27 || c.kind == 38) {
            EXPECT_TRUE(Sent(0).empty());  // not before the gauge ran
            ui.Update(CPointResetItemUse::kGaugeSeconds);
            reset->Update(CPointResetItemUse::kGaugeSeconds);
        }
        const auto frames = Sent(c.opcode ? 1 : 0);
        if (c.opcode == 0) {
            EXPECT_TRUE(frames.empty());
        } else {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].opcode, c.opcode);
            EXPECT_EQ(frames[0].body, c.body);
        }
        // Checked after the frames were read, because busy and pending states depend on the
        // request having gone out.
        EXPECT_TRUE(c.after());
        // An awaited answer never comes in this table, and a busy window ignores the next start.
        // Giving it an error result frees it for the following row.
        if (reset->IsBusy()) reset->OnUseResult(1, false);
        boxes.CloseAllBoxes();
    }
}

// The point reset use: one request three seconds after the confirmation, none again while the answer
// is awaited; the answer's stack left (2) stays on the item and the window is free again.
TEST_F(MsgBoxItemActions, PointResetUseSendsOneRequestAfterItsGauge) {
    // Follows one use from the box through the gauge and the request to the server's answer, with
    // time moved by hand.
    auto* reset = Open<CPointResetItemUse>();
    ItemBox(26)->OnResult(1);
    ASSERT_TRUE(reset->IsBusy());
    ASSERT_NE(reset->GetGauge(), nullptr);
    // The window does not take the pointer while the gauge runs, so the game under it can still be
    // clicked.
    EXPECT_FALSE(reset->HitTest());
    // A second start while one runs is ignored (the opcode stays 0x1417).
    reset->StartUse(NuvorID2(kItemType, kItemId), 0x1418, 1);
    // 2.9 seconds are short of the three the gauge needs, and the 0.1 that follows completes them.
    // The item is moved between the two steps, so slot 5 in the body proves that its place is
    // looked up when the request is sent.
    reset->Update(2.9f);
    EXPECT_TRUE(Sent(0).empty());
    // The item moved while the gauge ran: the request names where it lies now.
    slots->ClearSlotItem(item, __LINE__, __FILE__, nullptr);
    ASSERT_TRUE(slots->SetItem(1, 5, item, nullptr));
    reset->Update(0.1f);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1417);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U32(kItemType).U32(kItemId).U8(1).U8(5)));
    // Three more gauges make nine seconds. That would be enough to send again, but it stays below
    // the ten seconds after which the window gives up waiting.
    for (int i = 0; i < 3; ++i) reset->Update(CPointResetItemUse::kGaugeSeconds);
    EXPECT_TRUE(Sent(0).empty());
    ASSERT_TRUE(reset->IsBusy());
    // The answer has 205 bytes. It starts with the result 0, the item's reference and the stack
    // left, 2; from offset 188 come the stat points, 7, and the success byte. The checks below
    // find each of these in its place.
    ASSERT_TRUE(server.SendFrame(0x1417, kit::BodyOf(kit::LeBytes(205).At(0).U8(0).U32(kItemType).U32(kItemId).U8(1).U8(5).U8(2)
                                               .At(188).I32(7).U8(1))));
    // The frame arrives over a real connection, so the network is processed again and again until
    // the window is free or three seconds have passed.
    ASSERT_TRUE(kit::Eventually([&] {
        core.ProcessNetwork(kFrameGame);
        return !reset->IsBusy();
    }, 3000));
    EXPECT_EQ(reset->GetGauge(), nullptr);
    EXPECT_EQ(item->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(local->GetStatus()->statPoints, 7);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2809"});
    reset->Update(CPointResetItemUse::kGaugeSeconds);
    EXPECT_TRUE(Sent(0).empty());
}

// The outcome's line by request and success; an error answer shows nothing of the window's own.
TEST_F(MsgBoxItemActions, PointResetUseOutcomeLines) {
    auto* reset = Open<CPointResetItemUse>();
    // One row is a request together with the result handed to the window. The two ids 0x1417 and
    // 0x1433 share their lines, while 0x1418 has a pair of its own.
    struct Case {
        uint32_t opcode;
        int error;
        bool success;
        std::vector<std::string> lines;
    } cases[] = {
        {0x1417, 0, true, {"T2809"}},  {0x1417, 0, false, {"T2810"}}, {0x1433, 0, true, {"T2809"}},
        {0x1433, 0, false, {"T2810"}}, {0x1418, 0, true, {"T2807"}},  {0x1418, 0, false, {"T2808"}},
        {0x1418, 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << " " << c.error << " " << c.success);
        // The use is started directly, without a box, and the whole gauge runs in a single update.
        // A result can then be given as if the server had answered.
        reset->StartUse(NuvorID2(kItemType, kItemId), c.opcode, 1);
        reset->Update(CPointResetItemUse::kGaugeSeconds);
        const auto frames = Sent(1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].opcode, c.opcode);
        // 0x1418 carries one more byte after the ten-byte reference, the last argument of the
        // start. The other two requests leave that argument out.
        EXPECT_EQ(frames[0].body.size(), c.opcode == 0x1418 ? 11u : 10u);
        // Empties the chat, so the lines compared below are those of the result alone.
        Lines();
        reset->OnUseResult(c.error, c.success);
        EXPECT_FALSE(reset->IsBusy());
        EXPECT_EQ(Lines(), c.lines);
    }
}

// Every way a use ends without its answer: the answer before the gauge ran out, the item destroyed,
// no answer within ten seconds of the request, the window closed. Each sends nothing more and lets
// the item go.
TEST_F(MsgBoxItemActions, PointResetUseEndsWithoutItsAnswer) {
    auto* reset = Open<CPointResetItemUse>();
    // The list holds one function for each ending, and the trace number in a failure is its index
    // here. Each starts from a use that has just been confirmed and must leave the window free.
    const std::function<void()> ends[] = {
        [&] {
            // One second in, the request has not been sent, yet an answer for it arrives. It ends
            // the use, and the two seconds still missing from the gauge must not produce a request
            // later.
            reset->Update(1.0f);
            ASSERT_TRUE(server.SendFrame(0x1417, kit::BodyOf(kit::LeBytes(205).At(0).U8(0).U32(kItemType).U32(kItemId).U8(1)
                                                       .U8(3).U8(5).At(188).I32(7).U8(1))));
            ASSERT_TRUE(kit::Eventually([&] {
                core.ProcessNetwork(kFrameGame);
                return !reset->IsBusy();
            }, 3000));
        },
        [&] { reset->Update(1.0f), slots->DeleteSlotItem(item, __LINE__, __FILE__, "test"), item = nullptr,
              reset->Update(2.0f); },
        [&] {
            // Here the request does go out after three seconds. The wait is counted from that
            // moment: 9.9 seconds leave the window busy and the next 0.1 ends it.
            reset->Update(3.0f);
            ASSERT_EQ(Sent(1).size(), 1u);
            reset->Update(9.9f);
            EXPECT_TRUE(reset->IsBusy());
            reset->Update(0.1f);
        },
        [&] {
            // The window is opened through the manager under its id first, so that closing it by
            // the same id goes through the same path.
            ui.OpenWindow(CPointResetItemUse::kWindowId, 0);
            reset->Update(1.0f);
            ui.CloseWindow(CPointResetItemUse::kWindowId);
        },
    };
    for (size_t i = 0; i < std::size(ends); ++i) {
        SCOPED_TRACE(i);
        // The second ending destroys the item and sets the pointer to null. A new item with the
        // same type and id goes into the same slot for the next round.
        if (!item) {
            item = items->CreateItemFromID2(NuvorID2(kItemType, kItemId));
            ASSERT_TRUE(slots->SetItem(1, 3, item, nullptr));
        }
        item->inUse = true;  // as the use's box left it
        ItemBox(26)->OnResult(1);
        ASSERT_TRUE(reset->IsBusy());
        // A failed assertion inside one of these functions leaves only that function, so the
        // checks below still run for this round.
        ends[i]();
        EXPECT_FALSE(reset->IsBusy());
        EXPECT_EQ(reset->GetGauge(), nullptr);
        if (item) EXPECT_FALSE(item->inUse);
        // Five gauges are 15 seconds, longer than the gauge and the ten-second wait together. A
        // use that was only half ended would send within that time.
        for (int t = 0; t < 5; ++t) reset->Update(CPointResetItemUse::kGaugeSeconds);
        EXPECT_TRUE(Sent(0).empty());
        boxes.CloseAllBoxes();
    }
}

// The box never receives the mouse handler or the inventory window, so both must exist before the
// answer. The declined round comes first because it leaves the stack in the bag for the accepted
// one.
TEST_F(MsgBoxItemActions, GroundDropMovesTheCarriedStackAndTheCursorLetsGo) {
    CMouseHandler mouse;
    ui.AddWindow(new CItemInventory(&ui, 0, 0, 256, 300));
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        // The cursor remembers the bag and slot the item came from, and the request takes its
        // source from there. The item is also marked as waiting, and a declined answer has to
        // release it.
        mouse.SetPickedItem(item);
        mouse.SetSourceContainer(1);
        mouse.SetSourceSlot(3);
        slots->SetPendingExtraItem(item);
        ItemBox(65)->OnResult(answer);
        EXPECT_FALSE(mouse.GetPickedItem());
        const auto frames = Sent(answer == 1 ? 1 : 0);
        if (answer == 0) {
            EXPECT_TRUE(frames.empty());
            EXPECT_FALSE(item->inUse);
        } else {
            // The whole stack of five leaves from where the cursor took it (0x1502).
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0].opcode, 0x1502);
            EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U32(kItemType).U32(kItemId).U8(1).U8(3).U8(5)));
        }
        boxes.CloseAllBoxes();
    }
}

TEST_F(MsgBoxItemActions, AttitudeChangeWaitsForTheAssassinsTimeToRunOut) {
    auto* kills = Open<CUIAssassinKillPoint>();
    // The time counts only with content 198 on and the player in assassin mode. The other
    // character stands 50 units away and there is no party, so neither of the other refusals can
    // step in.
    Switch(198, true);
    local->conditionWord |= CPlayer::kAssassinMode;
    // With 30 left the answer is refused with its own line and nothing is sent. At 0 the same box,
    // answered again, sends the request.
    kills->remaining = 30;
    CUIMsgBox* box = boxes.ShowMsgBox(0, 24, int(other->key.type), int(other->key.id), 0, 0, 0, 0, "?", true, true);
    box->OnResult(1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2924"});
    EXPECT_TRUE(Sent(0).empty());
    kills->remaining = 0;
    box->OnResult(1);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x180E);
    EXPECT_EQ(frames[0].body, std::vector<uint8_t>{0});  // in assassin mode
    Switch(198, false);
}

TEST_F(MsgBoxItemActions, MallBoxOpensItsAddressOrTheLoginPage) {
    g_boxPages.clear();
    CVariableManagerClass variables;
    // The mall's site comes from this variable, and the login page is built from it with the login
    // id. Both are set before the window opens.
    variables.Register(new CVariable(kMallPageVariable, "https://mall.example"));
    ClientLoginInfo.LoginId = "me";
    auto* mall = Open<CWebMallCall>();
    (void)mall;
    // Opening asks with its own box; the boxes below stand in for it.
    ASSERT_TRUE(boxes.HasBoxOfKind(72));
    boxes.CloseAllBoxes();
    const plat::BrowserHandler previous = plat::SetBrowserHandler(&RecordBoxPage);
    // A box's own address on the mall's site is opened; one elsewhere gives the login page.
    const char* address = "https://mall.example/item?5";
    // This address contains the mall's host name, but only in its path. A plain search for the
    // name would accept it; the comparison has to be made on the site itself.
    const char* elsewhere = "https://other.example/mall.example/";
    for (const char* text : {address, elsewhere}) {
        CUIMsgBox* box = Box(72);
        ASSERT_TRUE(box->SetUserData(text, int(std::strlen(text)), true));
        box->OnResult(1);
        boxes.CloseAllBoxes();
    }
    // A box without any text also gives the login page, and the cancelled box after it opens
    // nothing. Together with the two addresses above that makes three pages.
    Box(72)->OnResult(1);
    boxes.CloseAllBoxes();
    Box(72)->OnResult(0);
    plat::SetBrowserHandler(previous);
    // The login information is global, so it is put back to its empty state for the tests that
    // follow.
    ClientLoginInfo = CClientLoginInfo{};
    const std::string login = "https://mall.example/game/login/login.html?id=me";
    EXPECT_EQ(g_boxPages, (std::vector<std::string>{address, login, login}));
}

// 0x2502: a refusal of kind 2 closes every summon question (kind 21); other refusals name the
// dungeon's reason; the state goes to the party member whatever the result.
TEST_F(MsgBoxActions, DungeonMemberStateAnswerClosesTheSummonQuestions) {
    kit::JoinParty(*local->GetParty(), kOther, 3);
    // Two summon questions and one of another kind are open. The refusal has to close both of the
    // first and leave the third, which is why the wait below ends at one box.
    Box(21);
    Box(21);
    Box(15);
    ASSERT_TRUE(server.SendFrame(0x2502, kit::BodyOf(kit::LeBytes().U8(2).U8(0).U32(kOther))));
    // The update belongs inside the loop: the answer only marks the questions as closed, and they
    // leave the list at an update.
    ASSERT_TRUE(kit::Eventually([&] {
        core.ProcessNetwork(kFrameGame);
        boxes.Update(0.0f);
        return boxes.GetBoxes().size() == 1u;
    }, 3000));
    EXPECT_FALSE(boxes.HasBoxOfKind(21));
    ASSERT_NE(local->GetParty()->FindMember(kOther), nullptr);
    EXPECT_EQ(local->GetParty()->FindMember(kOther)->dungeonState, 0);
    // Reason 5 with state 3: the reason selects the line printed, and the state is stored for the
    // member even though the request was refused.
    ASSERT_TRUE(server.SendFrame(0x2502, kit::BodyOf(kit::LeBytes().U8(5).U8(3).U32(kOther))));
    ASSERT_TRUE(kit::Eventually([&] {
        core.ProcessNetwork(kFrameGame);
        return !chat.lines.empty();
    }, 3000));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T11778"});
    EXPECT_EQ(local->GetParty()->FindMember(kOther)->dungeonState, 3);
}

}  // namespace
