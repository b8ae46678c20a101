/*
 * Checks how castle templates, status groups and siege tables are read from disk, and how active
 * castles are built from them, shown, changed, saved and removed. Small binary files are written
 * to a temporary folder and loaded into a SiegeCastleTable; a definition then gives a castle its
 * place in the world, and AddCastle joins it with the template of its type. The table reports what
 * it does to an event processor, which the fixture replaces by one that writes text lines, so that
 * both the events and their order can be compared. Templates must be registered before Load, since
 * placements without one are dropped. The siege record tables are reached through free functions,
 * not through the table object, so tests that fill them clear them at the end.
 */
#include "quest/SiegeCastleTable.h"
#include "platform/FileSystem.h"
#include "Network/MessageBody.h"
#include "Network/SiegeStateMessages.h"
#include "support/SentRequests.h"
#include "support/SiegeKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "EntityManager/EntityScriptManager.h"
#include "tables/SiegeTables.h"
#include "tables/SkillTableSchemas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Appends the value low byte first, whatever the host's byte order: 0x320065 becomes 65 00 32 00.
void U32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}
// Copies the float's bits and does not convert its value, so 1.0f is written as 00 00 80 3F.
void F32(std::string& s, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(s, v);
}
// Fills a fixed-width field with zero bytes. The text must not be longer than width: the
// subtraction is unsigned and would wrap to a huge length.
std::string Text(const std::string& t, size_t width) { return t + std::string(width - t.size(), '\0'); }

TEST(SiegeCastleTable, LoadsStatusTextsPlacementsWarpPointsAndTheSiegeTables) {
    kit::TempDataRoot root;
    std::string sbi;
    // The file begins with the number of groups; each group has a type word, a record count and
    // its records of two integers and four 50-byte texts, 208 bytes in all.
    U32(sbi, 2);
    U32(sbi, 0x320065);
    U32(sbi, 2);
    for (int status : {1, 1}) {  // a repeated status keeps the first
        U32(sbi, uint32_t(status));
        U32(sbi, 9);
        // The size is read before this append: 20 bytes in the first round, 228 in the second. So
        // the first record gets "look1" and its duplicate "other", which tells the test which of
        // the two was kept.
        sbi += Text("d", 50) + Text(status == 1 && sbi.size() < 100 ? "look1" : "other", 50) + Text("fx", 50) +
               Text("c", 50);
    }
    U32(sbi, 0x320066);
    U32(sbi, 1000000);  // count past the end: stops at the file's end
    root.WriteFile("world/siegecastle/SeigeSubBuildingInfomation.sbi", sbi);
    std::string bei;
    U32(bei, 2);
    U32(bei, 0x50001);  // an NPC
    // Nine floats follow the type word: position, rotation and scale, so the closing 50 is
    // scale.z. With the height offset after them, a placement takes 4 + 36 + 4 = 44 bytes.
    for (float f : {1.f, 2.f, 3.f, 0.f, 0.5f, 0.f, 1.f, 1.f, 50.f}) F32(bei, f);
    U32(bei, uint32_t(-4));
    U32(bei, 0x320070);  // a siege building without a template: skipped
    // Completes the second placement: 40 bytes after its 4-byte type word. The entry is thus
    // whole, and it is left out for want of a template, not because the file ends early.
    bei += std::string(40, '\0');
    root.WriteFile("world/siegecastle/keep.bei", bei);
    std::string prl;
    U32(prl, 2);
    // Two entries share key 1 and hold one point each. Their points are gathered under that key,
    // hence the two warp points expected below, where a status duplicate would have been dropped.
    for (uint32_t key : {1u, 1u}) {
        U32(prl, key);
        U32(prl, 1);
        for (float f : {4.f, 5.f, 6.f}) F32(prl, f);
    }
    root.WriteFile("world/siegecastle/keep.prl", prl);
    kit::RecordFileBuilder tree(SiegeBuildingTreeTableLayout());
    // Two rows for the same castle type and building become one record. The first row's
    // BuildParentCount of 2 stays, the second row adds parent 4, and the parent 0 of the first row
    // is not listed as a parent.
    tree.Add().Set("CastleType", 1).Set("SiegeBuilding", 10).Set("ParentBuilding", int64_t(0)).Set("BuildParentCount", 2);
    tree.Add().Set("CastleType", 1).Set("SiegeBuilding", 10).Set("ParentBuilding", 4).Set("BuildParentCount", 5);
    tree.Add().Set("CastleType", 5).Set("SiegeBuilding", 11);
    tree.WriteTo(root, "data/SiegeBuildingTree.bin");
    kit::RecordFileBuilder castles(SiegeCastleTableLayout());
    castles.Add().Set("Type", 2).Set("GuardNum", 8);
    castles.Add().Set("Disable", 1).Set("Type", 3);
    castles.WriteTo(root, "data/SiegeCastle.bin");

    // Without a template manager no siege building can be resolved, yet the NPC placement is still
    // accepted.
    SiegeCastleTable table(nullptr);
    table.Load(root.Path() + "/world/siegecastle", root.Path() + "/data");
    std::string look;
    ASSERT_TRUE(table.GetBuildingStatusText(0x320065, 1, look));
    EXPECT_EQ(look, "look1");
    EXPECT_FALSE(table.GetBuildingStatusText(0x320065, 2, look));
    // The group whose count ran past the end of the file is kept, although none of its records
    // could be read.
    ASSERT_NE(table.FindBuildingGroup(0x320066), nullptr);
    const CastleTemplate* keep = table.FindTemplate(1);
    ASSERT_NE(keep, nullptr);
    ASSERT_EQ(keep->npcs.size(), 1u);
    EXPECT_EQ(keep->npcs[0].heightOffset, -4);
    EXPECT_FLOAT_EQ(keep->npcs[0].scale.z, 50.f);
    EXPECT_TRUE(keep->otherBuildings.empty());
    ASSERT_EQ(keep->warpPoints.at(1).size(), 2u);
    // No placement file was written for castle type 4, but it still has a template, an empty one;
    // a non-null result does not mean that data was found.
    ASSERT_NE(table.FindTemplate(4), nullptr);
    EXPECT_TRUE(table.FindTemplate(4)->warpPoints.empty());
    ASSERT_NE(FindSiegeBuilding(1, 10), nullptr);
    EXPECT_EQ(FindSiegeBuilding(1, 10)->BuildParentCount, 2);
    EXPECT_EQ(FindSiegeBuilding(1, 10)->parents, std::vector<int32_t>{4});
    EXPECT_EQ(LoadSiegeBuildingTree(root.Path() + "/data"), 0);  // castle type 5 refused
    ASSERT_NE(FindSiegeCastleRecord(2), nullptr);
    EXPECT_EQ(FindSiegeCastleRecord(2)->GuardNum, 8);
    // The row for type 3 has Disable set and is left out of the lookup.
    EXPECT_EQ(FindSiegeCastleRecord(3), nullptr);
    // These records do not belong to the local table and would otherwise still be there for the
    // next test in the same process.
    ClearSiegeTables();
}

TEST(SiegeCastleTable, MissingFolderLeavesEmptyTemplatesAndNoStatusRecords) {
    kit::TempDataRoot root;
    SiegeCastleTable table(nullptr);
    table.SetCalculateHelper(new KavelClientSiegeCastleCalculateHelper());
    table.SetEventProcessor(new KavelClientSiegeCastle_EventProcessor());
    table.Load(root.Path() + "/none", root.Path() + "/none");
    ASSERT_NE(table.FindTemplate(1), nullptr);
    EXPECT_TRUE(table.FindTemplate(1)->npcs.empty());
    EXPECT_EQ(table.FindBuildingGroup(1), nullptr);
    // A missing file gives 0 castles, not a failure the caller must catch.
    EXPECT_EQ(table.LoadLocalStatus(root.Path() + "/none.sbcsi"), 0);
    EXPECT_EQ(FindSiegeCastleRecord(0), nullptr);
    ASSERT_TRUE(SiegeCastleTable::HasInstance());
}

// Type words of the fixture castle (type 1): center, two gates, two binders, an add-on kind of
// two levels, a farm and a guard building.
constexpr uint32_t kCenter = 0x3200C8, kGate1 = 0x320104, kGate2 = 0x320105, kBinder1 = 0x320065,
                   kBinder2 = 0x320066, kAddOn = 0x320070, kAddOn2 = 0x320071, kCastleBinder = 0x320101;

// Every event the table hands its processor, in order.
class RecordingProcessor : public SiegeCastleInstance_EventProcessor {
public:
    explicit RecordingProcessor(std::vector<std::string>& log) : m_log(log) {}
    // Type word and id are written in hexadecimal, the status in decimal. The rotation is not
    // logged, so tests that care about it read the building entry instead.
    void CreateBuilding(const SiegeBuildingKey& k, const SiegeVec3& p, const SiegeVec3&, int32_t s) override {
        char line[96];
        std::snprintf(line, sizeof line, "create %x %x %d @%g,%g,%g", k.typeWord, k.id, s, p.x, p.y, p.z);
        m_log.push_back(line);
    }
    void RemoveBuilding(const SiegeBuildingKey& k) override { m_log.push_back(Key("remove", k)); }
    void SetBuildingStatus(const SiegeBuildingKey& k, int32_t s) override {
        m_log.push_back(Key("status", k) + " " + std::to_string(s));
    }
    // The castle pointer is left out of the log, here and in the calls below, so lines from two
    // castles could not be told apart; each test that reads the log keeps to one castle.
    void OnShowNpcs(SiegeCastle*) override { m_log.push_back("show npcs"); }
    void OnHideNpcs(SiegeCastle*) override { m_log.push_back("hide npcs"); }
    void OnCenterStatus(SiegeCastle*, int32_t, int32_t s) override { m_log.push_back("center " + std::to_string(s)); }
    void OnAddOnBuilt(SiegeCastle*, int32_t i, uint32_t) override { m_log.push_back("built " + std::to_string(i)); }

private:
    static std::string Key(const char* what, const SiegeBuildingKey& k) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %x %x", what, k.typeWord, k.id);
        return line;
    }
    // Held by reference: the vector has to live longer than the processor.
    std::vector<std::string>& m_log;
};

// Gives each test a loaded table with castle 7 defined but not yet added. Its origin is (1000, 20,
// 2000), so a placement at x 100 is expected at world x 1100.
class SiegeCastles : public ::testing::Test {
protected:
    SiegeCastles() : table(&scripts) {
        // The second number is the building type that sorts a placement: 3 is the center, 4 and up
        // are gates, 14 a binder for add-ons and 1 the castle binder. A gate's index is its type
        // less 3, so types 4 and 5 become doors 1 and 2.
        for (auto [type, building] : {std::pair{kCenter, 3}, {kGate1, 4}, {kGate2, 5}, {kBinder1, 14}, {kBinder2, 14},
                                      {kCastleBinder, 1}})
            kit::AddSiegeTemplate(scripts, type, building);
        // Both add-on templates share category 0x80000 and differ in level, 0 and 1, which is what
        // links them as successive levels.
        kit::AddSiegeTemplate(scripts, kAddOn, 15, 0x80000, 0);
        kit::AddSiegeTemplate(scripts, kAddOn2, 15, 0x80000, 1);
        root.WriteFile("castle/keep.bei", kit::BeiFile({{kCenter, 0, 0, 0, 0.0f, 1.0f, 5},
                                                        {kGate1, 100, 0, 0},
                                                        {kGate1, 999, 0, 0},  // a second gate 1: the first stays
                                                        {kGate2, 0, 0, 100},
                                                        {kBinder1, 50, 0, 50, 0.25f},
                                                        {kBinder2, -50, 0, 50},
                                                        {0x320077, 0, 0, 0}}));  // no template: dropped
        // Gate 2 and the binders get no status group, so the tests also cover buildings whose
        // looks are not listed.
        root.WriteFile("castle/SeigeSubBuildingInfomation.sbi",
                       kit::SbiFile({{kCenter, {1, 2}, ""}, {kGate1, {4, 5}, ""}, {kAddOn, {1, 2}, "fx"}}));
        // Castle type 3 has five gates.
        root.WriteFile("castle/castle.bei",
                       kit::BeiFile({{kCenter, 0, 0, 0}, {0x320106, 1, 0, 0}, {0x320107, 2, 0, 0}, {0x320108, 3, 0, 0},
                                     {0x320109, 4, 0, 0}, {0x32010A, 5, 0, 0}}));
        // Gives the five type words building types 4 to 8, that is doors 1 to 5. This has to come
        // before Load, which would drop their placements otherwise.
        for (uint32_t type = 0x320106; type <= 0x32010A; ++type)
            kit::AddSiegeTemplate(scripts, type, int(type - 0x320106 + 4));
        table.SetCalculateHelper(new KavelClientSiegeCastleCalculateHelper());
        table.SetEventProcessor(new RecordingProcessor(log));
        table.Load(root.Path() + "/castle", "");
        table.AddDefinition(7, SiegeCastleDefinition{{1000, 20, 2000}, {}, kCastleBinder, 7});
    }
    kit::TempDataRoot root;
    // The table is built with a pointer to this manager, so it must be declared before the table:
    // members are made in this order and destroyed in reverse.
    EntityScriptManager scripts{""};
    std::vector<std::string> log;  // outlives the table, whose clearing still reports
    SiegeCastleTable table;
};

TEST_F(SiegeCastles, TemplatesSortThePlacementsByBuildingType) {
    const CastleTemplate* keep = table.FindTemplate(1);
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->hasMain);
    EXPECT_EQ(keep->main.heightOffset, 5);
    EXPECT_FLOAT_EQ(keep->main.scale.z, 1.0f);  // forced
    ASSERT_EQ(keep->doors.size(), 2u);
    // 100 and not 999: the second placement of the same gate did not replace the first.
    EXPECT_FLOAT_EQ(keep->doors.at(1).position.x, 100.0f);
    // Each count is 0 or 1, so a sum of 2 means that both binders are there.
    EXPECT_EQ(keep->binders.count(1) + keep->binders.count(2), 2u);
    EXPECT_TRUE(keep->otherBuildings.empty());
}

TEST_F(SiegeCastles, AddingACastleMakesItsCenterDoorsAndBindersAndShowsThemByDistance) {
    SiegeCastle* castle = table.AddCastle(7, 1);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(table.AddCastle(7, 1), nullptr);  // active already
    EXPECT_EQ(table.AddCastle(8, 1), nullptr);  // no definition
    SiegeBuildingEntry center;
    ASSERT_TRUE(castle->GetCenter(center));
    // For type 1 and index 7 this gives 0xC0C80007, the id that the log lines below show as
    // c0c80007.
    EXPECT_EQ(center.id, 0xC0000000u | ((200u << 16) + 7u));
    EXPECT_EQ(center.typeWord, kCenter);
    EXPECT_EQ(castle->ListDoorIndices(), (std::vector<int32_t>{1, 2}));
    SiegeBuildingEntry door, binder;
    ASSERT_TRUE(castle->GetDoorInfo(1, door));
    // The shift pushes the upper half of the type word out of the 32 bits: 0x32C104 becomes
    // 0xC1040000. The low half then holds castle 7 and index 1 as 0x0701, together 0xC1040701.
    EXPECT_EQ(door.id, ((kGate1 | 0xC000u) << 16) + (1u | (7u << 8)));
    EXPECT_EQ(door.status, 4);
    EXPECT_FLOAT_EQ(door.position.x, 1100.0f);
    EXPECT_FLOAT_EQ(door.position.y, 20.0f);  // no terrain: the origin's height
    ASSERT_TRUE(castle->GetBinderPlacement(1, binder));
    EXPECT_FLOAT_EQ(binder.rotation.y, 0.25f);
    // Hidden while far: only the base building went.
    EXPECT_EQ(log, (std::vector<std::string>{"remove 320101 7"}));
    log.clear();

    // The limit itself counts as far: at 80000 the castle stays hidden, one unit nearer it
    // appears.
    table.UpdateVisibility(SiegeVec3{1000 + 80000.0f, 20, 2000});  // exactly 80000 away
    EXPECT_FALSE(castle->visible);
    EXPECT_TRUE(log.empty());
    table.UpdateVisibility(SiegeVec3{1000 + 79999.0f, 20, 2000});
    EXPECT_TRUE(castle->visible);
    const std::string centerId = "c0c80007";
    // The whole order is fixed: center, NPCs, doors by index, then binders by index. Doors start
    // with status 4 and binders with 0.
    EXPECT_EQ(log, (std::vector<std::string>{"create 3200c8 " + centerId + " 1 @1000,20,2000", "show npcs",
                                             "create 320104 c1040701 4 @1100,20,2000",
                                             "create 320105 c1050702 4 @1000,20,2100",
                                             "create 320065 c0650701 0 @1050,20,2050",
                                             "create 320066 c0660702 0 @950,20,2050"}));
    log.clear();

    // A status the group lacks is stored, with no event; a known one is shown.
    EXPECT_FALSE(castle->SetCenterStatus(9));
    ASSERT_TRUE(castle->GetCenter(center));
    EXPECT_EQ(center.status, 9);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(castle->SetCenterStatus(2));
    EXPECT_EQ(log, (std::vector<std::string>{"status 3200c8 " + centerId + " 2", "center 2"}));
    log.clear();

    // An add-on takes its binder's place; one on an index without binder stands at the origin.
    ASSERT_TRUE(castle->BuildAddOn(1, kAddOn));
    EXPECT_FALSE(castle->BuildAddOn(1, kAddOn));
    ASSERT_TRUE(castle->BuildAddOn(9, kAddOn));
    SiegeBuildingEntry addOn;
    ASSERT_TRUE(castle->GetAddOnInfo(9, addOn));
    // These zeros are world coordinates: a placement at the castle's own zero point would read
    // 1000, 20, 2000.
    EXPECT_FLOAT_EQ(addOn.position.x + addOn.position.y + addOn.position.z + addOn.rotation.y, 0.0f);
    // The binder goes before the add-on comes, so the two never stand in one place. The add-on's
    // id is formed like a door's, from its own type word, castle 7 and index 1.
    EXPECT_EQ(log[0], "remove 320065 c0650701");
    EXPECT_EQ(log[1], "create 320070 c0700701 1 @1050,20,2050");
    log.clear();

    table.UpdateVisibility(SiegeVec3{1000, 20, 2000 - 90000.0f});
    EXPECT_FALSE(castle->visible);
    // Hiding ends with the center, while showing began with it.
    EXPECT_EQ(log.back(), "remove 3200c8 " + centerId);
    EXPECT_EQ(std::count(log.begin(), log.end(), "hide npcs"), 1);

    // Removing the castle brings the base building back.
    log.clear();
    EXPECT_TRUE(table.RemoveCastle(7));
    // The castle was hidden at this point, so the castle binder returns on removal whether or not
    // the castle is in view. It comes back under its own id, 7, at the definition's origin.
    EXPECT_EQ(log.back(), "create 320101 7 0 @1000,20,2000");
    EXPECT_FALSE(table.RemoveCastle(7));
}

TEST_F(SiegeCastles, AHandWrittenStatusRecordBuildsDoorsAndAddOnsAndTheDumpWritesItBack) {
    // The 332-byte record: index, type, center status, 4 door slots, 16 sub-building slots of
    // {u8 active, 3 padding, i32 index, u32 type word, i32 status}.
    kit::LeBytes record;
    // The sizes add up to 12 + 4 * 16 + 16 * 16 = 332 bytes; the zero fills below stand for 2
    // unused door slots and 14 unused sub-building slots.
    record.I32(7).I32(1).I32(2);
    record.U8(1).Zeros(3).I32(1).U32(kGate1).I32(5);  // gate 1 takes status 5
    record.U8(0).Zeros(3).I32(2).U32(kGate2).I32(4);  // gate 2 inactive: removed
    record.Zeros(32);
    record.U8(1).Zeros(3).I32(2).U32(kAddOn).I32(2);  // add-on on binder 2
    record.U8(1).Zeros(3).I32(5).U32(kAddOn).I32(2);  // index 5 has no binder: skipped
    record.Zeros(14 * 16);
    ASSERT_EQ(record.Str().size(), 332u);
    // A second castle without definition.
    root.WriteFile("status.sbcsi",
                   kit::LeBytes().U32(2).Str() + record.Str() + kit::LeBytes().I32(8).I32(1).Zeros(324).Str());

    // The result counts the records read, not the castles made: 2, although castle 8 has no
    // definition and is not created.
    EXPECT_EQ(table.LoadLocalStatus(plat::GameFolder() + "\\status.sbcsi"), 2);
    SiegeCastle* castle = table.FindCastle(7);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(table.FindCastle(8), nullptr);
    EXPECT_EQ(castle->ListDoorIndices(), std::vector<int32_t>{1});
    EXPECT_EQ(castle->ListAddOnIndices(), std::vector<int32_t>{2});
    SiegeBuildingEntry door, addOn;
    ASSERT_TRUE(castle->GetDoorInfo(1, door));
    EXPECT_EQ(door.status, 5);
    ASSERT_TRUE(castle->GetAddOnInfo(2, addOn));
    EXPECT_EQ(addOn.status, 2);

    // The dump does not land at the path given: the file is read back from user/data under the
    // same name.
    ASSERT_TRUE(table.DumpState(plat::GameFolder() + "\\dump.sbcsi"));
    kit::LeBytes expected;
    expected.U32(1).I32(7).I32(1).I32(2);
    // The removed gate 2 leaves no trace, neither index nor type, so the remaining three door
    // slots are 48 zero bytes.
    expected.U8(1).Zeros(3).I32(1).U32(kGate1).I32(5).Zeros(48);
    expected.U8(1).Zeros(3).I32(2).U32(kAddOn).I32(2).Zeros(15 * 16);
    EXPECT_EQ(root.ReadFile("user/data/dump.sbcsi"), expected.Str());
    std::string text = "Active Castle Size = 1\n\n\n" + std::string(97, '=') + "\n" +
                       " Global Castle Index = 7    Castle Type = 1 \n" + std::string(97, '-') + "\n" +
                       " MainCenter Status = 2\n" + std::string(97, '-') + "\n" +
                       " SubBD.. ----------------------------------\n";
    // Type words are decimal in the text form: kAddOn appears as 3276912 and kGate1 as 3277060.
    auto line = [&text](int active, int index, uint32_t type, int status) {
        text += "bActivity = " + std::to_string(active) + ", Sub BD Index = " + std::to_string(index) +
                " , Sub BD Type = " + std::to_string(type) + ", Sub BD Status = " + std::to_string(status) + "\n";
    };
    // The text lists the 16 sub-building slots before the 4 doors, the reverse of the binary
    // record, and prints empty slots as zeros too.
    line(1, 2, kAddOn, 2);
    for (int i = 1; i < 16; ++i) line(0, 0, 0, 0);
    text += " Doors.. ----------------------------------\n";
    line(1, 1, kGate1, 5);
    for (int i = 1; i < 4; ++i) line(0, 0, 0, 0);
    text += std::string(97, '=') + "\n";
    EXPECT_EQ(root.ReadFile("user/data/dump.sbcsi.siege_dbg_txt"), text);
}

TEST_F(SiegeCastles, FiveDoorsLeaveEveryDoorAndSubBuildingSlotEmpty) {
    table.AddDefinition(9, SiegeCastleDefinition{{}, {}, kCastleBinder, 9});
    SiegeCastle* castle = table.AddCastle(9, 3);
    ASSERT_NE(castle, nullptr);
    ASSERT_EQ(castle->ListDoorIndices().size(), 5u);
    ASSERT_TRUE(castle->BuildAddOn(1, kAddOn));
    // The record has four door slots. With five doors it stores none of them, and the add-on just
    // built is left out as well; only the center's status is still filled in.
    const SiegeCastleStatusRecord record = SiegeCastleStatusRecord::Of(*castle);
    EXPECT_EQ(record.mainStatus, 1);
    for (const SiegeCastleStatusSlot& slot : record.doors) EXPECT_EQ(slot.active, 0);
    for (const SiegeCastleStatusSlot& slot : record.subBuildings) EXPECT_EQ(slot.active, 0);
}

// The map-login castle record lists its buildings by key: a gate the server reports destroyed
// (state 7) goes, one in a new state takes it, an add-on is built on its binder.
TEST_F(SiegeCastles, TheLoginCastleRecordRemovesADestroyedGateAndBuildsItsAddOns) {
    kit::LeBytes record;
    record.I32(55).U32(7).U8(1).U8(0).U8(2);  // owner guild, castle 7 of type 1, center state 2
    // An entry takes 9 bytes: type word, id and state. It has no index field, since the id already
    // carries castle and index.
    auto entry = [&](uint32_t type, int index, uint8_t state) {
        record.U32(type).U32(SiegeCastle::BuildingId(type, index, 7)).U8(state);
    };
    entry(kGate1, 1, 7);
    entry(kGate2, 2, 5);
    record.Zeros(2 * 9);
    entry(kAddOn, 1, 2);
    record.Zeros(15 * 9);
    // 11 bytes of header and 20 entries of 9, 4 gates and 16 add-ons, make 191.
    ASSERT_EQ(record.Str().size(), size_t(kCastleRecordSize));
    const std::vector<uint8_t> bytes = kit::BodyOf(record);
    // No table is passed, yet the result shows up in the fixture's table, and the castle is
    // created without an earlier AddCastle. The byte vector must outlive the call, as the span
    // only points into it.
    ApplyLoginCastleRecord(MessageBody(std::span<const uint8_t>(bytes)), 0);

    SiegeCastle* castle = table.FindCastle(7);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->ownerGuildId, 55);
    SiegeBuildingEntry center, door, addOn;
    ASSERT_TRUE(castle->GetCenter(center));
    EXPECT_EQ(center.status, 2);
    EXPECT_EQ(castle->ListDoorIndices(), std::vector<int32_t>{2});
    ASSERT_TRUE(castle->GetDoorInfo(2, door));
    EXPECT_EQ(door.status, 5);
    ASSERT_TRUE(castle->GetAddOnInfo(1, addOn));
    EXPECT_EQ(addOn.status, 2);
}

TEST_F(SiegeCastles, NextLevelAndBuildableAddOnsFollowTheCategoriesAndTheTree) {
    EXPECT_EQ(table.GetNextLevelType(kAddOn), kAddOn2);
    EXPECT_EQ(table.GetNextLevelType(kAddOn2), 0u);  // no level 2
    EXPECT_EQ(table.GetNextLevelType(0x320999), 0u);
    constexpr uint32_t kFarm = 0x320080, kNeedsGuard = 0x320081;
    kit::AddSiegeTemplate(scripts, kFarm, 15, 0x2000000, 0);
    kit::AddSiegeTemplate(scripts, kNeedsGuard, 15, 0x100000, 0);
    // The building is named by its type word but the parent by its category: 0x80000 is met by
    // kAddOn, which was registered with that category. Parent 0 asks for none.
    for (auto [building, parent] : {std::pair{kAddOn, 0}, {kFarm, 0}, {kNeedsGuard, 0x80000}})
        AddSiegeBuildingTreeRecord(SiegeBuildingTreeRecord{1, int32_t(building), parent, 1});
    ASSERT_NE(table.AddCastle(7, 1), nullptr);
    std::vector<uint32_t> offered;
    table.ListBuildableAddOns(7, offered);
    EXPECT_EQ(offered, std::vector<uint32_t>{kAddOn});  // the farm needs a guard building, the other its parent
    table.FindCastle(7)->BuildAddOn(1, kAddOn);
    offered.clear();
    table.ListBuildableAddOns(7, offered);
    // Building kAddOn once unlocks the other two and does not take kAddOn itself off the list.
    EXPECT_EQ(offered, (std::vector<uint32_t>{kAddOn, kFarm, kNeedsGuard}));
    offered.clear();
    // Castle 8 is not active, so nothing is offered.
    table.ListBuildableAddOns(8, offered);
    EXPECT_TRUE(offered.empty());
    ClearSiegeTables();
}

TEST(SiegeCalculateHelper, CastleToWorldTurnsAndMoves) {
    KavelClientSiegeCastleCalculateHelper h;
    SiegeVec3 p{1, 2, 3};
    // Without a turn only the origin is added: 1 + 10 = 11 and 3 + 20 = 23.
    ASSERT_TRUE(h.CastleToWorld({10, 0, 20}, {0, 0, 0}, p));
    EXPECT_FLOAT_EQ(p.x, 11);
    EXPECT_FLOAT_EQ(p.z, 23);
    SiegeVec3 q{1, 0, 0};
    const SiegeVec3 turn{0, float(M_PI / 2), 0};
    // A positive quarter turn about y takes +x to -z. The point is changed in place, so the call
    // back below starts from the turned q; the tolerance covers the rounding of sine and cosine.
    h.CastleToWorld({}, turn, q);
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.z, -1, 1e-6);
    h.WorldToCastle({}, turn, q);
    EXPECT_NEAR(q.x, 1, 1e-6);
    SiegeVec3 r{5, 6, 7};
    // Without terrain the call reports failure and leaves the height at 6, so a caller can keep
    // using the point.
    EXPECT_FALSE(h.SnapToTerrain(r));
    EXPECT_FLOAT_EQ(r.y, 6);
}

}  // namespace
