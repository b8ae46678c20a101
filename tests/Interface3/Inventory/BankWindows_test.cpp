// The bank windows against the game-server double: the bank manager's pages by slot count, the drops
// inside the bank and from the inventory turned into requests byte for byte (bodies written from the
// message tables), the answers applied to the bank, the result texts of the three tables, the
// distance rule, and the PIN windows' digest, checks and change.
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Interface/InputServices.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/UIBankMgr.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/Inventory/UIBank_SecretNumAdjustment.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/NpcService/UINpcBanker.h"
#include "Network/BankMessages.h"
#include "Network/BankPinMessages.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/BankItemTable.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TableKit.h"
#include "tables/EquipItemTableSchemas.h"
#include "utility/ScreenPort.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

namespace bank_windows_test {

constexpr uint32_t kPotion = 0x280010, kSword = 0x280011, kHerb = 0x280013;
constexpr uint32_t kRefusedKinds[] = {0x280020, 0x280021, 0x280022, 0x280023};  // kinds 43, 44, 45, 110
constexpr uint32_t kBankerType = 0x5000C, kBankerId = 77;
constexpr int kIconImage = NuvorItemManager::kMissingIconImage;

class BankWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        BankItemTable::ForgetReports();
        ASSERT_TRUE(images.Add(kIconImage, 32, 32));
        kit::TempDataRoot& root = images.root;
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kPotion), "Potion", 24);
        kit::AddItemRecord(weapons, layout, int(kSword), "Sword", 1);
        kit::AddItemRecord(weapons, layout, int(kHerb), "Herb", 29);
        const int refusedKinds[] = {43, 44, 45, 110};
        for (int i = 0; i < 4; ++i) kit::AddItemRecord(weapons, layout, int(kRefusedKinds[i]), "Bound", refusedKinds[i]);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        SetMaxStack(kPotion, 10);
        SetMaxStack(kHerb, 10);
        for (int cells : {18, 36, 54}) WritePage(cells, cells + 10);
        root.WriteFile("bitmaps/interface4/ui/bank.ui", kit::BankPageLayout(54, 59));
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());

        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        banker = kit::EntityBuilder(5, 12, kBankerId).At(100, 0, 0).Insert(world.Scene());
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        slots = local->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(local);
        local->GetStatus()->money = 5000;
        RegisterItemProtocols(core);
        RegisterBankProtocols(core);
        RegisterNpcServiceProtocols(core);
        RegisterBankPinProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
        ResetPerformanceTimer();
    }
    void WritePage(int cells, int count) {
        images.root.WriteFile("bitmaps/interface4/ui/07_bank_" + std::to_string(cells) + ".ui", kit::BankPageLayout(cells, count));
    }
    void SetMaxStack(uint32_t type, int max) {
        items->GetItemScriptManager()->Find(int(type))->attributes.Set(IAT_MAX_STACK, max);
    }
    void Content(int n, bool on) {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        contents.RegisterContent(n, on ? 1 : 0, TAG_1_0_0_0, -1);
    }
    NuvorItem* Make(uint32_t type, uint32_t id, int stack) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, stack);
        return item;
    }
    NuvorItem* Give(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        NuvorItem* item = Make(type, id, stack);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    // The bank manager is the service's bank with content switch 139.
    CUIBankMgr* Manager() {
        Content(139, true);
        auto* bank = new CUIBankMgr(&ui);
        ui.AddWindow(bank);
        bank->npcKey = EntityKey(kBankerType, kBankerId);
        return bank;
    }
    CUINpcBanker* Banker() {
        auto* bank = new CUINpcBanker(&ui);
        ui.AddWindow(bank);
        bank->npcKey = EntityKey(kBankerType, kBankerId);
        return bank;
    }
    void CarryBankItem(NuvorItem* item) {
        cursor.Mouse().SetPickedObject(item, CMouseHandler::kBankItem);
        cursor.Mouse().SetSourceSlot(item->GetSlot());
    }
    // Presses and releases over a control of the page shown.
    bool Click(CUIBase& window, CUIBase& page, int control) {
        const CUIControlBase* c = page.GetControl(control);
        cursor.MoveTo(c->GetX() + 5, c->GetY() + 5);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    // Releases the button over a control of the page shown.
    bool ReleaseOver(CUIBase& window, CUIBase& page, int control) {
        const CUIControlBase* c = page.GetControl(control);
        cursor.MoveTo(c->GetX() + 5, c->GetY() + 5);
        return window.OnLButtonUp();
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) { return kit::DispatchBody(core, opcode, body); }
    bool Posted(const std::string& text) const {
        for (const auto& line : chat.lines)
            if (line.text == text) return true;
        return false;
    }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{2101, 2102, 2111, 2112, 2116, 2118, 2124, 4004, 14000, 14010, 14017, 1905213, 70400, 70402,
                         70404, 70405, 70407, 70408, 70409, 70411};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CPlayer* local = nullptr;
    EntityObjectClass* banker = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    kit::GameServerDouble server;
    kit::BugReportRecorder reports;
};

// ---- the bank manager's pages ----

TEST_F(BankWindows, TheSecondPageIsShownByThePageOfItsSize) {
    CUIBankMgr* bank = Manager();
    ASSERT_TRUE(bank->IsOpenable());
    const struct {
        int slotCount;
        int secondPageCells;  // 0: the tab of page 301 keeps the first page
    } cases[] = {{54, 0}, {72, 18}, {90, 36}, {108, 54}, {60, 0}};
    for (const auto& c : cases) {
        bank->SetSlotCount(c.slotCount);
        bank->currentBankPage = CUIBankMgr::kFirstPage;
        bank->SelectPage();
        CUIBankPage* first = bank->CurrentPage();
        ASSERT_EQ(first->Cells(), 54);
        // A click on the tab of page 301.
        EXPECT_TRUE(Click(*bank, *first, 54 + 6));
        if (c.slotCount == 54) {
            EXPECT_EQ(bank->currentBankPage, CUIBankMgr::kFirstPage) << c.slotCount;
            EXPECT_EQ(bank->CurrentPage(), first);
            continue;
        }
        EXPECT_EQ(bank->currentBankPage, CUIBankMgr::kSecondPage) << c.slotCount;
        if (c.secondPageCells == 0) {
            EXPECT_EQ(bank->CurrentPage(), first) << c.slotCount;
            continue;
        }
        EXPECT_EQ(bank->CurrentPage()->Cells(), c.secondPageCells) << c.slotCount;
        // Cell 2 stands for slot 54, the last cell for the last slot.
        EXPECT_EQ(bank->CurrentPage()->SlotOfCell(2), 54);
        EXPECT_EQ(bank->CurrentPage()->SlotOfCell(c.secondPageCells + 1), c.slotCount - 1);
    }
}

TEST_F(BankWindows, APageLayoutWithAnotherControlCountIsNotOpenable) {
    WritePage(54, 63);
    CUIBankMgr bank(&ui);
    EXPECT_FALSE(bank.IsOpenable());
    images.root.WriteFile("bitmaps/interface4/ui/bank.ui", kit::BankPageLayout(54, 58));
    CUINpcBanker banker(&ui);
    EXPECT_FALSE(banker.IsOpenable());
}

// ---- drops inside the bank ----

TEST_F(BankWindows, ManagerDropsBecomeMoveSplitMergeAndSwapRequests) {
    CUIBankMgr* bank = Manager();
    bank->SetSlotCount(54);
    NuvorItem* five = Make(kPotion, 0x1111, 5);
    bank->SetBankItem(five, 0, 1);
    CUIBankPage* page = bank->CurrentPage();

    // Dropped on its own cell: the cursor is cleared, nothing is sent.
    CarryBankItem(five);
    ReleaseOver(*bank, *page, 2);
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    EXPECT_TRUE(NothingSent());

    // Shift on a stack of 5 (max 10): the split input; 0 sends nothing and closes it.
    CarryBankItem(five);
    EXPECT_EQ(bank->DropBankItem(4, true), BankWindowCore::BankDrop::kTaken);
    ASSERT_NE(bank->splitInput, nullptr);
    bank->SendSplitFromInput(0);
    EXPECT_EQ(bank->splitInput, nullptr);
    EXPECT_TRUE(NothingSent());
    // 3 on an empty cell: the split, {banker id, item id, source, target, count}.
    CarryBankItem(five);
    bank->DropBankItem(4, true);
    ASSERT_NE(bank->splitInput, nullptr);
    EXPECT_TRUE(bank->SendSplitFromInput(3));
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D15);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{77, 0, 0, 0, 0x11, 0x11, 0, 0, 0, 4, 3}));
    EXPECT_TRUE(bank->RequestBusy());

    // A split OK while that request is unanswered waits; the answer frees it and the next frame sends.
    CarryBankItem(five);
    bank->DropBankItem(5, true);
    ASSERT_NE(bank->splitInput, nullptr);
    bank->splitInput->SetText("2");
    bank->splitInput->SetResult(1);
    bank->remote = true;  // no banker distance in this step
    bank->Update(0.0f);
    EXPECT_NE(bank->splitInput, nullptr);
    EXPECT_TRUE(NothingSent());
    // The 9-byte split answer: result, new id, source, its stack left, target, the new stack.
    EXPECT_EQ(Dispatch(0x1D15, kit::BodyOf(kit::LeBytes().U8(0).U32(0x2222).U8(0).U8(2).U8(4).U8(3))), 0);
    EXPECT_FALSE(bank->RequestBusy());
    ASSERT_NE(bank->GetItem(4), nullptr);
    EXPECT_EQ(bank->GetItem(4)->GetId(), NuvorID2(kPotion, 0x2222));
    EXPECT_EQ(bank->GetItem(4)->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_EQ(five->GetAttribute(IAT_CUR_STACK), 2);
    bank->Update(0.0f);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{77, 0, 0, 0, 0x11, 0x11, 0, 0, 0, 5, 2}));
    EXPECT_EQ(bank->splitInput, nullptr);
    EXPECT_EQ(Dispatch(0x1D15, kit::BodyOf(kit::LeBytes().U8(9).U32(0).U8(0).U8(0).U8(0).U8(0))), 0);

    // A stack of 6 dropped on a stack of 5: a swap with max 10 ({banker id, source, target}), a merge
    // of 6 with max 20.
    NuvorItem* six = Make(kPotion, 0x3333, 6);
    bank->SetBankItem(six, 10, 1);
    five->SetAttribute(IAT_CUR_STACK, 5);
    CarryBankItem(six);
    EXPECT_EQ(bank->DropBankItem(0, false), BankWindowCore::BankDrop::kTaken);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D17);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{77, 0, 0, 0, 10, 0}));
    // A drop while that is unanswered sends nothing.
    CarryBankItem(six);
    EXPECT_EQ(bank->DropBankItem(0, false), BankWindowCore::BankDrop::kRefused);
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(Dispatch(0x1D17, kit::BodyOf(kit::LeBytes().U8(0).U8(10).U8(0))), 0);
    EXPECT_EQ(bank->GetItem(0), six);
    EXPECT_EQ(bank->GetItem(10), five);
    EXPECT_EQ(six->GetSlot(), 0);
    SetMaxStack(kPotion, 20);
    CarryBankItem(six);
    bank->DropBankItem(10, false);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D16);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{77, 0, 0, 0, 0x33, 0x33, 0, 0, 0, 10, 6}));
    // The merge answer: source 0 with 0 left is deleted, the target holds 11.
    EXPECT_EQ(Dispatch(0x1D16, kit::BodyOf(kit::LeBytes().U8(0).U8(0).U8(0).U8(10).U8(11))), 0);
    EXPECT_EQ(bank->GetItem(0), nullptr);
    EXPECT_EQ(five->GetAttribute(IAT_CUR_STACK), 11);
    // Bundles are never split: text 1905213.
    NuvorItem* herbs = Make(kHerb, 0x4444, 4);
    bank->SetBankItem(herbs, 20, 1);
    CarryBankItem(herbs);
    EXPECT_EQ(bank->DropBankItem(21, true), BankWindowCore::BankDrop::kRefused);
    EXPECT_TRUE(Posted("T1905213"));
    EXPECT_EQ(bank->splitInput, nullptr);
}

TEST_F(BankWindows, SplitAndMergeCountsBeyondTheStackAreRefusedBeforeSending) {
    CUIBankMgr* bank = Manager();
    NuvorItem* five = Make(kPotion, 0x1111, 5);
    bank->SetBankItem(five, 0, 1);
    for (int64_t count : {6, 300}) {
        CarryBankItem(five);
        bank->DropBankItem(3, true);
        ASSERT_NE(bank->splitInput, nullptr);
        EXPECT_TRUE(bank->SendSplitFromInput(count));
        EXPECT_EQ(bank->splitInput, nullptr);
    }
    EXPECT_NE(bank->SendMerge(0x1111, 0, 3, 256), 0);
    EXPECT_TRUE(NothingSent());
}

TEST_F(BankWindows, TheBankerSwapsOrMergesByTheStackLimitAndRefusesSomeDeposits) {
    CUINpcBanker* bank = Banker();
    bank->SetSlotCount(54);
    NuvorItem* eight = Make(kPotion, 0x0808, 8);
    NuvorItem* five = Make(kPotion, 0x0505, 5);
    bank->PutItem(eight, 1, 1);
    bank->PutItem(five, 2, 1);
    CarryBankItem(five);
    EXPECT_EQ(bank->DropOnSlot(1), 255);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D17);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{77, 0, 0, 0, 2, 1}));
    slots->request.requestPending = 0;
    SetMaxStack(kPotion, 20);
    CarryBankItem(five);
    EXPECT_EQ(bank->DropOnSlot(1), 255);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D16);
    // The banker's id only, never the whole key.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{77, 0, 0, 0, 0x05, 0x05, 0, 0, 2, 1, 5}));
    slots->request.requestPending = 0;

    // Kinds 43, 44, 45 and 110 stay out with text 2124.
    for (uint32_t type : kRefusedKinds) {
        chat.lines.clear();
        NuvorItem* item = Make(type, 0x90, 1);
        EXPECT_TRUE(bank->CheckDepositItem(item)) << std::hex << type;
        EXPECT_TRUE(Posted("T2124"));
        delete item;
    }
    // An inventory item over an occupied cell stays on the cursor; over an empty one it is deposited:
    // {banker key, item id, inventory, slot, bank slot}.
    NuvorItem* sword = Give(kSword, 0x51, 1, 3);
    cursor.Mouse().SetPickedItem(sword);
    EXPECT_EQ(bank->DropOnSlot(1), 0);
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), sword);
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(bank->DropOnSlot(7), 1);
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1D0E);
    EXPECT_EQ(frames[0].body,
              (std::vector<uint8_t>{0x0C, 0x00, 0x05, 0x00, 77, 0, 0, 0, 0x51, 0, 0, 0, 1, 3, 7}));
    // The 6-byte answer: result, item id, bank slot. The item leaves the bags for bank slot 7.
    EXPECT_EQ(Dispatch(0x1D0E, kit::BodyOf(kit::LeBytes().U8(0).U32(0x51).U8(7))), 0);
    EXPECT_EQ(bank->GetSlotItem(7), sword);
    EXPECT_EQ(slots->GetItem(1, 3), nullptr);
    EXPECT_FALSE(slots->IsRequestPending());
}

// ---- the answers ----

// The list answers from their byte tables: 6599 bytes (0x1D2A), 6607 (0x1D2B) and 6610 (0x1448).
std::vector<uint8_t> BankList(uint8_t result, int64_t money, uint8_t size, const std::vector<kit::QrItemBytes>& records,
                              int count = -1) {
    kit::LeBytes b(6599);
    b.At(0).U8(result).U32(uint32_t(money)).I32(int32_t(money >> 32)).U8(size).U8(uint8_t(count < 0 ? records.size() : size_t(count)));
    for (size_t i = 0; i < records.size(); ++i) b.At(11 + 61 * int(i)).Bytes(records[i].Bytes());
    return kit::BodyOf(b);
}

kit::QrItemBytes Record(uint32_t type, uint32_t id, uint8_t slot, uint8_t stack = 1) {
    kit::QrItemBytes r;
    r.type = type;
    r.id = id;
    r.inventory = 100;
    r.slot = slot;
    r.stack = stack;
    return r;
}

TEST_F(BankWindows, ListAnswersFillTheBankAndABadSlotIsReportedOncePerRun) {
    CUINpcBanker* bank = Banker();
    bank->requestPending = true;
    // Count 0: an empty bank of 54 slots with its money; the bank and the inventory open.
    ASSERT_EQ(BankList(0, 123456789012, 54, {}).size(), 6599u);
    EXPECT_EQ(Dispatch(0x1D2A, BankList(0, 123456789012, 54, {})), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcBanker::kWindowId));
    EXPECT_EQ(bank->bankMoney[0], 123456789012);
    EXPECT_EQ(bank->bankItems.GetSlotCount(), 54);
    EXPECT_EQ(bank->bankItems.CountItems(), 0);
    EXPECT_FALSE(bank->requestPending);

    // 108 records filling slots 0-107 of a bank of 108.
    std::vector<kit::QrItemBytes> full;
    for (int i = 0; i < 108; ++i) full.push_back(Record(kSword, 0x1000 + uint32_t(i), uint8_t(i)));
    EXPECT_EQ(Dispatch(0x1D2A, BankList(0, 0, 108, full)), 0);
    EXPECT_EQ(bank->bankItems.CountItems(), 108);
    EXPECT_EQ(bank->GetSlotItem(107)->GetId().id, 0x1000u + 107);
    // A count above 108 reads no further than the answer's 108 records.
    EXPECT_EQ(Dispatch(0x1D2A, BankList(0, 0, 108, full, 200)), 0);
    EXPECT_EQ(bank->bankItems.CountItems(), 108);

    // Size 54 and a record for slot 60: not stored, one report; the next such record reports nothing.
    const size_t before = reports.Reports().size();
    EXPECT_EQ(Dispatch(0x1D2A, BankList(0, 0, 54, {Record(kSword, 0x60, 60), Record(kSword, 0x61, 3)})), 0);
    EXPECT_EQ(bank->GetSlotItem(60), nullptr);
    EXPECT_NE(bank->GetSlotItem(3), nullptr);
    auto after = reports.Reports();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().key, 3962);
    EXPECT_EQ(after.back().subject, "Add Item To Bank Error");
    EXPECT_EQ(after.back().body, "Add Item To Bank Error(SLOT) Slot:60 not Empty..ItemName: Sword(96) errinfoORdeposiTab: (1)");
    EXPECT_EQ(Dispatch(0x1D2A, BankList(0, 0, 54, {Record(kSword, 0x62, 61)})), 0);
    EXPECT_EQ(reports.Reports().size(), before + 1);

    // The extension after a bank of 54: 60 slots.
    EXPECT_EQ(Dispatch(0x1D12, {0}), 0);
    EXPECT_EQ(bank->bankItems.GetSlotCount(), 60);
    // A refused list posts the bank's text and ends the wait.
    bank->requestPending = true;
    EXPECT_EQ(Dispatch(0x1D2A, BankList(12, 0, 54, {})), 0);
    EXPECT_TRUE(Posted("T2111"));
    EXPECT_FALSE(bank->requestPending);
}

TEST_F(BankWindows, ExtendedAndRemoteListsFromTheirByteTables) {
    Content(139, true);
    Content(104, true);
    CUIBankMgr* bank = Manager();
    // 0x1D2B, 6607 bytes: money, size, two extension values, count, records.
    kit::LeBytes ex(6607);
    ex.At(0).U8(0).U32(500).I32(0).U8(72).U32(11).U32(22).U8(1).At(19).Bytes(Record(kSword, 0x70, 60).Bytes());
    EXPECT_EQ(Dispatch(0x1D2B, kit::BodyOf(ex)), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUIBankMgr::kWindowId));
    EXPECT_FALSE(bank->remote);
    EXPECT_EQ(bank->bankMoney[0], 500);
    EXPECT_EQ(bank->exchangeValues[0], 11);
    EXPECT_EQ(bank->exchangeValues[1], 22);
    ASSERT_NE(bank->GetItem(60), nullptr);
    EXPECT_EQ(bank->GetItem(60)->GetInven(), 100);
    ui.CloseWindow(CUIBankMgr::kWindowId);
    EXPECT_EQ(bank->GetItem(60), nullptr);

    // 0x1448, 6610 bytes: the used item's reference and stack left, money, size, count, records; the
    // bank opens remotely and the used item's stack follows.
    Content(104, false);
    NuvorItem* ticket = Give(kPotion, 0x99, 1, 4, 3);
    kit::LeBytes remote(6610);
    remote.At(0).U8(0).U32(kPotion).U32(0x99).U8(1).U8(4).U8(2).U32(7).I32(0).U8(54).U8(1);
    remote.At(22).Bytes(Record(kSword, 0x71, 5).Bytes());
    EXPECT_EQ(Dispatch(0x1448, kit::BodyOf(remote)), 0);
    EXPECT_TRUE(ui.IsWindowOpenWithParam(CUIBankMgr::kWindowId, 1));
    EXPECT_TRUE(bank->remote);
    EXPECT_NE(bank->GetItem(5), nullptr);
    EXPECT_EQ(ticket->GetAttribute(IAT_CUR_STACK), 2);
}

TEST_F(BankWindows, MoveSwapAndMergeAnswers) {
    CUINpcBanker* bank = Banker();
    bank->SetSlotCount(54);
    NuvorItem* a = Make(kPotion, 1, 4);
    bank->PutItem(a, 0, 1);
    // 0x1D14, 3 bytes: result, slot, target.
    EXPECT_EQ(Dispatch(0x1D14, kit::BodyOf(kit::LeBytes().U8(0).U8(0).U8(9))), 0);
    EXPECT_EQ(bank->GetSlotItem(9), a);
    EXPECT_EQ(a->GetSlot(), 9);
    // A swap naming an empty slot changes nothing.
    EXPECT_EQ(Dispatch(0x1D17, kit::BodyOf(kit::LeBytes().U8(0).U8(9).U8(30))), 0);
    EXPECT_EQ(bank->GetSlotItem(9), a);
    EXPECT_EQ(bank->GetSlotItem(30), nullptr);
    // A merge leaving 3 keeps the source.
    NuvorItem* b = Make(kPotion, 2, 4);
    bank->PutItem(b, 10, 1);
    EXPECT_EQ(Dispatch(0x1D16, kit::BodyOf(kit::LeBytes().U8(0).U8(9).U8(3).U8(10).U8(5))), 0);
    EXPECT_EQ(a->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_EQ(b->GetAttribute(IAT_CUR_STACK), 5);
    // The bank money notice: 8 bytes, low then high.
    EXPECT_EQ(Dispatch(0x1D13, kit::BodyOf(kit::LeBytes().U32(1).I32(2))), 0);
    EXPECT_EQ(bank->bankMoney[0], (int64_t(2) << 32) | 1);
}

TEST_F(BankWindows, ResultTextsOfTheThreeTables) {
    const struct {
        int code;
        const char* banker;   // window 32
        const char* manager;  // window 316
        const char* message;  // the costume bank's table
    } cases[] = {
        {1, "T2101", "T2101", "T2101"},
        {2, "T2102", "T2102", "T2102"},
        {12, "T2111", "T2111", "T2111"},
        {13, "T2112", "T2112", "T2112"},
        {17, "T2116", "T2116", "T2116"},
        {18, "Undefined Error EBANK : [18]", "", "Undefined Error EBANK : [18]"},
        {23, "T2124", "T2124", "T14017"},
        {27, "Undefined Error EBANK : [27]", "", "Undefined Error EBANK : [27]"},
        {42, "T14000", "", "T14010"},
    };
    for (const auto& c : cases) {
        chat.lines.clear();
        CUINpcBanker::ShowBankError(unsigned(c.code));
        CUIBankMgr::ShowBankError(c.code);
        CUIBankMgr::ShowBankErrorMessage(c.code);
        // An empty text leaves no line.
        std::vector<std::string> expected;
        for (const char* text : {c.banker, c.manager, c.message})
            if (*text) expected.push_back(text);
        std::vector<std::string> shown;
        for (const auto& line : chat.lines) shown.push_back(line.text);
        EXPECT_EQ(shown, expected) << c.code;
        EXPECT_EQ(chat.lines[0].type, 6);
    }
}

TEST_F(BankWindows, ABankerBeyondRangeClosesTheNpcBankButNotARemoteOne) {
    CUINpcBanker* bank = Banker();
    ui.OpenWindow(CUINpcBanker::kWindowId, 0);
    bank->Update(0.0f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcBanker::kWindowId));
    banker->position.x = 1000.1f;
    bank->Update(0.0f);
    ui.Update(0.0f);
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcBanker::kWindowId));
    ui.OpenWindow(CUINpcBanker::kWindowId, 1);
    EXPECT_TRUE(bank->remote);
    bank->Update(0.0f);
    ui.Update(0.0f);
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcBanker::kWindowId));
}

// The remote bank item opens the bank with no banker: the bank window asks for its list with the
// item's reference once (a second use waits for that list); the PIN window takes the item only while
// the bank's PIN is set, and opens for it with parameter 1.
TEST_F(BankWindows, TheRemoteBankItemAsksForTheListOnceOrWaitsForThePin) {
    CUINpcBanker* bank = Banker();
    NuvorItem* remote = Give(kPotion, 0x4300, 1, 12);
    screens::BankWindowState* state = screens::FindBankWindow(CUINpcBanker::kWindowId);
    ASSERT_EQ(state, static_cast<screens::BankWindowState*>(bank));
    EXPECT_TRUE(state->OpenRemote(remote));
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1448);
    EXPECT_EQ(frames[0].body, kit::BytesOf(kit::LeBytes().U32(kPotion).U32(0x4300).U8(1).U8(12)));
    EXPECT_TRUE(bank->requestPending);
    EXPECT_EQ(bank->GetNpc(), EntityKey());
    EXPECT_EQ(bank->remoteItem[0], kPotion);
    EXPECT_EQ(bank->remoteItem[1], 0x4300u);
    EXPECT_FALSE(state->OpenRemote(remote));
    EXPECT_TRUE(NothingSent());

    kit::UiLayoutFile pass;
    pass.controls = {kit::LayoutControlWithId(0, 2, 40, 84, 70, 22), kit::LayoutControlWithId(7, 3, 40, 44, 160, 18),
                     kit::LayoutControlWithId(0, 4, 130, 84, 70, 22)};
    images.root.WriteFile("bitmaps/interface4/ui/07_pass.ui", pass.Bytes());
    auto* pin = new CUIBank_SecretNum(&ui);
    ui.AddWindow(pin);
    pin->bankPinSet = false;
    EXPECT_FALSE(screens::HandItem(CUIBank_SecretNum::kWindowId, remote));
    EXPECT_FALSE(ui.IsWindowOpen(CUIBank_SecretNum::kWindowId));
    pin->bankPinSet = true;
    EXPECT_TRUE(screens::HandItem(CUIBank_SecretNum::kWindowId, remote));
    EXPECT_TRUE(ui.IsWindowOpenWithParam(CUIBank_SecretNum::kWindowId, 1));
    EXPECT_EQ(pin->remoteBankItem, remote);
    EXPECT_EQ(pin->pinKind, CUIBank_SecretNum::kBankPin);
    EXPECT_TRUE(NothingSent());
}

// ---- the PIN windows ----

TEST_F(BankWindows, ThePinDigestIsThirtyTwoUpperCaseHexDigitsAndNineZeros) {
    for (const std::string& pin : {std::string(), std::string("1234"), std::string("abcdefgh"), std::string(40, 'z')}) {
        char field[kPinDigestField];
        std::memset(field, 'x', sizeof field);
        BankPinDigest(pin, field);
        for (int i = 0; i < 32; ++i)
            EXPECT_TRUE(std::isxdigit(uint8_t(field[i])) && !std::islower(uint8_t(field[i]))) << pin << " " << i;
        for (int i = 32; i < kPinDigestField; ++i) EXPECT_EQ(field[i], 0) << pin;
    }
    // Known answers of MD5.
    char field[kPinDigestField];
    BankPinDigest("", field);
    EXPECT_STREQ(field, "D41D8CD98F00B204E9800998ECF8427E");
    BankPinDigest("abc", field);
    EXPECT_STREQ(field, "900150983CD24FB0D6963F7D28E17F72");
    BankPinDigest("message digest", field);
    EXPECT_STREQ(field, "F96B697D7CB7938D525A2F31AAF161D0");
}

TEST_F(BankWindows, ANewPinIsFourToEightLettersAndDigits) {
    const struct {
        const char* pin;
        int text;  // 0: accepted
    } cases[] = {{"", 70411}, {"abc", 70408}, {"abcdefghi", 70408}, {"ab c", 70407}, {"ab\x80" "c", 70407},
                 {"a-1b", 70407}, {"a1B2", 0}, {"Zz09Zz09", 0}};
    for (const auto& c : cases) {
        chat.lines.clear();
        EXPECT_EQ(CUIBank_SecretNumAdjustment::ValidatePin(c.pin), c.text == 0) << c.pin;
        if (c.text) EXPECT_TRUE(Posted("T" + std::to_string(c.text))) << c.pin;
        else EXPECT_TRUE(chat.lines.empty()) << c.pin;
    }
}

TEST_F(BankWindows, NoPinSendsTheChangeWithUseByteZero) {
    // 07_Pass.ui: cancel, edit, OK; 07_Pass_Pass.ui: title, close, OK, cancel, two check boxes, two edits.
    kit::UiLayoutFile pass;
    pass.controls = {kit::LayoutControlWithId(0, 2, 40, 84, 70, 22), kit::LayoutControlWithId(7, 3, 40, 44, 160, 18),
                     kit::LayoutControlWithId(0, 4, 130, 84, 70, 22)};
    images.root.WriteFile("bitmaps/interface4/ui/07_pass.ui", pass.Bytes());
    kit::UiLayoutFile change;
    change.width = 260;
    change.height = 190;
    change.controls = {kit::LayoutControlWithId(0, 2, 0, 0, 236, 24),   kit::LayoutControlWithId(0, 3, 236, 2, 20, 20),
                       kit::LayoutControlWithId(0, 4, 40, 150, 70, 22), kit::LayoutControlWithId(0, 5, 150, 150, 70, 22),
                       kit::LayoutControlWithId(5, 6, 30, 40, 16, 16),  kit::LayoutControlWithId(5, 7, 140, 40, 16, 16),
                       kit::LayoutControlWithId(7, 8, 40, 76, 180, 18), kit::LayoutControlWithId(7, 9, 40, 110, 180, 18)};
    images.root.WriteFile("bitmaps/interface4/ui/07_pass_pass.ui", change.Bytes());
    auto* pin = new CUIBank_SecretNum(&ui);
    auto* adjust = new CUIBank_SecretNumAdjustment(&ui);
    ui.AddWindow(pin);
    ui.AddWindow(adjust);
    ASSERT_TRUE(adjust->IsOpenable());
    pin->SetBanker(kBankerType, kBankerId);
    pin->pinKind = CUIBank_SecretNum::kBankPin;
    pin->bankPinSet = true;
    ui.OpenWindow(CUIBank_SecretNumAdjustment::kWindowId, 0);
    // Tab in the new PIN's box moves the typing on to the repetition's box.
    auto* first = dynamic_cast<CUIControlEditBox*>(adjust->GetControl(CUIBank_SecretNumAdjustment::kNewPin));
    auto* second = dynamic_cast<CUIControlEditBox*>(adjust->GetControl(CUIBank_SecretNumAdjustment::kRepeatPin));
    ASSERT_TRUE(first && first->GetInput() && second && second->GetInput());
    first->GetInput()->BeginInput();
    first->GetInput()->OnKey(K_TAB);
    adjust->Update(0.0f);
    EXPECT_FALSE(first->GetInput()->IsActive());
    EXPECT_TRUE(second->GetInput()->IsActive());
    // "No PIN", then OK: the confirmation; its OK sends 0x8006 {kind, use 0, digest of the empty box}.
    CUIControlBase* none = adjust->GetControl(CUIBank_SecretNumAdjustment::kNoPin);
    cursor.MoveTo(none->GetX() + 4, none->GetY() + 4);
    adjust->OnLButtonDown();
    EXPECT_TRUE(adjust->OnLButtonUp());
    CUIControlBase* ok = adjust->GetControl(CUIBank_SecretNumAdjustment::kOk);
    cursor.MoveTo(ok->GetX() + 4, ok->GetY() + 4);
    adjust->OnLButtonDown();
    EXPECT_TRUE(adjust->OnLButtonUp());
    ASSERT_NE(adjust->GetConfirm(), nullptr);
    EXPECT_TRUE(NothingSent());
    adjust->GetConfirm()->result = 1;
    adjust->Update(0.0f);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x8006);
    std::vector<uint8_t> body(43, 0);
    body[0] = 1;
    body[1] = 0;
    std::memcpy(body.data() + 2, "D41D8CD98F00B204E9800998ECF8427E", 32);
    EXPECT_EQ(frames[0].body, body);
    // The answer: result 0, the new use byte 0; the bank PIN is off.
    EXPECT_EQ(Dispatch(0x8006, {0, 0}), 0);
    EXPECT_FALSE(pin->bankPinSet);
    EXPECT_TRUE(Posted("T70402"));

    // The PIN check: 42 bytes, the kind and the digest.
    ui.OpenWindow(CUIBank_SecretNum::kWindowId, 0);
    std::string typed = "a1B2";
    EXPECT_EQ(SendBankPinCheck(uint8_t(pin->pinKind), typed), 0);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x8005);
    ASSERT_EQ(frames[0].body.size(), 42u);
    EXPECT_EQ(frames[0].body[0], 1);
    char digest[kPinDigestField];
    BankPinDigest("a1B2", digest);
    EXPECT_EQ(std::memcmp(frames[0].body.data() + 1, digest, kPinDigestField), 0);
}

}  // namespace bank_windows_test
