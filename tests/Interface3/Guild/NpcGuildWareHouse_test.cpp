// The guild warehouse window (202) and its twelve pages on the generated game folder's layouts: the
// opening checks, the range check, the contents request and its cooldown, the grade rule, the drop
// rules (deposit, move, merge, Shift split) and the money-out dialog.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Guild/GuildWareHouse.h"
#include "Interface3/Guild/UINewGuildSendMoney.h"
#include "Interface3/Guild/UINpcGuildWareHouseMgr.h"
#include "Interface3/Guild/UINpcGuildWareHousePage.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "app/state/ContentsManager.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace guild_warehouse_test {

constexpr uint32_t kMe = 100, kKeeper = 0x5001E, kKeeperId = 700, kPotion = 0x280010;

class GuildWareHouseWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kMe).At(0, 0, 0).Insert(world.Scene()));
        keeper = kit::EntityBuilder(5, kKeeper & 0xFFFF, kKeeperId).At(300, 0, 400).Insert(world.Scene());
        g_pPlayerEntity = local;
        g_pSceneGraph = &world.Scene();
        local->SetGuildId(kMe);
        guild.guildId = kMe;
        guild.SetGuildName("Ours");
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        house = new CUINpcGuildWareHouseMgr(&ui);
        ui.AddWindow(house);
        house->SetNpc(keeper->key);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& l : chat.lines) out.push_back(l.text + "/" + std::to_string(l.type));
        chat.lines.clear();
        return out;
    }
    // Opened, its contents request read off and its cooldown run out.
    void Open() {
        ui.OpenWindow(CUINpcGuildWareHouseMgr::kWindowId, 0);
        Sent(1);
        house->Update(3.0f);
    }
    CUINpcGuildWareHousePage& Page() { return *house->CurrentPage(); }
    NuvorItem* Put(uint32_t id, int page, int slot, int stack, int maximum, int type = 0) {
        auto* item = new NuvorItem(NuvorID2(kPotion, id), nullptr);
        item->SetAttribute(IAT_CUR_STACK, stack);
        item->SetAttribute(IAT_MAX_STACK, maximum);
        item->SetAttribute(IAT_ITEM_TYPE, type);
        EXPECT_TRUE(guild.GetWareHouse()->SetSlotItem(page, slot, item));
        item->SetInven(page);
        item->SetSlot(slot);
        return item;
    }
    // Press and release on a control of the current page.
    bool Click(int control) {
        CUIControlBase* c = Page().GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        house->OnLButtonDown();
        return house->OnLButtonUp();
    }

    kit::TempDataRoot root;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{2125, 1905213, 4004, 4008, 4012, 12043, 12039, 12042, 1095};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    EntityObjectClass* keeper = nullptr;
    CUINpcGuildWareHouseMgr* house = nullptr;
};

TEST_F(GuildWareHouseWindow, TwelvePagesWithTheirLayouts) {
    for (int i = 0; i < CUINpcGuildWareHouseMgr::kPageCount; ++i) {
        ASSERT_NE(house->Page(i), nullptr);
        EXPECT_EQ(house->Page(i)->GetControlCount(), 47u) << i;
    }
    EXPECT_EQ(house->CurrentPage(), house->Page(0));
}

// Without a guild: result 113, the window queued for closing and the container made all the same.
TEST_F(GuildWareHouseWindow, OpeningWithoutAGuildClosesIt) {
    guild.SetGuildName("");
    ui.OpenWindow(CUINpcGuildWareHouseMgr::kWindowId, 0);
    EXPECT_NE(guild.GetWareHouse(), nullptr);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Sent(0).empty());
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcGuildWareHouseMgr::kWindowId));
}

// The contents request names the keeper and the page's wire number; the keeper at exactly 1000
// units keeps the window open, at 1001 it closes.
TEST_F(GuildWareHouseWindow, PagesAskForTheirContentsAndTheKeeperMustStayNear) {
    ui.OpenWindow(CUINpcGuildWareHouseMgr::kWindowId, 0);
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D20);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kKeeperId).U8(151)));
    for (int page : {9, 10, 11}) {
        house->ShowPage(page);
        f = Sent(1);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kKeeperId).U8(uint8_t(161 + page))));
    }
    house->ShowPage(11);
    EXPECT_TRUE(Sent(0).empty());

    keeper->position = {600, 0, 800};  // 1000 units
    house->Update(0.1f);
    ui.ProcessPendingClose();
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcGuildWareHouseMgr::kWindowId));
    keeper->position = {600, 0, 801};
    house->Update(0.1f);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcGuildWareHouseMgr::kWindowId));
}

// For three seconds after the contents request every release posts 2125, the close button too.
TEST_F(GuildWareHouseWindow, ReleasesWaitThreeSecondsAfterTheRequest) {
    ui.OpenWindow(CUINpcGuildWareHouseMgr::kWindowId, 0);
    Sent(1);
    house->Update(2.9f);
    EXPECT_FALSE(Click(CUINpcGuildWareHousePage::kClose));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2125/12"});
    EXPECT_TRUE(ui.IsWindowOpen(CUINpcGuildWareHouseMgr::kWindowId));
    // While the count dialog waits, the page's timer stands still.
    house->OpenCountDialog(true, true);
    house->Update(5.0f);
    EXPECT_FLOAT_EQ(Page().requestTimer, 2.9f);
    house->CountDialog()->SetResult(2);
    house->Update(0.1f);
    EXPECT_EQ(house->CountDialog(), nullptr);
    EXPECT_TRUE(Click(CUINpcGuildWareHousePage::kClose));
    EXPECT_FALSE(ui.IsWindowOpen(CUINpcGuildWareHouseMgr::kWindowId));
}

// With switch 97 a member of grade 3 switches pages but picks nothing up; grade 4 picks up as kind 18.
TEST_F(GuildWareHouseWindow, GradeThreeSwitchesPagesButPicksNothing) {
    Switch(97, true);
    guild.EnsureWarehouse();
    Put(7, 0, 0, 1, 1);
    Open();
    local->guildLevel = 3;
    Click(CUINpcGuildWareHousePage::kFirstSlot);
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    Click(CUINpcGuildWareHousePage::kFirstTab + 2);
    EXPECT_EQ(Page().GetPageIndex(), 2);
    house->ShowPage(0);
    house->Update(3.0f);
    local->guildLevel = 4;
    CUIControlBase* slot = Page().GetControl(CUINpcGuildWareHousePage::kFirstSlot);
    cursor.MoveTo(slot->GetX() + 2, slot->GetY() + 2);
    house->OnLButtonDown();
    EXPECT_TRUE(cursor.Mouse().IsKind(CMouseHandler::kGuildWarehouseItem));
    EXPECT_EQ(cursor.Mouse().GetSourceContainer(), 0);
    EXPECT_EQ(cursor.Mouse().GetSourceSlot(), 0);
    EXPECT_EQ(cursor.Mouse().GetSourceNpcId().id, kKeeperId);
}

// The drop rules: a stack of 5 on a same-kind 18 of 20 merges 2; Shift on a bundle kind is refused
// with 1905213; Shift on another stack asks for a count; a bag item goes in by 0x1D21.
TEST_F(GuildWareHouseWindow, DropsMergeSplitAndDeposit) {
    guild.EnsureWarehouse();
    NuvorItem* five = Put(7, 0, 0, 5, 20);
    Put(8, 0, 1, 18, 20);
    NuvorItem* bundle = Put(9, 0, 2, 5, 20, 29);
    Open();
    cursor.Mouse().SetPickedObject(five, CMouseHandler::kGuildWarehouseItem);
    cursor.Mouse().SetSourceContainer(0);
    cursor.Mouse().SetSourceSlot(0);
    EXPECT_TRUE(Page().DropOn(0, 1, false));
    auto f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D27);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kKeeperId).U32(7).U8(151).U8(0).U32(8).U8(151).U8(1).U8(2)));
    EXPECT_EQ(f[0].body.size(), 17u);

    cursor.Mouse().SetPickedObject(bundle, CMouseHandler::kGuildWarehouseItem);
    cursor.Mouse().SetSourceSlot(2);
    EXPECT_FALSE(Page().DropOn(0, 5, true));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1905213/6"});
    EXPECT_EQ(house->CountDialog(), nullptr);

    // Shift with a stack of 5 on an empty slot: the count dialog; OK with 3 splits.
    cursor.Mouse().SetPickedObject(five, CMouseHandler::kGuildWarehouseItem);
    cursor.Mouse().SetSourceSlot(0);
    EXPECT_TRUE(Page().DropOn(0, 5, true));
    ASSERT_NE(house->CountDialog(), nullptr);
    EXPECT_EQ(house->CountDialog()->requestKind, CUINpcGuildWareHouseMgr::kWarehouseMode);
    house->CountDialog()->SetText("3");
    house->CountDialog()->GetDialog()->result = 1;
    house->Update(0.01f);
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D26);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kKeeperId).U32(7).U8(151).U8(0).U8(151).U8(5).U8(3)));

    // A bag item dropped on an empty slot: the deposit, and the cursor is cleared.
    auto* bagItem = new NuvorItem(NuvorID2(kPotion, 40), nullptr);
    ASSERT_TRUE(local->GetItemSlotManager()->SetSlotItem(1, 0, bagItem));
    bagItem->SetInven(1);
    bagItem->SetSlot(0);
    cursor.Mouse().SetPickedItem(bagItem);
    EXPECT_TRUE(Page().DropOn(0, 6, false));
    EXPECT_FALSE(cursor.Mouse().HasPickedObject());
    f = Sent(1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].opcode, 0x1D21);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kKeeperId).U32(40).U8(1).U8(0).U8(151).U8(6)));
}

// Money out by a member who is not the master: result 110 and nothing sent.
TEST_F(GuildWareHouseWindow, MoneyOutByAMemberIsRefused) {
    guild.EnsureWarehouse();
    guild.GetWareHouse()->money = 500;
    Open();
    local->SetGuildId(kMe + 1);
    guild.guildId = kMe + 1;
    local->guildLevel = 4;  // the grade that may press the money-out button
    Click(CUINpcGuildWareHousePage::kMoneyOut);
    ASSERT_NE(house->CountDialog(), nullptr);
    EXPECT_TRUE(house->CountDialog()->moneyMode);
    house->CountDialog()->SetText("100");
    house->CountDialog()->GetDialog()->result = 1;
    Lines();
    house->Update(0.01f);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Sent(0).empty());
}

// Show: the money grouped, counts above 1 written, the kind-162 mark drawn over its slot.
TEST_F(GuildWareHouseWindow, ShowWritesMoneyAndCountsAboveOne) {
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    guild.EnsureWarehouse();
    guild.GetWareHouse()->money = 12345;
    Put(7, 0, 0, 1, 20);
    Put(8, 0, 1, 7, 20, 162);
    Open();
    house->Show();
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(Page().GetControl(CUINpcGuildWareHousePage::kMoneyText))->GetText(), "12,345");
    // The counts written in the slots' count corners (the page tabs' numbers stand elsewhere).
    const auto countIn = [&](int slot) {
        const CUIControlBase* cell = Page().GetControl(2 + slot);
        std::vector<std::string> texts;
        for (const TextRecord* r : queue.RecordsOf(2))
            if (r->rect.left == cell->GetX() + 2 && r->rect.top == cell->GetY() + 22) texts.push_back(r->text);
        return texts;
    };
    EXPECT_TRUE(countIn(0).empty());
    EXPECT_EQ(countIn(1), std::vector<std::string>{"7"});
    // The kind-162 mark (the icon manager's first overlay image) over slot 1 alone.
    kit::UiImages images;
    ASSERT_TRUE(images.Add(1668, 32, 32));
    CIconMgr icons;
    icons.InitOverlayImage(0, 1668);
    queue.Clear();
    house->Show();
    const CUIControlBase* slot0 = Page().GetControl(CUINpcGuildWareHousePage::kFirstSlot);
    const CUIControlBase* slot1 = Page().GetControl(CUINpcGuildWareHousePage::kFirstSlot + 1);
    int marks0 = 0, marks1 = 0;
    for (const NuvorSpriteRecord& sprite : queue.Sprites().Queued(2)) {
        marks0 += sprite.x == float(slot0->GetX()) && sprite.y == float(slot0->GetY());
        marks1 += sprite.x == float(slot1->GetX()) && sprite.y == float(slot1->GetY());
    }
    EXPECT_EQ(marks0, 0);
    EXPECT_EQ(marks1, 1);
}

// The guild money transfer is refused without a word while the loot division holds money.
TEST_F(GuildWareHouseWindow, MoneyTransferWaitsForTheLootDivision) {
    auto* division = new CUIPartyBootyDivision(&ui);
    ui.AddWindow(division);
    auto* send = new CUINewGuildSendMoney(nullptr);
    ui.AddWindow(send);
    local->GetStatus()->money = 1000;
    division->stake = 5;
    send->SetAmountText("10");
    EXPECT_FALSE(send->Send());
    // Only the division's own refusal: the transfer window adds nothing.
    EXPECT_EQ(Lines(), std::vector<std::string>{CUIPartyBootyDivision::ErrorText(-9999) + "/6"});
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_EQ(send->GetPendingAmount(), 0);
}

}  // namespace guild_warehouse_test
