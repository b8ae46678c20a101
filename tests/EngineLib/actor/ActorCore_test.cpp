/*
 * Follows actor data from files on disk to a finished core model, and pins what survives when a
 * file is missing, old or damaged. Bundles, materials, meshes and animations are written into a
 * temporary folder; building a core object reads the bundle, applies its configuration lines and
 * completes the model. Materials end up in the material table and meshes and animations in the
 * resource manager, both reached through handles, so models of one group share them. The remaining
 * cases cover the model's loading event, texture scrolling, the last error code and mesh culling.
 */
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"

#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "app/base/TamFileSystem.h"
#include "support/EngineReports.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

namespace {

// The core objects are never handed the manager or the table, yet what they load appears in both,
// so these two must be alive before a test builds a core. The root comes first because the file
// system member takes its path while it is being constructed.
struct ActorCoreFixture : ::testing::Test {
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    CTamFileSystem files{false, true, (root.Path() + "/").c_str(), false};
    NuvorEngineLog log;
    NuvorResourceManager manager;
    MaterialTable table;

    void SetUp() override { manager.SetMemoryBudgets(60u << 20, 80u << 20, 60u << 20, 25u << 20); }
    std::string Folder() const {
        // Engine paths use backslashes, while Write takes forward slashes. Folder converts the
        // whole path, so a test can append names such as "\\material\\a.crf" to it. The case of
        // folder names may differ between the two: files written below "Material" are found below
        // "material".
        std::string path = root.Path() + "/model/player";
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    void Write(const std::string& relative, const std::string& bytes) { root.WriteFile("model/player/" + relative, bytes); }
    // Without a map list the material gets one map of type 5, the type that GetMainMapIndex looks
    // for.
    std::string Material(const std::string& name, std::vector<std::pair<uint8_t, std::string>> maps = {{5, "a.qtx"}}) {
        kit::MaterialFileSpec spec;
        spec.name = name;
        spec.maps = std::move(maps);
        return spec.Bytes();
    }
    ResCreateParams Request(const std::string& relative, int32_t group) {
        ResCreateParams request;
        request.path = Folder() + "\\material\\" + relative;
        // The kind carries the resource group, which ends up in the low half of the handle and
        // decides which materials are shared.
        request.kind = group;
        return request;
    }
};

// ---- configuration lines ----

TEST(ConfigurationLine, GrammarTable) {
    // A value ends at white space, and extra text counts only after a colon, so "walk.qaf   loop"
    // gives no extra. Where the line has a newline, the extra runs up to it and keeps any carriage
    // return before it. Without a newline, the extra stops at the first carriage return or form
    // feed. A blank value, a missing equals sign and a leading # all make the line yield nothing.
    struct Case {
        const char* line;
        bool yields;
        const char *key, *value, *extra;
    } cases[] = {
        {"  mesh = body.qmf", true, "mesh", "body.qmf", ""},
        {"animation=walk.qaf : loop", true, "animation", "walk.qaf", "loop"},
        {"animation=walk.qaf   loop", true, "animation", "walk.qaf", ""},
        {"\tmaterial=skin.crf:  glow  two\r\nnext", true, "material", "skin.crf", "glow  two\r"},
        {"a=b : x\ry\nz", true, "a", "b", "x\ry"},
        {"a=b : x\ry", true, "a", "b", "x"},
        {"a=b : x\fy", true, "a", "b", "x"},
        {"# mesh=body.qmf", false, "", "", ""},
        {"", false, "", "", ""},
        {"   \t ", false, "", "", ""},
        {"\nmesh=a", false, "", "", ""},
        {"mesh body.qmf", false, "", "", ""},
        {"mesh", false, "", "", ""},
        {"mesh =   ", false, "", "", ""},
    };
    for (const Case& c : cases) {
        // The outputs start out filled, so an expected empty extra proves that the splitter clears
        // it.
        std::string key = "k", value = "v", extra = "x";
        EXPECT_EQ(NuvorActorCoreClass::SplitConfigurationLine(c.line, key, value, extra), c.yields) << c.line;
        // What a rejected line leaves in the three strings is not pinned, so callers should not
        // read them after false.
        if (!c.yields) continue;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(extra, c.extra) << c.line;
    }
}

TEST(BundleText, EightKeyBytesThenTheFirstOneAgain) {
    // Ten letters put two bytes past the eight key bytes, enough to show that the key does not
    // start over: both 'i' and 'j' use key byte 0.
    const std::string plain = "abcdefghij";
    std::string stored;
    UnscrambleBundleText(plain, stored);
    ASSERT_EQ(stored.size(), 10u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(uint8_t(stored[i]), uint8_t(plain[i]) ^ kBundleTextKey[i]) << i;
    EXPECT_EQ(uint8_t(stored[8]), uint8_t('i') ^ kBundleTextKey[0]);
    EXPECT_EQ(uint8_t(stored[9]), uint8_t('j') ^ kBundleTextKey[0]);
    EXPECT_EQ(stored, kit::ScrambleBundleText(plain));
    std::string back;
    // The scrambling is an exclusive or, so applying it a second time restores the text, and one
    // function serves both directions.
    UnscrambleBundleText(stored, back);
    EXPECT_EQ(back, plain);
}

TEST_F(ActorCoreFixture, EntriesAreCaseSensitiveAndAnimationsNeedTheirFlag) {
    // No such bundle exists, which gives an empty model to parse entries into. The report about
    // the missing file is cleared next, so that the check for silence below sees only the entries.
    NuvorActorCoreClass core("none.qbf", Folder(), nullptr, 30, false);
    reports.Clear();
    // Keys are compared with their case: "Mesh" is an unknown key and fails without a report, even
    // before any file is looked for.
    EXPECT_FALSE(core.ParseModelConfiguration(Folder(), "Mesh", "body.qmf", "", false, 30));
    // With the animation flag off the entry is accepted and skipped. Success therefore does not
    // mean that something was loaded, as the count of 0 below shows.
    EXPECT_TRUE(core.ParseModelConfiguration(Folder(), "animation", "walk.qaf", "walk", false, 30));
    EXPECT_TRUE(core.ParseModelConfiguration(Folder(), "sNuvore", "x", "", false, 30));
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_EQ(core.GetCoreModel()->GetAnimationCount(), 0);
    // A missing file fails with the entry's value; a value that climbs out of the folder is refused.
    EXPECT_FALSE(core.ParseModelConfiguration(Folder(), "material", "missing.crf", "", false, 30));
    EXPECT_TRUE(reports.Any("Load Failed : missing.crf"));
    // The file really exists one level above the material folder, so the failure comes from the
    // climbing path and not from a missing file.
    Write("secret.crf", Material("secret"));
    EXPECT_FALSE(core.ParseModelConfiguration(Folder(), "material", "..\\secret.crf", "", false, 30));
    EXPECT_TRUE(reports.Any("Load Failed : ..\\secret.crf"));
    EXPECT_EQ(table.GetMaterialCount(), 0u);
}

// ---- bundles ----

TEST_F(ActorCoreFixture, ABundleLoadsItsTablesAndMaterials) {
    Write("Material/skin.crf", Material("skin", {{5, "skin.qtx"}, {1, "scroll.qtx"}}));
    Write("Material/hair.crf", Material("hair"));
    kit::QbfBundle bundle;
    // The low bits announce the optional tables: 0x1 the part values, 0x2 the aliases, 0x4 the
    // kinds and 0x8 the marks. A table is read only when its bit is set, so the bits and the bytes
    // that follow must agree.
    bundle.flags = 0x10000000 | 0x1 | 0x2 | 0x4 | 0x8;
    bundle.header[2] = gfx::Vector3(1, 2, 3);
    bundle.parts = {{"Body.qmf", {1, 1, 1}, {2, 2, 2}}, {"BODY.QMF", {9, 9, 9}, {9, 9, 9}}};
    // Only two of these lines add a material. The capitalised key and the line without an equals
    // sign are passed over, and reading goes on, since the tables after the lines still take
    // effect.
    bundle.lines = {"# a comment", "material = skin.crf", "material=hair.crf : x", "Material=hair.crf", "bogus line",
                    "sNuvore=1"};
    bundle.partValues = {{"Body", {{"Swing", {0.25f, 1.0f}}, {"Swing", {7.0f}}, {"Hit", {0.5f}}}},
                         {"Body", {{"Swing", {3.0f}}}}};
    bundle.aliases = {"skin.crf", "hair.crf", "hair.crf"};
    bundle.kinds = {{"walk", 1}, {"walk", 2}};
    bundle.marks = {{"body.qmf", 1}};
    Write("bin/sample.qbf", bundle.Bytes());

    NuvorActorCoreClass core("sample.qbf", Folder(), nullptr, 30, true);
    EXPECT_EQ(core.GetFlags(), bundle.flags);
    EXPECT_EQ(core.GetHeaderVector(2), gfx::Vector3(1, 2, 3));
    NuvorCoreModel& model = *core.GetCoreModel();
    EXPECT_EQ(model.GetName(), "sample.qbf");
    ASSERT_EQ(model.GetMaterialCount(), 2);
    EXPECT_EQ(model.GetMaterial(0)->GetName(), "skin.crf");
    EXPECT_EQ(model.GetMaterial(1)->GetModelIndex(), 1);
    // An index past the end gives null along with a report, so a loop over materials should stop
    // at the count.
    EXPECT_EQ(model.GetMaterial(2), nullptr);
    EXPECT_TRUE(reports.Any("Invalid Handle!"));
    // The later group of a part name replaces the earlier; within a group the first entry wins.
    const std::vector<float>* swing = core.FindPartValues("Body", "Swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(*swing, std::vector<float>{3.0f});
    EXPECT_EQ(core.FindPartValues("Body", "swing"), nullptr);
    // "Hit" stood only in the earlier group. The later group replaces it as a whole and is not
    // merged into it, so the value is gone.
    EXPECT_EQ(core.FindPartValues("Body", "Hit"), nullptr);
    // Three alias strings make one pair.
    EXPECT_FALSE(model.GetMaterialHandle("hair.crf").IsNull());
    // Alias strings are taken two at a time, source then target. The third string has no partner
    // and is dropped.
    EXPECT_EQ(model.GetAliasedMaterialHandle("skin.crf"), model.GetMaterialHandle("hair.crf"));
    // An alias works in one direction: skin.crf leads to hair.crf, but hair.crf has no alias of
    // its own.
    EXPECT_TRUE(model.GetAliasedMaterialHandle("hair.crf").IsNull());
}

TEST_F(ActorCoreFixture, PartValuesNeedTheirFlagAndAliasesPointAtKnownMaterials) {
    Write("Material/skin.crf", Material("skin"));
    Write("Material/hair.crf", Material("hair"));
    kit::QbfBundle bundle;
    bundle.flags = 0x10000000 | 0x2;
    bundle.lines = {"material=skin.crf", "material=hair.crf"};
    // The second pair points hair.crf at a material the model does not have, so that pair is
    // ignored while the first one stays valid.
    bundle.aliases = {"skin.crf", "hair.crf", "hair.crf", "gone.crf"};
    Write("bin/alias.qbf", bundle.Bytes());
    NuvorActorCoreClass core("alias.qbf", Folder(), nullptr, 30, false);
    NuvorCoreModel& model = *core.GetCoreModel();
    EXPECT_EQ(model.GetAliasedMaterialHandle("skin.crf"), model.GetMaterialHandle("hair.crf"));
    EXPECT_FALSE(model.GetMaterialHandle("hair.crf").IsNull());
    EXPECT_TRUE(model.GetAliasedMaterialHandle("hair.crf").IsNull());
    EXPECT_EQ(core.FindPartValues("Body", "Swing"), nullptr);
    // Setting an alias again replaces the earlier target; here the name ends up pointing at
    // itself.
    model.SetMaterialAlias("skin.crf", "skin.crf");
    EXPECT_EQ(model.GetAliasedMaterialHandle("skin.crf"), model.GetMaterialHandle("skin.crf"));
}

TEST_F(ActorCoreFixture, OldMissingAndDamagedBundles) {
    kit::QbfBundle old;
    // The bit 0x10000000 is left out, and this alone makes the bundle count as old. The flags are
    // stored all the same, so GetFlags still returns them.
    old.flags = 0x1;
    old.lines = {"material=skin.crf"};
    Write("Material/skin.crf", Material("skin"));
    Write("bin/old.qbf", old.Bytes());
    NuvorActorCoreClass oldCore("old.qbf", Folder(), nullptr, 30, false);
    EXPECT_TRUE(reports.Any("Error #: 10\r\nFunction: no function info\r\nDescription: " + Folder() +
                            "\\bin\\old.qbf : Old Version QBF File!\n"));
    EXPECT_EQ(oldCore.GetCoreModel()->GetMaterialCount(), 0);
    EXPECT_EQ(oldCore.GetFlags(), 0x1u);
    // Nothing past the flags is read and the model is not completed.
    EXPECT_FALSE(oldCore.GetCoreModel()->IsLoadCompleted());
    // Loading the same file again fails in the same way and must not complete the model by the
    // back door.
    EXPECT_FALSE(oldCore.LoadModel("old.qbf", Folder(), 30, false));
    EXPECT_FALSE(oldCore.GetCoreModel()->IsLoadCompleted());

    reports.Clear();
    NuvorActorCoreClass missing("gone.qbf", Folder(), nullptr, 30, false);
    EXPECT_TRUE(reports.Any("Error #: 8\r\nFunction: NuvorActorCoreClass::LoadModel\r\nDescription: " + Folder() +
                            "\\bin\\gone.qbf is not exist!"));
    // A missing bundle still gives an empty, completed core model.
    EXPECT_TRUE(missing.GetCoreModel()->IsLoadCompleted());
    // A missing file counts as success here, unlike an old one, so the return value cannot tell a
    // caller that the bundle was there.
    EXPECT_TRUE(missing.LoadModel("gone.qbf", Folder(), 30, false));
    EXPECT_EQ(missing.GetCoreModel()->GetDefaultMeshCount(), 0);
    EXPECT_EQ(missing.GetCoreModel()->getCoreAnimationId("walk"), -1);

    // A text longer than 1023 bytes stops reading; the lines before it stay applied.
    kit::QbfBundle longLine;
    // The middle text is 1024 bytes, one over the limit. The material line before it has already
    // been applied by then, and the line after it is never reached.
    longLine.lines = {"material=skin.crf", std::string(1024, 'x'), "sNuvore=1"};
    Write("bin/long.qbf", longLine.Bytes());
    reports.Clear();
    NuvorActorCoreClass longCore("long.qbf", Folder(), nullptr, 30, false);
    EXPECT_EQ(longCore.GetCoreModel()->GetMaterialCount(), 1);
    EXPECT_TRUE(reports.Any("buffer overflow"));

    // A count past the end stops reading; the lines read before it stay applied.
    kit::QbfBundle damaged;
    damaged.flags = 0x10000000 | 0x1;
    damaged.lines = {"material=skin.crf"};
    std::string bytes = damaged.Bytes();
    // With bit 0x1 set and no part values, the file ends in that table's count. The four bytes are
    // little-endian 0x7FFFFFFF, or 2147483647 entries, which no file of this size can hold.
    bytes.replace(bytes.size() - 4, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    Write("bin/damaged.qbf", bytes);
    reports.Clear();
    NuvorActorCoreClass core("damaged.qbf", Folder(), nullptr, 40, false);
    EXPECT_TRUE(reports.Any("past the end"));
    EXPECT_EQ(core.GetCoreModel()->GetMaterialCount(), 1);
}

TEST_F(ActorCoreFixture, SummaryMaterialsReplaceTheMaterialLinesOnlyWhenTheSummaryLoads) {
    Write("Material/skin.crf", Material("skin"));
    kit::QbfBundle bundle;
    // Bit 0x10 asks for a material summary. Its name comes from the bundle's: tree.qbf looks for
    // tree.tst in the material folder.
    bundle.flags = 0x10000000 | 0x10;
    bundle.lines = {"material=skin.crf"};
    Write("bin/tree.qbf", bundle.Bytes());
    {
        NuvorActorCoreClass core("tree.qbf", Folder(), nullptr, 30, false);
        // No summary has been written yet, so the material line serves as the fallback.
        ASSERT_EQ(core.GetCoreModel()->GetMaterialCount(), 1);
        EXPECT_EQ(core.GetCoreModel()->GetMaterial(0)->GetName(), "skin.crf");
    }
    // The first run left skin.crf in the table, which outlives the model. Clearing it makes the
    // next run read its materials from the files.
    table.Clear();
    Write("Material/tree.tst", kit::MaterialSummary({{"bark.crf", Material("bark", {{5, "bark.qtx"}})},
                                                      {"leaf.crf", Material("leaf", {{1, "leaf.qtx"}})}}));
    {
        NuvorActorCoreClass core("tree.qbf", Folder(), nullptr, 30, false);
        NuvorCoreModel& model = *core.GetCoreModel();
        ASSERT_EQ(model.GetMaterialCount(), 2);
        EXPECT_EQ(model.GetMaterial(0)->getMapFilename(0), "bark.qtx");
        EXPECT_EQ(model.GetMaterial(1)->GetName(), "leaf.crf");
        // Once the summary loads, the material lines are not applied as well; otherwise the model
        // would hold three materials.
        EXPECT_TRUE(model.GetMaterialHandle("skin.crf").IsNull());
    }
    // A second model of the group skips the known entries by their size and shares them.
    Write("bin/tree2.qbf", bundle.Bytes());
    // The entry for bark.crf must be stepped over by exactly its stored size, or new.crf would be
    // read from the wrong place.
    Write("Material/tree2.tst", kit::MaterialSummary({{"bark.crf", Material("bark")}, {"new.crf", Material("new")}}));
    NuvorActorCoreClass second("tree2.qbf", Folder(), nullptr, 30, false);
    EXPECT_EQ(second.GetCoreModel()->GetMaterialCount(), 2);
    // Two models with two materials each give three in the table: bark, leaf and new.
    EXPECT_EQ(table.GetMaterialCount(), 3u);
    // A summary with another magic or no entries fails silently: the material lines apply.
    Write("Material/tree.tst", kit::MaterialSummary({}));
    table.Clear();
    reports.Clear();
    NuvorActorCoreClass empty("tree.qbf", Folder(), nullptr, 30, false);
    // An empty summary counts as not loaded, so skin.crf comes from the line again.
    EXPECT_EQ(empty.GetCoreModel()->GetMaterialHandle("skin.crf").IsNull(), false);
    EXPECT_FALSE(reports.Any("tree.tst"));
}

TEST_F(ActorCoreFixture, MeshLinesTakeTheirPartBoundsMarksAndDefaultChoice) {
    // Group-20 meshes are shells until drawn: only their submesh names are read here.
    kit::QmfFile shell;
    shell.submeshes.resize(1);
    Write("Mesh/body.qmf", shell.Bytes());
    Write("Mesh/cape.qmf", shell.Bytes());
    kit::QbfBundle bundle;
    bundle.flags = 0x10000000 | 0x8;
    // The first part of a name wins, whatever the case of the later one.
    bundle.parts = {{"BODY.qmf", {1, 2, 3}, {4, 5, 6}}, {"body.QMF", {7, 7, 7}, {8, 8, 8}}};
    // The line, the part table and the mark table spell the names in different cases. They still
    // meet because the model files its meshes under upper-case names.
    bundle.lines = {"mesh=Body.qmf", "mesh=cape.qmf"};
    bundle.marks = {{"BODY.QMF", 1}, {"CAPE.QMF", 0}};
    Write("bin/mesh.qbf", bundle.Bytes());
    // The name has to be listed before the core is built, because the default meshes are chosen
    // while the model completes.
    NuvorResourceManager::AddListedName("BODY.QMF");
    NuvorActorCoreClass core("mesh.qbf", Folder(), nullptr, 20, true);
    NuvorCoreModel& model = *core.GetCoreModel();
    EXPECT_EQ(model.GetLoadedMeshCount(), 2);
    const ResHandle body = model.GetMeshHandle("BODY.QMF");
    ASSERT_FALSE(body.IsNull());
    // FindResource only looks the object up and takes no reference, which is why the count of 0
    // further down is still exact.
    auto* mesh = dynamic_cast<NuvorCoreMesh*>(manager.FindResource(body));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetBoundsFirst(), gfx::Vector3(1, 2, 3));
    EXPECT_EQ(mesh->GetBoundsSecond(), gfx::Vector3(4, 5, 6));
    EXPECT_TRUE(mesh->HasMark());
    EXPECT_TRUE(mesh->IsSkinned());
    // The shell's reference for the requester was let go at completion, without a report.
    EXPECT_EQ(mesh->GetRefCount(), 0);
    EXPECT_FALSE(reports.Any("loadcompletelockcountminus"));
    auto* cape = dynamic_cast<NuvorCoreMesh*>(manager.FindResource(model.GetMeshHandle("CAPE.QMF")));
    ASSERT_NE(cape, nullptr);
    EXPECT_FALSE(cape->HasMark());
    // The bundle has no part for the cape, so its bounds stay at zero.
    EXPECT_EQ(cape->GetBoundsSecond(), gfx::Vector3());
    EXPECT_EQ(model.GetAnimationCount(), 0);  // no animation lines
    // Of group 20 only the listed base part is shown by default.
    ASSERT_EQ(model.GetDefaultMeshCount(), 1);
    // The cape is loaded too but its name is not listed, so it is left out of the default choice.
    EXPECT_EQ(model.getCoreMeshHandle(0), "BODY.QMF");
}

// Every figure's bundle names the one weapon mesh. A bundle read while other figures draw that mesh
// must leave it loaded: its submeshes stand in the frame's draw queue. A shell nobody holds still
// goes back to its names.
TEST_F(ActorCoreFixture, ASecondBundleLeavesASharedMeshThatIsDrawnLoaded) {
    kit::QmfFile shell;
    shell.submeshes.resize(1);
    Write("Mesh/blade.qmf", shell.Bytes());
    Write("Mesh/cape.qmf", shell.Bytes());
    kit::QbfBundle first, second;
    first.lines = {"mesh=blade.qmf"};
    // The second bundle names one mesh that is in use and one that is new, so a single completion
    // has to treat the two differently.
    second.lines = {"mesh=blade.qmf", "mesh=cape.qmf"};
    Write("bin/first.qbf", first.Bytes());
    Write("bin/second.qbf", second.Bytes());
    NuvorActorCoreClass one("first.qbf", Folder(), nullptr, 20, true);
    const ResHandle handle = one.GetCoreModel()->GetMeshHandle("BLADE.QMF");
    auto* blade = dynamic_cast<NuvorCoreMesh*>(manager.FindResource(handle));
    ASSERT_NE(blade, nullptr);
    // After loading, the mesh is still a shell, with its submesh names read but no geometry.
    EXPECT_TRUE(blade->IsEmpty());
    // A figure draws it: the frame cache loads it whole and holds it.
    ASSERT_EQ(manager.GetMeshResource(handle), blade);
    ASSERT_FALSE(blade->IsEmpty());
    // The pointer is kept to be compared later. Equal addresses show that the submesh was never
    // freed and rebuilt, which would leave a queued draw pointing at dead memory.
    NuvorCoreSubmesh* drawn = blade->getCoreSubmesh(0);
    ASSERT_NE(drawn, nullptr);

    NuvorActorCoreClass two("second.qbf", Folder(), nullptr, 20, true);
    // The same file name in the same group gives the same handle, so both models work on one mesh
    // object.
    EXPECT_EQ(two.GetCoreModel()->GetMeshHandle("BLADE.QMF"), handle);
    EXPECT_FALSE(blade->IsEmpty());
    EXPECT_EQ(blade->getCoreSubmesh(0), drawn);
    // The second model's own reference is gone again after completion. Were it kept, the count
    // would read 2 and the mesh could not be let go later.
    EXPECT_EQ(blade->GetRefCount(), 1);  // the cache's
    auto* cape = dynamic_cast<NuvorCoreMesh*>(manager.FindResource(two.GetCoreModel()->GetMeshHandle("CAPE.QMF")));
    ASSERT_NE(cape, nullptr);
    // Nothing holds the cape once the loading reference is dropped, so it is back to a shell.
    EXPECT_TRUE(cape->IsEmpty());
    EXPECT_EQ(cape->GetRefCount(), 0);
}

TEST_F(ActorCoreFixture, AnimationsAreNamedByTheirLineTextAndTakeTheirKinds) {
    // The animation files are only measured while the model completes.
    Write("Animation/walk01.qaf", "animation");
    Write("Animation/run01.qaf", "animation");
    kit::QbfBundle bundle;
    bundle.flags = 0x10000000 | 0x4;
    // The text after the colon becomes the animation's name, not the file name, and later lookups
    // ignore its case.
    bundle.lines = {"animation=walk01.qaf : Walk", "animation=run01.qaf : run"};
    // The kinds are matched by that same name. Walk takes -2 from its first record and never sees
    // the 5.
    bundle.kinds = {{"walk", -2}, {"walk", 5}, {"RUN", 1}};
    Write("bin/anim.qbf", bundle.Bytes());
    reports.Clear();
    NuvorActorCoreClass core("anim.qbf", Folder(), nullptr, 30, true);
    NuvorCoreModel& model = *core.GetCoreModel();
    ASSERT_EQ(model.GetAnimationCount(), 2);
    // Ids follow the order of the animation lines from 0, and an unknown name gives -1.
    EXPECT_EQ(model.getCoreAnimationId("WALK"), 0);
    EXPECT_EQ(model.getCoreAnimationId("Run"), 1);
    EXPECT_EQ(model.getCoreAnimationId("jump"), -1);
    auto* walk = dynamic_cast<NuvorCoreAnimation*>(manager.FindResource(model.FindAnimationHandle("walk")));
    ASSERT_NE(walk, nullptr);
    // Kinds are sign-extended; the first record of a name wins, looked up as the animation names are.
    EXPECT_EQ(walk->GetKind(), -2);
    EXPECT_EQ(walk->GetRefCount(), 0);  // the reference loading took is let go
    auto* run = dynamic_cast<NuvorCoreAnimation*>(manager.FindResource(model.FindAnimationHandle("run")));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetKind(), 1);
    EXPECT_EQ(model.GetAnimationHandle(1), model.FindAnimationHandle("RUN"));
    EXPECT_FALSE(reports.Any("loadcompleteockcountminus"));

    // Loaded without animations, the lines are accepted and nothing loads.
    NuvorActorCoreClass still("anim.qbf", Folder(), nullptr, 30, false);
    EXPECT_EQ(still.GetCoreModel()->GetAnimationCount(), 0);
}

// ---- materials ----

TEST_F(ActorCoreFixture, MaterialFilesOlderAnd1300Bodies) {
    // Two maps of type 5 and one of type 11 stand between the others, to show which one wins and
    // what happens to the slots.
    Write("material/m.crf", Material("m", {{5, "a"}, {1, "b"}, {5, "c"}, {11, "glow"}, {2, "d"}}));
    const ResHandle handle = table.CreateMaterial(Request("m.crf", 30));
    NuvorCoreMaterial* m = table.FindMaterial(handle);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetVersion(), 1000);
    EXPECT_EQ(m->GetColour(2)[3], 12);
    EXPECT_FLOAT_EQ(m->GetValue(), 0.5f);
    // The later type 5 map wins: index 2, holding "c", and not index 0.
    EXPECT_EQ(m->GetMainMapIndex(), 2);
    EXPECT_EQ(m->GetMapIndex(5), 2);
    EXPECT_EQ(m->GetMapIndex(1), 1);
    // A type 2 map does exist at index 4, yet the lookup by type does not know that type and
    // answers -1.
    EXPECT_EQ(m->GetMapIndex(2), -1);
    ASSERT_EQ(m->GetMapCount(), 5);
    EXPECT_TRUE(m->HasType11Map());
    EXPECT_EQ(m->GetType11MapName(), "glow");
    // The type 11 map is taken out by name, but its slot stays as an empty one. Removing the slot
    // would move "d" from index 4 to 3 and break the indices read from the file.
    EXPECT_EQ(m->GetMap(3).type, 0);
    EXPECT_EQ(m->getMapFilename(3), "");
    EXPECT_EQ(m->getMapFilename(4), "d");
    EXPECT_TRUE(m->GetMapHandle(0).IsNull());
    EXPECT_TRUE(m->SetMapHandle(0, ResHandle(0x320000, 7)));
    // Five maps allow the indices 0 to 4. Index 5 is refused and the handle is not stored.
    EXPECT_FALSE(m->SetMapHandle(5, ResHandle(0x320000, 7)));
    reports.Clear();
    EXPECT_EQ(m->getMapFilename(5), "");
    EXPECT_TRUE(reports.Any("Invalid Handle"));
    EXPECT_EQ(GetLastErrorCode(), 2);

    kit::MaterialFileSpec wide;
    wide.version = 1300;
    wide.name = std::string(64, 'n');  // a field with no zero byte ends at the field
    wide.maps = {{1, "scroll.qtx"}};
    Write("material/w.crf", wide.Bytes());
    NuvorCoreMaterial* w = table.FindMaterial(table.CreateMaterial(Request("w.crf", 30)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getMapFilename(0), "scroll.qtx");
    // There is no type 5 map in this file, and the scrolling type 1 map does not stand in as the
    // main one.
    EXPECT_EQ(w->GetMainMapIndex(), -1);
    // The material goes by its file name; the 64 letters stored in the file do not become its
    // name.
    EXPECT_EQ(w->GetName(), "w.crf");

    kit::MaterialFileSpec none;
    Write("material/none.crf", none.Bytes());
    NuvorCoreMaterial* n = table.FindMaterial(table.CreateMaterial(Request("none.crf", 30)));
    ASSERT_NE(n, nullptr);
    // A file without maps still loads and gets a handle, but the material counts as empty.
    EXPECT_TRUE(n->IsEmpty());
    n->Unload();
    EXPECT_EQ(n->GetRenderKind(), 14);
}

TEST_F(ActorCoreFixture, BadMaterialFilesFailAndLeaveNoName) {
    struct Case {
        std::string bytes;
        int32_t lastError;
        bool box;
    };
    kit::MaterialFileSpec magic, version, negative;
    magic.magic = std::string("CRG\0", 4);
    version.version = 1301;
    negative.maps = {{5, "a"}};
    std::string negativeBytes = negative.Bytes();
    // Stepping back from the end passes the one-letter map name, its length, the type byte and the
    // count itself: 1 + 4 + 1 + 4 = 10 bytes. A change in the map layout must change this sum too.
    const size_t countAt = negativeBytes.size() - 1 - 4 - 1 - 4;
    negativeBytes.replace(countAt, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    // A wrong magic, or a file too short to hold one, gives code 5 and a message box. A version
    // one above 1300 gives code 16 without a box, and a count of -1 gives code 5 without one.
    const Case cases[] = {{magic.Bytes(), 5, true}, {version.Bytes(), 16, false}, {negativeBytes, 5, false},
                          {std::string("CRF", 3), 5, true}};
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "bad" + std::to_string(i++) + ".crf";
        Write("material/" + name, c.bytes);
        // The recorder keeps the boxes of earlier cases, so each case compares against the count
        // from before its own call.
        const size_t before = boxes.Boxes().size();
        EXPECT_TRUE(table.CreateMaterial(Request(name, 30)).IsNull()) << name;
        EXPECT_EQ(GetLastErrorCode(), c.lastError) << name;
        EXPECT_EQ(boxes.Boxes().size() > before, c.box) << name;
        if (c.box) EXPECT_EQ(boxes.Boxes().back().caption, "Nuvor Notifications!");
        // A failed load must not register the name, or a later request would be given a handle
        // with no material behind it. Slot 2 is the one for group 30.
        EXPECT_TRUE(table.FindHandleByName(name, 2).IsNull());
    }
    EXPECT_EQ(table.GetMaterialCount(), 0u);
}

TEST_F(ActorCoreFixture, HandlesSerialsGroupsAndDuplicates) {
    Write("material/a.crf", Material("a"));
    Write("other/a.crf", Material("a"));
    const ResHandle first = table.CreateMaterial(Request("a.crf", 30));
    // The high half of the first word is 40 for materials and the low half is the group. Serials
    // count downwards, so the first material gets -2 and the next one -3.
    EXPECT_EQ(first, ResHandle(40u << 16 | 30u, uint32_t(-2)));
    ResCreateParams elsewhere;
    elsewhere.path = Folder() + "\\..\\..\\other\\a.crf";
    elsewhere.kind = 30;
    // The folder plays no part in finding a known material. The same file name in the same group
    // returns the first handle, even from another directory.
    EXPECT_EQ(table.CreateMaterial(elsewhere), first);
    const ResHandle second = table.CreateMaterial(Request("a.crf", 40));
    EXPECT_EQ(second, ResHandle(40u << 16 | 40u, uint32_t(-3)));
    EXPECT_NE(table.FindMaterial(first), table.FindMaterial(second));
    EXPECT_EQ(manager.GetResourceName(second), "a.crf");

    // Groups 15, 170 and 0 all fall into slot 0 with group 10, whereas 160 still has the last
    // slot, 15.
    for (int group : {10, 15, 170, 0}) EXPECT_EQ(MaterialTable::GroupIndex(uint32_t(group)), 0) << group;
    EXPECT_EQ(MaterialTable::GroupIndex(160), 15);
    const ResHandle ten = table.CreateMaterial(Request("a.crf", 10));
    // Sharing goes by slot and not by the exact group number, so the request for group 15 gets the
    // handle made for group 10.
    EXPECT_EQ(table.CreateMaterial(Request("a.crf", 15)), ten);

    reports.Clear();
    // Group 170 falls into slot 0, where "a.crf" is already filed for group 10. The clash is
    // reported, yet the new handle takes the name over.
    table.RegisterName("a.crf", ResHandle(40u << 16 | 170u, 99));
    EXPECT_TRUE(reports.Any("Duplicate Material!"));
    EXPECT_EQ(table.FindHandleByName("a.crf", 0), ResHandle(40u << 16 | 170u, 99));
    reports.Clear();
    table.AddMaterial(first, new NuvorCoreMaterial());
    EXPECT_TRUE(reports.Any("a.crf"));
    table.RemoveMaterial(first);
    EXPECT_EQ(table.FindMaterial(first), nullptr);
    // Removing a material drops the object but keeps its name entry. A handle found by name can
    // therefore lead to nothing, and FindMaterial must be checked for null.
    EXPECT_EQ(table.FindHandleByName("a.crf", 2), first);
}

TEST_F(ActorCoreFixture, ModelsOfOneGroupShareTheirMaterials) {
    Write("Material/skin.crf", Material("skin"));
    // The file exists in two model folders, so sharing cannot come from both models reading one
    // path.
    root.WriteFile("model/npc/Material/skin.crf", Material("skin"));
    kit::QbfBundle bundle;
    bundle.lines = {"material=skin.crf"};
    Write("bin/a.qbf", bundle.Bytes());
    root.WriteFile("model/npc/bin/b.qbf", bundle.Bytes());
    std::string npc = root.Path() + "/model/npc";
    for (char& c : npc)
        if (c == '/') c = '\\';
    NuvorActorCoreClass first("a.qbf", Folder(), nullptr, 30, false);
    NuvorActorCoreClass second("b.qbf", npc, nullptr, 30, false);
    NuvorActorCoreClass other("a.qbf", Folder(), nullptr, 40, false);
    const ResHandle shared = first.GetCoreModel()->GetMaterialHandle("skin.crf");
    EXPECT_EQ(shared, ResHandle(40u << 16 | 30u, uint32_t(-2)));
    // The second model reads its bundle from the npc folder but gets the player's material,
    // because name and group match.
    EXPECT_EQ(second.GetCoreModel()->GetMaterialHandle("skin.crf"), shared);
    EXPECT_EQ(other.GetCoreModel()->GetMaterialHandle("skin.crf"), ResHandle(40u << 16 | 40u, uint32_t(-3)));
    // Three models leave two materials, one for each group.
    EXPECT_EQ(table.GetMaterialCount(), 2u);
}

// ---- core model ----

TEST_F(ActorCoreFixture, CoreModelLookupsAndReports) {
    NuvorCoreModel model;
    model.SetName("m.qbf");
    reports.Clear();
    EXPECT_TRUE(model.GetAnimationHandle(-1).IsNull());
    EXPECT_TRUE(reports.Any("Invalid Handle"));
    EXPECT_EQ(model.getCoreMeshHandle(0), "");
    EXPECT_TRUE(reports.Any("NuvorCoreModel::getCoreMeshHandle"));
    reports.Clear();
    // A handle the table does not know is reported and not filed.
    EXPECT_EQ(model.AddMaterial(ResHandle(40u << 16 | 30u, 1234)), -1);
    // The refusal gives -1 and leaves the count at 0, so a bad handle never becomes an entry that
    // completion has to deal with.
    EXPECT_TRUE(reports.Any("pointer null"));
    EXPECT_EQ(model.GetMaterialCount(), 0);
    model.LoadComplete();

    // The waiting getters wait on the core-model loading event while the model says it loads.
    CreateCoreModelLoadEvent();
    SetCoreModelLoadEvent(false);
    model.SetLoading(true);
    EXPECT_FALSE(IsCoreModelLoadEventSignalled());
    // The event is signalled before the next getter runs. A waiting getter called on this thread
    // while the event is reset would have nobody to wake it.
    SetCoreModelLoadEvent(true);
    EXPECT_EQ(model.GetMaterialCount(), 0);

    // While the event is reset a waiting getter blocks and the others answer at once.
    SetCoreModelLoadEvent(false);
    // Both calls run on their own threads, because the one that waits would otherwise stop the
    // test itself.
    auto waiting = std::async(std::launch::async, [&model] { return model.getCoreAnimationId("walk"); });
    auto direct = std::async(std::launch::async, [&model] { return model.FindAnimationHandle("walk"); });
    EXPECT_EQ(direct.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    // Still blocked after 50 ms is taken as waiting; the direct lookup above gets a generous 2 s,
    // so that a slow machine does not fail it.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // This has to come before the futures go out of scope: the destructor of a std::async future
    // waits for its thread, which would hang with the event still reset.
    SetCoreModelLoadEvent(true);
    EXPECT_EQ(waiting.get(), -1);
    EXPECT_TRUE(direct.get().IsNull());
    // The event is closed only after both results are in, so no thread can still be waiting on it.
    CloseCoreModelLoadEvent();
}

TEST_F(ActorCoreFixture, EntriesWhoseObjectsAreGoneAreSkippedAtCompletion) {
    Write("Material/skin.crf", Material("skin"));
    kit::QmfFile shell;
    shell.submeshes.resize(1);
    Write("Mesh/body.qmf", shell.Bytes());
    Write("Animation/walk.qaf", "animation");
    // The model is filled by hand here instead of from a bundle, which leaves a gap between
    // loading and completion in which objects can be taken away.
    NuvorCoreModel model;
    model.SetName("m.qbf");
    ResCreateParams mesh, animation;
    mesh.path = Folder() + "\\mesh\\body.qmf";
    mesh.kind = 20;
    animation.path = Folder() + "\\animation\\walk.qaf";
    animation.kind = 30;
    ASSERT_TRUE(model.LoadMaterial(Request("skin.crf", 30)));
    ASSERT_TRUE(model.LoadMesh(mesh));
    ASSERT_TRUE(model.LoadAnimation(animation));
    // The mesh, the animation and the material go before the model completes.
    for (const ResHandle& handle : {manager.GetResHandle(mesh), model.GetAnimationHandle(0)}) {
        ASSERT_FALSE(handle.IsNull());
        // Loading holds a reference on the object, so the references are released down to zero
        // before the removal.
        while (manager.ReleaseResource(handle) > 0) {}
        ASSERT_TRUE(manager.RemoveResource(handle));
    }
    // Materials live in the table and not in the manager, so they need this separate step.
    table.Clear();
    reports.Clear();
    model.LoadComplete();
    // Each missing kind of object gets its own report with the model's name in front, and one gap
    // does not keep the others from being checked.
    EXPECT_TRUE(reports.Any("m.qbf Core Material Null"));
    EXPECT_TRUE(reports.Any("m.qbf CoreMesh Null!"));
    EXPECT_TRUE(reports.Any("m.qbf Core Animation Null"));
    EXPECT_TRUE(model.GetMaterialHandle("skin.crf").IsNull());
    EXPECT_EQ(model.GetDefaultMeshCount(), 0);
    // The entry was there before completion, as its handle above shows; completion drops it, so no
    // lookup returns a dead handle.
    EXPECT_TRUE(model.FindAnimationHandle("walk").IsNull());
    EXPECT_EQ(model.getCoreAnimationId("walk"), -1);
    // Missing parts do not stop the completion, so anything waiting for the model is not held up
    // by them.
    EXPECT_TRUE(model.IsLoadCompleted());
}

TEST_F(ActorCoreFixture, SubmeshesAreBoundToTheirMaterialsAtCompletion) {
    Write("Material/skin.crf", Material("skin"));
    NuvorCoreModel model;
    model.SetName("m.qbf");
    ResCreateParams request = Request("skin.crf", 30);
    ASSERT_TRUE(model.LoadMaterial(request));
    model.LoadComplete();
    const ResHandle skin = model.GetMaterialHandle("skin.crf");
    ASSERT_FALSE(skin.IsNull());

    // The render control scrolls the material's type-1 map; without one it only notes the scroll.
    Write("Material/scroll.crf", Material("scroll", {{5, "base.qtx"}, {1, "scroll.qtx"}}));
    NuvorCoreSubmesh core;
    core.materialHandle = table.CreateMaterial(Request("scroll.crf", 30));
    // Index 1 is the material's type 1 map. It needs a handle of its own, since this is the
    // texture the scrolling layer is expected to carry.
    table.FindMaterial(core.materialHandle)->SetMapHandle(1, ResHandle(50u << 16 | 30u, 5));
    NuvorSubmesh submesh;
    submesh.material = core.materialHandle;
    // The offset is elapsed time times speed. Starting at 10 and not at 0 shows that the start
    // time is subtracted.
    g_EngineTime = 10.0;
    CRenderControl control(&submesh);
    control.SetBasicUvShift(0.25f, -0.5f);
    ASSERT_NE(control.GetLayer(), nullptr);
    EXPECT_EQ(control.GetLayer()->texture, ResHandle(50u << 16 | 30u, 5));
    g_EngineTime = 15.0;
    control.SetBasicUvShift(0.5f, -0.5f);  // keeps the start time
    float u = 0, v = 0;
    control.GetUvOffset(*control.GetLayer(), u, v);
    // The elapsed 5 s at 0.5 make 2.5, of which only the fraction is kept. For a negative speed
    // the fraction keeps its sign.
    EXPECT_FLOAT_EQ(u, 0.5f);   // 5 s x 0.5 wraps to 0.5
    EXPECT_FLOAT_EQ(v, -0.5f);  // 5 s x -0.5 = -2.5 wraps to -0.5

    NuvorCoreSubmesh plain;
    plain.materialHandle = skin;
    NuvorSubmesh other;
    other.material = plain.materialHandle;
    CRenderControl noScroll(&other);
    noScroll.SetBasicUvShift(1, 1);
    EXPECT_TRUE(noScroll.IsScrollOn());
    // This material has only a type 5 map, so there is no texture to scroll and callers must
    // expect a null layer.
    EXPECT_EQ(noScroll.GetLayer(), nullptr);
    reports.Clear();
    NuvorSubmesh orphan;
    // The submesh has no material handle. The constructor reports that and still finishes, so the
    // object can be destroyed normally.
    CRenderControl none(&orphan);
    EXPECT_TRUE(reports.Any("Invalide Handle"));
}

// ---- last error ----

TEST(LastError, CodesAndLocalizedText) {
    SetLastError(17);
    EXPECT_EQ(GetLastErrorCode(), 17);
    SetLastError(18);
    // The highest valid code is 17. Anything outside the range is stored as 1 instead of being
    // kept or ignored.
    EXPECT_EQ(GetLastErrorCode(), 1);
    SetLastError(-1);
    EXPECT_EQ(GetLastErrorCode(), 1);
    const char* saved = std::getenv("LC_ALL");
    // The text is copied at once because a later setenv may invalidate the pointer that getenv
    // returned.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    // The last error is 1 at this point, so both texts belong to that one code and differ only by
    // locale.
    const std::string korean = GetLastErrorText();
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(GetLastErrorText(), "Data file broken!! Reinstall it!!");
    // A variable that was not set before is removed again, as an empty value is not the same as
    // none. The checks above are non-fatal, so this restoring step is always reached.
    if (saved) setenv("LC_ALL", keep.c_str(), 1);
    else unsetenv("LC_ALL");
    // The Korean text comes back in its code page, so it is converted before being compared with
    // the UTF-8 literal.
    EXPECT_EQ(plat::CodePageToUtf8(plat::CP_KOREAN, korean), "데이터에 손상이 있습니다. 다시 인스톨 하여 주십시요!");
}

// ---- the mesh view test ----

TEST_F(ActorCoreFixture, MeshViewTestTurnsTheBoundsAndSkipsAnimatedCores) {
    const gfx::Vector3 turned = gfx::TransformCoord(gfx::Vector3(1, 2, 3), ShaderMesh::MeshAxisMatrix());
    // The axis matrix turns (x, y, z) into (x, -z, y), so bounds have to be turned before the
    // world matrix is applied.
    EXPECT_TRUE(turned.NearlyEquals(gfx::Vector3(1, -3, 2), 1e-5f));

    // Six planes: x >= 0 and five that hold everything.
    NuvorFrustum frustum;
    frustum.planeCount = 6;
    frustum.planes[0] = gfx::Plane{1, 0, 0, 0};
    // These planes give every point the distance 1, so only plane 0 can reject a sphere.
    for (int i = 1; i < 6; ++i) frustum.planes[i] = gfx::Plane{0, 0, 0, 1};
    NuvorActorCoreClass still("none.qbf", Folder(), nullptr, 30, false);
    NuvorActorCoreClass animated("none.qbf", Folder(), nullptr, 30, true);
    NuvorCoreMesh mesh;
    gfx::Matrix4 world;
    world._41 = -5.0f;
    // Zero bounds: the point at the instance's translation with radius 0.
    EXPECT_TRUE(ShaderMesh::IsMeshCulled(still, 0x30000, world, mesh, frustum));
    // The same mesh and matrix are not culled for a core loaded with animations, whose pose can
    // carry a mesh outside its still bounds.
    EXPECT_FALSE(ShaderMesh::IsMeshCulled(animated, 0x30000, world, mesh, frustum));
    // A handle with 22 in its high half is tested even when the core is animated.
    EXPECT_TRUE(ShaderMesh::IsMeshCulled(animated, 22u << 16 | 7u, world, mesh, frustum));
    // Bounds from x = 0 to x = 10 (radius 5) around x = 5, moved by -5: touching the plane is not culled,
    // and swapping the bounds changes nothing.
    mesh.SetBounds(gfx::Vector3(0, 0, 0), gfx::Vector3(10, 0, 0));
    EXPECT_FALSE(ShaderMesh::IsMeshCulled(still, 0, world, mesh, frustum));
    mesh.SetBounds(gfx::Vector3(10, 0, 0), gfx::Vector3(0, 0, 0));
    EXPECT_FALSE(ShaderMesh::IsMeshCulled(still, 0, world, mesh, frustum));
    // The centre now lies at 5 - 10.5 = -5.5, which is 0.5 further out than the radius of 5, so
    // the mesh is culled.
    world._41 = -10.5f;
    EXPECT_TRUE(ShaderMesh::IsMeshCulled(still, 0, world, mesh, frustum));
    // The bounds are turned as points without a division by w: a fourth column of (0, 0, 0, -1)
    // leaves the sphere at x = 1 to 11, inside the plane.
    world._41 = 1.0f;
    // Dividing by this w of -1 would mirror the sphere to x = -11 to -1, behind the plane, and the
    // mesh would wrongly vanish.
    world._44 = -1.0f;
    mesh.SetBounds(gfx::Vector3(0, 0, 0), gfx::Vector3(10, 0, 0));
    EXPECT_FALSE(ShaderMesh::IsMeshCulled(still, 0, world, mesh, frustum));
}

}  // namespace
