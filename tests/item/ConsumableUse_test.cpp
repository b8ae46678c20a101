// Consumables of the local player against the game-server double: potion, scroll, skill-scroll and
// experience requests byte for byte, the cool-downs on a scripted clock, and the answers of the
// item use messages written by hand.
#include "EntityObject/PlayerEntity.h"
#include "EntityManager/EntityScriptManager.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniMap/UIWorldMapPartMain.h"
#include "Interface3/MiniMap/UIWorldMapTile.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "app/ContentsManager.h"
#include "app/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/TableKit.h"
#include "support/UiKit.h"
#include "tables/DataTableSchemas.h"
#include "tables/ExpTable.h"
#include "tables/PortalMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr uint32_t kRedPotion = 0x2B0001, kTownScroll = 0x2E0001, kBuffScroll = 0x480001, kExpItem = 0x280021,
                   kBag = 0x280022, kGem = 0x280023;

std::vector<uint8_t> UseBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

class ConsumableUse : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        SetServiceIndex(0);
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kRedPotion), "Red Potion", 24);
        kit::AddItemRecord(weapons, layout, int(kTownScroll), "Town Scroll", 43);
        kit::AddItemRecord(weapons, layout, int(kExpItem), "Exp", 262);
        kit::AddItemRecord(weapons, layout, int(kBag), "Bag", 28);
        kit::AddItemRecord(weapons, layout, int(kGem), "Gem", 85);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        items->GetItemScriptManager()->Find(int(kRedPotion))->attributes.Set(23, 1500);
        items->GetItemScriptManager()->Find(int(kTownScroll))->attributes.Set(23, 1999);
        items->GetItemScriptManager()->Find(int(kBag))->attributes.Set(78, 5);
        g_pExpTable = &levels;
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(500);
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(player.get());
        RegisterItemUseProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        player.reset();
        g_pExpTable = nullptr;
        ResetPerformanceTimer();
    }
    NuvorItem* Give(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, stack);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        auto frames = kit::TakeSentFrames(core, server, count);
        EXPECT_GE(frames.size(), count);
        return frames;
    }
    bool NothingSent() {
        core.FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const bool none = server.Received().empty();
        server.ClearReceived();
        return none;
    }
    void Answer(uint16_t opcode, const std::vector<uint8_t>& body, const std::function<bool()>& done) {
        ASSERT_TRUE(server.SendFrame(opcode, body));
        for (int i = 0; i < 500 && !done(); ++i) {
            core.ProcessNetwork(kFrameGame);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done()) << std::hex << opcode;
    }
    void AnswerPending(uint16_t opcode, const std::vector<uint8_t>& body) {
        Answer(opcode, body, [&] { return !slots->IsRequestPending(); });
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& line : window.lines) out.push_back(line.text);
        return out;
    }
    std::string LastLine() const { return window.lines.empty() ? "" : window.lines.back().text; }
    // A potion answer: value, result, item, place, life, max life, gained, mana, max mana, gained, stack.
    static std::vector<uint8_t> PotionAnswer(uint32_t id, int hp, int maxHp, int hpGained, int mp, int maxMp,
                                             int mpGained, int stack, int result = 0) {
        return UseBytes(kit::LeBytes().I32(7).U8(result).U32(kRedPotion).U32(id).U8(1).U8(0).I32(hp).I32(maxHp)
                            .I32(hpGained).I32(mp).I32(maxMp).I32(mpGained).U8(stack));
    }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    kit::ChatTexts texts{{1105, 1108, 1900000, 4102, 4103, 4104, 1900014, 1900015, 1900021, 1900026, 1902014, 1659, 2006206, 6605}};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    kit::EntityWorld world;
    CExpTable levels{"/nonexistent-exp-table"};
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    kit::GameServerDouble server;
};

TEST_F(ConsumableUse, APotionCoolsDownForItsTimeAndItsAnswerLowersTheStackAndSetsLife) {
    NuvorItem* potion = Give(kRedPotion, 0x77, 1, 0, 3);
    scripted.AdvanceMs(10000);
    ASSERT_TRUE(slots->TryUsePotion(potion));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1413);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kRedPotion).U32(0x77).U8(1).U8(0)));
    EXPECT_TRUE(slots->IsRequestPending());
    // A second use waits for the answer, silently.
    EXPECT_FALSE(slots->TryUsePotion(potion));
    EXPECT_TRUE(NothingSent());

    // Only the mana line: nothing was gained in life.
    AnswerPending(0x1413, PotionAnswer(0x77, 80, 100, 0, 45, 60, 25, 2));
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(player->GetLife(), 80);
    EXPECT_EQ(player->GetMaxMana(), 60);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T4104 25 T4103"}));
    EXPECT_DOUBLE_EQ(slots->GetCoolDownTime(24), 1500.0);

    // Started at 10 s: refused at 11.4 s with its text, allowed at 11.6 s.
    scripted.AdvanceMs(1400);
    EXPECT_FALSE(slots->TryUsePotion(potion));
    EXPECT_EQ(LastLine(), "T1108");
    EXPECT_TRUE(NothingSent());
    scripted.AdvanceMs(200);
    EXPECT_TRUE(slots->TryUsePotion(potion));
    Sent(1);

    // A negative maximum is reported and still applied; the last potion goes away.
    kit::BugReportRecorder reports;
    AnswerPending(0x1413, PotionAnswer(0x77, 50, -1, 10, 45, 60, 0, 0));
    EXPECT_EQ(player->GetMaxLife(), -1);
    EXPECT_EQ(slots->FindItemByItemId(0x77), nullptr);
    bool lifeMana = false;
    for (const auto& r : reports.Reports()) lifeMana |= r.key == 33 && r.subject == "error lifemana";
    EXPECT_TRUE(lifeMana);
}

TEST_F(ConsumableUse, ARefusedPotionEndsTheRequestAndKeepsTheStackAndTheClock) {
    NuvorItem* potion = Give(kRedPotion, 0x78, 1, 0, 3);
    ASSERT_TRUE(slots->TryUsePotion(potion));
    Sent(1);
    AnswerPending(0x1413, PotionAnswer(0x78, 0, 0, 0, 0, 0, 0, 0, 7));
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_FALSE(potion->inUse);
    EXPECT_DOUBLE_EQ(slots->GetCoolDownTime(24), 0.0);
}

TEST_F(ConsumableUse, TheTeleportScrollWaitsWholeSecondsAndItsRequestNamesThePlayer) {
    NuvorItem* scroll = Give(kTownScroll, 0x91, 1, 4, 5);
    scripted.AdvanceMs(5000);
    ASSERT_TRUE(slots->TryUseScroll(scroll));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1414);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kTownScroll).U32(0x91).U8(1).U8(4).U32(player->key.type)
                                      .U32(player->key.id)));
    // Nowhere to go in this world: reported, the scroll still used.
    kit::BugReportRecorder reports;
    AnswerPending(0x1414, UseBytes(kit::LeBytes().U8(0).U32(kTownScroll).U32(0x91).U8(1).U8(4).U8(4)));
    EXPECT_EQ(scroll->GetAttribute(IAT_CUR_STACK), 4);
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_EQ(reports.Reports()[0].key, 3962);
    // 1999 ms is a wait of one whole second.
    scripted.AdvanceMs(999);
    EXPECT_FALSE(slots->TryUseScroll(scroll));
    EXPECT_EQ(LastLine(), "T1108");
    scripted.AdvanceMs(2);
    EXPECT_TRUE(slots->TryUseScroll(scroll));
}

// The portal-choice scroll through window 13: used from the inventory it only opens the whole-world
// map, pinned; a town button of a region tile then uses the first scroll carried for the trip, and
// without a scroll it only says so.
TEST_F(ConsumableUse, ThePortalScrollOpensTheMapAndATownButtonUsesTheFirstScroll) {
    contents.RegisterContent(221, 1, TAG_0_0_0_0, -1);
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    root.WriteFile("data/Portal.bin", kit::PortalTableBytes({{0x001D0000u | 1, "H01", "Human town", 0, 1, 1, 1, 0x0100}}));
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    CPortalMgr portals(&scripts);
    portals.Load(root.Path() + "\\world\\region\\portals.ptl");
    player->key.type = 0x00010100;  // a human
    items->GetItemScriptManager()->Find(int(kTownScroll))->attributes.Set(88, 257);
    auto* map = new CWorldMapManager(&ui, 0, 0, 700, 600);
    ui.AddWindow(map);
    auto* tile = dynamic_cast<CUIWorldMapTile*>(map->GetMapWindow(1));
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->teleportLinks.at(21), 1);

    // No scroll carried: the chat says so, the destination is kept for nothing, nothing is sent.
    tile->UseTeleportLink(21);
    EXPECT_EQ(LastLine(), "T6605");
    EXPECT_FALSE(map->teleportPending);
    EXPECT_TRUE(NothingSent());

    Give(kTownScroll, 0x91, 1, 4, 2);
    NuvorItem* second = Give(kTownScroll, 0x92, 1, 9, 1);
    scripted.AdvanceMs(5000);
    // From the inventory: window 13 opens on the whole-world map, pinned, and no request goes out.
    slots->UseItem(second);
    EXPECT_TRUE(ui.IsWindowOpen(CWorldMapManager::kWindowId));
    EXPECT_EQ(map->currentKey, CWorldMapManager::kWholeWorldKey);
    EXPECT_EQ(map->GetCurrentMap(), static_cast<CWorldMapParent*>(map->GetWholeWorldMap()));
    EXPECT_TRUE(map->userChose);
    EXPECT_FALSE(map->teleportPending);
    EXPECT_TRUE(NothingSent());

    // The town button of tile (1, 1): the first of the two scrolls goes with the use request.
    map->ChooseMap(true, 1);
    map->ShowMap();
    tile->UseTeleportLink(21);
    EXPECT_EQ(map->teleportDestination, 1);
    auto f = Sent(1);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f[0].opcode, 0x1414);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kTownScroll).U32(0x91).U8(1).U8(4).U32(player->key.type)
                                      .U32(player->key.id)));
    EXPECT_EQ(second->GetAttribute(IAT_CUR_STACK), 1);
    ui.CloseWindow(CWorldMapManager::kWindowId);
    ui.RemoveWindow(map);
    delete map;
}

TEST_F(ConsumableUse, OtherRequestBodiesAreByteExact) {
    NuvorItem* exp = Give(kExpItem, 0xA1, 1, 6, 2);
    ASSERT_TRUE(slots->TryUseExpItem(exp));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1477);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kExpItem).U32(0xA1).U8(1).U8(6)));
    AnswerPending(0x1477, UseBytes(kit::LeBytes().U8(0).U32(0).U32(1000).U32(0).U32(kExpItem).U32(0xA1).U8(1).U8(6)));
    EXPECT_EQ(exp->GetAttribute(IAT_CUR_STACK), 1);
}

TEST_F(ConsumableUse, AutoCheckWaitsShowSecondsUpToAMinute) {
    EXPECT_EQ(AutoCheckWaitText(60), "T1900021 60 T1900026");
    EXPECT_EQ(AutoCheckWaitText(61), "T1900021 1 T1900015");
    Answer(0x141E, UseBytes(kit::LeBytes().U8(106).U32(0).U32(0).U8(0).U8(0).U8(0).I32(61)),
           [&] { return !window.lines.empty(); });
    EXPECT_EQ(LastLine(), "T1900021 1 T1900015");
}

TEST_F(ConsumableUse, ABuffAnswerOutsideTheScrollSkillsOnlyUnmarksTheItem) {
    NuvorItem* scroll = Give(kRedPotion, 0xB1, 1, 8, 2);
    scroll->inUse = true;
    slots->request.requestPending = 1;
    slots->request.itemId = 0xB1;
    AnswerPending(0x1438, UseBytes(kit::LeBytes().I32(0).U32(0).U32(0xB1).U16(0).U16(40960)));
    EXPECT_FALSE(scroll->inUse);
    EXPECT_EQ(scroll->GetAttribute(IAT_CUR_STACK), 2);
}

TEST_F(ConsumableUse, AnExpiredBagInSlot29ClosesInventory5) {
    NuvorItem* bag = items->CreateItemFromID2(NuvorID2(kBag, 0xC1));
    bag->SetAttribute(28, 6);
    ASSERT_TRUE(slots->EquipItem(29, bag));
    ASSERT_TRUE(slots->IsInventoryOpen(5));
    Answer(0x142D, UseBytes(kit::LeBytes().U32(kBag).U32(0xC1).U8(0).U8(29).I32(0).U16(0)),
           [&] { return !slots->IsInventoryOpen(5); });
    // The expiry line names the item.
    EXPECT_EQ(LastLine().rfind("Bag", 0), 0u);
}

}  // namespace

namespace {

TEST_F(ConsumableUse, ASkillScrollAsksForItsFirstSkillAndItsAnswerCoolsDownEverySkillOfIt) {
    kit::SkillTableWriter skills;
    kit::SkillLevelSpec slow, quick;
    slow.cooling = 5000;
    quick.cooling = 800;  // below a second: never refused
    skills.Skill(40961, 1).Level(40961, 0, slow).Skill(40962, 1).Level(40962, 0, quick);
    ASSERT_TRUE(skills.Load(root));
    CBuffScrollScript script;
    script.type = 0x480001;
    script.attributes.Set(IAT_ITEM_TYPE, 112);
    script.skillKind[0] = 40962;
    script.skillLevel[0] = 1;
    script.skillKind[1] = 40961;
    script.skillLevel[1] = 1;
    auto* scroll = new NuvorItem(NuvorID2(0x480001, 0xD1), &script);
    scroll->SetAttribute(IAT_CUR_STACK, 2);
    ASSERT_TRUE(slots->SetItem(1, 9, scroll, nullptr));
    scripted.AdvanceMs(1000);  // a start of 0 means never used
    ASSERT_TRUE(slots->TryUseBuffSkillItem(scroll));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1438);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(0x480001).U32(0xD1).U8(1).U8(9).U16(40962).U32(0)));
    EXPECT_TRUE(scroll->inUse);
    AnswerPending(0x1438, UseBytes(kit::LeBytes().I32(0).U32(0).U32(0xD1).U16(0).U16(40962)));
    EXPECT_EQ(scroll->GetAttribute(IAT_CUR_STACK), 1);
    EXPECT_FALSE(scroll->inUse);
    EXPECT_DOUBLE_EQ(slots->GetSkillCooldownLength(40961), 5000.0);
    EXPECT_DOUBLE_EQ(slots->GetSkillCooldownLength(40962), 800.0);
    // The second skill still cools down: refused with its text, nothing sent.
    scripted.AdvanceMs(4000);
    EXPECT_FALSE(slots->TryUseBuffSkillItem(scroll));
    EXPECT_EQ(LastLine(), "T1902014");
    EXPECT_TRUE(NothingSent());
    scripted.AdvanceMs(1100);
    EXPECT_TRUE(slots->TryUseBuffSkillItem(scroll));
    Sent(1);
    // The last one goes away with its answer.
    AnswerPending(0x1438, UseBytes(kit::LeBytes().I32(0).U32(0).U32(0xD1).U16(0).U16(40962)));
    EXPECT_EQ(slots->FindItemByItemId(0xD1), nullptr);
}

}  // namespace

namespace {

TEST_F(ConsumableUse, TheGainListIsCutToTheEntriesItCarriesAndNamesTheListedKinds) {
    // A count of 200 over two entries: a gem (kind 85) and an experience item (kind 262).
    kit::LeBytes list;
    list.U8(0).U8(0).U8(200);
    list.U32(kGem).U32(1).U8('i').U8(0);
    list.U32(kExpItem).U32(1).U8('i').U8(0);
    Answer(0x1471, UseBytes(list), [&] { return !window.lines.empty(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    core.ProcessNetwork(kFrameGame);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T2006206"}));
}

}  // namespace
