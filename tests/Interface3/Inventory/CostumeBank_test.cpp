// The costume bank (547) against the game-server double: its tabs and second page, the drops turned
// into requests byte for byte (bodies written from the request table), the expiry text, the
// extension items, and the event and mall windows' paging, drawing limits and lock.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/UICostumeBanker.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/Inventory/UIEventItemInven.h"
#include "Interface3/Inventory/UIEventItemInvenExt.h"
#include "Interface3/Inventory/UIMallItemInvenExt.h"
#include "Network/BankMessages.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/PagedItemInven.h"
#include "item/QrItem.h"
#include "platform/CalendarTime.h"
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

#include <gtest/gtest.h>

namespace costume_bank_test {

constexpr uint32_t kRobe = 0x280030, kHat = 0x280031, kSword = 0x280032, kWidener = 0x280033;
constexpr uint32_t kStylistType = 0x50005, kStylistId = 0x2A1;
constexpr int kIconImage = NuvorItemManager::kMissingIconImage;

class CostumeBank : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(images.Add(kIconImage, 32, 32));
        kit::TempDataRoot& root = images.root;
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder table(layout);
        kit::AddItemRecord(table, layout, int(kRobe), "Robe", 22);
        kit::AddItemRecord(table, layout, int(kHat), "Hat", 85);
        kit::AddItemRecord(table, layout, int(kSword), "Sword", 1);
        kit::AddItemRecord(table, layout, int(kWidener), "Widener", 226);
        table.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        root.WriteFile("bitmaps/interface4/ui/08_costumeinven.ui", kit::CostumeBankLayout());
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());  // the count input
        root.WriteFile("bitmaps/interface4/ui/iteminventory_event.ui", kit::WaitingItemLayout(false, 12));
        root.WriteFile("bitmaps/interface4/ui/iteminventory_event_30.ui", kit::WaitingItemLayout(true, 38));
        root.WriteFile("bitmaps/interface4/ui/07_moll_inventory_30.ui", kit::WaitingItemLayout(true, 38));

        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        kit::EntityBuilder(5, 5, kStylistId).At(100, 0, 0).Insert(world.Scene());
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        slots = local->GetItemSlotManager();
        slots->SetOwner(local);
        RegisterItemProtocols(core);
        RegisterBankProtocols(core);
        RegisterNpcServiceProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        bank = new CUICostumeBanker(&ui);
        ui.AddWindow(bank);
        bank->npcKey = EntityKey(kStylistType, kStylistId);
        bank->bankItems.SetSlotCount(54);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    NuvorItem* Make(uint32_t type, uint32_t id) { return items->CreateItemFromID2(NuvorID2(type, id)); }
    NuvorItem* Bank(uint32_t type, uint32_t id, int slot) {
        NuvorItem* item = Make(type, id);
        bank->SetBankItem(item, slot, 1);
        return item;
    }
    void Content(int n, bool on) {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1);
    }
    // Presses and releases over a control.
    bool Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + 5, c->GetY() + 5);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    bool ReleaseOver(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + 5, c->GetY() + 5);
        return window.OnLButtonUp();
    }
    void CarryInventoryItem(NuvorItem* item) {
        ASSERT_TRUE(slots->SetItem(1, 0, item, nullptr));
        cursor.Mouse().SetPickedItem(item);
    }
    void CarryCostume(NuvorItem* item) {
        cursor.Mouse().SetPickedObject(item, CMouseHandler::kCostumeItem);
        cursor.Mouse().SetSourceSlot(item->GetSlot());
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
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
    kit::ChatTexts texts{5623, 1902016, 14004, 14007, 14010, 14012, 14015, 14017};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CPlayer* local = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CUICostumeBanker* bank = nullptr;
    kit::GameServerDouble server;
};

using Lines = std::vector<std::string>;

QR_ITEM Record(const kit::QrItemBytes& bytes) {
    const std::string raw = bytes.Bytes();
    QR_ITEM record{};
    QR_ITEM::Read(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), record);
    return record;
}

TEST_F(CostumeBank, ALayoutOfAnotherCountIsNotOpenable) {
    ASSERT_TRUE(bank->IsOpenable());
    images.root.WriteFile("bitmaps/interface4/ui/08_costumeinven.ui", kit::CostumeBankLayout(61));
    CUICostumeBanker wrong(&ui);
    EXPECT_FALSE(wrong.IsOpenable());
}

TEST_F(CostumeBank, ABankOf54SlotsHasNoSecondPage) {
    EXPECT_TRUE(Click(*bank, CUICostumeBanker::kPageTab1));
    EXPECT_EQ(TakeLines(), (Lines{"T14015"}));
    EXPECT_EQ(bank->currentPage, 0);
    // A costume dropped on the tab of page 1 finds no page there: nothing shown, nothing sent.
    CarryInventoryItem(Make(kRobe, 0x10));
    EXPECT_TRUE(ReleaseOver(*bank, CUICostumeBanker::kPageTab1));
    EXPECT_EQ(TakeLines(), (Lines{}));
    EXPECT_TRUE(NothingSent());
}

TEST_F(CostumeBank, AnExpiredSecondPageShowsItsItemsButGivesAndTakesNothing) {
    bank->bankItems.SetSlotCount(108);
    NuvorItem* kept = Bank(kRobe, 0x20, 54);
    bank->SetSecondPageState(true, 0, true);
    EXPECT_EQ(bank->secondPageState, 2);
    EXPECT_EQ(bank->expiryText, "T14004");
    EXPECT_TRUE(Click(*bank, CUICostumeBanker::kPageTab1));
    EXPECT_EQ(bank->currentPage, 1);
    // Cell 0 of page 1 is slot 54: it is shown, and pressing it picks up nothing.
    EXPECT_EQ(bank->bankItems.GetItem(bank->CellSlot(0)), kept);
    const CUIControlBase* cell = bank->GetControl(2);
    cursor.MoveTo(cell->GetX() + 5, cell->GetY() + 5);
    EXPECT_TRUE(bank->OnLButtonDown());
    EXPECT_FALSE(cursor.Mouse().IsKind(CMouseHandler::kCostumeItem));
    bank->OnLButtonUp();
    // A drop onto its cells is refused with text 14010.
    CarryInventoryItem(Make(kHat, 0x21));
    EXPECT_TRUE(ReleaseOver(*bank, 3));
    EXPECT_EQ(TakeLines(), (Lines{"T14010"}));
    EXPECT_TRUE(NothingSent());
}

TEST_F(CostumeBank, DropsOnTheTabsFindTheFirstFreeSlotOfTheirPage) {
    for (int slot = 0; slot < 54; ++slot) Bank(kRobe, 0x100 + uint32_t(slot), slot);
    NuvorItem* hat = Make(kHat, 0x30);
    CarryInventoryItem(hat);
    EXPECT_TRUE(ReleaseOver(*bank, CUICostumeBanker::kPageTab0));
    EXPECT_EQ(TakeLines(), (Lines{"T14007"}));
    EXPECT_TRUE(NothingSent());
    // With slot 7 free the deposit goes to slot 7: {type, id, item id, inventory, slot, bank slot}.
    NuvorItem* seventh = bank->bankItems.GetItem(7);
    bank->bankItems.RemoveItem(seventh);
    delete seventh;
    cursor.Mouse().SetPickedItem(hat);
    EXPECT_TRUE(ReleaseOver(*bank, CUICostumeBanker::kPageTab0));
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1D30);
    EXPECT_EQ(sent[0].body, kit::ToVector(kit::LeBytes().U32(kStylistType).U32(kStylistId).U32(0x30).U8(1).U8(0).U8(7).Str()));
}

TEST_F(CostumeBank, OnlyCostumeKindsAreDeposited) {
    CarryInventoryItem(Make(kSword, 0x40));
    EXPECT_FALSE(ReleaseOver(*bank, 4));
    EXPECT_EQ(TakeLines(), (Lines{"T14017"}));
    EXPECT_TRUE(NothingSent());
}

TEST_F(CostumeBank, BankDropsMoveToEmptySlotsAndSwapOnOccupiedOnesEvenOfTheSameType) {
    NuvorItem* robe = Bank(kRobe, 0x50, 0);
    NuvorItem* other = Bank(kRobe, 0x51, 3);
    // Onto the occupied slot 3, same type, Shift or not: a swap {banker id, from, to}.
    CarryCostume(robe);
    ReleaseOver(*bank, 2 + 3);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1D33);
    EXPECT_EQ(sent[0].body, (std::vector<uint8_t>{0xA1, 0x02, 0x00, 0x00, 0x00, 0x03}));
    // One request at a time until its answer.
    CarryCostume(robe);
    ReleaseOver(*bank, 2 + 3);
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(Dispatch(0x1D33, {0x00, 0x00, 0x03}), 0);
    EXPECT_EQ(bank->bankItems.GetItem(3), robe);
    EXPECT_EQ(bank->bankItems.GetItem(0), other);
    // To the empty slot 9: a move {banker id, item id, from, to}.
    CarryCostume(robe);
    ReleaseOver(*bank, 2 + 9);
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1D32);
    EXPECT_EQ(sent[0].body, (std::vector<uint8_t>{0xA1, 0x02, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x03, 0x09}));
    EXPECT_EQ(Dispatch(0x1D32, {0x00, 0x03, 0x09}), 0);
    EXPECT_EQ(bank->bankItems.GetItem(9), robe);
    EXPECT_EQ(robe->GetSlot(), 9);
}

// A Shift drop's count input: the bank's split and merge requests with the costume bank's slots, one
// at a time; their answers are the costume bank's.
TEST_F(CostumeBank, ASplitSendsTheBanksCountRequestsAndItsAnswerMovesTheCostumeStacks) {
    NuvorItem* robes = Bank(kRobe, 0x50, 0);
    robes->SetAttribute(IAT_MAX_STACK, 10);
    robes->SetAttribute(IAT_CUR_STACK, 5);
    const auto split = [&](int source, int target, const char* count) {
        bank->pendingSource = source;
        bank->pendingTarget = target;
        bank->OpenSplitInput();
        ASSERT_NE(bank->countInput, nullptr);
        bank->countInput->SetText(count);
        bank->countInput->SetResult(1);
        bank->Update(0.0f);
    };
    // 3 to the empty slot 4: 0x1D15 {banker id, item id, source, target, count}.
    split(0, 4, "3");
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1D15);
    EXPECT_EQ(sent[0].body, (std::vector<uint8_t>{0xA1, 0x02, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x04, 0x03}));
    EXPECT_EQ(bank->countInput, nullptr);
    // The next split waits for the answer with its input open.
    split(0, 5, "1");
    EXPECT_NE(bank->countInput, nullptr);
    EXPECT_TRUE(NothingSent());
    // The 9-byte answer: result, the new stack's id, source, its stack left, target, the new stack.
    EXPECT_EQ(Dispatch(0x1D15, kit::BodyOf(kit::LeBytes().U8(0).U32(0x60).U8(0).U8(2).U8(4).U8(3))), 0);
    ASSERT_NE(bank->bankItems.GetItem(4), nullptr);
    EXPECT_EQ(bank->bankItems.GetItem(4)->GetId(), NuvorID2(kRobe, 0x60));
    EXPECT_EQ(bank->bankItems.GetItem(4)->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_EQ(robes->GetAttribute(IAT_CUR_STACK), 2);
    bank->Update(0.0f);
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body.back(), 1);
    EXPECT_EQ(Dispatch(0x1D15, kit::BodyOf(kit::LeBytes().U8(0).U32(0x61).U8(0).U8(1).U8(5).U8(1))), 0);
    // The last one onto the stack of the same type in slot 4: the merge, 0x1D16; its answer sets both
    // stacks, the emptied one leaves.
    split(0, 4, "1");
    sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1D16);
    EXPECT_EQ(Dispatch(0x1D16, kit::BodyOf(kit::LeBytes().U8(0).U8(0).U8(0).U8(4).U8(4))), 0);
    EXPECT_EQ(bank->bankItems.GetItem(4)->GetAttribute(IAT_CUR_STACK), 4);
    EXPECT_EQ(bank->bankItems.GetItem(0), nullptr);
    // More than the stack holds, 0, or a cancel: nothing is sent and the input closes.
    for (const char* count : {"9", "0"}) {
        split(4, 6, count);
        EXPECT_EQ(bank->countInput, nullptr) << count;
    }
    EXPECT_TRUE(NothingSent());
    // A refused answer is told with the bank's texts; the window closing ends an open input.
    split(4, 6, "1");
    ASSERT_EQ(Sent(1).size(), 1u);
    EXPECT_EQ(Dispatch(0x1D15, kit::BodyOf(kit::LeBytes().U8(42).U32(0).U8(0).U8(0).U8(0).U8(0))), 0);
    EXPECT_EQ(TakeLines().back(), "T14010");
    bank->pendingSource = 4;
    bank->pendingTarget = 7;
    cursor.MoveTo(bank->GetX() + 5, bank->GetY() + 5);
    bank->OpenSplitInput();
    // With the input open the window itself still answers for the cursor over it.
    cursor.MoveTo(bank->GetX() + bank->GetWidth() - 5, bank->GetY() + bank->GetHeight() - 5);
    ASSERT_FALSE(bank->countInput->HitTest());
    EXPECT_TRUE(bank->HitTest());
    ui.OpenWindow(CUICostumeBanker::kWindowId, 0);
    ui.CloseWindow(CUICostumeBanker::kWindowId);
    EXPECT_EQ(bank->countInput, nullptr);
    EXPECT_EQ(bank->pendingSource, -1);
}

TEST_F(CostumeBank, TheExpiryIsShownInLocalTimeWithItsFiveNumbers) {
    texts.Texts().AddTextRecord(14003, "{0}/{1}/{2} {3}:{4}", "", "", 0.0f);
    plat::LocalTime when{2031, 3, 2, 14, 5, 0, 0, 0};
    int64_t value = 0;
    ASSERT_TRUE(plat::LocalCalendarToTime(when, value));
    bank->SetSlotCountAndSecondPage(true, uint32_t(value), 0x16C, false);
    EXPECT_EQ(bank->GetSlotCount(), 108);  // the low byte
    EXPECT_EQ(bank->secondPageState, 1);
    EXPECT_EQ(bank->expiryText, "2031/3/2 14:5");
    bank->SetSecondPageState(false, 0, false);
    EXPECT_EQ(bank->secondPageState, 0);
    EXPECT_EQ(bank->expiryText, "");
}

TEST_F(CostumeBank, TheSlotWidenerWorksWhileTheBankCanStillGrowByIt) {
    NuvorItem* widener = Make(kWidener, 0x60);
    widener->SetAttribute(IAT_SLOT_NUM, 54);
    ASSERT_TRUE(slots->SetItem(1, 2, widener, nullptr));
    EXPECT_TRUE(bank->UseSlotExpansionItem(widener));
    const auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x146F);
    EXPECT_EQ(sent[0].body.size(), 10u);
    bank->bankItems.SetSlotCount(108);
    EXPECT_FALSE(bank->UseSlotExpansionItem(widener));
    EXPECT_EQ(TakeLines(), (Lines{"T14012"}));
    EXPECT_TRUE(NothingSent());
}

TEST_F(CostumeBank, TheListAnswerFillsAndOpensTheBankAndClosingEmptiesIt) {
    kit::LeBytes list(3 + 108 * 61);
    list.At(0).U8(0).U8(54).U8(1);
    list.At(3).U32(kRobe).U32(0x70);
    list.At(3 + 51).U8(5);
    EXPECT_EQ(Dispatch(0x1D2F, kit::ToVector(list.Str())), 0);
    ASSERT_NE(bank->bankItems.GetItem(5), nullptr);
    EXPECT_TRUE(ui.IsWindowOpen(CUICostumeBanker::kWindowId));
    ui.CloseWindow(CUICostumeBanker::kWindowId);
    EXPECT_EQ(bank->bankItems.CountItems(), 0);
    EXPECT_FALSE(bank->requestPending);
    EXPECT_EQ(bank->GetSlotCount(), 54);
}

TEST_F(CostumeBank, AnExtensionAddsItsDaysToTheKeptTimeWhichStopsAtTheLimitsOfItsNumber) {
    struct Case {
        int32_t kept, days, after;
    };
    const Case cases[] = {
        {100, 30, 130},
        {INT32_MAX - 5, 10, INT32_MAX},  // a server's huge extension does not wrap to a past time
        {INT32_MIN + 5, -10, INT32_MIN},
    };
    for (const Case& c : cases) {
        bank->costumeTimes[7] = {c.kept, true};
        kit::LeBytes extension(19);
        extension.At(0).U8(0).At(11).U32(7).I32(c.days);
        EXPECT_EQ(Dispatch(0x1470, kit::ToVector(extension.Str())), 0);
        EXPECT_EQ(bank->costumeTimes[7].value, c.after) << c.kept << " + " << c.days;
        EXPECT_FALSE(bank->costumeTimes[7].expired);
    }
}

// ---- the event and mall windows ----

class WaitingItems : public CostumeBank {
protected:
    void SetUp() override {
        CostumeBank::SetUp();
        Content(161, true);
        Content(232, true);
        local->CreateEventItemInventory();
        local->CreateMallItemInventory();
    }
};

TEST_F(WaitingItems, TheTenSlotFormDrawsAndPicksSlotsZeroToNineOnly) {
    CUIEventItemInven window(&ui);
    ASSERT_TRUE(window.IsOpenable());
    EXPECT_EQ(window.Cells().size(), 10u);
    CEventItemInven* events = local->GetEventItemInventory();
    kit::QrItemBytes record;
    record.type = kRobe;
    record.id = 0x80;
    record.slot = 12;
    ASSERT_NE(events->AddItem(Record(record)), nullptr);
    // Slot 12 has no cell: a press on every cell picks nothing up.
    for (int cell = 2; cell < 12; ++cell) {
        const CUIControlBase* c = window.GetControl(cell);
        cursor.MoveTo(c->GetX() + 5, c->GetY() + 5);
        EXPECT_TRUE(window.OnLButtonDown());
        EXPECT_FALSE(cursor.Mouse().IsKind(CMouseHandler::kEventItem));
        window.OnLButtonUp();
    }
    record.slot = 9;
    record.id = 0x81;
    ASSERT_NE(events->AddItem(Record(record)), nullptr);
    const CUIControlBase* last = window.GetControl(11);
    cursor.MoveTo(last->GetX() + 5, last->GetY() + 5);
    EXPECT_TRUE(window.OnLButtonDown());
    EXPECT_TRUE(cursor.Mouse().IsKind(CMouseHandler::kEventItem));
    EXPECT_EQ(cursor.Mouse().GetSourceSlot(), 9);
}

TEST_F(WaitingItems, PagesFollowTheTotalAndThePagingButtons) {
    auto* mall = new CUIMallItemInvenExt(&ui);
    ui.AddWindow(mall);
    ASSERT_TRUE(mall->IsOpenable());
    // Page 1: previous and first do nothing.
    EXPECT_TRUE(Click(*mall, CUIWaitingItemWindow::kPrevious));
    EXPECT_TRUE(Click(*mall, CUIWaitingItemWindow::kFirst));
    EXPECT_TRUE(NothingSent());
    const struct {
        int total, pages;
    } cases[] = {{61, 3}, {60, 2}, {1, 1}, {30, 1}, {31, 2}};
    for (const auto& c : cases) {
        mall->SetTotalCount(c.total, true);
        EXPECT_EQ(mall->pageCount, c.pages) << c.total;
    }
    mall->SetTotalCount(61, true);
    EXPECT_TRUE(Click(*mall, CUIWaitingItemWindow::kLast));
    EXPECT_EQ(mall->currentPage, 3);
    auto sent = Sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1447);
    EXPECT_EQ(sent[0].body, std::vector<uint8_t>{3});
    // A total whose page count falls below the page shown lowers it by one.
    mall->SetTotalCount(31, true);
    EXPECT_EQ(mall->currentPage, 2);
    // An empty mall answer: a long delay, total and pages kept.
    mall->SetTotalCount(0, true);
    EXPECT_EQ(mall->pageDelay, 10);
    EXPECT_EQ(mall->total, 31);
    EXPECT_EQ(mall->pageCount, 2);
}

TEST_F(WaitingItems, TheEventPageAnswerIsReadWithinThirtyRecords) {
    auto* events = new CUIEventItemInvenExt(&ui);
    ui.AddWindow(events);
    // Total 61, a count of 31: only the page's 30 records are read.
    kit::LeBytes page(1835);
    page.At(0).U8(0).U16(61).U16(31);
    for (int i = 0; i < 30; ++i) page.At(5 + 61 * i).U32(kRobe).U32(0x300 + uint32_t(i)).U8(0);
    for (int i = 0; i < 30; ++i) page.At(5 + 61 * i + 51).U8(uint8_t(i));
    EXPECT_EQ(Dispatch(0x1457, kit::ToVector(page.Str())), 0);
    int held = 0;
    for (int slot = 0; slot < CWaitingItemInven::kSlots; ++slot) held += local->GetEventItemInventory()->GetItem(slot) != nullptr;
    EXPECT_EQ(held, 30);
    EXPECT_EQ(events->pageCount, 3);
}

TEST_F(WaitingItems, WhileTheMallLockRunsTheCloseKeyClosesNothing) {
    auto* events = new CUIEventItemInvenExt(&ui);
    auto* mall = new CUIMallItemInvenExt(&ui);
    ui.AddWindow(events);
    ui.AddWindow(mall);
    ui.OpenWindow(246, CUIWaitingItemWindow::kHiddenTab);
    ui.OpenWindow(247, 0);
    EXPECT_FALSE(events->shown);
    EXPECT_TRUE(mall->shown);
    Sent(2);
    // The lock: the request was just sent, so paging and closing are disabled for the delay.
    mall->Update(0.0f);
    EXPECT_FALSE(mall->IsCloseEnabled());
    EXPECT_FALSE(events->IsCloseEnabled());
    ui.CloseTopWindow();
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(247));
    EXPECT_TRUE(ui.IsWindowOpen(246));
    // A click on a locked button explains itself only with the long delay.
    Click(*mall, CUIWaitingItemWindow::kNext);
    EXPECT_EQ(TakeLines(), (Lines{}));
    mall->SetLongPageDelay(true);
    Click(*mall, CUIWaitingItemWindow::kNext);
    EXPECT_EQ(TakeLines(), (Lines{"T1902016"}));
    // Dragging the shown window moves the hidden one with it.
    const CUIControlBase* title = mall->GetControl(0);
    cursor.MoveTo(title->GetX() + 5, title->GetY() + 5);
    EXPECT_TRUE(mall->OnLButtonDown());
    cursor.MoveTo(title->GetX() + 45, title->GetY() + 35);
    mall->OnMouseMove();
    EXPECT_EQ(events->GetX(), mall->GetX());
    EXPECT_EQ(events->GetY(), mall->GetY());
    mall->OnLButtonUp();
}

}  // namespace costume_bank_test
