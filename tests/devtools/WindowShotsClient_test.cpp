// Every window of the registry, opened alone in the real client on the sample data: each draws every
// picture its layout names. With KAVEL_WINDOW_SHEETS naming a folder (scripts/window-shots.sh gives
// docs/windows) the run also writes contact sheets of the windows' pictures and their list there.
#include "devtools/WindowShots.h"
#include "support/GameRoad.h"
#include "support/AreaWarBodies.h"
#include "support/CraftBodies.h"
#include "support/GuildBodies.h"
#include "support/BaccaratBodies.h"
#include "support/CardGameBodies.h"
#include "support/EntityMessageBodies.h"
#include "support/IconPictures.h"
#include "support/IndunBodies.h"
#include "support/IndunRoad.h"
#include "support/ItemKit.h"
#include "support/MapLoginBodies.h"
#include "support/PartyBodies.h"
#include "support/PictureFiles.h"
#include "support/RoadChecks.h"
#include "support/SkillBodies.h"
#include "support/TargetsAndTipsShots.h"
#include "support/TravelBodies.h"
#include "support/TestKit.h"
#include "support/TradeAndCraftShots.h"
#include "support/WindowShotsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Shot {
    int id = 0;
    std::string name;
    int width = 0, height = 0;
    std::string images, texts;
};

// A window's picture: "ID.ppm", or "ID-NAME.ppm" for a second window of its id (another service's).
std::string ShotFile(const std::string& shots, const Shot& shot) {
    const std::string own = shots + "/" + std::to_string(shot.id) + "-" + shot.name + ".ppm";
    return std::filesystem::exists(own) ? own : shots + "/" + std::to_string(shot.id) + ".ppm";
}

using kit::Picture;
using kit::ReadPpm;
using kit::WritePng;

// Digits of 3 x 5 dots, row by row, for the windows' ids on the sheets.
constexpr const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                     "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                     "111101111101111", "111101111001111"};

void DrawNumber(Picture& sheet, int x, int y, int number, int scale) {
    const std::string text = std::to_string(number);
    const int width = int(text.size()) * 4 * scale + scale, height = 7 * scale;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            sheet.rgb[size_t(y + row) * size_t(sheet.width) + size_t(x + col)] = 0x000000;
    for (size_t k = 0; k < text.size(); ++k)
        for (int dot = 0; dot < 15; ++dot)
            if (kDigits[text[k] - '0'][dot] == '1')
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        const int px = x + scale + int(k) * 4 * scale + (dot % 3) * scale + sx;
                        const int py = y + scale + (dot / 3) * scale + sy;
                        sheet.rgb[size_t(py) * size_t(sheet.width) + size_t(px)] = 0xFFFF60;
                    }
}

// Sheets of the windows at their own size (nothing scaled, so every text reads as in the game), laid
// out in order in rows across a sheet 1,200 by 900, each with its id in a band under it, and a list of
// what each window misses. A picture larger than a sheet is cut to it. The sheet fits a screen whole:
// a wider one is shown shrunk by a viewer, and then its 12-pixel texts no longer read.
void WriteSheets(const std::string& shots, const std::vector<Shot>& windows, const std::vector<std::string>& absent,
                 const std::string& folder) {
    constexpr int kSheetW = 1200, kSheetH = 900, kGap = 6, kLabelH = 18;
    std::ofstream list(folder + "/windows.md", std::ios::trunc);
    list << "# The game screen's windows on the sample data\n\n"
         << "Made by `scripts/window-shots.sh`: every window of the window registry opened alone in the real client.\n"
         << "Sheet `windows-N.png` shows the windows in this order at their own size, row by row, each with its id "
            "under it.\n\n"
         << "| sheet | id | layout | size | missing images | missing texts |\n|---|---|---|---|---|---|\n";
    struct Placed {
        const Shot* shot;
        Picture picture;
        int x, y;
    };
    std::vector<Placed> placed;
    int number = 1, x = kGap, y = kGap, rowH = 0, usedH = 0;
    const auto flush = [&]() {
        if (placed.empty()) return;
        Picture sheet;
        sheet.width = kSheetW;
        sheet.height = usedH + kGap;
        sheet.rgb.assign(size_t(sheet.width) * size_t(sheet.height), 0x303030);
        for (const Placed& p : placed) {
            const int w = std::max(p.picture.width, 40), h = p.picture.height;
            for (int yy = 0; yy < h + kLabelH; ++yy)
                for (int xx = 0; xx < w; ++xx) sheet.rgb[size_t(p.y + yy) * size_t(sheet.width) + size_t(p.x + xx)] = 0x101010;
            for (int yy = 0; yy < p.picture.height; ++yy)
                for (int xx = 0; xx < p.picture.width; ++xx)
                    sheet.rgb[size_t(p.y + yy) * size_t(sheet.width) + size_t(p.x + xx)] =
                        p.picture.rgb[size_t(yy) * size_t(p.picture.width) + size_t(xx)];
            DrawNumber(sheet, p.x, p.y + h + 2, p.shot->id, 2);
        }
        ASSERT_TRUE(WritePng(folder + "/windows-" + std::to_string(number) + ".png", sheet));
        placed.clear();
        ++number;
        x = kGap, y = kGap, rowH = 0, usedH = 0;
    };
    for (const Shot& shot : windows) {
        Picture full, picture;
        if (!ReadPpm(ShotFile(shots, shot), full) || full.width <= 0 || full.height <= 0) {
            full.width = full.height = 0;
        }
        picture.width = std::min(full.width, kSheetW - 2 * kGap);
        picture.height = std::min(full.height, kSheetH - 2 * kGap - kLabelH);
        picture.rgb.resize(size_t(picture.width) * size_t(picture.height));
        for (int yy = 0; yy < picture.height; ++yy)
            for (int xx = 0; xx < picture.width; ++xx)
                picture.rgb[size_t(yy) * size_t(picture.width) + size_t(xx)] = full.rgb[size_t(yy) * size_t(full.width) + size_t(xx)];
        const int w = std::max(picture.width, 40), h = picture.height + kLabelH;
        if (x + w + kGap > kSheetW) x = kGap, y += rowH + kGap, rowH = 0;
        if (y + h + kGap > kSheetH) flush();
        placed.push_back({&shot, std::move(picture), x, y});
        x += w + kGap;
        rowH = std::max(rowH, h);
        usedH = std::max(usedH, y + rowH);
        list << "| " << number << " | " << shot.id << " | " << shot.name << " | " << shot.width << " x " << shot.height
             << " | " << shot.images << " | " << shot.texts << " |\n";
    }
    flush();
    list << "\nRegistry rows no service's content switches make (id, class), pictured with their switches turned on "
            "for the picture run only:\n\n";
    for (const std::string& row : absent) list << "- " << row << "\n";
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

constexpr uint32_t kSword = 3001, kSwordId = 0x95;  // the short sword (data/tables/ItemWeapon.tsv)
constexpr uint32_t kResetScroll = 0x2C044D, kResetScrollId = 0x96;  // the stat reset scroll (ItemEtc.tsv, kind 54)
constexpr uint32_t kTownScroll = 0x2E0001, kHumanTownScroll = 0x2E0005;         // portal scrolls (ItemScroll.tsv)
constexpr uint16_t kPortalWarp = 4115;                                          // the warp skill (skill.tsv)
constexpr uint32_t kSetHood = 0x290101, kSetCoat = 0x290102;  // parts of the wanderer's set (ItemArmor.tsv)
constexpr uint32_t kSocketGloves = 0x290201, kSocketGlovesId = 0xA2;  // two socket places (ItemArmor.tsv)
constexpr uint32_t kSocketMask = 3102, kSocketMaskId = 0xA3;            // kind 85, two fixed sockets (ItemCostume.tsv)
constexpr uint32_t kRubyBooster = 0x4C0101;                             // ItemSocket.tsv
constexpr uint32_t kInviter = 601;
constexpr uint16_t kStrengthErase = 36900;  // a guild skill that asks the member first (skill.tsv)
// The sample Elemental Dungeon's hall (kit::ElementalHall), its second stage a mission (indunstage.tsv);
// its archer guard (Monster.tsv) shoots with the aimed shot (skill.tsv), which has a large icon.
constexpr float kHallX = kit::ElementalHall::kX, kHallY = kit::ElementalHall::kY, kHallZ = kit::ElementalHall::kZ;
constexpr int32_t kMissionStage = 2;
constexpr uint32_t kArcherType = 0x40002, kArcherId = 710;
constexpr uint16_t kAimedShot = 12001;                                      // a whisper's partner
constexpr int kCellPitchX = 40, kCellPitchY = 36;                       // the bag's cells ("inventory.txt")
constexpr uint32_t kButtonFace = 0x46506E;          // the message boxes' buttons
constexpr uint32_t kTalkFrame = 0x3A2C1E;           // npctalk_frame.qtx: 58 44 30
constexpr uint32_t kServiceRow = 0xFFFF00;          // the talk menu's service rows (row colour 17)
// The sample NPCs of the services (NPC.tsv): the composer (job 1026: window 38), the resetter (job
// 1032: window 231, the composition of reset materials, under this session's service; 234 under the
// services of content switch 80), the reinforcer (job 1053: window 392) and the Trinity reinforcer.
constexpr uint32_t kComposer = 0x50015, kResetter = 0x5000F, kReinforcer = 0x50012;
constexpr uint32_t kTrinityReinforcer = 0x50021;  // job 1057: window 555
// The merchant (its shop, window 36) and the consigner (the consignment search, 43).
constexpr uint32_t kMerchant = 0x50003, kConsigner = 0x50020, kBanker = 0x5000C;
constexpr int kQuestRow = 9, kBankRow = 18;  // a talk menu's quest row and the banker's bank row
constexpr int kTrinityWindow = 555;
constexpr int kPointResetWindow = 231, kSkillStatResetWindow = 234, kCardGameWindow = 331;
constexpr uint8_t kCountDown = 3;  // seconds of the server's count-down
constexpr int kPointResetCloseX = 195, kPointResetCloseY = 195;  // its page's Close (160, 184, 70 x 22)
constexpr int kIconHalf = 16;                       // the bag's icons are 32 x 32
// The stylist (job 261's row: the costume bank, 547), the refiner (row 114: the miner's processing
// list, 360, and its recipes, 359) and the war gate (the area war's entrance) of NPC.tsv; the
// stylist's costumes (ItemCostume.tsv) lie in the costume bank's inventory 101.
constexpr uint32_t kStylist = 0x50005, kRefiner = 0x5000E, kWarGate = 0x5001B;
constexpr int kCostumeBankRow = 261, kProcessingRow = 114;
constexpr uint8_t kCostumeBank = 101, kCostumeSlots = 54, kMiner = 1;
constexpr uint32_t kFestivalRobe = 3101, kFestivalRibbons = 3103;
// The player's guild (he is its master) and the two others of the war's points.
constexpr int32_t kOwnGuild = 4001, kElmGuild = 4002, kPineGuild = 4003;
constexpr const char* kOwnGuildName = "Oaks";
constexpr uint8_t kMasterGrade = 5;
constexpr uint32_t kDanType = 0x30898;  // assassin mode is the Dan's (window 375)

// The bank's list (0x1D2A) as the server answers a banker's row: 12,500 in money, a stack of five red
// potions and a short sword in the first two of 54 slots.
std::vector<uint8_t> BankList() {
    kit::LeBytes list(6599);
    list.At(0).U8(0).U32(12500).I32(0).U8(54).U8(2);
    kit::QrItemBytes potions, sword;
    potions.type = 0x2B0001, potions.id = 9001, potions.inventory = 100, potions.slot = 0, potions.stack = 5;
    sword.type = 3001, sword.id = 9002, sword.inventory = 100, sword.slot = 1, sword.stack = 1;
    list.At(11).Bytes(potions.Bytes()).At(11 + 61).Bytes(sword.Bytes());
    return kit::BytesOf(list);
}

// The older bank (window 32, content switch 139 off), the guild warehouse (202), the war statue's item
// registration (216) and the baccarat table (240): the guild warehouse keeper (job 7) of the player's
// guild, a war statue (0x47) waiting for items (state 0x1001), the card hall's baccarat button.
constexpr uint32_t kWarehouseKeeper = 0x5001E, kWarehousePage = 151;
constexpr int kWarehouseRow = 46;
constexpr uint32_t kStatueType = 0x470001, kStatueId = 0x40002;
constexpr int kOlderBankWindow = 32, kWarehouseWindow = 202, kStatueRegisterWindow = 216, kBaccaratWindow = 240;

// The session of the pictures' steps (the sample character with a sword in the bag), each step giving
// windows their content as a player meets it and asking for their pictures.
class WindowShotsSession : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
        road.scene.typeWord = 0x30180;  // a class the reset scroll's kind allows
        kit::QrItemBytes sword;
        sword.type = kSword, sword.id = kSwordId, sword.inventory = 1, sword.slot = 0, sword.attribute6 = 15;
        road.scene.items.push_back(sword.Bytes());
        // Beside it, a stat reset scroll: its use shows window 24's gauge.
        kit::QrItemBytes scroll;
        scroll.type = kResetScroll, scroll.id = kResetScrollId, scroll.inventory = 1, scroll.slot = 1, scroll.stack = 1;
        road.scene.items.push_back(scroll.Bytes());
        // Portal scrolls for the party of three, and the warp skill that lists them (window 180).
        uint8_t slot = 2;
        for (uint32_t type : {kTownScroll, kHumanTownScroll}) {
            kit::QrItemBytes portal;
            portal.type = type, portal.id = 0x97 + slot, portal.inventory = 1, portal.slot = slot++, portal.stack = 5;
            road.scene.items.push_back(portal.Bytes());
        }
        road.scene.skills.push_back(kPortalWarp);
        // A piece of the wanderer's set in the bag, and another worn: its tool tip shows the set boxes.
        kit::QrItemBytes hood;
        hood.type = kSetHood, hood.id = 0xA0, hood.inventory = 1, hood.slot = slot;
        road.scene.items.push_back(hood.Bytes());
        kit::QrItemBytes coat;
        coat.type = kSetCoat, coat.id = 0xA1, coat.inventory = 0, coat.slot = 1;  // equipment slot 1, the body
        road.scene.items.push_back(coat.Bytes());
        // Beside the hood the studded gloves (two sockets open), then the festival mask (two fixed sockets)
        // in the second row.
        kit::QrItemBytes gloves;
        gloves.type = kSocketGloves, gloves.id = kSocketGlovesId, gloves.inventory = 1, gloves.slot = slot + 1;
        gloves.options = {{75, 1}};  // the socket number's first digit: 2
        road.scene.items.push_back(gloves.Bytes());
        kit::QrItemBytes mask;
        mask.type = kSocketMask, mask.id = kSocketMaskId, mask.inventory = 1, mask.slot = slot + 2;
        road.scene.items.push_back(mask.Bytes());
        std::string why;
        ASSERT_TRUE(road.EnterGameFrame(root, why, std::string("setvariable ") + CWindowShots::kVariable + " " + shots + "\n"))
            << why;
        ASSERT_TRUE(road.OpenInterface(why)) << why;
        hereX = road.scene.x, hereY = road.scene.y, hereZ = road.scene.z;
    }
    void TearDown() override { road.client.process.Kill(); }

    bool Shoot(int id, const std::string& rect = "") { return kit::ShootWindow(root, "shots", road.client, id, rect); }
    bool Switch(const std::string& list) { return kit::SwitchContents(root, "shots", road.client, list); }
    // Where the picture of window id was taken (its line in windows.txt); false without one.
    bool ShotPlace(int id, int& x, int& y) {
        int width = 0, height = 0;
        return kit::ShotPlace(root.Path() + "/shots", id, x, y, width, height);
    }
    void Key(const char* name) {
        road.client.x.SendKey(road.client.window.window, name, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        road.client.x.SendKey(road.client.window.window, name, false);
    }


    // The party, the menu explanation, the count-down, the bag's tool tips and socket explanations,
    // the reset scroll's gauge, the skill explanation, a whisper and a guild skill's question.
    void MeetThePlayersWindows() {
        kit::ShownClient& client = road.client;
        kit::WaitForStillScreen(client, settled, 15000);
        // The windows that show what a player meets, given it as the server and the player give it.
        // A party of three: the members' mini status and the party's kill count.
        kit::PartyMemberBytes self, ann, bo;
        self.type = road.scene.typeWord, self.id = uint32_t(road.scene.characterId), self.name = road.scene.name;
        ann.id = 501, ann.name = "Ann", ann.level = 12, ann.life = 70;
        bo.id = 502, bo.name = "Bo", bo.level = 9, bo.mana = 20;
        ASSERT_TRUE(road.server.SendFrame(0x1715, kit::PartyListAnswer({self, ann, bo}, 0, true, 7)));
        EXPECT_TRUE(Shoot(83));
        EXPECT_TRUE(Shoot(84, "83"));  // drawn under the members' status

        // The right button on the menu bar's character button (the bar lies along the bottom left, the
        // button 32 x 32 at 38, 2): the menu explanation with the button's picture and the window's title.
        client.x.MovePointer(client.window.window, 54, settled.height - 18);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        client.x.Click(client.window.window, 54, settled.height - 18, 3);
        client.x.MovePointer(client.window.window, 5, 5);
        EXPECT_TRUE(Shoot(46));
        // A count-down the server starts.
        ASSERT_TRUE(road.server.SendFrame(0x212F, {kCountDown}));
        EXPECT_TRUE(Shoot(468));
        // At zero the client moves the player to his return point and tells the server (0x8002), which
        // takes it as it is: the player stands there from now on.
        EXPECT_TRUE(road.WaitForRequest(0x8002, 15000)) << "no move at the count-down's end";
        for (const auto& frame : road.server.Received())
            if (frame.opcode == 0x8002 && frame.body.size() >= 12) {
                std::memcpy(&hereX, frame.body.data(), 4);
                std::memcpy(&hereY, frame.body.data() + 4, 4);
                std::memcpy(&hereZ, frame.body.data() + 8, 4);
            }
        ASSERT_TRUE(road.server.SendFrame(0x8002, kit::WarpAnswer(0, hereX, hereY, hereZ)));

        // The pointer on the sword in the bag: its tool tip. (A first key focuses the game window, as a
        // person's first key or click does.)
        Key("Shift_L");
        Key("i");
        std::vector<std::pair<int, int>> items;
        kit::WindowShot bag;
        EXPECT_TRUE(kit::Eventually([&] {
            return bag.Read(client.x, client.window) &&
                   (items = kit::FindIcons(bag, kit::ItemPictures(), 0, 0, bag.width, bag.height)).size() == 7;
        }, 15000)) << items.size() << " items\n" << client.Stderr().substr(client.Stderr().size() > 4000 ? client.Stderr().size() - 4000 : 0);
        // The sword, the reset scroll, the two portal scrolls, the hood and the gloves fill the first row,
        // the mask begins the second: the box of their middles.
        int l = bag.width, t = bag.height, r = 0, b = 0;
        for (const auto& [x, y] : items) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        EXPECT_EQ(b - t, kCellPitchY) << "the bag's first seven slots are not in two rows";
        EXPECT_EQ(r - l, 5 * kCellPitchX) << "the bag's first row is not six wide";
        const int rowY = t, swordX = l;
        const int scrollX = swordX + kCellPitchX, hoodX = swordX + 4 * kCellPitchX, glovesX = swordX + 5 * kCellPitchX;
        client.x.MovePointer(client.window.window, 5, 5);
        kit::WaitForStillScreen(client, bag, 5000);
        client.x.MovePointer(client.window.window, swordX, rowY);
        EXPECT_TRUE(kit::Eventually([&] {
            kit::WindowShot tip;
            return tip.Read(client.x, client.window) && tip.ChangedCells(bag, 8).size() > 6;
        }, 6000)) << "no tool tip over the sword";
        EXPECT_TRUE(Shoot(87));
        client.x.MovePointer(client.window.window, 5, 5);
        // The pointer on the hood: beside its tool tip the set's parts (the coat worn) and its stages.
        kit::WaitForStillScreen(client, bag, 5000);
        client.x.MovePointer(client.window.window, hoodX, rowY);
        EXPECT_TRUE(Shoot(443));
        EXPECT_TRUE(Shoot(444));
        client.x.MovePointer(client.window.window, 5, 5);
        // The pointer on a socketed item: its tool tip asks the server for its sockets (0x2311); once the
        // answer (a ruby booster in the first socket) shows in the tool tip, the right button opens the
        // socket explanation.
        auto socketExplanation = [&](uint32_t type, uint32_t id, int x, int y, int window) {
            kit::WaitForStillScreen(client, bag, 5000);
            road.server.ClearReceived();
            client.x.MovePointer(client.window.window, x, y);
            EXPECT_TRUE(kit::Eventually([&] {
                for (const auto& frame : road.server.Received())
                    if (frame.opcode == 0x2311) return true;
                return false;
            }, 5000)) << "no socket request for " << window;
            kit::WindowShot asked;
            kit::WaitForStillScreen(client, asked, 5000);
            ASSERT_TRUE(road.server.SendFrame(0x2311, kit::ToVector(kit::SocketAnswerBody(
                                                          0, type, id, 2, {{0, int32_t(kRubyBooster), 1}, {1, 0, 0}}))));
            EXPECT_TRUE(kit::Eventually([&] {
                kit::WindowShot now;
                return now.Read(client.x, client.window) && now.ChangedCells(asked, 8).size() > 2;
            }, 5000)) << "the tool tip did not show the sockets of " << window;
            client.x.Click(client.window.window, x, y, 3);
            client.x.MovePointer(client.window.window, 5, 5);
            EXPECT_TRUE(Shoot(window));
        };
        socketExplanation(kSocketGloves, kSocketGlovesId, glovesX, rowY, 367);
        socketExplanation(kSocketMask, kSocketMaskId, swordX, rowY + kCellPitchY, 545);
        // The right button on the sword (no sockets): its description window, which stays open as the
        // socket explanations do.
        kit::WaitForStillScreen(client, bag, 5000);
        client.x.Click(client.window.window, swordX, rowY, 3);
        client.x.MovePointer(client.window.window, 5, 5);
        EXPECT_TRUE(Shoot(44));

        // The scroll used (a double click), its question's OK: window 24's gauge runs; the server answers
        // the use request (0x1417: no error, the scroll, none left, success).
        kit::WaitForStillScreen(client, bag, 5000);
        client.x.DoubleClick(client.window.window, scrollX, rowY, 1);
        int bl = 0, bt = 0, br = 0, bb = 0, faces = 0;
        kit::WindowShot asked;
        EXPECT_TRUE(kit::Eventually([&] {
            return asked.Read(client.x, client.window) && asked.NewBoxOf(bag, kButtonFace, 4, bl, bt, br, bb, faces) &&
                   br - bl >= 130;
        }, 10000)) << "no question for the reset scroll";
        client.x.MovePointer(client.window.window, bl + 30, (bt + bb) / 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        client.x.Click(client.window.window, bl + 30, (bt + bb) / 2, 1);
        client.x.MovePointer(client.window.window, 5, 5);
        EXPECT_TRUE(Shoot(24));
        EXPECT_TRUE(kit::Eventually([&] {
            for (const auto& frame : road.server.Received())
                if (frame.opcode == 0x1417) return true;
            return false;
        }, 10000)) << "no use request";
        ASSERT_TRUE(road.server.SendFrame(0x1417, kit::ToVector(kit::LeBytes(205).At(0).U8(0).U32(kResetScroll)
                                                                    .U32(kResetScrollId).U8(1).U8(1).U8(0)
                                                                    .At(188).I32(5).U8(1).Str())));
        Key("i");

        // The menu bar's skill button (its sixth, 110 px in) opens the skill tree ("Skill_H_1.ui", 140 px
        // from the right edge, 40 down); the right button on the icon of its seventh row: the skill's
        // explanation.
        kit::WindowShot before;
        kit::WaitForStillScreen(client, before, 5000);
        client.x.Click(client.window.window, 110 + 16, settled.height - 18, 1);
        client.x.MovePointer(client.window.window, 5, 5);
        const int treeX = settled.width - 140 - 456, treeY = 40, skillX = treeX + 8 + kIconHalf, skillY = treeY + 172 + kIconHalf;
        kit::WindowShot tree;
        EXPECT_TRUE(kit::Eventually([&] {
            return tree.Read(client.x, client.window) && tree.ChangedCells(before, 8).size() > 100;
        }, 6000)) << "no skill window";
        kit::WaitForStillScreen(client, tree, 5000);
        tree.SaveIfAsked("shots-skill-tree");
        client.x.MovePointer(client.window.window, skillX, skillY);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        client.x.Click(client.window.window, skillX, skillY, 3);
        client.x.MovePointer(client.window.window, 5, 5);
        EXPECT_TRUE(Shoot(45));
        client.x.Click(client.window.window, 110 + 16, settled.height - 18, 1);

        // A whisper: the server's invitation (0x1F17 from Ann) blinks an icon; its click asks to accept,
        // OK sends the acceptance (0x1F18), and the server's answer opens the conversation; Ann's first
        // line comes in (0x1F19).
        kit::WindowShot quiet;
        kit::WaitForStillScreen(client, quiet, 5000);
        road.server.ClearReceived();
        ASSERT_TRUE(road.server.SendFrame(0x1F17, kit::ToVector(kit::LeBytes().U32(kInviter).Text("Ann", 21).Str())));
        std::vector<std::pair<int, int>> icon;
        EXPECT_TRUE(kit::Eventually([&] {
            kit::WindowShot now;
            return now.Read(client.x, client.window) && !(icon = now.ChangedCells(quiet, 8)).empty();
        }, 5000)) << "no whisper icon";
        if (!icon.empty()) {
            client.x.MovePointer(client.window.window, icon[0].first, icon[0].second);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            client.x.Click(client.window.window, icon[0].first, icon[0].second, 1);
            client.x.MovePointer(client.window.window, 5, 5);
            int ql = 0, qt = 0, qr = 0, qb = 0, okFaces = 0;
            kit::WindowShot invited;
            EXPECT_TRUE(kit::Eventually([&] {
                return invited.Read(client.x, client.window) && invited.NewBoxOf(quiet, kButtonFace, 4, ql, qt, qr, qb, okFaces) &&
                       qr - ql >= 100;  // OK and Cancel
            }, 5000)) << "no question for the whisper";
            client.x.MovePointer(client.window.window, ql + 30, (qt + qb) / 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            client.x.Click(client.window.window, ql + 30, (qt + qb) / 2, 1);
            client.x.MovePointer(client.window.window, 5, 5);
            EXPECT_TRUE(kit::Eventually([&] {
                for (const auto& frame : road.server.Received())
                    if (frame.opcode == 0x1F18) return true;
                return false;
            }, 5000)) << "no acceptance";
            ASSERT_TRUE(road.server.SendFrame(0x1F18, kit::ToVector(kit::LeBytes(9).At(0).U8(0).U32(kInviter).U32(0).Str())));
            // Ann's first line.
            const std::string hello = "Hello! Shall we hunt wolves?";
            ASSERT_TRUE(road.server.SendFrame(0x1F19, kit::ToVector(kit::LeBytes().U8(0).U32(kInviter).Text("Ann", 21).U32(0)
                                                                         .Text(road.scene.name, 21).I16(int16_t(hello.size()))
                                                                         .Bytes(hello).Str())));
            EXPECT_TRUE(Shoot(25));
        }

        // The guild master's strength erase falls on the player (0x1604, an affect that starts): its
        // dialog asks him first.
        kit::WindowShot unasked;
        kit::WaitForStillScreen(client, unasked, 5000);
        const std::string erase = kit::AffectRecordBytes(kStrengthErase, 1, 0, 60000);
        const uint32_t selfType = road.scene.typeWord, selfId = uint32_t(road.scene.characterId);
        ASSERT_TRUE(road.server.SendFrame(0x1604, kit::SkillAffectBody(6, selfType, selfId, erase, 0, 0)));
        EXPECT_TRUE(Shoot(299));
        // He says no with its X (0x160B); the server ends the affect (event 7), which closes the dialog. The
        // dialog ("GS_StrengthErase.ui", 220 x 80) stands in the middle, its X 16 x 16 at 202, 2.
        const int noX = settled.width / 2 - 110 + 202 + 8, noY = settled.height / 2 - 40 + 2 + 8;
        road.server.ClearReceived();
        client.x.MovePointer(client.window.window, noX, noY);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        client.x.Click(client.window.window, noX, noY, 1);
        client.x.MovePointer(client.window.window, 5, 5);
        EXPECT_TRUE(road.WaitForRequest(0x160B, 5000)) << "no answer to the guild skill";
        ASSERT_TRUE(road.server.SendFrame(0x1604, kit::SkillAffectBody(7, selfType, selfId, erase, 0, 0)));
        EXPECT_TRUE(kit::Eventually([&] {
            kit::WindowShot now;
            if (!now.Read(client.x, client.window)) return false;
            int differing = 0;
            for (int y = settled.height / 2 - 40; y < settled.height / 2 + 40; ++y)
                for (int x = settled.width / 2 - 110; x < settled.width / 2 + 110; ++x)
                    differing += !kit::WindowShot::Near(now.At(x, y), unasked.At(x, y), 8);
            return differing < 220 * 80 / 10;
        }, 5000)) << "the guild skill's dialog stayed";

        // A level up (0x180A for the player, level 11): the level notice counts its digits up across the
        // top of the screen and names the quests of the new level.
        ASSERT_TRUE(road.server.SendFrame(0x180A, kit::LevelNotice(1, selfType, selfId, 11, 5, 1, 100, 100, 100, 100)));
        EXPECT_TRUE(Shoot(464));
    }

    // The NPCs' services, each met as a player meets it, and the card games' hall.
    void MeetTheServices() {
        kit::ShownClient& client = road.client;
        // The resetter, the reinforcer and the composer, each met as a player meets it: it comes to stand at
        // the player's place, the eye finds it, a right click opens its talk menu, and a click on the
        // menu's first service row (service rows are yellow, under the white greeting) opens its window.
        bool talkPictured = false;  // the first NPC's talk menu is pictured as window 192
        auto openService = [&](uint32_t type, uint32_t id, int window, int closeX = -1, int closeY = -1) {
            ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(type, id, hereX, hereY, hereZ, 100, 1)));
            std::string why;
            ASSERT_TRUE(kit::RightClickFigure(client, type, id, why)) << why;
            // The first service row: the topmost line of the menu with yellow letters in it.
            auto serviceRow = [](const kit::WindowShot& shot, int l, int t, int r, int b, int& rowX, int& rowY) {
                for (int py = t; py <= b; ++py)
                    if (shot.CountIn(kServiceRow, 40, l, py, r - l + 1, 1) > 3)
                        for (int px = l; px <= r; ++px)
                            if (kit::WindowShot::Near(shot.At(px, py), kServiceRow, 40)) {
                                rowX = px, rowY = py;
                                return true;
                            }
                return false;
            };
            int ml = 0, mt = 0, mr = 0, mb = 0, count = 0, rowX = 0, rowY = 0;
            kit::WindowShot menu;
            ASSERT_TRUE(kit::Eventually([&] {
                return menu.Read(client.x, client.window) && menu.BoxOf(kTalkFrame, 3, ml, mt, mr, mb, count) && mr - ml > 200 &&
                       serviceRow(menu, ml, mt, mr, mb, rowX, rowY);
            }, 10000)) << "no talk menu with a service row for " << std::hex << type << (menu.SaveIfAsked("shots-menu"), "");
            if (!talkPictured) talkPictured = Shoot(192);
            client.x.MovePointer(client.window.window, rowX + 12, rowY + 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            ASSERT_TRUE(client.x.Click(client.window.window, rowX + 12, rowY + 5, 1));
            client.x.MovePointer(client.window.window, 5, 5);
            EXPECT_TRUE(Shoot(window)) << window;
            // The service's window closed (by its Close where the NPC's going leaves it open, else by Escape);
            // the NPC then goes, and its talk menu with it.
            int wx = 0, wy = 0;
            if (closeX >= 0 && ShotPlace(window, wx, wy)) {
                client.x.MovePointer(client.window.window, wx + closeX, wy + closeY);
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                client.x.Click(client.window.window, wx + closeX, wy + closeY, 1);
                client.x.MovePointer(client.window.window, 5, 5);
            } else {
                Key("Escape");
            }
            ASSERT_TRUE(road.server.SendFrame(0x1204, kit::EntityGoneBody(type, id)));
            kit::WindowShot gone;
            kit::WaitForStillScreen(client, gone, 5000);
            gone.SaveIfAsked("shots-after-" + std::to_string(window));
        };
        // (The composer opens the bag beside its window, which then stays open: it comes last.)
        openService(kResetter, 621, kPointResetWindow, kPointResetCloseX, kPointResetCloseY);
        // Under a service with content switch 80 the same row opens the skill and stat reset (234).
        ASSERT_TRUE(Switch("80"));
        openService(kResetter, 623, kSkillStatResetWindow);
        ASSERT_TRUE(Switch("-80"));
        openService(kReinforcer, 622, 392);
        openService(kTrinityReinforcer, 624, kTrinityWindow);
        openService(kComposer, 620, 38);
        // The merchant's shop with its goods (the bag stays open beside it); the consignment search, wider,
        // with the bag closed (I).
        openService(kMerchant, 625, 36);
        // The merchant's quest row ("A letter for the gate") opens its offer with the quest's lines.
        {
            ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kMerchant, 629, hereX, hereY, hereZ, 100, 1)));
            kit::WindowShot placed;
            kit::WaitForStillScreen(client, placed, 5000);
            std::string why;
            EXPECT_TRUE(kit::ClickNpcMenuAction(client, kMerchant, 0, kQuestRow, why)) << why;
            client.x.MovePointer(client.window.window, 5, 5);
            EXPECT_TRUE(Shoot(139));
            Key("Escape");
            ASSERT_TRUE(road.server.SendFrame(0x1204, kit::EntityGoneBody(kMerchant, 629)));
            kit::WaitForStillScreen(client, placed, 5000);
        }
        // The banker's row asks for the bank (0x1D2A); the server's list opens it: its money, a stack of
        // red potions and a short sword in its cells.
        {
            ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kBanker, 630, hereX, hereY, hereZ, 100, 1)));
            kit::WindowShot placed;
            kit::WaitForStillScreen(client, placed, 5000);
            road.server.ClearReceived();
            std::string why;
            EXPECT_TRUE(kit::ClickNpcMenuAction(client, kBanker, 0, kBankRow, why)) << why;
            client.x.MovePointer(client.window.window, 5, 5);
            EXPECT_TRUE(road.WaitForRequest(0x1D2A, 5000)) << "no bank request";
            ASSERT_TRUE(road.server.SendFrame(0x1D2A, BankList()));
            EXPECT_TRUE(Shoot(316));
            Key("Escape");
            ASSERT_TRUE(road.server.SendFrame(0x1204, kit::EntityGoneBody(kBanker, 630)));
            kit::WaitForStillScreen(client, placed, 5000);
        }
        Key("i");
        openService(kConsigner, 627, 43);

        // The card games (switch 153, which no service has on): the server's open answer (0x0328) brings
        // the hall's channel page with the character's money.
        ASSERT_TRUE(Switch("153"));
        ASSERT_TRUE(road.server.SendFrame(0x0328, kit::CardOpenAnswer(0, 5000, 700)));
        EXPECT_TRUE(Shoot(kCardGameWindow));
        Key("Escape");
        ASSERT_TRUE(Switch("-153"));
    }

    void MeetTheDungeon() {
        kit::ShownClient& client = road.client;
        // The Elemental Dungeon offered as the server offers it to a party's member (0x2503, an entry mode
        // other than the question's: the client asks to enter at once), its map and the hall (map tile 6-5)
        // answered step by step; inside, the stage's information and an archer guard.
        // The server's clock first (0x1A23, its answer to the time the game frame asked for): the stage's
        // times are the server's.
        const std::time_t now = std::time(nullptr);
        std::string why;
        ASSERT_TRUE(kit::EnterElementalHall(road, now, why)) << why;
        hereX = kHallX, hereY = kHallY, hereZ = kHallZ;  // the later NPCs come to stand in the hall
        ASSERT_TRUE(road.server.SendFrame(0x250B, kit::IndunStageInfoBody(1, 3, 1, kMissionStage, 3, 0)));
        ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(kArcherType, kArcherId, kHallX, kHallY, kHallZ + 400, 12, 5)));
        // The stage's time runs short (event 2): the dungeon's message box says how long is left.
        kit::WindowShot hall;
        kit::WaitForStillScreen(client, hall, 10000);
        ASSERT_TRUE(road.server.SendFrame(0x250D, kit::IndunStageEventBody(2, uint32_t(now), 600)));
        EXPECT_TRUE(Shoot(428));
        // Its OK closes it.
        int ol = 0, ot = 0, orr = 0, ob = 0, okFaces = 0;
        kit::WindowShot waiting;
        EXPECT_TRUE(kit::Eventually([&] {
            return waiting.Read(client.x, client.window) && waiting.NewBoxOf(hall, kButtonFace, 4, ol, ot, orr, ob, okFaces) && okFaces > 100;
        }, 5000)) << "no OK on the stage's message";
        client.x.MovePointer(client.window.window, (ol + orr) / 2, (ot + ob) / 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        client.x.Click(client.window.window, (ol + orr) / 2, (ot + ob) / 2, 1);
        client.x.MovePointer(client.window.window, 5, 5);
        EXPECT_TRUE(kit::Eventually([&] {
            kit::WindowShot now;
            int l = 0, t = 0, r = 0, b = 0, n = 0;
            return now.Read(client.x, client.window) && !now.NewBoxOf(hall, kButtonFace, 4, l, t, r, b, n);
        }, 5000)) << "the stage's message stayed";
        // The archer's aimed shot hits the player (0x1603, the hit): its large icon in the middle of the screen.
        ASSERT_TRUE(road.server.SendFrame(0x1603, kit::SkillCastBody(kArcherType, kArcherId, kAimedShot, 4, road.scene.typeWord,
                                                                     uint32_t(road.scene.characterId))));
        EXPECT_TRUE(Shoot(502));
        // Last, a level up past 115 (0x180A, level 120): the notice of the levels beyond shows instead.
        kit::WindowShot hit;
        kit::WaitForStillScreen(client, hit, 5000);
        ASSERT_TRUE(road.server.SendFrame(0x180A, kit::LevelNotice(2, road.scene.typeWord, uint32_t(road.scene.characterId), 120,
                                                                   5, 1, 100, 100, 100, 100)));
        EXPECT_TRUE(Shoot(570));
    }

    // A click as a person's: the pointer there a moment first, then away.
    void ClickAt(int x, int y) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        road.client.x.Click(road.client.window.window, x, y, 1);
        road.client.x.MovePointer(road.client.window.window, 5, 5);
    }
    // An NPC comes to stand where the player stands (or at x, y, z), drawn before the pointer looks for it.
    void NpcComes(uint32_t type, uint32_t id) { NpcComesAt(type, id, hereX, hereY, hereZ); }
    void NpcComesAt(uint32_t type, uint32_t id, float x, float y, float z) {
        ASSERT_TRUE(road.server.SendFrame(0x1202, kit::EntityAppearBody(type, id, x, y, z, 100, 1)));
        kit::WindowShot placed;
        kit::WaitForStillScreen(road.client, placed, 5000);
    }
    void NpcGoes(uint32_t type, uint32_t id) {
        ASSERT_TRUE(road.server.SendFrame(0x1204, kit::EntityGoneBody(type, id)));
        kit::WindowShot gone;
        kit::WaitForStillScreen(road.client, gone, 5000);
    }

    // An NPC comes to stand at x, y, z and its talk menu's row of the action is clicked; it has asked with
    // the opcode once the row is taken.
    void OpenNpcRow(uint32_t type, uint32_t id, float x, float y, float z, int action, uint16_t opcode) {
        kit::ShownClient& client = road.client;
        ASSERT_NO_FATAL_FAILURE(NpcComesAt(type, id, x, y, z));
        road.server.ClearReceived();
        std::string why;
        ASSERT_TRUE(kit::ClickNpcMenuAction(client, type, 0, action, why)) << why;
        client.x.MovePointer(client.window.window, 5, 5);
        ASSERT_TRUE(road.WaitForRequest(opcode, 10000)) << "no request " << std::hex << opcode << " from the row of " << type;
    }
    // Escape closes what the step opened, and the NPC (or the statue) goes.
    void CloseAndLeave(uint32_t type, uint32_t id) {
        Key("Escape");
        NpcGoes(type, id);
    }

    // The older bank: under a service with content switch 139 off the banker's row opens window 32, which
    // the server's list (0x1D2A) fills as it fills the newer one.
    void MeetTheOlderBank(float x, float y, float z) {
        ASSERT_TRUE(Switch("-139"));
        ASSERT_NO_FATAL_FAILURE(OpenNpcRow(kBanker, 650, x, y, z, kBankRow, 0x1D2A));
        ASSERT_TRUE(road.server.SendFrame(0x1D2A, BankList()));
        EXPECT_TRUE(Shoot(kOlderBankWindow));
        ASSERT_NO_FATAL_FAILURE(CloseAndLeave(kBanker, 650));
        ASSERT_TRUE(Switch("139"));
    }

    // The player founds a guild: the server tells the client the player's guild, his grade (the master),
    // the guild's information, its record and its member list, as the demo does after a founding.
    void FoundTheGuild() {
        const uint32_t self = uint32_t(road.scene.characterId);
        ASSERT_TRUE(road.server.SendFrame(0x210A, kit::PlayerGuildNotice(self, kOwnGuild, kOwnGuildName)));
        ASSERT_TRUE(road.server.SendFrame(0x1C15, {kMasterGrade}));
        kit::GuildInfoRecordBytes info;
        info.masterId = int32_t(self), info.name = kOwnGuildName, info.master = road.scene.name, info.members = 1;
        info.notice = "Hold the statues.";
        ASSERT_TRUE(road.server.SendFrame(0x1C03, info.Bytes()));
        ASSERT_TRUE(road.server.SendFrame(0x2103, kit::FullGuildRecordBody(kOwnGuild, kOwnGuildName, info.notice)));
        ASSERT_TRUE(road.server.SendFrame(0x2104, kit::GuildMemberListBody({kit::GuildMemberRecordBytes(
                                                                               uint32_t(kOwnGuild), road.scene.typeWord, self,
                                                                               road.scene.name, 10, kMasterGrade, 0xFF, true)},
                                                                           true)));
    }

    // The guild warehouse keeper's row opens the warehouse's first page, which asks for its items
    // (0x1D20); the server's page: the guild's money, red potions, a short sword and a reset scroll.
    void MeetTheGuildWarehouse(float x, float y, float z) {
        ASSERT_NO_FATAL_FAILURE(OpenNpcRow(kWarehouseKeeper, 651, x, y, z, kWarehouseRow, 0x1D20));
        kit::LeBytes page;
        page.U8(0).U32(250000).U32(0).U8(uint8_t(kWarehousePage)).U8(3);
        uint8_t slot = 0;
        for (const auto& [type, stack] : std::vector<std::pair<uint32_t, uint8_t>>{{0x2B0001, 5}, {kSword, 1}, {kResetScroll, 1}}) {
            kit::QrItemBytes item;
            item.type = type, item.id = 9100 + slot, item.inventory = kWarehousePage, item.slot = slot * 11, item.stack = stack;
            page.Bytes(item.Bytes());
            ++slot;
        }
        ASSERT_TRUE(road.server.SendFrame(0x1D20, kit::BytesOf(page)));
        EXPECT_TRUE(Shoot(kWarehouseWindow));
        ASSERT_NO_FATAL_FAILURE(CloseAndLeave(kWarehouseKeeper, 651));
    }

    // The guild master right-clicks a war statue that waits for items: the registration window opens
    // with its slot for the area's item.
    void MeetTheStatueRegistration(float x, float y, float z) {
        kit::ShownClient& client = road.client;
        ASSERT_TRUE(road.server.SendFrame(0x120C, kit::StatueAppearBody(kStatueType, kStatueId, x, y, z, 1000, 1000, 0, 0x1001)));
        std::string why;
        ASSERT_TRUE(kit::RightClickFigure(client, kStatueType, kStatueId, why)) << why;
        EXPECT_TRUE(Shoot(kStatueRegisterWindow));
        // Its slot (74, 36; 32 x 32) is an empty cell: the window's ground shows inside its frame, as
        // beside it (20, 52), with no face drawn over it.
        Picture picture;
        ASSERT_TRUE(ReadPpm(shots + "/" + std::to_string(kStatueRegisterWindow) + ".ppm", picture));
        ASSERT_GE(picture.width, 180);
        const auto at = [&](int px, int py) { return picture.rgb[size_t(py) * size_t(picture.width) + size_t(px)]; };
        EXPECT_TRUE(kit::WindowShot::Near(at(74 + 16, 36 + 16), at(20, 52), 16))
            << std::hex << at(74 + 16, 36 + 16) << " in the slot, " << at(20, 52) << " beside it";
        ASSERT_NO_FATAL_FAILURE(CloseAndLeave(kStatueType, kStatueId));
    }

    // The card hall and baccarat (switches 153 and 30 on for the step: no service has both): the hall's
    // baccarat button, the server's answer (0x0301) opens the channel page; the first table and Enter
    // seat the player (0x0307), and the table's values (0x0305) fill the table.
    void MeetTheBaccaratTable() {
        kit::ShownClient& client = road.client;
        const int W = client.window.width, H = client.window.height;
        ASSERT_TRUE(Switch("30,153"));
        // The card hall's channel page (420 x 300, centred), its baccarat button at 20, 200 (120 x 24).
        ASSERT_TRUE(road.server.SendFrame(0x0328, kit::CardOpenAnswer(0, 5000, 700)));
        const int gx = W / 2 - 210, gy = H / 2 - 150;
        kit::WindowShot now;
        ASSERT_TRUE(kit::Eventually([&] {
            return now.Read(client.x, client.window) && now.CountIn(0x163C28, 10, gx, gy, 420, 300) > 420 * 300 / 3;
        }, 8000)) << "no card hall";
        road.server.ClearReceived();
        ClickAt(gx + 80, gy + 212);
        ASSERT_TRUE(road.WaitForRequest(0x0301, 5000)) << "no baccarat hall request";
        ASSERT_TRUE(road.server.SendFrame(0x0301, kit::BaccaratOpenAnswer(0, 3, 4, 5, 1000000)));
        // Its channel page (500 x 300, centred): the first table's row (10, 48, under the column heads), then Enter (250, 190).
        const int cx = W / 2 - 250, cy = H / 2 - 150;
        ASSERT_TRUE(kit::Eventually([&] {
            return now.Read(client.x, client.window) && now.CountIn(0x145A28, 10, cx, cy, 500, 300) > 500 * 300 / 3;
        }, 8000)) << "no baccarat hall";
        ClickAt(cx + 60, cy + 56);
        kit::WaitForStillScreen(client, now, 5000);
        road.server.ClearReceived();
        ClickAt(cx + 305, cy + 202);
        ASSERT_TRUE(road.WaitForRequest(0x0307, 5000)) << "no seat request";
        ASSERT_TRUE(road.server.SendFrame(0x0307, {0, 2}));
        const kit::BaccaratArea areas[3] = {{240000, 0, 100000000}, {120000, 0, 100000000}, {60000, 0, 100000000}};
        ASSERT_TRUE(road.server.SendFrame(0x0305, kit::BaccaratTick(20000, areas)));
        EXPECT_TRUE(Shoot(kBaccaratWindow));
        // The table's Leave (704, 2; 90 x 20, at the title bar's end) asks to leave (0x0308); its answer
        // brings the channel page back, whose Exit (370, 190; 110 x 24) closes the hall.
        road.server.ClearReceived();
        const int tx = W / 2 - 400, ty = H / 2 - 300;
        ClickAt(tx + 749, ty + 12);
        ASSERT_TRUE(road.WaitForRequest(0x0308, 5000)) << "no leave request";
        ASSERT_TRUE(road.server.SendFrame(0x0308, {0}));
        ASSERT_TRUE(kit::Eventually([&] {
            return now.Read(client.x, client.window) && now.CountIn(0x145A28, 10, cx, cy, 500, 300) > 500 * 300 / 3;
        }, 8000)) << "no channel page after leaving";
        ClickAt(cx + 425, cy + 202);
        ASSERT_TRUE(kit::Eventually([&] {
            return now.Read(client.x, client.window) && now.CountIn(0x145A28, 10, cx, cy, 500, 300) < 500 * 300 / 10;
        }, 8000)) << "the baccarat hall stayed";
        ASSERT_TRUE(Switch("-30,-153"));
    }

    // The older bank, the guild warehouse, the statue's registration and the baccarat table, the player
    // standing at x, y, z.
    void MeetTheGuildAndTables(float x, float y, float z) {
        ASSERT_NO_FATAL_FAILURE(MeetTheOlderBank(x, y, z));
        ASSERT_NO_FATAL_FAILURE(FoundTheGuild());
        ASSERT_NO_FATAL_FAILURE(MeetTheGuildWarehouse(x, y, z));
        ASSERT_NO_FATAL_FAILURE(MeetTheStatueRegistration(x, y, z));
        ASSERT_NO_FATAL_FAILURE(MeetTheBaccaratTable());
    }

    // The stylist's costume row asks for the costume bank (0x1D2F, the stylist's key); the server's list
    // opens it with the festival robe and five ribbons in its first cells.
    void MeetTheStylist() {
        NpcComes(kStylist, 640);
        road.server.ClearReceived();
        std::string why;
        EXPECT_TRUE(kit::ClickNpcMenuAction(road.client, kStylist, 0, kCostumeBankRow, why)) << why;
        road.client.x.MovePointer(road.client.window.window, 5, 5);
        EXPECT_TRUE(road.WaitForRequest(0x1D2F, 5000)) << "no costume bank request";
        kit::QrItemBytes robe, ribbons;
        robe.type = kFestivalRobe, robe.id = 9101, robe.inventory = kCostumeBank, robe.slot = 0;
        ribbons.type = kFestivalRibbons, ribbons.id = 9102, ribbons.inventory = kCostumeBank, ribbons.slot = 1, ribbons.stack = 5;
        ASSERT_TRUE(road.server.SendFrame(0x1D2F, kit::BytesOf(kit::LeBytes().U8(0).U8(kCostumeSlots).U8(2)
                                                                   .Bytes(robe.Bytes()).Bytes(ribbons.Bytes()))));
        EXPECT_TRUE(Shoot(547));
        Key("Escape");
        NpcGoes(kStylist, 640);
    }

    // A miner (the server's gathering kind, 0x2301, as it comes at the game's entry): the refiner's
    // processing row opens the miner's processing list; its first recipe's row, then OK, the recipe.
    void MeetTheRefiner() {
        ASSERT_TRUE(road.server.SendFrame(0x2301, kit::GatherKindAnswer(0, kMiner, 0)));
        NpcComes(kRefiner, 641);
        std::string why;
        EXPECT_TRUE(kit::ClickNpcMenuAction(road.client, kRefiner, 0, kProcessingRow, why)) << why;
        road.client.x.MovePointer(road.client.window.window, 5, 5);
        EXPECT_TRUE(Shoot(360));
        // The list (320 x 300): the first row at 44, 100 (240 x 26), OK at 8, 272 (70 x 22).
        int lx = 0, ly = 0;
        if (ShotPlace(360, lx, ly)) {
            ClickAt(lx + 100, ly + 112);
            kit::LetATickPass(road.client);
            ClickAt(lx + 40, ly + 283);
            EXPECT_TRUE(Shoot(359));
        }
        Key("Escape");
        NpcGoes(kRefiner, 641);
    }

    // A guild master at the area war (its state 3, the guild fighting for area 1): the war gate opens
    // the entrance, its OK the spawn points, the second point asks to enter (0x2209); the server lets
    // the player in, and at the spawn point the war's information (218) and score (308) open and ask for
    // the points (0x2218, 0x2223). The server's points of three guilds (0x2220) fill the information's
    // rows; the two other guilds are named by the server's answers (0x212A).
    void MeetTheAreaWar() {
        kit::ShownClient& client = road.client;
        ASSERT_NO_FATAL_FAILURE(FoundTheGuild());
        ASSERT_TRUE(road.server.SendFrame(0x2201, kit::AreaWarStateNotice(3, 5)));
        ASSERT_TRUE(road.server.SendFrame(0x2219, kit::AreaWarFlagsNotice(1)));
        NpcComes(kWarGate, 642);
        const size_t entrances = client.process.CountInStderr(kit::WindowOpenTrace(217));
        std::string why;
        ASSERT_TRUE(kit::RightClickEntity(client, kWarGate, why)) << why;
        client.x.MovePointer(client.window.window, 5, 5);
        ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(217), entrances, 10000)) << client.Stderr();
        kit::LetATickPass(client);
        // The entrance (240 x 180, centred): OK at 80, 148 (80 x 22); the spawn points (240 x 150,
        // centred): point 2 at 124, 40 (96 x 40).
        const int w = client.window.width, h = client.window.height;
        const size_t spawns = client.process.CountInStderr(kit::WindowOpenTrace(219));
        ClickAt((w - 240) / 2 + 80 + 40, (h - 180) / 2 + 148 + 11);
        ASSERT_TRUE(client.process.WaitForMoreInStderr(kit::WindowOpenTrace(219), spawns, 10000)) << client.Stderr();
        kit::LetATickPass(client);
        road.server.ClearReceived();
        ClickAt((w - 240) / 2 + 124 + 48, (h - 150) / 2 + 40 + 20);
        ASSERT_TRUE(road.WaitForRequest(0x2209, 5000)) << "no entry request";
        ASSERT_TRUE(road.server.SendFrame(0x2209, kit::AreaWarEnterAnswer(0, 3)));
        EXPECT_TRUE(road.WaitForRequest(0x2218, 10000)) << "no points request";
        ASSERT_TRUE(road.server.SendFrame(0x2218, kit::AreaWarPointsAnswer(0, 300, 0, 1, kOwnGuildName)));
        road.server.ClearReceived();
        ASSERT_TRUE(road.server.SendFrame(0x2220, kit::AreaWarScoresNotice(1500, {{uint32_t(kOwnGuild), 300},
                                                                                 {uint32_t(kElmGuild), 200},
                                                                                 {uint32_t(kPineGuild), 100}})));
        EXPECT_TRUE(road.WaitForRequest(0x212A, 5000)) << "the other guilds were not asked for";
        ASSERT_TRUE(road.server.SendFrame(0x212A, kit::GuildSummaryBody(kElmGuild, 0, "Elms", "Eve", 12)));
        ASSERT_TRUE(road.server.SendFrame(0x212A, kit::GuildSummaryBody(kPineGuild, 0, "Pines", "Pat", 8)));
        // The region's name, shown large on arrival, passes over the information window (made at 100, 100;
        // 212 x 179): pictured once the window stands still.
        kit::WindowShot last, now;
        EXPECT_TRUE(kit::Eventually([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const bool still = now.Read(client.x, client.window) && last.width == now.width &&
                               kit::ChangedIn(now, last, 100, 100, 212, 179) == 0;
            last = now;
            return still;
        }, 15000)) << "the information window never stood still";
        now.SaveIfAsked("shots-area-war");
        EXPECT_TRUE(Shoot(218));
        EXPECT_TRUE(Shoot(308));
        NpcGoes(kWarGate, 642);
    }

    // The stylist's, the refiner's and the area war's windows, each met as above (the war's entry
    // moves the player: it comes last).
    void MeetTheCraftAndWarWindows() {
        ASSERT_NO_FATAL_FAILURE(MeetTheStylist());
        ASSERT_NO_FATAL_FAILURE(MeetTheRefiner());
        ASSERT_NO_FATAL_FAILURE(MeetTheAreaWar());
    }

    // Assassin mode is a Dan's, and the session's character is a human: once this session's client is
    // done, a Dan's client (content switch 198, whose service makes the window) pictures into the same
    // folder. The server turns the mode on (0x180F), which opens the kill points window (375), then
    // sends its points (0x1311) and the three marked players (0x1312).
    void MeetTheAssassinMode() {
        road.client.process.Kill();
        // The pass's "go" taken away: the Dan's client only serves the request.
        std::filesystem::remove(shots + "/go");
        kit::TempDataRoot danRoot;
        kit::GameRoad dan;
        dan.scene.typeWord = kDanType;
        std::string why;
        ASSERT_TRUE(dan.EnterGameFrame(danRoot, why, std::string("setvariable ") + CWindowShots::kVariable + " " + shots +
                                                         "\nsetvariable DeveloperContentSwitches 198\n"))
            << why;
        ASSERT_TRUE(dan.OpenInterface(why)) << why;
        kit::WindowShot still;
        kit::WaitForStillScreen(dan.client, still, 15000);
        const uint32_t self = uint32_t(dan.scene.characterId);
        ASSERT_TRUE(dan.server.SendFrame(0x180F, kit::BytesOf(kit::LeBytes().U32(kDanType).U32(self).U8(0x01))));
        // The mode began now by the server's clock (the map login's timer): the window counts its time
        // left on that clock.
        ASSERT_TRUE(dan.server.SendFrame(0x1311, kit::BytesOf(kit::LeBytes().I32(kit::kMapLoginClockSeconds).I32(4).I32(1).I32(120).I32(35))));
        kit::LeBytes marked;
        for (int grade = 1; grade <= 3; ++grade) marked.U8(uint8_t(grade)).I32(700 + grade).I32(10 * grade).I32(5 * grade);
        ASSERT_TRUE(dan.server.SendFrame(0x1312, kit::BytesOf(marked)));
        EXPECT_TRUE(kit::ShootWindow(root, "shots", dan.client, 375));
        dan.client.process.Kill();
    }

    // The menus, bubble, target windows, item tips, the war's calls and a murderer's revive, met where
    // the player stands before any other window opened; the pet picked up (and given back) goes to the
    // bag's second row, beside the mask.
    void MeetTheTargetsAndTips() {
        kit::TargetsAndTipsPlace place;
        place.x = hereX, place.y = hereY, place.z = hereZ, place.petSlot = 7;
        kit::MeetTheTargetsAndTips(road, root, place);
    }

    // Every window alone: the pass the file "go" starts, to its line "done".
    void WalkEveryWindow() {
        root.WriteFile("shots/go", "");
        ASSERT_TRUE(road.client.process.WaitForStderr("window shots done", 240000)) << road.client.Stderr();
    }

    // Every line of the run; a later line of a window (its picture with content) replaces the first.
    struct Lines {
        std::vector<Shot> windows;
        std::map<int, size_t> where;
        std::vector<std::string> absent, unmade;
    };
    void ReadLines(Lines& lines) {
        std::ifstream in(shots + "/windows.txt");
        for (std::string line; std::getline(in, line);) {
            if (line == "done") continue;
            if (line.rfind("absent ", 0) == 0) {
                lines.absent.push_back(line.substr(7));
                continue;
            }
            if (line.rfind("unmade ", 0) == 0) {
                lines.unmade.push_back(line.substr(7));
                continue;
            }
            const size_t bar = line.find('|'), second = line.find('|', bar + 1);
            ASSERT_NE(second, std::string::npos) << line;
            Shot shot;
            int x = 0, y = 0;
            std::istringstream head(line.substr(0, bar));
            ASSERT_TRUE(head >> shot.id >> shot.name >> x >> y >> shot.width >> shot.height) << line;
            shot.images = Trimmed(line.substr(bar + 1, second - bar - 1));
            shot.texts = Trimmed(line.substr(second + 1));
            if (lines.where.count(shot.id)) lines.windows[lines.where[shot.id]] = shot;
            else {
                lines.where[shot.id] = lines.windows.size();
                lines.windows.push_back(shot);
            }
        }
    }
    // Each window of ids pictured with its content (a size).
    static void ExpectPicturedWithContent(const Lines& lines, const std::vector<int>& ids) {
        for (int id : ids) {
            ASSERT_TRUE(lines.where.count(id)) << id;
            EXPECT_GT(lines.windows[lines.where.at(id)].width, 0) << id << " pictured without content";
        }
    }
    // No pictured window misses an image or a text; each one's own picture goes to KAVEL_TEST_SHOTS when
    // asked, to look at closely.
    void ExpectNothingMissing(const Lines& lines) {
        std::string missingImages, missingTexts;
        for (const Shot& shot : lines.windows) {
            if (!shot.images.empty()) missingImages += std::to_string(shot.id) + " " + shot.name + ": " + shot.images + "\n";
            if (!shot.texts.empty()) missingTexts += std::to_string(shot.id) + " " + shot.name + ": " + shot.texts + "\n";
        }
        if (const char* folder = std::getenv("KAVEL_TEST_SHOTS"); folder && *folder)
            for (const Shot& shot : lines.windows)
                if (shot.width > 0)
                    std::ofstream(std::string(folder) + "/window-" + std::to_string(shot.id) +
                                      (ShotFile(shots, shot) != shots + "/" + std::to_string(shot.id) + ".ppm" ? "-" + shot.name : std::string()) + ".ppm",
                                  std::ios::binary)
                        << std::ifstream(ShotFile(shots, shot), std::ios::binary).rdbuf();
        EXPECT_EQ(missingImages, "");
        EXPECT_EQ(missingTexts, "");
    }

    // Windows a person once met as flat blocks and unlabelled buttons, read from their pictures of the
    // pass: each place holds what says what it is (a caption, a name, a picture drawn from shapes).
    void ExpectTheWindowsToReadAsTheyShould() {
        std::map<int, Picture> pictures;
        for (int id : {7, 18, 79, 297, 323, 329, 330, 342, 343, 344, 345, 430, 499, 556, 560, 561, 562, 563, 587}) {
            ASSERT_TRUE(ReadPpm(shots + "/" + std::to_string(id) + ".ppm", pictures[id])) << id;
            ASSERT_GE(pictures[id].width, id == 556 || id == 330 ? 32 : 100) << id;
        }
        const auto count = [&](int id, int x, int y, int w, int h, auto&& seen) {
            const Picture& p = pictures[id];
            int n = 0;
            for (int py = std::max(0, y); py < std::min(p.height, y + h); ++py)
                for (int px = std::max(0, x); px < std::min(p.width, x + w); ++px) n += seen(p.rgb[size_t(py) * size_t(p.width) + size_t(px)]);
            return n;
        };
        const auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
        const auto light = [&](uint32_t c) { return channel(c, 16) > 0xD8 && channel(c, 8) > 0xD8 && channel(c, 0) > 0xD8; };
        const auto text = [&](uint32_t c) { return channel(c, 16) > 0xB0 && channel(c, 8) > 0xB0 && channel(c, 0) > 0xB0; };
        // Saturated strokes of the lucky digits' pictures (blue and red).
        const auto digit = [&](uint32_t c) {
            const int r = channel(c, 16), b = channel(c, 0);
            return (b > 0xB0 && r < 0x70) || (r > 0xB0 && b < 0x70);
        };
        const auto mouseBody = [&](uint32_t c) { return channel(c, 16) > 0xC0 && channel(c, 8) > 0xC0 && channel(c, 0) > 0xC0; };
        const auto wheel = [&](uint32_t c) {
            return std::abs(channel(c, 16) - 120) < 16 && std::abs(channel(c, 8) - 120) < 16 && std::abs(channel(c, 0) - 130) < 16;
        };
        struct Place {
            int id, x, y, w, h;
            const char* what;
            std::function<bool(uint32_t)> seen;
            int atLeast, atMost;
        };
        const std::vector<Place> places = {
            // The character sheet: the four attributes' names beside their element marks; no bare square
            // where the points and weight buttons (no use) stood.
            {7, 22, 266, 34, 14, "the name Fire", text, 8, 1 << 30},
            {7, 90, 266, 34, 14, "the name Water", text, 8, 1 << 30},
            {7, 22, 284, 34, 14, "the name Earth", text, 8, 1 << 30},
            {7, 90, 284, 34, 14, "the name Wind", text, 8, 1 << 30},
            {7, 10, 268, 10, 10, "the fire mark's flame", [&](uint32_t c) { return channel(c, 16) > 0xC0 && channel(c, 0) < 0x60; }, 4, 1 << 30},
            {7, 78, 268, 10, 10, "the water mark's drop", [&](uint32_t c) { return channel(c, 0) > 0xC0 && channel(c, 16) < 0x70; }, 4, 1 << 30},
            {7, 120, 246, 10, 10, "the points button's face", [&](uint32_t c) { return channel(c, 0) > 0x70; }, 0, 0},
            // Its empty equipment slots show what each takes (the helmet's outline in the first).
            {7, 10, 300, 32, 32, "the helmet slot's outline",
             [&](uint32_t c) { return std::abs(channel(c, 16) - 70) < 12 && std::abs(channel(c, 8) - 78) < 12 && std::abs(channel(c, 0) - 100) < 12; }, 60, 1 << 30},
            // The guild formation's master box: the arrow of its button, which asks for that member's chain.
            {18, 210, 76, 20, 20, "the box button's arrow", light, 4, 1 << 30},
            // The theft reel: its window's rim around the picture, no bar across the middle of it.
            {342, 28, 8, 4, 104, "the reel window's rim", [&](uint32_t c) { return channel(c, 16) > 0x80 && channel(c, 0) < 0x50; }, 200, 1 << 30},
            {342, 40, 57, 80, 6, "a bar across the reel", [&](uint32_t c) { return channel(c, 16) > 0xD0 && channel(c, 8) > 0xC8 && channel(c, 0) > 0x60 && channel(c, 0) < 0xA0; }, 0, 20},
            // The kill ranking: its columns' names, a medal (gold on a red ribbon) beside each top-ten row.
            {499, 26, 46, 420, 14, "the columns' names", text, 40, 1 << 30},
            {499, 10, 62, 12, 12, "the first row's medal", [&](uint32_t c) { return channel(c, 16) > 0xD0 && channel(c, 8) > 0x90 && channel(c, 0) < 0x60; }, 6, 1 << 30},
            // The attendance card: each day's number under its cell.
            {561, 14, 68, 36, 12, "day 1's number", text, 3, 1 << 30},
            {561, 278, 218, 36, 12, "day 28's number", text, 6, 1 << 30},
            // The lucky number windows before the server's numbers: their columns named, no digit shows;
            // the waiting mark says WAIT, the countdown has its clock, the reward window's claimed mark
            // says so.
            {562, 14, 25, 240, 11, "the columns' names", text, 20, 1 << 30},
            {563, 14, 25, 240, 11, "the columns' names", text, 20, 1 << 30},
            {562, 14, 36, 34, 214, "digits before any number", digit, 0, 0},
            {562, 142, 36, 34, 214, "drawn digits before any number", digit, 0, 0},
            {562, 60, 36, 56, 24, "the first row's WAIT", light, 10, 1 << 30},
            {562, 228, 266, 16, 16, "the countdown's clock face", light, 10, 1 << 30},
            {563, 14, 36, 34, 214, "digits before any number", digit, 0, 0},
            {563, 112, 300, 90, 24, "CLAIMED", light, 20, 1 << 30},
            // The two tutorial maps name themselves on their title bars, where an empty bar stood.
            {79, 100, 2, 100, 16, "the title World map", [&](uint32_t c) { return std::min({channel(c, 16), channel(c, 8), channel(c, 0)}) > 0x90; }, 25, 1 << 30},
            {560, 100, 2, 100, 16, "the title World map", [&](uint32_t c) { return std::min({channel(c, 16), channel(c, 8), channel(c, 0)}) > 0x90; }, 25, 1 << 30},
            // The trial's pointer is an arrow's head pointing up and left, not a flat yellow square.
            {556, 5, 10, 4, 10, "the pointer's body", [&](uint32_t c) { return channel(c, 16) > 0xE0 && channel(c, 8) > 0xC8 && channel(c, 0) < 0xA0; }, 30, 1 << 30},
            {556, 22, 0, 10, 8, "a square's corner beside the pointer's tip", [&](uint32_t c) { return channel(c, 16) > 0xE0 && channel(c, 8) > 0xC8 && channel(c, 0) < 0xA0; }, 0, 0},
            // The chart place search names its two fields.
            {297, 10, 74, 48, 18, "the tier field's label", text, 15, 1 << 30},
            {297, 10, 100, 48, 18, "the place field's label", text, 15, 1 << 30},
            // The tutorial's mouse and pointer are drawn shapes, not flat blocks: the mouse's rounded
            // body with its grey wheel (mouse window and tutorial page), the pointer's yellow arrow.
            {323, 48, 40, 24, 32, "the mouse's rounded body", mouseBody, 300, 640},
            {323, 48, 40, 24, 32, "the mouse's wheel", wheel, 10, 40},
            {329, 218, 60, 24, 32, "the mouse's rounded body", mouseBody, 300, 640},
            {330, 0, 0, 32, 32, "the pointer's arrow", [&](uint32_t c) { return channel(c, 16) > 0xE0 && channel(c, 8) > 0xE0 && channel(c, 0) < 0x90; }, 120, 500},
            // The style shops' title bars say which shop they are.
            {343, 0, 0, 256, 16, "the style shop's title", text, 5, 1 << 30},
            {344, 0, 0, 256, 16, "the pet style shop's title", text, 15, 1 << 30},
            // The watch shows the login's clock from the start, not an empty bar.
            {345, 6, 4, 208, 16, "the watch's time", text, 30, 1 << 30},
            // The status exchange: each row's button names its stat ("Strength" reaches the button's
            // left part, where a short placeholder left the face bare), and the unavailable start still
            // says Start, dimmed.
            {587, 12, 36, 14, 14, "the first row's stat name", text, 3, 1 << 30},
            {587, 60, 300, 90, 22, "the dimmed Start",
             [&](uint32_t c) { return std::abs(channel(c, 16) - 0x80) < 16 && std::abs(channel(c, 8) - 0x78) < 16 && std::abs(channel(c, 0) - 0x68) < 16; }, 15, 1 << 30},
        };
        for (const Place& place : places) {
            const int n = count(place.id, place.x, place.y, place.w, place.h, place.seen);
            EXPECT_GE(n, place.atLeast) << place.id << ": " << place.what;
            EXPECT_LE(n, place.atMost) << place.id << ": " << place.what;
        }
        // The dungeon point mall: its tabs (the runs of their face, 0x505A78, along row 31 above the
        // letters) carry captions of their own: the letters (pixels far from the face) of the two
        // unchosen tabs differ, where one word repeated drew the same pixels in each.
        const Picture& mall = pictures[430];
        const auto far = [](uint32_t c, uint32_t from, int by) {
            int d = 0;
            for (int shift : {16, 8, 0}) d += std::abs(int((c >> shift) & 0xFF) - int((from >> shift) & 0xFF));
            return d > by;
        };
        constexpr uint32_t kTabFace = 0x505A78;
        std::vector<std::pair<int, int>> tabs;
        for (int x = 0, start = -1; x <= mall.width; ++x) {
            const bool face = x < mall.width && !far(mall.rgb[size_t(31) * size_t(mall.width) + size_t(x)], kTabFace, 24);
            if (face && start < 0) start = x;
            if (!face && start >= 0) tabs.emplace_back(start, x - 1), start = -1;
        }
        ASSERT_GE(tabs.size(), 3u) << "the mall shows fewer than three tabs";
        std::vector<std::set<std::pair<int, int>>> letters(3);
        for (size_t t = 0; t < 3; ++t)
            for (int y = 32; y < 47; ++y)
                for (int x = tabs[t].first; x <= tabs[t].second; ++x)
                    if (far(mall.rgb[size_t(y) * size_t(mall.width) + size_t(x)], kTabFace, 60)) letters[t].insert({x - tabs[t].first, y});
        std::vector<std::pair<int, int>> differing;
        std::set_symmetric_difference(letters[1].begin(), letters[1].end(), letters[2].begin(), letters[2].end(),
                                      std::back_inserter(differing));
        EXPECT_GT(letters[1].size(), 20u);
        EXPECT_GT(differing.size(), 40u) << "the second and third tabs read the same";
    }

    // What a person reads in windows once drawn with a blank title bar, unlabelled numbers and fields,
    // bare check boxes or a flat block, read from each one's picture (its own coordinates).
    void ExpectDrawnWhole() {
        enum Read { kLetters, kFaces, kHollow };
        struct Place {
            int id;
            const char* name;  // the second window's layout where two services make the id
            Read read;
            int x, y, w, h;
            const char* what;
        };
        static const Place kPlaces[] = {
            {279, "", kLetters, 10, 2, 190, 16, "the pet loot options' title"},
            {279, "", kFaces, 14, 28, 16, 16, "the pet loot options' first check box"},
            {279, "", kFaces, 126, 158, 16, 16, "the pet loot options' last check box"},
            {248, "", kLetters, 10, 0, 246, 16, "the style shop's title"},
            {248, "", kLetters, 20, 346, 110, 54, "the style shop's price labels"},
            {249, "", kLetters, 10, 0, 246, 16, "the pet style shop's title"},
            {366, "", kLetters, 10, 8, 180, 16, "the ticket window's title"},
            {366, "", kLetters, 10, 64, 180, 14, "the ticket window's line"},
            {257, "Auto_2_New.ui", kLetters, 10, 162, 180, 14, "the image challenge's answer label"},
            {257, "Auto_2_New.ui", kLetters, 10, 210, 80, 16, "the image challenge's answers-left label"},
            {257, "", kLetters, 10, 230, 180, 12, "the older image challenge's answer label"},
            {274, "", kLetters, 10, 32, 100, 56, "the black points' labels"},
            {274, "", kLetters, 10, 114, 240, 14, "the black points' field label"},
            {274, "", kLetters, 222 + 10, 96, 18, 18, "the black points' drop arrow"},
            {272, "", kLetters, 140, 108, 70, 22, "the demerit page's Rules button (the page cut to its holder)"},
            // The roulette's ring round the place it stands on (the first, at 104, 34), see-through within.
            {251, "", kHollow, 112, 42, 16, 16, "the prize roulette's highlight"},
        };
        for (const Place& place : kPlaces) {
            Picture picture;
            // A second service's window of an id ("ID-NAME.ppm") is pictured only where the run makes
            // that service.
            const std::string file = shots + "/" + std::to_string(place.id) + (*place.name ? std::string("-") + place.name : "") + ".ppm";
            if (*place.name && !std::filesystem::exists(file)) continue;
            ASSERT_TRUE(ReadPpm(file, picture)) << place.id << " " << place.name;
            if (picture.width < place.x + place.w || picture.height < place.y + place.h) {
                ADD_FAILURE() << place.what << ": the picture is " << picture.width << " x " << picture.height;
                continue;
            }
            const auto at = [&](int x, int y) { return picture.rgb[size_t(y) * size_t(picture.width) + size_t(x)]; };
            // The window's ground just left of the place.
            const uint32_t ground = at(std::max(place.x - 4, 0), place.y + place.h / 2);
            int n = 0;
            for (int y = place.y; y < place.y + place.h; ++y)
                for (int x = place.x; x < place.x + place.w; ++x) {
                    const uint32_t c = at(x, y);
                    const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                    if (place.read == kLetters) n += r > 0xA0 && g > 0xA0 && b > 0xA0;
                    else if (place.read == kFaces) n += !kit::WindowShot::Near(c, ground, 24);
                    else n += kit::WindowShot::Near(c, 0xFADC5A, 40);
                }
            if (place.read == kHollow) EXPECT_LT(n, 20) << place.what << ": a flat block";
            else EXPECT_GT(n, place.read == kFaces ? 40 : 12) << place.what;
        }
    }

    kit::WindowShot settled;
    // Where the player stands: the count-down's end moves him to his return point.
    float hereX = 0, hereY = 0, hereZ = 0;
    kit::TempDataRoot root;
    const std::string shots = root.Path() + "/shots";
    kit::GameRoad road;
};

// The windows each step pictures with their content.
const std::vector<int> kPlayersWindows = {83, 84, 468, 87, 443, 444, 367, 545, 24, 46, 45, 25, 299, 464};
const std::vector<int> kServiceWindows = {kPointResetWindow, kSkillStatResetWindow, 392, kTrinityWindow, 38, 36, 139, 316, 43, kCardGameWindow};
const std::vector<int> kDungeonWindows = {428, 502, 570};
const std::vector<int> kCraftAndWarWindows = {547, 360, 359, 218, 308};
const std::vector<int> kGuildAndTableWindows = {kOlderBankWindow, kWarehouseWindow, kStatueRegisterWindow, kBaccaratWindow};

// Every window of the registry opened alone. For the sheets (KAVEL_WINDOW_SHEETS, scripts/window-shots.sh)
// the steps of the suites below come first and the dungeon's after, so that the sheets show those
// windows with their content.
class WindowShotsClient : public WindowShotsSession {};
class WindowPlayShotsClient : public WindowShotsSession {};
class WindowServiceShotsClient : public WindowShotsSession {};
class WindowGuildShotsClient : public WindowShotsSession {};
// A character of level 40: the war gate lets only players of level 30 and over through.
class WindowCraftAndWarShotsClient : public WindowShotsSession {
protected:
    void SetUp() override {
        road.scene.level = 40;
        WindowShotsSession::SetUp();
    }
};

TEST_F(WindowShotsClient, EveryRegisteredWindowOpensAloneAndDrawsEveryPictureItsLayoutNames) {
    const char* folder = std::getenv("KAVEL_WINDOW_SHEETS");
    const bool sheets = folder && *folder;
    if (sheets) {
        ASSERT_NO_FATAL_FAILURE(MeetTheTargetsAndTips());
        ASSERT_NO_FATAL_FAILURE(MeetThePlayersWindows());
        ASSERT_NO_FATAL_FAILURE(MeetTheServices());
    }
    ASSERT_NO_FATAL_FAILURE(WalkEveryWindow());
    ExpectDrawnWhole();
    if (sheets) ASSERT_NO_FATAL_FAILURE(MeetTheDungeon());
    if (sheets) ASSERT_NO_FATAL_FAILURE(MeetTheGuildAndTables(kHallX, kHallY, kHallZ));
    if (sheets) ASSERT_NO_FATAL_FAILURE(MeetTheCraftAndWarWindows());
    if (sheets) ASSERT_NO_FATAL_FAILURE(MeetTheAssassinMode());
    if (sheets) ASSERT_NO_FATAL_FAILURE(kit::PictureTradeAndCraftWindows(root, "shots"));
    Lines lines;
    ASSERT_NO_FATAL_FAILURE(ReadLines(lines));
    EXPECT_GT(lines.windows.size(), 200u);
    const int opened = int(std::count_if(lines.windows.begin(), lines.windows.end(), [](const Shot& s) { return s.width > 0; }));
    EXPECT_GT(opened, 100);
    if (sheets) {
        for (const std::vector<int>* ids :
             {&kPlayersWindows, &kServiceWindows, &kDungeonWindows, &kCraftAndWarWindows, &kGuildAndTableWindows})
            ExpectPicturedWithContent(lines, *ids);
        ExpectPicturedWithContent(lines, {375});
        for (const kit::ContentShot& shot : kit::TradeAndCraftShots()) ExpectPicturedWithContent(lines, {shot.id});
        ExpectPicturedWithContent(lines, kit::TargetsAndTipsWindows());
        WriteSheets(shots, lines.windows, lines.absent, folder);
    }
    ExpectNothingMissing(lines);
    EXPECT_TRUE(lines.unmade.empty()) << lines.unmade.front();
    ExpectTheWindowsToReadAsTheyShould();
}

TEST_F(WindowPlayShotsClient, ThePartyBagSkillWhisperAndGuildWindowsShowWhatAPlayerMeetsThere) {
    ASSERT_NO_FATAL_FAILURE(MeetThePlayersWindows());
    Lines lines;
    ASSERT_NO_FATAL_FAILURE(ReadLines(lines));
    ExpectPicturedWithContent(lines, kPlayersWindows);
    ExpectNothingMissing(lines);
}

TEST_F(WindowServiceShotsClient, TheNpcServicesCardHallAndDungeonWindowsShowWhatAPlayerMeetsThere) {
    ASSERT_NO_FATAL_FAILURE(MeetTheServices());
    ASSERT_NO_FATAL_FAILURE(MeetTheDungeon());
    Lines lines;
    ASSERT_NO_FATAL_FAILURE(ReadLines(lines));
    ExpectPicturedWithContent(lines, kServiceWindows);
    ExpectPicturedWithContent(lines, kDungeonWindows);
    ExpectNothingMissing(lines);
}

TEST_F(WindowCraftAndWarShotsClient, TheStylistRefinerAndWarGateWindowsShowWhatAPlayerMeetsThere) {
    ASSERT_NO_FATAL_FAILURE(MeetTheCraftAndWarWindows());
    Lines lines;
    ASSERT_NO_FATAL_FAILURE(ReadLines(lines));
    ExpectPicturedWithContent(lines, kCraftAndWarWindows);
    ExpectNothingMissing(lines);
}

TEST_F(WindowGuildShotsClient, TheOlderBankGuildWarehouseStatueRegistrationAndBaccaratTableShowWhatAPlayerMeetsThere) {
    EXPECT_NO_FATAL_FAILURE(MeetTheGuildAndTables(hereX, hereY, hereZ));
    Lines lines;
    ASSERT_NO_FATAL_FAILURE(ReadLines(lines));
    ExpectPicturedWithContent(lines, kGuildAndTableWindows);
    // Baccarat is pictured by the table it shows, not by the channel list's smaller rectangle it keeps.
    if (lines.where.count(kBaccaratWindow)) EXPECT_EQ(lines.windows[lines.where.at(kBaccaratWindow)].width, 800);
    ExpectNothingMissing(lines);
}

}  // namespace
