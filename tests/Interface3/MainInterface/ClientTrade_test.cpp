// The player trade window (35) and the trade messages (0x1901-0x1908): the requests as the server
// double reads them, written here byte by byte from the message tables, and what each answer
// does to the window, the inventory and the chat.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/UIClientTrade.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Network/Disposer.h"
#include "Network/InvitationProtocols.h"
#include "Network/ProtocolData.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/TableSchemas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace client_trade_test {

constexpr uint32_t kSword = 0x280011;
constexpr uint32_t kSelf = 77, kPartner = 601;

std::vector<uint8_t> TradeBody(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// "ClientTrade.ui" from the window's control roles: 0 title, 1 close, 2 spare, 3-11 and 12-20 the
// two sides' 32 x 32 cells (three a row, 38 apart), 21 trade, 22 cancel, 23-24 scroll bars, 25-26
// lock marks, 27-32 names, money areas and spares.
std::string ClientTradeLayout(int controls = CUIClientTrade::kControlCount) {
    auto control = kit::LayoutControl;
    kit::UiLayoutFile file;
    file.width = 300;
    file.height = 264;
    std::vector<kit::UiControlRecord> list = {control(0, 0, 0, 276, 24), control(0, 276, 2, 20, 20),
                                              control(1, 148, 30, 4, 200)};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 9; ++i) list.push_back(control(0, 12 + side * 148 + (i % 3) * 38, 52 + (i / 3) * 38, 32, 32));
    list.push_back(control(0, 12, 234, 56, 22));
    list.push_back(control(0, 232, 234, 56, 22));
    for (int side = 0; side < 2; ++side) {
        kit::UiControlRecord bar = control(2, 128 + side * 148, 52, 12, 108);
        for (const kit::UiControlRecord& part : {control(0, 0, 0, 12, 12), control(0, 0, 96, 12, 12), control(1, 0, 12, 12, 84),
                                                 control(0, 0, 12, 12, 20), control(1, 0, 0, 12, 4), control(1, 0, 4, 12, 12),
                                                 control(1, 0, 16, 12, 4)})
            bar.children.push_back(part);
        list.push_back(bar);
    }
    list.push_back(control(1, 12, 166, 110, 6));
    list.push_back(control(1, 160, 166, 110, 6));
    for (int side = 0; side < 2; ++side) list.push_back(control(10, 12 + side * 148, 30, 120, 16));
    list.push_back(control(10, 12, 190, 120, 16));
    list.push_back(control(1, 12, 208, 120, 2));
    list.push_back(control(10, 160, 190, 120, 16));
    list.push_back(control(1, 160, 208, 120, 2));
    list.resize(size_t(controls), control(1, 0, 0, 0, 0));
    file.controls = list;
    return file.Bytes();
}

std::vector<int> TradeTexts() { return {34, 997, 3518, 999, 1002, 1003, 1004, 1005, 1006, 2314, 4008, 6507, 9905, 1931052}; }

class ClientTrade : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        root.WriteFile("bitmaps/interface4/ui/clienttrade.ui", ClientTradeLayout());
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kSelf).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        player->GetStatus()->money = 1000;
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        partner = kit::EntityBuilder(3, 0x100, kPartner).At(300, 0, 400).Insert(world.Scene());
        RegisterInvitationProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        trade = new CUIClientTrade(&ui);
        ui.AddWindow(trade);
    }
    void TearDown() override {
        ui.CloseWindow(CUIClientTrade::kWindowId);
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    NuvorItem* Give(uint32_t id, int slot) {
        auto* item = new NuvorItem(NuvorID2(kSword, id), const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(kSword))));
        item->SetAttribute(IAT_CUR_STACK, 1);
        EXPECT_TRUE(slots->SetItem(1, slot, item, nullptr));
        return item;
    }
    void Notice(uint32_t opcode, const std::vector<uint8_t>& body) { kit::DispatchBody(core, opcode, body); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // The accepted answer: the trade with the partner opens.
    void OpenTrade() {
        Notice(kTradeAnswerOpcode, TradeBody(kit::LeBytes().U8(0).U8(1).U32(kSelf).U32(kPartner)));
        ASSERT_TRUE(ui.IsWindowOpen(CUIClientTrade::kWindowId));
    }
    void Release(int control) {
        const CUIControlBase* c = trade->GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // Carries an item to an own cell and lets it go there.
    void Drop(NuvorItem* item, int cell) {
        cursor.Mouse().SetPickedItem(item);
        Release(CUIClientTrade::kFirstMyCell + cell);
    }
    std::string ItemRecord(uint32_t id, uint8_t inventory, uint8_t slot) {
        kit::QrItemBytes record;
        record.type = kSword;
        record.id = id;
        record.inventory = inventory;
        record.slot = slot;
        return record.Bytes();
    }
    std::string LastLine() const { return chat.lines.empty() ? "(none)" : chat.lines.back().text; }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    kit::ChatTexts texts{TradeTexts()};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CUIMsgBoxMgr boxes;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    EntityObjectClass* partner = nullptr;
    CUIClientTrade* trade = nullptr;
};

TEST_F(ClientTrade, AWrongControlCountLeavesTheWindowUnopenable) {
    EXPECT_TRUE(trade->IsOpenable());
    root.WriteFile("bitmaps/interface4/ui/clienttrade.ui", ClientTradeLayout(32));
    CUIClientTrade broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
    EXPECT_FALSE(broken.IsLaidOutAsExpected());
}

// The invitation, its question and both answers on the wire.
TEST_F(ClientTrade, TheInvitationAndItsAnswerGoOutAsTheirTablesSay) {
    // The item lock holds the invitation with its item error, as a waiting request does.
    for (const bool locked : {true, false}) {
        slots->itemLock = locked ? 1 : 0;
        slots->request.requestPending = locked ? 0 : 1;
        trade->RequestTrade(partner->key);
        EXPECT_EQ(LastLine(), "T3518");
        EXPECT_TRUE(Sent(0).empty());
    }
    slots->itemLock = 0;
    slots->request.requestPending = 0;
    trade->RequestTrade(partner->key);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kTradeRequestOpcode);
    EXPECT_EQ(frames[0].body, TradeBody(kit::LeBytes().U32(kSelf).U32(kPartner)));
    EXPECT_EQ(frames[0].body.size(), 8u);

    // The partner asks: the question box, and the acceptance names both.
    Notice(kTradeRequestOpcode, TradeBody(kit::LeBytes().U32(kPartner).U32(kSelf)));
    ASSERT_FALSE(boxes.GetBoxes().empty());
    boxes.GetBoxes().back()->OnResult(1);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kTradeAnswerOpcode);
    EXPECT_EQ(frames[0].body, TradeBody(kit::LeBytes().U8(1).U32(kPartner).U32(kSelf)));

    // An asker out of the scene: the cancel alone.
    Notice(kTradeRequestOpcode, TradeBody(kit::LeBytes().U32(999).U32(kSelf)));
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kTradeCancelOpcode);
    EXPECT_TRUE(frames[0].body.empty());

    // A refusal posts 1005; an error result closes the question and posts its text.
    Notice(kTradeAnswerOpcode, TradeBody(kit::LeBytes().U8(0).U8(0).U32(kSelf).U32(kPartner)));
    EXPECT_EQ(LastLine(), "T1005");
    EXPECT_FALSE(ui.IsWindowOpen(CUIClientTrade::kWindowId));
    Notice(kTradeAnswerOpcode, TradeBody(kit::LeBytes().U8(12).U8(1).U32(kSelf).U32(kPartner)));
    EXPECT_EQ(LastLine(), "T997");
    // The accepted answer: the partner is the other id, whichever comes first.
    Notice(kTradeAnswerOpcode, TradeBody(kit::LeBytes().U8(0).U8(1).U32(kPartner).U32(kSelf)));
    EXPECT_TRUE(ui.IsWindowOpen(CUIClientTrade::kWindowId));
    EXPECT_EQ(trade->partnerKey.id, kPartner);
}

// An item dropped on an own cell: 0x1903 of 10 bytes, the item marked and listed; the answers.
TEST_F(ClientTrade, OfferedItemsGoOutOnceAndTheAnswersFillBothSides) {
    OpenTrade();
    NuvorItem* sword = Give(0x51, 3);
    NuvorItem* second = Give(0x52, 4);
    Drop(sword, 0);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kTradeAddItemOpcode);
    EXPECT_EQ(frames[0].body, TradeBody(kit::LeBytes().U32(kSword).U32(0x51).U8(1).U8(3)));
    EXPECT_TRUE(sword->inUse);
    EXPECT_EQ(trade->myItems[0], sword);
    EXPECT_EQ(trade->myItemCount, 1);
    EXPECT_FALSE(cursor.Mouse().GetPickedItem());

    // Over the occupied cell the window leaves the item on the cursor and nothing goes out (the
    // window manager lets go of whatever the cursor carries after every release).
    cursor.Mouse().SetPickedItem(second);
    EXPECT_TRUE(trade->OnLButtonUp());
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), second);
    cursor.Mouse().Clear();
    EXPECT_TRUE(Sent(0).empty());
    // While the first offer waits, the slot manager refuses a second one.
    Drop(second, 1);
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_FALSE(second->inUse);

    // The own answer ends the wait; the partner's notice adds a copy on its side.
    Notice(kTradeAddItemOpcode, TradeBody(kit::LeBytes().U8(0).U32(kSelf).U8(0).Bytes((ItemRecord(0x51, 1, 3)))));
    EXPECT_FALSE(slots->IsRequestPending());
    Notice(kTradeAddItemOpcode, TradeBody(kit::LeBytes().U8(0).U32(kPartner).U8(4).Bytes((ItemRecord(0x90, 1, 7)))));
    ASSERT_NE(trade->partnerItems[0], nullptr);
    EXPECT_EQ(trade->partnerItems[0]->GetId().id, 0x90u);
    EXPECT_EQ(trade->partnerItems[0]->slot, 4);
    EXPECT_EQ(trade->FindItem(NuvorID2(kSword, 0x90)), trade->partnerItems[0]);

    // 0x1905: an index of 30 or more is dropped; a valid one removes the partner's copy.
    Notice(kTradeRemoveItemOpcode, TradeBody(kit::LeBytes().U8(0).U32(kPartner).U8(30)));
    EXPECT_EQ(trade->partnerItemCount, 1);
    Notice(kTradeRemoveItemOpcode, TradeBody(kit::LeBytes().U8(0).U32(kPartner).U8(0)));
    EXPECT_EQ(trade->partnerItemCount, 0);
    EXPECT_EQ(trade->partnerItems[0], nullptr);

    // A failed add ends the trade: cancel sent, text posted, the own item released, window closed.
    Notice(kTradeAddItemOpcode, TradeBody(kit::LeBytes().U8(13).U32(kSelf).U8(0).Bytes((ItemRecord(0x51, 1, 3)))));
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kTradeCancelOpcode);
    EXPECT_EQ(LastLine(), "T999");
    EXPECT_FALSE(sword->inUse);
    EXPECT_EQ(slots->GetItem(1, 3), sword);
    EXPECT_FALSE(ui.IsWindowOpen(CUIClientTrade::kWindowId));
}

TEST_F(ClientTrade, AThirtyFirstItemIsRefusedBeforeItsRequest) {
    OpenTrade();
    std::vector<NuvorItem*> offered;
    for (int i = 0; i < 31; ++i) offered.push_back(Give(0x100 + uint32_t(i), i));
    for (int i = 0; i < 30; ++i) {
        trade->myItems[size_t(i)] = offered[size_t(i)];
        offered[size_t(i)]->inUse = true;
    }
    trade->myItemCount = 30;
    cursor.Mouse().SetPickedItem(offered[30]);
    trade->OfferHeldItem();
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_FALSE(offered[30]->inUse);
}

// Money: one 0x1904 of 8 bytes at a time; amounts the player does not hold never go out.
TEST_F(ClientTrade, MoneyGoesOutOnceAndOnlyWithinThePlayersMoney) {
    OpenTrade();
    trade->SendMoney(0x100000002LL);
    trade->SendMoney(5);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kTradeSetMoneyOpcode);
    EXPECT_EQ(frames[0].body, TradeBody(kit::LeBytes().U32(2).I32(1)));
    EXPECT_TRUE(trade->requestPending);
    // 0x1904 answers (13 bytes): own side ends the wait, the partner's sets its amount.
    Notice(kTradeSetMoneyOpcode, TradeBody(kit::LeBytes().U8(0).U32(kSelf).U32(2).I32(1)));
    EXPECT_FALSE(trade->requestPending);
    Notice(kTradeSetMoneyOpcode, TradeBody(kit::LeBytes().U8(0).U32(kPartner).U32(700).I32(0)));
    EXPECT_EQ(trade->partnerMoney, 700);

    // Through the amount input: negative, too large and unreadable amounts send nothing.
    const struct {
        const char* typed;
        bool sent;
    } cases[] = {{"-5", false}, {"1001", false}, {"99999999999999999999999", false}, {"1000", true}};
    for (const auto& c : cases) {
        trade->OpenAmountInput();
        ASSERT_NE(trade->amountInput, nullptr);
        trade->amountInput->SetText(c.typed);
        trade->amountInput->GetDialog()->result = 1;
        trade->amountInput->okValue = trade->amountInput->GetDialog()->GetEditNumber();
        trade->Update(0.0f);
        EXPECT_EQ(trade->amountInput, nullptr) << c.typed;
        EXPECT_EQ(Sent(c.sent ? 1 : 0).size(), c.sent ? 1u : 0u) << c.typed;
    }
}

TEST_F(ClientTrade, TheTradeButtonConfirmsOnceAndThePartnersConfirmationShows) {
    OpenTrade();
    Release(CUIClientTrade::kTradeButton);
    Release(CUIClientTrade::kTradeButton);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kTradeConfirmOpcode);
    EXPECT_TRUE(frames[0].body.empty());
    EXPECT_TRUE(trade->myConfirmed);
    Notice(kTradeConfirmOpcode, TradeBody(kit::LeBytes().U8(0).U32(kSelf)));
    EXPECT_FALSE(trade->partnerConfirmed);
    Notice(kTradeConfirmOpcode, TradeBody(kit::LeBytes().U8(0).U32(kPartner)));
    EXPECT_TRUE(trade->partnerConfirmed);

    // Out of range the trade button cancels with text 1003.
    partner->position.x = 5000;
    trade->myConfirmed = false;
    Release(CUIClientTrade::kTradeButton);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kTradeCancelOpcode);
    EXPECT_EQ(LastLine(), "T1003");
}

TEST_F(ClientTrade, ACancelEndsOnlyAnOpenTrade) {
    const size_t before = chat.lines.size();
    Notice(kTradeCancelOpcode, {3, 0, 0, 0, 0});
    EXPECT_EQ(chat.lines.size(), before);
    OpenTrade();
    NuvorItem* sword = Give(0x51, 3);
    Drop(sword, 0);
    Sent(1);
    Notice(kTradeCancelOpcode, {0, 0, 0, 0, 0});  // reason 0 shows as 15
    EXPECT_EQ(LastLine(), "T1005");
    EXPECT_FALSE(ui.IsWindowOpen(CUIClientTrade::kWindowId));
    EXPECT_FALSE(sword->inUse);
    EXPECT_EQ(slots->GetItem(1, 3), sword);  // a cancel keeps the item
}

// 0x1908 (1842 bytes): the own offered items leave, the received ones are placed, money stored.
TEST_F(ClientTrade, CompletionPlacesTheReceivedItemsAndCloses) {
    const struct {
        int32_t count;
        int records;
        int placed;
    } cases[] = {{0, 0, 0}, {2, 2, 2}, {31, 30, 30}};
    for (const auto& c : cases) {
        OpenTrade();
        NuvorItem* offered = Give(0x51, 59);
        Drop(offered, 0);
        Sent(1);
        Notice(kTradeAddItemOpcode, TradeBody(kit::LeBytes().U8(0).U32(kSelf).U8(0).Bytes((ItemRecord(0x51, 1, 59)))));
        kit::LeBytes body(1842);
        body.At(0).U32(4321).I32(0).I32(c.count);
        for (int i = 0; i < c.records; ++i) body.At(12 + 61 * i).Bytes((ItemRecord(0x200 + uint32_t(i), 1, uint8_t(i))));
        Notice(kTradeCompleteOpcode, TradeBody(body));
        EXPECT_EQ(player->GetStatus()->money, 4321) << c.count;
        EXPECT_EQ(LastLine(), "T1006");
        EXPECT_FALSE(ui.IsWindowOpen(CUIClientTrade::kWindowId));
        EXPECT_EQ(slots->GetItem(1, 59), nullptr) << "the offered item went to the partner";
        int placed = 0;
        for (int i = 0; i < 30; ++i) placed += slots->GetItem(1, i) != nullptr;
        EXPECT_EQ(placed, c.placed) << c.count;
        for (int i = 0; i < 30; ++i)
            if (NuvorItem* item = slots->GetItem(1, i)) slots->DeleteSlotItem(item, __LINE__, __FILE__, nullptr);
    }
}

TEST_F(ClientTrade, EveryErrorCodePostsItsText) {
    const struct {
        int code, text;
    } table[] = {{0, 1006},  {1, 1005},  {2, 1005},  {3, 1005},  {8, 1005}, {11, 1005}, {15, 1005},
                 {16, 1005}, {17, 1005}, {18, 1005}, {5, 0},     {6, 0},    {10, 0},    {33, 0},
                 {7, 1003},  {12, 997},  {13, 999},  {14, 1002}, {19, 1002}, {37, 9905}, {39, 1931052},
                 {4, 1005},  {200, 1005}};
    for (const auto& row : table) {
        chat.lines.clear();
        CUIClientTrade::ShowTradeError(row.code);
        // A silent code's empty text leaves no line.
        if (!row.text) {
            EXPECT_TRUE(chat.lines.empty()) << row.code;
            continue;
        }
        ASSERT_FALSE(chat.lines.empty());
        EXPECT_EQ(chat.lines.back().text, "T" + std::to_string(row.text)) << row.code;
        EXPECT_EQ(chat.lines.back().type, 12);
    }
}

}  // namespace client_trade_test
