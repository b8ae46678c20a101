#include "support/TargetsAndTipsShots.h"

#include "support/ChatKit.h"
#include "support/EntityMessageBodies.h"
#include "support/IconPictures.h"
#include "support/ItemKit.h"
#include "support/ItemPetBodies.h"
#include "support/LeBytes.h"
#include "support/PictureFiles.h"
#include "support/WindowShotsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace kit {

namespace {

// Another player (a human), an NPC of the sample world (the merchant), a wolf (grade 0: the second
// target window) and the teleport pet's item (ItemPet.tsv).
constexpr uint32_t kOtherType = 0x30180, kOtherId = 660;
constexpr uint32_t kMerchant = 0x50003, kMerchantId = 661;
constexpr uint32_t kWolf = 0x40001, kWolfId = 662;
constexpr uint32_t kPetItem = 0x3E0003, kPetItemId = 663;
constexpr uint32_t kRecipe = 0x4B0001, kRecipeId = 664;  // of crafting kind 0 and level 0 (ItemRecipe.tsv)
constexpr uint32_t kButtonFace = 0x46506E;                // the message boxes' buttons
constexpr int kBagWindow = 1, kPlayerMenu = 193, kBubbles = 81, kTalkMenu = 192, kTarget = 20, kMonsterTarget = 501;
constexpr int kItemExplain = 44, kPetExplain = 47, kWarBanner = 309, kBattleTime = 504, kMurdererRevive = 86;
constexpr int kPetWindow = 50, kProductEffect = 372;
constexpr uint8_t kMurderer = 3, kNoPk = 1;  // the player's PK states (0x1A02)
constexpr int kFirstPointX = 40, kFirstPointY = 16, kReviveX = 120, kReviveY = 183;  // in Revive_Window.ui
constexpr uint8_t kWarCalled = 3;        // the area war's state while its fight runs
constexpr uint32_t kRecallDone = 0x1302; // the recall's end: the battle-time flames
constexpr uint32_t kBubble = 0xFAFAF0;    // the bubbles' ground (notice_bubble.qtx)
constexpr int kCellPitchX = 40, kCellPitchY = 36, kBagWidth = 6;  // the bag's cells ("inventory.txt")
constexpr int kCloseX = 226, kCloseY = 14;                        // the explanation's X (216, 4; 20 x 20)
constexpr int kMenuCloseX = 50, kMenuCloseY = 210;                // the player menu's Close (4, 200; 92 x 20)

struct Steps {
    GameRoad& road;
    const TempDataRoot& root;
    const TargetsAndTipsPlace& place;

    ShownClient& Client() { return road.client; }
    bool Shoot(int id, const std::string& rect = "") { return ShootWindow(root, "shots", road.client, id, rect); }
    void Away() { Client().x.MovePointer(Client().window.window, 5, 5); }
    void ClickAt(int x, int y, int button = 1) {
        Client().x.MovePointer(Client().window.window, x, y);
        LetATickPass(Client());
        Client().x.Click(Client().window.window, x, y, button);
        Away();
    }
    // A key held for a tick, as a hand presses it.
    void Key(const char* name) {
        Client().x.SendKey(Client().window.window, name, true);
        LetATickPass(Client());
        Client().x.SendKey(Client().window.window, name, false);
    }
    bool Opened(int id, size_t before) { return Client().process.WaitForMoreInStderr(WindowOpenTrace(id), before, 10000); }
    size_t Opens(int id) { return Client().process.CountInStderr(WindowOpenTrace(id)); }
    bool IsOpen(int id) { return Opens(id) > Client().process.CountInStderr(WindowClosedTrace(id)); }
    void Settle() {
        WindowShot still;
        WaitForStillScreen(Client(), still, 5000);
    }
    // The entity of the key found where the client traces it under the pointer.
    bool PointAt(uint32_t type, uint32_t id, int& x, int& y) {
        // A monster is traced as a foe, the others as entities.
        char hover[48];
        std::snprintf(hover, sizeof hover, "hover %s 0x%08X %u at ", type >> 16 == 4 ? "foe" : "entity", unsigned(type),
                      unsigned(id));
        return PointAtTrace(Client(), hover, x, y);
    }
    void Leaves(uint32_t type, uint32_t id) {
        ASSERT_TRUE(road.server.SendFrame(0x1204, EntityGoneBody(type, id)));
        Settle();
    }

    // Another player beside: a right click on him opens his menu (and the target window on him); his
    // chat line puts a bubble over his head.
    void MeetAnotherPlayer() {
        PlayerAppearBytes other;
        other.type = kOtherType, other.id = kOtherId, other.name = "Mira";
        other.x = place.x + 150.0f, other.y = place.y, other.z = place.z;
        ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));
        Settle();
        int x = 0, y = 0;
        ASSERT_TRUE(PointAt(kOtherType, kOtherId, x, y)) << "the other player was not found";
        const size_t menus = Opens(kPlayerMenu);
        ASSERT_TRUE(Client().x.Click(Client().window.window, x, y, 3));
        Away();
        ASSERT_TRUE(Opened(kPlayerMenu, menus)) << "no player menu";
        EXPECT_TRUE(Shoot(kPlayerMenu));
        int mx = 0, my = 0, mw = 0, mh = 0;
        ASSERT_TRUE(ShotPlace(root.Path() + "/shots", kPlayerMenu, mx, my, mw, mh));
        ClickAt(mx + kMenuCloseX, my + kMenuCloseY);
        // His line: the bubble's ground appears over him, pictured with a little of the world around it.
        WindowShot before, now;
        ASSERT_TRUE(ReadDrawnShot(Client(), before));
        const uint8_t kinds[3] = {0, 0, 0};
        ASSERT_TRUE(road.server.SendFrame(0x1F03, ChatLineAnswer(kOtherId, other.name, 0, "Well met! The wolves are east.", kinds, {})));
        int l = 0, t = 0, r = 0, b = 0, count = 0;
        ASSERT_TRUE(Eventually([&] {
            return now.Read(Client().x, Client().window) && now.NewBoxOf(before, kBubble, 6, l, t, r, b, count) && count > 400;
        }, 8000)) << "no bubble";
        constexpr int kMargin = 6;
        l = std::max(0, l - kMargin), t = std::max(0, t - kMargin);
        r = std::min(now.width - 1, r + kMargin), b = std::min(now.height - 1, b + kMargin);
        EXPECT_TRUE(Shoot(kBubbles, std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r - l + 1) + " " +
                                        std::to_string(b - t + 1)));
        ASSERT_NO_FATAL_FAILURE(Leaves(kOtherType, kOtherId));
    }

    // An NPC: a right click opens its talk menu and the target window on it.
    void MeetAnNpc() {
        ASSERT_TRUE(road.server.SendFrame(0x1202, EntityAppearBody(kMerchant, kMerchantId, place.x, place.y, place.z, 100, 1)));
        Settle();
        int x = 0, y = 0;
        ASSERT_TRUE(PointAt(kMerchant, kMerchantId, x, y)) << "the merchant was not found";
        const size_t menus = Opens(kTalkMenu);
        ASSERT_TRUE(Client().x.Click(Client().window.window, x, y, 3));
        Away();
        ASSERT_TRUE(Opened(kTalkMenu, menus)) << "no talk menu";
        EXPECT_TRUE(Shoot(kTalkMenu));
        EXPECT_TRUE(Shoot(kTarget));
        // Its going closes both.
        ASSERT_NO_FATAL_FAILURE(Leaves(kMerchant, kMerchantId));
    }

    // A wolf ahead: a click on it takes it for the target, and an ordinary monster's target window shows.
    void MeetAWolf() {
        ASSERT_TRUE(road.server.SendFrame(0x1202, EntityAppearBody(kWolf, kWolfId, place.x + 150.0f, place.y, place.z, 500, 3)));
        Settle();
        int x = 0, y = 0;
        ASSERT_TRUE(PointAt(kWolf, kWolfId, x, y)) << "the wolf was not found";
        const size_t targets = Opens(kMonsterTarget);
        ASSERT_TRUE(Client().x.Click(Client().window.window, x, y, 1));
        Away();
        ASSERT_TRUE(Opened(kMonsterTarget, targets)) << "the click took no wolf";
        EXPECT_TRUE(Shoot(kMonsterTarget));
        ASSERT_NO_FATAL_FAILURE(Leaves(kWolf, kWolfId));
    }

    // The bag: a right click on the sword explains it; one on the pet picked up explains it and shows
    // the pet beside.
    void MeetTheItemTips() {
        QrItemBytes pet;
        pet.type = kPetItem, pet.id = kPetItemId, pet.inventory = 1, pet.slot = uint8_t(place.petSlot);
        ASSERT_TRUE(road.server.SendFrame(0x1504, PickUpAnswer(0, uint32_t(road.scene.characterId), pet)));
        if (!IsOpen(kBagWindow)) {
            const size_t bags = Opens(kBagWindow);
            Key("i");
            ASSERT_TRUE(Opened(kBagWindow, bags)) << "no bag";
        }
        // The bag's first cell: the topmost, leftmost item.
        WindowShot bag;
        std::vector<std::pair<int, int>> items;
        ASSERT_TRUE(Eventually([&] {
            return bag.Read(Client().x, Client().window) &&
                   (items = FindIcons(bag, ItemPictures(), 0, 0, bag.width, bag.height)).size() >= 2;
        }, 15000)) << "no items in the bag";
        int firstX = bag.width, firstY = bag.height;
        for (const auto& [x, y] : items) firstY = std::min(firstY, y);
        for (const auto& [x, y] : items)
            if (y == firstY) firstX = std::min(firstX, x);
        const size_t explained = Opens(kItemExplain);
        ClickAt(firstX, firstY, 3);
        ASSERT_TRUE(Opened(kItemExplain, explained)) << "no explanation of the sword";
        EXPECT_TRUE(Shoot(kItemExplain));
        int ex = 0, ey = 0, ew = 0, eh = 0;
        ASSERT_TRUE(ShotPlace(root.Path() + "/shots", kItemExplain, ex, ey, ew, eh));
        ClickAt(ex + kCloseX, ey + kCloseY);
        Settle();
        const size_t pets = Opens(kPetExplain);
        const int petX = firstX + place.petSlot % kBagWidth * kCellPitchX, petY = firstY + place.petSlot / kBagWidth * kCellPitchY;
        ClickAt(petX, petY, 3);
        ASSERT_TRUE(Opened(kPetExplain, pets)) << "no pet beside the pet's explanation";
        // The pet's model comes a while after the window.
        Settle();
        EXPECT_TRUE(Shoot(kPetExplain));
        ClickAt(ex + kCloseX, ey + kCloseY);
        // Summoned (a double click; the server's answer and the pet's information): the pet window.
        Settle();
        road.server.ClearReceived();
        const size_t pages = Opens(kPetWindow);
        Client().x.MovePointer(Client().window.window, petX, petY);
        LetATickPass(Client());
        Client().x.DoubleClick(Client().window.window, petX, petY, 1);
        Away();
        ASSERT_TRUE(road.WaitForRequest(0x0102, 10000)) << "no summon request";
        const PetItemRef ref{kPetItem, kPetItemId, 1, uint8_t(place.petSlot)};
        ASSERT_TRUE(road.server.SendFrame(0x0102, PetSummonAnswer(0, ref, 1)));
        ASSERT_TRUE(road.WaitForRequest(0x0101, 10000)) << "no pet information request";
        ASSERT_TRUE(road.server.SendFrame(0x0101, PetInfoAnswer(0, 0, 3600000, 0, 0, 900000, 0)));
        ASSERT_TRUE(Opened(kPetWindow, pages)) << "no pet window";
        Settle();
        EXPECT_TRUE(Shoot(kPetWindow));
        // Put away (the server's answer): its window closes.
        const size_t putAway = Client().process.CountInStderr(WindowClosedTrace(kPetWindow));
        ASSERT_TRUE(road.server.SendFrame(0x0103, PetDismissAnswer(0, ref)));
        EXPECT_TRUE(Client().process.WaitForMoreInStderr(WindowClosedTrace(kPetWindow), putAway, 10000)) << "the pet window stayed";
        // The server takes the pet back (its drop answer, none left): the bag holds what it held.
        ASSERT_TRUE(road.server.SendFrame(0x1502, ItemDropAnswer(0, kPetItem, kPetItemId, 1, uint8_t(place.petSlot), 0)));
        // A recipe picked up into its cell, double-clicked: its question's OK asks to learn it (0x2306),
        // and the server's answer crowns it with the congratulation (the recipe is used up).
        QrItemBytes recipe;
        recipe.type = kRecipe, recipe.id = kRecipeId, recipe.inventory = 1, recipe.slot = uint8_t(place.petSlot);
        ASSERT_TRUE(road.server.SendFrame(0x1504, PickUpAnswer(0, uint32_t(road.scene.characterId), recipe)));
        WindowShot unasked;
        ASSERT_TRUE(Eventually([&] {
            return unasked.Read(Client().x, Client().window) &&
                   !FindIcons(unasked, ItemPictures(), petX - kCellPitchX / 2, petY - kCellPitchY / 2, kCellPitchX, kCellPitchY).empty();
        }, 10000)) << "no recipe in the bag";
        Settle();
        ASSERT_TRUE(unasked.Read(Client().x, Client().window));
        road.server.ClearReceived();
        Client().x.MovePointer(Client().window.window, petX, petY);
        LetATickPass(Client());
        Client().x.DoubleClick(Client().window.window, petX, petY, 1);
        Away();
        int bl = 0, bt = 0, br = 0, bb = 0, faces = 0;
        WindowShot asked;
        ASSERT_TRUE(Eventually([&] {
            return asked.Read(Client().x, Client().window) && asked.NewBoxOf(unasked, kButtonFace, 4, bl, bt, br, bb, faces) &&
                   br - bl >= 130;
        }, 10000)) << "no question for the recipe";
        const size_t effects = Opens(kProductEffect);
        ClickAt(bl + 30, (bt + bb) / 2);
        ASSERT_TRUE(road.WaitForRequest(0x2306, 10000)) << "no request to learn the recipe";
        ASSERT_TRUE(road.server.SendFrame(0x2306, {0}));
        ASSERT_TRUE(Opened(kProductEffect, effects)) << "no congratulation";
        EXPECT_TRUE(Shoot(kProductEffect));
        const size_t closes = Client().process.CountInStderr(WindowClosedTrace(kBagWindow));
        Key("i");
        EXPECT_TRUE(Client().process.WaitForMoreInStderr(WindowClosedTrace(kBagWindow), closes, 10000)) << "the bag stayed";
        Settle();
    }

    // The area war's fight begins (the server's state): its banner across the screen. Then a recall
    // ends (the server's answer): the battle-time flames burn in the screen's corners for five
    // seconds, pulsing; the top left one is pictured, again while it is faint.
    void MeetTheCallsToBattle() {
        ASSERT_TRUE(road.server.SendFrame(0x2201, {kWarCalled, 5}));
        EXPECT_TRUE(Shoot(kWarBanner));
        Settle();
        const size_t flames = Opens(kBattleTime);
        ASSERT_TRUE(road.server.SendFrame(kRecallDone, {0}));
        ASSERT_TRUE(Opened(kBattleTime, flames)) << "no battle-time flames";
        const std::string corner = "0 0 " + std::to_string(kFlameShotWidth) + " " + std::to_string(kFlameShotHeight);
        for (int look = 0; look < 6 && Shoot(kBattleTime, corner) && !BattleTimeBurns(root.Path() + "/shots/504.ppm"); ++look) {
        }
        Settle();
    }

    // A murderer (the server's PK state 3) falls: the revive window of the revive points opens in
    // place of the plain one; the first point and Revive ask to revive there, and the server brings
    // him back where he fell, a murderer no longer.
    void MeetTheMurderersRevive() {
        const uint32_t type = road.scene.typeWord, id = uint32_t(road.scene.characterId);
        ASSERT_TRUE(road.server.SendFrame(0x1A02, BytesOf(LeBytes().I32(120).U8(kMurderer).I32(600))));
        const size_t revives = Opens(kMurdererRevive);
        ASSERT_TRUE(road.server.SendFrame(0x1806, BytesOf(LeBytes(29).At(0).U32(60000).U8(0).U32(type).U32(id)
                                                          .I32(0).I32(500).I32(40).I32(100))));
        ASSERT_TRUE(Opened(kMurdererRevive, revives)) << "no revive window of the revive points";
        EXPECT_TRUE(Shoot(kMurdererRevive));
        int wx = 0, wy = 0, ww = 0, wh = 0;
        ASSERT_TRUE(ShotPlace(root.Path() + "/shots", kMurdererRevive, wx, wy, ww, wh));
        road.server.ClearReceived();
        ClickAt(wx + kFirstPointX, wy + kFirstPointY);
        ClickAt(wx + kReviveX, wy + kReviveY);
        EXPECT_TRUE(road.WaitForRequest(0x8001, 10000)) << "no revive request";
        ASSERT_TRUE(road.server.SendFrame(0x1206, BytesOf(LeBytes(32).At(0).I32(0).U32(type).U32(id).I32(500).I32(100)
                                                          .F32(place.x).F32(place.y).F32(place.z))));
        ASSERT_TRUE(road.server.SendFrame(0x1A02, BytesOf(LeBytes().I32(0).U8(kNoPk).I32(0))));
        Settle();
    }
};

}  // namespace

bool BattleTimeBurns(const std::string& file) {
    Picture picture;
    if (!ReadPpm(file, picture) || picture.width <= 0) return false;
    int warm = 0;
    for (uint32_t p : picture.rgb) warm += int(p >> 16 & 0xFF) > int(p & 0xFF) + 60;
    return warm * 4 >= int(picture.rgb.size());
}

const std::vector<int>& TargetsAndTipsWindows() {
    static const std::vector<int> ids = {kPlayerMenu, kBubbles,     kTalkMenu,  kTarget,    kMonsterTarget,
                                         kItemExplain, kPetExplain, kWarBanner, kBattleTime, kMurdererRevive, kPetWindow,
                                         kProductEffect};
    return ids;
}

void MeetTheTargetsAndTips(GameRoad& road, const TempDataRoot& root, const TargetsAndTipsPlace& place) {
    Steps steps{road, root, place};
    WindowShot settled;
    WaitForStillScreen(road.client, settled, 15000);
    EXPECT_NO_FATAL_FAILURE(steps.MeetAnotherPlayer());
    EXPECT_NO_FATAL_FAILURE(steps.MeetAnNpc());
    EXPECT_NO_FATAL_FAILURE(steps.MeetAWolf());
    EXPECT_NO_FATAL_FAILURE(steps.MeetTheItemTips());
    EXPECT_NO_FATAL_FAILURE(steps.MeetTheCallsToBattle());
    EXPECT_NO_FATAL_FAILURE(steps.MeetTheMurderersRevive());
}

}  // namespace kit
