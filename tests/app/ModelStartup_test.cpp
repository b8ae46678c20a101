// The real client's player-model preload reads the bundles, material summaries, materials and
// texture sequences that the project's tools generate, from the game folder's archives.
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ModelStartup, PlayerPreloadReadsTheGeneratedBundlesFromTheArchives) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(root.Exists("model/player/bin/hm_s.qbf"));
    ASSERT_TRUE(root.Exists("model/player/material/hf_s.tst"));
    for (const char* file : {"skeleton/hm.qsf", "animation/hm_walk.qaf", "mesh/C_KM_BODY01.qmf"})
        ASSERT_TRUE(root.Exists(std::string("model/player/") + file)) << file;
    for (const char* file : {"hm_glow", "hm_glow0.qtx", "hm_glow2.qtx"})
        ASSERT_TRUE(root.Exists(std::string("bitmaps/model/player/hm_glow/") + file)) << file;
    // Everything into archives; the loose model folder goes, so only the archives can serve it.
    const std::string pack = std::string("cd '") + root.Path() + "' && rm -f Tam.cfg && '" + KAVEL_BINARY_DIR +
                             "/tools/kavel-tampack' . $(ls -d */ | tr -d /) > /dev/null && rm -rf model";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    ASSERT_TRUE(root.Exists("pack/model.pak"));
    ASSERT_FALSE(root.Exists("model/player/bin/hm_s.qbf"));

    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    // Both player templates (data/tables/Player.tsv) name a bundle: the male one with its material
    // lines, its skeleton, body and blade meshes (read as shells), every animation a player plays (stand,
    // idles, walk, run, struck, ready, fall, lying, sitting, the swings of every weapon set and the demo skills' casts and blows), the female one with a three-material summary (her two and the blade's) that replaces its own
    // material line.
    // The male one's glowing band plays the texture sequence its material names, four frames read
    // from the list in the bitmap archive.
    for (const char* model : {"model\\player\\hm_s.qbf: 5 materials, 2 meshes, 128 animations, 10 bones, "
                              "texture sequence hm_glow of 4 frames",
                              "model\\player\\hf_s.qbf: 3 materials"}) {
        EXPECT_TRUE(client.process.WaitForStderr(model, 5000)) << model << "\n" << client.Stderr();
    }
    // The transformation bundle of the player folder fills its pool at start-up.
    EXPECT_TRUE(client.process.WaitForStderr("transformed instances: 12 of dd_s.qbf", 5000)) << client.Stderr();
    for (const char* report : {"is not exist!", "Invalide Pointer", "texture creation failed!", "no diffuse texture"})
        EXPECT_EQ(client.Stderr().find(report), std::string::npos) << report << "\n" << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
    EXPECT_NE(client.Stderr().find("actor cache: 1 loaders joined"), std::string::npos) << client.Stderr();
}

}  // namespace
