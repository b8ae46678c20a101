// The model samples of the game folder: kavel-makemodel writes bundles, material files and summaries
// byte for byte as the formats' tables lay them out, and refuses sources it cannot write.
#include "platform/gfx/TextureFile.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

int RunTool(const kit::TempDataRoot& source, const kit::TempDataRoot& game) {
    const std::string command =
        kit::BinaryDir() + "/tools/kavel-makemodel " + source.Path() + " " + game.Path() + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MakeModel, WritesTheFormatsAsTheirTablesSay) {
    kit::TempDataRoot source, game;
    source.WriteFile("model/npc/material/skin.txt",
                     "version 1000\ncolour 1 2 3 4\ncolour 5 6 7 8\ncolour 9 10 11 12\nvalue 0.5\nmap 5 a.qtx\n");
    source.WriteFile("model/npc/material/wide.txt", "version 1300\nvalue 2\nmap 1 scroll.qtx\n");
    source.WriteFile("model/npc/guard.txt",
                     "# comment\nheader 1 2 3\npart Body.qmf 0 0 0 1 1 1\nline material = skin.crf : x\n"
                     "values Body Swing 0.25 1\nalias skin.crf\nalias wide.crf\nkind walk -1\nmark body.qmf 1\n"
                     "summary skin.crf wide.crf\n");
    ASSERT_EQ(RunTool(source, game), 0);

    kit::MaterialFileSpec skin;
    skin.name = "skin";
    skin.maps = {{5, "a.qtx"}};
    EXPECT_EQ(game.ReadFile("model/npc/material/skin.crf"), skin.Bytes());
    kit::MaterialFileSpec wide;
    wide.version = 1300;
    wide.name = "wide";
    for (auto& colour : wide.colours)
        for (uint8_t& c : colour) c = 255;
    wide.value = 2;
    wide.maps = {{1, "scroll.qtx"}};
    EXPECT_EQ(game.ReadFile("model/npc/material/wide.crf"), wide.Bytes());
    EXPECT_EQ(game.ReadFile("model/npc/material/guard.tst"),
              kit::MaterialSummary({{"skin.crf", skin.Bytes()}, {"wide.crf", wide.Bytes()}}));

    kit::QbfBundle bundle;
    bundle.flags = 0x10000000 | 0x1 | 0x2 | 0x4 | 0x8 | 0x10;
    bundle.header[0] = gfx::Vector3(1, 2, 3);
    bundle.parts = {{"Body.qmf", {0, 0, 0}, {1, 1, 1}}};
    bundle.lines = {"material = skin.crf : x"};
    bundle.partValues = {{"Body", {{"Swing", {0.25f, 1.0f}}}}};
    bundle.aliases = {"skin.crf", "wide.crf"};
    bundle.kinds = {{"walk", -1}};
    bundle.marks = {{"body.qmf", 1}};
    EXPECT_EQ(game.ReadFile("model/npc/bin/guard.qbf"), bundle.Bytes());
}

// Skeletons carry the inverse of each bone's rest pose as their bind pose, and mesh influences hold
// the vertex in their bone's space at rest: the engine poses a model in its rest pose where it was
// modelled (a body modelled 0 to 170 high stands 0 to 170 high, its head bone above it).
TEST(MakeModel, BindPosesAndInfluencesAreInTheBonesOwnSpace) {
    kit::TempDataRoot source, game;
    // Spine stands 100 up, turned half about z ((x, y) -> (-x, -y)); Head 70 above it and 10 aside.
    source.WriteFile("model/player/skeleton/body.txt",
                     "bone Root ; NoParent ; 0 0 0 ; 0 0 0 1\n"
                     "bone Spine ; Root ; 0 0 100 ; 0 0 1 0\n"
                     "bone Head ; Spine ; 10 0 70 ; 0 0 0 1\n");
    source.WriteFile("model/player/mesh/body.txt",
                     "submesh skin.crf\n"
                     "vertex 4 0 150 ; 0 -1 0 ; 0.5 0.25 ; Spine 0.5 ; Head 0.5\n");
    ASSERT_EQ(RunTool(source, game), 0);

    // Rest poses: Spine (0, 0, 100); Head at Spine plus the turned (10, 0, 70): (-10, 0, 170), turned
    // as Spine. The bind pose undoes them.
    kit::QsfFile skeleton;
    kit::QsfBone root, spine, head;
    root.name = "Root";
    root.children = {"Spine"};
    spine.name = "Spine";
    spine.parent = "Root";
    spine.children = {"Head"};
    spine.translation[2] = 100;
    spine.rotation[2] = 1, spine.rotation[3] = 0;
    spine.boneSpaceTranslation[2] = -100;
    spine.boneSpaceRotation[2] = -1, spine.boneSpaceRotation[3] = 0;
    head.name = "Head";
    head.parent = "Spine";
    head.translation[0] = 10, head.translation[2] = 70;
    head.boneSpaceTranslation[0] = -10, head.boneSpaceTranslation[2] = -170;
    head.boneSpaceRotation[2] = -1, head.boneSpaceRotation[3] = 0;
    skeleton.bones = {root, spine, head};
    EXPECT_EQ(game.ReadFile("model/player/skeleton/body.qsf"), skeleton.Bytes());

    // The vertex (4, 0, 150): from Spine it is (4, 0, 50), turned back (-4, 0, 50); from Head
    // (14, 0, -20), turned back (-14, 0, -20). The normal (0, -1, 0) turned back is (0, 1, 0). The
    // part blocks keep the model-space vertex for the bind-pose skinning.
    kit::QmfSubmesh sub;
    sub.material = "skin.crf";
    kit::QmfVertex v;
    v.position[0] = 4, v.position[2] = 150;
    v.normal[1] = -1;
    v.texCoords = {{0.5f, 0.25f}};
    v.influences = {kit::QmfInfluence{"Spine", 0.5f, {-4, 0, 50}, {0, 1, 0}},
                    kit::QmfInfluence{"Head", 0.5f, {-14, 0, -20}, {0, 1, 0}}};
    sub.vertices = {v};
    const float tangent[3] = {1, 0, 0}, uv[2] = {0.5f, 0.25f}, weights[4] = {0.5f, 0.5f, 0, 0};
    kit::QmfPart part;
    part.bones = {"Spine", "Head"};
    part.records = {kit::SkinnedRecord68(v.position, 0xFFFFFFFF, v.normal, tangent, uv, 0x0100, weights)};
    for (auto& level : sub.blocks)
        for (auto& block : level) block = {part};
    kit::QmfFile mesh;
    mesh.submeshes = {sub};
    EXPECT_EQ(game.ReadFile("model/player/mesh/body.qmf"), mesh.Bytes());

    // A mesh naming a bone no skeleton of its folder holds is refused.
    kit::TempDataRoot lost, nowhere;
    lost.WriteFile("model/npc/skeleton/s.txt", "bone Root ; NoParent ; 0 0 0 ; 0 0 0 1\n");
    lost.WriteFile("model/npc/mesh/m.txt", "submesh a.crf\nvertex 0 0 0 ; 0 1 0 ; 0 0 ; Tail 1.0\n");
    EXPECT_EQ(RunTool(lost, nowhere), 1);
}

// The rest translations of a skeleton file's bones, by name.
std::map<std::string, std::array<float, 3>> BoneTranslations(const std::string& qsf) {
    std::map<std::string, std::array<float, 3>> bones;
    size_t at = 12;
    auto i32 = [&] {
        int32_t v = 0;
        std::memcpy(&v, qsf.data() + at, 4);
        at += 4;
        return v;
    };
    auto f32 = [&] {
        float v = 0;
        std::memcpy(&v, qsf.data() + at, 4);
        at += 4;
        return v;
    };
    auto text = [&] {
        const size_t n = size_t(i32());
        std::string t = qsf.substr(at, n);
        at += n;
        return t;
    };
    if (qsf.size() < 12) return bones;
    int32_t count = 0;
    std::memcpy(&count, qsf.data() + 8, 4);
    for (int32_t b = 0; b < count && at < qsf.size(); ++b) {
        const std::string name = text();
        std::array<float, 3> t{f32(), f32(), f32()};
        at += 4 * 4 + 7 * 4;  // rotation, bind pose
        text();               // parent
        for (int32_t c = i32(); c > 0; --c) text();
        bones[name] = t;
    }
    return bones;
}

// A figure is a few lines: the tool makes its skeleton in its measures (the weapon trail's two bones
// among them), a default-named mesh for each part it has, a one-colour texture per colour, a clip
// per animation name and the bundle; a figure twice as tall has its joints twice as high.
TEST(MakeModel, AFigureOfAFewLinesBecomesAWholeModel) {
    kit::TempDataRoot source, game;
    const std::string colours = "skin 200 150 100\nhair 10 20 30\ncloth 40 130 70\nlegs 90 70 50\neyes 0 0 0\n";
    source.WriteFile("model/player/figure/elf.txt", "# an elf\nbundle elf_s\nmesh WM\nears long 14\n" + colours +
                                                        "weapon W_AM_BLADE01.QMF\n");
    source.WriteFile("model/player/figure/tall.txt", "bundle tall_s\nmesh ZM\nheight 2\nwings 40 250 250 250\n" + colours);
    ASSERT_EQ(RunTool(source, game), 0);

    const auto elf = BoneTranslations(game.ReadFile("model/player/skeleton/elf.qsf"));
    const auto tall = BoneTranslations(game.ReadFile("model/player/skeleton/tall.qsf"));
    for (const char* bone : {"Bip01 Pelvis", "Bip01 Head", "W_handarm_bon01", "W_handarm_bon02"}) {
        ASSERT_TRUE(elf.count(bone) && tall.count(bone)) << bone;
        EXPECT_NEAR(tall.at(bone)[2], 2 * elf.at(bone)[2], 0.01f) << bone;
    }
    EXPECT_GT(elf.at("Bip01 Pelvis")[2], 80.0f);  // the legs under the body
    for (const char* file : {"mesh/C_WM_BODY01.qmf", "mesh/C_WM_FACE01.qmf", "mesh/C_WM_HAND01.qmf", "mesh/C_WM_HAIR01.qmf",
                             "mesh/C_ZM_WING01.qmf", "bin/elf_s.qbf", "bin/tall_s.qbf", "animation/elf_walk.qaf",
                             "animation/elf_onehandblade_attack5.qaf", "animation/elf_sitdown.qaf", "material/elf_skin.crf"})
        EXPECT_TRUE(game.Exists(std::string("model/player/") + file)) << file;
    EXPECT_FALSE(game.Exists("model/player/mesh/C_WM_WING01.qmf"));  // no wings, no wing mesh

    // The coat's texture is its colour.
    const std::string dds = game.ReadFile("model/player/texture/elf_cloth.qtx");
    gfx::ImageData image;
    ASSERT_TRUE(gfx::ReadDds(reinterpret_cast<const uint8_t*>(dds.data()), dds.size(), image));
    ASSERT_FALSE(image.levels.empty());
    EXPECT_EQ(image.levels[0][0], 70);  // blue, green, red
    EXPECT_EQ(image.levels[0][1], 130);
    EXPECT_EQ(image.levels[0][2], 40);
}

TEST(MakeModel, RefusesWhatItCannotWrite) {
    const char* bad[] = {
        "model/npc/a.txt=frobnicate 1\n",
        "model/npc/a.txt=kind walk 300\n",
        "model/npc/a.txt=summary nothere.crf\n",
        "model/npc/material/m.txt=version 1301\n",
        "model/npc/material/m.txt=map 5\n",
        // Figures: a line it does not know, an ear of no kind, no height, a colour missing.
        "model/npc/figure/f.txt=bundle f\nmesh X\nskin 1 2 3\nhair 1 2 3\ncloth 1 2 3\nlegs 1 2 3\neyes 1 2 3\nfins 3\n",
        "model/npc/figure/f.txt=bundle f\nmesh X\nskin 1 2 3\nhair 1 2 3\ncloth 1 2 3\nlegs 1 2 3\neyes 1 2 3\nears pointy 3\n",
        "model/npc/figure/f.txt=bundle f\nmesh X\nskin 1 2 3\nhair 1 2 3\ncloth 1 2 3\nlegs 1 2 3\neyes 1 2 3\nheight 0\n",
        "model/npc/figure/f.txt=bundle f\nmesh X\nskin 1 2 3\nhair 1 2 3\ncloth 1 2 3\nlegs 1 2 3\n",
        "model/npc/figure/f.txt=bundle f\nmesh X\nskin 1 2 300\nhair 1 2 3\ncloth 1 2 3\nlegs 1 2 3\neyes 1 2 3\n",
        // A figure whose bundle is a bundle file's too.
        "model/npc/figure/f.txt=bundle a\nmesh X\nskin 1 2 3\nhair 1 2 3\ncloth 1 2 3\nlegs 1 2 3\neyes 1 2 3\n",
    };
    for (const char* entry : bad) {
        kit::TempDataRoot source, game;
        const std::string text = entry;
        const size_t eq = text.find('=');
        source.WriteFile(text.substr(0, eq), text.substr(eq + 1));
        if (text.find("bundle a\n") != std::string::npos) source.WriteFile("model/npc/a.txt", "header 0 0 0\n");
        EXPECT_EQ(RunTool(source, game), 1) << entry;
    }
    // A text whose scrambled form would hold a zero byte cannot be stored.
    kit::TempDataRoot source, game;
    const std::string zero = kit::ScrambleBundleText(std::string(1, '\0'));
    source.WriteFile("model/npc/z.txt", "line " + zero + "x\n");
    EXPECT_EQ(RunTool(source, game), 1);
}

}  // namespace
