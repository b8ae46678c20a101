// The typed requests of the composition, reinforcement and crafting windows, byte for byte at the
// game-server double, laid out from the messages' byte tables.
#include "Network/CompositionRequests.h"
#include "Network/CraftRequests.h"
#include "Network/Disposer.h"
#include "Network/ProtocolData.h"
#include "Network/ProtocolRegistration.h"
#include "item/NuvorItem.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/SentRequests.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {


// An item reference as the tables give it: u32 type, u32 id, u8 inventory, u8 slot.
kit::LeBytes& Ref(kit::LeBytes& b, uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot) {
    // The inner call of a nested Ref runs first and hands back the same builder, so Ref(Ref(b,
    // work), side) writes work's ten bytes and then side's. Read the nested layouts below from the
    // inside out.
    return b.U32(type).U32(id).U8(inventory).U8(slot);
}

// An empty item record of the option-item request: zeros, its inventory and slot 255.
std::string EmptyRecord() { return kit::LeBytes().Zeros(50).U8(255).U8(255).Zeros(9).Str(); }

// The items differ in type, id, inventory and slot, so a request that swaps two of them or reads
// the wrong field gives a different body.
class ProcessingRequests : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        // A fatal failure here makes gtest skip the test body, so no request is tried without a
        // connection.
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        Place(work, 1, 4);
        Place(side, 2, 9);
        Place(ticket, 1, 30);
        Place(material, 3, 0);
    }
    static void Place(NuvorItem& item, int inventory, int slot) {
        item.SetInven(inventory);
        item.SetSlot(slot);
    }

    // Members are built top to bottom and destroyed in reverse, so the pool exists before the
    // disposer and the server double and outlives both.
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    NuvorItem work{NuvorID2(0x280101, 0x11), nullptr};
    NuvorItem side{NuvorID2(0x2C0202, 0x22), nullptr};
    NuvorItem ticket{NuvorID2(0x2C0303, 0x33), nullptr};
    NuvorItem material{NuvorID2(0x2C0404, 0x44), nullptr};
    // Some requests carry this key whole, as type and id in eight bytes. Others take only npc.id
    // and write four, so the two headers differ in length.
    const EntityKey npc{0x50001, 0x0A0B};
};

// The expected bodies are written by hand first and the items and rows that feed the senders
// follow. The case table then pairs each sender with its opcode and body.
TEST_F(ProcessingRequests, EachRequestGoesOutWithItsOpcodeAndBody) {
    kit::LeBytes rare, upgrade, multi, potion, ascent, option, reinforce, reinforceBare, safe, extraction, equip,
        equipBare, boost, stone, actions;
    // 62 bytes: the key and row id take 12, the two materials 20, the zero gap 20 (room for two
    // references) and the third item 10.
    Ref(Ref(Ref(rare.U32(0x50001).U32(0x0A0B).U32(7001), 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9).Zeros(20),
        0x2C0404, 0x44, 3, 0);
    // Unlike the rare form, this one names the NPC by id alone and has no gap before the third
    // item: 4 + 4 + 3 * 10 = 38 bytes.
    Ref(Ref(Ref(upgrade.U32(0x0A0B).U32(7002), 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9), 0x2C0303, 0x33, 1, 30);
    // Two set rows: product, the two materials, 20 zeros, the third item (none in the second row).
    Ref(Ref(Ref(multi.U32(0x50001).U32(0x0A0B).U32(7003), 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9).Zeros(20),
        0x2C0303, 0x33, 1, 30);
    // The 30 zeros are the usual gap of 20 plus an empty third reference of 10, which keeps this
    // row at 54 bytes like the first.
    Ref(Ref(multi.U32(7004), 0x2C0404, 0x44, 3, 0), 0x280101, 0x11, 1, 4).Zeros(30);
    // The record has a fixed size: 8 header bytes and five rows of 54 make 278. Two rows are
    // filled, so 162 zeros stand for the other three.
    multi.Zeros(278 - 8 - 2 * 54);
    // The row given to the sender also has ticket as its third item, but a potion row has no place
    // for it: id, two references and 20 zeros, 44 bytes. The byte before it is the row count.
    Ref(Ref(potion.U32(0x0A0B).U8(1).U32(7005), 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9).Zeros(20);
    // 5 header bytes and ten rows of 44 make 445, so one filled row leaves 396 zeros.
    potion.Zeros(445 - 5 - 44);
    // The count byte is 5 although only two materials are set: the null entries are counted and go
    // out as ten zeros each.
    Ref(Ref(ascent.U32(0x0A0B).U32(0x2C03E9).U8(5), 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9).Zeros(30);
    option.U32(0x50001).U32(0x0A0B);
    // With no materials held, ten records of 61 bytes still go out. Plain zero padding would not
    // match, because each empty record carries 255 as inventory and slot.
    for (int i = 0; i < 10; ++i) option.Bytes(EmptyRecord());
    option.U32(7006).U8(3);
    // The ticket is laid out differently from the other items: inventory and slot come first, then
    // type and id.
    Ref(Ref(reinforce, 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9).U8(80).U16(0x1234).U8(1).U8(30).U32(0x2C0303).U32(0x33);
    // A missing side item or ticket is all zeros here, slot included, so the body stays 33 bytes
    // long.
    Ref(reinforceBare, 0x280101, 0x11, 1, 4).Zeros(10).U8(0).U16(0).Zeros(10);
    Ref(Ref(safe, 0x280101, 0x11, 1, 4), 0x2C0303, 0x33, 1, 30).U8(12);
    Ref(extraction, 0x280101, 0x11, 1, 4).U32(0x50001).U32(0x0A0B);
    Ref(Ref(Ref(equip, 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9), 0x2C0404, 0x44, 3, 0).U8(9);
    // Here a missing third item is nine zeros and slot 255, so it cannot be taken for an item in
    // slot 0, which is where material lies.
    Ref(Ref(equipBare, 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9).Zeros(9).U8(255).U8(9);
    Ref(Ref(boost, 0x280101, 0x11, 1, 4), 0x2C0202, 0x22, 2, 9).U8(2);
    // The references follow the order of the arguments, side before work, the reverse of most
    // bodies above.
    Ref(Ref(stone.U32(7007), 0x2C0202, 0x22, 2, 9), 0x280101, 0x11, 1, 4);
    // One count byte and ten rows of 11 bytes: type, id, inventory, slot and amount. Two rows are
    // used, so eight are zero.
    actions.U8(2).U32(0x2C0404).U32(0x44).U8(3).U8(0).U8(5).U32(0x2C0202).U32(0x22).U8(2).U8(9).U8(255).Zeros(8 * 11);
    const std::array<const NuvorItem*, 5> ascentMaterials = {&work, &side, nullptr, nullptr, nullptr};
    const std::vector<CompositionRow> setRows = {{7003, &work, &side, &ticket}, {7004, &material, &work, nullptr}};
    const std::vector<CompositionRow> potionRows = {{7005, &work, &side, &ticket}};
    const std::vector<CraftActionItem> stacks = {{NuvorID2(0x2C0404, 0x44), 3, 0, 5}, {NuvorID2(0x2C0202, 0x22), 2, 9, 255}};
    // The lambdas capture by reference and run only inside ExpectSentRequests, so the rows and
    // stacks above must stay alive until that call returns.
    const std::vector<kit::SentRequestCase> cases = {
        {"weapon composition, charms and special item", [&] {
             return SendRareComposition(false, npc, {7001, &work, &side, &material}, nullptr, nullptr); }, 0x1427, kit::BodyOf(rare)},
        {"the same under the newer composition switch", [&] {
             // The switch changes the opcode from 0x1427 to 0x143B and leaves the body as it was.
             return SendRareComposition(true, npc, {7001, &work, &side, &material}, nullptr, nullptr); }, 0x143B, kit::BodyOf(rare)},
        {"upgrade composition", [&] { return SendUpgradeComposition(false, npc.id, {7002, &work, &side, &ticket}); }, 0x1429,
         kit::BodyOf(upgrade)},
        {"armor set of two rows", [&] { return SendMultiComposition(true, npc, setRows); }, 0x143C, kit::BodyOf(multi)},
        {"potion of one row, padded to ten", [&] { return SendPotionComposition(false, npc.id, potionRows); }, 0x1D29,
         kit::BodyOf(potion)},
        {"ascent skill stone", [&] { return SendAscentSkillComposition(npc.id, 0x2C03E9, ascentMaterials); }, 0x1442,
         kit::BodyOf(ascent)},
        {"option item without materials held", [&] { return SendOptionItemComposition(npc, {}, 7006, 3); }, 0x144D,
         kit::BodyOf(option)},
        {"reinforce with side item, option and ticket",
         [&] { return SendItemReinforce(work, &side, 80, 0x1234, &ticket); }, 0x1453, kit::BodyOf(reinforce)},
        {"reinforce of the work item alone", [&] { return SendItemReinforce(work, nullptr, 0, 0, nullptr); }, 0x1453,
         kit::BodyOf(reinforceBare)},
        {"safe reinforce by scroll", [&] { return SendSafeReinforce(work, ticket, 12); }, 0x1472, kit::BodyOf(safe)},
        {"extraction at the NPC", [&] { return SendExtraction(work, npc); }, 0x2309, kit::BodyOf(extraction)},
        {"equipment reinforce with side item", [&] { return SendEquipReinforce(work, side, &material, 9); }, 0x230F,
         kit::BodyOf(equip)},
        {"equipment reinforce without one: slot 255", [&] { return SendEquipReinforce(work, side, nullptr, 9); }, 0x230F,
         kit::BodyOf(equipBare)},
        {"socket boost", [&] { return SendSlotBoost(false, work, side, 2); }, 0x2310, kit::BodyOf(boost)},
        {"premium socket boost", [&] { return SendSlotBoost(true, work, side, 2); }, 0x2320, kit::BodyOf(boost)},
        {"transcendence stone", [&] { return SendTranscendenceStone(7007, side, work); }, 0x231F, kit::BodyOf(stone)},
        {"transcendence asked at the NPC", [&] { return SendTranscendenceConfirm(npc); }, 0x2322,
         kit::BodyOf(kit::LeBytes().U32(0x50001).U32(0x0A0B))},
        {"gauge action of two stacks", [&] { return SendCraftActionItems(stacks); }, 0x230D, kit::BodyOf(actions)},
        {"processing at the NPC", [&] { return SendProcessingRequest(7008, npc); }, 0x2315,
         kit::BodyOf(kit::LeBytes().U32(7008).U32(0x50001).U32(0x0A0B))},
        {"recipe state", [] { return SendRecipeStateRequest(7009); }, 0x2308, kit::BodyOf(kit::LeBytes().U32(7009))},
        {"production started", [] { return SendCraftStart(7010); }, 0x230A, kit::BodyOf(kit::LeBytes().U32(7010))},
        {"watch time", [] { return SendCraftWatchTimeRequest(); }, 0x1827, {}},
    };
    kit::ExpectSentRequests(core, server, cases);
}

// A record that would not fit its packer's size is refused, never cut: nothing goes out.
TEST_F(ProcessingRequests, RowsBeyondTheRecordAreRefused) {
    // Each list is one entry too long: the records hold five set rows, ten potion rows, ten option
    // materials, ten action stacks and five ascent materials.
    const std::vector<CompositionRow> sixRows(6, CompositionRow{7003, &work, &side, nullptr});
    const std::vector<CompositionRow> elevenRows(11, CompositionRow{7005, &work, &side, nullptr});
    const std::vector<const NuvorItem*> elevenMaterials(11, &material);
    const std::vector<CraftActionItem> elevenStacks(11, CraftActionItem{NuvorID2(0x2C0404, 0x44), 3, 0, 1});
    EXPECT_EQ(SendMultiComposition(false, npc, sixRows), 1);
    EXPECT_EQ(SendPotionComposition(false, npc.id, elevenRows), 1);
    EXPECT_EQ(SendOptionItemComposition(npc, elevenMaterials, 7006, 3), 1);
    EXPECT_EQ(SendCraftActionItems(elevenStacks), 1);
    EXPECT_EQ(SendAscentSkillComposition(npc.id, 0x2C03E9, std::vector<const NuvorItem*>(6, &material)), 1);
    // The last request still goes out alone afterwards.
    EXPECT_EQ(SendCraftStart(1), 0);
    // Had a refused request left a frame behind, it would have been queued ahead of this one, and
    // the opcode check would see it.
    const auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x230Au);
}

}  // namespace
