// kavel-checkdata on the generated game folder: every reference of the sample data resolves, and a
// folder with a file taken away, a placeholder caption or a text the code shows taken away or with
// the wrong fields fails, naming the reference and the file that names it; the scan of the sources
// finds the text numbers the code shows.
#include "support/ClientProcess.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct CheckRun {
    int code = -1;
    std::string out;
};

// The check on a folder.
CheckRun RunCheck(const kit::TempDataRoot& game) {
    const std::string command = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-checkdata '" + game.Path() + "'";
    CheckRun run;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Has(const CheckRun& run, const std::string& line) { return run.out.find(line + "\n") != std::string::npos; }

class SampleDataReferences : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(kit::MakeGeneratedGameFolder(game, why)) << why;
    }
    kit::TempDataRoot game;
};

TEST_F(SampleDataReferences, EveryReferenceOfTheSampleGameFolderResolves) {
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(" do not resolve, "), std::string::npos) << run.out;
}

// Files gone: each is reported (the walk goes on past the first), with the table that names it: a
// monster's bundle, the magic boxes' bundle, an item icon and a talk voice.
TEST_F(SampleDataReferences, MissingFilesAreEachReportedWithTheFileThatNamesThem) {
    for (const char* gone : {"model/monster/bin/mon_wolf.qbf", "model/item/bin/item_pouch.qbf", "bitmaps/item/coal_icon.qtx",
                             "sound/interface/MonsterNpcTalkVoice/guide_hello.wav"})
        ASSERT_TRUE(std::filesystem::remove(game.Path() + "/" + gone)) << gone;
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    for (const char* line :
         {"data/Monster.bin: template 0x40001 (Wolf) model bundle mon_wolf.qbf: model/monster/bin/mon_wolf.qbf",
          "data/MagicBox.bin: template 0x3107D1 (Treasure Chest) model bundle item_pouch.qbf: model/item/bin/item_pouch.qbf",
          "item tables: item 3084546 (Coal) icon coal_icon.qtx: bitmaps/item/coal_icon.qtx",
          "data/MonsterNpcTalkVoice.bin: row 1 VoiceWavName guide_hello.wav: sound/interface/MonsterNpcTalkVoice/guide_hello.wav"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.out;
}

// The mini map's pictures of every map piece the world shows: the Hillside's quarter taken away and
// the tutorial's one replaced by a one-colour picture (the "no image" one) are each reported with the
// piece.
TEST_F(SampleDataReferences, EachMapPieceHasItsMiniMapPicturesOfTheGround) {
    ASSERT_TRUE(std::filesystem::remove(game.Path() + "/world/minimap/MiniMap_1-0-5.qtx"));
    game.WriteFile("world/minimap/MiniMap_4-1-0.qtx", game.ReadFile("world/minimap/MinimapNoImage.qtx"));
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    for (const char* line : {"world/1-0: mini-map picture MiniMap_1-0-5.qtx: World/MiniMap/MiniMap_1-0-5.qtx",
                             "world/4-1: mini-map picture MiniMap_4-1-0.qtx is one flat colour: World/MiniMap/MiniMap_4-1-0.qtx"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.out;
}

// A bundle's own references: a mesh it names that is gone is reported against the bundle, by the
// name the bundle gives it (the wolf's bundle names its body as the file is named).
TEST_F(SampleDataReferences, ABundlesMeshIsResolvedBelowItsModelFolder) {
    const std::string mesh = "mon_wolf_body.qmf";
    ASSERT_TRUE(std::filesystem::remove(game.Path() + "/model/monster/mesh/" + mesh));
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("model/monster/bin/mon_wolf.qbf: mesh " + mesh + ": model/monster/Mesh/" + mesh),
              std::string::npos)
        << run.out;
}

// A table made from a source of the test's own (kavel-makedata), laid over the game folder's.
void LayTable(const kit::TempDataRoot& game, const std::string& source, const std::string& text, const std::string& bin) {
    kit::TempDataRoot src;
    src.WriteFile(source, text);
    const std::string command =
        std::string(KAVEL_BINARY_DIR) + "/tools/kavel-makedata '" + src.Path() + "' '" + src.Path() + "/game' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    game.WriteFile("data/" + bin, src.ReadFile("game/data/" + bin));
}

// Tables laid over the folder, each with references the check must report: a game text's system
// voice (looked for in the interface sounds' voice folder of its sex), an item type a later table
// holds too (it hides the short sword: a reward or a shop row naming it would show the box), a
// shop's good that none of its pages shows, a weapon's mesh that the elf man's bundle lacks (and the
// types it names none for), a monster sound (looked for in the entity sounds), a talk voice with a
// folder (the client plays bare names only) and an effect the effect file does not hold.
TEST_F(SampleDataReferences, ReferencesOfTheTablesAreReportedAsTheClientResolvesThem) {
    const struct {
        const char *source, *text, *bin;
        std::vector<std::string> reported;
    } cases[] = {
        {"text/Text.tsv", "ID\tText\tWoman System Voice\tMan System Voice\tMax Time\n5\tHello\thello_w.wav\t\t1\n",
         "Text.bin", {"data/Text.bin: system voice hello_w.wav: sound/interface/SystemVoice/women/hello_w.wav"}},
        {"tables/ItemRandomBox.tsv", "Disable\tID\tName\tKoreanName\tWeight\tPrice\n0\t3001\tOdd Box\tOdd Box\t1\t1\n",
         "ItemRandomBox.bin", {"item tables: item 3001 (Short Sword) is hidden by: \"Odd Box\""}},
        // The merchant's shop kind shows blades and thrown weapons only: a potion it lists is on no page.
        {"tables/ItemTrade.tsv", "NpcID\tItemID\tGrade\tGroup\n327683\t3001\t0\tMerchant\n327683\t2818049\t0\tMerchant\n",
         "ItemTrade.bin",
         {"data/ItemTrade.bin: NPC 0x50003 (Merchant, shop kind 257) lists an item on none of its pages: 2818049 (Red Potion)"}},
        {"tables/ItemWeapon.tsv",
         "Disable\tID\tName\tKoreanName\tItemType\tHUMAN_MAN_EQUIP_MESH\tELF_MAN_EQUIP_MESH\n"
         "0\t2622441\tPractice Blade\tPractice Blade\t2\tW_AM_BLADE01.QMF\tW_AM_NONE.QMF\n",
         "ItemWeapon.bin",
         {"item tables: item 2622441 (Practice Blade) mesh for Elf man: W_AM_NONE.QMF in model/player/bin/em_s.qbf",
          "item tables: item 2622441 (Practice Blade) names no mesh for Dekan woman: \"\""}},
        {"tables/MonsterSound.tsv", "ID\tSound1\n1200\troar.wav\n", "MonsterSound.bin",
         {"data/MonsterSound.bin: row 1200 Sound1 roar.wav: sound/entity/roar.wav"}},
        {"tables/MonsterNpcTalkVoice.tsv",
         "ID\tObjectType\tObjectID\tBalloon\tChattingText\tImage\tDialogKind\tImageName\tVoiceWavName\tDialogText1\n"
         "1\t5\t4\t1\t1\t0\t1\t\tvoices/hello.wav\tHello\n",
         "MonsterNpcTalkVoice.bin", {"data/MonsterNpcTalkVoice.bin: row 1 VoiceWavName is not a bare file name: \"voices/hello.wav\""}},
        {"tables/EtcEffect.tsv",
         "ID\tModelFile\tEffectName\tSoundFile\tUV Shift Material\tUV Shift U\tUV Shift V\n"
         "1\tkavel_torch01.nmd\tKavel_No_Such_Effect\t\t\t0\t0\n",
         "EtcEffect.bin", {"data/EtcEffect.bin: row 1 effect: Kavel_No_Such_Effect"}},
    };
    for (const auto& c : cases) {
        const std::string original = game.ReadFile(std::string("data/") + c.bin);
        ASSERT_NO_FATAL_FAILURE(LayTable(game, c.source, c.text, c.bin));
        const CheckRun run = RunCheck(game);
        EXPECT_EQ(run.code, 1) << c.source << "\n" << run.out;
        for (const std::string& line : c.reported) EXPECT_TRUE(Has(run, line)) << line << "\n" << run.out;
        game.WriteFile(std::string("data/") + c.bin, original);
    }
}

// The demo's skills: a human's Power Strike (162) without its skill record, and a human man's bundle
// without the release animation its Iron Skin plays (ani_char_shoutskill), each fail with the file to
// mend.
TEST_F(SampleDataReferences, ADemoSkillWithoutItsRecordOrItsReleaseAnimationFails) {
    const std::string skills = game.ReadFile("data/skill.bin"), bundle = game.ReadFile("model/player/bin/hm_s.qbf");
    ASSERT_NO_FATAL_FAILURE(LayTable(game, "tables/skill.tsv",
                                     "Idx\tEnable\tKorName\tEngName\tType\tSubType\tTarget\tRange\tDescription\tIconFileName\n"
                                     "156\t1\tIron Skin\tIron Skin\t16\t0\t0\t0\tHardens the skin.\tskill_101.qtx\n",
                                     "skill.bin"));
    // The man's bundle made again from its source less the line of that animation.
    std::ifstream in(std::string(KAVEL_SOURCE_DIR) + "/data/model/player/hm_s.txt");
    std::string source;
    for (std::string line; std::getline(in, line);)
        if (line.find(": ani_char_shoutskill") == std::string::npos) source += line + "\n";
    kit::TempDataRoot src;
    src.WriteFile("model/player/hm_s.txt", source);
    const std::string make =
        std::string(KAVEL_BINARY_DIR) + "/tools/kavel-makemodel '" + src.Path() + "' '" + src.Path() + "/game' > /dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    game.WriteFile("model/player/bin/hm_s.qbf", src.ReadFile("game/model/player/bin/hm_s.qbf"));
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    for (const char* line : {"data/skill.bin: demo skill 162 of race 0x100 has no skill or level record: 162",
                             "model/player/bin/hm_s.qbf: demo skill 156 of race 0x100 release animation: ani_char_shoutskill"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.out;
    game.WriteFile("data/skill.bin", skills);
    game.WriteFile("model/player/bin/hm_s.qbf", bundle);
}

// Captions a player cannot read fail; plain words that happen to name a layout and captions
// without letters do not.
TEST_F(SampleDataReferences, PlaceholderCaptionsFailAndPlayersTextPasses) {
    kit::UiLayoutFile layout;
    const struct {
        const char* text;
        bool placeholder;
    } cases[] = {{"NpcTrade1_1", true}, {"sw_success_result", true}, {"Tab", true},    {"Tab 3", true},
                 {"Bet 0", true},       {"Kind4", true},             {"[Tab]", true},  {"Tile 0-4", true},
                 {"icon.qtx", true},    {"Talk", false},             {"_", false},     {"10", false},
                 {"Grade 2", false},    {"Buy", false},              {"The shop", false}, {"H17", true},
                 {"5M", false},         {"x3", false}};
    int id = 1;
    for (const auto& c : cases) {
        kit::UiControlRecord box;
        box.type = 10;
        box.version = 1.2f;
        box.id = id++;
        box.text = c.text;
        layout.controls.push_back(box);
    }
    game.WriteFile("bitmaps/interface4/ui/zz_probe.ui", layout.Bytes());
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1);
    id = 1;
    for (const auto& c : cases) {
        const std::string prefix = "bitmaps/interface4/ui/zz_probe.ui: control " + std::to_string(id++) + " caption ";
        const bool reported = run.out.find(prefix) != std::string::npos &&
                              run.out.find("\"" + std::string(c.text) + "\"\n") != std::string::npos;
        EXPECT_EQ(reported, c.placeholder) << c.text << "\n" << run.out;
    }
}

// A flat interface picture is reported with the file that names it: a layout's image (once for the
// layout, however many controls show it), an image a window names by its id alone (the registry),
// a picture a window opens by its path, and the mark an NPC's quest effect stands over its head.
TEST_F(SampleDataReferences, AFlatInterfacePictureIsReportedWithTheFileThatNamesIt) {
    kit::TargaDesc flat;
    flat.width = 16;
    flat.height = 8;
    flat.pixels = [](uint32_t, uint32_t, uint32_t) { return 0xFF336699u; };
    const std::string flatFile = kit::TargaQtxFile(flat);
    for (const char* picture : {"bitmaps/interface4/ui/trade_cell.qtx", "bitmaps/interface4/ui/revive_back.qtx",
                                "bitmaps/interface4/pet/07_card_cron_1.qtx", "bitmaps/effect/quest_open.qtx"})
        game.WriteFile(picture, flatFile);
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    for (const char* line : {"bitmaps/interface4/ui/trade_consignment_1.ui: image 0x331 is one flat colour: bitmaps/interface4/ui/trade_cell.qtx",
                             "data/InterfaceTexture.cit: image 0x2D8 is one flat colour: bitmaps/interface4/ui/revive_back.qtx",
                             "bitmaps/interface4/pet/07_card_cron_1.qtx: interface picture a window opens by its path is one "
                             "flat colour: bitmaps/interface4/pet/07_card_cron_1.qtx",
                             "data/KavelEffectFile.ebf: the NPC quest mark quest_open.qtx is one flat colour: "
                             "bitmaps/effect/quest_open.qtx"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.out;

    // The same flat picture marked one colour by design where it is made is still a flat block; a
    // picture the check's list names as plain (a rule between a notice's parts) passes flat.
    kit::TempDataRoot src;
    src.WriteFile("textures/bitmaps/interface4/ui/trade_cell.qtx.map", "size 16 8\nfill 51 102 153\nplain a test's flat cell\n");
    const std::string make = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-maketex '" + src.Path() + "' '" + src.Path() + "/game'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    game.WriteFile("bitmaps/interface4/ui/trade_cell.qtx", src.ReadFile("game/bitmaps/interface4/ui/trade_cell.qtx"));
    game.WriteFile("bitmaps/interface4/ui/notice_rule.qtx", flatFile);
    const CheckRun after = RunCheck(game);
    EXPECT_TRUE(Has(after, "bitmaps/interface4/ui/trade_consignment_1.ui: image 0x331 is one flat colour: bitmaps/interface4/ui/trade_cell.qtx"))
        << after.out;
    EXPECT_EQ(after.out.find("notice_rule.qtx"), std::string::npos) << after.out;
}

// The loading screens' pictures are drawings: a start-screen quarter of one colour (as the old sample
// drew them), a gate background's flat quarter, the start screen's missing word and a background
// whose list names three quarters of four each fail, naming the screen or the list.
TEST_F(SampleDataReferences, AFlatOrMissingLoadingScreenPictureFails) {
    kit::TempDataRoot src;
    src.WriteFile("textures/interface/InitScreen/CL_2.emp.solid", "512 512 60 90 160\n");
    src.WriteFile("textures/loading/gate_bg_3.qtx.solid", "512 512 70 130 60\n");
    const std::string make = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-maketex '" + src.Path() + "' '" + src.Path() + "/game'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    game.WriteFile("interface/InitScreen/CL_2.emp", src.ReadFile("game/interface/InitScreen/CL_2.emp"));
    game.WriteFile("loading/gate_bg_3.qtx", src.ReadFile("game/loading/gate_bg_3.qtx"));
    ASSERT_TRUE(std::filesystem::remove(game.Path() + "/interface/InitScreen/NowLoading.emp"));
    game.WriteFile("data/EventLoadingImage.rsi", "$ loading\n@ three quarters\ngate_bg_1.qtx\ngate_bg_2.qtx\ngate_bg_4.qtx\n");
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    for (const char* line : {"the start screen: picture CL_2.emp is one flat colour: interface/InitScreen/CL_2.emp",
                             "the start screen: picture NowLoading.emp: interface/InitScreen/NowLoading.emp",
                             "data/DefaultLoadingImage.rsi: background 1 picture 3 is one flat colour: loading/gate_bg_3.qtx",
                             "data/EventLoadingImage.rsi: background 1 picture 4 is not named: its quarter of the screen "
                             "stays white: EventLoadingImage.rsi"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.out;
    // The sample's own quarters pass.
    for (const char* quarter : {"CL_1.emp", "CL_3.emp", "gate_bg_1.qtx"}) EXPECT_EQ(run.out.find(std::string(quarter) + " is one flat"), std::string::npos) << run.out;
}

// A window drawn whole passes: its ground, a field framed by its three pieces and a field's picture
// under a second box. Each taken away fails, naming the layout and what is gone: the ground, a
// frame, and a picture's file.
TEST_F(SampleDataReferences, AWindowWithoutItsGroundAFieldsFrameOrAPictureFails) {
    const auto image = [](int id, int x, int y, int w, int h, int imageId) {
        kit::UiControlRecord c;
        c.type = 1;
        c.id = id;
        c.offsetX = x, c.offsetY = y, c.width = w, c.height = h;
        c.imageId = imageId;
        return c;
    };
    const auto edit = [](int id, int x, int y, int w, int h) {
        kit::UiControlRecord c;
        c.type = 7;
        c.version = 1.2f;
        c.id = id;
        c.offsetX = x, c.offsetY = y, c.width = w, c.height = h;
        return c;
    };
    // The mail's ground, an edit box's frame pieces 20 high and the recipient list's field.
    const auto probe = [&](bool ground, bool frame) {
        kit::UiLayoutFile layout;
        layout.width = 480;
        layout.height = 360;
        layout.images.push_back(image(1, 0, 0, 480, 360, ground ? 0x8700 : 0));
        layout.images.push_back(image(2, 10, 100, 224, 164, 0x8705));
        kit::UiControlRecord framed = edit(3, 20, 40, 200, 20);
        if (frame)
            for (int k = 0; k < 3; ++k) framed.children.push_back(image(4 + k, 0, 0, k == 1 ? 16 : 4, 20, 0x8606 + k));
        layout.controls.push_back(framed);
        layout.controls.push_back(edit(7, 20, 110, 200, 20));
        return layout.Bytes();
    };
    const std::string shown = "bitmaps/interface4/ui/zz_probe.ui: ";
    game.WriteFile("bitmaps/interface4/ui/zz_probe.ui", probe(true, true));
    const CheckRun whole = RunCheck(game);
    EXPECT_EQ(whole.code, 0) << whole.out;

    game.WriteFile("bitmaps/interface4/ui/zz_probe.ui", probe(false, true));
    const CheckRun noGround = RunCheck(game);
    EXPECT_EQ(noGround.code, 1);
    EXPECT_TRUE(Has(noGround, shown + "window has no background picture: its layout's images")) << noGround.out;

    game.WriteFile("bitmaps/interface4/ui/zz_probe.ui", probe(true, false));
    const CheckRun noFrame = RunCheck(game);
    EXPECT_EQ(noFrame.code, 1);
    EXPECT_TRUE(Has(noFrame, shown + "edit box 3 has no frame picture: its three frame images or a field's picture under it"))
        << noFrame.out;
    EXPECT_EQ(noFrame.out.find("edit box 7"), std::string::npos) << noFrame.out;

    game.WriteFile("bitmaps/interface4/ui/zz_probe.ui", probe(true, true));
    ASSERT_TRUE(std::filesystem::remove(game.Path() + "/bitmaps/interface4/ui/post_list_field.qtx"));
    const CheckRun noPicture = RunCheck(game);
    EXPECT_EQ(noPicture.code, 1);
    EXPECT_TRUE(Has(noPicture, "data/InterfaceTexture.cit: image 0x8705: bitmaps/interface4/ui/post_list_field.qtx")) << noPicture.out;
}

// One id the picture list gives two pictures fails with both: a window drawn from it shows only one.
TEST_F(SampleDataReferences, AnImageIdGivenTwoPicturesFails) {
    game.WriteFile("data/InterfaceTexture.cit",
                   game.ReadFile("data/InterfaceTexture.cit") + "\n$ interface4\\ui\n8705 revive_back.qtx\n");
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_TRUE(Has(run, "data/InterfaceTexture.cit: image 0x8705 is given twice: bitmaps/interface4/ui/post_list_field.qtx "
                         "and bitmaps/interface4/ui/revive_back.qtx"))
        << run.out;
}

// An image control draws the top-left of its picture at its own size: a window's ground or a button's
// face from a picture larger than itself loses the picture's right or bottom rim, a ground larger than
// its picture leaves a strip without it; each picture at the control's own size passes. A scroll bar
// without its seven parts, or with thumb pieces of no piece length (nothing tiled), fails too.
TEST_F(SampleDataReferences, ACutGroundOrFaceAndAScrollBarWithoutItsPartsFail) {
    const auto control = [](int type, int id, int x, int y, int w, int h, int imageId = 0) {
        kit::UiControlRecord c;
        c.type = type;
        c.version = type == 1 ? 1.4f : type == 2 ? 1.2f : 1.0f;
        c.id = id;
        c.offsetX = x, c.offsetY = y, c.width = w, c.height = h;
        c.pieceWidth = w, c.pieceHeight = h;
        c.imageId = imageId;
        return c;
    };
    // The bank's frame is 370 x 326; bank_frame_240x130 and _370x148 are the frame at those sizes.
    const int bankFrame = 0x3f7, bankFrame240x130 = 0x8cf4, bankFrame370x148 = 0x8a89;
    struct Probe {
        int ground = 0, groundW = 240, groundH = 130, face = 0, faceW = 100;
        bool barParts = true;
        int thumbPiece = 4;
    };
    const auto layout = [&](const Probe& p) {
        kit::UiLayoutFile file;
        file.width = 240;
        file.height = 130;
        file.images.push_back(control(1, 1, 0, 0, p.groundW, p.groundH, p.ground));
        kit::UiControlRecord button = control(0, 2, 10, 90, p.faceW, 24);
        for (int k = 0; k < 3; ++k) button.children.push_back(control(1, 3 + k, 0, 0, p.faceW, 24, p.face));
        file.controls.push_back(button);
        kit::UiControlRecord bar = control(2, 10, 220, 20, 12, 100);
        if (p.barParts) {
            for (int k = 0; k < 2; ++k) {
                kit::UiControlRecord arrow = control(0, 11 + k, 0, k * 88, 12, 12);
                arrow.children.push_back(control(1, 13 + k, 0, 0, 12, 12, 0x8075 + 3 * k));
                bar.children.push_back(arrow);
            }
            kit::UiControlRecord track = control(0, 15, 0, 12, 12, 76);
            kit::UiControlRecord trackPicture = control(1, 16, 0, 0, 12, 76, 0x8a00);
            trackPicture.pieceHeight = 16;
            track.children.push_back(trackPicture);
            bar.children.push_back(track);
            bar.children.push_back(control(0, 17, 0, 12, 12, 20));
            for (int k = 0; k < 3; ++k) {
                kit::UiControlRecord piece = control(1, 18 + k, 0, 0, 12, k == 1 ? 12 : 4, 0x8630 + k);
                piece.pieceHeight = k == 1 ? 12 : p.thumbPiece;
                bar.children.push_back(piece);
            }
        }
        file.controls.push_back(bar);
        return file.Bytes();
    };
    const std::string shown = "bitmaps/interface4/ui/zz_probe.ui: ";
    const auto run = [&](const Probe& p) {
        game.WriteFile("bitmaps/interface4/ui/zz_probe.ui", layout(p));
        return RunCheck(game);
    };
    // Whole: each picture at its control's size (the card hall's button face at 100 x 24).
    const int cardButton100x24 = 0x8ab4;
    Probe whole;
    whole.ground = bankFrame240x130;
    whole.face = cardButton100x24;
    const CheckRun passed = run(whole);
    EXPECT_EQ(passed.out.find("zz_probe"), std::string::npos) << passed.out;

    const struct {
        Probe probe;
        const char* line;
    } cases[] = {
        {{bankFrame, 240, 130, cardButton100x24},
         "window's ground 1 is cut, its picture's right rim lost (240 x 130 of its picture's 370 x 326): a picture of the "
         "window's own size"},
        {{bankFrame370x148, 240, 130, cardButton100x24},
         "window's ground 1 is cut, its picture's right rim lost (240 x 130 of its picture's 370 x 148): a picture of the "
         "window's own size"},
        {{bankFrame240x130, 240, 130, bankFrame, 100},
         "button 2's face 3 is cut, its picture's right rim lost (100 x 24 of its picture's 370 x 326): a picture of the "
         "face's own size"},
        {{bankFrame240x130, 240, 148, cardButton100x24},
         "window's ground 1 reaches past its picture (240 x 148 of its picture's 240 x 130): a picture of the window's own size"},
        {{bankFrame240x130, 240, 130, cardButton100x24, 100, false},
         "scroll bar 10 has 0 of its seven parts: its seven parts: two arrow buttons, a track holding its picture, a thumb "
         "button and the thumb's three pieces"},
        {{bankFrame240x130, 240, 130, cardButton100x24, 100, true, 0},
         "scroll bar 10 has a track or thumb piece of no piece length (nothing is tiled): its seven parts: two arrow "
         "buttons, a track holding its picture, a thumb button and the thumb's three pieces"},
    };
    for (const auto& c : cases) {
        const CheckRun broken = run(c.probe);
        EXPECT_EQ(broken.code, 1) << c.line;
        EXPECT_TRUE(Has(broken, shown + c.line)) << c.line << "\n" << broken.out;
    }
}

// A nine-part frame's top and bottom edges are whole pictures a tile apart, its sides a tile long: the
// chat frame's 8-pixel pieces under a 16-pixel centre tile are reported, under an 8-pixel one they pass.
TEST_F(SampleDataReferences, ANinePartFramesEdgeShorterThanItsTileFails) {
    const auto layout = [](int tile) {
        kit::UiLayoutFile file;
        file.width = 200;
        file.height = 100;
        for (int k = 0; k < 9; ++k) {
            kit::UiControlRecord piece;
            piece.type = 1;
            piece.version = 1.4f;
            piece.id = 1 + k;
            piece.width = piece.height = k == 4 ? tile : 8;
            piece.pieceWidth = piece.pieceHeight = piece.width;
            piece.imageId = 0x8500 + k;  // cardgame_chat_0 to _8, 8 x 8 each
            file.images.push_back(piece);
        }
        return file.Bytes();
    };
    game.WriteFile("bitmaps/interface4/ui/zz_probe.ui", layout(8));
    const CheckRun whole = RunCheck(game);
    EXPECT_EQ(whole.out.find("zz_probe"), std::string::npos) << whole.out;
    game.WriteFile("bitmaps/interface4/ui/zz_probe.ui", layout(16));
    const CheckRun gaps = RunCheck(game);
    EXPECT_EQ(gaps.code, 1);
    const std::string shown = "bitmaps/interface4/ui/zz_probe.ui: frame piece ";
    for (const char* line : {"2 is 8 px wide where its frame's tile is 16", "8 is 8 px wide where its frame's tile is 16",
                             "4 is 8 px tall where its frame's tile is 16", "6 is 8 px tall where its frame's tile is 16"})
        EXPECT_TRUE(Has(gaps, shown + line + ": edge pictures as long as the centre's tile")) << line << "\n" << gaps.out;
}

// An NPC's greeting breaks its lines with a carriage return and a line feed, the break the talk menu
// starts a row at; one bare line feed is reported with its line, a final one is not.
TEST_F(SampleDataReferences, AGreetingLineEndingInABareLineFeedFails) {
    game.WriteFile("bitmaps/interface4/NpcScript/zz_greeting.txt", "Welcome.\r\nThe road is long.\nRest here.\n");
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(Has(run, "bitmaps/interface4/NpcScript/zz_greeting.txt: greeting line 2 ends in a bare line feed: the "
                         "talk menu draws the next line over it: a carriage return before it"))
        << run.out;
    game.WriteFile("bitmaps/interface4/NpcScript/zz_greeting.txt", "Welcome.\r\nThe road is long.\n");
    EXPECT_EQ(RunCheck(game).out.find("zz_greeting"), std::string::npos);
    // A packed quest dialog is listed whole the same way.
    game.WriteFile("bitmaps/interface4/questdialog/zz_talk.txt", "The letter!\nGive it here.");
    EXPECT_TRUE(Has(RunCheck(game), "bitmaps/interface4/questdialog/zz_talk.txt: quest dialog line 1 ends in a bare "
                                    "line feed: the quest dialog draws the next line over it: a carriage return before it"));
}

}  // namespace

// The texts the code shows, against the sample tables: a text taken away, a text that leaves out a
// field its code fills, a printf field where the code fills placeholders, and one where the code
// shows the text as it stands, each fail and name the text and the code that shows it. A run the
// code shows those of it that are there (the getting-started help's first steps) fails only when
// none is left.
TEST_F(SampleDataReferences, AShownTextThatIsMissingOrWhoseFieldsDisagreeFails) {
    std::ifstream in(std::string(KAVEL_SOURCE_DIR) + "/data/text/Text.tsv");
    ASSERT_TRUE(in);
    const std::map<std::string, std::string> changed = {
        {"1601", "{0} strikes."}, {"9156", "Conqueror level %d"}, {"1632", "%s fell."}};
    std::string table;
    for (std::string line; std::getline(in, line);) {
        const std::string number = line.substr(0, line.find('\t'));
        if (number == "1006") continue;  // the trade's completion
        if (number.size() == 7 && number >= "6100001" && number <= "6100199") continue;
        if (auto it = changed.find(number); it != changed.end()) {
            const size_t text = line.find('\t') + 1;
            line = line.substr(0, text) + it->second + line.substr(line.find('\t', text));
        }
        table += line + "\n";
    }
    const std::string original = game.ReadFile("data/Text.bin");
    ASSERT_NO_FATAL_FAILURE(LayTable(game, "text/Text.tsv", table, "Text.bin"));
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    for (const char* line : {"text 1006 shown here: no text in data/Text.bin",
                             "leaves out {1}, a field the code fills: \"{0} strikes.\"",
                             "holds a printf field; the code fills placeholders: \"Conqueror level %d\"",
                             "holds a printf field the code does not fill: \"%s fell.\"",
                             "the run of texts from 6100001 shown here: none of its texts"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_NE(run.out.find("src/Interface3/MainInterface/UIClientTrade.cpp:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("src/Interface3/MainInterface/BeginAdviser.cpp:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("from 6100201"), std::string::npos) << run.out;
    game.WriteFile("data/Text.bin", original);
    EXPECT_EQ(RunCheck(game).code, 0);
}

// Every region of the world's grids is named: a Region.bin without the pond's region fails on the pond's
// grid, and the whole table passes again.
TEST_F(SampleDataReferences, ARegionOfTheWorldWithoutANameFails) {
    std::ifstream in(std::string(KAVEL_SOURCE_DIR) + "/data/tables/Region.tsv");
    ASSERT_TRUE(in);
    std::string table;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("4\t", 0) != 0) table += line + "\n";  // the Pond
    const std::string original = game.ReadFile("data/Region.bin");
    ASSERT_NO_FATAL_FAILURE(LayTable(game, "tables/Region.tsv", table, "Region.bin"));
    const CheckRun run = RunCheck(game);
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_TRUE(Has(run, "world/region/6-0.rdf: region with no name in data/Region.bin: 4")) << run.out;
    game.WriteFile("data/Region.bin", original);
    EXPECT_EQ(RunCheck(game).code, 0);
}

// The scan of the sources reads a number where the code keeps it: a literal, a constant of a
// header, the rows of a table, a choice, a run its guard bounds, a function's returns, a list
// handed to a function that shows each, a comment's run; a FormatText's argument format gives the
// placeholders and a text used as a printf format its arguments. A number made at run time without
// bounds is a lookup the scan cannot read; a comment saying the lookup shows no text leaves it out.
TEST(TextScan, NumbersAreReadWhereverTheCodeKeepsThem) {
    kit::TempDataRoot src;
    src.WriteFile("feature/Texts.h", "#pragma once\nconstexpr int kGreeting = 500;\n");
    src.WriteFile("feature/Feature.cpp", R"(#include "feature/Texts.h"
#include "tables/TextMgr.h"
namespace {
const char* Say(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? texts->GetText(number) : "";
}
void Lines(const std::vector<int>& numbers) { for (int n : numbers) Post(Say(n)); }
struct Row { int code, text; };
constexpr Row kRows[] = {{1, 601}, {2, 602}};
int ResultText(int code) {
    switch (code) { case 1: return 701; default: return 702; }
}
}  // namespace
void Show(int code, bool good, int level, int value, const char* name) {
    Post(Say(100));
    Post(Say(kGreeting));
    for (const Row& row : kRows)
        if (row.code == code) Post(Say(row.text));
    Post(Say(good ? 801 : 802));
    if (level < 1 || level > 3) return;
    Post(Say(900 + level));
    Post(Say(ResultText(code)));
    Lines({1001, 1002});
    char out[64];
    CTextMgr* texts = CTextMgr::GetInstance();
    texts->FormatText(1100, out, sizeof out, "%s,%d", name, value);
    std::snprintf(out, sizeof out, texts->GetText(1200), name, value);
    // The weekdays: texts 1300 to 1302.
    Post(Say(1300 + value % 3));
    Post(Say(1400 + value));
    // Only compares a name: shows no text.
    if (std::string(name) == Say(1500 + value)) return;
}
)");
    const std::string command = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-checkdata --list-texts --source '" + src.Path() + "'";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0) << out;
    std::set<std::string> numbers, unread;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream cellsOf(line);
        for (std::string cell; std::getline(cellsOf, cell, '\t');) cells.push_back(cell);
        if (cells.size() == 3 && cells[0] == "unread") unread.insert(cells[2]);
        else if (cells.size() == 4) numbers.insert(cells[0] + " " + cells[2]);
    }
    const std::set<std::string> expected = {
        "100 plain -1 ",  "500 plain -1 ",  "601 plain -1 ",  "602 plain -1 ",          "801 plain -1 ",
        "802 plain -1 ",  "901 plain -1 ",  "902 plain -1 ",  "903 plain -1 ",          "701 plain -1 ",
        "702 plain -1 ",  "1001 plain -1 ", "1002 plain -1 ", "1100 placeholders 2 ",   "1200 format 2 sd",
        "1300 plain -1 ", "1301 plain -1 ", "1302 plain -1 "};
    EXPECT_EQ(numbers, expected) << out;
    EXPECT_EQ(unread, std::set<std::string>{"1400 + value"}) << out;
}
