// The effect system's start-up and its effect requests, on a recording engine with effect files
// built by the test kit.
#include "effectengine/EffectCommands.h"
#include "effectengine/EffectSystem.h"

#include "Etc/EffectEngine/Src/EffectExternModule.h"
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "Etc/EffectEngine/Src/PolygonShape.h"
#include "Etc/EffectEngine/Src/SimpleEmitter.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/KavelEffectExternModule.h"
#include "effectengine/PlacedEffectObject.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityManager/EnviornmentSystem.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/PlayerEntity.h"
#include "support/EntityKit.h"
#include "support/EffectFiles.h"
#include "support/EngineTestKit.h"
#include "support/TableKit.h"
#include "support/WorldFiles.h"
#include "tables/EtcEffectTable.h"
#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A test's stand-in for an entity; each one is listed while it lives, so the module below tells
// it from the game's entities the placed-effect tests hand over.
struct Entity {
    // What the module below answers for this entity. With known false the position is never read,
    // and the query goes to the base module.
    gfx::Vector3 position;
    bool known = true;
    // Registers the object's address, which is all the module has to recognise it by.
    Entity(gfx::Vector3 p = {}, bool k = true) : position(p), known(k) { Living().insert(this); }
    ~Entity() { Living().erase(this); }
    // A copy made by the default constructor would not be listed in Living, yet its destructor
    // would still erase an address there.
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    static std::set<const void*>& Living() {
        static std::set<const void*> living;
        return living;
    }
};

// Answers entity positions from the test's entities; any other entity goes to the base module.
class TestExternModule : public EffectExternModule {
public:
    bool EEM_GetEntityPosition(void* entity, gfx::Vector3& out) override {
        // Membership is checked before the cast: the pointer may be a real game entity, whose
        // memory must not be read as an Entity.
        if (!entity || !Entity::Living().count(entity)) return EffectExternModule::EEM_GetEntityPosition(entity, out);
        auto* e = static_cast<Entity*>(entity);
        if (!e->known) return EffectExternModule::EEM_GetEntityPosition(entity, out);
        out = e->position;
        return true;
    }
};

// One polygon shape with a single key of 0.1 s in slot 1. It has no end keys, so a stopped shape
// ends on the next run of its list instead of playing out.
kit::EffectDefinitionRecord LoopingQuad() {
    kit::EffectDefinitionRecord d;
    d.kind = kit::EffectKind::Polygon;
    d.headName = "SEP_Quad";
    kit::EffectKeyRecord k;
    k.duration = 0.1f;
    d.keys[1] = {k};
    return d;
}

// An effect with the quad as its only definition; a caller may append more before the file is
// written, as SetUp does for Anchored.
kit::EffectRecord Effect(const std::string& name) {
    kit::EffectRecord e;
    e.version = 2;
    e.name = name;
    e.definitions = {LoopingQuad()};
    return e;
}

// Gives each test a running effect system over small files in a temporary folder. The files are
// written before the start-up reads them, and an empty list without an owner entity stands ready
// to receive instances.
class EffectSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::EffectRecord anchored = Effect("Anchored");
        kit::EffectDefinitionRecord simple;
        simple.kind = kit::EffectKind::SimpleParticle;
        // The anchor test reads the y of 2 back from the template and from an instance started
        // without an anchor.
        simple.fill = [](kit::LeBytes& r) { r.At(536).F32(1).F32(2).F32(3); };  // source point
        anchored.definitions.push_back(simple);
        kit::EffectDefinitionRecord particles;  // its records are made through the start-up registry
        particles.kind = kit::EffectKind::Particle;
        particles.headName = "Particle";
        particles.emitterRecords = {kit::EmitterRecord()};
        particles.affectorRecords = {kit::AffectorRecord()};
        anchored.definitions.push_back(particles);
        // The file order differs from the alphabetical order in which the template names come
        // back.
        root.WriteFile("data/KavelEffectFile.ebf", kit::EffectFileBytes({Effect("Hit"), Effect("Aura"), anchored}));
        kit::ProgEffectRecord trail;
        trail.name = "Trail";
        root.WriteFile("data/KavelProgEffectFile.pef", kit::ProgEffectFileBytes({trail}));
        kit::RecordFileBuilder etc(EtcEffectTableLayout());
        etc.Add().Set("ID", 1).Set("ModelFile", "tree.nmd").Set("EffectName", "Aura");
        etc.WriteTo(root, "data/EtcEffect.bin");

        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/KavelClient").c_str()));
        // The camera stands at the origin and looks along +z, so in the range tests z is the
        // distance and a negative z lies behind the viewer.
        engine.Camera().SetLookAt(0, 0, 0, 0, 0, 1);
        // No pointer is kept: the module is reached through EffectExternModule::GetInstance(),
        // which is null again after the shutdown. It stands before the start-up so that the
        // requests ask it for positions.
        new TestExternModule();
        InitEffectSystem(engine.root.get(), nullptr, (root.Path() + "\\data").c_str(), 0, 0, 1);
        // The last handle is global and carries over from test to test; from 0 the first request
        // gets sequence 1.
        SetLastEffectHandle(0);
    }
    void TearDown() override { ShutdownEffectSystem(); }

    // Builds a request. The id becomes the handle's group, check turns on the range and view test,
    // and extra widens the allowed distance.
    GameEffectInfo Info(int id, const std::string& name, bool check = false, float extra = 0.0f) {
        GameEffectInfo info;
        info.id = id;
        info.SetName(name);
        info.checkRange = check ? 1 : 0;
        info.extraRange = extra;
        return info;
    }

    kit::TempDataRoot root;
    kit::RecordingEngine engine;
    kit::EffectClock clock;
    CEntityEffectList list{nullptr};
};

TEST_F(EffectSystemTest, StartUpLoadsTheFilesAndShutdownClearsEveryObject) {
    EXPECT_TRUE(IsEffectSystemUp());
    ASSERT_NE(EffectTemplateManager::GetInstance(), nullptr);
    std::vector<std::string> names;
    GetEffectTemplateNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Anchored", "Aura", "Hit"}));
    ASSERT_NE(CGameEffectTable::GetInstance(), nullptr);
    EXPECT_NE(CGameEffectTable::GetInstance()->FindProgEffect("Trail"), nullptr);
    ASSERT_NE(CEtcEffectTable::GetInstance(), nullptr);
    ASSERT_NE(CEtcEffectTable::GetInstance()->FindByModel("tree.nmd"), nullptr);
    EXPECT_NE(CHighResTimer::GetInstance(), nullptr);
    // The counts follow from SetUp's files: Hit, Aura and Anchored are the 3 templates, Trail the
    // programmatic effect, and the tree.nmd row the model effect.
    EXPECT_EQ(DescribeEffectSystem(),
              "effect system: 3 effect templates, 1 programmatic effects, 1 model effects, 0 far sounds, "
              "1 particle emitters, 1 particle affectors, 0 catalogue effects, 0 effect model bundles");
    // The console is off: no registry takes the commands.
    EXPECT_FALSE(RegisterEffectCommands());

    // After the shutdown the accessors give null, and requests must answer with their failure
    // values instead of reaching for the missing managers.
    ShutdownEffectSystem();
    EXPECT_FALSE(IsEffectSystemUp());
    EXPECT_EQ(EffectTemplateManager::GetInstance(), nullptr);
    EXPECT_EQ(CGameEffectTable::GetInstance(), nullptr);
    EXPECT_EQ(CEtcEffectTable::GetInstance(), nullptr);
    EXPECT_EQ(EffectExternModule::GetInstance(), nullptr);
    EXPECT_EQ(CEffectFileReader::GetInstance(), nullptr);
    EXPECT_EQ(CreateEffectByName(nullptr, 0, Info(1, "Hit"), &list, nullptr, 0), -1);
    EXPECT_EQ(StopEntityEffect(&list, -1, 0), 0);
    EXPECT_FALSE(RegisterEffectCommands());

    // Without a folder there are no templates, catalogue or etc-effect table; files missing leave
    // the registry empty.
    InitEffectSystem(engine.root.get(), nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ(EffectTemplateManager::GetInstance(), nullptr);
    EXPECT_EQ(CreateEffectByName(nullptr, 0, Info(1, "Hit"), &list, nullptr, 0), -1);
    ShutdownEffectSystem();
    // A folder that does not exist still gets a template manager, only an empty one, whereas a
    // null folder gets none. TearDown closes this last start-up.
    InitEffectSystem(engine.root.get(), nullptr, (root.Path() + "\\nothing").c_str(), 0, 0, 0);
    ASSERT_NE(EffectTemplateManager::GetInstance(), nullptr);
    EXPECT_EQ(EffectTemplateManager::GetInstance()->GetCount(), 0u);
}

TEST_F(EffectSystemTest, HandlesCarryGroupAndSequence) {
    Entity e;
    // ((last + 1) mod 10000) | group << 16, the last taken whole.
    uint32_t last = 0;
    // Recomputes the expected handle independently. The group bits of the last handle enter the
    // modulo: after 12 << 16 | 1, which is 786433, the next is 786434 mod 10000 = 6434, so the
    // sequence jumps instead of reaching 2.
    auto next = [&last](int group) {
        last = ((last + 1) % 10000) | uint32_t(group) << 16;
        return int(last);
    };
    const int h1 = CreateEffectByName(&e, 0, Info(12, "Hit"), &list, nullptr, 0);
    EXPECT_EQ(h1, 12 << 16 | 1);
    EXPECT_EQ(h1, next(12));
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(12, "Aura"), &list, nullptr, 0), next(12));
    // The second argument shifts the group: 7 adds 10000, so id 12 becomes 10012; 8 adds 10001 and
    // 9 adds 10002, so id 1 becomes 10002 and 10003.
    EXPECT_EQ(CreateEffectByName(&e, 7, Info(12, "Hit"), &list, nullptr, 0), next(10012));
    EXPECT_EQ(CreateEffectByName(&e, 8, Info(1, "Hit"), &list, nullptr, 0), next(10002));
    EXPECT_EQ(CreateEffectByName(&e, 9, Info(1, "Hit"), &list, nullptr, 0), next(10003));
    // The first instance keeps the handle it was given, whatever was requested after it.
    EXPECT_EQ(list.GetAt(0)->handle, h1);

    SetLastEffectHandle(327683);  // group 5, sequence 3
    // 327683 + 1 = 327684, and mod 10000 that leaves 7684; id 0 adds no group bits.
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(0, "Hit"), &list, nullptr, 0), 7684);
    SetLastEffectHandle(9998);
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(0, "Hit"), &list, nullptr, 0), 9999);
    // The sequence wraps from 9999 to 0, so 0 is a valid result and only -1 means failure.
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(0, "Hit"), &list, nullptr, 0), 0);
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(0, "Hit"), &list, nullptr, 0), 1);

    // The checked request takes the last handle and does not advance it.
    SetLastEffectHandle(5 << 16 | 3);
    // This request returns the instance itself, or null when refused. It tests the position
    // although checkRange is 0 in the request: z 500 passes, while 8000.5 and the point behind the
    // camera do not.
    CEffectInstance* checked = CreateEffectAtPositionChecked(0, 0, 500, 0, Info(9, "Hit"), &list);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->handle, 5 << 16 | 3);
    EXPECT_EQ(checked->fixedPoint.z, 500.0f);
    EXPECT_EQ(GetLastEffectHandle(), uint32_t(5 << 16 | 3));
    EXPECT_EQ(CreateEffectAtPositionChecked(0, 0, 8000.5f, 0, Info(9, "Hit"), &list), nullptr);
    EXPECT_EQ(CreateEffectAtPositionChecked(0, 0, -500, 0, Info(9, "Hit"), &list), nullptr);
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(0, "Hit"), &list, nullptr, 0), 7684);  // as without it

    // Requests by template name count on but keep handle 0.
    SetLastEffectHandle(40);
    // 40 + 1 = 41 is returned and becomes the last handle, while the instance itself stores 0, so
    // a stop by that number would not find it.
    EXPECT_EQ(CreateEffectByTemplateName(&e, 0, "Hit", &list), 41);
    EXPECT_EQ(list.GetAt(list.GetCount() - 1)->handle, 0);
    last = 41;
    EXPECT_EQ(CreateEffectAtPosition(1, 2, 3, 3, Info(4, "Hit"), &list), next(4));
    EXPECT_EQ(CreateEffectAtPositionPlain(1, 2, 3, 3, Info(4, "Hit"), &list), next(4));
    EXPECT_EQ(CreateEffectByNameEx(&e, 7, Info(4, "Hit"), &list, nullptr), next(4));  // no kind offset
    // The last entry came from CreateEffectByNameEx, so the one before it is the plain positioned
    // effect.
    EXPECT_FLOAT_EQ(list.GetAt(list.GetCount() - 2)->fixedPoint.z, 3.0f);
}

TEST_F(EffectSystemTest, RangeAndViewTest) {
    // With an extraRange of 500 the limit is 2500 and belongs to the range: this entity passes and
    // the next, 0.001 farther, is refused.
    Entity atEdge{{0, 0, 2500}};
    Entity beyond{{0, 0, 2500.001f}};
    Entity behind{{0, 0, -300}};
    // At 9000 it would be refused if its position were read; known false keeps the position from
    // being told.
    Entity unknown{{0, 0, 9000}, false};
    EXPECT_NE(CreateEffectByName(&atEdge, 0, Info(1, "Hit", true, 500), &list, nullptr, 0), -1);
    EXPECT_EQ(CreateEffectByName(&beyond, 0, Info(1, "Hit", true, 500), &list, nullptr, 0), -1);
    // The same entity passes once checkRange is off, so the refusal above came from the test and
    // not from the entity.
    EXPECT_NE(CreateEffectByName(&beyond, 0, Info(1, "Hit", false, 500), &list, nullptr, 0), -1);
    // At 300 it is well within the distance, so only the view test can refuse it.
    EXPECT_EQ(CreateEffectByName(&behind, 0, Info(1, "Hit", true, 500), &list, nullptr, 0), -1);
    // A refused entity is measured from the origin, where the camera stands.
    EXPECT_NE(CreateEffectByName(&unknown, 0, Info(1, "Hit", true, 0), &list, nullptr, 0), -1);
    // The variant that returns an instance applies the same test and answers null where the other
    // gives -1.
    EXPECT_EQ(CreateEffectInstanceByName(&beyond, 0, Info(1, "Hit", true, 500), &list, 0, nullptr, 0), nullptr);
}

TEST_F(EffectSystemTest, BadRequestsGiveMinusOneAndCreateNothing) {
    Entity e;
    const uint32_t before = GetLastEffectHandle();
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(1, ""), &list, nullptr, 0), -1);
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(1, "Nope"), &list, nullptr, 0), -1);
    // Template names are matched with their letter case, so "hit" does not find "Hit".
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(1, "hit"), &list, nullptr, 0), -1);
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(1, "Hit"), nullptr, nullptr, 0), -1);
    EXPECT_EQ(CreateEffectByTemplateName(&e, 0, "", &list), -1);
    EXPECT_EQ(CreateEffectAtPosition(0, 0, 0, 0, Info(1, "Nope"), &list), -1);
    EXPECT_EQ(list.GetCount(), 0u);
    // The handle advances only for a request that succeeds, so the bad requests above leave no gap
    // in the sequence.
    EXPECT_EQ(GetLastEffectHandle(), before);
    // An entity without an actor gets no entity effect.
    EXPECT_EQ(CreateEntityEffect(Info(1, "Hit"), &e, &list), -1);

    // A list that refuses the instance: no handle is returned for an instance that does not exist.
    list.SetActive(false);
    EXPECT_EQ(CreateEffectByName(&e, 0, Info(1, "Hit"), &list, nullptr, 0), -1);
    EXPECT_EQ(CreateEffectInstanceByName(&e, 0, Info(1, "Hit"), &list, 0, nullptr, 0), nullptr);
    EXPECT_EQ(CreateEffectByTemplateName(&e, 0, "Hit", &list), -1);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(EffectSystemTest, StopByGroupLeavesOtherGroupsRunning) {
    Entity e;
    // Two effects fall into group 12, and the third, through the offset for 7, into group 10012.
    CreateEffectByName(&e, 0, Info(12, "Hit"), &list, nullptr, 0);
    CreateEffectByName(&e, 0, Info(12, "Aura"), &list, nullptr, 0);
    CreateEffectByName(&e, 7, Info(12, "Aura"), &list, nullptr, 0);
    // With 1 as the last argument the group alone selects, so the sequence bits of the given
    // handle may be 0. The result is the number of instances matched.
    EXPECT_EQ(StopEntityEffect(&list, 12 << 16, 1), 2);
    // A stopped shape stands in phase 2 and one still running in phase 0. Stopping leaves the
    // instances in the list; they go when the list runs or when they are removed.
    EXPECT_EQ(list.GetAt(0)->shapes[0]->GetPhase(), 2);
    EXPECT_EQ(list.GetAt(1)->shapes[0]->GetPhase(), 2);
    EXPECT_EQ(list.GetAt(2)->shapes[0]->GetPhase(), 0);
    // The handle -1 matches the whole list, counting the two that were stopped already.
    EXPECT_EQ(StopEntityEffect(&list, -1, 0), 3);
    EXPECT_EQ(RemoveEntityEffect(&list, 10012 << 16, 1), 1);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(StopEntityEffect(nullptr, -1, 0), 0);
    // A list that is gone is not touched: the request answers as a failed probe.
    auto* gone = new CEntityEffectList(nullptr);
    delete gone;
    // The answer 1 counts no instances here; a null list gives 0 instead.
    EXPECT_EQ(StopEntityEffect(gone, -1, 0), 1);
    EXPECT_EQ(RemoveEntityEffect(gone, -1, 0), 1);
}

TEST_F(EffectSystemTest, AnchorPointStaysWithItsInstance) {
    Entity e;
    // The anchor takes the place of the file's source point (1, 2, 3) for this one instance. The
    // second effect is made right after it, to show that nothing of the anchor stays behind.
    StartEffectAtAnchor(&e, 0, {7, 8, 9}, "Anchored", &list);
    const int n = CreateEffectByTemplateName(&e, 0, "Anchored", &list);
    ASSERT_NE(n, -1);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_FLOAT_EQ(list.GetAt(0)->simpleElements[0]->GetEmitter()->sourcePoint.y, 8.0f);
    EXPECT_FLOAT_EQ(list.GetAt(1)->simpleElements[0]->GetEmitter()->sourcePoint.y, 2.0f);
    CEffectTemplate* t = EffectTemplateManager::GetInstance()->FindTemplate("Anchored");
    // Instances share the template's definitions, so an anchor left in the template would move
    // every later effect made from it.
    EXPECT_FLOAT_EQ(t->simpleParticleDefs[0]->params.sourcePoint.y, 2.0f);
}

TEST_F(EffectSystemTest, RenderRegistryDrawsEachEntryOnceAndEmpties) {
    CEntityEffectList other(nullptr);
    EXPECT_EQ(RegisterEffectListForRender(nullptr), 0);
    EXPECT_EQ(RegisterEffectListForRender(&list), 1);
    RegisterEffectListForRender(&list);
    RegisterEffectListForRender(&other);
    // Registering does not look for duplicates: list counts twice and other once.
    EXPECT_EQ(GetRegisteredEffectListCount(), 3u);
    // One call takes out both entries of the list, leaving only other. A list has to be
    // unregistered completely, or the registry would keep a pointer to it.
    EXPECT_EQ(UnregisterEffectList(&list), 1);
    EXPECT_EQ(GetRegisteredEffectListCount(), 1u);
    EXPECT_EQ(UnregisterEffectList(nullptr), 0);
    RegisterEffectListForRender(&list);
    // The result is not a count: two lists are registered here and the answer is 1. Drawing
    // empties the registry, so a list must register again for each frame.
    EXPECT_EQ(RenderRegisteredEffectLists(), 1);
    EXPECT_EQ(GetRegisteredEffectListCount(), 0u);
}

// Placed effect objects (kind 12) run the effect their entity script names.
class PlacedEffectTest : public EffectSystemTest {
protected:
    void TearDown() override {
        // Also covers a test that a failed assertion ended before it could clear the pointer
        // itself.
        g_pPlayerEntity = nullptr;
        // Their effects go before the templates they were made from.
        for (EntityObjectClass* e : placed) e->DropEffectList();
        EffectSystemTest::TearDown();
    }
    // Adds a script and an entity under the same type word, for 0xC is kind 12 and the low bits
    // are sub. The two times are the script's active hours.
    EntityObjectClass* Placed(uint32_t sub, const std::string& effect, float start = 0, float end = 0) {
        CEntityScript& script = world.AddTemplate(0xC0000 | sub, 50, 0, effect);
        script.ActivateTime = start;
        script.DeactivateTime = end;
        EntityObjectClass* e = kit::EntityBuilder(12, sub, sub).At(0, 0, 0).Insert(world.Scene());
        // The list gets the entity as its owner, unlike the fixture's own list, which has none.
        e->effectList = std::make_unique<CEntityEffectList>(e);
        placed.push_back(e);
        return e;
    }

    // Borrowed pointers: the entities were inserted into the world's scene, and this list only
    // lets TearDown drop their effects.
    std::vector<EntityObjectClass*> placed;
    kit::EntityWorld world;
    EnviornmentSystemClass environment;
};

TEST_F(PlacedEffectTest, StartTemplateEffectTakesTheScriptsEffectOfKind12Only) {
    world.AddTemplate(0xC0001, 50, 0, "Hit");
    world.AddTemplate(0xC0002, 50, 0, "");
    // The same effect name under kind 4, to show that the kind in the upper bits decides.
    world.AddTemplate(0x40001, 50, 0, "Hit");
    EntityScriptManager* scripts = &world.Templates();
    SetLastEffectHandle(20);
    EXPECT_EQ(StartTemplateEffect(nullptr, 2, scripts, 0xC0001, 1, &list), 21);
    ASSERT_EQ(list.GetCount(), 1u);
    // The second argument arrives as the attachment mode. The instance's handle is 0, as with
    // other requests by template name.
    EXPECT_EQ(list.GetAt(0)->attachmentMode, 2);
    EXPECT_EQ(list.GetAt(0)->handle, 0);
    EXPECT_EQ(StartTemplateEffect(nullptr, 2, scripts, 0xC0002, 1, &list), -1);  // no effect name
    EXPECT_EQ(StartTemplateEffect(nullptr, 2, scripts, 0xC0009, 1, &list), -1);  // no script
    EXPECT_EQ(StartTemplateEffect(nullptr, 2, scripts, 0x40001, 1, &list), -1);  // not kind 12
    EXPECT_EQ(StartTemplateEffect(nullptr, 2, nullptr, 0xC0001, 1, &list), -1);
    EXPECT_EQ(StartTemplateEffect(nullptr, 2, scripts, 0xC0001, 1, nullptr), -1);
    EXPECT_EQ(list.GetCount(), 1u);
    // The five refused calls did not advance the handle.
    EXPECT_EQ(GetLastEffectHandle(), 21u);
}

TEST_F(PlacedEffectTest, ShownByDistanceAndHoursRunAndDrawnEveryFrame) {
    EntityObjectClass* hit = Placed(1, "Hit");
    // Without a local player it shows; the entity's own step starts and runs it once.
    hit->Update();
    EXPECT_EQ(hit->effectShown, 1);
    ASSERT_EQ(hit->GetEffectList()->GetCount(), 1u);
    // A second step must not start the effect again while its instance is in the list.
    hit->Update();
    EXPECT_EQ(hit->GetEffectList()->GetCount(), 1u);
    // Rendering the entity only registers its list; the drawing itself comes with the scene's
    // render step.
    hit->Render(true, false, 0, false);
    EXPECT_EQ(GetRegisteredEffectListCount(), 1u);
    // The scene's render step draws and empties the registry.
    world.Scene().drawing = true;
    world.Scene().RenderScene();
    EXPECT_EQ(GetRegisteredEffectListCount(), 0u);

    // At 25000 from the local player it hides: its effect ends and it is not drawn.
    auto* player = static_cast<CPlayer*>(kit::EntityBuilder(3, 1, 99).At(0, 0, 25000).Build());
    // Built without being inserted into the scene, so the test has to own the player.
    std::unique_ptr<EntityObjectClass> keep(player);
    g_pPlayerEntity = player;
    UpdatePlacedEffectObject(hit);
    EXPECT_EQ(hit->effectShown, 0);
    // Stopped: without end keys its shape ends at once and the instance leaves on the next step.
    ASSERT_EQ(hit->GetEffectList()->GetCount(), 1u);
    EXPECT_TRUE(hit->GetEffectList()->GetAt(0)->shapes.empty());
    UpdatePlacedEffectObject(hit);
    EXPECT_EQ(hit->GetEffectList()->GetCount(), 0u);
    // Rendering a hidden object registers nothing, so no check is needed at the call.
    RenderPlacedEffectObject(hit);
    EXPECT_EQ(GetRegisteredEffectListCount(), 0u);
    // One unit nearer than the distance that hid it, which puts the limit between 24999 and 25000.
    player->position = Vector3(0, 0, 24999);
    UpdatePlacedEffectObject(hit);
    EXPECT_EQ(hit->effectShown, 1);
    RenderPlacedEffectObject(hit);
    EXPECT_EQ(GetRegisteredEffectListCount(), 1u);
    RenderRegisteredEffectLists();

    // Active hours 20 to 4 run across midnight.
    EntityObjectClass* night = Placed(2, "Aura", 20, 4);
    // The player is still within the distance, so the hour alone decides. With a start of 20 and
    // an end of 4, 12 lies outside and 2 inside; a plain start <= hour < end would refuse both.
    environment.hour = 12;
    UpdatePlacedEffectObject(night);
    EXPECT_EQ(night->effectShown, 0);
    EXPECT_EQ(night->GetEffectList()->GetCount(), 0u);
    environment.hour = 2;
    UpdatePlacedEffectObject(night);
    EXPECT_EQ(night->effectShown, 1);
    EXPECT_EQ(night->GetEffectList()->GetCount(), 1u);
    // Cleared before keep deletes the player at the end of the scope.
    g_pPlayerEntity = nullptr;
}

// The occupation war's gate effects stand as they were while the local player's side fights there:
// neither shown nor hidden by the war, not drawn, and their effects not run.
TEST_F(PlacedEffectTest, AGateEffectStandsStillWhileThePlayersSideFightsInTheWarArea) {
    kit::TempDataRoot regions;
    // One marked cell, 10, 20 of region 4-0. The gate position below is the centre of that same
    // cell, so the lookup for anything standing there finds it.
    regions.WriteFile("world/region/4-0.rdf", kit::MakeRdfFile({{10, 20, kit::RegionRoomCell(125, 182)}}));
    CreateRegionMgr(nullptr, (regions.Path() + "\\world\\region").c_str());
    const Vector3 gate(kit::CellCentre(4, 10), 0, kit::CellCentre(0, 20));
    // The first two numbers are gate effects and 0x14D, the next one, is not. It stands in the
    // same place, so only its number sets it apart.
    EntityObjectClass* shown = Placed(0x14B, "Hit");
    EntityObjectClass* unshown = Placed(0x14C, "Hit");
    EntityObjectClass* other = Placed(0x14D, "Hit");
    for (EntityObjectClass* e : {shown, unshown, other}) e->position = gate;
    auto* player = static_cast<CPlayer*>(kit::EntityBuilder(3, 1, 99).At(gate.x, 0, gate.z).Build());
    std::unique_ptr<EntityObjectClass> keep(player);
    g_pPlayerEntity = player;
    // Only this one is updated before the war role is set; the second gate effect stays unshown,
    // so both states can be seen to hold.
    UpdatePlacedEffectObject(shown);
    ASSERT_EQ(shown->effectShown, 1);
    ASSERT_EQ(shown->GetEffectList()->GetCount(), 1u);
    // Stopped by hand: the next run of its list ends its shape.
    shown->GetEffectList()->Stop(-1, true);
    // Stop only marks the shape and leaves it in place. Whether it is still there after an update
    // therefore tells whether the list has run.
    ASSERT_FALSE(shown->GetEffectList()->GetAt(0)->shapes.empty());

    player->occupationWarRole = 4;
    // The same update goes to all three; for the two gate effects it must change nothing, while
    // the third shows as usual.
    for (EntityObjectClass* e : {shown, unshown, other}) UpdatePlacedEffectObject(e);
    EXPECT_EQ(shown->effectShown, 1);
    ASSERT_EQ(shown->GetEffectList()->GetCount(), 1u);
    EXPECT_FALSE(shown->GetEffectList()->GetAt(0)->shapes.empty()) << "its list ran";
    EXPECT_EQ(unshown->effectShown, 0);
    EXPECT_EQ(unshown->GetEffectList()->GetCount(), 0u);
    EXPECT_EQ(other->effectShown, 1);  // not a gate effect
    // effectShown is still 1 here, so the flag alone does not let a gate effect be drawn during
    // the war.
    RenderPlacedEffectObject(shown);
    RenderPlacedEffectObject(unshown);
    EXPECT_EQ(GetRegisteredEffectListCount(), 0u);

    player->occupationWarRole = 0;
    // With the role back at 0 the pending stop takes effect: the shape goes in this run, and the
    // instance would leave on the next.
    UpdatePlacedEffectObject(shown);
    ASSERT_EQ(shown->GetEffectList()->GetCount(), 1u);
    EXPECT_TRUE(shown->GetEffectList()->GetAt(0)->shapes.empty());
    UpdatePlacedEffectObject(unshown);
    EXPECT_EQ(unshown->effectShown, 1);
    RenderRegisteredEffectLists();
    g_pPlayerEntity = nullptr;
    // The region manager is global, so it is removed here and later tests do not find this region.
    DestroyRegionMgr();
}

TEST(GameEffectTable, PlayerEffectSubTypes) {
    // In the seven pairs of words that differ only in bit 0x80, the word with the bit gives the
    // number one lower: 0x170200 gives 144 and 0x170280 gives 143. A word of 0 gives 141, the same
    // as 0x170180.
    const std::pair<uint32_t, int> cases[] = {{0x170100, 142}, {0x170200, 144}, {0x170280, 143}, {0x170400, 146},
                                              {0x170480, 145}, {0x170800, 138}, {0x170880, 137}, {0x171000, 140},
                                              {0x171080, 139}, {0x172000, 148}, {0x172080, 147}, {0x178000, 152},
                                              {0x178080, 151}, {0x170180, 141}, {0, 141}};
    for (const auto& [word, subtype] : cases) EXPECT_EQ(CGameEffectTable::GetPlayerEffectSubType(word), subtype) << word;
}

}  // namespace
