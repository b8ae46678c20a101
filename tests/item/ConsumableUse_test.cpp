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
#include "Network/NetLocker.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Skill/PartyMgr.h"
#include "Actor/SceneGraph.h"
#include "Network/EntityRequests.h"
#include "Interface3/Character/UIAutoCheckWindow.h"
#include "Interface3/MainInterface/UICronChangeWindow.h"
#include "Interface3/MainInterface/UIMagicBox.h"
#include "MiniGame/FishManager.h"
#include "Interface3/MiniGame/UIFishing.h"
#include "Interface3/MiniGame/UIFishingRoulette.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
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

// The types are keys into the item table that SetUp writes, except kBuffScroll, which has no row
// there. Tests that need that type build a CBuffScrollScript by hand and pass it to the NuvorItem
// constructor instead of calling Give.
constexpr uint32_t kRedPotion = 0x2B0001, kTownScroll = 0x2E0001, kBuffScroll = 0x480001, kExpItem = 0x280021,
                   kBag = 0x280022, kGem = 0x280023;

// Turns the byte builder's string into the vector form that frame bodies are compared in and that
// Answer sends, so requests and answers are written in the same notation.
std::vector<uint8_t> UseBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// Runs the real network core against a server double inside one process. A test places an item
// with Give, calls a use method, reads the request with Sent or rules it out with NothingSent,
// then feeds the reply back through Answer or AnswerPending and looks at the bags, the player and
// the chat lines. Cool-downs follow the scripted clock, while waiting for network traffic takes
// real time.
class ConsumableUse : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        SetServiceIndex(0);
        // The item data has to be on disk before the item manager is built on this folder, because
        // the Find calls right after it already need the scripts of these rows.
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        // The last argument is the item's kind. Cool-downs are looked up by this number and not by
        // the item type, so the red potion's length is read with GetCoolDownTime(24) and the gem's
        // with GetCoolDownTime(85).
        kit::AddItemRecord(weapons, layout, int(kRedPotion), "Red Potion", 24);
        kit::AddItemRecord(weapons, layout, int(kTownScroll), "Town Scroll", 43);
        kit::AddItemRecord(weapons, layout, int(kExpItem), "Exp", 262);
        kit::AddItemRecord(weapons, layout, int(kBag), "Bag", 28);
        kit::AddItemRecord(weapons, layout, int(kGem), "Gem", 85);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        // Attribute 23 is the cool-down in milliseconds. 1500 is used to check a limit to the
        // millisecond range, and 1999 shows that the town scroll counts whole seconds only. The
        // result of Find is used directly, so each type named here needs its row above.
        items->GetItemScriptManager()->Find(int(kRedPotion))->attributes.Set(23, 1500);
        items->GetItemScriptManager()->Find(int(kTownScroll))->attributes.Set(23, 1999);
        items->GetItemScriptManager()->Find(int(kBag))->attributes.Set(78, 5);
        // The global points at a member of the fixture and is in place before the player is built.
        // TearDown clears it again, because the member dies with the fixture.
        g_pExpTable = &levels;
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(500);
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(player.get());
        // The handlers are registered before the connection is made, so the core knows the
        // messages by the time the first frame can arrive.
        RegisterItemUseProtocols(core);
        RegisterEntityRequests(core);
        RegisterItemProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // The order matters: the global player pointer is cleared first, so nothing can reach a
    // half-destroyed player through it. The player then goes while the experience table and the
    // item manager are still alive, and only after that is the table pointer cleared.
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        player.reset();
        g_pExpTable = nullptr;
        ResetPerformanceTimer();
    }
    // Creates an item from its table row, sets its stack and puts it in the given bag place. The
    // created item is used at once, so the type needs a row in the table. The check is an EXPECT
    // because a fatal assertion cannot be used in a function that returns a value. The bags hold
    // the item afterwards, and the returned pointer is only good until an answer removes it.
    NuvorItem* Give(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        NuvorItem* item = items->CreateItemFromID2(NuvorID2(type, id));
        item->SetAttribute(IAT_CUR_STACK, stack);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    // Returns the frames that reached the double and expects at least count of them. Tests that do
    // not look at the bytes still call it, to prove that the request really went out.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        auto frames = kit::TakeSentFrames(core, server, count);
        EXPECT_GE(frames.size(), count);
        return frames;
    }
    // Pushes out whatever is still queued, then gives it 100 ms of real time to arrive. Without
    // the flush a request waiting in the send buffer would go unnoticed. Advancing the scripted
    // clock does not shorten this wait.
    bool NothingSent() {
        core.FlushSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const bool none = server.TakeReceived().empty();
        return none;
    }
    // Sends one frame from the double and pumps the client until done() holds, for at most 500
    // rounds of 2 ms, about one second. The condition is tested before the first round, so it must
    // be false when the call is made: one that already holds ends the loop before the frame is
    // processed. The fatal assertions end only this function, and the calling test goes on.
    void Answer(uint16_t opcode, const std::vector<uint8_t>& body, const std::function<bool()>& done) {
        ASSERT_TRUE(server.SendFrame(opcode, body));
        for (int i = 0; i < 500 && !done(); ++i) {
            core.ProcessNetwork(kFrameGame);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done()) << std::hex << opcode;
    }
    // Waits for the pending mark to clear, so a request has to be pending beforehand. Tests that
    // send no request of their own set slots->request.requestPending first; otherwise the wait
    // would end before the answer was read.
    void AnswerPending(uint16_t opcode, const std::vector<uint8_t>& body) {
        Answer(opcode, body, [&] { return !slots->IsRequestPending(); });
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& line : window.lines) out.push_back(line.text);
        return out;
    }
    // An empty chat gives an empty string, since back() may not be called on an empty list.
    std::string LastLine() const { return window.lines.empty() ? "" : window.lines.back().text; }
    // A potion answer: value, result, item, place, life, max life, gained, mana, max mana, gained, stack.
    static std::vector<uint8_t> PotionAnswer(uint32_t id, int hp, int maxHp, int hpGained, int mp, int maxMp,
                                             int mpGained, int stack, int result = 0) {
        // The place is fixed at bag 1, slot 0, so potions answered with this body are given there.
        // A result of 0 accepts the use; the refusal test passes 7.
        return UseBytes(kit::LeBytes().I32(7).U8(result).U32(kRedPotion).U32(id).U8(1).U8(0).I32(hp).I32(maxHp)
                            .I32(hpGained).I32(mp).I32(maxMp).I32(mpGained).U8(stack));
    }

    // Members are built from top to bottom and destroyed in reverse, so the order is part of the
    // set-up: the temporary folder outlives what reads from it, the item manager outlives the
    // player whose bags hold its items, and the server double goes first.
    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    // Each id listed here shows up in the chat as the letter T and its number, so text 1108 is
    // expected as "T1108". Every text that a test in this fixture expects is in the list, and a
    // new expectation needs its id added.
    kit::ChatTexts texts{{1105, 1108, 1900000, 4102, 4103, 4104, 1900014, 1900015, 1900021, 1900026, 1902014, 1659, 2006206, 6605,
                          1501, 2307, 1900017, 10003, 1900211, 103, 1068, 40100}};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    kit::EntityWorld world;
    CExpTable levels{"/nonexistent-exp-table"};
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    // Borrowed from the player and not owned. It must not be used after TearDown has destroyed the
    // player.
    NuvorItemSlotManager* slots = nullptr;
    kit::GameServerDouble server;
};

TEST_F(ConsumableUse, APotionCoolsDownForItsTimeAndItsAnswerLowersTheStackAndSetsLife) {
    NuvorItem* potion = Give(kRedPotion, 0x77, 1, 0, 3);
    scripted.AdvanceMs(10000);
    ASSERT_TRUE(slots->TryUsePotion(potion));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1413);
    // An item is named in 10 bytes: type, id, bag and slot. The experience, fishing and fire
    // cracker requests have exactly this body, while the teleport, skill, accusation and party
    // requests add fields of their own to it.
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kRedPotion).U32(0x77).U8(1).U8(0)));
    EXPECT_TRUE(slots->IsRequestPending());
    // A second use waits for the answer, silently.
    EXPECT_FALSE(slots->TryUsePotion(potion));
    EXPECT_TRUE(NothingSent());

    // Only the mana line: nothing was gained in life.
    AnswerPending(0x1413, PotionAnswer(0x77, 80, 100, 0, 45, 60, 25, 2));
    // The answer reports life 80 of 100 with 0 gained and mana 45 of 60 with 25 gained. The totals
    // are set on the player, and the gained amounts decide which chat lines appear.
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(player->GetLife(), 80);
    EXPECT_EQ(player->GetMaxMana(), 60);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T4104 25 T4103"}));
    EXPECT_DOUBLE_EQ(slots->GetCoolDownTime(24), 1500.0);

    // Started at 10 s: refused at 11.4 s with its text, allowed at 11.6 s.
    scripted.AdvanceMs(1400);
    // The answer has ended the request by now, so this refusal comes from the clock alone. The
    // cool-down runs to 10000 + 1500 = 11500 ms, which lies between the two attempts at 11400 and
    // 11600.
    EXPECT_FALSE(slots->TryUsePotion(potion));
    EXPECT_EQ(LastLine(), "T1108");
    EXPECT_TRUE(NothingSent());
    scripted.AdvanceMs(200);
    EXPECT_TRUE(slots->TryUsePotion(potion));
    Sent(1);

    // A negative maximum is reported and still applied; the last potion goes away.
    kit::BugReportRecorder reports;
    // The stack of 0 takes the potion out of the bags. From here on it is looked up by its id,
    // because the potion pointer may no longer be used.
    AnswerPending(0x1413, PotionAnswer(0x77, 50, -1, 10, 45, 60, 0, 0));
    EXPECT_EQ(player->GetMaxLife(), -1);
    EXPECT_EQ(slots->FindItemByItemId(0x77), nullptr);
    // The search goes through all reports, so the test does not depend on how many were made or in
    // which order.
    bool lifeMana = false;
    for (const auto& r : reports.Reports()) lifeMana |= r.key == 33 && r.subject == "error lifemana";
    EXPECT_TRUE(lifeMana);
}

TEST_F(ConsumableUse, ARefusedPotionEndsTheRequestAndKeepsTheStackAndTheClock) {
    NuvorItem* potion = Give(kRedPotion, 0x78, 1, 0, 3);
    ASSERT_TRUE(slots->TryUsePotion(potion));
    Sent(1);
    // Apart from the item's type, id and place, everything after the result 7 is zero. If the
    // client applied these fields despite the refusal, the stack of 0 would remove the potion, so
    // the 3 that stays proves that the result is looked at first.
    AnswerPending(0x1413, PotionAnswer(0x78, 0, 0, 0, 0, 0, 0, 0, 7));
    EXPECT_EQ(potion->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_FALSE(potion->inUse);
    // No cool-down length is left behind for the kind, so a refused use costs the player no
    // waiting time.
    EXPECT_DOUBLE_EQ(slots->GetCoolDownTime(24), 0.0);
}

TEST_F(ConsumableUse, TheTeleportScrollWaitsWholeSecondsAndItsRequestNamesThePlayer) {
    NuvorItem* scroll = Give(kTownScroll, 0x91, 1, 4, 5);
    scripted.AdvanceMs(5000);
    ASSERT_TRUE(slots->TryUseScroll(scroll));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1414);
    // The teleport request is the item reference followed by the player's own key, 10 + 8 = 18
    // bytes.
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kTownScroll).U32(0x91).U8(1).U8(4).U32(player->key.type)
                                      .U32(player->key.id)));
    // Nowhere to go in this world: reported, the scroll still used.
    kit::BugReportRecorder reports;
    AnswerPending(0x1414, UseBytes(kit::LeBytes().U8(0).U32(kTownScroll).U32(0x91).U8(1).U8(4).U8(4)));
    EXPECT_EQ(scroll->GetAttribute(IAT_CUR_STACK), 4);
    // Fatal, because the next line indexes the first report.
    ASSERT_FALSE(reports.Reports().empty());
    EXPECT_EQ(reports.Reports()[0].key, 3962);
    // 1999 ms is a wait of one whole second.
    scripted.AdvanceMs(999);
    EXPECT_FALSE(slots->TryUseScroll(scroll));
    EXPECT_EQ(LastLine(), "T1108");
    // The clock now stands 1001 ms after the use. 1999 ms cut to whole seconds is 1000 ms, so the
    // scroll is free again; with the full length it would still be refused here.
    scripted.AdvanceMs(2);
    EXPECT_TRUE(slots->TryUseScroll(scroll));
}

// The portal-choice scroll through window 13: used from the inventory it only opens the whole-world
// map, pinned; a town button of a region tile then uses the first scroll carried for the trip, and
// without a scroll it only says so.
TEST_F(ConsumableUse, ThePortalScrollOpensTheMapAndATownButtonUsesTheFirstScroll) {
    contents.RegisterContent(221, 1, TAG_0_0_0_0, -1);
    // The layouts and the portal table are files that the loaders and windows below work from, so
    // they are written before any of those objects is created.
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    root.WriteFile("data/Portal.bin", kit::PortalTableBytes({{0x001D0000u | 1, "H01", "Human town", 0, 1, 1, 1, 0x0100}}));
    // The portal manager keeps to the scripts it is given here, so both are locals of the test,
    // declared in this order: the manager is destroyed before the scripts, and both outlive the
    // map window deleted at the end.
    EntityScriptManager scripts(root.Path() + "\\data");
    scripts.LoadBinFilesAfter(root.Path() + "\\data");
    CPortalMgr portals(&scripts);
    portals.Load(root.Path() + "\\world\\region\\portals.ptl");
    player->key.type = 0x00010100;  // a human
    items->GetItemScriptManager()->Find(int(kTownScroll))->attributes.Set(88, 257);
    auto* map = new CWorldMapManager(&ui, 0, 0, 700, 600);
    ui.AddWindow(map);
    auto* tile = dynamic_cast<CUIWorldMapTile*>(map->GetMapWindow(1));
    // The cast gives null if map 1 is not a region tile, and each later step works through this
    // pointer.
    ASSERT_NE(tile, nullptr);
    // Button 21 leads to destination 1. The same number has to appear in teleportDestination once
    // the button is used with a scroll in the bags.
    ASSERT_EQ(tile->teleportLinks.at(21), 1);

    // No scroll carried: the chat says so, the destination is kept for nothing, nothing is sent.
    tile->UseTeleportLink(21);
    EXPECT_EQ(LastLine(), "T6605");
    EXPECT_FALSE(map->teleportPending);
    EXPECT_TRUE(NothingSent());

    Give(kTownScroll, 0x91, 1, 4, 2);
    // The two scrolls lie in slots 4 and 9. The one in the later slot opens the map, yet the
    // request further down names id 0x91 in slot 4: the trip spends the first scroll found and not
    // the one that was clicked.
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
    // The scroll that opened the map is untouched. The test sends no answer to the request, so
    // nothing is consumed at this point.
    EXPECT_EQ(second->GetAttribute(IAT_CUR_STACK), 1);
    ui.CloseWindow(CWorldMapManager::kWindowId);
    // The test created the window with new and deletes it itself. It is taken out of the UI
    // manager first, so the manager never holds a pointer to a deleted window.
    ui.RemoveWindow(map);
    delete map;
}

TEST_F(ConsumableUse, OtherRequestBodiesAreByteExact) {
    NuvorItem* exp = Give(kExpItem, 0xA1, 1, 6, 2);
    ASSERT_TRUE(slots->TryUseExpItem(exp));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1477);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kExpItem).U32(0xA1).U8(1).U8(6)));
    // No field of this answer holds the new stack. The client takes one piece off by itself, so 2
    // becomes 1, unlike the potion answer, which states what is left.
    AnswerPending(0x1477, UseBytes(kit::LeBytes().U8(0).U32(0).U32(1000).U32(0).U32(kExpItem).U32(0xA1).U8(1).U8(6)));
    EXPECT_EQ(exp->GetAttribute(IAT_CUR_STACK), 1);
}

TEST_F(ConsumableUse, AutoCheckWaitsShowSecondsUpToAMinute) {
    // The limit belongs to the seconds: 60 is still shown as 60 with text 1900026, while 61 gives
    // 61 / 60 = 1 whole minute with text 1900015.
    EXPECT_EQ(AutoCheckWaitText(60), "T1900021 60 T1900026");
    EXPECT_EQ(AutoCheckWaitText(61), "T1900021 1 T1900015");
    // Result 106 carries the wait in its last field, here 61 seconds. No request is pending, so
    // the first chat line serves as the sign that the answer was handled; this works because the
    // chat starts empty.
    Answer(0x141E, UseBytes(kit::LeBytes().U8(106).U32(0).U32(0).U8(0).U8(0).U8(0).I32(61)),
           [&] { return !window.lines.empty(); });
    EXPECT_EQ(LastLine(), "T1900021 1 T1900015");
}

TEST_F(ConsumableUse, ABuffAnswerOutsideTheScrollSkillsOnlyUnmarksTheItem) {
    // A potion stands in for the scroll, since the answer names its item by id alone and carries
    // no type.
    NuvorItem* scroll = Give(kRedPotion, 0xB1, 1, 8, 2);
    scroll->inUse = true;
    // No request was sent in this test, so the pending mark and the item id are set by hand.
    // Without the mark AnswerPending would return before reading the answer.
    slots->request.requestPending = 1;
    slots->request.itemId = 0xB1;
    // Skill 40960 lies directly below 40961, the lowest scroll skill used in these tests. The
    // request ends and the item is released, but its stack of 2 is not lowered.
    AnswerPending(0x1438, UseBytes(kit::LeBytes().I32(0).U32(0).U32(0xB1).U16(0).U16(40960)));
    EXPECT_FALSE(scroll->inUse);
    EXPECT_EQ(scroll->GetAttribute(IAT_CUR_STACK), 2);
}

TEST_F(ConsumableUse, AnExpiredBagInSlot29ClosesInventory5AndTheWindowGoesBackToTheMainBag) {
    // The bag is created without Give because it goes into equipment slot 29 and not into a bag
    // place. Wearing it there is what opens inventory 5.
    NuvorItem* bag = items->CreateItemFromID2(NuvorID2(kBag, 0xC1));
    bag->SetAttribute(28, 6);
    ASSERT_TRUE(slots->EquipItem(29, bag));
    ASSERT_TRUE(slots->IsInventoryOpen(5));
    slots->shownBagInven = 5;  // the window shows the bag
    // The expiry message names the equipment place, 0 and 29. No request belongs to it, so the
    // closing of inventory 5 is the condition to wait for.
    Answer(0x142D, UseBytes(kit::LeBytes().U32(kBag).U32(0xC1).U8(0).U8(29).I32(0).U16(0)),
           [&] { return !slots->IsInventoryOpen(5); });
    EXPECT_EQ(slots->shownBagInven, 1);
    EXPECT_EQ(slots->wantedBagInven, 1);
    // The expiry line names the item.
    EXPECT_EQ(LastLine().rfind("Bag", 0), 0u);
}

}  // namespace

namespace {

TEST_F(ConsumableUse, ASkillScrollAsksForItsFirstSkillAndItsAnswerCoolsDownEverySkillOfIt) {
    kit::SkillTableWriter skills;
    // The two lengths lie on either side of one second. 800 ms holds no whole second, so only the
    // 5000 ms of skill 40961 can cause the refusal further down.
    kit::SkillLevelSpec slow, quick;
    slow.cooling = 5000;
    quick.cooling = 800;  // below a second: never refused
    skills.Skill(40961, 1).Level(40961, 0, slow).Skill(40962, 1).Level(40962, 0, quick);
    ASSERT_TRUE(skills.Load(root));
    CBuffScrollScript script;
    script.type = 0x480001;
    script.attributes.Set(IAT_ITEM_TYPE, 112);
    // The quick skill with the higher number comes first on purpose. The request names 40962,
    // which shows that the order in the script decides and not the order of the skill numbers.
    script.skillKind[0] = 40962;
    script.skillLevel[0] = 1;
    script.skillKind[1] = 40961;
    script.skillLevel[1] = 1;
    // The item works with the script object passed in, so that local has to live as long as the
    // item does. Here the last answer removes the scroll before the test ends.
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
    // The answer named only skill 40962, yet the length is set for 40961 too: one accepted use
    // starts the clocks of all the scroll's skills.
    EXPECT_DOUBLE_EQ(slots->GetSkillCooldownLength(40961), 5000.0);
    EXPECT_DOUBLE_EQ(slots->GetSkillCooldownLength(40962), 800.0);
    // The second skill still cools down: refused with its text, nothing sent.
    scripted.AdvanceMs(4000);
    // The use was at 1000 ms and skill 40961 is free again at 6000 ms. This attempt at 5000 ms is
    // refused and the next one at 6100 ms goes out. Any one skill still cooling down blocks the
    // whole scroll.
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
    // The header is three bytes with the count last, and each entry takes 10 bytes. The count of
    // 200 would need 2000 bytes, so the client has to stop at the 20 it really received.
    list.U8(0).U8(0).U8(200);
    list.U32(kGem).U32(1).U8('i').U8(0);
    list.U32(kExpItem).U32(1).U8('i').U8(0);
    Answer(0x1471, UseBytes(list), [&] { return !window.lines.empty(); });
    // The wait above ends with the first chat line. One more round of network handling gives a
    // surplus line the chance to appear, so the comparison below really proves that there is
    // exactly one.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    core.ProcessNetwork(kFrameGame);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T2006206"}));
}

}  // namespace

namespace {

// The special item use answers, each written by hand from its byte table: what the bags, the
// player and the windows hold afterwards.
TEST_F(ConsumableUse, TheSpecialUseAnswersConsumeTheirItemsAndApplyWhatTheyGive) {
    auto* box = new CUIMagicBox(&ui);
    box->SetOpenable(true);  // the fixture has no layout for it
    ui.AddWindow(box);
    auto* cron = new CUICronChangeWindow(&ui);
    ui.AddWindow(cron);
    contents.RegisterContent(107, 1, TAG_0_0_0_0, -1);
    CharacterStatusRecord* status = player->GetStatus();
    ASSERT_NE(status, nullptr);
    // Builds an item record as it travels in a message. Bag, slot and stack are one byte each, so
    // values above 255 would be cut.
    auto record = [](uint32_t type, uint32_t id, int inven, int slot, int stack) {
        kit::QrItemBytes r;
        r.type = type;
        r.id = id;
        r.inventory = uint8_t(inven);
        r.slot = uint8_t(slot);
        r.stack = uint8_t(stack);
        return r.Bytes();
    };
    // The 12-byte answer of the deed kind: result, type, id, inven, slot, stack left.
    auto twelve = [](int result, uint32_t type, uint32_t id, int inven, int slot, int stack) {
        return UseBytes(kit::LeBytes().U8(result).U32(type).U32(id).U8(inven).U8(slot).U8(stack));
    };
    // One step of the table: before sets up the bags, the body is sent under the opcode, and done
    // describes the state afterwards. done must be false until the answer is handled, or the step
    // ends without testing anything. Where some stack is left it uses the found item directly;
    // where the item is spent it checks that the lookup gives null.
    struct Case {
        const char* what;
        std::function<void()> before;
        uint16_t opcode;
        std::function<std::vector<uint8_t>()> body;
        std::function<bool()> done;
    };
    // The steps share their state and run in this order. The first three belong together: the box
    // opens with two entries, the second step takes one and the third empties it. Each step uses
    // ids and slots of its own, so leftovers of an earlier one cannot satisfy a later condition.
    const std::vector<Case> cases = {
        {"magic box opened with its key: one key less, the window shows the contents",
         [&] { Give(kGem, 0xE1, 1, 30, 2); },
         0x140D,
         [&] {
             // The body is 630 bytes with the key item at offset 9, the number of entries at 19
             // and the records from 20 on. No stack is sent for the key, so the client lowers it
             // from 2 to 1 itself.
             kit::LeBytes b(630);
             b.At(0).U8(0).At(9).U32(kGem).U32(0xE1).At(19).U8(2);
             b.At(20).Bytes(record(kExpItem, 0x501, 1, 40, 1)).Bytes(record(kBag, 0x502, 1, 41, 1));
             return UseBytes(b);
         },
         [&] {
             return slots->FindItemByItemId(0xE1)->GetAttribute(IAT_CUR_STACK) == 1 &&
                    ui.IsWindowOpen(CUIMagicBox::kWindowId) && box->GetItemCount() == 2;
         }},
        {"a taken box entry is placed and leaves the window",
         [] {}, 0x1411, [&] { return UseBytes(kit::LeBytes().U8(0).Bytes(record(kExpItem, 0x501, 1, 40, 1))); },
         [&] { return slots->GetItem(1, 40) && box->GetItemCount() == 1; }},
        {"take all: a count of 200 is cut to the records carried",
         [] {}, 0x1412,
         [&] {
             // Only the bag record was still in the box; the gem with id 0x503 never was. It is
             // placed all the same, and the window still ends with no entries.
             return UseBytes(kit::LeBytes().U8(0).U8(200).Bytes(record(kBag, 0x502, 1, 41, 1)).Bytes(record(kGem, 0x503, 1, 42, 1)));
         },
         [&] { return slots->GetItem(1, 41) && slots->GetItem(1, 42) && box->GetItemCount() == 0; }},
        {"a deed keeps the answered stack", [&] { Give(kGem, 0xE2, 1, 31, 3); }, 0x1415,
         [&] { return twelve(0, kGem, 0xE2, 1, 31, 2); },
         [&] { return slots->FindItemByItemId(0xE2)->GetAttribute(IAT_CUR_STACK) == 2; }},
        {"a stat reset with no stack left deletes the item and sets the points",
         [&] { Give(kGem, 0xE3, 1, 32, 1); }, 0x1417,
         [&] {
             // The stack left is the byte at offset 11 and the points are four bytes at 188. A
             // stack of 0 removes the item.
             kit::LeBytes b(205);
             b.At(0).U8(0).U32(kGem).U32(0xE3).U8(1).U8(32).U8(0).At(188).I32(7);
             return UseBytes(b);
         },
         [&] { return !slots->FindItemByItemId(0xE3) && status->statPoints == 7; }},
        {"the stat reset without a stack byte (0x1433) also deletes",
         [&] { Give(kGem, 0xE4, 1, 33, 4); }, 0x1433,
         [&] {
             // Without the stack byte everything behind it moves up by one, so the points are at
             // 187 instead of 188 and the body is 204 bytes instead of 205. The item is removed
             // although four pieces were there.
             kit::LeBytes b(204);
             b.At(0).U8(0).U32(kGem).U32(0xE4).U8(1).U8(33).At(187).I32(9);
             return UseBytes(b);
         },
         [&] { return !slots->FindItemByItemId(0xE4) && status->statPoints == 9; }},
        {"a skill reset keeps the stack left and sets the skill points",
         [&] { Give(kGem, 0xE5, 1, 34, 3); }, 0x1418,
         [&] {
             // Here the stack byte says 2, so the item stays, going from 3 to 2. The number at
             // offset 188 goes to the skill points and not to the stat points.
             kit::LeBytes b(194);
             b.At(0).U8(0).U32(kGem).U32(0xE5).U8(1).U8(34).U8(2).At(188).I32(5);
             return UseBytes(b);
         },
         [&] { return slots->FindItemByItemId(0xE5)->GetAttribute(IAT_CUR_STACK) == 2 && status->skillPoints == 5; }},
        {"the class change item goes and the stat points follow the answer",
         [&] { Give(kGem, 0xE6, 1, 35, 1); }, 0x141C,
         [&] {
             // The bag and slot bytes at 9 and 10 are not filled in, although the item lies in
             // slot 35, so it has to be found by its id. The points are only 16 bits wide in this
             // answer.
             kit::LeBytes b(196);
             b.At(0).U8(0).U32(kGem).U32(0xE6).At(11).U8(0).At(188).I16(12);
             return UseBytes(b);
         },
         [&] { return !slots->FindItemByItemId(0xE6) && status->statPoints == 12; }},
        {"the cron exchange posts the money gained and takes the item's new stack",
         [&] {
             // The answer carries the new total and not the gain, so the client works out the
             // difference: 1235567 - 1000 = 1234567, shown as 1,234,567. That line is checked
             // after the whole table has run, so the steps behind this one must not write to the
             // chat.
             status->money = 1000;
             cron->placedItem = Give(kGem, 0xE7, 1, 36, 1);
         },
         0x1439, [&] { return UseBytes(kit::LeBytes().I32(0).U8(1).U8(36).U8(0).U64(1235567)); },
         [&] { return status->money == 1235567 && !slots->GetItem(1, 36) && !cron->placedItem; }},
        {"a broken seal lowers the used item and places the new one",
         [&] { Give(kGem, 0xE8, 1, 37, 2); }, 0x1452,
         [&] { return UseBytes(kit::LeBytes().U8(0).U32(0xE8).Bytes(record(kExpItem, 0x504, 1, 43, 1))); },
         [&] { return slots->FindItemByItemId(0xE8)->GetAttribute(IAT_CUR_STACK) == 1 && slots->GetItem(1, 43); }},
        {"an opened item's entries are picked up (a count of 99 cut to those carried)",
         [] {}, 0x145A,
         [&] {
             // Each record follows a byte of its own, here 0 and 1, and both are picked up. The
             // reader has to step over that byte to find the next record.
             return UseBytes(kit::LeBytes().U8(0).U8(99).U8(0).Bytes(record(kGem, 0x505, 1, 44, 1)).U8(1)
                                 .Bytes(record(kBag, 0x506, 1, 45, 1)));
         },
         [&] { return slots->GetItem(1, 44) && slots->GetItem(1, 45); }},
    };
    for (const Case& c : cases) {
        // Names the running step in a failure message. A failed Answer does not end the loop, so
        // several steps can report in one run.
        SCOPED_TRACE(c.what);
        c.before();
        Answer(c.opcode, c.body(), c.done);
    }
    // The money line: the gain in digit groups and its text.
    EXPECT_EQ(LastLine(), "1,234,567 T1501");
    // Both windows were created by the test, so it takes them out of the manager before deleting
    // them.
    for (CUIBase* window : {static_cast<CUIBase*>(box), static_cast<CUIBase*>(cron)}) {
        ui.RemoveWindow(window);
        delete window;
    }
}

// Refusals and notices: the error shows, nothing is consumed, the pending request ends.
TEST_F(ConsumableUse, RefusedSpecialUsesKeepTheirItemsAndEndTheRequest) {
    NuvorItem* guildPoint = Give(kGem, 0xF1, 1, 10, 3);
    // Gives the gem's kind 85 a cool-down to start. Without it the check for 0.0 below would hold
    // no matter how a refusal is handled.
    items->GetItemScriptManager()->Find(int(kGem))->attributes.Set(23, 4000);
    slots->request.requestPending = 1;
    slots->request.itemId = 0xF1;
    guildPoint->inUse = true;
    // Guild points refused: shown, kept, no clock.
    AnswerPending(0x143A, UseBytes(kit::LeBytes().U8(7).U32(kGem).U32(0xF1).U8(1).U8(10).U8(2).I32(0)));
    // The refused answer carries a stack of 2. The 3 that stays shows that the number is ignored
    // when the result is not 0.
    EXPECT_EQ(guildPoint->GetAttribute(IAT_CUR_STACK), 3);
    EXPECT_FALSE(guildPoint->inUse);
    EXPECT_DOUBLE_EQ(slots->GetCoolDownTime(85), 0.0);
    // Accepted: one less and the kind's clock runs from now.
    scripted.AdvanceMs(3000);
    // Set again because the first answer ended the request; AnswerPending needs it pending to wait
    // for the second one.
    slots->request.requestPending = 1;
    AnswerPending(0x143A, UseBytes(kit::LeBytes().U8(0).U32(kGem).U32(0xF1).U8(1).U8(10).U8(2).I32(40)));
    EXPECT_EQ(guildPoint->GetAttribute(IAT_CUR_STACK), 2);

    // A deed refused: the stack stays.
    NuvorItem* deed = Give(kExpItem, 0xF2, 1, 11, 2);
    slots->request.requestPending = 1;
    // Result 9 comes with a stack of 0, which would delete the deed if it were applied.
    AnswerPending(0x1415, UseBytes(kit::LeBytes().U8(9).U32(kExpItem).U32(0xF2).U8(1).U8(11).U8(0)));
    EXPECT_EQ(deed->GetAttribute(IAT_CUR_STACK), 2);

    // The object-use answer releases its lock.
    NetLocker locks;
    // Taken by hand, since no request was sent here. It also makes the condition of the next call
    // false at the start.
    locks.Lock(0x140B);
    Answer(0x140B, UseBytes(kit::LeBytes().U8(0).I32(0).I32(0)), [&] { return !locks.IsLocked(0x140B); });

    // The fishing item refused while fishing: its fishing text.
    slots->request.requestPending = 1;
    // Only the result matters in this 62-byte body. Code 22 is turned into text 1900211, as the
    // table of FishingResultText further down also expects.
    AnswerPending(0x1479, UseBytes(kit::LeBytes().U8(22).Zeros(61)));
    EXPECT_EQ(LastLine(), "T1900211");

    // The settings answer of the auto-play system.
    Answer(0x1420, UseBytes(kit::LeBytes().U8(0).U32(0).U32(500)), [&] { return LastLine() == "T1900017"; });
}

// The accusation window: accuse sends 0x141E with the item and the target and takes the lock; the
// answer releases the lock, closes the window and consumes the item.
TEST_F(ConsumableUse, TheAutoCheckWindowSendsItsAccusationAndTheAnswerReleasesTheLock) {
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    auto* check = new CUIAutoCheckWindow(&ui);
    ui.AddWindow(check);
    NetLocker locks;
    NuvorItem* item = Give(kGem, 0xA7, 1, 12, 2);
    // The window is put into the state it has with an item and a target chosen. The item is marked
    // in use by hand so that its release can be seen after the answer.
    item->inUse = true;
    check->checkItem = item;
    check->targetId = 777;
    ui.OpenWindow(CUIAutoCheckWindow::kWindowId, 0);
    ASSERT_TRUE(check->Accuse());
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x141E);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kGem).U32(0xA7).U8(1).U8(12).U32(777)));
    EXPECT_TRUE(locks.IsLocked(0x141E));
    // The accusation waits on its lock and not on the pending mark of the item slots, so the
    // release of the lock is the condition here. The stack byte of 1 is what is left of the 2
    // pieces.
    Answer(0x141E, UseBytes(kit::LeBytes().U8(0).U32(kGem).U32(0xA7).U8(1).U8(12).U8(1).I32(0)),
           [&] { return !locks.IsLocked(0x141E); });
    EXPECT_EQ(item->GetAttribute(IAT_CUR_STACK), 1);
    EXPECT_FALSE(item->inUse);
    EXPECT_FALSE(ui.IsWindowOpen(CUIAutoCheckWindow::kWindowId));
    EXPECT_EQ(LastLine(), "T1900014");

    // Cancel gives the item back and says so.
    item->inUse = true;
    check->checkItem = item;
    ui.OpenWindow(CUIAutoCheckWindow::kWindowId, 0);
    check->Cancel();
    EXPECT_FALSE(item->inUse);
    EXPECT_EQ(check->checkItem, nullptr);
    EXPECT_EQ(LastLine(), "T10003");
    // Cancel has cleared checkItem, and without an item there is nothing to accuse with, so the
    // call fails.
    EXPECT_FALSE(check->Accuse());
    ui.RemoveWindow(check);
    delete check;
}

// A fishing item asks for its roulette prize (0x0314, 10 bytes); the answer starts the roulette.
TEST_F(ConsumableUse, AFishingItemAsksForItsPrizeAndTheAnswerStartsTheRoulette) {
    contents.RegisterContent(56, 1, TAG_0_0_0_0, -1);
    auto* roulette = new CUIFishingRoulette(&ui);
    ui.AddWindow(roulette);
    NuvorItem* item = Give(kGem, 0xB7, 1, 13, 1);
    ASSERT_TRUE(slots->TryUseFishingItem(item));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x0314);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kGem).U32(0xB7).U8(1).U8(13)));
    // The item is remembered while the request is under way, so that the later prize can spend
    // this very ticket.
    EXPECT_EQ(slots->storedItem1, item);
    kit::QrItemBytes prize;
    prize.type = kExpItem;
    prize.id = 0x600;
    // The prize is only handed to the roulette at this stage. Its record sets just type and id,
    // and the id is what shows that it arrived.
    AnswerPending(0x0314, UseBytes(kit::LeBytes().U8(0).Bytes(prize.Bytes())));
    EXPECT_TRUE(roulette->IsRunning());
    EXPECT_EQ(roulette->prize.id, 0x600u);
    // While the wheel runs a second fishing item is refused with its fishing text.
    EXPECT_FALSE(slots->TryUseFishingItem(item));
    EXPECT_TRUE(NothingSent());
    ui.RemoveWindow(roulette);
    delete roulette;
}

// The catch spends the bait the fishing window holds (its last piece leaves the bags after the window
// let go of it) and places the catch; the roulette's prize spends the ticket and raises the catch.
TEST_F(ConsumableUse, ACatchSpendsTheBaitAndTheRoulettePrizeSpendsItsTicket) {
    contents.RegisterContent(56, 1, TAG_0_0_0_0, -1);
    auto* window = new CUIFishing(&ui);
    ui.AddWindow(window);
    NuvorItem* bait = Give(kGem, 0xC1, 1, 14, 1);
    CFishManager* fishing = player->GetFishing();
    // The state of a running cast is set by hand: the bait is held and marked in use. The catch is
    // then passed in directly, with no message involved.
    fishing->bait = bait;
    bait->inUse = true;
    fishing->fishing = 1;
    kit::QrItemBytes caught;
    caught.type = kExpItem, caught.id = 0x700, caught.inventory = 1, caught.slot = 15, caught.stack = 2;
    QR_ITEM record;
    const std::string bytes = caught.Bytes();
    // OnCatch takes a parsed record, so the bytes go through the same reader that messages use.
    // They are kept in a named string because Read gets a raw pointer into it.
    ASSERT_TRUE(QR_ITEM::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record));
    fishing->OnCatch(record);
    EXPECT_EQ(fishing->bait, nullptr);
    EXPECT_EQ(slots->FindItemByItemId(0xC1), nullptr);
    NuvorItem* fish = slots->FindItemByItemId(0x700);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_EQ(fishing->fishing, 0);

    NuvorItem* ticket = Give(kGem, 0xC2, 1, 16, 3);
    slots->storedItem1 = ticket;
    ticket->inUse = true;
    // The record keeps its id 0x700, so the result meets the fish already in the bags. The
    // answered stack replaces the old one: 2 becomes 5 and not 7.
    record.stack = 5;
    slots->ExchangeFishingItemResult(record);
    EXPECT_EQ(fish->GetAttribute(IAT_CUR_STACK), 5);
    // The record says nothing about the ticket. One piece of the remembered item is taken off, 3
    // to 2, and then the reference to it is cleared.
    EXPECT_EQ(ticket->GetAttribute(IAT_CUR_STACK), 2);
    EXPECT_FALSE(ticket->inUse);
    EXPECT_EQ(slots->storedItem1, nullptr);
    ui.RemoveWindow(window);
    delete window;
}

TEST(FishingResults, CodesMapToTheirTexts) {
    // Several codes share a text, such as 2 and 20. Code 0 gives 0 while 8 and 27 give -1, so the
    // two return values must be kept apart. The function needs no player or connection, which is
    // why this test does without the fixture.
    const std::vector<std::pair<int, int>> table = {{0, 0}, {1, 2320}, {2, 705}, {20, 705}, {8, -1}, {18, 5014},
                                                    {22, 1900211}, {23, 1900211}, {26, 1900222}, {27, -1}};
    for (auto [code, text] : table) EXPECT_EQ(FishingResultText(code), text) << code;
}

}  // namespace

namespace {

// The party scroll names the chosen member first (14 bytes); the fire cracker is a plain item
// reference (10 bytes). Each marks the request pending only once it went out.
TEST_F(ConsumableUse, PartyScrollAndFireCrackerBodiesAreByteExact) {
    ASSERT_TRUE(kit::WriteWindowLayouts(root));
    auto* party = new CUIMiniPartyMemberStatus(&ui, 0, 0, 200, 300);
    ui.AddWindow(party);
    PartyMemberRecord member;
    member.key = NuvorID2(0x30180, 901);
    member.name = "Friend";
    // The party gets its id before the member is added, so the player counts as being in a party
    // when the scroll is used.
    player->GetParty()->partyId = NuvorID2(0x170000, 5);
    player->GetParty()->AddMemberWithJoinNotice(member);
    party->chosenMemberId = 901;
    NuvorItem* scroll = Give(kGem, 0xC7, 1, 14, 2);
    // Set on the item itself, so only this gem becomes kind 102. The table row still says 85, and
    // the cracker made below keeps that kind.
    scroll->SetAttribute(IAT_ITEM_TYPE, 102);
    ASSERT_TRUE(slots->TryUsePartyScroll(scroll));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1435);
    // The member is named by id alone; the type half of its key is not sent.
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(901).U32(kGem).U32(0xC7).U8(1).U8(14)));
    EXPECT_TRUE(slots->IsRequestPending());
    AnswerPending(0x1435, UseBytes(kit::LeBytes().U8(0).U32(kGem).U32(0xC7).U8(1).U8(14).U8(1)));
    EXPECT_EQ(scroll->GetAttribute(IAT_CUR_STACK), 1);

    contents.RegisterContent(60, 1, TAG_0_0_0_0, -1);
    NuvorItem* cracker = Give(kGem, 0xC8, 1, 15, 2);
    ASSERT_TRUE(slots->TryUseFireCracker(cracker));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x1421);
    EXPECT_EQ(f[0].body, UseBytes(kit::LeBytes().U32(kGem).U32(0xC8).U8(1).U8(15)));
    // A second use while the first waits: text 4201, nothing sent.
    EXPECT_FALSE(slots->TryUseFireCracker(cracker));
    EXPECT_TRUE(NothingSent());
    AnswerPending(0x1421, UseBytes(kit::LeBytes().U8(0).U32(kGem).U32(0xC8).U8(1).U8(15).U8(1)));
    EXPECT_EQ(cracker->GetAttribute(IAT_CUR_STACK), 1);
    ui.RemoveWindow(party);
    delete party;
}

}  // namespace

namespace {

// A skill's action holds item uses back for its animation time: the scroll is refused (text 103)
// until the delay has passed.
TEST_F(ConsumableUse, TheActionDelayOfASkillHoldsTheScrollBack) {
    kit::SkillTableWriter skills;
    kit::SkillLevelSpec level;
    // The delay length comes from the skill level's animation time. Started at 5000 ms it runs to
    // 7500 ms, so the attempt at once is refused and the one at 7600 ms goes through.
    level.aniTime = 2500;
    skills.Skill(1001, 1).Level(1001, 0, level);
    ASSERT_TRUE(skills.Load(root));
    ASSERT_TRUE(player->GetSkillSlots().AddSkill(new SkillSlotEntry(1001)));
    NuvorItem* scroll = Give(kTownScroll, 0x93, 1, 5, 3);
    scripted.AdvanceMs(5000);
    player->StartActionDelay(1001);
    EXPECT_TRUE(player->IsActionDelayRunning());
    EXPECT_FALSE(slots->TryUseScroll(scroll));
    // Text 103 and not the cool-down text 1108, so the refusal comes from the action delay. It
    // starts no cool-down, which is why the later use only has to wait for the delay.
    EXPECT_EQ(LastLine(), "T103");
    EXPECT_TRUE(NothingSent());
    scripted.AdvanceMs(2600);
    EXPECT_FALSE(player->IsActionDelayRunning());
    EXPECT_TRUE(slots->TryUseScroll(scroll));
    Sent(1);
}

}  // namespace

namespace {

// The scroll of skill 41039 is cast on another player: never on a party member (text 1068), never
// beyond the skill's range (text 40100).
TEST_F(ConsumableUse, ASkillScrollOnAnotherPlayerRefusesAPartyMemberAndOneOutOfRange) {
    kit::SkillTableWriter skills;
    skills.Skill(41039, 1).Number(41039, "Range", 300).Level(41039, 0, kit::SkillLevelSpec());
    ASSERT_TRUE(skills.Load(root));
    CBuffScrollScript script;
    script.type = kBuffScroll;
    script.attributes.Set(IAT_ITEM_TYPE, 112);
    script.skillKind[0] = 41039;
    script.skillLevel[0] = 1;
    auto* scroll = new NuvorItem(NuvorID2(kBuffScroll, 0xD9), &script);
    scroll->SetAttribute(IAT_CUR_STACK, 2);
    ASSERT_TRUE(slots->SetItem(1, 16, scroll, nullptr));
    // At a distance of 100 the target is well within the range of 300, so the first refusal can
    // only come from the party.
    auto* other = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x180, 902).At(100.0f, 0.0f, 0.0f).Insert(world.Scene()));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(player->GetTargetSelect(), nullptr);
    player->GetTargetSelect()->SetTargetId(other->key);
    CPartyMgr* party = player->GetParty();
    party->partyId = NuvorID2(0x170000, 6);
    PartyMemberRecord member;
    // The member record takes the target's own key, which is how the selected player is recognised
    // as a party member.
    member.key = other->key;
    member.name = "Member";
    party->AddMemberWithJoinNotice(member);
    EXPECT_FALSE(slots->TryUseBuffSkillItem(scroll));
    EXPECT_EQ(LastLine(), "T1068");
    // Out of the party, but 5000 away with a range of 300.
    party->partyId = NuvorID2();
    other->position = Vector3(5000.0f, 0.0f, 0.0f);
    EXPECT_FALSE(slots->TryUseBuffSkillItem(scroll));
    EXPECT_EQ(LastLine(), "T40100");
    // Nothing was taken from the double before this point, so the one check covers both refused
    // attempts.
    EXPECT_TRUE(NothingSent());
    world.Scene().RemoveEntity(other);
}

}  // namespace
