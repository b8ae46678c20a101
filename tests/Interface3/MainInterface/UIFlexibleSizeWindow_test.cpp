#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"

#include "Interface/CursorManagerClass.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UITestPreview.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ScreenEdges, WindowsNearOrBeyondAnEdgeLieFlushAgainstIt) {
    struct Case {
        int x, y, w, h, snappedX, snappedY;
    };
    for (const Case& c : {Case{9, 400, 200, 100, 0, 400}, Case{815, 400, 200, 100, 824, 400},
                          Case{814, 659, 200, 100, 814, 668}, Case{10, 10, 200, 100, 10, 10},
                          Case{-40, -3, 200, 100, 0, 0}, Case{5, 300, 1100, 100, 0, 300},
                          Case{50, 300, 1100, 100, -76, 300}}) {
        int x = c.x, y = c.y;
        SnapToScreenEdges(x, y, c.w, c.h);
        EXPECT_EQ(x, c.snappedX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.snappedY) << c.x << "," << c.y;
    }
}

struct Frame : ::testing::Test {
    kit::CursorState cursor;
    kit::TextQueue queue;
    kit::UiImages images;
    CursorManagerClass cursors;
    CUIFlexibleSizeWindow frame;

    // Every piece a 30 x 20 picture.
    void SetUp() override {
        std::array<ResHandle, CUIFlexibleSizeWindow::kPieceCount> pieces;
        for (int i = 0; i < CUIFlexibleSizeWindow::kPieceCount; ++i) {
            ASSERT_TRUE(images.Add(10 + i, 30, 20));
            pieces[size_t(i)] = images.Registry().GetImageRef(10 + i);
        }
        frame.SetPieces(pieces);
    }
};

TEST_F(Frame, EdgesAndCentreAreTiledWithAShorterLastPiece) {
    // Left and right 10, top and bottom 8, tiles 30 x 20; a 120 x 56 frame has a 100 x 40 inside.
    frame.SetFrame(100, 50, 120, 56, 10, 30, 10, 8, 20, 8);
    frame.SetColour(128, 255, 255, 255);
    frame.Draw();
    const auto& sprites = queue.Sprites().Queued(2);
    // 4 corners, top and bottom 3 tiles + 1 piece each, left and right 2 pieces each, centre 2 rows of 4.
    ASSERT_EQ(sprites.size(), 4u + 8u + 4u + 8u);
    // The top band: three whole tiles at the texture's width, no taller than the band (a taller
    // picture would hang over the edge), then the 10-pixel rest.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sprites[1 + size_t(i)].x, 110.0f + 30.0f * float(i));
        EXPECT_EQ(sprites[1 + size_t(i)].source.right, 30);
        EXPECT_EQ(sprites[1 + size_t(i)].source.bottom, 8);
    }
    // Nothing is drawn below the frame's bottom edge (56 high at y 50).
    for (const auto& sprite : sprites) EXPECT_LE(sprite.y + float(sprite.source.bottom), 106.0f);
    EXPECT_EQ(sprites[4].x, 200.0f);
    EXPECT_EQ(sprites[4].source.right, 10);
    EXPECT_EQ(sprites[4].source.bottom, 8);
    EXPECT_EQ(sprites[0].colour, 0x80FFFFFFu);
    // The last sprite is the bottom-right corner.
    EXPECT_EQ(sprites.back().x, 210.0f);
    EXPECT_EQ(sprites.back().y, 98.0f);
}

TEST_F(Frame, AFrameWithoutImagesDrawsNothing) {
    CUIFlexibleSizeWindow empty;
    empty.SetFrame(0, 0, 100, 100, 10, 30, 10, 8, 20, 8);
    empty.Draw();
    EXPECT_EQ(queue.Sprites().QueuedCount(), 0u);
}

TEST_F(Frame, HandlesResizeWithinTheLimits) {
    frame.SetFrame(100, 100, 200, 100, 10, 30, 10, 8, 20, 8);
    frame.SetResizable(true);
    // The left edge: dragged past the right edge the width stays at the minimum of 20.
    cursor.MoveTo(102, 150);
    ASSERT_TRUE(frame.OnLButtonDown());
    EXPECT_EQ(frame.GetResizeMode(), 4);
    EXPECT_EQ(cursors.GetCursorKind(), 7);
    cursor.MoveTo(500, 150);
    EXPECT_TRUE(frame.OnMouseMove());
    EXPECT_EQ(frame.GetWidth(), 20);
    EXPECT_EQ(frame.GetX(), 280);
    EXPECT_TRUE(frame.OnLButtonUp());
    EXPECT_EQ(frame.GetResizeMode(), 0);
    EXPECT_EQ(cursors.GetCursorKind(), 1);
    EXPECT_FALSE(frame.OnLButtonUp());

    // The bottom-right corner follows the cursor from where it was grabbed.
    frame.SetRect(100, 100, 200, 100);
    cursor.MoveTo(298, 198);
    ASSERT_TRUE(frame.OnLButtonDown());
    EXPECT_EQ(frame.GetResizeMode(), 9);
    cursor.MoveTo(348, 228);
    frame.OnMouseMove();
    EXPECT_EQ(frame.GetWidth(), 250);
    EXPECT_EQ(frame.GetHeight(), 130);
    frame.ResetHandles();

    // Not resizable: the handles take nothing.
    frame.SetResizable(false);
    cursor.MoveTo(102, 150);
    EXPECT_FALSE(frame.OnLButtonDown());
}

TEST(TestPreview, ShowsALayoutAndDragsWithTheScreenEdgeRule) {
    kit::CursorState cursor;
    kit::TempDataRoot root;
    kit::UiLayoutFile layout;
    layout.offsetX = 100, layout.offsetY = 100, layout.width = 200, layout.height = 100;
    layout.controls = {kit::LayoutControl(0, 10, 10, 40, 20)};
    root.WriteFile("bitmaps/interface4/ui/someone.ui", layout.Bytes());
    CUITestPreview preview("someone.ui");
    EXPECT_EQ(preview.GetId(), 508);
    ASSERT_EQ(preview.GetControlCount(), 1u);
    EXPECT_EQ(preview.GetControl(0)->GetX(), 110);

    // A press on the button is the button's; elsewhere it starts a drag that is left to others.
    cursor.MoveTo(120, 115);
    EXPECT_TRUE(preview.OnLButtonDown());
    EXPECT_FALSE(preview.IsDragging());
    preview.OnLButtonUp();
    cursor.MoveTo(200, 150);
    EXPECT_FALSE(preview.OnLButtonDown());
    EXPECT_TRUE(preview.IsDragging());
    cursor.MoveTo(105, 300);  // the window would start at x 5: it snaps to the edge
    EXPECT_TRUE(preview.OnMouseMove());
    EXPECT_EQ(preview.GetX(), 0);
    EXPECT_EQ(preview.GetY(), 250);
    EXPECT_EQ(preview.GetControl(0)->GetX(), 10);
    EXPECT_FALSE(preview.OnLButtonUp());
    EXPECT_FALSE(preview.IsDragging());

    // Names outside the interface folder are not read.
    for (const char* name : {"../someone.ui", "sub/someone.ui", "\\data\\x.ui", ""})
        EXPECT_EQ(CUITestPreview(name).GetControlCount(), 0u) << name;
}

}  // namespace
