/*
 * Checks the free-standing icons kept by CIconMgr and the item and action icons drawn through it.
 * A shared fixture supplies images, a pointer, cursors, fonts and a draw queue; the tests move the
 * pointer or call a draw, then read back icon positions, the carried kind and the sprites and
 * texts that were queued. The queue accumulates from draw to draw, so a test clears it before the
 * draw it wants to measure. Two tests also point the global player at a local object, and set it
 * back to null before that object goes out of scope.
 */
#include "Interface/IconMgr.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIMgr.h"
#include "Text/FontClass.h"
#include "action/BasicAction.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Window.h"
#include "support/EntityKit.h"
#include "support/UiKit.h"
#include "support/ChatKit.h"
#include "Interface3/MainInterface/UIInfoBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Image ids that SetUp registers at 32 by 32, the same size WindowIcon gives its icons.
constexpr int kPicture = 900, kOverlay = 1668;

struct ScreenIcons : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the icon manager goes first,
    // while the UI, cursors, fonts, queue and images still exist. Keep it last when adding
    // members.
    kit::UiImages images;
    kit::CursorState cursor;
    kit::TextQueue queue;
    FontClass fonts{0, &kit::FixedFontFactory::Make};
    CursorManagerClass cursors;
    std::string log;
    CUIMgr ui{false};
    CIconMgr icons;

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // pictures.
        ASSERT_TRUE(images.Add(kPicture, 32, 32));
        ASSERT_TRUE(images.Add(kOverlay, 32, 32));
        // Fills overlay slot 0, the slot the blink test switches on through overlay[0].
        icons.InitOverlayImage(0, kOverlay);
    }
    // Returns a raw new icon that the caller must hand on, to AddIcon or SetPickedIcon. The
    // picture is set by hand because the constructor is not given one.
    CUIIcon* WindowIcon(int x, int y, uint32_t key1) {
        auto* icon = new CUIIcon(&icons, x, y, 32, 32, 0, key1, nullptr);
        icon->normalImage = images.Registry().GetImageRef(kPicture);
        return icon;
    }
    // Draws the icon once per frame and records the top byte of the first sprite's colour. A frame
    // that queued no sprite counts as 0, so the result does not tell a skipped draw from a fully
    // transparent one.
    std::vector<uint32_t> AlphasOfFrames(CIconBase& icon, int frames) {
        std::vector<uint32_t> alphas;
        for (int i = 0; i < frames; ++i) {
            queue.Clear();
            icon.DrawIcon(false);
            const auto drawn = queue.Sprites().Queued(2);
            alphas.push_back(drawn.empty() ? 0u : drawn[0].colour >> 24);
        }
        return alphas;
    }
};

TEST_F(ScreenIcons, ABlinkRisesByTwentyFallsByTenAndSkipsOneFrame) {
    CUIIcon* icon = WindowIcon(10, 10, 7);
    icons.AddIcon(icon);
    // Before blinking is switched on, the icon draws fully opaque.
    EXPECT_EQ(AlphasOfFrames(*icon, 1), std::vector<uint32_t>{255});
    icons.SetBlinkByKey(7, true);
    icon->overlay[0] = true;
    std::vector<uint32_t> expected;
    // The step after 240 would reach 260; it is held at 255 and already lowered by 10 in the same
    // frame, so 245 follows and 255 itself is not seen. The expected list has 12 rising values, 25
    // falling ones, the 0 and a fresh 20: 39 frames.
    for (int a = 20; a < 255; a += 20) expected.push_back(uint32_t(a));  // 20 .. 240
    for (int a = 245; a > 0; a -= 10) expected.push_back(uint32_t(a));   // 245 .. 5
    expected.push_back(0);                                               // the invisible frame
    expected.push_back(20);
    EXPECT_EQ(AlphasOfFrames(*icon, int(expected.size())), expected);
    // The overlay follows the falling alpha.
    for (int i = 0; i < 14; ++i) icon->DrawIcon(false);
    queue.Clear();
    icon->DrawIcon(false);
    const auto drawn = queue.Sprites().Queued(2);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].colour >> 24, drawn[0].colour >> 24);
}

TEST_F(ScreenIcons, DroppedCarriedIconsStayOnTheOpenScreenOnly) {
    // Nothing carried: the release changes nothing.
    EXPECT_FALSE(icons.OnLButtonUp());
    EXPECT_TRUE(icons.empty());

    cursor.MoveTo(400, 300);
    cursor.Mouse().SetPickedIcon(WindowIcon(0, 0, 9));
    // The result is false although the icon was placed, so callers can't use it to learn whether a
    // drop happened.
    EXPECT_FALSE(icons.OnLButtonUp());
    ASSERT_EQ(icons.size(), 1u);
    // Position, key and picture are compared, not the pointer, so the test does not depend on
    // whether the list keeps the carried object itself.
    auto* placed = dynamic_cast<CUIIcon*>(icons.front());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetX(), 400);
    EXPECT_EQ(placed->GetY(), 300);
    EXPECT_EQ(placed->GetKey1(), 9u);
    EXPECT_EQ(placed->normalImage, images.Registry().GetImageRef(kPicture));
    EXPECT_EQ(cursor.Mouse().GetKind(), CMouseHandler::kNothing);
    EXPECT_EQ(cursors.GetCursorKind(), 1);

    // Over a window the carried icon is only dropped.
    auto* window = new kit::WindowDouble(5, &log, 0, 0, 800, 600);
    window->hit = true;
    ui.AddWindow(window);
    ui.OpenWindow(5, 0);
    cursor.Mouse().SetPickedIcon(WindowIcon(0, 0, 11));
    EXPECT_FALSE(icons.OnLButtonUp());
    EXPECT_EQ(icons.size(), 1u);
    EXPECT_EQ(cursor.Mouse().GetKind(), CMouseHandler::kNothing);
}

TEST_F(ScreenIcons, DragsMoveFreeIconsButNeverDockedOnes) {
    CUIIcon* free = WindowIcon(100, 100, 3);
    CUIIcon* docked = WindowIcon(200, 200, CIconMgr::kDockedKeyA);
    icons.AddIcon(free);
    icons.AddIcon(docked);

    cursor.MoveTo(210, 210);
    ASSERT_TRUE(icons.OnLButtonDown());
    // A docked icon can be pressed like any other; it is the move that must leave it alone.
    EXPECT_EQ(icons.GetPressed(), docked);
    cursor.MoveTo(300, 300);
    icons.OnMouseMove();
    EXPECT_EQ(docked->GetX(), 200);
    // Ends the docked press before the next one starts.
    icons.OnLButtonUp();
    // Without a mini map the docked icon is placed at (0, 32) when drawn.
    icons.Show();
    EXPECT_EQ(docked->GetX(), 0);
    EXPECT_EQ(docked->GetY(), 32);

    // The press is 5 right of and 10 below the icon's corner. That offset is kept during the drag,
    // so a pointer at (305, 410) puts the corner at (300, 400).
    cursor.MoveTo(105, 110);
    ASSERT_TRUE(icons.OnLButtonDown());
    EXPECT_EQ(icons.GetPressed(), free);
    cursor.MoveTo(305, 410);
    icons.OnMouseMove();
    EXPECT_EQ(free->GetX(), 300);
    EXPECT_EQ(free->GetY(), 400);
    EXPECT_TRUE(free->moved);
    EXPECT_EQ(cursor.Mouse().GetPickedScreenIcon(), free);
    EXPECT_EQ(cursors.GetCursorTexture(), free->normalImage);
    int cw = 0, ch = 0;
    plat::MainWindow::GetCursorImageSize(cw, ch);
    EXPECT_EQ(cw, 32);  // the picture became the cursor
    EXPECT_EQ(ch, 32);
    // Choosing a cursor kind drops the picture cursor, which the window then reports as size 0.
    cursors.SetCursorKind(1);
    plat::MainWindow::GetCursorImageSize(cw, ch);
    EXPECT_EQ(cw, 0);
    // A window refused the drop: back where the press found it.
    icons.RestorePressedIcon();
    EXPECT_EQ(free->GetX(), 100);
    EXPECT_EQ(free->GetY(), 100);

    // The free icon is not touched through its pointer after this; the checks go by key.
    icons.RemoveIconByKey(3);
    EXPECT_FALSE(icons.HasIconWithKey(3));
    EXPECT_TRUE(icons.HasIconWithKey(CIconMgr::kDockedKeyA));
}

TEST_F(ScreenIcons, ItemIconsShowTheStackOfAnItemTheSlotsStillHold) {
    CItemScript script;
    script.type = 0x2C0001;
    CEntityFactory factory;
    CPlayer player;
    g_pPlayerEntity = &player;
    auto* item = new NuvorItem(NuvorID2(0x2C0001, 5), &script);
    item->SetAttribute(IAT_CUR_STACK, 1);
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    // GetItem returns the item only while the player's slots hold it, so it has to be placed in a
    // slot first.
    ASSERT_TRUE(slots->SetItem(1, 0, item, nullptr));
    CItemIcon icon(&icons, 10, 10, 32, 32, item);
    icon.normalImage = images.Registry().GetImageRef(kPicture);
    EXPECT_EQ(icon.GetItem(), item);

    queue.Clear();
    icon.DrawIcon(false);
    // A stack of one draws no number; the count appears from two on.
    EXPECT_TRUE(queue.TextsOf(2).empty());
    item->SetAttribute(IAT_CUR_STACK, 2);
    queue.Clear();
    icon.DrawIcon(false);
    EXPECT_EQ(queue.TextsOf(2), std::vector<std::string>{"2"});
    g_pPlayerEntity = nullptr;
    EXPECT_EQ(icon.GetItem(), nullptr);  // no slots to vouch for the item
}

TEST_F(ScreenIcons, TheAttackIconShowsTheDistanceToTheAttackTarget) {
    constexpr int kAttackImage = 62211, kSitImage = 62219;
    ASSERT_TRUE(images.Add(kAttackImage, 32, 32));
    ASSERT_TRUE(images.Add(kSitImage, 32, 32));
    EXPECT_EQ(CBasicAction::ActionImageId(11, 1, false), 62243);
    EXPECT_EQ(CBasicAction::ActionImageId(27, 0, false), 62749);
    EXPECT_EQ(CBasicAction::ActionImageId(30, 0, true), 20);
    EXPECT_EQ(CBasicAction::ActionImageId(32, 0, false), 0);
    CBasicAction actions;
    kit::EntityWorld world;
    g_pSceneGraph = &world.Scene();
    auto* local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
    // At 1599 units the distance shows as 15m: 100 units make a metre and the rest is cut off, not
    // rounded, since 15.99 would round to 16.
    EntityObjectClass* monster = kit::EntityBuilder(4, 1, 2).At(1599, 0, 0).State(0x60006).Insert(world.Scene());
    g_pPlayerEntity = local;

    CActionIcon attack(&icons, 10, 10, 32, 32, CBasicAction::kAttack);
    CActionIcon sit(&icons, 50, 10, 32, 32, CBasicAction::kSitOrStand);
    // No picture was assigned here: the constructor looks it up from the action, so the images
    // must be registered before the icons are made.
    EXPECT_EQ(sit.normalImage, images.Registry().GetImageRef(kSitImage));
    // No attack target: the picture alone.
    queue.Clear();
    attack.DrawIcon(false);
    EXPECT_EQ(queue.Sprites().Queued(2).size(), 1u);
    EXPECT_TRUE(queue.TextsOf(2).empty());

    local->GetTargetSelect()->SetAttackTarget(monster);
    queue.Clear();
    attack.DrawIcon(false);
    EXPECT_EQ(queue.TextsOf(2), std::vector<std::string>{"15m"});
    // Other actions never show a distance.
    queue.Clear();
    sit.DrawIcon(false);
    EXPECT_EQ(queue.Sprites().Queued(2).size(), 1u);
    EXPECT_TRUE(queue.TextsOf(2).empty());
    g_pPlayerEntity = nullptr;
    g_pSceneGraph = nullptr;
}

TEST_F(ScreenIcons, APointerOnAnActionIconShowsItsTooltipInTheInfoBox) {
    kit::ChatTexts texts{801, 829};
    CBasicAction actions;
    // This local UI hides the fixture's member of the same name, and the info box is added to and
    // looked up in this one.
    CUIMgr ui{false};
    auto* box = new CUIInfoBox(&ui, 0, 0, 200, 100);
    ui.AddWindow(box);
    CActionIcon sit(&icons, 50, 10, 32, 32, CBasicAction::kSitOrStand);
    CActionIcon tango(&icons, 90, 10, 32, 32, CBasicAction::kTango);
    CActionIcon dance(&icons, 130, 10, 32, 32, CBasicAction::kDance602);
    // The argument says whether the pointer is on the icon; with false the info box must stay
    // closed.
    sit.DrawIcon(false);
    EXPECT_FALSE(ui.IsWindowOpen(CUIInfoBox::kWindowId));
    sit.DrawIcon(true);
    EXPECT_TRUE(ui.IsWindowOpen(CUIInfoBox::kWindowId));
    ASSERT_FALSE(box->Lines().empty());
    EXPECT_EQ(box->Lines().back().text, "T801");
    tango.DrawIcon(true);
    EXPECT_EQ(box->Lines().back().text, "T829");
    // Actions past 29 have no tooltip.
    const size_t lines = box->Lines().size();
    dance.DrawIcon(true);
    EXPECT_EQ(box->Lines().size(), lines);
}

}  // namespace
