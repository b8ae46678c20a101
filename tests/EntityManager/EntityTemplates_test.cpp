// The entity templates of both load batches, from fixtures written by the tables' byte tables.
#include "EntityManager/EntityScriptManager.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/EntityTableSchemas.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// One fixed-size record built at the offsets of its byte table.
struct Rec {
    // The buffer starts at the full record size, so a row sets only the columns it cares about and
    // the rest read as zero, for instance a disable flag or a type word.
    explicit Rec(size_t size) : size(size), b(size) {}
    // Each setter takes an absolute offset, so columns can be set in any order. The comma
    // expression drops the result of the write and returns the Rec, which lets calls chain.
    Rec& U32(size_t at, uint32_t v) { return b.At(at).U32(v), *this; }
    Rec& I16(size_t at, int16_t v) { return b.At(at).I16(v), *this; }
    Rec& I32(size_t at, int32_t v) { return b.At(at).I32(v), *this; }
    Rec& I64(size_t at, int64_t v) { return b.At(at).I64(v), *this; }
    Rec& F32(size_t at, float v) { return b.At(at).F32(v), *this; }
    Rec& Text(size_t at, const std::string& t) { return b.At(at).Text(t, 50), *this; }
    // Cutting to the record size keeps a text field written near the end from lengthening the row,
    // which would shift the rows behind it in the file.
    std::string Str() const { return b.Str().substr(0, size); }
    size_t size;
    // Open to the tests for writes that have no setter here, such as single bytes. Writes after
    // one At run on, so three U8 calls from 236 fill 236, 237 and 238.
    kit::LeBytes b;
};

// Order matters in these tests: the tables must be on disk before the manager is constructed,
// since the constructor reads the first batch, and LoadBinFilesAfter reads the second batch only
// when called.
class EntityTemplates : public ::testing::Test {
protected:
    std::string Folder() const { return root.Path() + "\\data"; }
    // Rows are joined without a header or a count, so the number of records follows from the file
    // size alone.
    void Write(const std::string& name, const std::vector<Rec>& rows) {
        std::string bytes;
        for (const Rec& r : rows) bytes += r.Str();
        root.WriteFile("data/" + name, bytes);
    }
    // Every batch-2 table with one plain row, so that only the tables a test writes itself differ.
    void WriteSecondBatch() {
        // All eight files are needed, as one missing table makes the whole second load report
        // failure. The type words differ from each other, so no row is dropped as a duplicate. The
        // type word sits at 4 in most tables, at 8 in indunMonster and at 0 in NPC and Portal.
        Write("Monster.bin", {Rec(800).U32(4, 0x40100)});
        Write("indunMonster.bin", {Rec(800).U32(8, 0x40101)});
        Write("MagicBox.bin", {Rec(740).U32(4, 0x0C0001)});
        Write("CraftResource.bin", {Rec(376).U32(4, 0x0F0001)});
        Write("SiegeNpcGuard.bin", {Rec(436).U32(4, 0x300001)});
        Write("NPC.bin", {Rec(692).U32(0, 0x50001)});
        Write("Portal.bin", {Rec(164).U32(0, 0x1D0001)});
        Write("Statue.bin", {Rec(292).U32(4, 0x470001)});
    }
    kit::TempDataRoot root;
};

TEST_F(EntityTemplates, SecondBatchConvertsColumnsAndKeepsTheFirstOfATypeWord) {
    WriteSecondBatch();
    Rec monster(800);
    // The values are picked to expose a wrong width or sign: -5 must survive as a signed 16-bit
    // radius, 70000 is too big for 16 bits, and 5000000000 is too big for 32.
    monster.U32(4, 0x40001).Text(8, "wolf").Text(58, "Grey Wolf").I16(108, 3).Text(110, "wolf.qbf");
    monster.I16(212, -5).I16(214, 80).I16(216, 2).I16(238, 150).I32(240, 11).I32(264, 70000);
    // Four one-byte levels written as one little-endian word: 0x04030201 puts 1 at offset 304 and
    // 4 at 307, which are the first and last level checked below.
    monster.I64(272, 5000000000LL).I64(280, -2).I32(288, 7).U32(304, 0x04030201).I16(308, -9);
    // 200 does not fit a signed byte; read as one it would come out as -56.
    monster.b.At(328).U8(200);
    // 796 is the last word of the 800-byte record, so 77 has to arrive in the last drop slot. This
    // ties kDropWords to the record size.
    monster.I32(348, 21).I32(360, 24).I32(364, 1001).I32(796, 77);
    Rec disabled = Rec(800).U32(0, 1).U32(4, 0x40002);
    Rec duplicate = Rec(800).U32(4, 0x40001).Text(8, "second");
    Write("Monster.bin", {monster, disabled, duplicate});
    // indunMonster: the columns before offset 272 move by 4, the rest is the same.
    Rec indun(800);
    // The 9 at offset 4 is where Monster.bin has its type word, so reading this row with the
    // Monster layout would give type word 9 instead of 0x40003.
    indun.I16(4, 9).U32(8, 0x40003).Text(12, "imp").Text(62, "Imp").I16(112, 6).Text(114, "imp.qbf");
    // The critical rate at 268 ends exactly where the money column starts at 272, which is why the
    // shift stops there. 65537 keeps its low 16 bits, 1.
    indun.I16(216, 33).I32(244, 12).I32(268, 65537).I64(272, 42).I32(796, 88);
    // This type word is already taken by the wolf of Monster.bin. The wolf's name checked below
    // shows that the first template wins across tables too, not just within one.
    Rec reused = Rec(800).U32(8, 0x40001).Text(12, "indun copy");
    Write("indunMonster.bin", {indun, reused});
    Rec box(740);
    box.U32(4, 0x0C0002).Text(8, "chest").Text(208, "chest_lod").F32(264, 12.5f).U32(320, 300).I32(352, 5).I32(736, 3);
    Write("MagicBox.bin", {box});
    Rec npc(692);
    // The radius is a float column here, while Monster and Statue store it as a 16-bit integer;
    // each ends up as a float in the template.
    npc.U32(0, 0x50002).Text(54, "Ferryman").F32(160, 40.0f).I32(176, 0x100).Text(180, "Boatman");
    npc.b.At(236).U8(1).U8(1).U8(1);
    // Portraits are 50 bytes apart: the fourth is at 439 + 3 * 50 = 589, and the quest file name
    // follows at 639.
    npc.Text(439, "face0").Text(589, "face3").Text(639, "quest.ui");
    Write("NPC.bin", {npc, Rec(692).Text(4, "no type")});
    Rec statue = Rec(292).U32(4, 0x470002).Text(58, "Guardian").I16(164, 20).I16(208, 3).I32(288, 70001);
    Write("Statue.bin", {statue, Rec(292).U32(0, 1).U32(4, 0x470003)});
    // Both 70000 and 0x10002 are stored as 32-bit values and narrowed on loading, to 4464 and 2.
    Rec guard = Rec(436).U32(4, 0x300002).Text(108, "Gate guard").I32(308, 70000).I32(388, 5).I32(432, 0x10002);
    Write("SiegeNpcGuard.bin", {guard});

    EntityScriptManager scripts(Folder());
    EXPECT_EQ(scripts.FindScript(0x40001), nullptr);  // the second batch is not read yet
    ASSERT_EQ(scripts.LoadBinFilesAfter(Folder()), 1);
    EXPECT_TRUE(scripts.IsLoadedAfter());

    auto* wolf = dynamic_cast<const CMonsterScript*>(scripts.FindScript(0x40001));
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->Name, "wolf");
    EXPECT_EQ(wolf->KoreanName, "Grey Wolf");
    EXPECT_EQ(wolf->MonsterGroup, 3);
    EXPECT_EQ(wolf->FileName, "wolf.qbf");
    EXPECT_EQ(wolf->Radius, -5.0f);
    EXPECT_EQ(wolf->ScenegraphRadius, 80.0f);
    EXPECT_EQ(wolf->ActorLodType, 2);
    // One column, at offset 238, feeds two fields: the integer as stored and its float copy.
    EXPECT_EQ(wolf->AttackRangeValue, 150);
    EXPECT_EQ(wolf->AttackRange, 150.0f);
    EXPECT_EQ(wolf->Strength, 11);
    // 70000 - 65536 = 4464.
    EXPECT_EQ(wolf->CriticalRate, 4464);  // the low 16 bits of 70000
    EXPECT_EQ(wolf->MoneyMin, 5000000000LL);
    EXPECT_EQ(wolf->MoneyMax, -2);
    EXPECT_EQ(wolf->Combat.AbilityType0, 7);
    EXPECT_EQ(wolf->Combat.BLAZINGLevel, 1);
    EXPECT_EQ(wolf->Combat.DIVINELevel, 4);
    EXPECT_EQ(wolf->Combat.SkillKind[0], -9);
    EXPECT_EQ(wolf->Combat.SkillLevel[0], 200);
    EXPECT_EQ(wolf->Combat.AiPattern0, 21);
    EXPECT_EQ(wolf->Combat.AiPatternValue1, 24);
    EXPECT_EQ(wolf->Drops[0], 1001);
    EXPECT_EQ(wolf->Drops[CMonsterScript::kDropWords - 1], 77);
    EXPECT_EQ(wolf->Reflection, 1);
    EXPECT_EQ(scripts.FindScript(0x40002), nullptr);  // disabled

    auto* imp = dynamic_cast<const CMonsterScript*>(scripts.FindScript(0x40003));
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->Name, "imp");
    EXPECT_EQ(imp->KoreanName, "Imp");
    EXPECT_EQ(imp->MonsterGroup, 6);
    EXPECT_EQ(imp->FileName, "imp.qbf");
    EXPECT_EQ(imp->Radius, 33.0f);
    EXPECT_EQ(imp->Strength, 12);
    EXPECT_EQ(imp->CriticalRate, 1);
    EXPECT_EQ(imp->MoneyMin, 42);
    EXPECT_EQ(imp->Drops[CMonsterScript::kDropWords - 1], 88);

    auto* chest = dynamic_cast<const CMagicBoxScript*>(scripts.FindScript(0x0C0002));
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->LodName, "chest_lod");
    EXPECT_EQ(chest->Radius, 12.5f);
    // 300 - 256 = 44.
    EXPECT_EQ(chest->SkillLevle, 44);  // the low byte of 300
    EXPECT_EQ(chest->Drops[0], 5);
    EXPECT_EQ(chest->MagicBoxType, 3);

    auto* ferryman = dynamic_cast<const CNpcScript*>(scripts.FindScript(0x50002));
    ASSERT_NE(ferryman, nullptr);
    EXPECT_EQ(ferryman->KoreanName, "Ferryman");
    EXPECT_EQ(ferryman->Radius, 40.0f);
    EXPECT_EQ(ferryman->Job, 0x100);
    EXPECT_EQ(ferryman->JobName, "Boatman");
    EXPECT_EQ(ferryman->MapView, 1);
    EXPECT_EQ(ferryman->IsMaster, 1);
    EXPECT_EQ(ferryman->Portraits[0], "face0");
    EXPECT_EQ(ferryman->Portraits[3], "face3");
    EXPECT_EQ(ferryman->QuestUiFileName, "quest.ui");
    ASSERT_NE(scripts.GetScriptsOfKind(0), nullptr);  // an NPC row without a type word is kept
    EXPECT_EQ(scripts.FindScript(0)->Name, "no type");

    auto* guardian = dynamic_cast<const CStatueScript*>(scripts.FindScript(0x470002));
    ASSERT_NE(guardian, nullptr);
    EXPECT_EQ(guardian->Radius, 20.0f);
    EXPECT_EQ(guardian->CriticalRate, 3);
    EXPECT_EQ(guardian->MinuteGetPoint, 70001);
    EXPECT_EQ(scripts.FindScript(0x470003), nullptr);

    auto* gate = dynamic_cast<const CSiegeNpcGuardScript*>(scripts.FindScript(0x300002));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->JobName, "Gate guard");
    EXPECT_EQ(gate->CriticalRate, 4464);
    EXPECT_EQ(gate->Combat.AiPatternValue0, 5);
    EXPECT_EQ(gate->NpcGuardType, 2);

    // The portal row holds nothing but its type word, so the file name and both radii are fixed
    // values given by the loader.
    auto* portal = scripts.FindScript(0x1D0001);
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->FileName, "This is a portal entity");
    EXPECT_EQ(portal->Radius, 50.0f);
    EXPECT_EQ(portal->ScenegraphRadius, 500.0f);

    // Once a run: a second call loads nothing.
    const size_t count = scripts.GetScriptCount();
    // 0 is also the result of a failed load, so the unchanged template count is what shows that
    // nothing was read again.
    EXPECT_EQ(scripts.LoadBinFilesAfter(Folder()), 0);
    EXPECT_EQ(scripts.GetScriptCount(), count);
}

TEST_F(EntityTemplates, AFailingSecondBatchTableAddsNothingAndIsNamed) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* failure;
    };
    // Empty bytes stand for a missing file. The other two cases hold one good row plus a few stray
    // bytes, so the size is no whole number of records. The expected name is the loader's own
    // spelling, hence the lower-case "indunmonster.bin" for a file written with a capital M.
    const Case cases[] = {{"Monster.bin", "", "Monster.bin"},
                          {"indunMonster.bin", Rec(800).U32(8, 0x40005).Str() + "cut", "indunmonster.bin"},
                          {"Statue.bin", Rec(292).U32(4, 0x470005).Str() + "x", "Statue.bin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Rewritten in each round, which repairs the table that the round before removed or
        // damaged; otherwise the failures would pile up.
        WriteSecondBatch();
        if (c.bytes.empty())
            std::filesystem::remove(root.Path() + "/data/" + c.file);  // a missing table
        else
            root.WriteFile(std::string("data/") + c.file, c.bytes);
        // A new manager for each case, because one manager runs its second batch only once.
        EntityScriptManager scripts(Folder());
        EXPECT_EQ(scripts.LoadBinFilesAfter(Folder()), 0);
        EXPECT_EQ(scripts.GetLastFailure(), c.failure);
        // 0x40005 and 0x470005 occur only as the intact row of a damaged file, so finding one
        // would mean that a table was partly taken.
        EXPECT_EQ(scripts.FindScript(0x40005), nullptr);
        EXPECT_EQ(scripts.FindScript(0x470005), nullptr);
        EXPECT_NE(scripts.FindScript(0x50001), nullptr);  // the other tables still load
        // The flag tells that the second batch has run, not that it succeeded: it is set even
        // though the call returned 0.
        EXPECT_TRUE(scripts.IsLoadedAfter());
    }
}

// LoadBinFilesAfter is not called here: everything checked comes from the constructor's first
// batch.
TEST_F(EntityTemplates, FirstBatchObjectsInvisiblesAndSideTables) {
    Write("EtcSound.bin", {Rec(192).U32(0, 0x0B0001).Text(104, "rain.wav").F32(156, 0.5f).U32(168, 3),
                           Rec(192).Text(4, "skipped")});
    // The trigger's name and shape are text in the table and numbers in the template. The first
    // row gives 35 and 2. The second gives 0 for both and is still kept, so an unknown name does
    // not cost the row.
    Write("Trigger.bin", {Rec(312).U32(0, 0x0E0001).Text(104, "SIEGE_BD_GM_POTALPOS").Text(154, "BOX").F32(308, 2.0f),
                          Rec(312).U32(0, 0x0E0002).Text(104, "NO_SUCH_TRIGGER").Text(154, "CONE")});
    // Both pets name the same ability, so that the search by ability has to choose between them.
    // The 7 at offset 160 is a level-of-detail value that the loader replaces with 4.
    Write("PetAsItem.bin", {Rec(224).U32(0, 0x3E0001).I32(160, 7).I32(168, 2).Text(172, "ITEM_PET_TELEPORT"),
                            Rec(224).U32(0, 0x3E0002).Text(172, "ITEM_PET_TELEPORT")});
    // The grade is written as 0x1FF to show that only its low byte, 0xFF, is kept.
    auto building = [](uint32_t type, const char* kind, const char* addOn, int disable = 0) {
        return Rec(412).U32(0, uint32_t(disable)).U32(4, type).Text(304, kind).Text(354, addOn).U32(408, 0x1FF);
    };
    // Only enabled rows that are add-on buildings and name a real add-on type are listed under it.
    // The third row has no add-on type, the fourth is of another building class and the last is
    // disabled, so the list holds just the first two.
    Write("SiegeBuilding.bin", {building(0x320001, "BDT_ADDON_BUILDING", "ATT_RESEARCH"),
                                building(0x320001, "BDT_ADDON_BUILDING", "ATT_RESEARCH"),  // dropped, still listed
                                building(0x320002, "BDT_ADDON_BUILDING", "NULL_ADD_ON_TYPE"),
                                building(0x320003, "BDT_CASTLE_CENTER", "ATT_RESEARCH"),
                                building(0x320004, "BDT_ADDON_BUILDING", "ATT_RESEARCH", 1)});
    // Two rows share the name "tree_b" with different ids, so the id found tells which one was
    // kept.
    Write("BillboardLODData.bin", {Rec(116).U32(0, 1).Text(4, "tree_b").F32(104, 3.0f),
                                   Rec(116).U32(0, 2).Text(4, "tree_a"), Rec(116).U32(0, 3).Text(4, "tree_b")});
    Write("Trap.bin", {Rec(212).U32(0, 1).U32(4, 0x410001), Rec(212).U32(4, 0x410002).I16(160, -3)});

    EntityScriptManager scripts(Folder());
    auto* rain = dynamic_cast<const CSoundEntityScript*>(scripts.FindScript(0x0B0001));
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->SoundFile, "rain.wav");
    EXPECT_EQ(rain->Volume, 0.5f);
    EXPECT_EQ(rain->RandFactor, 3u);
    EXPECT_EQ(rain->FileName, "This is a sound entity");
    EXPECT_EQ(rain->Radius, 50.0f);
    EXPECT_EQ(rain->ScenegraphRadius, 500.0f);
    EXPECT_EQ(scripts.GetScriptsOfKind(0), nullptr);  // type word 0 skipped

    auto* gate = dynamic_cast<const CTriggerScript*>(scripts.FindScript(0x0E0001));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->TriggerType, 35);
    EXPECT_EQ(gate->TriggerCaptureType, 2);
    EXPECT_EQ(gate->FloatParam2, 2.0f);
    EXPECT_EQ(gate->FileName, "This is a trigger entity");
    auto* odd = dynamic_cast<const CTriggerScript*>(scripts.FindScript(0x0E0002));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->TriggerType, 0);
    EXPECT_EQ(odd->TriggerCaptureType, 0);

    auto* pet = dynamic_cast<const CPetAsItemScript*>(scripts.FindScript(0x3E0001));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->ActorLodType, 4);  // the table's value is not taken
    EXPECT_EQ(pet->Radius, 50.0f);
    EXPECT_EQ(pet->ScenegraphRadius, 150.0f);
    EXPECT_EQ(pet->StandType, 2);
    EXPECT_EQ(pet->AbilityCode, 3);
    EXPECT_EQ(scripts.FindPetScriptByAbility(3), pet);  // the first in type-word order
    EXPECT_EQ(scripts.FindPetScriptByAbility(4), nullptr);

    auto* hall = dynamic_cast<const CSiegeBuildingScript*>(scripts.FindScript(0x320001));
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->BuildingType, 15);
    EXPECT_EQ(hall->BuildingClass, 3);
    EXPECT_EQ(hall->AddOnBuildingType, 0x20000000);
    EXPECT_EQ(hall->Grade, 0xFF);
    auto* centre = dynamic_cast<const CSiegeBuildingScript*>(scripts.FindScript(0x320003));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->BuildingClass, 1);
    EXPECT_EQ(scripts.FindScript(0x320004), nullptr);
    // Starts with a leftover value to show that the call replaces the contents rather than
    // appending to them.
    std::vector<uint32_t> addOns{9};
    ASSERT_TRUE(scripts.GetAddOnBuildings(0x20000000, addOns));
    EXPECT_EQ(addOns, (std::vector<uint32_t>{0x320001, 0x320001}));
    // An add-on type without buildings returns false and also empties the list, so a caller cannot
    // go on using the previous answer.
    EXPECT_FALSE(scripts.GetAddOnBuildings(int32_t(0x80000000u), addOns));
    EXPECT_TRUE(addOns.empty());

    ASSERT_NE(scripts.FindBillboardLod("tree_b"), nullptr);
    EXPECT_EQ(scripts.FindBillboardLod("tree_b")->ID, 1u);
    EXPECT_EQ(scripts.FindBillboardLod("tree_b")->Width, 3.0f);
    // The lookup is case-sensitive.
    EXPECT_EQ(scripts.FindBillboardLod("Tree_b"), nullptr);
    std::vector<std::string> names{"stale"};
    scripts.GetBillboardModelNames(names);
    // The names come out sorted and without repeats, although "tree_b" is first in the file and
    // occurs twice.
    EXPECT_EQ(names, (std::vector<std::string>{"tree_a", "tree_b"}));

    EXPECT_EQ(scripts.FindScript(0x410001), nullptr);  // disabled trap
    ASSERT_NE(scripts.FindScript(0x410002), nullptr);
    // The 16-bit radius keeps its sign on the way to float, as in the monster table.
    EXPECT_EQ(scripts.FindScript(0x410002)->Radius, -3.0f);
}

}  // namespace
