// The model samples of the game folder: kavel-makemodel writes bundles, material files and summaries
// byte for byte as the formats' tables lay them out, and refuses sources it cannot write.
#include "support/ModelFiles.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST(MakeModel, RefusesWhatItCannotWrite) {
    const char* bad[] = {
        "model/npc/a.txt=frobnicate 1\n",
        "model/npc/a.txt=kind walk 300\n",
        "model/npc/a.txt=summary nothere.crf\n",
        "model/npc/material/m.txt=version 1301\n",
        "model/npc/material/m.txt=map 5\n",
    };
    for (const char* entry : bad) {
        kit::TempDataRoot source, game;
        const std::string text = entry;
        const size_t eq = text.find('=');
        source.WriteFile(text.substr(0, eq), text.substr(eq + 1));
        EXPECT_EQ(RunTool(source, game), 1) << entry;
    }
    // A text whose scrambled form would hold a zero byte cannot be stored.
    kit::TempDataRoot source, game;
    const std::string zero = kit::ScrambleBundleText(std::string(1, '\0'));
    source.WriteFile("model/npc/z.txt", "line " + zero + "x\n");
    EXPECT_EQ(RunTool(source, game), 1);
}

}  // namespace
