// The client's siege event processor: building entities, looks by status and the castles' NPCs.
#include "Actor/SceneGraph.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityObject.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastleTable.h"
#include "support/EntityKit.h"
#include "support/SiegeKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace siege_processor_test {

// The upper 16 bits of a type word are its kind: 0x32 is 50 for siege buildings, 0x5 is 5 for NPCs
// and 0x1E is 30 for the triggers.
constexpr uint32_t kCenter = 0x3200C8, kCastleBinder = 0x320101, kAttackersBinder = 0x320102, kGate = 0x320104,
                   kSubBinder = 0x320065, kAddOn = 0x320070, kNpc = 0x50001, kTriggerLow = 0x1E0050,
                   kTriggerHigh = 0x1E0051;

// Runs the table with the client's real processor and looks for the resulting entities in the
// scene, instead of comparing event lines.
class SiegeProcessor : public ::testing::Test {
protected:
    SiegeProcessor() {
        for (auto [type, building] : {std::pair{kCenter, 3}, {kCastleBinder, 1}, {kAttackersBinder, 2}, {kGate, 4},
                                      {kSubBinder, 14}, {kAddOn, 15}})
            kit::AddSiegeTemplate(world.Templates(), type, building);
        // The triggers have templates too, so when they are missing from the NPC count, their kind
        // is the reason and not a failed lookup.
        for (uint32_t type : {kNpc, kTriggerLow, kTriggerHigh}) world.AddTemplate(type);
        root.WriteFile("castle/keep.bei",
                       kit::BeiFile({{kCenter, 0, 0, 0},
                                     {kNpc, 10, 0, 0},
                                     {kTriggerLow, 20, 0, 0, 0.0f, 50.0f},
                                     {kTriggerHigh, 30, 0, 0, 0.0f, 150.0f},
                                     {0x50999, 40, 0, 0}}));  // no template: skipped
        table = std::make_unique<SiegeCastleTable>(&world.Templates());
        table->SetCalculateHelper(new KavelClientSiegeCastleCalculateHelper());
        table->SetEventProcessor(new KavelClientSiegeCastle_EventProcessor());
        table->Load(root.Path() + "/castle", "");
        table->AddDefinition(7, SiegeCastleDefinition{{1000, 20, 2000}, {}, kCastleBinder, 7});
    }
    EntityObjectClass* Find(uint32_t type, uint32_t id) { return world.Scene().FindEntity(EntityKey(type, id)); }

    kit::TempDataRoot root;
    kit::EntityWorld world;
    // Declared after the world because it holds a pointer to the world's templates; it is
    // therefore destroyed first.
    std::unique_ptr<SiegeCastleTable> table;
};

TEST_F(SiegeProcessor, BuildingIdentityComesFromTheTemplatesBuildingType) {
    struct Case {
        uint32_t type;
        bool siege, binder, attackers, center, door, structure;
    };
    // A binder for add-ons is a siege building but neither a castle binder nor a structure. The
    // last row shows that kind 50 alone is not enough: without a template every answer is false.
    const Case cases[] = {{kCastleBinder, true, true, false, false, false, false},
                          {kAttackersBinder, true, true, true, false, false, false},
                          {kCenter, true, false, false, true, false, true},
                          {kGate, true, false, false, false, true, true},
                          {kSubBinder, true, false, false, false, false, false},
                          {kAddOn, true, false, false, false, false, true},
                          {0x320999, false, false, false, false, false, false}};  // kind 50 without template
    for (const Case& c : cases) {
        // The id packs the castle in the second byte and the index in the lowest, so 0x0305 is
        // castle 3, index 5.
        const EntityKey key(c.type, 0x0305);
        EXPECT_EQ(SiegeBuildings::IsSiegeBuilding(key), c.siege) << std::hex << c.type;
        EXPECT_EQ(SiegeBuildings::IsCastleBinder(key), c.binder) << std::hex << c.type;
        EXPECT_EQ(SiegeBuildings::IsAttCastleBinder(key), c.attackers) << std::hex << c.type;
        EXPECT_EQ(SiegeBuildings::IsCastleCenter(key), c.center) << std::hex << c.type;
        EXPECT_EQ(SiegeBuildings::IsCastleDoor(key), c.door) << std::hex << c.type;
        EXPECT_EQ(SiegeBuildings::IsCastleStructure(key), c.structure) << std::hex << c.type;
    }
    int castle = -1, index = -1;
    EXPECT_FALSE(SiegeBuildings::GetCastleDoorIndex(EntityKey(kCenter, 0x0305), castle, index));
    EXPECT_EQ(castle + index, -2);  // left as they were
    // An add-on is refused here although its id is packed the same way: the building type decides
    // which of these readers accepts a key.
    EXPECT_FALSE(SiegeBuildings::GetSubBuildingBinderValues(EntityKey(kAddOn, 0x0305), castle, index));
    ASSERT_TRUE(SiegeBuildings::GetAddonBuildingIndex(EntityKey(kAddOn, 0x0305), castle, index));
    EXPECT_EQ(castle, 3);
    EXPECT_EQ(index, 5);
    // The castle binder's index is taken without the id's upper bits: 0x0C000009 gives 9.
    EXPECT_EQ(SiegeBuildings::GetCastleBinderValue(EntityKey(kAttackersBinder, 0x0C000009)), 9);
}

TEST_F(SiegeProcessor, AShownCastleGetsItsCenterEntityAndItsNpcsOnce) {
    SiegeCastle* castle = table->AddCastle(7, 1);
    ASSERT_NE(castle, nullptr);
    const uint32_t centerId = SiegeCastle::CenterId(1, 7);
    EXPECT_EQ(Find(kCenter, centerId), nullptr);  // far away: nothing made yet
    table->UpdateVisibility(SiegeVec3{1000, 20, 2000});
    auto* center = dynamic_cast<CSiegeBuildingObject*>(Find(kCenter, centerId));
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->GetBuildingStatus(), 1);
    EXPECT_FLOAT_EQ(center->position.x, 1000.0f);
    EXPECT_EQ(KavelClientSiegeCastle_EventProcessor::CastleNpcCount(7), 1u);  // the placements of kind 5
    // A second showing makes no second set.
    table->GetEventProcessor()->OnShowNpcs(castle);
    EXPECT_EQ(KavelClientSiegeCastle_EventProcessor::CastleNpcCount(7), 1u);
    // NPC ids count up from 0x1F400000.
    EntityObjectClass* npc = nullptr;
    // The exact number is not assumed, so the first 15 ids after the base are tried. The lookup
    // needs the type as well, so another kind of entity can't match.
    for (uint32_t n = 1; n < 16 && !npc; ++n) npc = Find(kNpc, KavelClientSiegeCastle_EventProcessor::kNpcIdBase + n);
    ASSERT_NE(npc, nullptr);
    EXPECT_FLOAT_EQ(npc->scale.z, 1.0f);
    EXPECT_FLOAT_EQ(npc->position.x, 1010.0f);
    // Copied because the entity is removed when the castle is hidden, and its pointer must not be
    // read after that.
    const uint32_t npcId = npc->key.id;
    // A trigger among them would be at least 120 deep.
    using P = KavelClientSiegeCastle_EventProcessor;
    // The depth of a trigger is raised to 120 when smaller and kept when larger: 50 becomes 120,
    // 150 stays. For an NPC the placement's 150 is ignored and 1 is used.
    EXPECT_FLOAT_EQ(P::NpcScale(kTriggerLow, SiegeVec3{1, 1, 50}).z, 120.0f);
    EXPECT_FLOAT_EQ(P::NpcScale(kTriggerHigh, SiegeVec3{1, 1, 150}).z, 150.0f);
    EXPECT_FLOAT_EQ(P::NpcScale(kNpc, SiegeVec3{1, 1, 150}).z, 1.0f);

    // A status the group lacks leaves the look; the server's center status is shown.
    root.WriteFile("castle/SeigeSubBuildingInfomation.sbi", kit::SbiFile({{kCenter, {1, 2}, ""}}));
    // The first Load found no status file; this one brings in the center's group with statuses 1
    // and 2. The castle is active meanwhile, and both it and its center entity stay in use
    // afterwards.
    table->Load(root.Path() + "/castle", "");
    EXPECT_FALSE(castle->SetCenterStatus(5));
    EXPECT_EQ(center->GetBuildingStatus(), 1);
    EXPECT_TRUE(castle->SetCenterStatus(2));
    EXPECT_EQ(center->GetBuildingStatus(), 2);

    // Going away removes the center and the NPCs.
    table->UpdateVisibility(SiegeVec3{1000, 20, 2000 + 100000.0f});
    // The center was shown at distance 0 and is now 100000 away. Looking it up again by key, not
    // through the old pointer, proves that it has left the scene.
    EXPECT_EQ(Find(kCenter, centerId), nullptr);
    EXPECT_EQ(KavelClientSiegeCastle_EventProcessor::CastleNpcCount(7), 0u);
    EXPECT_EQ(Find(kNpc, npcId), nullptr);
}

}  // namespace siege_processor_test
