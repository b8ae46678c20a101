// The local player's equipment requests against the game-server double: request bodies byte for
// byte, the answers the double sends back in both modes (content switch 24), the roll-back of the
// immediate mode and the look of the player (the equipment slots that show a mesh).
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/ItemMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ScreenPortRecorder.h"
#include "utility/ScreenIds.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/SentRequests.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

// Weapons are of item type category 0x28.
constexpr uint32_t kSwordType = 0x280101, kAxeType = 0x280102, kBowType = 0x280103, kCrossbowType = 0x280104;
constexpr uint32_t kArrowType = 0x290105, kBagType = 0x2A0107, kShieldType = 0x2B0108,
                   kCostumeType = 0x2C0109, kToolType = 0x2D010A, kRingType = 0x2E010B, kDaggerType = 0x28010C;

// 0x150B / 0x150D answer, 187 bytes: result, item type, item id, inventory, equipment (or target) slot.
std::vector<uint8_t> EquipAnswerBody(uint8_t result, uint32_t type, uint32_t id, uint8_t inven, uint8_t slot) {
    return kit::ToVector(kit::LeBytes(187).At(0).U8(result).U32(type).U32(id).U8(inven).U8(slot).Str());
}
// 0x150F answer, 197 bytes: result, {type, id, inventory, slot} of the formerly worn item, then of the
// newly worn one.
std::vector<uint8_t> SwapEquipAnswerBody(uint8_t result, const kit::ItemPartBytes& former, const kit::ItemPartBytes& worn) {
    kit::LeBytes b(197);
    b.At(0).U8(result).U32(former.type).U32(former.id).U8(former.inventory).U8(former.slot);
    b.At(11).U32(worn.type).U32(worn.id).U8(worn.inventory).U8(worn.slot);
    return kit::ToVector(b.Str());
}

class EquipRequests : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        kit::WriteRequiredItemData(root);
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(500);
        player->name = "Me";
        player->key.type = 0x30100;  // a player of the race the one-handed and two-handed kinds fit
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(player.get());
        RegisterItemProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        player.reset();
        ResetPerformanceTimer();
    }

    CWeaponScript& Script(uint32_t type, int kind, const std::string& name) {
        auto& script = scripts[type];
        if (!script) script = std::make_unique<CWeaponScript>();
        script->type = int(type);
        script->displayName = name;
        script->attributes.Set(IAT_ITEM_TYPE, kind);
        return *script;
    }
    NuvorItem* Give(uint32_t type, int kind, const std::string& name, uint32_t id, int inven, int slot) {
        auto* item = new NuvorItem(NuvorID2(type, id), &Script(type, kind, name));
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        auto frames = kit::TakeSentFrames(core, server, count);
        EXPECT_EQ(frames.size(), count);
        return frames;
    }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    void Answer(uint16_t opcode, const std::vector<uint8_t>& body) {
        ASSERT_TRUE(server.SendFrame(opcode, body));
        for (int i = 0; i < 500 && slots->IsRequestPending(); ++i) {
            core.ProcessNetwork(kFrameGame);
            if (slots->IsRequestPending()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(slots->IsRequestPending()) << std::hex << opcode;
    }
    bool Shows(int slot) const { return (player->netState.shownMeshSlots & (1u << slot)) != 0; }
    bool Posted(const std::string& text, short type) const {
        for (const auto& line : window.lines)
            if (line.text == text && line.type == type) return true;
        return false;
    }
    void SetContent(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_0_0_0_0, -1); }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    kit::ChatTexts texts{711, 5002, 5003, 5004, 5005, 5006, 5007, 5300, 1900217, 1035, 1101, 1700, 1701, 1900107, 3101, 3102, 3103, 6503, 6504, 6505, 6506, 2314};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
    kit::EntityWorld world;
    std::map<uint32_t, std::unique_ptr<CWeaponScript>> scripts;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    kit::GameServerDouble server;
};

// Immediate mode: every request moves at once and goes out as its hand-written block; an error
// answer moves it back with the item's name and 3101 (3102 for unequip) and the look restored.
TEST_F(EquipRequests, ImmediateRequestsMoveAtOnceAndAnErrorAnswerRollsThemBack) {
    NuvorItem* sword = Give(kSwordType, 2, "Sword", 0x11223344, 1, 3);
    NuvorItem* axe = Give(kAxeType, 3, "Axe", 0x55667788, 1, 4);

    ASSERT_TRUE(slots->TryEquip(5, 1, 3));
    auto f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x150B);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSwordType).U32(0x11223344).U8(1).U8(3).U8(5)));
    EXPECT_EQ(slots->GetItem(0, 5), sword);
    EXPECT_EQ(slots->GetItem(1, 3), nullptr);
    EXPECT_EQ(sword->inven, 0);
    EXPECT_EQ(sword->slot, 5);
    EXPECT_TRUE(Shows(5));
    // A second request while one waits: refused without a word.
    const size_t lines = window.lines.size();
    EXPECT_FALSE(slots->TryUnEquip(5, 1, 9));
    EXPECT_FALSE(slots->TryExchangeEquip(5, 1, 4));
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(window.lines.size(), lines);

    Answer(0x150B, EquipAnswerBody(3, kSwordType, 0x11223344, 1, 5));
    EXPECT_EQ(slots->GetItem(1, 3), sword);
    EXPECT_EQ(slots->GetItem(0, 5), nullptr);
    EXPECT_EQ(sword->inven, 1);
    EXPECT_EQ(sword->slot, 3);
    EXPECT_FALSE(sword->inUse);
    EXPECT_FALSE(Shows(5));
    EXPECT_TRUE(Posted("SwordT3101", 6));

    // Accepted: it stays on.
    ASSERT_TRUE(slots->TryEquip(5, 1, 3));
    Sent(1);
    Answer(0x150B, EquipAnswerBody(0, kSwordType, 0x11223344, 1, 5));
    EXPECT_EQ(slots->GetItem(0, 5), sword);
    EXPECT_TRUE(Posted("SwordT1700", 6));

    // Unequip: 12 bytes, off at once, back on after an error.
    ASSERT_TRUE(slots->TryUnEquip(5, 1, 9));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x150D);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSwordType).U32(0x11223344).U8(0).U8(5).U8(1).U8(9)));
    EXPECT_EQ(slots->GetItem(1, 9), sword);
    EXPECT_FALSE(Shows(5));
    Answer(0x150D, EquipAnswerBody(7, kSwordType, 0x11223344, 1, 9));
    EXPECT_EQ(slots->GetItem(0, 5), sword);
    EXPECT_EQ(slots->GetItem(1, 9), nullptr);
    EXPECT_EQ(sword->inven, 0);
    EXPECT_TRUE(Shows(5));
    EXPECT_TRUE(Posted("SwordT3102", 6));

    // Exchange: 20 bytes, swapped at once, swapped back after an error, kept after success.
    ASSERT_TRUE(slots->TryExchangeEquip(5, 1, 4));
    f = Sent(1);
    EXPECT_EQ(f[0].opcode, 0x150F);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kAxeType).U32(0x55667788).U8(1).U8(4)
                                   .U32(kSwordType).U32(0x11223344).U8(0).U8(5)));
    EXPECT_EQ(slots->GetItem(0, 5), axe);
    EXPECT_EQ(slots->GetItem(1, 4), sword);
    Answer(0x150F, SwapEquipAnswerBody(9, {kSwordType, 0x11223344, 0, 5, 0}, {kAxeType, 0x55667788, 1, 4, 0}));
    EXPECT_EQ(slots->GetItem(0, 5), sword);
    EXPECT_EQ(slots->GetItem(1, 4), axe);
    EXPECT_EQ(axe->inven, 1);
    EXPECT_EQ(axe->slot, 4);
    EXPECT_FALSE(axe->inUse || sword->inUse);
    EXPECT_TRUE(Posted("AxeT3101", 6));
    ASSERT_TRUE(slots->TryExchangeEquip(5, 1, 4));
    Sent(1);
    Answer(0x150F, std::vector<uint8_t>(197, 0));
    EXPECT_EQ(slots->GetItem(0, 5), axe);
    EXPECT_EQ(slots->GetItem(1, 4), sword);
    EXPECT_TRUE(Posted("AxeT1700", 6));
}

// An answer naming an item the player no longer holds: report 401 and the request ends.
TEST_F(EquipRequests, AnAnswerForAnItemNoLongerHeldEndsTheRequest) {
    NuvorItem* sword = Give(kSwordType, 2, "Sword", 0x21, 1, 3);
    ASSERT_TRUE(slots->TryEquip(5, 1, 3));
    Sent(1);
    slots->DeleteSlotItem(sword, __LINE__, __FILE__, nullptr);
    Answer(0x150B, EquipAnswerBody(3, kSwordType, 0x21, 1, 5));
    EXPECT_FALSE(slots->IsRequestPending());
    // A damaged answer ends the request as a refusal would: the axe goes back to its cell.
    NuvorItem* axe = Give(kAxeType, 3, "Axe", 0x22, 1, 4);
    ASSERT_TRUE(slots->TryEquip(5, 1, 4));
    Sent(1);
    Answer(0x150B, std::vector<uint8_t>(10, 0));
    EXPECT_EQ(slots->GetItem(1, 4), axe);
    EXPECT_EQ(slots->GetItem(0, 5), nullptr);
    EXPECT_FALSE(axe->inUse);
}

// An item that goes while something still names it: the immediate equip's request waits when the
// worn sword is taken off (deleted) by a change of the server's, and the damaged answer that ends the
// request found the deleted sword through it (the fuzzer's input: fuzz/regressions/fuzz_item_messages).
// Whoever deletes an item, the cursor that carries it and the purge queue forget it too.
TEST_F(EquipRequests, AnItemThatGoesIsForgottenByTheRequestTheCursorAndThePurge) {
    kit::CursorState cursor;
    NuvorItem* sword = Give(kSwordType, 2, "Sword", 0x41, 1, 3);
    ASSERT_TRUE(slots->TryEquip(5, 1, 3));
    Sent(1);
    ASSERT_EQ(slots->request.item, sword);
    slots->TakeOffEquipment(5);
    EXPECT_EQ(slots->request.item, nullptr);
    EXPECT_TRUE(slots->IsRequestPending());
    Answer(0x150B, std::vector<uint8_t>(10, 0));
    EXPECT_EQ(slots->GetItem(0, 5), nullptr);

    NuvorItem* axe = Give(kAxeType, 3, "Axe", 0x42, 1, 4);
    cursor.Mouse().SetPickedItem(axe);
    slots->QueueForPurge(axe);
    slots->mailItem = axe;
    ASSERT_TRUE(slots->ClearSlot(1, 4));
    delete axe;  // as a window that took it out deletes it
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);
    EXPECT_EQ(slots->mailItem, nullptr);
    EXPECT_EQ(slots->GetPurgeQueueSize(), 0u);
    slots->PurgeDeletedItems();
}

// Confirmed mode: nothing moves until the answer; 0 moves it (type 11), an error only says so.
TEST_F(EquipRequests, ConfirmedRequestsMoveOnlyWhenTheAnswerSaysSo) {
    SetContent(24, true);
    NuvorItem* sword = Give(kSwordType, 2, "Sword", 0x31, 1, 3);
    NuvorItem* axe = Give(kAxeType, 3, "Axe", 0x32, 1, 4);
    ASSERT_TRUE(slots->TryEquip(5, 1, 3));
    auto f = Sent(1);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kSwordType).U32(0x31).U8(1).U8(3).U8(5)));
    EXPECT_EQ(slots->GetItem(1, 3), sword);
    EXPECT_EQ(slots->GetItem(0, 5), nullptr);
    EXPECT_FALSE(slots->TryEquip(5, 1, 4));  // code 96 while one waits
    EXPECT_TRUE(NothingSent());
    Answer(0x150B, EquipAnswerBody(5, kSwordType, 0x31, 1, 5));
    EXPECT_EQ(slots->GetItem(1, 3), sword);
    EXPECT_TRUE(Posted("SwordT3101", 11));
    ASSERT_TRUE(slots->TryEquip(5, 1, 3));
    Sent(1);
    Answer(0x150B, EquipAnswerBody(0, kSwordType, 0x31, 1, 5));
    EXPECT_EQ(slots->GetItem(0, 5), sword);
    EXPECT_EQ(slots->GetItem(1, 3), nullptr);
    EXPECT_TRUE(Shows(5));
    EXPECT_TRUE(Posted("SwordT1700", 11));

    ASSERT_TRUE(slots->TryExchangeEquip(5, 1, 4));
    f = Sent(1);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kAxeType).U32(0x32).U8(1).U8(4).U32(kSwordType).U32(0x31).U8(0).U8(5)));
    EXPECT_EQ(slots->GetItem(0, 5), sword);
    Answer(0x150F, SwapEquipAnswerBody(0, {kSwordType, 0x31, 1, 4, 0}, {kAxeType, 0x32, 0, 5, 0}));
    EXPECT_EQ(slots->GetItem(0, 5), axe);
    EXPECT_EQ(slots->GetItem(1, 4), sword);

    ASSERT_TRUE(slots->TryUnEquip(5, 1, 9));
    f = Sent(1);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kAxeType).U32(0x32).U8(0).U8(5).U8(1).U8(9)));
    EXPECT_EQ(slots->GetItem(0, 5), axe);
    Answer(0x150D, EquipAnswerBody(4, kAxeType, 0x32, 1, 9));
    EXPECT_TRUE(Posted("AxeT3102", 11));
    EXPECT_EQ(slots->GetItem(0, 5), axe);
    ASSERT_TRUE(slots->TryUnEquip(5, 1, 9));
    Sent(1);
    Answer(0x150D, EquipAnswerBody(0, kAxeType, 0x32, 1, 9));
    EXPECT_EQ(slots->GetItem(1, 9), axe);
    EXPECT_EQ(slots->GetItem(0, 5), nullptr);
    EXPECT_FALSE(Shows(5));
    EXPECT_TRUE(Posted("AxeT1701", 11));

    // Codes 2 and the lock reason refuse before anything goes out.
    EXPECT_FALSE(slots->TryEquip(5, 1, 30));
    slots->SetInteractionState(2);
    EXPECT_FALSE(slots->TryEquip(5, 1, 9));
    EXPECT_TRUE(NothingSent());
}

// Bags change the inventory page; a bag holding items stays on; the production gauge and tools of
// another trade refuse before anything moves.
TEST_F(EquipRequests, BagsProductionAndToolsRefuseOrShowTheirPage) {
    NuvorItem* bag = Give(kBagType, 28, "Bag", 0x41, 1, 0);
    bag->SetAttribute(28, 6);
    ASSERT_TRUE(slots->TryEquip(15, 1, 0));
    Sent(1);
    EXPECT_EQ(slots->shownBagInven, 2);
    Answer(0x150B, EquipAnswerBody(6, kBagType, 0x41, 1, 15));
    EXPECT_EQ(slots->shownBagInven, 1);
    EXPECT_EQ(slots->GetItem(1, 0), bag);
    ASSERT_TRUE(slots->TryEquip(29, 1, 0));
    Sent(1);
    EXPECT_EQ(slots->shownBagInven, 1);
    Answer(0x150B, EquipAnswerBody(0, kBagType, 0x41, 1, 29));
    EXPECT_EQ(slots->GetItem(0, 29), bag);
    Give(kArrowType, 29, "Arrow", 0x42, 5, 0);
    EXPECT_FALSE(slots->TryUnEquip(29, 1, 5));
    EXPECT_EQ(slots->GetItem(0, 29), bag);
    EXPECT_TRUE(NothingSent());

    Give(kSwordType, 2, "Sword", 0x43, 1, 1);
    player->gatheringPhase = 3;
    EXPECT_FALSE(slots->TryEquip(5, 1, 1));
    EXPECT_TRUE(Posted("T1035", 6));
    EXPECT_FALSE(slots->TryUnEquip(29, 1, 7));
    EXPECT_TRUE(Posted("T3103", 6));
    // The logged exchange refuses before it swaps anything.
    NuvorItem* worn = Give(kAxeType, 3, "Axe", 0x45, 0, 5);
    EXPECT_FALSE(slots->ExchangeEquipLogged(5, 1, 1, "test"));
    EXPECT_EQ(slots->GetItem(0, 5), worn);
    EXPECT_NE(slots->GetItem(1, 1), worn);
    player->gatheringPhase = 0;
    slots->TakeOffEquipment(5);

    // Collecting tool of kind 135 (slot 18) for trade 4 while the player gathers trade 2.
    NuvorItem* tool = Give(kToolType, 135, "Pick", 0x44, 1, 2);
    tool->SetAttribute(116, 4);
    player->craftType[0] = 2;
    EXPECT_FALSE(slots->TryEquip(18, 1, 2));
    EXPECT_TRUE(Posted("T6503", 12));
    EXPECT_EQ(slots->GetItem(1, 2), tool);
    EXPECT_TRUE(NothingSent());
    player->craftType[0] = 4;
    EXPECT_TRUE(slots->TryEquip(18, 1, 2));
    EXPECT_EQ(Sent(1)[0].opcode, 0x150B);
}

// The double-click rule, the two-hand rules, the interrupted attack and the binding option.
TEST_F(EquipRequests, ToggleHandsAttackAndBinding) {
    NuvorItem* sword = Give(kSwordType, 2, "Sword", 0x51, 1, 0);
    sword->SetOption(76, 1);
    // Attacking while the weapon goes on: the attack stops, its target is kept.
    EntityObjectClass* monster = kit::EntityBuilder(4, 1, 9).Insert(world.Scene());
    TargetSelectClass* select = player->GetTargetSelect();
    ASSERT_NE(select, nullptr);
    select->SetAttackTarget(monster);
    player->currentState.code = 0x20001;
    ASSERT_EQ(slots->ToggleEquip(sword), 1);
    Sent(1);
    EXPECT_FALSE(select->IsAttacking());
    EXPECT_EQ(slots->attackTarget, monster->key);
    Answer(0x150B, EquipAnswerBody(0, kSwordType, 0x51, 1, 5));
    EXPECT_EQ(sword->GetOption(76), 3);
    player->currentState.code = 0x60006;

    // A shield beside a weapon whose hand flag is not 1: refused by the slot rule.
    Give(kShieldType, 18, "Shield", 0x52, 1, 1);
    EXPECT_FALSE(slots->TryEquip(6, 1, 1));
    EXPECT_TRUE(NothingSent());
    // With switch 59 a kind-1 second weapon beside a kind-5 one explains the refusal.
    slots->TakeOffEquipment(5);
    Give(kDaggerType, 5, "Staff", 0x53, 0, 5);
    Give(kDaggerType + 1, 1, "Dagger", 0x54, 1, 2);
    SetContent(59, true);
    EXPECT_FALSE(slots->TryEquip(6, 1, 2));
    EXPECT_TRUE(Posted("T1900107", 6));

    // Option 76 of 3 stays 3.
    NuvorItem* ring = Give(kRingType, 19, "Ring", 0x55, 1, 3);
    ring->SetOption(76, 3);
    ASSERT_EQ(slots->ToggleEquip(ring), 1);
    Sent(1);
    Answer(0x150B, EquipAnswerBody(0, kRingType, 0x55, 1, 9));
    EXPECT_EQ(ring->GetOption(76), 3);
    EXPECT_EQ(slots->GetItem(0, 9), ring);

    // Worn, double-clicked with every bag full: text 3103.
    for (int slot = 0; slot < slots->GetSlotCount(1); ++slot)
        if (!slots->GetItem(1, slot)) Give(kArrowType, 29, "Arrow", 0x100 + uint32_t(slot), 1, slot);
    EXPECT_EQ(slots->ToggleEquip(ring), 0);
    EXPECT_TRUE(Posted("T3103", 12));
    EXPECT_TRUE(NothingSent());
}

// The bow finds its arrows; the crossbow with arrows lacks bolts; no weapon is not applicable.
TEST_F(EquipRequests, AmmunitionIsPutOnOrReportedMissing) {
    EXPECT_EQ(slots->CheckAmmunition(nullptr), 8);
    player->key.type = 0x30400;  // the archer race
    NuvorItem* bow = Give(kBowType, 11, "Bow", 0x61, 0, 5);
    NuvorItem* arrows = Give(kArrowType, 29, "Arrow", 0x62, 1, 7);
    EXPECT_EQ(slots->CheckAmmunition(bow), 0);
    auto f = Sent(1);
    EXPECT_EQ(f[0].body, kit::BodyOf(kit::LeBytes().U32(kArrowType).U32(0x62).U8(1).U8(7).U8(13)));
    EXPECT_EQ(slots->GetItem(0, 13), arrows);
    Answer(0x150B, EquipAnswerBody(0, kArrowType, 0x62, 1, 13));
    slots->TakeOffEquipment(5);
    NuvorItem* crossbow = Give(kCrossbowType, 12, "Crossbow", 0x63, 0, 5);
    EXPECT_EQ(slots->CheckAmmunition(crossbow), 2);
    EXPECT_TRUE(NothingSent());
}

// Taking off the basic-action item (kind 96) ends the action in both modes: the flag clears, the
// action state gives way to standing and the moved position goes out once.
TEST_F(EquipRequests, TakingOffTheBasicActionItemEndsTheActionAndReportsThePosition) {
    constexpr uint32_t kRodType = 0x2F010D;
    RegisterEntityRequests(core);  // the position report
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "immediate");
        SetContent(24, confirmed);
        const uint32_t id = confirmed ? 0x72 : 0x71;
        const uint8_t target = confirmed ? 1 : 0;
        NuvorItem* rod = Give(kRodType, 96, "Rod", id, 0, 14);
        player->mountedFlag = 1;
        player->currentState.code = 0x60007;
        player->serverPosition = Vector3(0, 0, 0);
        player->position = Vector3(40, 0, 0);
        ASSERT_TRUE(slots->TryUnEquip(14, 1, target));
        auto request = Sent(1);
        ASSERT_EQ(request[0].opcode, 0x150D);
        EXPECT_EQ(player->mountedFlag, 1) << "ended before the answer";
        Answer(0x150D, EquipAnswerBody(0, kRodType, id, 1, target));
        EXPECT_EQ(slots->GetItem(1, target), rod);
        EXPECT_EQ(player->mountedFlag, 0);
        EXPECT_EQ(player->nextState.code, 0x60001u);
        auto moved = Sent(1);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].opcode, 0x1207);
        EXPECT_EQ(player->serverPosition.x, 40.0f);
        player->currentState.code = 0x60006;
        player->nextState.code = 0;
        player->changePending = false;
    }
    // Unmoved, nothing more goes out.
    Give(kRodType, 96, "Rod", 0x73, 0, 14);
    player->mountedFlag = 1;
    ASSERT_TRUE(slots->TryUnEquip(14, 1, 2));
    Sent(1);
    Answer(0x150D, EquipAnswerBody(0, kRodType, 0x73, 1, 2));
    EXPECT_EQ(player->mountedFlag, 0);
    EXPECT_TRUE(NothingSent());
}

// A costume goes on under the head costume: slot 28 comes off and is put back on after slot 14,
// unless the head costume is itself busy with a request.
TEST_F(EquipRequests, ACostumeGoesOnUnderTheHeadCostume) {
    constexpr uint32_t kHeadType = 0x2C0110;
    NuvorItem* head = Give(kHeadType, 109, "Hat", 0x81, 0, 28);
    Give(kCostumeType, 85, "Robe", 0x82, 1, 0);
    player->netState.shownMeshSlots = 0;
    ASSERT_TRUE(slots->TryEquip(14, 1, 0));
    Sent(1);
    EXPECT_TRUE(Shows(14));
    EXPECT_TRUE(Shows(28)) << "the head costume was not put back on over the costume";
    // The refusal takes the costume off alone.
    Answer(0x150B, EquipAnswerBody(3, kCostumeType, 0x82, 1, 14));
    EXPECT_FALSE(Shows(14));
    EXPECT_TRUE(Shows(28));

    head->inUse = true;
    player->netState.shownMeshSlots = 0;
    ASSERT_TRUE(slots->TryEquip(14, 1, 0));
    Sent(1);
    EXPECT_TRUE(Shows(14));
    EXPECT_FALSE(Shows(28)) << "a busy head costume was touched";
    Answer(0x150B, EquipAnswerBody(0, kCostumeType, 0x82, 1, 14));
}

}  // namespace

namespace {

// The page a bag opens is kept in the item model; the inventory window hears of it by its id.
TEST_F(EquipRequests, ABagsPageIsAskedOfTheInventoryWindowThroughTheScreenPort) {
    kit::ScreenPortRecorder port;
    NuvorItem* bag = Give(kBagType, 28, "Bag", 0x41, 1, 0);
    bag->SetAttribute(28, 6);
    ASSERT_TRUE(slots->TryEquip(16, 1, 0));
    Sent(1);
    EXPECT_EQ(slots->wantedBagInven, 3);
    EXPECT_EQ(port.changes,
              (std::vector<std::pair<int, int>>{{screens::kItemInventoryWindow, screens::kWantedBagChanged}}));
}

}  // namespace
