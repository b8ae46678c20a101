// The actor cache's loaders and the transformed-actor pool, on the two-bone model of the test kit.
#include "Actor/ActorCacheManager.h"
#include "Actor/NuvorActor.h"
#include "Actor/SceneServices.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "tables/AniNameTable.h"
#include "Actor/TransformedActorInstManager.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorSkeleton.h"
#include "EngineLib/Src/actor/NuvorBone.h"
#include "EngineLib/Src/actor/NuvorAnimationController.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/EntityTemplateDb.h"
#include "quest/SiegeCastleTable.h"
#include "item/EquipManager.h"
#include "support/BugReportRecorder.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/IefFiles.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Gives each test a temporary data folder with the two-bone model, a started recording engine and
// recorders for reports and message boxes. Members are destroyed in reverse order, so the engine
// ends before the recorders and the folder it reads from.
struct CacheFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    kit::RecordingEngine engine;
    std::string folder;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can take a
        // started engine for granted.
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) {
            root.WriteFile("model/player/" + path, bytes);
            // The same bundle under a second name lets a test ask for another model name with
            // identical contents.
            if (path == "bin/two.qbf") root.WriteFile("model/player/bin/dd_s.qbf", bytes);
        }
        folder = root.Path() + "/model/player";
        for (char& c : folder)
            if (c == '/') c = '\\';
    }
    // A request for two.qbf with the key (type, 1). With now set the part arrives inside
    // RequestPart; otherwise it stays queued until the loaders are started, which the tests use to
    // look at the queue first.
    ActorPartRequest Part(uint32_t type, bool now = false) {
        ActorPartRequest request;
        request.key = EntityKey(type, 1);
        request.model = "two.qbf";
        request.folder = folder;
        request.loadNow = now;
        return request;
    }
    // Polls for about two seconds at most and then returns without failing, so the condition has
    // to be checked again after the call.
    static void WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

TEST_F(CacheFixture, ThreeLoadersRouteByKindAsTheirTableSays) {
    ActorCacheManager three(true);
    ASSERT_EQ(three.GetLoaderCount(), 3);
    struct Route {
        uint32_t kind;
        int loader;
    };
    // The kind is the high word of the type word, hence the shift: kind 50 becomes 0x320000.
    for (const Route& r : {Route{3, 0}, Route{4, 0}, Route{27, 0}, Route{76, 0}, Route{50, 1}, Route{6, 1}, Route{62, 1}})
        EXPECT_EQ(three.ModelLoaderOf(r.kind << 16), r.loader) << r.kind;
    EXPECT_EQ(three.CollisionLoader(), 2);
    ActorCacheManager one(false);
    // With a single loader, models and collisions share index 0 whatever the kind.
    EXPECT_EQ(one.ModelLoaderOf(50u << 16), 0);
    EXPECT_EQ(one.CollisionLoader(), 0);

    // A queued kind-50 request waits on loader 2 only.
    auto part = three.RequestPart(Part(50u << 16));
    // The loaders are not running yet, so the queue lengths are exact; starting them earlier would
    // let the request leave before it is counted.
    EXPECT_EQ(three.GetLoader(0)->Waiting(), 0u);
    EXPECT_EQ(three.GetLoader(1)->Waiting(), 1u);
    ASSERT_TRUE(three.StartLoaders());
    WaitFor([&] { return part->IsArrived(); });
    ASSERT_TRUE(part->IsArrived());
    EXPECT_NE(part->GetInstance(), nullptr);
    EXPECT_EQ(three.GetLoader(1)->GetHandledCount(), 1u);
}

// Two keys asking for one model name must share the loaded core and still own separate instances,
// and releasing one key must leave the other alone.
TEST_F(CacheFixture, ACachedNameMakesOnlyAnInstanceAndReleasesQueue) {
    ActorCacheManager cache(false);
    auto first = cache.RequestPart(Part(0x40001, true));
    auto second = cache.RequestPart(Part(0x40002, true));
    ASSERT_TRUE(first->IsArrived() && second->IsArrived());
    // Two requests but one model: the second found the core by its name.
    EXPECT_EQ(cache.GetModelCount(), 1u);
    ASSERT_NE(first->GetInstance(), nullptr);
    EXPECT_NE(first->GetInstance(), second->GetInstance());
    EXPECT_EQ(first->GetInstance()->GetCore(), second->GetInstance()->GetCore());
    EXPECT_FALSE(first->GetInstance()->IsMixerOn());  // the actor switches it on
    EXPECT_EQ(cache.FindModelInstance(*first), first->GetInstance());
    EXPECT_EQ(cache.FindModelCore("two.qbf")->instances.size(), 2u);

    cache.ReleaseModelInstance(*first);
    EXPECT_NE(cache.FindModelInstance(*first), nullptr);  // releases always queue
    // Nothing takes the queued release until the loaders run, which is why the instance could
    // still be found just before.
    cache.StartLoaders();
    WaitFor([&] { return cache.FindModelInstance(*first) == nullptr; });
    EXPECT_EQ(cache.FindModelInstance(*first), nullptr);
    EXPECT_NE(cache.FindModelInstance(*second), nullptr);
}

// A part abandoned while queued (its entity released) arrives with no instance made, so the deleter
// destroys the entity without the model being built; the actor's release after it finds nothing.
TEST_F(CacheFixture, APartAbandonedWhileQueuedArrivesWithoutAnInstance) {
    ActorCacheManager cache(false);
    auto kept = cache.RequestPart(Part(0x50001));
    auto abandoned = cache.RequestPart(Part(0x50002));
    EXPECT_FALSE(abandoned->IsArrived());
    // Abandoning before the loaders start fixes the order: the request is sure to find its part
    // already abandoned.
    abandoned->Abandon();
    cache.ReleaseModelInstance(*abandoned);
    ASSERT_TRUE(cache.StartLoaders());
    // Waiting for the empty queue as well covers the release queued behind both requests, not only
    // the two arrivals.
    WaitFor([&] { return kept->IsArrived() && abandoned->IsArrived() && cache.GetLoader(0)->Waiting() == 0; });
    ASSERT_TRUE(abandoned->IsArrived());
    EXPECT_EQ(abandoned->GetInstance(), nullptr);
    EXPECT_EQ(cache.FindModelInstance(*abandoned), nullptr);
    ASSERT_NE(kept->GetInstance(), nullptr);
    // The core holds the kept part's instance alone; the abandoned one was not made and then
    // removed, it was left out.
    EXPECT_EQ(cache.FindModelCore("two.qbf")->instances.size(), 1u);
}

// The actor category is the core's load value: a monster's (30) shows its meshes at once; a
// player's (20) keeps them as shells for its equipment, unless a mesh is a listed body part.
TEST_F(CacheFixture, TheActorCategoryDecidesWhichMeshesAnInstanceShows) {
    ActorCacheManager cache(false);
    ActorPartRequest monster = Part(0x40001, true);
    monster.category = 30;
    auto shown = cache.RequestPart(monster);
    ASSERT_NE(shown->GetInstance(), nullptr);
    // Three is the full mesh count of the two-bone bundle, so nothing was held back.
    EXPECT_EQ(shown->GetInstance()->GetModel()->GetRenderer()->GetMeshCount(), 3);
    ActorPartRequest player = Part(0x30101, true);
    player.category = 20;
    player.model = "dd_s.qbf";
    auto shells = cache.RequestPart(player);
    ASSERT_NE(shells->GetInstance(), nullptr);
    // dd_s.qbf has the same bytes as two.qbf, so the zero comes from how the part was requested
    // and not from an emptier file.
    EXPECT_EQ(shells->GetInstance()->GetModel()->GetRenderer()->GetMeshCount(), 0);
}

// Model names by type word: the siege data's look of the variant, else of variant 4, else the dummy;
// variant 0 without a template is the type word in decimal.
TEST_F(CacheFixture, SiegeLooksTakeTheirVariantsNameElseVariantFourElseTheDummy) {
    // Builds the binary siege table by hand: a count of types, then for each type its word, its
    // number of variants and the variants. A variant is two numbers followed by four texts, the
    // second of which is the look that the name lookup returns.
    std::string sbi;
    const auto u32 = [&sbi](uint32_t v) {
        // Numbers go in low byte first: 0x320065 becomes 65 00 32 00.
        for (int i = 0; i < 4; ++i) sbi += char(v >> (8 * i));
    };
    // Each text fills exactly 50 bytes with zero padding. A longer text would make the subtraction
    // wrap, so the names here must stay within 50.
    const auto text = [&sbi](const std::string& t) { sbi += t + std::string(50 - t.size(), '\0'); };
    u32(2);
    u32(0x320065);
    u32(2);
    // The first type gets variants 3 and 4, so it has both a direct hit and the fallback.
    for (const auto& [status, look] : {std::pair<uint32_t, const char*>{3, "look3"}, {4, "look4"}}) {
        u32(status);
        u32(9);
        text("d");
        text(look);
        text("fx");
        text("c");
    }
    // The second type has variant 1 only, which leaves it without a variant 4 to fall back on.
    u32(0x320066);
    u32(1);
    u32(1);
    u32(9);
    text("d");
    text("only1");
    text("fx");
    text("c");
    root.WriteFile("world/siegecastle/SeigeSubBuildingInfomation.sbi", sbi);
    // ModelNameOf is static and is not handed the table, so the table has to exist, loaded, while
    // the names are asked for.
    SiegeCastleTable siege(nullptr);
    siege.Load(root.Path() + "/world/siegecastle", root.Path() + "/data");
    EXPECT_EQ(ActorCacheManager::ModelNameOf(0x320065, 3), "look3");
    // Variant 6 is not listed, so the look of variant 4 is taken.
    EXPECT_EQ(ActorCacheManager::ModelNameOf(0x320065, 6), "look4");
    EXPECT_EQ(ActorCacheManager::ModelNameOf(0x320066, 1), "only1");
    // Here neither variant 2 nor variant 4 exists, and the type asked for next is not in the table
    // at all; both end at the dummy.
    EXPECT_EQ(ActorCacheManager::ModelNameOf(0x320066, 2), "DummySiegeBuilding");
    EXPECT_EQ(ActorCacheManager::ModelNameOf(0x320099, 1), "DummySiegeBuilding");
    EXPECT_EQ(ActorCacheManager::ModelNameOf(0x7ABCD, 0), std::to_string(0x7ABCD));
    // A static part asked for without a name takes its variant's look.
    ActorCacheManager cache(false);
    ActorPartRequest request = Part(0x320065);
    // Part fills in two.qbf, and a given name would win over the lookup, so it is cleared.
    request.model.clear();
    request.isStatic = true;
    request.part = 3;
    // The name is settled while the request is being made: no loader has been started here.
    EXPECT_EQ(cache.RequestPart(request)->GetRequest().model, "look3");
}

TEST_F(CacheFixture, ALoadedModelFilesItsHeaderBoxesAsTheTypeWordsCollision) {
    kit::QbfBundle boxed;
    // The header's corners are the minimum and maximum of box A, then the minimum and maximum of
    // box B, as the checks below read them back.
    const gfx::Vector3 corners[4] = {{-60, 0, -60}, {60, 180, 60}, {-40, 0, -40}, {40, 170, 40}};
    for (int i = 0; i < 4; ++i) boxed.header[i] = corners[i];
    boxed.lines = {"skeleton=two.qsf", "mesh=a.qmf", "material=skin.crf"};
    root.WriteFile("model/player/bin/boxed.qbf", boxed.Bytes());
    // The cache is not passed this database, but the boxes are filed in its registry, so it is
    // created before the first load.
    EntityTemplateDb templates(nullptr);
    ActorCacheManager cache(false);
    ActorPartRequest request = Part(0x50003, true);
    request.model = "boxed.qbf";
    ASSERT_TRUE(cache.RequestPart(request)->IsArrived());
    const CollisionInfo* info = templates.GetCollisionRegistry().Find(0x50003);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Vector3NearlyEqual(info->boxAMax, Vector3(60, 180, 60)));
    EXPECT_TRUE(Vector3NearlyEqual(info->boxBMin, Vector3(-40, 0, -40)));
    EXPECT_TRUE(Vector3NearlyEqual(info->boxBMax, Vector3(40, 170, 40)));
    // A model without boxes gets the default ones; the first filing of a type word stays.
    ASSERT_TRUE(cache.RequestPart(Part(0x50004, true))->IsArrived());
    ASSERT_NE(templates.GetCollisionRegistry().Find(0x50004), nullptr);
    EXPECT_TRUE(Vector3NearlyEqual(templates.GetCollisionRegistry().Find(0x50004)->boxBMax, Vector3(50, 200, 50)));
    // The type word 0x50003 is asked for again with the model that has no boxes. Had the second
    // filing won, box B would now reach 200 instead of 170.
    request.model = "two.qbf";
    ASSERT_TRUE(cache.RequestPart(request)->IsArrived());
    EXPECT_TRUE(Vector3NearlyEqual(templates.GetCollisionRegistry().Find(0x50003)->boxBMax, Vector3(40, 170, 40)));
}

// Blocking mode turns an ordinary queued request into one that is finished when RequestPart
// returns, though no loader is running.
TEST_F(CacheFixture, BlockingModeFilesTheInstanceBeforeTheRequestReturns) {
    ActorCacheManager cache(false);
    cache.SetBlockingMode(true);
    auto part = cache.RequestPart(Part(0x40001));
    EXPECT_TRUE(part->IsArrived());
    EXPECT_NE(cache.FindModelInstance(*part), nullptr);
    // The unblock time stays 0 while blocking lasts and is set by switching it off.
    EXPECT_EQ(cache.GetUnblockTime(), 0.0);
    cache.SetBlockingMode(false);
    EXPECT_GT(cache.GetUnblockTime(), 0.0);
    // An actor released while its request waits: the loader only touches the part it keeps.
    std::weak_ptr<ActorPart> gone;
    {
        auto waiting = cache.RequestPart(Part(0x40003));
        // Leaving the scope drops the test's own reference, so the weak pointer then shows whether
        // the queue still holds one.
        gone = waiting;
    }
    EXPECT_FALSE(gone.expired());  // held by the queued request
    cache.StartLoaders();
    // The part expires once the loader has handled the request and let go of it, which is the end
    // this test waits for.
    WaitFor([&] { return gone.expired(); });
    EXPECT_TRUE(gone.expired());
}

// With no loader started nothing leaves the ring, so exactly kRingSize requests fit and the
// following ones are refused.
TEST_F(CacheFixture, TheRingDropsThe20001stRequestAndReportsOnce) {
    kit::BugReportRecorder bugs;
    ActorCacheManager cache(false);
    ActorCacheLoader& loader = *cache.GetLoader(0);
    ActorCacheRequest request;
    request.kind = ActorCacheRequest::kReleaseModel;
    for (int i = 0; i < ActorCacheLoader::kRingSize; ++i) ASSERT_TRUE(loader.Queue(request));
    EXPECT_FALSE(loader.Queue(request));
    // The second refusal is there for the report count: two refusals must still give a single
    // report.
    EXPECT_FALSE(loader.Queue(request));
    const auto reports = bugs.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].body.find("nCount(20000) / nSize(20000)"), std::string::npos);
    EXPECT_EQ(loader.Waiting(), 20000u);
    // Drain empties the ring from the test itself, without a loader having been started.
    loader.Drain();
    EXPECT_EQ(loader.Waiting(), 0u);
}

// The transformed body wears the outfit of its level from the transformation table (levels 0-2
// here); a level without an outfit is refused and the record stays pooled.
TEST_F(CacheFixture, TransformedInstancesAreLentByKeyAndEndAfterTheirTime) {
    kit::IefSet outfit;
    outfit.groups[0].entries = {{"a.qmf", {}}};
    outfit.groups[2].entries = {{"b.qmf", {}}};
    // The one outfit is listed three times, for levels 0, 1 and 2, so level 3 is the first without
    // one.
    root.WriteFile("model/player/ief/dd.ief", kit::IefBytes("dd", {{0, {outfit, outfit, outfit}}}));
    CEquipManager equipment;
    TransformedActorInstManager manager;
    // Init answers false because its timer cannot be made, yet the pool is filled, so the test
    // drives OnTick by hand.
    EXPECT_FALSE(manager.Init(engine.root->GetRootPath()));  // no main window: no timer
    EXPECT_TRUE(reports.Any("TAIM Timer Error!"));
    ASSERT_EQ(manager.GetPoolCount(), 12u);
    // The high word 3 is the player kind and the bit 0x8000 marks the transformed state. 0x30001
    // lacks the bit and 0x48001 has kind 4, so both are refused below.
    const uint32_t player = 0x38001;
    EXPECT_FALSE(manager.Attach(0x30001, 1, 16406, 1, 10000, 1000, 0));  // not marked transformed
    EXPECT_FALSE(manager.Attach(0x48001, 1, 16406, 1, 10000, 1000, 0));  // not a player
    ASSERT_TRUE(manager.Attach(player, 1, 16406, 1, 10000, 1000, 0));
    ASSERT_TRUE(manager.Attach(player, 1, 16406, 2, 10000, 1000, 0));  // the first goes back
    // The second Attach under the same key replaces the first, so one record is lent and 11 of the
    // 12 remain.
    EXPECT_EQ(manager.GetLentCount(), 1u);
    EXPECT_EQ(manager.GetPoolCount(), 11u);
    NuvorActorInstance* lent = manager.GetInstance(player, 1);
    ASSERT_NE(lent, nullptr);
    EXPECT_GT(lent->GetModel()->GetRenderer()->GetMeshCount(), 0);
    EXPECT_EQ(manager.GetInstance(0x30001, 1), nullptr);
    EXPECT_FALSE(manager.Attach(player, 2, 16406, 7, 10000, 1000, 0));  // above the bundle's levels
    EXPECT_FALSE(manager.Attach(player, 2, 16406, 3, 10000, 1000, 0));  // no outfit of level 3
    // Both refusals must leave the pool as it was, with no record lost on the way.
    EXPECT_EQ(manager.GetPoolCount(), 11u);

    // Lent at 1000 for 10000, the record lasts 3000 longer: it is still lent at 14000 and gone at
    // 14001.
    manager.OnTick(1000 + 13000);
    EXPECT_EQ(manager.GetLentCount(), 1u);
    manager.OnTick(1000 + 13001);
    EXPECT_EQ(manager.GetLentCount(), 0u);
    EXPECT_EQ(manager.GetPoolCount(), 12u);

    // Lending past the pool grows it by three; an idle pool over twelve frees one record a minute.
    for (uint32_t id = 1; id <= 13; ++id) ASSERT_TRUE(manager.Attach(player, id, 16425, 1, 100000, 0, 0));
    // The thirteenth loan finds the pool of twelve empty. Afterwards 13 lent and 3 pooled records
    // make 16, the count seen once all are released.
    EXPECT_EQ(manager.GetPoolCount(), 3u);
    manager.ReleaseAll();
    EXPECT_EQ(manager.GetPoolCount(), 16u);
    // The time passed is 0 on each tick, so calls are counted and not the clock: 19 ticks free
    // nothing and the twentieth frees one record.
    for (int tick = 0; tick < 19; ++tick) manager.OnTick(0);
    EXPECT_EQ(manager.GetPoolCount(), 16u);
    manager.OnTick(0);
    EXPECT_EQ(manager.GetPoolCount(), 15u);
    EXPECT_EQ(manager.GetPool().front()->start, 0u);  // the counters start again
}

TEST_F(CacheFixture, AnActorLoadsOnceItsPartsArriveAndPlaysByAnimationNumber) {
    kit::BugReportRecorder bugs;
    CAniNameTable names;
    names.Add(5000, "SWING");
    // The table is global and this one lives on the test's stack, so the previous table is put
    // back before the test ends. The inner block makes sure that the actor and the cache are gone
    // by then.
    CAniNameTable* previous = GetAniNameTable();
    SetAniNameTable(&names);
    {
        ActorCacheManager cache(false);
        CDynamicActor actor(nullptr, nullptr);
        actor.AddPart(cache.RequestPart(Part(0x40001)));
        EXPECT_FALSE(actor.IsLoaded());
        // Refused while parts are missing; the same call succeeds once the actor is loaded.
        EXPECT_FALSE(actor.SetAnimation(5000, true, 0));
        cache.StartLoaders();
        WaitFor([&] { return actor.AllPartsArrived(); });
        // This call is more than a query: it completes the actor, so it has to come before the
        // instance and its mixer are looked at.
        ASSERT_TRUE(actor.IsLoaded());
        NuvorActorInstance* instance = actor.GetActorInstance();
        ASSERT_NE(instance, nullptr);
        EXPECT_TRUE(instance->IsMixerOn());  // switched on by the call that saw the last part

        EXPECT_TRUE(actor.SetAnimation(5000, true, 0));
        EXPECT_FALSE(actor.SetAnimation(5000, true, 0));  // a looping play is not restarted
        // Looping, it reports the end of every round of its one second.
        const std::pair<float, int> rounds[] = {{0.5f, 0}, {0.6f, 1}, {0.5f, 0}, {0.5f, 1}};
        // The steps add up to 0.5, 1.1, 1.6 and 2.1 seconds, so the ends at 1 and 2 fall in the
        // second and fourth step.
        for (const auto& [seconds, ended] : rounds) EXPECT_EQ(actor.Advance(seconds, 1.0f), ended) << seconds;
        // An empty list here shows that the reports counted below come from the unknown number 9.
        EXPECT_TRUE(bugs.Reports().empty());
        EXPECT_TRUE(actor.SetAnimation(9, false, 0));     // not in the model: reported, still asked
        // A missing animation is reported on each request, so this repeat brings the count to two.
        EXPECT_TRUE(actor.SetAnimation(9, false, 0));
        size_t missing = 0;
        for (const auto& report : bugs.Reports()) missing += report.subject == "ani missing report" ? 1 : 0;
        EXPECT_EQ(missing, 2u);
        // The instance animates: the swing plays once and ends.
        EXPECT_TRUE(actor.SetAnimation(5000, false, 0));
        EXPECT_EQ(actor.Advance(0.5f, 1.0f), 0);
        // The total is now 1.1 seconds, past the one second of the swing.
        EXPECT_EQ(actor.Advance(0.6f, 1.0f), 1);
    }
    SetAniNameTable(previous);
}

// The upper-body animation plays over the running one, with the spine pitched by its angle; -1
// ends it and straightens the spine.
TEST_F(CacheFixture, AnUpperBodyAnimationPlaysOverTheRunningOneWithTheSpinePitched) {
    // A second copy of the model with its bone named "Bip01 Spine1" goes into a folder of its own,
    // since the pitch is applied to the bone of that name.
    for (const auto& [path, bytes] : kit::TwoBoneModelFiles("Bip01 Spine1")) root.WriteFile("model/spine/" + path, bytes);
    CAniNameTable names;
    names.Add(5000, "SWING");
    names.Add(5001, "LIFT");
    CAniNameTable* previous = GetAniNameTable();
    SetAniNameTable(&names);
    {
        ActorCacheManager cache(false);
        CDynamicActor actor(nullptr, nullptr);
        ActorPartRequest request = Part(0x40001);
        // Swaps the trailing "player" of the prepared path for "spine" and keeps the backslashes.
        request.folder = folder.substr(0, folder.size() - std::string("player").size()) + "spine";
        actor.AddPart(cache.RequestPart(request));
        actor.SetUpperBodyAnimation(5001, 30.0f);  // not loaded yet: nothing
        EXPECT_EQ(actor.GetUpperBodyAnimation(), -1);
        cache.StartLoaders();
        WaitFor([&] { return actor.AllPartsArrived(); });
        ASSERT_TRUE(actor.IsLoaded());
        NuvorActorInstance* instance = actor.GetActorInstance();
        ASSERT_NE(instance, nullptr);
        NuvorAnimationController& mixer = *instance->GetModel()->GetMixer();
        NuvorBone& spine = *instance->GetModel()->GetSkeleton()->GetBoneByName("Bip01 Spine1");
        ASSERT_TRUE(actor.SetAnimation(5000, true, 0));
        mixer.AdvanceTime(1.0, false);  // whatever played before has faded out and gone
        mixer.AdvanceTime(0.0, false);
        // Lists the kinds of the mixer's states in their order, so that one comparison checks both
        // their number and their roles.
        const auto kinds = [&] {
            std::vector<int32_t> k;
            for (const AnimationState* state : mixer.GetStates()) k.push_back(state->kind);
            return k;
        };

        actor.SetUpperBodyAnimation(5001, 30.0f);
        mixer.AdvanceTime(0.0, false);
        EXPECT_EQ(actor.GetUpperBodyAnimation(), 5001);
        EXPECT_EQ(kinds(), (std::vector<int32_t>{1, 2}));  // the swing keeps the upper body, lift plays below
        // The state added last is the lift, and it runs at 0.8 of normal speed.
        EXPECT_NEAR(mixer.GetStates().back()->speed, 0.8f, 1e-6f);
        ASSERT_TRUE(spine.HasExtraRotation());
        // A rotation quaternion holds half the angle: 30 degrees about x give x = sin 15 = 0.2588
        // and w = cos 15 = 0.9659. The factor turns degrees into radians.
        EXPECT_NEAR(spine.GetExtraRotation().x, std::sin(15.0f * 0.017453292f), 1e-5f);
        EXPECT_NEAR(spine.GetExtraRotation().w, std::cos(15.0f * 0.017453292f), 1e-5f);
        // The same number again is not restarted, whatever its angle.
        actor.SetUpperBodyAnimation(5001, 0.0f);
        // Had the repeated number been taken up, its angle of 0 would have straightened the spine.
        EXPECT_TRUE(spine.HasExtraRotation());
        EXPECT_EQ(mixer.GetStates().size(), 2u);

        actor.SetUpperBodyAnimation(-1, 0.0f);
        EXPECT_EQ(actor.GetUpperBodyAnimation(), -1);
        EXPECT_FALSE(spine.HasExtraRotation());
        // With the lift gone the swing is alone again and returns to kind 0.
        EXPECT_EQ(kinds(), (std::vector<int32_t>{0}));
        // Another number at angle 0 plays with the spine straight.
        actor.SetUpperBodyAnimation(5001, 0.0f);
        mixer.AdvanceTime(0.0, false);
        EXPECT_EQ(kinds(), (std::vector<int32_t>{1, 2}));
        EXPECT_FALSE(spine.HasExtraRotation());
    }
    SetAniNameTable(previous);
}

// The start-up preload of mount models also makes their textures resident, the ones the drawing
// reads beyond the diffuse map included, and leaves every reference count as it was.
TEST_F(CacheFixture, PreloadedMountModelsHaveTheTexturesOfTheirMeshesResident) {
    for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) root.WriteFile("model/monster/" + path, bytes);
    kit::MaterialFileSpec skin;
    skin.name = "skin";
    skin.maps = {{1, "skin.qtx"}, {5, "glow.qtx"}};  // a diffuse and a self-illumination map
    // Written after the model's own files, so this material with two maps is the one the loader
    // finds.
    root.WriteFile("model/monster/Material/skin.crf", skin.Bytes());
    for (const char* picture : {"skin.qtx", "glow.qtx"})
        root.WriteFile(std::string("model/monster/texture/") + picture, kit::QtxFile(kit::DdsDesc{}));
    // The folder does not exist, so the mount inserted below is the only script the preload can
    // come across.
    EntityScriptManager scripts("/nonexistent-entity-tables");
    auto mount = std::make_unique<CVehicleAsItemScript>();
    mount->TypeWord = 0x4F0001;
    mount->VehicleKind = 3;
    mount->FileName = "two.qbf";
    // The manager takes ownership; the local pointer is empty from here on.
    scripts.Insert(std::move(mount));
    std::string rootPath = root.Path();
    for (char& c : rootPath)
        if (c == '/') c = '\\';

    ActorCacheManager cache(false);
    cache.PreloadMountModels(rootPath);
    cache.StartLoaders();
    WaitFor([&] { return cache.Loaded() == 1; });
    ASSERT_EQ(cache.Loaded(), 1u);
    ActorCacheEntry* entry = cache.FindModelCore("two.qbf");
    ASSERT_NE(entry, nullptr);
    NuvorActorInstance* instance;
    {
        // The loader thread is still running, so the entry's instances are read under its lock.
        std::lock_guard<std::mutex> lock(entry->lock);
        ASSERT_EQ(entry->instances.size(), 1u);
        // Only a plain pointer is taken; the entry keeps owning the instance, which stays usable
        // while the cache holds it.
        instance = entry->instances.begin()->second.get();
    }
    NuvorRenderer& renderer = *instance->GetModel()->GetRenderer();
    ASSERT_GT(renderer.GetMeshCount(), 0);
    const NuvorRenderRecord* record = renderer.GetMeshes()[0]->GetSubmesh(0)->GetRenderRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_FALSE(record->fourth.IsNull());
    // The fourth handle of the record is the glow map, the texture that a preload of the diffuse
    // map alone would leave out.
    NuvorBaseResource* glow = NuvorResourceManager::GetInstance()->FindResource(record->fourth);
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->IsEmpty());
    // Resident but unreferenced: the preload has given back whatever it held.
    EXPECT_EQ(glow->GetRefCount(), 0);
}

TEST_F(CacheFixture, AnArrivingModelStartsTheAnimationOfItsOwnersKindAndState) {
    CAniNameTable names;
    // All numbers share one animation name, so the cases can be told apart only by the number the
    // actor reports.
    for (int number : {0, 1, 131, 136, 139, 140, 600, 625}) names.Add(number, "SWING");
    CAniNameTable* previous = GetAniNameTable();
    SetAniNameTable(&names);
    struct Case {
        uint32_t type, state;
        int number;
    };
    // The state alone does not decide: 0x60006 gives 131 for type 0x30180 but 0 for 0x40001. The
    // number 137 is not in the name table, and the actor is still expected to report it.
    const Case cases[] = {
        {0x30180, 0x60006, 131}, {0x30180, 0x80002, 139}, {0x30180, 0x60007, 600}, {0x30180, 0x6000D, 625},
        {0x30180, 0xD0005, 137}, {0x40001, 0x60005, 1},   {0x40001, 0x60006, 0},   {0x310001, 0xD0001, 136},
    };
    {
        ActorCacheManager cache(false);
        cache.StartLoaders();
        for (const Case& c : cases) {
            // Declared before the actor that points to it, so it is destroyed after the actor.
            EntityObjectClass owner;
            owner.key = EntityKey(c.type, 1);
            owner.categoryMask = kCategoryStateAnimation;
            owner.currentState = StateId{c.state};
            CDynamicActor actor(&owner, nullptr);
            actor.AddPart(cache.RequestPart(Part(c.type)));
            WaitFor([&] { return actor.AllPartsArrived(); });
            // The starting animation is chosen when the loaded actor is completed, so this check
            // has to precede reading the number.
            ASSERT_TRUE(actor.IsLoaded());
            EXPECT_EQ(actor.GetAnimation(), c.number) << std::hex << c.type << " in " << c.state;
        }
    }
    SetAniNameTable(previous);
}

TEST_F(CacheFixture, SnapshotsShowOnlyTheThreePreviewTargets) {
    CSnapShot snapshots;
    NuvorTexture2 image;
    // The targets are 0 to 2; 3 and -1 are the nearest values outside on either side.
    EXPECT_FALSE(snapshots.AttachTexture(3, &image));
    EXPECT_FALSE(snapshots.AttachTexture(-1, &image));
    // A refused index must leave the image without a texture.
    EXPECT_EQ(image.GetTexture(), nullptr);
    ASSERT_TRUE(snapshots.AttachTexture(1, &image));
    // The image shows the render target itself, the same pointer and not a copy.
    EXPECT_EQ(image.GetTexture(), engine.root->GetMainRender()->GetPreviewTexture(1));
    EXPECT_EQ(image.GetWidth(), 256);
    // Without an entity nothing is drawn and the camera is untouched.
    const gfx::Vector3 eye = engine.Camera().GetPosition();
    // With a null entity the call has to return before it moves the camera, so the position is
    // compared for exact equality.
    snapshots.RenderEntity(1, nullptr, 1, 2, 3, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(snapshots.IsReady());
    EXPECT_EQ(engine.Camera().GetPosition(), eye);
}

}  // namespace
