// Placed effect objects: shown by distance and hours, hidden by the occupation war.
#include "effectengine/PlacedEffectObject.h"
#include "effectengine/EffectSystem.h"
#include "EntityManager/EntityScriptManager.h"

#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScripts.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "support/TableKit.h"
#include "tables/RegionMgr.h"
#include "support/EntityKit.h"

#include <gtest/gtest.h>

namespace {

// Holds one effect template, a local player and the placed objects made by a test. The player is
// published through g_pPlayerEntity, which the distance rule reads during Update.
class PlacedEffects : public ::testing::Test {
protected:
    PlacedEffects() : script(world.AddTemplate(0xC0001)) {
        script.FileName = "Fire";
        player = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x101, 1).Build());
        g_pPlayerEntity = player;
    }
    // The global is cleared first so that it never points at a released player. This body runs
    // before the members are destroyed, so the entities are released while the world still exists.
    ~PlacedEffects() override {
        g_pPlayerEntity = nullptr;
        for (EntityObjectClass* e : made) CEntityFactory::GetInstance()->ReleaseEntity(e);
        CEntityFactory::GetInstance()->ReleaseEntity(player);
    }
    EntityObjectClass* At(float x, float z = 0, uint32_t typeWord = 0xC0001) {
        EntityObjectClass* e = CEntityFactory::GetInstance()->AllocForKind(12);
        // Ids count up from 1 with the list, so each object of a test gets its own key.
        const EntityKey key(typeWord, uint32_t(made.size() + 1));
        e->Init(&key, "", "effect", Vector3(x, 0, z), Vector3(), Vector3(1, 1, 1), false, 0x60006);
        made.push_back(e);
        return e;
    }
    // Must stay declared before script, which the constructor binds to a template that this world
    // creates.
    kit::EntityWorld world;
    EnviornmentSystemClass clock;
    CEntityScript& script;
    CPlayer* player = nullptr;
    std::vector<EntityObjectClass*> made;
};

TEST_F(PlacedEffects, ShownWithinReachDuringTheirHours) {
    // The reach excludes its limit: 24999 is shown and 25000 is not.
    EntityObjectClass* near = At(24999);
    EntityObjectClass* far = At(25000);
    near->Update();
    far->Update();
    EXPECT_EQ(near->effectShown, 1);  // no hours: always
    EXPECT_EQ(far->effectShown, 0);
    // The hours cross midnight. With 22 to 4, the times 23:30 and 2:30 are inside and 12:30 is
    // outside; the starting hour counts (22:30 shows) and the ending hour does not (4:30 hides).
    script.ActivateTime = 22;
    script.DeactivateTime = 4;
    const struct {
        uint8_t hour;
        uint8_t shown;
    } hours[] = {{23, 1}, {2, 1}, {12, 0}, {4, 0}, {22, 1}};
    for (const auto& h : hours) {
        clock.SetTime(h.hour, 30, 0);
        near->Update();
        EXPECT_EQ(near->effectShown, h.shown) << int(h.hour);
    }
    // Without a local player every object shows.
    g_pPlayerEntity = nullptr;
    // The clock still stands at 22:30, inside the hours, so what is lifted here for the far object
    // is the distance limit.
    far->Update();
    EXPECT_EQ(far->effectShown, 1);
}

// The battlefield's two gate objects are drawn in its rooms only while the battle waits at the gates;
// other objects there, and the gate objects elsewhere, follow the usual rules.
TEST_F(PlacedEffects, BattlefieldRoomsHoldTheGateObjectsToTheGatePhase) {
    kit::TempDataRoot root;
    root.WriteFile("world/region/4-5.rdf", kit::MakeRdfFile({{3, 4, kit::RegionRoomCell(1, 1004)}}));
    ASSERT_NE(CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str()), nullptr);
    world.AddTemplate(0xC01A6).FileName = "Gate";
    world.AddTemplate(0xC01A7).FileName = "Gate";
    const float x = kit::CellCentre(4, 3), z = kit::CellCentre(5, 4);
    // The player stands on the gate object, so distance cannot be what hides it.
    player->position = Vector3(x, 0, z);
    EntityObjectClass* gate = At(x, z, 0xC01A6);
    EntityObjectClass* other = At(x, z, 0xC0001);
    EntityObjectClass* outside = At(x + 512, z, 0xC01A7);  // a cell of no room
    // The phase is static and outlives the test, so it is saved here and put back at the end.
    const int phase = PvPBattlefieldState::GetPhase();
    // The order matters: a hidden gate keeps its last state, so the 1 expected in phase 4 is left
    // over from phase 3.
    for (int p : {1, 3, 4}) {
        PvPBattlefieldState::SetPhase(p);
        for (EntityObjectClass* e : {gate, other, outside}) e->Update();
        EXPECT_EQ(IsPlacedEffectHidden(gate), p != 3) << p;
        // While hidden it keeps its state (none before the gates, the gates' after them), undrawn.
        EXPECT_EQ(gate->effectShown, p == 1 ? 0 : 1) << p;
        RenderPlacedEffectObject(gate);
        EXPECT_EQ(GetRegisteredEffectListCount(), p == 3 ? 1u : 0u) << p;
        // Drawing also empties the list of registered effects. Without it the entry from phase 3
        // would still be counted in phase 4, where 0 is expected.
        RenderRegisteredEffectLists();
        EXPECT_FALSE(IsPlacedEffectHidden(other));
        EXPECT_EQ(other->effectShown, 1);
        EXPECT_FALSE(IsPlacedEffectHidden(outside));
    }
    PvPBattlefieldState::SetPhase(phase);
    DestroyRegionMgr();
}

TEST_F(PlacedEffects, TheTemplateNamesTheEffect) {
    EntityObjectClass* e = At(0);
    // The object's template exists but names no effect, so the start must answer -1.
    script.FileName.clear();
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    EXPECT_EQ(StartTemplateEffect(e, 2, scripts, e->GetTypeWord(), e->GetId(), e->GetEffectList()), -1);
    // Not a placed effect's type word.
    EXPECT_EQ(StartTemplateEffect(player, 2, scripts, player->GetTypeWord(), player->GetId(), player->GetEffectList()), -1);
}

}  // namespace
