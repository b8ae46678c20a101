/*
 * Checks what EntityScriptManager makes of its start-up tables when it is constructed. A test
 * first writes table files into a temporary data root, then constructs the manager on that folder,
 * because the constructor does the reading, and then looks templates up by type word. The upper 16
 * bits of a type word are the kind, so 0x00050001 is entry 1 of kind 5. One test covers good
 * tables and the lookups built on them, the other missing and damaged ones.
 */
#include "EntityManager/EntityScriptManager.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "tables/WorldTableSchemas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class EntityScripts : public ::testing::Test {
protected:
    std::string Folder() const { return root.Path() + "\\data"; }
    kit::TempDataRoot root;
};

// A Player.bin entry: the record, its sub-record count, then the 120-byte sub-records.
struct Anim {
    int variant;
    std::string name;
    int value1 = 0;
};

// Sub-records from their byte table: variant at 0, name at 4, value at 56, code at 60, value at 64,
// text at 68, 120 bytes each.
std::string PlayerEntry(const kit::RecordFileBuilder& record, const std::vector<Anim>& anims) {
    // The parts of a sub-record add up to its fixed stride: 4 + 52 + 4 + 4 + 4 + 52 = 120 bytes. A
    // changed text width would shift each later sub-record.
    kit::LeBytes b;
    b.U32(uint32_t(anims.size()));
    for (const Anim& a : anims)
        b.I32(a.variant).Text(a.name, 52).I32(a.value1).Text("cd", 4).I32(0).Text(a.name + ".ani", 52);
    return record.Bytes() + b.Str();
}

TEST_F(EntityScripts, LoadsTheStartUpTablesKeyedByKindAndTypeWord) {
    kit::RecordFileBuilder etc(EtcEntityTableLayout());
    etc.Add().Set("Tyep", 0x00050001).Set("Name", "tree").Set("HangulName", "Tree").SetFloat("Radius", 2.5f)
        .SetFloat("ViewDistance", 900.0f);
    etc.Add().Set("Tyep", 0x00050001).Set("Name", "second");  // the first template stays
    etc.Add().Set("Tyep", int64_t{0}).Set("Name", "skipped");
    etc.WriteTo(root, "data/etc.bin");

    // Four sub-records under three keys: the two "ani_walk" entries share variant 3, and
    // "ani_nothing" has no id of its own, so it joins "ani_stand" under (0, 0).
    kit::RecordFileBuilder player(PlayerEntityTableLayout());
    player.Add().Set("Type", 0x00010002).Set("Race", 2).Set("Name", "elf").Set("Sound Yell on Attack", "yell.wav");
    root.WriteFile("data/Player.bin",
                   PlayerEntry(player, {{0, "ani_stand"}, {3, "ani_walk"}, {0, "ani_nothing"}, {3, "ani_walk", 9}}));

    kit::RecordFileBuilder pets(PetAsItemTableLayout());
    pets.Add().Set("Type", 0x003E0001).Set("Name", "cat").Set("StandType", 2);
    pets.WriteTo(root, "data/PetAsItem.bin");

    // The higher type word is written first and both rows have kind 2, so a search in file order
    // would return "wolf" and fail the check below.
    kit::RecordFileBuilder vehicles(VehicleAsItemTableLayout());
    vehicles.Add().Set("Type", 0x004F0002).Set("Name", "wolf").Set("VehicleKind", 2).Set("AnimationType3", 77);
    vehicles.Add().Set("Type", 0x004F0001).Set("Name", "wolf2").Set("VehicleKind", 2);
    vehicles.WriteTo(root, "data/VehicleAsItem.bin");

    EntityScriptManager scripts(Folder());
    EXPECT_EQ(EntityScriptManager::GetInstance(), &scripts);
    // Tree, elf, cat and the two vehicles; the repeated type word and the row with type word 0 add
    // nothing.
    EXPECT_EQ(scripts.GetScriptCount(), 5u);
    const CEntityScript* tree = scripts.FindScript(0x00050001);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Name, "tree");
    EXPECT_EQ(tree->KoreanName, "Tree");
    EXPECT_EQ(tree->Radius, 2.5f);
    EXPECT_EQ(tree->ViewDistance, 900.0f);
    EXPECT_EQ(scripts.FindScript(0x00050002), nullptr);
    EXPECT_EQ(scripts.FindScript(0x00040001), nullptr);
    EXPECT_EQ(scripts.GetScriptsOfKind(4), nullptr);  // a miss creates no kind
    EXPECT_EQ(scripts.GetScriptsOfKind(0), nullptr);

    auto* elf = dynamic_cast<const CPlayerScript*>(scripts.FindScript(0x00010002));
    ASSERT_NE(elf, nullptr);
    EXPECT_EQ(elf->Race, 2);
    // The row sets no reflection, so 1 is what a template has without one.
    EXPECT_EQ(elf->Reflection, 1);
    EXPECT_EQ(elf->SoundYellOnAttack, "yell.wav");
    // Sub-records file by (animation id, variant) in file order; a name the vocabulary lacks files under 0.
    ASSERT_NE(GetAniNameTable(), nullptr);
    const CAniEntrySet::EntryList* walk = elf->Animations.Find(1, 3);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->size(), 2u);
    EXPECT_EQ(walk->front()->Text, "ani_walk.ani");
    EXPECT_EQ(walk->back()->Value1, 9);
    // Id 1 exists, but only with variant 3: a lookup needs both halves of the key and does not
    // fall back to another variant.
    EXPECT_EQ(elf->Animations.Find(1, 0), nullptr);
    ASSERT_NE(elf->Animations.Find(0, 0), nullptr);
    EXPECT_EQ(elf->Animations.Find(0, 0)->size(), 2u);  // "ani_stand" and the unknown name

    auto* cat = dynamic_cast<const CPetAsItemScript*>(scripts.FindScript(0x003E0001));
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->StandType, 2);

    // Vehicles are searched in type-word order.
    CVehicleAsItemScript* wolf = scripts.FindVehicleScriptByRidingKind(2);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->Name, "wolf2");
    EXPECT_EQ(scripts.FindVehicleScriptByRidingKind(3), nullptr);
    // The columns count from 1 and the array from 0, so AnimationType3 lands in element 2.
    EXPECT_EQ(static_cast<CVehicleAsItemScript*>(scripts.FindScript(0x004F0002))->AnimationType[2], 77);
    EXPECT_EQ(scripts.GetRidingKindIndex("IN_ETC_RIDING_SEAHORSE"), 19);
    EXPECT_EQ(scripts.GetRidingKindIndex("IN_ETC_RIDING_NONE"), 0);
}

TEST_F(EntityScripts, MissingOrDamagedTablesAddNothing) {
    {
        // The inner scope destroys this manager before HasInstance is asked, which shows that the
        // destructor gives up the instance.
        EntityScriptManager scripts(Folder());
        EXPECT_EQ(scripts.GetScriptCount(), 0u);
        EXPECT_EQ(scripts.GetRidingKindIndex("IN_ETC_RIDING_SEAHORSE"), 0);  // no vehicle table, no names
    }
    EXPECT_FALSE(EntityScriptManager::HasInstance());

    kit::RecordFileBuilder etc(EtcEntityTableLayout());
    // Three stray bytes after a whole record: the file size is no longer a multiple of the record
    // size, and the intact row is refused with it.
    etc.Add().Set("Tyep", 0x00050001).AppendRaw("cut");
    etc.WriteTo(root, "data/etc.bin");
    kit::RecordFileBuilder player(PlayerEntityTableLayout());
    player.Add().Set("Type", 0x00010001);
    // The second entry claims three sub-records and has one.
    root.WriteFile("data/Player.bin", PlayerEntry(player, {{0, "ani_stand"}}) +
                                          PlayerEntry(player, {{0, "a"}}).replace(732, 1, "\x03"));
    EntityScriptManager scripts(Folder());
    // The first player entry is complete, yet it is not kept either: a bad count later in the file
    // discards the whole table. Offset 732 is the low byte of the count, right behind the record.
    EXPECT_EQ(scripts.GetScriptCount(), 0u);
}

}  // namespace
