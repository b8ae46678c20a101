#include "support/TradeAndCraftShots.h"

#include "devtools/WindowShots.h"
#include "support/ClientProcess.h"
#include "support/EntityMessageBodies.h"
#include "support/GameRoad.h"
#include "support/IconPictures.h"
#include "support/IndunRoad.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/PartyBodies.h"
#include "support/RoadChecks.h"
#include "support/SkillBodies.h"
#include "support/StallBodies.h"
#include "support/TradeBodies.h"
#include "support/WindowShotsKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace kit {

namespace {

// The bag of this client (the first five slots of bag 1): the short sword to offer, the training
// sword (it has a decomposition record) to extract, the veteran blade (it needs level 10) to lower,
// and the short sword's materials, three iron ore and a coal.
constexpr uint32_t kShortSword = 3001, kTrainingSword = 3002, kVeteranBlade = 2622442;
constexpr uint32_t kIronOre = 0x2F1101, kCoal = 0x2F1102, kRedPotion = 0x2B0001;
constexpr int kCellPitch = 40;  // the bag's cells ("inventory.txt")
// The other players: Ann, who asks to trade, and Bo, whose stall is open (state 0xD0006).
constexpr uint32_t kPlayerType = 0x30180, kAnn = 701, kBo = 702;
constexpr uint32_t kStallOpen = 0xD0006;
// The sample NPCs (NPC.tsv) and the rows of their services: the extractor (job 1046), the smith (job
// 1041: the weapon recipes), the level lowerer (job 1029) and the loot keeper (job 8, its menu asked of
// the server; the loot row with content switch 150).
constexpr uint32_t kExtractor = 0x50017, kSmith = 0x5000D, kLevelLowerer = 0x50022, kLootKeeper = 0x50010;
constexpr int kExtractionRow = 103, kRecipeRow = 93, kLevelDownRow = 16, kLootRow = 104;
// The banker (job 1) and the guild warehouse keeper (job 7), with the PIN switch (144): the bank row
// and the PIN settings row.
constexpr uint32_t kBanker = 0x5000C, kWarehouseKeeper = 0x5001E;
constexpr int kBankRow = 18, kPinRow = 76;
constexpr uint32_t kSwordRecipe = 0x4B0010;  // the generated short sword recipe
constexpr uint8_t kWeaponsmith = 5;
// The first of the two ability erase effects, and the erase switch (103) that makes its window.
constexpr uint16_t kEraseEffect = 4133;
// The Elemental Dungeon's special reward: the dungeon helm (ItemEtc.tsv), rolled for among the party.
constexpr uint32_t kDungeonHelm = 4010;
// The sample treasure box (entity kind 49, box 2001).
constexpr uint32_t kBoxType = 0x3107D1, kBoxId = 0x2345;
// Colours the steps find windows by: the message boxes' buttons, the trade's frame (trade_frame.qtx),
// the extraction's (extraction_frame.qtx) and the crafting windows' (craft_frame.qtx).
constexpr uint32_t kButtonFace = 0x46506E, kTradeFrame = 0x785424, kExtractionFrame = 0x611F8F, kCraftFrame = 0x22463C;

QrItemBytes Item(uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot, uint8_t stack = 1) {
    QrItemBytes item;
    item.type = type, item.id = id, item.inventory = inventory, item.slot = slot, item.stack = stack;
    return item;
}

// The veteran blade at its equip level of 10 (attribute 5): what the level lowerer takes down.
QrItemBytes VeteranBlade() {
    QrItemBytes blade = Item(kVeteranBlade, 0x303, 1, 2);
    blade.attribute5 = 10;
    return blade;
}

class Session {
public:
    Session(const TempDataRoot& root, const std::string& folder) : m_root(root), m_folder(folder) {}
    ~Session() { road.client.process.Kill(); }

    bool Enter() {
        road.scene.typeWord = kPlayerType;
        road.scene.level = 40;
        for (const QrItemBytes& item : {Item(kShortSword, 0x301, 1, 0), Item(kTrainingSword, 0x302, 1, 1),
                                        VeteranBlade(), Item(kIronOre, 0x304, 1, 3, 3),
                                        Item(kCoal, 0x305, 1, 4)})
            road.scene.items.push_back(item.Bytes());
        std::string why;
        const std::string config =
            std::string("setvariable ") + CWindowShots::kVariable + " " + m_root.Path() + "/" + m_folder + "\n";
        if (!road.EnterGameFrame(m_root, why, config) || !road.OpenInterface(why)) {
            ADD_FAILURE() << why;
            return false;
        }
        WaitForStillScreen(road.client, m_settled, 15000);
        return true;
    }

    // The bag opened (I): the places of its first five cells.
    void OpenBag() {
        PressKey(road.client, "Shift_L");
        PressKey(road.client, "i");
        const IconPicture sword("icon_sword.qtx");
        std::vector<std::pair<int, int>> swords;
        ASSERT_TRUE(Eventually([&] {
            WindowShot bag;
            return bag.Read(road.client.x, road.client.window) &&
                   (swords = sword.Find(bag, 0, 0, bag.width, bag.height)).size() == 2;
        }, 15000)) << "the bag's two swords did not show";
        std::sort(swords.begin(), swords.end());
        m_bagX = swords[0].first, m_bagY = swords[0].second;
    }
    // The bag again when a window's Escape closed it: a carry from a closed bag would walk the player.
    void BagShown() {
        const IconPicture sword("icon_sword.qtx");
        const auto shown = [&] {
            WindowShot bag;
            return bag.Read(road.client.x, road.client.window) && sword.ShowsIn(bag, m_bagX - 8, m_bagY - 8, 16, 16);
        };
        if (shown()) return;
        PressKey(road.client, "i");
        ASSERT_TRUE(Eventually(shown, 10000)) << "the bag did not open again";
    }
    int CellX(int slot) const { return m_bagX + kCellPitch * slot; }
    int CellY() const { return m_bagY; }

    // The window's picture asked for; on a miss, why the client did not take it.
    bool Shoot(int id) {
        if (ShootWindow(m_root, m_folder, road.client, id)) return true;
        const std::string err = road.client.Stderr(), said = "window shot " + std::to_string(id) + " ";
        const size_t at = err.rfind(said);
        ADD_FAILURE() << (at == std::string::npos ? "no answer for window " + std::to_string(id) + "\n" + err.substr(err.size() > 3000 ? err.size() - 3000 : 0) : err.substr(at, err.find('\n', at) - at));
        return false;
    }
    bool Switch(const std::string& list) { return SwitchContents(m_root, m_folder, road.client, list); }
    void ClickAt(int x, int y, int button = 1) {
        road.client.x.MovePointer(road.client.window.window, x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        road.client.x.Click(road.client.window.window, x, y, button);
        road.client.x.MovePointer(road.client.window.window, 5, 5);
    }
    void Carry(int fromX, int fromY, int toX, int toY) {
        road.client.x.MovePointer(road.client.window.window, fromX, fromY);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        road.client.x.Drag(road.client.window.window, fromX, fromY, toX, toY, 5);
        road.client.x.MovePointer(road.client.window.window, 5, 5);
    }
    // The box of a window's frame colour once at least minWidth wide.
    bool FrameBox(uint32_t colour, int minWidth, ScreenBox& box, int timeoutMs = 10000) {
        return Eventually([&] {
            WindowShot shot;
            return shot.Read(road.client.x, road.client.window) &&
                   shot.BoxOf(colour, 3, box.left, box.top, box.right, box.bottom, box.count) && box.Width() >= minWidth;
        }, timeoutMs);
    }
    void Still() {
        WindowShot still;
        WaitForStillScreen(road.client, still, 5000);
    }
    // Another player comes to stand beside the player's start (or beside x, y, z).
    void PlayerComes(uint32_t id, const std::string& name, uint32_t state) {
        PlayerComesAt(id, name, state, road.scene.x, road.scene.y, road.scene.z);
    }
    void PlayerComesAt(uint32_t id, const std::string& name, uint32_t state, float x, float y, float z) {
        PlayerAppearBytes other;
        other.type = kPlayerType, other.id = id, other.name = name, other.startState = state;
        other.x = x + 60, other.y = y, other.z = z;
        ASSERT_TRUE(road.server.SendFrame(0x1209, other.Bytes()));
        Still();
    }
    void Goes(uint32_t type, uint32_t id) {
        ASSERT_TRUE(road.server.SendFrame(0x1204, EntityGoneBody(type, id)));
        Still();
    }
    // An NPC comes to stand where the player stands; its figure drawn before the pointer looks for it.
    void NpcComes(uint32_t type, uint32_t id) {
        ASSERT_TRUE(road.server.SendFrame(0x1202, EntityAppearBody(type, id, road.scene.x, road.scene.y, road.scene.z, 100, 1)));
        Still();
    }
    void NpcService(uint32_t type, uint32_t id, int row) {
        ASSERT_NO_FATAL_FAILURE(NpcComes(type, id));
        road.server.ClearReceived();
        std::string why;
        ASSERT_TRUE(ClickNpcMenuAction(road.client, type, 0, row, why)) << why;
        road.client.x.MovePointer(road.client.window.window, 5, 5);
    }

    // Ann asks to trade (0x1901) and OK accepts; the server's answer opens the trade. The bag's short
    // sword carried onto the first own cell is offered; Ann offers two red potion stacks and a coal,
    // 12,500 in money, and confirms: her lock mark shows. Then the server cancels the trade.
    void MeetTheTrade() {
        ShownClient& client = road.client;
        const uint32_t self = uint32_t(road.scene.characterId);
        ASSERT_NO_FATAL_FAILURE(PlayerComes(kAnn, "Ann", 0x60006));
        WindowShot before;
        WaitForStillScreen(client, before, 5000);
        ASSERT_TRUE(road.server.SendFrame(0x1901, TradeInviteBytes(kAnn, self)));
        int l = 0, t = 0, r = 0, b = 0, faces = 0;
        ASSERT_TRUE(Eventually([&] {
            WindowShot asked;
            return asked.Read(client.x, client.window) && asked.NewBoxOf(before, kButtonFace, 4, l, t, r, b, faces) &&
                   r - l >= 130;
        }, 10000)) << "no question for Ann's trade";
        road.server.ClearReceived();
        ClickAt(l + 30, (t + b) / 2);
        ASSERT_TRUE(road.WaitForRequest(0x1902, 10000)) << "no answer to Ann";
        ASSERT_TRUE(road.server.SendFrame(0x1902, TradeReplyBytes(0, true, kAnn, self)));
        ScreenBox frame;
        ASSERT_TRUE(FrameBox(kTradeFrame, 296, frame)) << "no trade window";
        road.server.ClearReceived();
        ASSERT_NO_FATAL_FAILURE(BagShown());
        Carry(CellX(0), CellY(), frame.left + 12 + 16, frame.top + 52 + 16);
        EXPECT_TRUE(road.WaitForRequest(0x1903, 10000)) << "the sword was not offered";
        ASSERT_TRUE(road.server.SendFrame(0x1903, TradeAddItemBytes(0, self, 0, Item(kShortSword, 0x301, 1, 0))));
        uint8_t slot = 0;
        for (const QrItemBytes& item : {Item(kRedPotion, 0x401, 1, 8, 5), Item(kRedPotion, 0x402, 1, 9, 3), Item(kCoal, 0x403, 1, 10)})
            ASSERT_TRUE(road.server.SendFrame(0x1903, TradeAddItemBytes(0, kAnn, slot++, item)));
        ASSERT_TRUE(road.server.SendFrame(0x1904, TradeMoneyBytes(0, kAnn, 12500)));
        ASSERT_TRUE(road.server.SendFrame(0x1907, TradeConfirmBytes(kAnn)));
        Still();
        EXPECT_TRUE(Shoot(35));
        ASSERT_TRUE(road.server.SendFrame(0x1906, TradeCancelBytes(1)));
        Still();
        ASSERT_NO_FATAL_FAILURE(Goes(kPlayerType, kAnn));
    }

    // Bo's stall is open ("Swords and potions"): a click on him visits it (0x1D0C), and the server's
    // goods list opens it: a stack of red potions, a short sword and a coal at their prices. His
    // stall closing (0x1D08) closes it.
    void MeetTheStall() {
        ShownClient& client = road.client;
        ASSERT_NO_FATAL_FAILURE(PlayerComes(kBo, "Bo", kStallOpen));
        ASSERT_TRUE(road.server.SendFrame(0x1D06, StallTitleBytes(kBo, "Swords and potions")));
        Still();
        road.server.ClearReceived();
        char bo[24];
        std::snprintf(bo, sizeof bo, "entity 0x%08X", unsigned(kPlayerType));
        bool asked = false;
        for (int attempt = 0; attempt < 2 && !asked; ++attempt) {
            int x = 0, y = 0;
            ASSERT_TRUE(PointAtHover(client, bo, x, y)) << "the pointer did not find Bo";
            client.x.Click(client.window.window, x, y, 1);
            asked = road.WaitForRequest(0x1D0C, 4000);
        }
        client.x.MovePointer(client.window.window, 5, 5);
        ASSERT_TRUE(asked) << "no visit of Bo's stall";
        ASSERT_TRUE(road.server.SendFrame(
            0x1D0C, StallViewAnswerBytes(0, 3, {{Item(kRedPotion, 0x501, 1, 0, 5), 0, 60},
                                                {Item(kShortSword, 0x502, 1, 1), 1, 1500},
                                                {Item(kCoal, 0x503, 1, 2, 4), 7, 25}})));
        Still();
        EXPECT_TRUE(Shoot(34));
        ASSERT_TRUE(road.server.SendFrame(0x1D08, BytesOf(LeBytes().U32(kBo))));
        Still();
        ASSERT_NO_FATAL_FAILURE(Goes(kPlayerType, kBo));
    }

    // The extractor's row opens the extraction; the training sword carried onto its item slot.
    void MeetTheExtraction() {
        ASSERT_NO_FATAL_FAILURE(NpcService(kExtractor, 801, kExtractionRow));
        ScreenBox frame;
        ASSERT_TRUE(FrameBox(kExtractionFrame, 296, frame)) << "no extraction window";
        ASSERT_NO_FATAL_FAILURE(BagShown());
        Carry(CellX(1), CellY(), frame.left + 190 + 18, frame.top + 52 + 18);
        Still();
        EXPECT_TRUE(Shoot(350));
        ASSERT_NO_FATAL_FAILURE(Goes(kExtractor, 801));
    }

    // A weaponsmith (0x230E) at the smith: its recipe row asks for the list (0x2307); the server's list
    // of the sword recipe opens the recipe list, its first category and the recipe's row chosen; OK
    // asks for the recipe (0x2308), whose answer opens the recipe with the sword, its ore and coal.
    void MeetTheRecipes() {
        ASSERT_TRUE(road.server.SendFrame(0x230E, {0, kWeaponsmith}));
        ASSERT_NO_FATAL_FAILURE(NpcService(kSmith, 802, kRecipeRow));
        ASSERT_TRUE(road.WaitForRequest(0x2307, 10000)) << "no recipe list request";
        ASSERT_TRUE(road.server.SendFrame(0x2307, BytesOf(LeBytes(1602).At(0).U8(0).U8(0).U32(kSwordRecipe))));
        ScreenBox list;
        ASSERT_TRUE(FrameBox(kCraftFrame, 316, list)) << "no recipe list";
        ClickAt(list.left + 20, list.top + 60);
        const IconPicture recipe("icon_recipe.qtx");
        EXPECT_TRUE(Eventually([&] {
            WindowShot shot;
            return shot.Read(road.client.x, road.client.window) && recipe.ShowsIn(shot, list.left + 12, list.top + 158, 24, 24);
        }, 5000)) << "the category shows no recipe";
        ClickAt(list.left + 150, list.top + 168);
        Still();
        EXPECT_TRUE(Shoot(361));
        road.server.ClearReceived();
        ClickAt(list.left + 40, list.top + 354);
        ASSERT_TRUE(road.WaitForRequest(0x2308, 5000)) << "no recipe request";
        ASSERT_TRUE(road.server.SendFrame(0x2308, BytesOf(LeBytes(13).At(0).U8(0).U32(0).I32(0).I32(1))));
        Still();
        EXPECT_TRUE(Shoot(352));
        PressKey(road.client, "Escape");
        PressKey(road.client, "Escape");
        ASSERT_NO_FATAL_FAILURE(Goes(kSmith, 802));
    }

    // The level lowerer's row opens the equip-level lowering (centred); the veteran blade carried onto
    // its third cell (three levels down).
    void MeetTheLevelLowerer() {
        ASSERT_NO_FATAL_FAILURE(NpcService(kLevelLowerer, 803, kLevelDownRow));
        // Pictured empty first, for its place; the cell at 166, 50.
        ASSERT_TRUE(Shoot(39)) << "no level lowering window";
        int left = 0, top = 0;
        int width = 0, height = 0;
        ASSERT_TRUE(ShotPlace(m_root.Path() + "/" + m_folder, 39, left, top, width, height));
        ASSERT_NO_FATAL_FAILURE(BagShown());
        Carry(CellX(2), CellY(), left + 166 + 18, top + 50 + 18);
        Still();
        EXPECT_TRUE(Shoot(39));
        PressKey(road.client, "Escape");
        ASSERT_NO_FATAL_FAILURE(Goes(kLevelLowerer, 803));
    }

    // A treasure box beside the player; the server's open answer (0x140D) with two short swords and a
    // stack of red potions opens the box window.
    void MeetTheTreasureBox() {
        const auto& scene = road.scene;
        ASSERT_TRUE(road.server.SendFrame(0x1202, BytesOf(LeBytes().U32(kBoxType).U32(kBoxId).F32(scene.x + 100.0f)
                                                                .F32(scene.y).F32(scene.z).F32(0).F32(0).F32(0)
                                                                .I32(100).I32(100).I32(0).I32(0).U16(1).U8(0))));
        Still();
        LeBytes open(630);
        open.At(0).U8(0).U32(kBoxType).U32(kBoxId).At(19).U8(3);
        int at = 0;
        for (const QrItemBytes& item : {Item(kShortSword, 0x601, 0, 0), Item(kShortSword, 0x602, 0, 0), Item(kRedPotion, 0x603, 0, 0, 5)})
            open.At(size_t(20 + 61 * at++)).Bytes(item.Bytes());
        ASSERT_TRUE(road.server.SendFrame(0x140D, BytesOf(open)));
        Still();
        EXPECT_TRUE(Shoot(41));
        PressKey(road.client, "Escape");
        ASSERT_NO_FATAL_FAILURE(Goes(kBoxType, kBoxId));
    }

    // With the loot switch (150) on for the session: the loot keeper asks the server for its menu
    // (0x1A1F); its loot row, the lowest of the yellow service rows, opens the loot on its all-items
    // page, which asks for the items (0x2404): two short swords and a coal.
    void MeetTheLoot() {
        ShownClient& client = road.client;
        ASSERT_TRUE(Switch("150"));
        ASSERT_NO_FATAL_FAILURE(NpcComes(kLootKeeper, 804));
        WindowShot before;
        WaitForStillScreen(client, before, 5000);
        road.server.ClearReceived();
        std::string why;
        const size_t from = client.process.StderrSize();
        ASSERT_TRUE(RightClickEntity(client, kLootKeeper, why)) << why;
        client.x.MovePointer(client.window.window, 5, 5);
        ASSERT_TRUE(road.WaitForRequest(0x1A1F, 5000)) << "no menu request";
        ASSERT_TRUE(road.server.SendFrame(0x1A1F, BytesOf(LeBytes().U8(0).U32(kLootKeeper).U32(804).I32(1).I32(99))));
        ASSERT_TRUE(ClickNpcMenuRow(client, kLootRow, from, why)) << why;
        client.x.MovePointer(client.window.window, 5, 5);
        ASSERT_TRUE(road.WaitForRequest(0x2404, 5000)) << "no loot request";
        LeBytes list(1832);
        list.At(0).U8(0).U8(3);
        int at = 0;
        for (const QrItemBytes& item : {Item(kShortSword, 0x701, 255, 255), Item(kShortSword, 0x702, 255, 255), Item(kCoal, 0x703, 255, 255, 4)})
            list.At(size_t(2 + 61 * at++)).Bytes(item.Bytes());
        ASSERT_TRUE(road.server.SendFrame(0x2404, BytesOf(list)));
        Still();
        EXPECT_TRUE(Shoot(341));
        PressKey(client, "Escape");
        ASSERT_NO_FATAL_FAILURE(Goes(kLootKeeper, 804));
        ASSERT_TRUE(Switch("-150"));
    }

    // With the PIN switch (144) on for the session: the banker's PIN settings row, no bank PIN set,
    // opens the PIN change. Then the guild warehouse keeper's menu asks for the PINs (0x1D18), the
    // server answers that both are set, and the banker's bank row asks for the PIN first.
    void MeetThePins() {
        ShownClient& client = road.client;
        ASSERT_TRUE(Switch("144"));
        ASSERT_NO_FATAL_FAILURE(NpcService(kBanker, 805, kPinRow));
        Still();
        EXPECT_TRUE(Shoot(321));
        PressKey(client, "Escape");
        ASSERT_NO_FATAL_FAILURE(Goes(kBanker, 805));
        ASSERT_NO_FATAL_FAILURE(NpcComes(kWarehouseKeeper, 806));
        road.server.ClearReceived();
        std::string why;
        ASSERT_TRUE(RightClickEntity(client, kWarehouseKeeper, why)) << why;
        client.x.MovePointer(client.window.window, 5, 5);
        ASSERT_TRUE(road.WaitForRequest(0x1D18, 5000)) << "no PIN status request";
        ASSERT_TRUE(road.server.SendFrame(0x1D18, {0, 1, 1}));
        Still();
        PressKey(client, "Escape");
        ASSERT_NO_FATAL_FAILURE(Goes(kWarehouseKeeper, 806));
        ASSERT_NO_FATAL_FAILURE(NpcComes(kBanker, 807));
        ASSERT_TRUE(ClickNpcMenuAction(client, kBanker, 0, kBankRow, why)) << why;
        client.x.MovePointer(client.window.window, 5, 5);
        Still();
        EXPECT_TRUE(Shoot(322));
        PressKey(client, "Escape");
        ASSERT_NO_FATAL_FAILURE(Goes(kBanker, 807));
        ASSERT_TRUE(Switch("-144"));
    }

    // With the erase switch (103) on for the session: the server puts the erase effect on the player
    // (0x1604, event 6), which opens the ability erase; the effect's end (event 7) closes it.
    void MeetTheAbilityErase() {
        ASSERT_TRUE(Switch("103"));
        const uint32_t type = road.scene.typeWord, self = uint32_t(road.scene.characterId);
        const std::string effect = AffectRecordBytes(kEraseEffect, 1, 0, 600000);
        ASSERT_TRUE(road.server.SendFrame(0x1604, SkillAffectBody(6, type, self, effect, 0, 0)));
        Still();
        EXPECT_TRUE(Shoot(181));
        ASSERT_TRUE(road.server.SendFrame(0x1604, SkillAffectBody(7, type, self, effect, 0, 0)));
        Still();
        ASSERT_TRUE(Switch("-103"));
    }

    // In the Elemental Dungeon's hall with Ann and Bo of his party (0x1715) beside him: the server's
    // special reward (0x2511) won by Ann, no flag, runs the roulette's light over the party's rows,
    // pictured while it runs (it then hands the helm to the special item window).
    void MeetTheSpecialDice() {
        std::string why;
        ASSERT_TRUE(EnterElementalHall(road, std::time(nullptr), why)) << why;
        PartyMemberBytes self, ann, bo;
        self.type = road.scene.typeWord, self.id = uint32_t(road.scene.characterId), self.name = road.scene.name,
        self.level = 40;
        ann.type = kPlayerType, ann.id = kAnn, ann.name = "Ann", ann.level = 38;
        bo.type = kPlayerType, bo.id = kBo, bo.name = "Bo", bo.level = 41;
        ASSERT_TRUE(road.server.SendFrame(0x1715, PartyListAnswer({self, ann, bo}, 0, true, 0)));
        // Ann and Bo stand in the hall beside him: their rows show their portraits.
        const float x = ElementalHall::kX, y = ElementalHall::kY, z = ElementalHall::kZ;
        ASSERT_NO_FATAL_FAILURE(PlayerComesAt(kAnn, "Ann", 0x60006, x, y, z + 150));
        ASSERT_NO_FATAL_FAILURE(PlayerComesAt(kBo, "Bo", 0x60006, x, y, z - 150));
        WaitForStillScreen(road.client, m_settled, 10000);
        ASSERT_TRUE(road.server.SendFrame(0x2511, BytesOf(LeBytes().U32(kAnn).U8(1).U32(kDungeonHelm).U32(0).U32(0))));
        EXPECT_TRUE(Shoot(423));
    }

    GameRoad road;

private:
    const TempDataRoot& m_root;
    std::string m_folder;
    WindowShot m_settled;
    int m_bagX = 0, m_bagY = 0;
};

}  // namespace

const std::vector<ContentShot>& TradeAndCraftShots() {
    static const std::vector<ContentShot> shots = {
        {35, "ui/trade_frame.qtx"},       {34, "ui/stall_frame_300x260.qtx"}, {350, "ui/extraction_frame.qtx"},
        {361, "ui/craft_frame.qtx"},      {352, "ui/craft_frame_300x350.qtx"}, {39, "ui/lowering_level_frame.qtx"},
        {41, "ui/treasure_frame.qtx"},    {341, "ui/loot_frame_420x380.qtx"},  {321, "ui/pass_change_frame.qtx"},
        {322, "ui/pass_frame.qtx"},       {181, "skin/panel_240x180.qtx"},    {423, "ui/dungeon_enter_frame.qtx"},
    };
    return shots;
}

void PictureTradeAndCraftWindows(const TempDataRoot& root, const std::string& folder) {
    Session session(root, folder);
    if (!session.Enter()) return;
    ASSERT_NO_FATAL_FAILURE(session.OpenBag());
    // The trades first: a new player meets them before the crafts.
    EXPECT_NO_FATAL_FAILURE(session.MeetTheTrade());
    EXPECT_NO_FATAL_FAILURE(session.MeetTheStall());
    EXPECT_NO_FATAL_FAILURE(session.MeetTheExtraction());
    EXPECT_NO_FATAL_FAILURE(session.MeetTheRecipes());
    EXPECT_NO_FATAL_FAILURE(session.MeetTheLevelLowerer());
    EXPECT_NO_FATAL_FAILURE(session.MeetTheTreasureBox());
    EXPECT_NO_FATAL_FAILURE(session.MeetTheLoot());
    EXPECT_NO_FATAL_FAILURE(session.MeetThePins());
    EXPECT_NO_FATAL_FAILURE(session.MeetTheAbilityErase());
    // The dungeon's hall last: the steps before it stand in the meadow.
    EXPECT_NO_FATAL_FAILURE(session.MeetTheSpecialDice());
}

}  // namespace kit
