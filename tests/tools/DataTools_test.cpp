// The data tools run as programs, as scripts/make-game-folder.sh runs them.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include "Actor/CollisionMesh.h"
#include "app/base/TamFileSystem.h"
#include "support/CollisionKit.h"
#include "tables/NpcPortalPriceMgr.h"
#include "tables/TextMgr.h"
#include "EntityManager/EntityScriptManager.h"
#include "quest/SiegeBuildingTypes.h"
#include "quest/SiegeCastle.h"
#include "quest/SiegeCastleTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include <unistd.h>

namespace {

// The code starts at -1, which is neither the 0 nor the 1 the tests below compare with, so a run
// that never gets an exit code cannot pass as a success or as a refusal.
struct ToolRun {
    int code = -1;
    std::string err;
};

// Runs one tool to its end and hands back its exit code and error text. The checks are EXPECT,
// since gtest's ASSERT macros return without a value and so cannot stand in a function that
// returns one; after a failed start the caller still gets a ToolRun and goes on to its own checks.
ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args) {
    kit::ClientProcess process;
    ToolRun run;
    EXPECT_TRUE(process.Start(std::string(KAVEL_BINARY_DIR) + "/tools/" + tool, args, "."));
    EXPECT_TRUE(process.WaitForExit(20000, run.code));
    // Read after the wait, so that what the tool writes just before it exits is in the text too.
    run.err = process.Stderr();
    return run;
}

TEST(TamPack, RefusesFolderNamesATamCfgLineCannotHoldAndWritesNothing) {
    kit::TempDataRoot root;
    for (const char* folder : {"my sound", "a=b", "c:d", "#hidden", "tab\there"}) {
        root.WriteFile(std::string(folder) + "/f.txt", "x");
        // The folder "ok" is never created, so exit code 1 alone would not show which argument was
        // refused; the quoted folder name looked for in the error text does.
        const ToolRun run = RunTool("kavel-tampack", {root.Path(), "ok", folder});
        EXPECT_EQ(run.code, 1) << folder;
        EXPECT_NE(run.err.find(std::string("folder \"") + folder + "\""), std::string::npos) << run.err;
        EXPECT_FALSE(root.Exists("tam.cfg")) << folder;
    }
    // "a/b" and "a_b" would both be a_b.pak; names differing only in case are the same archive.
    for (auto pair : {std::pair<const char*, const char*>{"a/b", "a_b"}, {"Music", "music"}}) {
        // None of these folders exists in the root, so the message about the shared archive is
        // what tells this refusal from one over a missing folder.
        const ToolRun run = RunTool("kavel-tampack", {root.Path(), pair.first, pair.second});
        EXPECT_EQ(run.code, 1) << pair.first;
        EXPECT_NE(run.err.find("would both write the archive"), std::string::npos) << run.err;
        EXPECT_FALSE(root.Exists("tam.cfg"));
    }
}

TEST(TamPack, PackedFoldersReadBackThroughThePackedFileSystem) {
    kit::TempDataRoot root;
    root.WriteFile("sound/interface/click.wav", "click");
    root.WriteFile("world/region/1-1.rdf", "cells");
    const ToolRun run = RunTool("kavel-tampack", {root.Path(), "sound/interface", "world"});
    ASSERT_EQ(run.code, 0) << run.err;
    CTamFileSystem fs(true, true, (root.Path() + "/").c_str(), true);
    EXPECT_EQ(fs.GetStartupResult(), 0);
    // The files were written with forward slashes and are asked for with backslashes, below the
    // same root. Both bodies, "click" and "cells", are five characters long, hence 5 twice.
    EXPECT_EQ(fs.GetFileSize((root.Path() + "\\sound\\interface\\click.wav").c_str()), 5);
    EXPECT_EQ(fs.GetFileSize((root.Path() + "\\world\\region\\1-1.rdf").c_str()), 5);
}

// Game data laid out as links (a file and a folder kept elsewhere) packs under the names the folder
// gives them: the file had been named by the path to its target ("..\..\elsewhere\b.wav") and the
// linked folder left out, so the client read both as missing. A link back up the way and one that
// leads nowhere are left out.
TEST(TamPack, LinkedFilesAndFoldersPackUnderTheirNamesInTheFolder) {
    kit::TempDataRoot root;
    root.WriteFile("elsewhere/b.wav", "beep");
    root.WriteFile("elsewhere/voices/c.wav", "voice");
    root.WriteFile("sound/a.wav", "own");
    // Each pair is the target, then the link. The third puts a link to "sound" inside "sound"
    // itself, so a walk that followed it blindly would never end; the fourth points at a file that
    // is never written.
    for (auto [target, link] : {std::pair<std::string, std::string>{"elsewhere/b.wav", "sound/b.wav"},
                                {"elsewhere/voices", "sound/voices"}, {"sound", "sound/voices2/up"},
                                {"elsewhere/none.wav", "sound/gone.wav"}}) {
        // symlink() does not create missing parent folders, and "sound/voices2" exists for no
        // other reason than to hold the link "up".
        std::filesystem::create_directories(std::filesystem::path(root.Path() + "/" + link).parent_path());
        // symlink() does not check that its target exists, so the dangling link is created with
        // result 0 like the others.
        ASSERT_EQ(::symlink((root.Path() + "/" + target).c_str(), (root.Path() + "/" + link).c_str()), 0) << link;
    }
    const ToolRun run = RunTool("kavel-tampack", {root.Path(), "sound"});
    ASSERT_EQ(run.code, 0) << run.err;
    CTamFileSystem fs(true, true, (root.Path() + "/").c_str(), true);
    EXPECT_EQ(fs.GetStartupResult(), 0);
    // The three sizes differ, so a name that led to another file's data would show: "own" is 3,
    // "beep" 4 and "voice" 5.
    for (auto [name, size] : {std::pair<const char*, int32_t>{"a.wav", 3}, {"b.wav", 4}, {"voices\\c.wav", 5}})
        EXPECT_EQ(fs.GetFileSize((root.Path() + "\\sound\\" + name).c_str()), size) << name;
    TamArchiveSlot* slot = fs.AcquireArchive("sound\\");
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->archive, nullptr);
    // The lookups above cannot show that something extra was packed; the count does. It stands for
    // a.wav, b.wav and voices\c.wav, so neither "up" nor "gone.wav" may add an entry.
    EXPECT_EQ(slot->archive->entries.size(), 3u);
    fs.ReleaseArchive(slot);
}

TEST(MakeData, WritesEveryValueTheFieldsHold) {
    kit::TempDataRoot src, game;
    const std::string full(256, 'F');
    src.WriteFile("text/Text.tsv", "ID\tText\n4294967295\t" + full + "\n5\tfive\n");
    // Row 3 holds 40, 50 and 60 under the three price headings. The 50 under "@24" is read back
    // below as destination 5, and the 60 under F_AEVRAURY as destination 6.
    src.WriteFile("tables/NpcPortalPrice.tsv", "STARTWORLD\tF_ARMENES\t@24\tF_AEVRAURY\n3\t40\t50\t60\n");
    const ToolRun run = RunTool("kavel-makedata", {src.Path(), game.Path()});
    ASSERT_EQ(run.code, 0) << run.err;
    CTextMgr texts((game.Path() + "\\data").c_str());
    EXPECT_EQ(texts.GetText(5), std::string("five"));
    const std::string bytes = game.ReadFile("data/Text.bin");
    // Two rows make two records of 776 bytes, 1552 in all. In the first, the ID takes bytes 0 to 3
    // and the text the 256 bytes from offset 4.
    ASSERT_EQ(bytes.size(), 2 * 776u);
    EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\xFF'));  // 4294967295
    EXPECT_EQ(bytes.substr(4, 256), full);                  // no terminator: the text fills its field
    CNpcPortalPriceMgr prices(game.Path().c_str(), true);
    int price = 0;
    ASSERT_TRUE(prices.GetPrice(3, 5, price));  // destination 5 is the word without a column
    EXPECT_EQ(price, 50);
    ASSERT_TRUE(prices.GetPrice(3, 6, price));
    EXPECT_EQ(price, 60);

    // This replaces the text source with a text of 257 bytes. The price table stays as it was and
    // has already been converted once, so the failure has to come from the text.
    src.WriteFile("text/Text.tsv", "ID\tText\n1\t" + full + "F\n");  // one byte too long
    const ToolRun tooLong = RunTool("kavel-makedata", {src.Path(), game.Path()});
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_NE(tooLong.err.find("cannot hold"), std::string::npos) << tooLong.err;
}

TEST(MakeData, CollisionTextsBecomeCollisionFilesTheReaderTakes) {
    kit::TempDataRoot src, game;
    // Nine numbers make a triangle, three for each corner. The source also mixes in a comment, an
    // empty line, double spaces and one CRLF ending, none of which may change the two triangles
    // that come out.
    src.WriteFile("collision/step.txt", "# a comment\n\n0 0 0  100 0 0  0 100 0\r\n1 2 3 101 2 3 1 2 103\n");
    const ToolRun run = RunTool("kavel-makedata", {src.Path(), game.Path()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(game.ReadFile("collision/step.col"),
              kit::CollisionFileBytes({{0, 0, 0, 100, 0, 0, 0, 100, 0}, {1, 2, 3, 101, 2, 3, 1, 2, 103}}));
    CollisionMesh mesh;
    EXPECT_TRUE(mesh.Build(game.Path() + "/collision/step.col", {}, {}));
    EXPECT_EQ(mesh.GetTriangleCount(), 2u);

    // The sample of the game folder reads whole.
    kit::TempDataRoot sample;
    ASSERT_EQ(RunTool("kavel-makedata", {kit::SourceDir() + "/data", sample.Path()}).code, 0);
    CollisionMesh gate;
    EXPECT_TRUE(gate.Build(sample.Path() + "/collision/sample_gate.col", {}, {}));
    EXPECT_EQ(gate.GetTriangleCount(), 10u);

    for (const char* bad : {"1 2 3 4 5 6 7 8\n", "1 2 3 4 5 6 7 8 9 10\n", "1 2 3 4 5 6 7 8 nan\n"}) {
        src.WriteFile("collision/step.txt", bad);
        const ToolRun failed = RunTool("kavel-makedata", {src.Path(), game.Path()});
        EXPECT_EQ(failed.code, 1) << bad;
        EXPECT_NE(failed.err.find("line 1"), std::string::npos) << failed.err;
    }
}

TEST(MakeData, TheSampleSiegeCastleFolderLoadsIntoTheCastleTable) {
    kit::TempDataRoot sample;
    ASSERT_EQ(RunTool("kavel-makedata", {kit::SourceDir() + "/data", sample.Path()}).code, 0);
    // Declared before the table, which is given its address, so that it is destroyed after the
    // table.
    EntityScriptManager scripts(sample.Path() + "/data");
    SiegeCastleTable table(&scripts);
    table.Load(sample.Path() + "/world/siegecastle", "");
    const CastleTemplate* keep = table.FindTemplate(1);
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->hasMain);
    EXPECT_EQ(keep->main.typeWord, SiegeCastle::CenterTypeWord(1));
    ASSERT_EQ(keep->doors.count(1), 1u);
    EXPECT_FLOAT_EQ(keep->doors.at(1).position.z, 600.0f);
    ASSERT_EQ(keep->binders.count(1), 1u);
    EXPECT_FLOAT_EQ(keep->binders.at(1).position.x, 400.0f);
    const SiegeBuildingStatusGroup* gate = table.FindBuildingGroup(0x3200C9);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->HasStatus(4));
    EXPECT_TRUE(SiegeBuildings::IsCastleBinder(EntityKey(0x32012C, 0x0C000007)));

    kit::TempDataRoot src, game;
    // The first row is one field short of the second, which has the full eleven but a "nan" among
    // them.
    for (auto [file, bad] : {std::pair{"world/siegecastle/keep.bei.txt", "0x3200C8 0 0 0 0 0 0 1 1 1\n"},
                             {"world/siegecastle/keep.bei.txt", "0x3200C8 0 0 0 0 0 0 1 1 nan 0\n"},
                             {"world/siegecastle/x.sbi.txt", "0x3200C8\tone\t0\n"}}) {
        src.WriteFile(file, bad);
        const ToolRun failed = RunTool("kavel-makedata", {src.Path(), game.Path()});
        EXPECT_EQ(failed.code, 1) << bad;
        EXPECT_NE(failed.err.find("line 1"), std::string::npos) << failed.err;
        std::remove((src.Path() + "/" + file).c_str());
    }
}

}  // namespace

namespace {

TEST(MakeMap, RefusesADamagedPieceSourceAndNamesWhatIsWrong) {
    kit::TempDataRoot src, game;
    const std::string good = "heights 2\n0 1\n2 3\n";
    // One damaged source: the file name under world/, its whole text, and a piece of the error
    // message that must appear.
    struct Case {
        const char* name;
        std::string text, why;
    } cases[] = {
        {"0-0.txt", "heights 2\n0 1\n2\n", "a grid row needs 2 values"},
        {"0-0.txt", "heights 2\n0 1\n2 70000\n", "bad value \"70000\""},
        {"0-0.txt", good + "attributes 2\n00 1ff\n00 00\n", "bad value \"1ff\""},
        {"0-0.txt", good + "layer base grass.dds 1 0\nmask 3\n00 00 00\n00 00 00\n00 00 00\n", "must divide 32"},
        {"0-0.txt", good + "lake 1\n", "unknown line"},
        {"0-0.txt", good + "water 1\n", "water LEVEL r,g,b ALPHA"},
        {"0-0.txt", good + "water 100 40,110,150 300\n", "water LEVEL r,g,b ALPHA"},
        {"0-0.txt", good + "entity 1E0001 1 10 20 30 0 0 0 70\n", "[AX AY AZ SX SY SZ]"},  // a cut-off scale
        {"64-0.txt", good, "X and Z in 0..63"},
    };
    for (const Case& k : cases) {
        // A fresh source folder for each case. In a shared one the last case, which writes
        // 64-0.txt, would find the damaged 0-0.txt still lying there and could fail for the wrong
        // reason.
        kit::TempDataRoot source;
        source.WriteFile(std::string("world/") + k.name, k.text);
        const ToolRun run = RunTool("kavel-makemap", {source.Path(), game.Path()});
        EXPECT_EQ(run.code, 1) << k.text;
        EXPECT_NE(run.err.find(k.why), std::string::npos) << run.err;
    }
    // The heights that most of the cases above build on are accepted by themselves, so those
    // refusals come from the added lines or the file name.
    src.WriteFile("world/1-2.txt", good);
    const ToolRun run = RunTool("kavel-makemap", {src.Path(), game.Path()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(game.Exists("world/1-2/1-2.hgt"));
    // The source has no "layer" line, so no layer file is written beside the heights.
    EXPECT_FALSE(game.Exists("world/1-2/1-2.lay"));
}

}  // namespace
