/*
 * Drives the resource manager with scripted resources, so that byte totals, reference counts,
 * unload order and failed loads can be checked exactly. A handle's category decides which group's
 * total, budget and dirty flag a call touches. Trim passes walk a group from a saved cursor and
 * unload what nobody references, while the frame cache holds one reference per entry until its
 * trim gives them back. The fixture uses the smallest accepted budgets, so a few MiB put a group
 * over its limit. The remaining tests cover start-up and shutdown, the object pools, the listed
 * names and use from several threads.
 */
#include "EngineLib/Src/actor/NuvorResourceManager.h"

#include "EngineLib/Src/actor/NuvorResFactory.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sizes and budgets are given in bytes, so 20 * kMB is 20971520.
constexpr uint32_t kMB = 1048576;

// A resource whose loading the test scripts: it is loaded or empty, its reloads succeed or fail.
class ScriptedResource : public NuvorBaseResource {
public:
    explicit ScriptedResource(uint32_t size, bool loaded = true, std::vector<int>* unloadLog = nullptr, int id = 0)
        : m_loaded(loaded), m_unloadLog(unloadLog), m_id(id) {
        SetSize(size);
        // The report of a failed load quotes this path, and a test below matches that text
        // exactly.
        m_path = "model\\scripted.qsf";
    }
    bool Recreate() override {
        ++recreates;
        // An empty script means success. Otherwise each call uses up one result from the front, so
        // {false, true} fails once and then loads.
        if (recreateResults.empty()) return m_loaded = true;
        const bool ok = recreateResults.front();
        recreateResults.erase(recreateResults.begin());
        return m_loaded = ok;
    }
    void UnloadLocked() override {
        // The lock is recursive, so a thread that already holds it can call in without blocking
        // itself.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        Drop();
    }
    void ReleaseLocked() override {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Counted apart from UnloadLocked, so a test can tell a release from a plain unload.
        ++releases;
        Drop();
    }
    bool IsEmpty() override {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return !m_loaded;
    }
    // Only counts the call; the object is not deleted here.
    void Destroy() override { ++destroys; }

    int recreates = 0, releases = 0, destroys = 0;
    std::vector<bool> recreateResults;

private:
    void Drop() {
        // An id is logged only when loaded data is really dropped, so dropping an empty resource
        // adds no entry to the unload order.
        if (m_loaded && m_unloadLog) m_unloadLog->push_back(m_id);
        m_loaded = false;
    }
    bool m_loaded;
    std::vector<int>* m_unloadLog;
    int m_id;
};

struct ManagerFixture : ::testing::Test {
    kit::EngineReportRecorder reports;
    NuvorResourceManager manager;
    NuvorEngineLog log;

    // These are the lowest budgets the manager accepts; one byte less in any of them ends the
    // process.
    void SetUp() override { manager.SetMemoryBudgets(20 * kMB, 30 * kMB, 10 * kMB, 10 * kMB); }
    ScriptedResource* Add(uint32_t category, uint32_t serial, uint32_t size, bool loaded = true,
                          std::vector<int>* unloadLog = nullptr, int id = 0) {
        // The tests never delete these objects themselves: once registered, they are left to the
        // manager.
        auto* r = new ScriptedResource(size, loaded, unloadLog, id);
        EXPECT_TRUE(manager.RegisterResource(ResHandle(category << 16 | 10, serial), r));
        return r;
    }
};

TEST(ResHandle, NullHandleAndOrder) {
    const ResHandle null;
    EXPECT_EQ(null.word1, 0x0FFFFFFFu);
    EXPECT_EQ(null.word2, 0xFFFFFFFFu);
    EXPECT_TRUE(null.IsNull());
    // Both words must match the null pattern. Here word 2 is one lower, so the handle counts as a
    // real one.
    EXPECT_FALSE(ResHandle(0x0FFFFFFF, 0xFFFFFFFE).IsNull());
    // Word 1 first, then word 2, both unsigned.
    EXPECT_LT(ResHandle(0x00320000, 0xFFFFFFFF), ResHandle(0x00320001, 0));
    EXPECT_LT(ResHandle(0x00320000, 1), ResHandle(0x00320000, 0x80000000u));
    // 0x0032000A splits into 0x0032, which is 50, and 0x000A, which is 10.
    EXPECT_EQ(ResHandle(0x0032000A, 5).Category(), 50u);
    EXPECT_EQ(ResHandle(0x0032000A, 5).Kind(), 10u);
    // A resource holds no handle until it is registered.
    struct Bare : ScriptedResource {
        Bare() : ScriptedResource(1) {}
    } bare;
    EXPECT_EQ(bare.GetHandle(), ResHandle(0xFFFFFFFF, 0xFFFFFFFF));
}

TEST_F(ManagerFixture, DuplicateRegistrationIsRefusedAndReported) {
    ScriptedResource* first = Add(10, 7, 100);
    // The refused object lives on the stack, so a manager that kept it after the refusal would be
    // left with a dangling pointer.
    ScriptedResource second(100);
    EXPECT_FALSE(manager.RegisterResource(ResHandle(10 << 16 | 10, 7), &second));
    EXPECT_TRUE(reports.Any("Duplicate ResHandle!"));
    EXPECT_EQ(manager.FindResource(ResHandle(10 << 16 | 10, 7)), first);
}

TEST_F(ManagerFixture, CountedRegistrationAddsTwiceTheSizeToTheCommonTotal) {
    Add(10, 1, 1000);
    // The common group counts 1000 bytes as 2000, and the common budget is compared with this
    // doubled figure. Tests that fill the group must allow for it.
    EXPECT_EQ(manager.GetCommonTotal(), 2000u);
    auto* uncounted = new ScriptedResource(500);
    manager.RegisterResourceUncounted(ResHandle(30 << 16 | 10, 1), uncounted);
    EXPECT_EQ(manager.GetCommonTotal(), 2000u);
    // Category 60 belongs to the sound group, where the size is counted once.
    Add(60, 1, 300);
    EXPECT_EQ(manager.GetSoundTotal(), 300u);
}

TEST_F(ManagerFixture, LoadResourceOfALoadedResourceStampsAndAddsAReferenceWithoutReading) {
    ScriptedResource* r = Add(10, 1, 100);
    EXPECT_EQ(manager.LoadResource(ResHandle(10 << 16 | 10, 1)), r);
    EXPECT_EQ(r->recreates, 0);
    EXPECT_EQ(r->GetRefCount(), 1);
    EXPECT_GT(r->GetLastUse(), 0);
    // An unregistered handle gives null, and there is no reference to give back.
    EXPECT_EQ(manager.LoadResource(ResHandle(10 << 16 | 10, 99)), nullptr);
}

TEST_F(ManagerFixture, ALoadThatFailsTwiceIsReportedAndReturnsTheEmptyResourceWithAReference) {
    ScriptedResource* r = Add(10, 1, 100, false);
    // One load makes two attempts, so both must fail for the load to fail.
    r->recreateResults = {false, false};
    const uint32_t before = manager.GetCommonTotal();
    EXPECT_EQ(manager.LoadResource(ResHandle(10 << 16 | 10, 1)), r);
    EXPECT_EQ(r->recreates, 2);
    EXPECT_TRUE(r->IsEmpty());
    // The caller gets a reference even when the resource stayed empty, so it must release it as
    // after a good load.
    EXPECT_EQ(r->GetRefCount(), 1);
    EXPECT_EQ(manager.GetCommonTotal(), before);
    // The report shows a count of 0 because it is written before the reference is added.
    EXPECT_TRUE(reports.Any("retry res  failed [path:model\\scripted.qsf][ResCnt:0][Size:100]"));

    // A first failure is retried after the group's purge; the second attempt counts the size.
    ScriptedResource* other = Add(10, 2, 100, false);
    other->recreateResults = {false, true};
    manager.LoadResource(ResHandle(10 << 16 | 10, 2));
    EXPECT_FALSE(other->IsEmpty());
    // From the earlier reading to here the total rises by 200, twice the size of this resource, so
    // the registration and the retried load together must not count it two times over.
    EXPECT_EQ(manager.GetCommonTotal(), before + 200);
}

TEST_F(ManagerFixture, ReleaseGivesBackAReferenceAndMarksItsGroup) {
    ScriptedResource* material = Add(40, 1, 10);
    ScriptedResource* sample = Add(60, 1, 10);
    ScriptedResource* music = Add(70, 1, 10);
    for (ScriptedResource* r : {material, sample, music}) r->AddRef();
    // Both groups over budget with nothing unreferenced: their passes clear the flags.
    Add(10, 99, 11 * kMB)->AddRef();
    // 11 MiB exceeds the sound budget of 10 MiB, and in the common group it counts as 22 MiB
    // against 20. All resources are referenced, so both trims free nothing, return false and clear
    // their flags.
    Add(60, 99, 11 * kMB)->AddRef();
    EXPECT_FALSE(manager.TrimCommon());
    EXPECT_FALSE(manager.TrimSounds());
    ASSERT_FALSE(manager.IsDirty(NuvorResourceManager::kCommon));
    ASSERT_FALSE(manager.IsDirty(NuvorResourceManager::kSound));
    // The result is the number of references left. Category 40 marks the common group and must
    // leave the sound flag alone.
    ASSERT_EQ(manager.ReleaseResource(ResHandle(40 << 16 | 10, 1)), 0);
    EXPECT_TRUE(manager.IsDirty(NuvorResourceManager::kCommon));
    EXPECT_FALSE(manager.IsDirty(NuvorResourceManager::kSound));
    // Category 70 shares the sound group with category 60, so releasing the music marks that
    // group.
    EXPECT_EQ(manager.ReleaseResource(ResHandle(70 << 16 | 10, 1)), 0);
    EXPECT_TRUE(manager.IsDirty(NuvorResourceManager::kSound));
    EXPECT_EQ(manager.ReleaseResourceByObject(sample), 0);
    // An unregistered handle or a null object gives -1, which cannot be mistaken for a count of 0.
    EXPECT_EQ(manager.ReleaseResource(ResHandle(40 << 16 | 10, 2)), -1);
    EXPECT_EQ(manager.ReleaseResourceByObject(nullptr), -1);
}

TEST_F(ManagerFixture, OnlyAnUnreferencedResourceIsRemoved) {
    ScriptedResource* r = Add(10, 1, 1000);
    r->AddRef();
    // The refusal must change nothing: the resource stays registered and its 2000 bytes stay in
    // the total.
    EXPECT_FALSE(manager.RemoveResource(ResHandle(10 << 16 | 10, 1)));
    EXPECT_EQ(manager.FindResource(ResHandle(10 << 16 | 10, 1)), r);
    EXPECT_EQ(manager.GetCommonTotal(), 2000u);
    r->ReleaseRef();
    EXPECT_TRUE(manager.RemoveResource(ResHandle(10 << 16 | 10, 1)));
    EXPECT_EQ(manager.FindResource(ResHandle(10 << 16 | 10, 1)), nullptr);
    // Removal takes off the same doubled size that registration added, so the total returns to
    // zero.
    EXPECT_EQ(manager.GetCommonTotal(), 0u);
    EXPECT_FALSE(manager.RemoveResource(ResHandle(10 << 16 | 10, 1)));
}

TEST_F(ManagerFixture, FirstCommonPassUnloadsTenThousandOldestFirstAndKeepsItsCursor) {
    std::vector<int> unloaded;
    std::vector<ScriptedResource*> all;
    for (uint32_t i = 0; i < 30000; ++i) {
        all.push_back(Add(10, i, 1000, true, &unloaded, int(i)));
        // Later entries were used earlier: the pass must reorder by last use.
        all.back()->SetLastUse(int32_t(100000 - i));
    }
    EXPECT_TRUE(manager.TrimCommon());
    // The group holds 60000000 counted bytes against a budget of 20971520. The pass gathers the
    // first 10000 in handle order and sorts only those, so it does not look for the oldest of all
    // 30000.
    ASSERT_EQ(unloaded.size(), 10000u);
    EXPECT_EQ(unloaded.front(), 9999);
    EXPECT_EQ(unloaded.back(), 0);
    EXPECT_EQ(manager.GetTrimCursor(NuvorResourceManager::kCommon), ResHandle(10 << 16 | 10, 9999));
    EXPECT_TRUE(manager.IsDirty(NuvorResourceManager::kCommon));
    // 10000 resources at 2000 counted bytes each leave 40000000, which is still over budget, so
    // the flag stays set for the next pass.
    EXPECT_EQ(manager.GetCommonTotal(), 40000000u);
    // The next pass goes on from the cursor.
    EXPECT_TRUE(manager.TrimCommon());
    EXPECT_EQ(unloaded.size(), 20000u);
    EXPECT_TRUE(all[19999]->IsEmpty());
    // Freeing 9515 resources would already have reached the budget, but the pass unloads its full
    // 10000, up to serial 19999, and leaves 20000 loaded.
    EXPECT_FALSE(all[20000]->IsEmpty());
}

TEST_F(ManagerFixture, PassesStopAtTheirScanLimitAndClearTheFlagWhenTheyFindTooLittle) {
    // 25000 referenced resources over budget: a pass visits 20000 and stops before the next.
    for (uint32_t i = 0; i < 25000; ++i) Add(10, i, 1000)->AddRef();
    EXPECT_FALSE(manager.TrimCommon());
    // Serials 0 to 19999 were visited, so the cursor rests on the first one not looked at. When
    // the unload limit ends a pass, as in the test before, it rests on the last one gathered.
    EXPECT_EQ(manager.GetTrimCursor(NuvorResourceManager::kCommon), ResHandle(10 << 16 | 10, 20000));
    EXPECT_FALSE(manager.IsDirty(NuvorResourceManager::kCommon));
    // No further scan until a reference of the group is given back.
    EXPECT_TRUE(manager.TrimCommon());
}

TEST_F(ManagerFixture, AGroupAtItsBudgetIsNotTrimmed) {
    std::vector<int> unloaded;
    // 20 MiB budget, counted twice: 10 MiB of resources is exactly the budget.
    for (uint32_t i = 0; i < 10; ++i) Add(10, i, kMB, true, &unloaded, int(i));
    // The comparison is strict: a total equal to the budget is left alone.
    EXPECT_TRUE(manager.TrimCommon());
    EXPECT_TRUE(unloaded.empty());
    // One more byte counts as two and puts the group over its budget, so the next pass has to
    // unload something.
    Add(10, 10, 1, true, &unloaded, 10);
    manager.TrimCommon();
    EXPECT_FALSE(unloaded.empty());
}

TEST_F(ManagerFixture, UnloadOrderIsEarliestLastUseFirst) {
    std::vector<int> unloaded;
    // Handle order and age are opposed here: serial 1 was used last. Together the two count as 24
    // MiB against 20, and both go, although dropping the older one alone would leave 12 MiB.
    Add(10, 1, 6 * kMB, true, &unloaded, 100)->SetLastUse(100);
    Add(10, 2, 6 * kMB, true, &unloaded, 50)->SetLastUse(50);
    manager.TrimCommon();
    EXPECT_EQ(unloaded, (std::vector<int>{50, 100}));
    EXPECT_FALSE(reports.Any("Resource Too Big!"));
}

TEST_F(ManagerFixture, PurgeStopsAfterTwoHundredAndOne) {
    std::vector<ScriptedResource*> all;
    for (uint32_t i = 0; i < 300; ++i) all.push_back(Add(10, i, 1000));
    manager.PurgeCategory(10, NuvorResourceManager::kRetryPurgeBytes);
    int released = 0;
    for (ScriptedResource* r : all) released += r->releases;
    // The 300 small resources do not reach the byte goal first, so the count limit ends the purge.
    // 99 resources remain, at 2000 counted bytes each.
    EXPECT_EQ(released, 201);
    EXPECT_EQ(manager.GetCommonTotal(), 99u * 2000u);
}

TEST_F(ManagerFixture, FrameCacheAHoldsOneReferencePerEntryUntilItGrowsPastHalfTheTextureBudget) {
    ScriptedResource* r = Add(10, 1, 15 * kMB);
    EXPECT_EQ(manager.GetResource(ResHandle(10 << 16 | 10, 1)), r);
    // The second request is answered from the cache and adds no further reference.
    EXPECT_EQ(manager.GetResource(ResHandle(10 << 16 | 10, 1)), r);
    EXPECT_EQ(r->GetRefCount(), 1);
    // Exactly half the 30 MiB texture budget: kept.
    manager.TrimFrameCaches();
    EXPECT_EQ(manager.GetCacheSize(0), 1u);
    // One byte more makes 15 MiB plus 1, which is over the limit. The trim then empties the whole
    // cache instead of dropping single entries.
    Add(10, 2, 1);
    manager.GetResource(ResHandle(10 << 16 | 10, 2));
    manager.TrimFrameCaches();
    EXPECT_EQ(manager.GetCacheSize(0), 0u);
    EXPECT_EQ(r->GetRefCount(), 0);
    EXPECT_EQ(manager.GetResource(ResHandle(10 << 16 | 10, 3)), nullptr);
}

// A frame that asks for hundreds of pictures: each handle finds its own resource again, however many
// came between (the cache's table grows as it fills), holding one reference, and the trim gives every
// one back.
TEST_F(ManagerFixture, FrameCacheAFindsEachOfHundredsOfResourcesAndTheTrimGivesEveryOneBack) {
    std::vector<ScriptedResource*> added;
    // Multiplying by 7919 spreads the serials out, so the lookup cannot depend on neighbouring
    // numbers. None of the products equals serial 1, which is used further down.
    for (uint32_t serial = 1; serial <= 300; ++serial) added.push_back(Add(10, serial * 7919u, 1));
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t i = 0; i < added.size(); ++i)
            ASSERT_EQ(manager.GetResource(ResHandle(10 << 16 | 10, (i + 1) * 7919u)), added[i]) << i;
    EXPECT_EQ(manager.GetCacheSize(0), 300u);
    for (ScriptedResource* r : added) EXPECT_EQ(r->GetRefCount(), 1);
    // 16 MiB alone is more than half the texture budget, which forces the trim to empty the cache.
    Add(10, 1, 16 * kMB);
    manager.GetResource(ResHandle(10 << 16 | 10, 1));
    manager.TrimFrameCaches();
    EXPECT_EQ(manager.GetCacheSize(0), 0u);
    for (ScriptedResource* r : added) EXPECT_EQ(r->GetRefCount(), 0);
    // An emptied cache is filled again from the registry, so the handle still finds its resource.
    EXPECT_EQ(manager.GetResource(ResHandle(10 << 16 | 10, 7919u)), added[0]);
}

TEST(ResourceBudgets, MinimumsAreAcceptedAndOneByteLessEndsTheProcessWithTheGroupsMessage) {
    kit::MessageBoxRecorder boxes;
    // Turns the end of the process into an exception, so the test can check the exit code and
    // carry on.
    kit::ExitTrap trap;
    {
        // The inner block destroys this manager before the loop below creates its own.
        NuvorResourceManager manager;
        EXPECT_TRUE(manager.SetMemoryBudgets(20971520, 31457280, 10485760, 10485760));
        EXPECT_NE(manager.GetFactory(), nullptr);
    }
    // Each row lowers one budget by a single byte and leaves the others at their minimum, so the
    // message shows which check failed. The texts are compared exactly, including the double space
    // in the vertex message.
    const struct {
        uint32_t common, texture, vertex, sound;
        const char* text;
    } cases[] = {
        {20971519, 31457280, 10485760, 10485760, "common memory buffer > 20 mega"},
        {20971520, 31457279, 10485760, 10485760, "texture buffer > 30 mega"},
        {20971520, 31457280, 10485759, 10485760, "vertex buffer  > 10 mega"},
        {20971520, 31457280, 10485760, 10485759, "sound memory buffer > 10 mega"},
    };
    for (const auto& c : cases) {
        NuvorResourceManager manager;
        try {
            manager.SetMemoryBudgets(c.common, c.texture, c.vertex, c.sound);
            // Reached only if the call returned, meaning that a budget below the minimum was
            // accepted.
            ADD_FAILURE() << c.text;
        } catch (const kit::ExitTrap::Exited& e) {
            EXPECT_EQ(e.code, 0);
        }
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(boxes.Boxes().back().text, c.text);
        EXPECT_EQ(boxes.Boxes().back().caption, "");
        // The budgets are checked before the factory is made, so a refused set leaves none behind.
        EXPECT_EQ(manager.GetFactory(), nullptr);
    }
}

// The engine root makes the manager with its pools, budgets and factory at start-up, ages its
// frame caches every frame and deletes it at shutdown.
TEST(ResourceManagerInEngine, CreatedWithTheEngineAgedEachFrameAndDeletedAtShutdown) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetFactory(), nullptr);
    EXPECT_EQ(manager->GetBudget(NuvorResourceManager::kCommon), 60u << 20);
    EXPECT_EQ(manager->GetBudget(NuvorResourceManager::kTexture), 80u << 20);
    EXPECT_EQ(manager->GetBudget(NuvorResourceManager::kMesh), 60u << 20);
    EXPECT_EQ(manager->GetBudget(NuvorResourceManager::kSound), 25u << 20);
    EXPECT_EQ(manager->GetTexturePool().GetFreeCount(), 1000u);

    // The engine's texture budget is 80 MiB, so the frame cache may hold 40. A single resource of
    // 41 MiB makes the next trim empty it.
    auto* big = new ScriptedResource(41 * kMB);
    manager->RegisterResourceUncounted(ResHandle(10 << 16 | 10, 1), big);
    manager->GetResource(ResHandle(10 << 16 | 10, 1));
    EXPECT_EQ(big->GetRefCount(), 1);
    // Finishing a frame runs the trim, which gives back the reference taken by GetResource above.
    engine.root->FlushFrame(true);
    EXPECT_EQ(big->GetRefCount(), 0);
    EXPECT_EQ(manager->GetCacheSize(0), 0u);

    engine.root->Shutdown();
    EXPECT_FALSE(NuvorResourceManager::HasInstance());
}

TEST(ResourcePools, TheFourteenPoolsStartFullAndTheTexturePoolGrowsByTwoHundred) {
    NuvorResourceManager manager;
    EXPECT_EQ(manager.GetTexturePool().GetFreeCount(), 1000u);
    EXPECT_EQ(manager.GetBonePool().GetFreeCount(), 3000u);
    EXPECT_EQ(manager.GetSubmeshPool().GetFreeCount(), 4000u);
    EXPECT_EQ(manager.GetAnimationControllerPool().GetFreeCount(), 200u);
    std::vector<NuvorTexture2*> taken;
    for (int i = 0; i < 1001; ++i) taken.push_back(manager.GetTexturePool().Alloc());
    // The first 1000 takes use up the initial stock. The next one adds 200 and takes one of them,
    // leaving 199.
    EXPECT_EQ(manager.GetTexturePool().GetFreeCount(), 199u);
    for (NuvorTexture2* t : taken) delete t;
}

// A crowd's bones given back: the pool keeps a few figures' worth and frees the rest, whose
// pages the crowd's heap could not return otherwise.
TEST(ResourcePools, ACrowdsPerFigureObjectsGoBackBeyondAFewFiguresWorth) {
    NuvorResourceManager manager;
    PoolTemplateClass<NuvorBone>& bones = manager.GetBonePool();
    std::vector<NuvorBone*> crowd;
    // 3000 at the start and ten refills of 200 make exactly 5000, so nothing is left over to blur
    // the count after the return.
    for (int i = 0; i < 5000; ++i) crowd.push_back(bones.Alloc());
    EXPECT_EQ(bones.GetFreeCount(), 0u);
    bones.FreeMany(crowd.data(), crowd.size());
    EXPECT_EQ(bones.GetFreeCount(), NuvorResourceManager::kKeptFigures * 32);
    // What is kept is handed out again.
    NuvorBone* again = bones.Alloc();
    // Many pointers in this list may refer to bones already deleted, so they are compared by
    // address and never followed.
    EXPECT_TRUE(std::find(crowd.begin(), crowd.end(), again) != crowd.end());
    bones.Free(again);
}

TEST(ResourceNames, ListThreeIsExactAndCaseSensitive) {
    {
        NuvorResourceManager manager;
        // The name goes into list 3, so the same name is not found in list 0. The lists are static
        // and can be asked without a manager object.
        NuvorResourceManager::AddListedName("Body01.qmf");
        EXPECT_TRUE(NuvorResourceManager::IsListedName(3, "Body01.qmf"));
        EXPECT_FALSE(NuvorResourceManager::IsListedName(3, "body01.qmf"));
        EXPECT_FALSE(NuvorResourceManager::IsListedName(0, "Body01.qmf"));
    }
    // The manager empties the lists when it goes.
    EXPECT_FALSE(NuvorResourceManager::IsListedName(3, "Body01.qmf"));
}

// Loader threads take and give back references while the main thread reads through its frame cache.
TEST_F(ManagerFixture, LoaderThreadsLoadAndReleaseBesideTheMainThread) {
    std::vector<ScriptedResource*> all;
    // Every second resource starts empty, so the loader threads have to reload some and merely
    // reference others.
    for (uint32_t i = 0; i < 64; ++i) all.push_back(Add(30, i, 100, i % 2 == 0));
    std::vector<std::thread> loaders;
    for (int t = 0; t < 3; ++t) {
        loaders.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                // 7 and 64 share no factor, so each thread visits all 64 resources in turn, and t
                // shifts its starting point.
                const ResHandle h(30 << 16 | 10, uint32_t((round * 7 + t) % 64));
                // A reference is given back only if the load returned a resource, which keeps each
                // thread's takes and returns in balance.
                if (manager.LoadResource(h)) manager.ReleaseResource(h);
                // Runs beside the loads on purpose, so that resources are released while other
                // threads ask for them.
                manager.PurgeCategory(30, 1000);
            }
        });
    }
    for (int round = 0; round < 300; ++round) {
        manager.GetResource(ResHandle(30 << 16 | 10, uint32_t(round % 64)));
        manager.TrimFrameCaches();
    }
    for (std::thread& t : loaders) t.join();
    // The cached 6400 bytes at most never reach the trim limit, so the cache may still hold its
    // references. The check therefore asks only that no count fell below zero.
    for (ScriptedResource* r : all) EXPECT_GE(r->GetRefCount(), 0);
}

}  // namespace
