// The item exchange windows: the send window (363), its confirmation box (365) and the received-items
// window (364), with the requests as the server double reads them (0x1451, 0x1450) and the answers.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIExchangeInven1.h"
#include "Interface3/MainInterface/UIExchangeInven2.h"
#include "Interface3/MainInterface/UICronChangeWindow.h"
#include "Interface3/MainInterface/UIExchangeMsgBox.h"
#include "Interface3/MainInterface/UIFantasyItemExchange.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolData.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Process.h"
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

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace exchange_windows_test {

// The kind word shared by the test items. Its upper half is 0x28 and its lower half 0x11; the NPC
// exchange test expects the upper half alone in its request.
constexpr uint32_t kSword = 0x280011;

// Filled by RecordExchangePage in place of a real browser. It outlives a single test, so a test
// that counts entries has to clear it first.
std::vector<std::string> g_pagesOpened;
void RecordExchangePage(const std::string& address) { g_pagesOpened.push_back(address); }

// The layouts from the windows' control roles: title, close, the cells (32 x 32, 40 apart), then
// the buttons and the page text; the box: three buttons and its message text.
std::string SendLayout(int controls = 9) {
    kit::UiLayoutFile file;
    file.width = 220;
    file.height = 120;
    file.controls = {kit::LayoutControl(0, 0, 0, 196, 24), kit::LayoutControl(0, 196, 2, 20, 20)};
    for (int i = 0; i < 5; ++i) file.controls.push_back(kit::LayoutControl(0, 12 + 40 * i, 36, 32, 32));
    file.controls.push_back(kit::LayoutControl(0, 12, 88, 80, 22));
    file.controls.push_back(kit::LayoutControl(0, 128, 88, 80, 22));
    file.controls.resize(size_t(controls), kit::LayoutControl(1, 0, 0, 0, 0));
    return file.Bytes();
}

// Makes 17 controls: two for the title bar, ten cells in two rows of five, four buttons and the
// page text. Cell 7, for example, lies at x = 12 + 40 * 2 = 92 and y = 36 + 40 * 1 = 76.
std::string ReceivedLayout() {
    kit::UiLayoutFile file;
    file.width = 220;
    file.height = 160;
    file.controls = {kit::LayoutControl(0, 0, 0, 196, 24), kit::LayoutControl(0, 196, 2, 20, 20)};
    for (int i = 0; i < 10; ++i) file.controls.push_back(kit::LayoutControl(0, 12 + 40 * (i % 5), 36 + 40 * (i / 5), 32, 32));
    for (int x : {12, 56, 100, 188}) file.controls.push_back(kit::LayoutControl(0, x, 128, 20, 22));
    file.controls.push_back(kit::LayoutControl(10, 122, 131, 64, 16));
    return file.Bytes();
}

std::string BoxLayout() {
    kit::UiLayoutFile file;
    file.width = 260;
    file.height = 120;
    for (int x : {12, 95, 178}) file.controls.push_back(kit::LayoutControl(0, x, 88, 70, 22));
    file.controls.push_back(kit::LayoutControl(10, 12, 12, 236, 64));
    return file.Bytes();
}

// "fantasy_exchage.ui": title, close, exchange, cancel, the item cell.
std::string FantasyLayout() {
    kit::UiLayoutFile file;
    file.width = 200;
    file.height = 120;
    file.controls = {kit::LayoutControl(0, 0, 0, 176, 24), kit::LayoutControl(0, 176, 2, 20, 20),
                     kit::LayoutControl(0, 12, 88, 70, 22), kit::LayoutControl(0, 118, 88, 70, 22),
                     kit::LayoutControl(0, 84, 40, 32, 32)};
    return file.Bytes();
}

class ExchangeWindows : public ::testing::Test {
protected:
    // The layouts and the weapon table are written first, so that they exist by the time the item
    // manager and the windows are built. The player is set before the connection is asserted: if
    // that fails, the test body is skipped but TearDown still runs and needs the player.
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        root.WriteFile("bitmaps/interface4/ui/08_exchange_inv_1.ui", SendLayout());
        root.WriteFile("bitmaps/interface4/ui/08_exchange_inv_2.ui", ReceivedLayout());
        root.WriteFile("bitmaps/interface4/ui/08_msgbox.ui", BoxLayout());
        root.WriteFile("bitmaps/interface4/ui/fantasy_exchage.ui", FantasyLayout());
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        // The one weapon record in the table. Give looks its script up by this number, so a test
        // item of another kind needs a record here as well.
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        RegisterItemProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        ui.AddWindow(send = new CUIExchangeInven1(&ui));
        ui.AddWindow(received = new CUIExchangeInven2(&ui));
        ui.AddWindow(box = new CUIExchangeMsgBox(&ui));
    }
    void TearDown() override {
        // The scene has to let go of the player before the fixture's members are destroyed,
        // because player owns the entity and is destroyed before world.
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    // Puts a new item with a stack of 1 into bag 1 at the given slot. The returned pointer is not
    // an owning one: once an answer has deleted the item, a test may ask the slot whether it is
    // empty but must not use the pointer.
    NuvorItem* Give(uint32_t id, int slot) {
        auto* item = new NuvorItem(NuvorID2(kSword, id), const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(kSword))));
        item->SetAttribute(IAT_CUR_STACK, 1);
        EXPECT_TRUE(slots->SetItem(1, slot, item, nullptr));
        return item;
    }
    // Flushes the client's queue and returns what the server double has received. With a count it
    // expects that many frames to arrive; with 0 it still waits briefly, so that an unwanted frame
    // has time to show up, and the caller checks that the result is empty.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // Clicks through the window manager instead of calling the window, so hit testing is part of
    // what is tested. The point is the middle of the control, 16 pixels in from both edges for a
    // 32 x 32 cell. The control must exist, as the pointer is not checked.
    void Release(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // Plays the end of a drag: the item is already on the cursor when the button is released over
    // the cell. Cells count from 0.
    void Drop(NuvorItem* item, int cell) {
        cursor.Mouse().SetPickedItem(item);
        Release(*send, CUIExchangeInven1::kFirstCell + cell);
    }
    // The 0x1450 answer: result 0, the total, `records` records of kSword from id 0x300.
    std::vector<uint8_t> PageAnswer(int32_t total, int records) {
        // 615 bytes are 1 for the result, 4 for the total and ten records of 61, so `records` may
        // be at most 10. The total is independent of it, which lets a test send ten records with a
        // total that allows fewer.
        kit::LeBytes b(615);
        b.At(0).U8(0).I32(total);
        for (int i = 0; i < records; ++i) {
            kit::QrItemBytes record;
            record.type = kSword;
            record.id = 0x300 + uint32_t(i);
            record.stack = 2;
            b.At(5 + 61 * size_t(i)).Bytes(record.Bytes());
        }
        return kit::ToVector(b.Str());
    }
    int Filled() const {
        int n = 0;
        for (const NuvorItem* item : received->pageItems) n += item != nullptr;
        return n;
    }

    kit::TextInputRig rig;
    kit::TempDataRoot root;
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    kit::ChatTexts texts{600030, 70419, 1500092, 192040, 1990001, 1990002};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    // Declared before player, so it is destroyed after it: the items in the player's slots point
    // to scripts that this manager holds.
    std::unique_ptr<NuvorItemManager> items;
    NetLocker locks;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    CUIExchangeInven1* send = nullptr;
    CUIExchangeInven2* received = nullptr;
    CUIExchangeMsgBox* box = nullptr;
};

TEST_F(ExchangeWindows, WrongControlCountsLeaveTheWindowsUnopenable) {
    EXPECT_TRUE(send->IsOpenable());
    EXPECT_TRUE(received->IsOpenable());
    EXPECT_TRUE(box->IsOpenable());
    // A window built after this point meets the shortened file, so a new one is made for the check
    // while the three from SetUp stay as they are.
    root.WriteFile("bitmaps/interface4/ui/08_exchange_inv_1.ui", SendLayout(8));
    CUIExchangeInven1 broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
}

// Placing, replacing and sending: 0x1451 (307 bytes) once within three seconds; the answer deletes.
TEST_F(ExchangeWindows, PlacedItemsAreSentOnceAndLeaveWithTheAnswer) {
    ui.OpenWindow(CUIExchangeInven1::kWindowId, 0);
    NuvorItem* first = Give(0x51, 3);
    NuvorItem* second = Give(0x52, 4);
    Drop(first, 1);
    EXPECT_TRUE(first->inUse);
    Drop(second, 1);  // the occupied cell lets go of the first item
    EXPECT_FALSE(first->inUse);
    EXPECT_TRUE(second->inUse);
    EXPECT_EQ(send->sendItems[1], second);
    EXPECT_EQ(send->sendItems[0], nullptr);

    ui.OpenWindow(CUIExchangeMsgBox::kWindowId, 0);
    Release(*box, CUIExchangeMsgBox::kSend);
    // Releases the request lock by hand, so that the lock cannot be what stops the second press.
    // What is left to hold it back is the three second rule.
    locks.Unlock(kExchangeSendOpcode);
    Release(*box, CUIExchangeMsgBox::kSend);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kExchangeSendOpcode);
    const std::vector<uint8_t>& body = frames[0].body;
    // 2 leading bytes and five records of 61 make 2 + 305 = 307.
    ASSERT_EQ(body.size(), 307u);
    EXPECT_EQ(body[0], 1);
    EXPECT_EQ(body[1], 0);
    // The item lies in cell 1, yet its record is the first one, at byte 2: the empty cell 0 leaves
    // no gap in the request.
    const std::string head = kit::LeBytes().U32(kSword).U32(0x52).Str();
    EXPECT_EQ(std::string(body.begin() + 2, body.begin() + 10), head);
    EXPECT_EQ(body[2 + 50], 1);  // bag
    EXPECT_EQ(body[2 + 51], 4);  // slot
    // Unused records are zero except for bag and slot, which hold 0xFF because 0 could be read as
    // a real place. Record 1 starts at byte 63, so its two 0xFF bytes are 113 and 114.
    for (int record = 1; record < 5; ++record)
        for (int i = 0; i < 61; ++i)
            EXPECT_EQ(body[size_t(2 + 61 * record + i)], (i == 50 || i == 51) ? 0xFF : 0) << record << " " << i;

    // A failed send keeps the items; a good one deletes them. The box closes either way.
    kit::DispatchBody(core, kExchangeSendOpcode, {21});
    EXPECT_EQ(slots->GetItem(1, 4), second);
    EXPECT_FALSE(ui.IsWindowOpen(CUIExchangeMsgBox::kWindowId));
    // No new request is needed here. The failed answer left the item in its cell, so a result of 0
    // still finds it there to delete.
    kit::DispatchBody(core, kExchangeSendOpcode, {0});
    EXPECT_EQ(slots->GetItem(1, 4), nullptr);
    EXPECT_EQ(send->sendItems[1], nullptr);
}

TEST_F(ExchangeWindows, SwitchingKeepsThePlacedItemsAndClosingReleasesThem) {
    ui.OpenWindow(CUIExchangeInven1::kWindowId, 0);
    NuvorItem* item = Give(0x51, 3);
    Drop(item, 0);
    // The switch closes the send window too, so closing alone must not release the items. The
    // close button further down is what does that.
    Release(*send, CUIExchangeInven1::kToReceived);
    EXPECT_FALSE(ui.IsWindowOpen(CUIExchangeInven1::kWindowId));
    EXPECT_TRUE(ui.IsWindowOpen(CUIExchangeInven2::kWindowId));
    EXPECT_TRUE(item->inUse);
    EXPECT_EQ(send->sendItems[0], item);
    Release(*received, CUIExchangeInven2::kToSend);
    EXPECT_TRUE(ui.IsWindowOpen(CUIExchangeInven1::kWindowId));
    Release(*send, CUIExchangeInven1::kClose);
    EXPECT_FALSE(item->inUse);
    EXPECT_EQ(send->sendItems[0], nullptr);
}

// 23 waiting items: pages of 10, 10 and 3; a second request within 30 s prints the waiting text.
TEST_F(ExchangeWindows, PagesOfTheWaitingItemsAndTheThirtySecondRule) {
    // 23 items at ten to a page need three pages, and the last one has 23 - 20 = 3 left.
    const struct {
        int page, shown;
    } pages[] = {{1, 10}, {2, 10}, {3, 3}};
    for (const auto& p : pages) {
        // Clears the time of the previous request; without this the thirty second rule would
        // refuse the second and third pass of the loop.
        received->lastRequestTime = 0;
        received->RequestPage(p.page, true);
        auto frames = Sent(1);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].opcode, kExchangePageOpcode);
        EXPECT_EQ(frames[0].body, std::vector<uint8_t>{uint8_t(p.page)});
        // The answer carries ten records for page 3 as well, so showing three proves that the
        // window works the number out from the total and the page, not from the records it finds.
        kit::DispatchBody(core, kExchangePageOpcode, PageAnswer(23, 10));
        EXPECT_EQ(Filled(), p.shown) << p.page;
        EXPECT_EQ(received->pageCount, 3);
        EXPECT_EQ(received->shownPage, p.page);
        ASSERT_NE(received->pageItems[0], nullptr);
        EXPECT_EQ(received->pageItems[0]->GetAttribute(IAT_CUR_STACK), 2);
    }
    // The time is not cleared this time, so the request for page 3 just made still counts and this
    // one must not reach the server.
    received->RequestPage(1, true);
    EXPECT_TRUE(Sent(0).empty());
    ASSERT_FALSE(chat.lines.empty());
    // rfind with position 0 can match only at the start, so this checks the beginning of the line
    // and allows more text after it.
    EXPECT_EQ(chat.lines.back().text.rfind("T1500092", 0), 0u);
    EXPECT_EQ(chat.lines.back().type, 6);
    // A negative total counts as none: the cells empty, nothing else changes.
    kit::DispatchBody(core, kExchangePageOpcode, PageAnswer(-5, 10));
    EXPECT_EQ(Filled(), 0);
    EXPECT_EQ(received->totalCount, 23);
    // The taken item leaves its cell when the kind word matches.
    received->requestedPage = 1;
    // Page 1 is set by hand above so that ten cells fill. With page 3 only cells 0 to 2 would be
    // filled, and the checks on cells 4 and 5 would mean nothing.
    kit::DispatchBody(core, kExchangePageOpcode, PageAnswer(23, 10));
    // The 9 bytes are the result, the cell index and the kind word: 1 + 4 + 4. Cell 4 empties and
    // the total falls from 23 to 22.
    received->RemovePageItem(kit::ToVector(kit::LeBytes().U8(0).I32(4).U32(kSword).Str()).data(), 9);
    EXPECT_EQ(received->pageItems[4], nullptr);
    EXPECT_EQ(received->totalCount, 22);
    // The kind word is one off from the item in cell 5, so the answer does not fit that cell and
    // the item stays.
    received->RemovePageItem(kit::ToVector(kit::LeBytes().U8(0).I32(5).U32(kSword + 1).Str()).data(), 9);
    EXPECT_NE(received->pageItems[5], nullptr);
}

TEST_F(ExchangeWindows, ThePageButtonHandsTheConfiguredAddressToTheBrowser) {
    const plat::BrowserHandler previous = plat::SetBrowserHandler(&RecordExchangePage);
    g_pagesOpened.clear();
    CVariableManagerClass variables;
    variables.Register(new CVariable(CUIExchangeMsgBox::kPageHostVariable, "https://shop.example.net/"));
    ui.OpenWindow(CUIExchangeMsgBox::kWindowId, 0);
    Release(*box, CUIExchangeMsgBox::kWebPage);
    // A host that is not https opens nothing.
    variables.SetVariable(CUIExchangeMsgBox::kPageHostVariable, "http://shop.example.net");
    Release(*box, CUIExchangeMsgBox::kWebPage);
    // Put back before the checks, because a failing ASSERT_EQ leaves the test at once and later
    // tests would inherit the recording handler.
    plat::SetBrowserHandler(previous);
    // One entry covers both presses: the first opened the page and the second, with the plain http
    // host, added nothing.
    ASSERT_EQ(g_pagesOpened.size(), 1u);
    EXPECT_EQ(g_pagesOpened[0], "https://shop.example.net/Exchange/Exchange.html");
}

// Window 544: the exchange request (0x151A, 10 bytes) once; closing while it waits keeps the item
// marked; the answer replaces the item.
TEST_F(ExchangeWindows, TheFantasyExchangeKeepsItsItemMarkedUntilTheAnswer) {
    auto* fantasy = new CUIFantasyItemExchange();
    ui.AddWindow(fantasy);
    ui.OpenWindow(CUIFantasyItemExchange::kWindowId, 0);
    NuvorItem* item = Give(0x51, 6);
    cursor.Mouse().SetPickedItem(item);
    Release(*fantasy, CUIFantasyItemExchange::kCell);
    ASSERT_EQ(fantasy->placedItem, item);
    EXPECT_TRUE(item->inUse);
    Release(*fantasy, CUIFantasyItemExchange::kExchange);
    // The second press comes while the first request is unanswered, and a single frame must
    // result. Unlike in the send test, the lock is not released in between.
    Release(*fantasy, CUIFantasyItemExchange::kExchange);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_ITEM_FANTASY_EXCHANGE);
    // Kind, id, bag 1 and slot 6 make 4 + 4 + 1 + 1 = 10 bytes.
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().U32(kSword).U32(0x51).U8(1).U8(6).Str()));
    ui.CloseWindow(CUIFantasyItemExchange::kWindowId);
    EXPECT_TRUE(item->inUse);
    EXPECT_EQ(fantasy->placedItem, item);

    kit::QrItemBytes made;
    made.type = kSword;
    made.id = 0x99;
    made.inventory = 1;
    // A different slot from the old item's 6, so the removal of the old item and the arrival of
    // the new one can be checked separately.
    made.slot = 7;
    kit::LeBytes answer(72);
    answer.At(0).Bytes(made.Bytes());
    kit::DispatchBody(core, RCM_ITEM_FANTASY_EXCHANGE, kit::ToVector(answer.Str()));
    EXPECT_EQ(slots->GetItem(1, 6), nullptr);
    ASSERT_NE(slots->GetItem(1, 7), nullptr);
    EXPECT_EQ(slots->GetItem(1, 7)->GetId().id, 0x99u);
    EXPECT_FALSE(fantasy->waitingAnswer);
    EXPECT_EQ(chat.lines.back().text, "T1990002");
}

// The NPC exchange (305): only class 113 goes on the cell; the exchange names the NPC and the item
// in 18 bytes; cancel gives the item back its freedom.
TEST_F(ExchangeWindows, TheNpcExchangeTakesOnlyItsClassAndSendsTheNpcAndTheItem) {
    root.WriteFile("bitmaps/interface4/ui/Npc_Exchange.ui", FantasyLayout());
    RegisterItemUseProtocols(core);
    auto* cron = new CUICronChangeWindow(&ui);
    ui.AddWindow(cron);
    ASSERT_TRUE(cron->IsOpenable());
    cron->SetNpc(EntityKey(0x50007, 0x2A));
    ui.OpenWindow(CUICronChangeWindow::kWindowId, 0);
    NuvorItem* sword = Give(0x51, 6);
    NuvorItem* token = Give(0x52, 7);
    // The token has the same kind word as the sword and differs in this attribute, so the window
    // must judge by the attribute and not by the kind.
    token->SetAttribute(IAT_ITEM_TYPE, CUICronChangeWindow::kExchangeItemClass);
    cursor.Mouse().SetPickedItem(sword);
    Release(*cron, CUICronChangeWindow::kCell);
    EXPECT_EQ(cron->placedItem, nullptr);
    EXPECT_FALSE(sword->inUse);
    // The refused sword was put on the cursor by the test, so the cursor is emptied before the
    // token takes its place.
    cursor.Mouse().Clear();
    cursor.Mouse().SetPickedItem(token);
    Release(*cron, CUICronChangeWindow::kCell);
    ASSERT_EQ(cron->placedItem, token);
    EXPECT_TRUE(token->inUse);
    Release(*cron, CUICronChangeWindow::kExchange);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, RCM_ITEM_CRON_CHANGE);
    // Two words for the NPC, the upper half of the kind (0x28), the id, then bag and slot: 4 * 4 +
    // 2 = 18 bytes.
    EXPECT_EQ(frames[0].body, kit::ToVector(kit::LeBytes().U32(0x50007).U32(0x2A).U32(kSword >> 16).U32(0x52).U8(1).U8(7).Str()));
    // The request has gone out and no answer has come, yet cancel frees the item. The fantasy
    // window, closed in the same state, keeps its item marked.
    Release(*cron, CUICronChangeWindow::kCancel);
    EXPECT_FALSE(ui.IsWindowOpen(CUICronChangeWindow::kWindowId));
    EXPECT_FALSE(token->inUse);
    EXPECT_EQ(cron->placedItem, nullptr);

    // 17 controls where the window expects five: a surplus must make it unopenable, just as a
    // missing control does for the send window.
    root.WriteFile("bitmaps/interface4/ui/Npc_Exchange.ui", ReceivedLayout());
    CUICronChangeWindow broken(&ui);
    EXPECT_FALSE(broken.IsOpenable());
}

}  // namespace exchange_windows_test
