// The pet service windows on the project's own layouts: revival (51), fusion (393) with its result
// (396), loot pick options (279) and rebirth count-up (376). Pet items carry options 41-47 and 77 as
// each case needs and attributes 27, 78 and 118 from their table rows; the requests go to the
// game-server double and are compared with bodies written from the request tables.
#include "Actor/SceneGraph.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Interface3/PetParty/NpcPetRevivalTrade.h"
#include "Interface3/PetParty/UIMiniPetStatus.h"
#include "Interface3/PetParty/UIPetCombinationItem.h"
#include "Interface3/PetParty/UIPetCombinationResult.h"
#include "Interface3/PetParty/UIPetLootPickOpt.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "Interface3/PetParty/UIPetRebirthCountUp.h"
#include "Network/ItemPetMessages.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/ItemTableSchemas.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pets (category 62): the teleport kind with rebirth limit 5, one with a time limit of 5, one of
// 1,000,000, one that can never be reborn (limit 0), one of use level 2, and the fusion pet (151).
constexpr uint32_t kPet = 0x3E0010, kTimedPet = 0x3E0011, kLastingPet = 0x3E0012, kNoRebirthPet = 0x3E0013,
                   kLevel2UsePet = 0x3E0015, kFusedPet = 0x3E0014;
constexpr uint32_t kRevivalItem = 0x2F1003, kCountUpItem = 0x2F1004, kResetItem = 0x2F1006, kFusionItem = 0x2F1005,
                   kOtherFusionItem = 0x2F1007, kPetShopSword = 0x2F1008;

std::vector<uint8_t> SvcBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

class PetServices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
        kit::WriteRequiredItemData(images.root);
        const TableLayout& pets = ItemPetTableLayout();
        kit::RecordFileBuilder petTable(pets);
        const struct {
            uint32_t type;
            int kind, useLevel, timer, limit;
        } petRows[] = {{kPet, 68, 1, 0, 5},         {kTimedPet, 68, 1, 5, 5},     {kLastingPet, 68, 1, 1000000, 5},
                       {kNoRebirthPet, 68, 1, 0, 0}, {kLevel2UsePet, 68, 2, 0, 5}, {kFusedPet, 151, 1, 0, 5},
                       {0x3E0004, 4, 1, 0, 5}};
        for (const auto& row : petRows)
            kit::AddItemRecord(petTable, pets, int(row.type), "Pet " + std::to_string(row.type & 0xFF), row.kind)
                .Set("Level", row.useLevel).Set("TimerValue", int64_t(row.timer)).Set("Restoration", row.limit)
                .Set("Level1", 2).Set("Level2", 4).Set("Level3", 6);
        petTable.WriteTo(images.root, "data/ItemPet.bin");
        const TableLayout& etc = ItemEtcTableLayout();
        kit::RecordFileBuilder etcTable(etc);
        kit::AddItemRecord(etcTable, etc, int(kRevivalItem), "Revival", 107).Set("MaxStack", 10);
        kit::AddItemRecord(etcTable, etc, int(kCountUpItem), "Count up", 184).Set("MaxStack", 10)
            .Set("AttributeType0", 59).Set("AttributeValue0", 2);
        kit::AddItemRecord(etcTable, etc, int(kResetItem), "Reset", 184).Set("MaxStack", 10)
            .Set("AttributeType0", 59).Set("AttributeValue0", 100);
        kit::AddItemRecord(etcTable, etc, int(kFusionItem), "Fusion", 200).Set("MaxStack", 10)
            .Set("AttributeType0", 137).Set("AttributeValue0", 0x14);
        kit::AddItemRecord(etcTable, etc, int(kOtherFusionItem), "Other fusion", 201).Set("MaxStack", 10)
            .Set("AttributeType0", 137).Set("AttributeValue0", 0x14);
        kit::AddItemRecord(etcTable, etc, int(kPetShopSword), "Sword", 1).Set("MaxStack", 1);
        etcTable.WriteTo(images.root, "data/ItemEtc.bin");
        items = std::make_unique<NuvorItemManager>(images.root.Path(), 0);
        for (int n : {4, 81, 179, 202, 213}) contents.RegisterContent(n, 1, TAG_0_0_0_0, -1);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(0x30100);
        self = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 500).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = self;
        if (!self->status) self->status = std::make_unique<CharacterStatusRecord>();
        slots = self->GetItemSlotManager();
        reserved.ParseArgs("SKEY_LEVEL_PET_1 = 1000; SKEY_LEVEL_PET_2 = 2000; SKEY_LEVEL_PET_3 = 5000;",
                           CReservedDef::GetKeyIndex("KEY_PET_REBIRTH_COST"));
        ui.AddWindow(reel = new CUIEffect_SF(&ui));
        ui.AddWindow(mini = new CUIMiniPetStatus(&ui));
        ui.AddWindow(mgr = new CUIPetMgr(&ui));
        ui.AddWindow(revival = new CNpcPetRevivalTrade(&ui));
        ui.AddWindow(fusion = new CUIPetCombinationItem(&ui));
        ui.AddWindow(result = new CUIPetCombinationResult(&ui));
        ui.AddWindow(loot = new CUIPetLootPickOpt(&ui));
        ui.AddWindow(countUp = new CUIPetRebirthCountUp(&ui));
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        ui.CloseAllWindows();  // the windows let go of the player's items while he still exists
        if (self && self->itemPet) {
            delete self->itemPet;
            self->itemPet = nullptr;
        }
        g_pPlayerEntity = nullptr;
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_0_0_0_0, -1); }
    NuvorItem* Give(uint32_t type, uint32_t id, int slot, int inven = 1) {
        auto* item = new NuvorItem(NuvorID2(type, id), items->GetItemScriptManager()->Find(int(type)));
        item->SetCurStack(1, "test");
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    // A pet item with its level (option 41 + 1), dead mark (47) and rebirth count (77).
    NuvorItem* Pet(uint32_t type, uint32_t id, int slot, int level, bool dead, int count = 1) {
        NuvorItem* item = Give(type, id, slot);
        item->SetOption(41, level - 1);
        item->SetOption(47, dead ? 1 : 0);
        item->SetOption(77, count);
        return item;
    }
    // The cursor carries the item onto a control and lets go there.
    bool Drop(CUIBase& window, int control, NuvorItem* item) {
        cursor.Mouse().SetPickedItem(item);
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        // The press happened where the item was picked up.
        const bool taken = window.OnLButtonUp();
        cursor.Mouse().Clear();
        return taken;
    }
    void Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool Posted(int number) const {
        const std::string text = "T" + std::to_string(number);
        for (const auto& m : chat.History())
            if (m.text == text) return true;
        return false;
    }
    size_t Lines() const { return chat.History().size(); }
    static std::vector<uint8_t> Ref(uint32_t type, uint32_t id, uint8_t inven, uint8_t slot) {
        return SvcBytes(kit::LeBytes().U32(type).U32(id).U8(inven).U8(slot));
    }

    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    kit::ChatTexts texts{{1500287, 5064, 5066, 5067, 5069, 5802, 5803, 5806, 5807, 5808, 5809, 5810, 5815, 5817,
                          5818, 5821, 5822, 5823, 5824, 5831, 5839, 5841, 601, 602}};
    CChatWindows chat;
    CContentsManager contents;
    CReservedDef reserved{"/nonexistent"};
    CUIMgr ui{false};
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CPlayer* self = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CUIEffect_SF* reel = nullptr;
    CUIMiniPetStatus* mini = nullptr;
    CUIPetMgr* mgr = nullptr;
    CNpcPetRevivalTrade* revival = nullptr;
    CUIPetCombinationItem* fusion = nullptr;
    CUIPetCombinationResult* result = nullptr;
    CUIPetLootPickOpt* loot = nullptr;
    CUIPetRebirthCountUp* countUp = nullptr;
};

// The five layouts hold 5, 7, 5, 17 and 7 controls; a layout of another count is never openable.
TEST_F(PetServices, LayoutsLoadAndAWrongCountIsNeverOpenable) {
    const std::pair<CUIBase*, size_t> windows[] = {{revival, 5}, {fusion, 7}, {result, 5}, {loot, 17}, {countUp, 7}};
    for (const auto& [window, count] : windows) {
        EXPECT_TRUE(window->IsOpenable()) << window->GetId();
        EXPECT_EQ(window->GetControlCount(), count) << window->GetId();
    }
    kit::TempDataRoot other;
    std::string text = "[Pet_4.ui]\nversion = 1.4\nrect = 0 0 100 100\nanchor = 0\n";
    for (int i = 0; i < 16; ++i)
        text += "control kind=textbox id=" + std::to_string(i + 2) + " cv=1.2 offset=0,0 size=10,10 text=\"\"\n";
    other.WriteFile("ui/pets.txt", text);
    ASSERT_TRUE(kit::WriteWindowLayoutsFrom(other.Path(), images.root));
    CUIPetLootPickOpt wrong(&ui);
    EXPECT_FALSE(wrong.IsOpenable());
}

// The three price lines from the reserved keys (group 12, sub-keys 18-20); a level outside 1..3
// costs 0, and without the reserved entry the price is -1.
TEST_F(PetServices, RevivalPricesComeFromTheReservedKeys) {
    EXPECT_EQ(CReservedDef::GetSubKeyIndex("SKEY_LEVEL_PET_1"), CNpcPetRevivalTrade::kPriceSubkey1);
    EXPECT_EQ(CReservedDef::GetKeyIndex("KEY_PET_REBIRTH_COST"), CNpcPetRevivalTrade::kPriceGroup);
    EXPECT_EQ(CNpcPetRevivalTrade::PriceOfLevel(1), 1000);
    EXPECT_EQ(CNpcPetRevivalTrade::PriceOfLevel(3), 5000);
    NuvorItem* pet = Pet(kPet, 0x51, 2, 4, true);
    EXPECT_EQ(CNpcPetRevivalTrade::PriceOfPet(*pet), 0);  // level 4 costs nothing
    pet->SetOption(41, 1);
    EXPECT_EQ(CNpcPetRevivalTrade::PriceOfPet(*pet), 2000);
    CReservedDef empty{"/nonexistent"};
    EXPECT_EQ(CNpcPetRevivalTrade::PriceOfLevel(2), -1);
}

// The drop checks: a live pet posts 5067 and the pet placed before stays; a dead pet whose item is
// in use releases the placed one and places nothing; a worn pet is dropped from the cursor; a
// non-pet item posts 5064; with switch 179 limit 0 and a spent count are refused.
TEST_F(PetServices, RevivalDropChecks) {
    ui.OpenWindow(CNpcPetRevivalTrade::kWindowId, 0);
    NuvorItem* dead = Pet(kPet, 0x51, 2, 1, true);
    ASSERT_TRUE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, dead));
    EXPECT_EQ(revival->petItem, dead);
    EXPECT_TRUE(dead->inUse);

    NuvorItem* live = Pet(kPet, 0x52, 3, 1, false);
    EXPECT_FALSE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, live));
    EXPECT_TRUE(Posted(5067));
    EXPECT_EQ(revival->petItem, dead);

    EXPECT_FALSE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, Give(kPetShopSword, 0x53, 4)));
    EXPECT_TRUE(Posted(5064));
    NuvorItem* spent = Pet(kPet, 0x54, 5, 1, true, 5);
    EXPECT_FALSE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, spent));
    EXPECT_TRUE(Posted(5802));
    EXPECT_FALSE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, Pet(kNoRebirthPet, 0x55, 6, 1, true)));
    EXPECT_TRUE(Posted(5803));
    EXPECT_EQ(revival->petItem, dead);

    NuvorItem* busy = Pet(kPet, 0x56, 7, 1, true);
    busy->inUse = true;
    EXPECT_FALSE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, busy));
    EXPECT_EQ(revival->petItem, nullptr);
    EXPECT_FALSE(dead->inUse);

    // Closing lets go of the placed pet.
    ASSERT_TRUE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, dead));
    ui.CloseWindow(CNpcPetRevivalTrade::kWindowId);
    EXPECT_FALSE(dead->inUse);
    EXPECT_EQ(revival->petItem, nullptr);
}

// Money mode: the 10-byte body {NPC id word, serial, inventory, slot} goes out either way (the server
// decides and says why it refuses); too little money for the price leaves the window open with the
// pet, enough closes it; the options wait for the answer.
TEST_F(PetServices, RevivalForMoneyLeavesTheWindowOpenWhenThePriceIsNotMet) {
    revival->SetNpc(EntityKey(0x50008, 0x2A));
    ui.OpenWindow(CNpcPetRevivalTrade::kWindowId, 0);
    NuvorItem* dead = Pet(kPet, 0x51, 2, 2, true);
    dead->SetOption(42, 1);
    ASSERT_TRUE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, dead));
    const std::vector<uint8_t> request{0x2A, 0, 0, 0, 0x51, 0, 0, 0, 1, 2};
    self->GetStatus()->money = 1999;
    Click(*revival, CNpcPetRevivalTrade::kRevive);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x0115);
    EXPECT_EQ(frames[0].body, request);
    EXPECT_TRUE(ui.IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
    EXPECT_EQ(revival->petItem, dead);

    self->GetStatus()->money = 2000;
    Click(*revival, CNpcPetRevivalTrade::kRevive);
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x0115);
    EXPECT_EQ(frames[0].body, request);
    EXPECT_FALSE(ui.IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
    EXPECT_EQ(dead->GetOption(47), 1);
    EXPECT_EQ(dead->GetOption(42), 1);
    EXPECT_FALSE(dead->inUse);

    // The answer (20 bytes: result, serial, inventory, slot, options 43, 42 and 44 at 7, 8 and 9, the
    // rebirth count at 11, the money at 12) revives the pet.
    kit::LeBytes answer(20);
    answer.At(0).U8(0).U32(0x51).U8(1).U8(2).U8(44).U8(3).U8(7).U8(0).U8(2).I64(123456);
    ASSERT_EQ(kit::DispatchBody(core, 0x0115, SvcBytes(answer)), 0);
    EXPECT_EQ(dead->GetOption(43), 44);
    EXPECT_EQ(dead->GetOption(42), 3);
    EXPECT_EQ(dead->GetOption(44), 7);
    EXPECT_EQ(dead->GetOption(47), 0);
    EXPECT_EQ(dead->GetOption(77), 2);
    EXPECT_EQ(self->GetStatus()->money, 123456);
    EXPECT_TRUE(Posted(5066));
}

// Item mode: the revival item's use opens the window holding it; revive without a pet posts 5069;
// with one it sends the 20-byte body {revival item, pet} and closes; the answer (25 bytes) clears
// the dead mark and ends the pending request. A close button clears only the flag this window set.
TEST_F(PetServices, RevivalWithAnItem) {
    NuvorItem* scroll = Give(kRevivalItem, 0x61, 9);
    ASSERT_TRUE(slots->TryOpenPetRevival(scroll));
    EXPECT_TRUE(ui.IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
    EXPECT_TRUE(revival->itemMode);
    EXPECT_TRUE(scroll->inUse);
    EXPECT_TRUE(slots->IsRequestPending());
    Click(*revival, CNpcPetRevivalTrade::kRevive);
    EXPECT_TRUE(Posted(5069));

    NuvorItem* dead = Pet(kPet, 0x51, 2, 1, true);
    ASSERT_TRUE(Drop(*revival, CNpcPetRevivalTrade::kPetSlot, dead));
    Click(*revival, CNpcPetRevivalTrade::kRevive);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x011E);
    std::vector<uint8_t> body = Ref(kRevivalItem, 0x61, 1, 9);
    const auto pet = Ref(kPet, 0x51, 1, 2);
    body.insert(body.end(), pet.begin(), pet.end());
    EXPECT_EQ(frames[0].body, body);
    EXPECT_FALSE(ui.IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
    EXPECT_FALSE(scroll->inUse);
    EXPECT_EQ(dead->GetOption(47), 1);

    kit::LeBytes answer(25);
    answer.At(0).U8(0).U32(kRevivalItem).U32(0x61).U8(1).U8(9).At(11).U32(kPet).U32(0x51).U8(1).U8(2).U8(9).U8(1).U16(3);
    ASSERT_EQ(kit::DispatchBody(core, 0x011E, SvcBytes(answer)), 0);
    EXPECT_EQ(dead->GetOption(47), 0);
    EXPECT_EQ(dead->GetOption(43), 9);
    EXPECT_EQ(dead->GetOption(42), 1);
    EXPECT_FALSE(slots->IsRequestPending());

    // Money mode leaves another request's pending flag alone when closed.
    slots->request.requestPending = 1;
    ui.OpenWindow(CNpcPetRevivalTrade::kWindowId, 0);
    Click(*revival, CNpcPetRevivalTrade::kClose);
    EXPECT_FALSE(ui.IsWindowOpen(CNpcPetRevivalTrade::kWindowId));
    EXPECT_TRUE(slots->IsRequestPending());
}

// Fusion: SetFusionItem takes an item naming a fusion pet; the drop checks refuse level 2 (5821),
// a time limit of 5 (5807), a use level of 2 (5822), a dead pet (5823), a fused pet (5831); level
// 3 and 1,000,000 are taken; a drop on the fusion item's slot fills the first pet slot.
TEST_F(PetServices, FusionDropChecks) {
    NuvorItem* stone = Give(kFusionItem, 0x71, 10);
    ASSERT_TRUE(slots->TryUsePetCombinationItem(stone));
    EXPECT_TRUE(ui.IsWindowOpen(CUIPetCombinationItem::kWindowId));
    EXPECT_EQ(fusion->targetPetType, kFusedPet);
    EXPECT_TRUE(stone->inUse);
    EXPECT_FALSE(fusion->SetFusionItem(Give(kPetShopSword, 0x72, 11)));

    const struct {
        uint32_t type;
        int level;
        bool dead;
        int text;  // 0: taken
    } cases[] = {{kPet, 2, false, 5821},         {kPet, 3, false, 0},          {kTimedPet, 3, false, 5807},
                 {kLastingPet, 3, false, 0},     {kLevel2UsePet, 3, false, 5822}, {kPet, 3, true, 5823},
                 {kFusedPet, 3, false, 5831},    {kPetShopSword, 3, false, 5818}};
    uint32_t id = 0x80;
    for (const auto& c : cases) {
        ++id;
        NuvorItem* pet = Pet(c.type, id, int(id - 0x80 + 11), c.level, c.dead, 0);
        const size_t before = Lines();
        const bool taken = Drop(*fusion, CUIPetCombinationItem::kPetSlot2, pet);
        EXPECT_EQ(taken, c.text == 0) << std::hex << c.type << " level " << c.level;
        if (c.text) EXPECT_TRUE(Posted(c.text)) << c.text;
        else EXPECT_EQ(fusion->pets[1], pet);
        EXPECT_EQ(Lines(), before + (c.text ? 1 : 0));
    }
    NuvorItem* first = Pet(kPet, 0x99, 30, 3, false, 0);
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kFusionSlot, first));
    EXPECT_EQ(fusion->pets[0], first);
    EXPECT_TRUE(first->inUse);
}

// The fuse button sends the 34-byte body {target type, fusion item, pet 1, pet 2}; with a fusion
// item of another kind than 200 it sends and prints nothing; with a slot empty it prints 5815.
TEST_F(PetServices, FusionRequestAndTheOtherKind) {
    NuvorItem* other = Give(kOtherFusionItem, 0x70, 9);
    ASSERT_TRUE(fusion->SetFusionItem(other));
    ui.OpenWindow(CUIPetCombinationItem::kWindowId, 0);
    NuvorItem* a = Pet(kPet, 0x91, 12, 3, false, 0);
    NuvorItem* b = Pet(kLastingPet, 0x92, 13, 3, false, 0);
    Click(*fusion, CUIPetCombinationItem::kFuse);
    EXPECT_TRUE(Posted(5815));
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kPetSlot1, a));
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kPetSlot2, b));
    const size_t before = Lines();
    Click(*fusion, CUIPetCombinationItem::kFuse);
    core.FlushSend();
    EXPECT_TRUE(server.Received().empty());
    EXPECT_EQ(Lines(), before);
    ui.CloseWindow(CUIPetCombinationItem::kWindowId);
    EXPECT_FALSE(a->inUse);

    NuvorItem* stone = Give(kFusionItem, 0x71, 10);
    ASSERT_TRUE(slots->TryUsePetCombinationItem(stone));
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kPetSlot1, a));
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kPetSlot2, b));
    Click(*fusion, CUIPetCombinationItem::kFuse);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x0125);
    const std::vector<uint8_t> expected = {0x14, 0x00, 0x3E, 0x00,                                // target type
                                           0x05, 0x10, 0x2F, 0x00, 0x71, 0, 0, 0, 1, 10,          // fusion item
                                           0x10, 0x00, 0x3E, 0x00, 0x91, 0, 0, 0, 1, 12,          // pet 1
                                           0x12, 0x00, 0x3E, 0x00, 0x92, 0, 0, 0, 1, 13};         // pet 2
    ASSERT_EQ(frames[0].body.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(int(frames[0].body[i]), int(expected[i])) << i;
}

// With switch 224 the 15-byte answer waits behind the reel and the 4.0 s gauge: the bags change no
// earlier than 4.0 s after it arrived, even though the reel finishes sooner; then the fusion
// window closes and the result window shows the new pet.
TEST_F(PetServices, FusionResultWaitsFourSeconds) {
    kit::ScriptedClock clock;
    Switch(224, true);
    CUIEffectMgr effects;
    NuvorItem* stone = Give(kFusionItem, 0x71, 10);
    ASSERT_TRUE(slots->TryUsePetCombinationItem(stone));
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kPetSlot1, Pet(kPet, 0x91, 12, 3, false, 0)));
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kPetSlot2, Pet(kPet, 0x92, 13, 3, false, 0)));
    kit::LeBytes answer(15);
    answer.At(0).U8(0).U32(1).U32(kFusedPet).U32(0xA1).U8(1).U8(40);
    ASSERT_EQ(kit::DispatchBody(core, 0x0125, SvcBytes(answer)), 0);
    EXPECT_TRUE(ui.IsWindowOpen(CUIPetCombinationResult::kWindowId));
    EXPECT_TRUE(reel->IsActive());
    double waited = 0.0, reelDone = 99.0;
    while (slots->GetItem(1, 40) == nullptr && waited < 10.0) {
        // One frame: the clock and the windows step, then draw (the reel counts its symbols as they pass).
        clock.AdvanceSeconds(0.1);
        ui.Update(0.1f);
        result->Show();
        waited += 0.1;
        if (reel->IsFinished()) reelDone = std::min(reelDone, waited);
    }
    EXPECT_GE(waited, 3.99);
    EXPECT_LE(waited, std::max(reelDone, 4.0) + 0.15);
    ASSERT_NE(slots->GetItem(1, 40), nullptr);
    EXPECT_EQ(slots->GetItem(1, 40)->GetId().id, 0xA1u);
    EXPECT_EQ(slots->FindItemByItemId(0x91), nullptr);
    EXPECT_EQ(slots->FindItemByItemId(0x92), nullptr);
    EXPECT_TRUE(Posted(602));
    ui.Update(0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIPetCombinationItem::kWindowId));
    EXPECT_TRUE(ui.IsWindowOpen(CUIPetCombinationResult::kWindowId));
    EXPECT_NE(result->newPetItem, nullptr);
}

// The answer's place must be an empty bag slot: a taken slot keeps its item and the new pet is not
// placed over it.
TEST_F(PetServices, FusionAnswerNeverOverwritesATakenSlot) {
    NuvorItem* stone = Give(kFusionItem, 0x71, 10);
    ASSERT_TRUE(slots->TryUsePetCombinationItem(stone));
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kPetSlot1, Pet(kPet, 0x91, 12, 3, false, 0)));
    ASSERT_TRUE(Drop(*fusion, CUIPetCombinationItem::kPetSlot2, Pet(kPet, 0x92, 13, 3, false, 0)));
    NuvorItem* sword = Give(kPetShopSword, 0x55, 40);
    kit::LeBytes answer(15);
    answer.At(0).U8(0).U32(1).U32(kFusedPet).U32(0xA1).U8(1).U8(40);
    ASSERT_EQ(kit::DispatchBody(core, 0x0125, SvcBytes(answer)), 0);
    EXPECT_EQ(slots->GetItem(1, 40), sword);
    EXPECT_EQ(slots->FindItemByItemId(0xA1), nullptr);
}

// Loot pick: at level 1 without switch 213 three checked boxes hide and disable the other ten and
// unchecking one brings them back; level 3 leaves all thirteen; mask bits above 15 do not count;
// cancel sends nothing and reopening shows the entity's mask; confirm sends the 12-byte body.
TEST_F(PetServices, LootPickLimitCancelAndConfirm) {
    Switch(213, false);
    NuvorItem* item = Pet(0x3E0004, 0x41, 14, 1, false, 0);
    itempet::GetPetBoard().summonedItem = item;
    self->itemPet = new ItemPetEntity;
    self->itemPet->petNumber = 4;
    self->itemPet->SetStage(1);
    self->itemPet->lootFilter = 0;
    ui.OpenWindow(CUIPetLootPickOpt::kWindowId, 0);
    auto visible = [&] {
        int n = 0;
        for (int index : CUIPetLootPickOpt::kBoxes)
            n += loot->GetControl(index)->IsVisible() && loot->GetControl(index)->IsEnabled();
        return n;
    };
    EXPECT_EQ(visible(), 13);
    for (int index : {2, 11, 16}) Click(*loot, index);
    EXPECT_EQ(loot->optionMask, 0x10u | 0x4u | 0x1u);
    EXPECT_EQ(visible(), 3);
    Click(*loot, 11);
    EXPECT_EQ(visible(), 13);
    Click(*loot, 15);
    EXPECT_EQ(visible(), 3);

    self->itemPet->SetStage(3);
    loot->Refresh();
    EXPECT_EQ(visible(), 13);
    // Bits above 15 from the entity do not count: two low bits at level 1 leave the boxes open.
    self->itemPet->SetStage(1);
    self->itemPet->lootFilter = 0xFFFF0000u | 0x3u;
    loot->Refresh();
    EXPECT_EQ(loot->CountSelected(), 2);
    EXPECT_EQ(visible(), 13);

    self->itemPet->lootFilter = 0x10;
    loot->Refresh();
    Click(*loot, 3);
    Click(*loot, CUIPetLootPickOpt::kCancel);
    core.FlushSend();
    EXPECT_TRUE(server.Received().empty());
    EXPECT_FALSE(ui.IsWindowOpen(CUIPetLootPickOpt::kWindowId));
    ui.OpenWindow(CUIPetLootPickOpt::kWindowId, 0);
    EXPECT_EQ(loot->optionMask, 0x10u);
    EXPECT_FALSE(static_cast<CUIControlCheckBox*>(loot->GetControl(3))->GetCheck());

    Click(*loot, 6);
    Click(*loot, CUIPetLootPickOpt::kConfirm);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x011B);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x04, 0x00, 0x3E, 0x00, 0x41, 0, 0, 0, 1, 14, 0x18, 0x00}));
    EXPECT_FALSE(ui.IsWindowOpen(CUIPetLootPickOpt::kWindowId));
}

// Count-up drop checks by mode (limit 5): reset accepts count 5 and posts 5841 for 4; ordinary posts
// 5817 for 5 and accepts 4; count 0 posts 5808 in both.
TEST_F(PetServices, CountUpDropChecksByMode) {
    for (bool reset : {true, false}) {
        NuvorItem* item = Give(reset ? kResetItem : kCountUpItem, reset ? 0x31 : 0x32, reset ? 15 : 16);
        ASSERT_TRUE(slots->TryUsePetRebirthItem(item));
        ASSERT_TRUE(ui.IsWindowOpen(CUIPetRebirthCountUp::kWindowId));
        EXPECT_EQ(countUp->resetMode, reset);
        const struct {
            int count, text;
        } cases[] = {{5, reset ? 0 : 5817}, {4, reset ? 5841 : 0}, {0, 5808}};
        for (const auto& c : cases) {
            NuvorItem* pet = Pet(kPet, 0x200 + uint32_t(c.count) + (reset ? 0x10 : 0), 20 + c.count + (reset ? 6 : 0), 1,
                                 false, c.count);
            const bool taken = Drop(*countUp, CUIPetRebirthCountUp::kPetSlot, pet);
            EXPECT_EQ(taken, c.text == 0) << reset << " " << c.count;
            if (c.text) EXPECT_TRUE(Posted(c.text)) << c.text;
        }
        ui.CloseWindow(CUIPetRebirthCountUp::kWindowId);
        EXPECT_FALSE(item->inUse);
    }
}

// Confirm sends the 20-byte body {pet, count-up item}; the answer (22 bytes) sets option 77, lets
// the count-up item go without touching it and closes the window.
TEST_F(PetServices, CountUpRequestAndAnswer) {
    NuvorItem* item = Give(kCountUpItem, 0x32, 16);
    item->SetCurStack(3, "test");
    ASSERT_TRUE(slots->TryUsePetRebirthItem(item));
    Click(*countUp, CUIPetRebirthCountUp::kConfirm);
    EXPECT_TRUE(Posted(5815));
    NuvorItem* pet = Pet(kPet, 0x204, 24, 1, false, 2);
    ASSERT_TRUE(Drop(*countUp, CUIPetRebirthCountUp::kPetSlot, pet));
    Click(*countUp, CUIPetRebirthCountUp::kConfirm);
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x0124);
    std::vector<uint8_t> body = Ref(kPet, 0x204, 1, 24);
    const auto up = Ref(kCountUpItem, 0x32, 1, 16);
    body.insert(body.end(), up.begin(), up.end());
    EXPECT_EQ(frames[0].body, body);

    kit::LeBytes answer(22);
    answer.At(0).U8(0).U32(kPet).U32(0x204).U8(1).U8(24).U32(kCountUpItem).U32(0x32).U8(1).U8(16).U8(4);
    ASSERT_EQ(kit::DispatchBody(core, 0x0124, SvcBytes(answer)), 0);
    EXPECT_EQ(pet->GetOption(77), 4);
    EXPECT_FALSE(pet->inUse);
    EXPECT_TRUE(Posted(5809));
    EXPECT_FALSE(ui.IsWindowOpen(CUIPetRebirthCountUp::kWindowId));
    EXPECT_EQ(countUp->countUpItem, nullptr);
    EXPECT_EQ(item->GetAttribute(9), 2);
}

}  // namespace
