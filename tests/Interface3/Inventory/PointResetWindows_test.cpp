// The point reset windows at an NPC with their layouts, the player's items and the server double:
// the composition of two reset materials (231) and the skill and stat reset for money (234).
// Request bodies are written out from their byte tables; answers are written by hand.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/UIPointResetMgr.h"
#include "Interface3/Inventory/UISkillStatInitMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UIEffect_SF.h"
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "Network/NetLocker.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/ProtocolData.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/EquipItemTableSchemas.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace point_reset_windows_test {

// Materials of reset value 3000, 2000 and 0, one of a kind no reset takes, and the product.
constexpr uint32_t kMatA = 0x280051, kMatB = 0x280052, kMatZero = 0x280053, kWrongKind = 0x280054;
// The high half is the entity type 5 and the low half the index 0xF, matching how the NPC is built
// in SetUp. Requests carry it little-endian as 0F 00 05 00, followed by the id 0x44.
constexpr uint32_t kNpc = 0x5000F, kNpcId = 0x44;
constexpr int kReelImage = 0x3e0;

// Buttons for every control but text boxes (type 10); each 40 x 20, a row apart.
std::string ResetLayout(const std::vector<int>& types) {
    // Rows are 24 apart and controls 20 high, so they never overlap and a click at a centre hits
    // one control only. The height leaves room below the last row: with 8 controls it ends at 30 +
    // 168 + 20 = 218 of 232.
    kit::UiLayoutFile file;
    file.width = 240;
    file.height = 40 + 24 * int(types.size());
    for (size_t i = 0; i < types.size(); ++i)
        file.controls.push_back(kit::LayoutControl(types[i], 10, 30 + 24 * int(i), i == 0 ? 200 : 40, 20));
    return file.Bytes();
}

std::vector<uint8_t> ResetBytes(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

// Shared ground for both windows: layouts and item tables in a temporary folder, a player and an
// NPC in a scene, a connection to the server double, and helpers that drive the windows by cursor,
// button and frame. Outgoing requests are read from the double, while answers are dispatched
// straight into core, so a test decides at which moment an answer arrives.
class PointResetWindows : public ::testing::Test {
protected:
    void SetUp() override {
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        kit::TempDataRoot& root = images.root;
        // Control order matters, because the tests address controls by index. The skill page has 8
        // controls, the stat page 12, each with its text box last. The two composition pages have
        // 10, with the text box at index 7, where ChanceText reads it.
        root.WriteFile("bitmaps/interface4/ui/skillstat_initwindow1_new.ui", ResetLayout({0, 0, 0, 0, 0, 0, 0, 10}));
        root.WriteFile("bitmaps/interface4/ui/skillstat_initwindow2_new.ui",
                       ResetLayout({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
        for (const char* page : {"collate_skill.ui", "collate_stat.ui"})
            root.WriteFile(std::string("bitmaps/interface4/ui/") + page, ResetLayout({0, 0, 0, 0, 0, 0, 0, 10, 0, 0}));
        root.WriteFile("bitmaps/interface4/ui/trade_window.ui", kit::TradeWindowLayout());
        // The progress reel: four 60 x 40 pictures.
        kit::UiLayoutFile reel;
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(images.Add(kReelImage + i, 60, 40));
            kit::UiControlRecord image = kit::LayoutControl(1, 0, 0, 60, 40);
            image.imageId = kReelImage + i;
            reel.controls.push_back(image);
        }
        root.WriteFile("bitmaps/interface4/ui/uieffect_2.ui", reel.Bytes());
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        for (uint32_t type : {kMatA, kMatB, kMatZero, kWrongKind}) kit::AddItemRecord(weapons, layout, int(type), "Material", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        // Each refused material fails for one reason only. kMatZero has an accepted kind but the
        // value 0, and kWrongKind has the value 1000 but a kind that is not accepted. A refusal
        // therefore shows which of the two checks made it.
        kit::RecordFileBuilder resetValues(InitItemTableLayout());
        resetValues.Add().Set("Item ID", int64_t(kMatA)).Set("Probability", int64_t(3000));
        resetValues.Add().Set("Item ID", int64_t(kMatB)).Set("Probability", int64_t(2000));
        resetValues.Add().Set("Item ID", int64_t(kMatZero)).Set("Probability", int64_t(0));
        resetValues.Add().Set("Item ID", int64_t(kWrongKind)).Set("Probability", int64_t(1000));
        resetValues.WriteTo(root, "data/InitItem.bin");
        // The tables must be on disk by now, since the loop below already looks up the scripts
        // made from them.
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        for (uint32_t type : {kMatA, kMatB, kMatZero, kWrongKind})
            Script(type).attributes.Set(1, type == kWrongKind ? 5 : type == kMatB ? 4 : 11);
        player.reset(static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 77).At(0, 0, 0).Insert(world.Scene())));
        npc = kit::EntityBuilder(5, kNpc & 0xFFFF, kNpcId).At(300, 0, 0).Insert(world.Scene());
        // The windows get neither the scene nor the player as an argument, so these globals have
        // to be set before a window is opened.
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = player.get();
        slots = player->GetItemSlotManager();
        slots->SetOwner(player.get());
        // The handlers must be registered in core before a test dispatches an answer body to it.
        RegisterNpcServiceProtocols(core);
        RegisterItemUseProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        ui.AddWindow(progress = new CUIEffect_SF(&ui));
        // Fails here if the reel's layout or pictures were not accepted, rather than later in a
        // test that waits for the reel.
        ASSERT_TRUE(progress->IsOpenable());
    }
    void TearDown() override {
        // The scene holds a plain pointer to the player, which this fixture owns. Taking it out
        // first keeps the scene from being left with a pointer to a deleted entity when the
        // members are destroyed.
        world.Scene().RemoveEntity(player.get());
        g_pPlayerEntity = nullptr;
    }
    // Returns the manager's own script, not a copy, so a changed attribute counts for every item
    // made from that type. The type must be one of the four written to the weapon table, because
    // the lookup result is used unchecked.
    CItemScript& Script(uint32_t type) {
        return *const_cast<CItemScript*>(items->GetItemScriptManager()->Find(int(type)));
    }
    // Puts a stack of one into the bag, which is inventory 1. The returned pointer is good only
    // while the item exists; after a composition has consumed it, look it up by its id instead.
    NuvorItem* Give(uint32_t type, uint32_t id, int slot) {
        auto* item = new NuvorItem(NuvorID2(type, id), &Script(type));
        item->SetAttribute(IAT_CUR_STACK, 1);
        EXPECT_TRUE(slots->SetItem(1, slot, item, nullptr));
        return item;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        // Requests may still wait in core's send buffer, so they are pushed out first. For a count
        // of 0 the helper waits briefly for a frame that should not come, and the caller checks
        // that the list is empty. Taking the frames also clears them, so the next call sees only
        // newer ones.
        core.FlushSend();
        if (count) EXPECT_TRUE(server.WaitForFrames(count));
        else server.WaitForFrames(1, 200);
        auto frames = server.TakeReceived();
        return frames;
    }
    // Goes through the window manager with a real press and release instead of calling the page,
    // so hit testing and the routing to the open window are covered too. The ASSERT leaves only
    // this helper, not the test that called it.
    void Click(CUIBase& page, int control) {
        const CUIControlBase* c = page.GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // The carried item let go over the control (pressed elsewhere: a drop, not a click).
    void Drop(CUIBase& page, int control, NuvorItem* item, int fromInventory = 1) {
        // Only the release is sent, so the carried item and its source have to be put on the
        // cursor by hand. The Clear at the end matters for refused drops: otherwise the item would
        // still be carried during the next click.
        cursor.Mouse().SetPickedItem(item);
        cursor.Mouse().SetSourceContainer(fromInventory);
        const CUIControlBase* c = page.GetControl(control);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonUp();
        cursor.Mouse().Clear();
    }
    void Answer(CUIChildDlg& dialog, int button) {
        const CUIControlBase* c = dialog.GetControl(button);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + c->GetWidth() / 2, c->GetY() + c->GetHeight() / 2);
        ui.OnLButtonDown();
        ui.OnLButtonUp();
    }
    // One frame of the game screen: the open windows step, then the window draws (the reel's
    // symbols arrive while drawn).
    void Frame(CUIBase& window, float dt) {
        // The clock and the windows must advance by the same dt, as the gauges read the clock
        // while Update steps the windows. Clearing the queue keeps the texts of earlier frames out
        // of this one. Whether the window is active is asked after Update, because that step may
        // close it.
        queue.Clear();
        clock.AdvanceSeconds(dt);
        ui.Update(dt);
        if (window.IsActive()) window.Show();
    }
    std::vector<std::string> Chat() {
        std::vector<std::string> lines;
        // Text and message type are joined, so "T602/12" stands for text 602 posted with type 12.
        for (const auto& line : chat.History()) lines.push_back(line.text + "/" + std::to_string(line.type));
        return lines;
    }
    bool Posted(const std::string& line) {
        // Compares whole lines, so the right text with another message type does not count as
        // posted.
        const auto lines = Chat();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    kit::ScriptedClock clock;  // the gauges count its seconds
    kit::TextInputRig rig;
    kit::UiImages images;
    kit::TextQueue queue;
    kit::CursorState cursor;
    CContentsManager contents;
    CUIMgr ui{false};
    kit::ChatTexts texts{205, 601, 602, 2802, 2807, 2808, 2809, 2810, 2811, 2817, 4201};
    CChatWindows chat;
    kit::EntityWorld world;
    std::unique_ptr<NuvorItemManager> items;
    NetLocker locks;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    // Declared after world and items and therefore destroyed before them: the scene and the
    // scripts that the player's items were made with outlast the player.
    std::unique_ptr<CPlayer> player;
    EntityObjectClass* npc = nullptr;
    NuvorItemSlotManager* slots = nullptr;
    CUIEffect_SF* progress = nullptr;
};

// ---------------------------------------------------------------- composition (231)

class PointResetComposition : public PointResetWindows {
protected:
    void SetUp() override {
        // The base must run first, since it writes the layouts that the window needs and connects
        // core. The NPC is set before the window opens, because the window closes itself when its
        // NPC is too far away.
        PointResetWindows::SetUp();
        ui.AddWindow(window = new CUIPointResetMgr(&ui));
        window->SetNpc(EntityKey(kNpc, kNpcId));
        ui.OpenWindow(CUIPointResetMgr::kWindowId, 0);
        // Slots 2 and 7 and the ids 0x61 and 0x62 come back as bytes in the expected request, so
        // all four differ to expose swapped fields.
        a = Give(kMatA, 0x61, 2);
        b = Give(kMatB, 0x62, 7);
    }
    std::string ChanceText() {
        // Drawing comes first, so that the text box is read as the player would see it after the
        // latest change.
        window->Show();
        return dynamic_cast<CUIControlTextBox*>(Page().GetControl(7))->GetText();
    }
    // Looked up anew on each call, so after a click that switches pages the same expression means
    // the other page.
    CUIBase& Page() { return *window->CurrentPage(); }
    CUIPointResetMgr* window = nullptr;
    NuvorItem* a = nullptr;
    NuvorItem* b = nullptr;
};

TEST_F(PointResetComposition, CellsTakeResetMaterialsOnceAndShowTheChance) {
    ASSERT_TRUE(Page().IsOpenable());
    EXPECT_EQ(Page().GetId(), CUIStatPointReset::kWindowId);
    // Refused: a kind no reset takes (82), no reset value (78), a worn item (dropped from the cursor).
    NuvorItem* zero = Give(kMatZero, 0x63, 3);
    NuvorItem* wrong = Give(kWrongKind, 0x64, 4);
    for (NuvorItem* refused : {zero, wrong}) {
        Drop(Page(), 4, refused);
        EXPECT_EQ(window->Material(0), nullptr);
        EXPECT_FALSE(refused->inUse);
    }
    // The cursor is filled by hand here because Drop would clear it afterwards. This way the empty
    // cursor below is the work of SetMaterial. Source container 0 alone marks the item as worn; it
    // still lies in the bag.
    cursor.Mouse().SetPickedItem(a);
    cursor.Mouse().SetSourceContainer(0);
    EXPECT_FALSE(window->SetMaterial(0));
    EXPECT_EQ(cursor.Mouse().GetPickedItem(), nullptr);

    Drop(Page(), 4, a);
    EXPECT_EQ(window->Material(0), a);
    EXPECT_TRUE(a->inUse);
    // A value of 10000 is one percent: 3000 shows as 0.30%, and 3000 + 2000 as 0.50%. The text
    // already counts a single material, while GetTotalValue stays 0 until both cells are filled.
    EXPECT_EQ(ChanceText(), "0.30%");
    EXPECT_EQ(window->GetTotalValue(), 0.0);
    // The filled cell refuses the next drop; the other cell takes it.
    Drop(Page(), 4, b);
    EXPECT_EQ(window->Material(0), a);
    EXPECT_FALSE(b->inUse);
    Drop(Page(), 5, b);
    EXPECT_EQ(window->Material(1), b);
    EXPECT_EQ(ChanceText(), "0.50%");
    EXPECT_EQ(window->GetTotalValue(), 5000.0);
    EXPECT_EQ(CUIPointResetMgr::FormatChance(12.5), "12.50%");

    // A click on a filled cell gives its item back; switching pages releases both.
    Click(Page(), 5);
    EXPECT_EQ(window->Material(1), nullptr);
    EXPECT_FALSE(b->inUse);
    Drop(Page(), 5, b);
    Click(Page(), 3);
    EXPECT_EQ(Page().GetId(), CUISkillPointReset::kWindowId);
    EXPECT_EQ(window->Material(0), nullptr);
    EXPECT_EQ(window->Material(1), nullptr);
    EXPECT_FALSE(a->inUse);
    EXPECT_FALSE(b->inUse);
    EXPECT_TRUE(Sent(0).empty());
}

// Control 8 starts the composition. With one cell filled it releases that material instead of
// sending, which is why the first material has to be dropped again before the second attempt.
TEST_F(PointResetComposition, OneMaterialSendsNothingAndTwoSendTheThirtyThreeByteRequest) {
    Drop(Page(), 4, a);
    Click(Page(), 8);
    EXPECT_TRUE(Sent(0).empty());
    EXPECT_EQ(window->Material(0), nullptr);
    EXPECT_FALSE(a->inUse);

    Drop(Page(), 4, a);
    Drop(Page(), 5, b);
    Click(Page(), 8);
    // The 33 bytes are 8 for the NPC key, 1 for the product, 10 for each material and 4 for the
    // total. 5000 is 0x1388, sent as 88 13 00 00.
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1416);
    // NPC key, product 0 (the stat page), material 1 {type, id, bag, slot}, material 2, total 5000.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0F, 0x00, 0x05, 0x00, 0x44, 0x00, 0x00, 0x00, 0x00,
                                                    0x51, 0x00, 0x28, 0x00, 0x61, 0x00, 0x00, 0x00, 0x01, 0x02,
                                                    0x52, 0x00, 0x28, 0x00, 0x62, 0x00, 0x00, 0x00, 0x01, 0x07,
                                                    0x88, 0x13, 0x00, 0x00}));
    EXPECT_TRUE(window->IsRequestPending());
    EXPECT_TRUE(slots->IsRequestPending());
    EXPECT_FALSE(window->CanClose());
    // A second compose while it waits: text 4201 and nothing sent.
    window->StartComposition();
    EXPECT_TRUE(Posted("T4201/6"));
    EXPECT_TRUE(Sent(0).empty());
}

// The answer arrives after about half a second, but its result is held back until the gauge has
// gone. Until then the materials stay in the bag and the window stays open, although the NPC is
// already far away.
TEST_F(PointResetComposition, AnEarlyAnswerAppliesAfterTheReelAndFourSecondsAndTheWindowStaysWhileItRuns) {
    Drop(Page(), 4, a);
    Drop(Page(), 5, b);
    Click(Page(), 8);
    ASSERT_EQ(Sent(1).size(), 1u);
    // Walking away while the gauge runs keeps the window open.
    npc->position = Vector3(5000, 0, 0);
    float elapsed = 0.0f;
    for (; elapsed < 0.5f; elapsed += 0.1f) Frame(*window, 0.1f);
    // The answer: success, the new stat reset item (a material type here) in bag slot 10.
    QR_ITEM product;
    product.type = kMatA;
    product.id = 0x70;
    product.inventory = 1;
    product.slot = 10;
    product.stack = 1;
    // Byte 0 is the error code, byte 1 the success flag, and the product record starts at offset
    // 2. The resize fills the rest of the 63 bytes with zeros before the record is written over
    // them.
    std::vector<uint8_t> answer = {0, 1};
    answer.resize(63);
    product.Write(answer.data() + 2);
    ASSERT_EQ(kit::DispatchBody(core, 0x1416, answer), 0);
    // The bag's lock ends with the answer itself and does not wait for the gauge.
    EXPECT_FALSE(slots->IsRequestPending());
    // The limit of 20 seconds turns a gauge that never ends into a failed check instead of an
    // endless loop. The pointer a is used only before a frame that may apply the result and
    // consume the item.
    while (window->GetGauge() && elapsed < 20.0f) {
        EXPECT_TRUE(ui.IsWindowOpen(CUIPointResetMgr::kWindowId));
        EXPECT_NE(slots->FindItem(a->GetId()), nullptr);
        Frame(*window, 0.1f);
        elapsed += 0.1f;
    }
    // Slightly under 4 because elapsed is a sum of float steps of 0.1 and may fall a little short.
    EXPECT_GE(elapsed, 3.95f);
    EXPECT_FALSE(window->IsRequestPending());
    // From here on the ids are written out, since a and b may point to deleted items.
    EXPECT_EQ(slots->FindItem(NuvorID2(kMatA, 0x61)), nullptr);
    EXPECT_EQ(slots->FindItem(NuvorID2(kMatB, 0x62)), nullptr);
    EXPECT_NE(slots->FindItem(NuvorID2(kMatA, 0x70)), nullptr);
    EXPECT_TRUE(Posted("T602/12"));
    EXPECT_FALSE(Posted("T2802/12"));
    // With the result applied the far NPC closes the window.
    Frame(*window, 0.1f);
    Frame(*window, 0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIPointResetMgr::kWindowId));
}

TEST_F(PointResetComposition, AFailedCompositionConsumesTheMaterialsAndPostsBothFailureLines) {
    Drop(Page(), 4, a);
    Drop(Page(), 5, b);
    Click(Page(), 8);
    ASSERT_EQ(Sent(1).size(), 1u);
    // All zeros means no error and no success: a valid answer to a failed attempt. It still costs
    // the materials, unlike a request that was never sent.
    std::vector<uint8_t> answer(63, 0);
    ASSERT_EQ(kit::DispatchBody(core, 0x1416, answer), 0);
    for (float t = 0; window->GetGauge() && t < 20.0f; t += 0.1f) Frame(*window, 0.1f);
    EXPECT_EQ(slots->FindItem(NuvorID2(kMatA, 0x61)), nullptr);
    EXPECT_TRUE(Posted("T601/12"));
    EXPECT_TRUE(Posted("T2802/12"));
    EXPECT_FALSE(Posted("T602/12"));
}

// ---------------------------------------------------------------- skill and stat reset (234)

class PointResetInit : public PointResetWindows {
protected:
    void SetUp() override {
        PointResetWindows::SetUp();
        reserved = std::make_unique<CReservedDef>((images.root.Path() + "\\data").c_str());
        // The skill reset has a factor for all six level bands, the stat reset only for the first
        // two. The price test relies on that gap: level 70 has a band but no stat factor.
        reserved->ParseArgs("SKEY_LEVEL_MAX_30 = 100; SKEY_LEVEL_MAX_50 = 200; SKEY_LEVEL_MAX_70 = 400; "
                            "SKEY_LEVEL_MAX_100 = 800; SKEY_LEVEL_MAX_110 = 1600; SKEY_LEVEL_MAX_115 = 3200;",
                            CReservedDef::GetKeyIndex("KEY_INIT_SKILL"));
        reserved->ParseArgs("SKEY_LEVEL_MAX_30 = 150; SKEY_LEVEL_MAX_50 = 300;",
                            CReservedDef::GetKeyIndex("KEY_INIT_STAT"));
        // Level 30 makes the skill price 30 x 100 = 3000 and the stat price 30 x 150 = 4500, the
        // sums found in the request bodies below.
        player->GetStatus()->level = 30;
        ui.AddWindow(window = new CUISkillStatInitMgr(&ui));
        window->SetNpc(EntityKey(kNpc, kNpcId));
        ui.OpenWindow(CUISkillStatInitMgr::kWindowId, 0);
    }
    CUIBase& Page() { return *window->CurrentPage(); }
    // OK on the current page, then the dialog's button (0 OK, 1 Cancel) and one frame.
    void Confirm(int okControl, int button) {
        // The OK button only opens the dialog; the request depends on the answer given there. The
        // frame afterwards lets the window drop the dialog, and its 0.05 seconds already count
        // towards a gauge that was started.
        Click(Page(), okControl);
        ASSERT_NE(window->GetConfirm(), nullptr);
        Answer(*window->GetConfirm(), button);
        Frame(*window, 0.05f);
        EXPECT_EQ(window->GetConfirm(), nullptr);
    }
    std::unique_ptr<CReservedDef> reserved;
    CUISkillStatInitMgr* window = nullptr;
};

// A band includes its upper level: 30 costs 30 x 100 = 3000, while 31 falls into the next band and
// costs 31 x 200 = 6200. Above 115 there is no band, so the key is null and the price 0. That
// differs from kNoPrice, which means that the band exists but its factor cannot be found.
TEST_F(PointResetInit, ThePriceIsTheLevelTimesItsBandsFactor) {
    struct Case {
        int level;
        const char* key;
        int64_t price;
    } cases[] = {{1, "SKEY_LEVEL_MAX_30", 100},       {30, "SKEY_LEVEL_MAX_30", 3000},
                 {31, "SKEY_LEVEL_MAX_50", 6200},     {51, "SKEY_LEVEL_MAX_70", 20400},
                 {100, "SKEY_LEVEL_MAX_100", 80000},  {110, "SKEY_LEVEL_MAX_110", 176000},
                 {115, "SKEY_LEVEL_MAX_115", 368000}, {116, nullptr, 0},
                 {200, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_STREQ(CUISkillStatInitPage::LevelBandKey(c.level), c.key);
        EXPECT_EQ(CUISkillStatInitPage::PriceFor(c.level, "KEY_INIT_SKILL"), c.price);
    }
    // A band without its factor: no price, and OK offers no reset.
    EXPECT_EQ(CUISkillStatInitPage::PriceFor(70, "KEY_INIT_STAT"), CUISkillStatInitPage::kNoPrice);
    player->GetStatus()->level = 70;
    window->SelectInitPage(1);
    window->ShowConfirm();
    EXPECT_EQ(window->GetConfirm(), nullptr);
    // PriceFor finds the table through shared state, so deleting it leaves level 30 without a
    // price. Level 116 still gives 0, because having no band settles the price without a factor.
    reserved.reset();
    EXPECT_EQ(CUISkillStatInitPage::PriceFor(30, "KEY_INIT_SKILL"), CUISkillStatInitPage::kNoPrice);
    EXPECT_EQ(CUISkillStatInitPage::PriceFor(116, "KEY_INIT_SKILL"), 0);
}

TEST_F(PointResetInit, TheSkillPageChecksTheMoneyAndSendsThirteenBytes) {
    ASSERT_TRUE(Page().IsOpenable());
    Click(Page(), 3);  // mode 1
    EXPECT_TRUE(window->SkillPage().mode);
    // Cancel sends nothing; one coin short sends nothing and says so.
    Confirm(5, 1);
    // The money is compared only after OK in the dialog, so the dialog still opens when the player
    // cannot pay.
    player->GetStatus()->money = 2999;
    Confirm(5, 0);
    EXPECT_TRUE(Posted("T2817/12"));
    EXPECT_TRUE(Sent(0).empty());
    // A price equal to the money passes: NPC key, mode 1, price 3000.
    player->GetStatus()->money = 3000;
    Confirm(5, 0);
    // Thirteen bytes: 8 for the NPC key, 1 for the mode and 4 for the price, where 3000 is 0x0BB8.
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1818);
    EXPECT_EQ(frames[0].body,
              (std::vector<uint8_t>{0x0F, 0x00, 0x05, 0x00, 0x44, 0x00, 0x00, 0x00, 0x01, 0xB8, 0x0B, 0x00, 0x00}));
    EXPECT_TRUE(window->IsRequestPending());
    EXPECT_NE(window->GetGauge(), nullptr);
    EXPECT_FALSE(window->CanClose());
}

// The two pages number their buttons differently: OK is control 5 on the skill page and 3 on the
// stat page, and the switches are 4 and 2. The modes do not follow the control order either, as 9,
// 7 and 10 select 2, 3 and 5.
TEST_F(PointResetInit, TheStatPageModesAndItsSixteenBytes) {
    Click(window->SkillPage(), 4);
    ASSERT_EQ(window->CurrentPage(), &window->StatPage());
    EXPECT_TRUE(ui.IsWindowOpen(CUISkillStatInitMgr::kWindowId));
    Click(Page(), 9);
    EXPECT_EQ(window->StatPage().mode, 2);
    Click(Page(), 7);
    EXPECT_EQ(window->StatPage().mode, 3);
    // Going to the other page and back discards the mode.
    Click(Page(), 2);
    EXPECT_EQ(window->CurrentPage(), &window->SkillPage());
    Click(Page(), 4);
    EXPECT_EQ(window->StatPage().mode, 0);
    Click(Page(), 10);
    EXPECT_EQ(window->StatPage().mode, 5);
    player->GetStatus()->money = 10000;
    Confirm(3, 0);
    // The mode takes four bytes here against one in the skill request, which makes 8 + 4 + 4 = 16.
    // 4500 is 0x1194, sent as 94 11 00 00.
    const auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x181C);
    // NPC key, mode 5 (32-bit), price 30 x 150.
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x0F, 0x00, 0x05, 0x00, 0x44, 0x00, 0x00, 0x00, 0x05, 0x00,
                                                    0x00, 0x00, 0x94, 0x11, 0x00, 0x00}));
}

TEST_F(PointResetInit, AnEarlyStatAnswerAppliesOnlyAfterFourSecondsAndTheReel) {
    player->GetStatus()->money = 10000;
    Click(window->SkillPage(), 4);
    Confirm(3, 0);
    ASSERT_EQ(Sent(1).size(), 1u);
    // Starts at 0.05 because Confirm has already stepped one frame of that length.
    float elapsed = 0.05f;
    for (; elapsed < 0.5f; elapsed += 0.1f) Frame(*window, 0.1f);
    // 198 bytes: no error, success (byte 5), status record, 12 free stat points at 182.
    kit::LeBytes answer(198);
    answer.At(0).U8(0).At(5).U8(1).At(182).U16(12);
    ASSERT_EQ(kit::DispatchBody(core, 0x181C, ResetBytes(answer)), 0);
    // Unlike the gauge, the pending state ends as soon as the answer is in. The window is
    // therefore kept open below by the gauge alone.
    EXPECT_FALSE(window->IsRequestPending());
    // The close key leaves the window alone while the gauge runs.
    ui.CloseTopWindow();
    while (window->GetGauge() && elapsed < 20.0f) {
        EXPECT_FALSE(Posted("T2809/12"));
        EXPECT_TRUE(ui.IsWindowOpen(CUISkillStatInitMgr::kWindowId));
        Frame(*window, 0.1f);
        elapsed += 0.1f;
    }
    EXPECT_GE(elapsed, 3.95f);
    EXPECT_TRUE(Posted("T2809/12"));
    EXPECT_EQ(player->GetStatus()->statPoints, 12);
    EXPECT_TRUE(window->CanClose());
    ui.CloseTopWindow();
    Frame(*window, 0.1f);
    EXPECT_FALSE(ui.IsWindowOpen(CUISkillStatInitMgr::kWindowId));
}

TEST_F(PointResetInit, AnErrorAnswerIsShownAndNothingAppliesAfterTheWait) {
    player->GetStatus()->money = 10000;
    player->GetStatus()->skillPoints = 3;
    Confirm(5, 0);
    ASSERT_EQ(Sent(1).size(), 1u);
    kit::LeBytes answer(183);
    // Error 7 comes together with a 1 at byte 2 and 40 points at offset 179. That the player keeps
    // 3 skill points shows that a nonzero error byte stops the other fields from being applied.
    // The error line appears at once, while the gauge still runs to its end.
    answer.At(0).U8(7).At(2).U8(1).At(179).U16(40);
    ASSERT_EQ(kit::DispatchBody(core, 0x1818, ResetBytes(answer)), 0);
    EXPECT_TRUE(Posted("UnDefine error : 7/6"));
    for (float t = 0; window->GetGauge() && t < 20.0f; t += 0.1f) Frame(*window, 0.1f);
    EXPECT_EQ(window->GetGauge(), nullptr);
    EXPECT_EQ(player->GetStatus()->skillPoints, 3);
    EXPECT_FALSE(Posted("T2807/12"));
    EXPECT_FALSE(Posted("T2808/12"));
}

TEST_F(PointResetInit, APageLayoutWithAnotherControlCountCannotOpen) {
    // Seven controls instead of eight. The file is replaced before the second window is made, so
    // only that one reads it. Its stat page is still fine, yet one unusable page is enough to keep
    // the whole window from opening.
    images.root.WriteFile("bitmaps/interface4/ui/skillstat_initwindow1_new.ui", ResetLayout({0, 0, 0, 0, 0, 0, 10}));
    CUISkillStatInitMgr broken(&ui);
    EXPECT_FALSE(broken.SkillPage().IsOpenable());
    EXPECT_TRUE(broken.StatPage().IsOpenable());
    EXPECT_FALSE(broken.CanOpen());
}

}  // namespace point_reset_windows_test
