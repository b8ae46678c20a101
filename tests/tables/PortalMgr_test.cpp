#include "EntityManager/EntityScriptManager.h"
#include "platform/Random.h"
#include "support/ClientProcess.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "tables/PortalMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct PtlRecord {
    std::string name;
    float x, y, z;
};

// portals.ptl: a u32 count, then 76-byte records (64-byte name, three floats).
std::string PortalFile(const std::vector<PtlRecord>& records, uint32_t count) {
    kit::LeBytes b;
    b.U32(count);
    for (const PtlRecord& r : records) b.Text(r.name, 64).F32(r.x).F32(r.y).F32(r.z);
    return b;
}

constexpr uint32_t kPortal = 0x001D0000;

// One world for every test: the registry of unique values lives for the whole process.
const std::vector<PtlRecord> kWorld = {
    {"PORTAL_H01", 100, 0, 100},
    {"PORTAL_H01", 999, 9, 999},  // a second record of a fixed name: the first stays
    {"PORTAL_EXT_DUN02", 5000, 10, 5000},
    {"PORTAL_E01", 9000, 0, 9000},
    {"RANDOM_PORTAL_FOR_Tutorial", 20, 0, 20},
    {"RANDOM_PORTAL_WSZ01_A", 300, 0, 300},
    {"RANDOM_PORTAL_WSZ01_A", 400, 0, 400},
    {"PORTAL_NOT_LISTED", 7000, 0, 7000},
    {"PORTAL_TRINITY_01", 1, 1, 1},
};

class Portals : public ::testing::Test {
protected:
    void SetUp() override {
        root.WriteFile("world/region/portals.ptl", PortalFile(kWorld, uint32_t(kWorld.size())));
        root.WriteFile("data/Portal.bin",
                       kit::PortalTableBytes({{kPortal | 1, "H01", "Human town", 0, 1, 1, 1, 0x0100},
                                    {kPortal | 191, "TUT", "Tutorial", 1, 1, 0, 0, 0xFF00},
                                    {kPortal | 11, "E01", "Elf town", 0, 1, 0, 1, 0x0200},
                                    {kPortal | 37, "DK01", "Dekan town", 1, 0, 1, 0, 0x8000},
                                    {0, "none", "no script", 1, 1, 1, 1, 0xFF00}}));
        scripts.LoadBinFilesAfter(root.Path() + "\\data");
    }
    std::string PtlPath() const { return root.Path() + "\\world\\region\\portals.ptl"; }

    kit::TempDataRoot root;
    EntityScriptManager scripts{"/nonexistent-entity-tables"};
};

void ExpectAt(const gfx::Vector3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST_F(Portals, LoadsPositionsGroupsAndTheUniqueValuesOfKnownNames) {
    CPortalMgr portals(&scripts);
    EXPECT_EQ(CPortalMgr::GetInstance(), &portals);
    portals.Load(PtlPath());
    ASSERT_TRUE(portals.IsLoaded());
    ExpectAt(portals.GetPortalPosition("PORTAL_H01"), 100, 0, 100);
    ExpectAt(portals.GetPortalPosition("PORTAL_NOT_LISTED"), 7000, 0, 7000);
    ExpectAt(portals.GetPortalPosition("nowhere"), 0, 0, 0);
    EXPECT_EQ(GetPortalUniqueValue("PORTAL_H01"), 1);
    EXPECT_EQ(GetPortalUniqueValue("PORTAL_EXT_DUN02"), 24);
    EXPECT_EQ(GetPortalUniqueValue("RANDOM_PORTAL_WSZ01_A"), 161);
    EXPECT_EQ(GetPortalUniqueValue("RANDOM_PORTAL_FOR_Tutorial"), 191);
    EXPECT_EQ(GetPortalUniqueValue("PORTAL_TRINITY_01"), 447);
    EXPECT_EQ(GetPortalUniqueValue("PORTAL_NOT_LISTED"), 0);  // in the file but not a known name
    EXPECT_EQ(GetPortalUniqueValue("PORTAL_H02"), 0);         // a known name the file lacks
    EXPECT_EQ(GetPortalNameByUniqueValue(11), "PORTAL_E01");
    EXPECT_EQ(GetPortalNameByUniqueValue(2), "DoNotRegistedUniqueValue");
    ExpectAt(portals.GetPortalPositionById(24), 5000, 10, 5000);
    ExpectAt(portals.GetPortalPositionById(999), 0, 0, 0);
    EXPECT_EQ(GetStartPortalUniqueValue(0x0180), 1);    // Human, whatever the low byte
    EXPECT_EQ(GetStartPortalUniqueValue(0x4000), 447);  // Trinit
    EXPECT_EQ(GetStartPortalUniqueValue(0x0300), 0);    // two races: none
    EXPECT_EQ(GetStartPortalUniqueValue(0x0800), 0);    // a start portal the file lacks

    // A second load, even of another file, changes nothing.
    root.WriteFile("world/region/other.ptl", PortalFile({{"PORTAL_H05", 1, 2, 3}}, 1));
    portals.Load(root.Path() + "\\world\\region\\other.ptl");
    ExpectAt(portals.GetPortalPosition("PORTAL_H05"), 0, 0, 0);
}

TEST_F(Portals, ARandomGroupPicksAmongItsPointsAndOnePointNeedsNoDraw) {
    CPortalMgr portals(&scripts);
    portals.Load(PtlPath());
    plat::SeedRandom(7);
    const int first = plat::Rand();
    plat::SeedRandom(7);
    ExpectAt(portals.GetPortalPosition("RANDOM_PORTAL_FOR_Tutorial"), 20, 0, 20);
    EXPECT_EQ(plat::Rand(), first);  // the single point was answered without a draw

    plat::SeedRandom(7);
    bool sawFirst = false, sawSecond = false;
    for (int i = 0; i < 32; ++i) {
        const gfx::Vector3 p = portals.GetPortalPosition("RANDOM_PORTAL_WSZ01_A");
        sawFirst |= p.x == 300.0f;
        sawSecond |= p.x == 400.0f;
        EXPECT_TRUE(p.x == 300.0f || p.x == 400.0f);
    }
    EXPECT_TRUE(sawFirst && sawSecond);
    plat::SeedRandom(7);
    const int pick = plat::Rand() % 2;
    plat::SeedRandom(7);
    EXPECT_FLOAT_EQ(portals.GetPortalPosition("RANDOM_PORTAL_WSZ01_A").x, pick == 0 ? 300.0f : 400.0f);
}

TEST_F(Portals, TheNearestPortalSkipsTheTutorialOnlyWhenAsked) {
    {
        CPortalMgr empty(nullptr);
        EXPECT_EQ(empty.FindNearestPortalName({0, 0, 0}, false), "");
    }

    CPortalMgr portals(&scripts);
    portals.Load(PtlPath());
    EXPECT_EQ(portals.FindNearestPortalName({21, 0, 21}, false), "RANDOM_PORTAL_FOR_Tutorial");
    EXPECT_EQ(portals.GetNearestPortalUniqueValue({21, 0, 21}), 191);
    // The trinity portal at (1, 1, 1) is next nearest.
    EXPECT_EQ(portals.FindNearestPortalName({21, 0, 21}, true), "PORTAL_TRINITY_01");
    EXPECT_EQ(portals.FindNearestPortalName({390, 0, 390}, true), "RANDOM_PORTAL_WSZ01_A");
    EXPECT_EQ(portals.FindNearestPortalName({9.0e6f, 0, 9.0e6f}, false), "");  // farther than the limit
}

TEST_F(Portals, ListsComeFromThePortalScripts) {
    CPortalMgr portals(&scripts);
    portals.Load(PtlPath());
    ASSERT_EQ(portals.StartPortals.size(), 3u);
    EXPECT_EQ(portals.StartPortals[0].id, 191);  // the tutorial goes first
    EXPECT_EQ(portals.StartPortals[0].name, "Tutorial");
    EXPECT_EQ(portals.StartPortals[1].id, 1);
    EXPECT_EQ(portals.StartPortals[2].id, 11);
    ASSERT_EQ(portals.NeutralityPortals.size(), 2u);
    EXPECT_EQ(portals.NeutralityPortals[0].id, 37);  // in type-word order
    EXPECT_EQ(portals.NeutralityPortals[1].id, 191);
    ASSERT_EQ(portals.SaveBindPortals.size(), 2u);
    EXPECT_EQ(portals.PortalRaces.size(), 4u);  // a row of type 0 makes no script
    EXPECT_EQ(portals.PortalRaces[2].reservedText, "DK01");
    std::vector<int> shown;
    portals.GetShowTotalPortalIds(shown);
    EXPECT_EQ(shown, (std::vector<int>{1, 11}));

    EXPECT_EQ(portals.GetStartPortalIdForRace(0x0200, 0xFF00), 11);
    EXPECT_EQ(portals.GetStartPortalIdForRace(0x0100, 0xFF00), 1);
    EXPECT_EQ(portals.GetStartPortalIdForRace(0xFF00, 0), 191);  // the last that shares a bit
    EXPECT_EQ(portals.GetStartPortalIdForRace(0x8000, 0xFF00), -1);
    EXPECT_EQ(portals.GetStartPortalRaceMask(191), 0xFF00);
    EXPECT_EQ(portals.GetStartPortalRaceMask(37), -1);
    EXPECT_TRUE(portals.IsPortalOfFaction(37, 0x0800));   // Dan's group holds the Dekan town
    EXPECT_FALSE(portals.IsPortalOfFaction(37, 0x0100));
    EXPECT_TRUE(portals.IsPortalOfFaction(191, 0x0100));
    EXPECT_FALSE(portals.IsPortalOfFaction(99, 0x0100));
}

TEST_F(Portals, AMissingOrShortFileKeepsWhatWasReadWhole) {
    {
        CPortalMgr portals(&scripts);
        portals.Load(root.Path() + "\\world\\region\\missing.ptl");
        EXPECT_TRUE(portals.IsLoaded());
        ExpectAt(portals.GetPortalPosition("PORTAL_H01"), 0, 0, 0);
        EXPECT_EQ(portals.StartPortals.size(), 3u);  // the lists still come from the scripts
    }
    // Three records promised, one and a half written.
    std::string cut = PortalFile({{"PORTAL_E01", 9000, 0, 9000}, {"PORTAL_H01", 100, 0, 100}}, 3);
    cut.resize(4 + 76 + 40);
    root.WriteFile("world/region/cut.ptl", cut);
    CPortalMgr portals(&scripts);
    portals.Load(root.Path() + "\\world\\region\\cut.ptl");
    ExpectAt(portals.GetPortalPosition("PORTAL_E01"), 9000, 0, 9000);
    ExpectAt(portals.GetPortalPosition("PORTAL_H01"), 0, 0, 0);
    EXPECT_EQ(portals.GetFixedPortalCount(), 1u);
}

TEST(PortalNames, FixedNameRules) {
    EXPECT_EQ(CPortalMgr::GetRandomLacon4ExitName(6), "PORTAL_EXT_LACON_04_03");
    EXPECT_EQ(CPortalMgr::GetRandomLacon4ExitName(-5), "");
    EXPECT_EQ(CPortalMgr::GetRandomLacon4ExitName(4), "PORTAL_EXT_LACON_04_01");
    EXPECT_EQ(CPortalMgr::GetRandomLacon4ExitName(-1).rfind("PORTAL_EXT_LACON_04_0", 0), 0u);
    EXPECT_TRUE(CPortalMgr::IsLacon4ExitPortal("PORTAL_EXT_LACON_04_09"));
    EXPECT_FALSE(CPortalMgr::IsLacon4ExitPortal("PORTAL_EXT_LACON_04"));
    EXPECT_TRUE(CPortalMgr::IsDungeon02ExitPortal("PORTAL_EXT_DUN_BGN_02"));
    EXPECT_FALSE(CPortalMgr::IsDungeon02ExitPortal("PORTAL_EXT_DUN_BGN_03"));
    EXPECT_TRUE(CPortalMgr::IsWarZonePortalValue(161));
    EXPECT_TRUE(CPortalMgr::IsWarZonePortalValue(184));
    EXPECT_FALSE(CPortalMgr::IsWarZonePortalValue(185));

    struct Case {
        const char* name;
        uint16_t race;
        int value;
        const char* exit;
    };
    const Case cases[] = {
        {"PORTAL_EXT_DUN_BGN_02", 0x8080, 24, "PORTAL_EXT_DUN_BGN_04_DEKAN"},
        {"PORTAL_EXT_DUN_BGN_02", 0x1000, 0, "Portal_For_GT_BgnDunEXT_01"},
        {"PORTAL_EXT_DUN_BGN_02", 0x4000, 0, "PORTAL_EXT_DUN_BGN_02"},
        {"PORTAL_EXT_DUN02", 0x0100, 5, "PORTAL_EXT_DUN01"},
        {"PORTAL_EXT_DUN02", 0x0400, 5, "PORTAL_EXT_DUN02"},
        {"PORTAL_OTHER", 0x0100, 5, "PORTAL_OTHER"},
        // Values 22 and 24 answer the registered name (none is registered in this process).
        {"PORTAL_ENT_DUN02", 0x0100, 22, "DoNotRegistedUniqueValue"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPortalMgr::GetDungeonExitPortalName(c.name, c.race, c.value), c.exit) << c.name << " " << c.race;
}

// The real client sent to a gate reads the sample world's portals (data/world/region/portals.txt)
// and the portal templates (data/tables/Portal.tsv) as the gate frame is built.
TEST(PortalsClient, TheGateFrameReadsTheSampleWorldsPortals) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::GameServerDouble gate;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, kit::GateConfig(gate.HostPort()))) << why;
    ASSERT_TRUE(root.Exists("world/region/portals.ptl"));
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(gate.WaitForClient(kit::kWindowWaitMs)) << client.Stderr();
    // The random groups: the sample world's six and the eight spawn points of the war's areas 2 and 3
    // (RANDOM_PORTAL_WSZ03_A-D, WSZ02_A-D), each a group of its own.
    EXPECT_TRUE(client.process.WaitForStderr("portals: 22 fixed, 14 random groups, 8 start points", 5000))
        << client.Stderr();
    client.process.Kill();
}

}  // namespace
