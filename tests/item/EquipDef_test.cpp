#include "EngineLib/Src/render/Nuvor3D.h"
#include "item/EquipDef.h"
#include "item/EquipManager.h"
#include "support/EngineReports.h"
#include "support/IefFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The size travels separately because the bytes contain zeros, which would end a C string early.
bool Parse(EquipMeshTable& table, const std::string& bytes) {
    return table.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Fills group 0 alone; the other three groups get names but no entries. The value ends up as the
// set's setValue, which lets a test tell sets apart by number as well as by mesh name.
kit::IefSet OneMeshSet(int32_t value, const std::string& mesh, std::vector<std::string> materials = {}) {
    kit::IefSet set;
    set.value = value;
    set.groups[0] = {"Upper Body", {{mesh, std::move(materials)}}};
    set.groups[1].name = "Lower Body";
    set.groups[2].name = "Glove";
    set.groups[3].name = "Boots";
    return set;
}

TEST(EquipMeshTable, GoldenFileReadsIntoItsContainerSetGroupAndEntry) {
    // Written by hand: header "h", 1 container; index 2, 1 set of value 7; group "A" with one entry
    // "m" with material "x1"; groups "B", "C", "D" empty.
    static const char kGolden[] =
        "\x01\x00\x00\x00h"
        "\x01\x00\x00\x00"
        "\x02\x00\x00\x00\x01\x00\x00\x00"
        "\x07\x00\x00\x00"
        "\x01\x00\x00\x00" "A" "\x01\x00\x00\x00"
        "\x01\x00\x00\x00" "m" "\x01\x00\x00\x00" "\x02\x00\x00\x00" "x1"
        "\x01\x00\x00\x00" "B" "\x00\x00\x00\x00"
        "\x01\x00\x00\x00" "C" "\x00\x00\x00\x00"
        "\x01\x00\x00\x00" "D" "\x00\x00\x00\x00";
    // The explicit length keeps the embedded zero bytes, and the minus one drops the terminator
    // the compiler adds to the literal.
    const std::string golden(kGolden, sizeof kGolden - 1);
    kit::IefSet set;
    set.value = 7;
    set.groups[0] = {"A", {{"m", {"x1"}}}};
    set.groups[1].name = "B";
    set.groups[2].name = "C";
    set.groups[3].name = "D";
    // Ties the kit's builder to the hand-written bytes, so the later tests can build their input
    // with it.
    EXPECT_EQ(kit::IefBytes("h", {{2, {set}}}), golden);

    EquipMeshTable table;
    ASSERT_TRUE(Parse(table, golden));
    // Containers are addressed by the index stored in the file, while set numbers count from 1, so
    // (2, 1) is the first set of container 2.
    EquipPartSet* read = table.GetSet(2, 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->setValue, 7);
    EXPECT_EQ(read->groups[0].name, "A");
    ASSERT_EQ(read->groups[0].entries.size(), 1u);
    EXPECT_EQ(read->groups[0].entries[0].meshName, "m");
    EXPECT_EQ(read->groups[0].entries[0].materials, std::vector<std::string>{"x1"});
    EXPECT_EQ(read->groups[3].name, "D");
    EXPECT_EQ(table.GetContainer(2).index, 2);
    // In turn: set 0 lies below the first number, set 2 is past the single set, 16 and -1 are no
    // container, and container 0 exists but holds no sets.
    for (auto [container, number] : {std::pair{2, 0}, {2, 2}, {16, 1}, {-1, 1}, {0, 1}})
        EXPECT_EQ(table.GetSet(container, number), nullptr) << container << "/" << number;
    // A set has four groups, 0 to 3, so 4 is the first number refused.
    EXPECT_EQ(table.GetGroup(2, 1, 4), nullptr);

    // Every cut of the file is a short read: nothing is kept.
    for (size_t cut = 1; cut < golden.size(); ++cut) {
        EquipMeshTable partial;
        // Even the longest cut, which loses just the final zero byte of group D's entry count, has
        // to fail.
        EXPECT_FALSE(Parse(partial, golden.substr(0, cut))) << cut;
        EXPECT_EQ(partial.GetSet(2, 1), nullptr) << cut;
    }
}

TEST(EquipMeshTable, TwoBlocksOfOneContainerContinueItsSetNumbers) {
    EquipMeshTable table;
    // Container 3 gets sets 1 and 2 from the first block. The block for container 5 in between
    // does not disturb the count, so "c" becomes set 3 and set 4 stays null.
    ASSERT_TRUE(Parse(table, kit::IefBytes("", {{3, {OneMeshSet(1, "a"), OneMeshSet(2, "b")}},
                                               {5, {OneMeshSet(9, "z")}},
                                               {3, {OneMeshSet(3, "c")}}})));
    ASSERT_NE(table.GetSet(3, 3), nullptr);
    EXPECT_EQ(table.GetSet(3, 3)->groups[0].entries[0].meshName, "c");
    EXPECT_EQ(table.GetSet(3, 2)->setValue, 2);
    EXPECT_EQ(table.GetSet(3, 4), nullptr);
    EXPECT_EQ(table.GetSet(5, 1)->setValue, 9);

    // A file with zero containers is valid: parsing succeeds and lookups find nothing.
    EquipMeshTable empty;
    EXPECT_TRUE(Parse(empty, kit::IefBytes("", {})));
    EXPECT_EQ(empty.GetSet(0, 1), nullptr);
}

TEST(EquipMeshTable, WrongContainerSizesAndHugeCountsRejectTheFile) {
    kit::EngineReportRecorder reports;
    // All seventeen blocks name the valid container 0, so the number of blocks is what gets the
    // file rejected.
    std::vector<kit::IefBlock> seventeen(17, kit::IefBlock{0, {OneMeshSet(1, "a")}});
    EquipMeshTable table;
    EXPECT_FALSE(Parse(table, kit::IefBytes("", seventeen)));
    EXPECT_TRUE(reports.Any("Wrong Container Size!"));
    // Without this the report left by the first file would satisfy the next check too.
    reports.Clear();
    // The first block is good and the second names container 16, so the lookup below shows that
    // sets read before the damage are dropped as well.
    EXPECT_FALSE(Parse(table, kit::IefBytes("", {{0, {OneMeshSet(1, "a")}}, {16, {OneMeshSet(1, "b")}}})));
    EXPECT_TRUE(reports.Any("Wrong Container Size!"));
    EXPECT_EQ(table.GetSet(0, 1), nullptr);  // nothing of a rejected file stays

    // A set count far beyond the bytes left and a string longer than 1023 are damage.
    kit::LeBytes huge;
    // An empty header, one container with index 0, then a count of 0x7FFFFFFF sets with no bytes
    // behind it.
    kit::IefString(huge, "").I32(1).I32(0).I32(0x7FFFFFFF);
    EXPECT_FALSE(Parse(table, huge));
    EXPECT_FALSE(Parse(table, kit::IefBytes(std::string(1024, 'h'), {})));
    EXPECT_TRUE(Parse(table, kit::IefBytes(std::string(1023, 'h'), {})));
}

// An actor instance that records what a group does to it.
class RecordingInstance : public EquipMeshTarget {
public:
    // The call is logged before the answer is given, so a refused attach still appears in the
    // list.
    bool AttachMesh(const std::string& name) override {
        calls.push_back("attach " + name);
        return attachable;
    }
    bool DetachMesh(const std::string& name) override {
        calls.push_back("detach " + name);
        return true;
    }
    bool ResetMesh(const std::string& name) override {
        calls.push_back("reset " + name);
        return true;
    }
    bool ReplaceMaterial(const std::string& current, const std::string& wanted) override {
        calls.push_back("replace " + current + " " + wanted);
        return true;
    }
    // Not logged, so the expected call lists hold changes and no queries. An unknown mesh name
    // yields an empty list.
    std::vector<std::string> GetMeshMaterialNames(const std::string& name) override { return materials[name]; }

    bool attachable = true;
    std::map<std::string, std::vector<std::string>> materials;
    std::vector<std::string> calls;
};

TEST(EquipPartGroup, MaterialsAreExchangedByTheirLastThreeCharacters) {
    kit::EngineReportRecorder reports;
    RecordingInstance actor;
    // The key is upper case although the group below says "robe.qmf": the group converts the name
    // before it calls the actor, and a lower-case key would not be found.
    actor.materials["ROBE.QMF"] = {"old_002", "old_001"};
    EquipPartGroup group{"Upper Body", {{"robe.qmf", {"new_001", "new_002"}}}};
    group.Attach(actor);
    // The calls follow the group's material order, not the mesh's: new_001 comes first and picks
    // old_001, the mesh's second material, because both end in 001.
    EXPECT_EQ(actor.calls, (std::vector<std::string>{"attach ROBE.QMF", "replace old_001 new_001",
                                                     "replace old_002 new_002"}));
    EXPECT_TRUE(reports.Reports().empty());

    // Same names change nothing; a refused attach resets the mesh.
    actor.calls.clear();
    actor.attachable = false;
    actor.materials["ROBE.QMF"] = {"new_001", "new_002"};
    group.Attach(actor);
    EXPECT_EQ(actor.calls, (std::vector<std::string>{"attach ROBE.QMF", "reset ROBE.QMF"}));

    // Three submeshes for two materials: reported, and the matching ones still exchanged.
    actor.calls.clear();
    actor.materials["ROBE.QMF"] = {"a_001", "b_009", "c_002"};
    // The actor still refuses to attach, so this also shows that materials are exchanged after a
    // refusal. Here a_001 and c_002 find partners by their endings, while b_009 has none.
    group.Attach(actor);
    EXPECT_TRUE(reports.Any("Mesh:ROBE.QMF - 3 == 2 - Data Invalid!"));
    EXPECT_EQ(actor.calls.back(), "replace c_002 new_002");

    actor.calls.clear();
    group.Detach(actor);
    EXPECT_EQ(actor.calls, std::vector<std::string>{"detach ROBE.QMF"});
    // A group without entries makes no calls, so the count stays at the one detach above.
    EquipPartGroup none;
    none.Attach(actor);
    none.Detach(actor);
    EXPECT_EQ(actor.calls.size(), 1u);
}

TEST(EquipManager, LoadsEveryTableOnceUnderItsKeys) {
    kit::TempDataRoot root;
    Nuvor3D engine;
    engine.SetModulePath((root.Path() + "/KavelClient").c_str());
    const std::string folder = "model/player/ief/";
    root.WriteFile(folder + "km.ief", kit::IefBytes("km", {{0, {OneMeshSet(1, "km_upper")}}}));
    root.WriteFile(folder + "tn.ief", kit::IefBytes("", {}));
    root.WriteFile(folder + "p_rabbit.ief", kit::IefBytes("", {{2, {OneMeshSet(1, "rabbit")}}}));
    root.WriteFile(folder + "p_ting.ief", kit::IefBytes("", {{0, {OneMeshSet(1, "ting")}}}));
    root.WriteFile(folder + "m_etc_brine_B.ief", kit::IefBytes("", {{1, {OneMeshSet(1, "brine")}}}));
    root.WriteFile(folder + "dd.ief", kit::IefBytes("", {{1, {OneMeshSet(1, "form2")}}}));
    // Too short to hold even the four-byte length of the header string.
    root.WriteFile(folder + "kw.ief", "\x01\x00");  // damaged: no table
    Nuvor3D* previous = g_pNuvor3D;
    // The constructor loads the tables through this global. It is put back straight afterwards
    // because engine is a local that later tests must not reach; the loaded tables stay in equip.
    g_pNuvor3D = &engine;
    CEquipManager equip;
    g_pNuvor3D = previous;
    const auto& items = equip.GetItemManager();
    ASSERT_NE(items.GetPlayerGroup(0x170180, 1, 0, 0), nullptr);
    EXPECT_EQ(items.GetPlayerGroup(0x170180, 1, 0, 0)->entries[0].meshName, "km_upper");
    EXPECT_NE(items.GetRaceSexTable(0x174060), nullptr);  // empty, still entered
    EXPECT_EQ(items.GetPlayerGroup(0x174060, 1, 0, 0), nullptr);
    EXPECT_EQ(items.GetRaceSexTable(0x170100), nullptr);
    EXPECT_EQ(items.GetPetTable(4), nullptr);  // no p_puma.ief: neither of its keys
    EXPECT_EQ(items.GetPetTable(13), nullptr);
    // After the key these lookups take the set before the container, the reverse of GetSet: this
    // is set 1, container 2, group 0 of p_rabbit.ief.
    ASSERT_NE(items.GetPetGroup(2, 1, 2, 0), nullptr);
    EXPECT_NE(items.GetPetTable(10), nullptr);  // p_ting.ief twice: keys 10 and 14
    EXPECT_NE(items.GetPetTable(14), nullptr);
    // One file under two keys is held as two separate tables, not one shared table.
    EXPECT_NE(items.GetPetTable(14), items.GetPetTable(10));
    ASSERT_NE(items.GetStatueTable(4), nullptr);
    EXPECT_NE(items.GetStatueTable(4)->GetSet(1, 1), nullptr);
    // The flag picks the container: false reads container 0, true container 1. This dd.ief fills
    // just container 1, so the same set and group are missing here and found below.
    EXPECT_EQ(items.GetTransformGroup(1, 0, false), nullptr);
    ASSERT_NE(items.GetTransformGroup(1, 0, true), nullptr);
    EXPECT_EQ(items.GetTransformGroup(1, 0, true)->entries[0].meshName, "form2");
}

TEST(EquipManager, KeyTablesAnswerTheirRowsAndReportOtherIndexes) {
    kit::EngineReportRecorder reports;
    EXPECT_EQ(RaceSexCodeByIndex(0), 0x170180);
    EXPECT_EQ(RaceSexCodeByIndex(14), 0x174060);
    // A pet key is not its row number: row 13 gives 18 and row 18 gives 17.
    EXPECT_EQ(PetTableKeyByIndex(13), 18);
    EXPECT_EQ(PetTableKeyByIndex(18), 17);
    EXPECT_TRUE(reports.Reports().empty());
    // An index outside the rows answers -1 and leaves a report, whereas the valid lookups above
    // had to stay silent.
    EXPECT_EQ(RaceSexCodeByIndex(17), -1);
    EXPECT_EQ(PetTableKeyByIndex(-1), -1);
    EXPECT_TRUE(reports.Any("Invalid Index!"));
}

}  // namespace
