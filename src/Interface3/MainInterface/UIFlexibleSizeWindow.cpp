/*
 * Draws a box of variable size from nine pictures and lets the mouse resize it by eight handles
 * along its border. Both layout readers end in SetPiecesFrom, which stores the picture references
 * and hands the band sizes to SetFrame. Draw keeps the corners at their own size and repeats the
 * edges and the centre to fill the rest. A press on a handle sets m_resizeMode, moves change the
 * rectangle while it is not zero, and the release sets it back to zero. OnMouseMove changes the
 * stored rectangle but not the handles, which are placed by SetRect.
 */
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface3/MainInterface/InterfaceServices.h"

#include <algorithm>

namespace {

// These values index m_handles, so their order must agree with each use of that array.
enum HandleIndex { kTopEdge, kLeftEdge, kRightEdge, kBottomEdge, kTopLeftCorner, kTopRightCorner, kBottomLeftCorner,
                   kBottomRightCorner };

void SetCursorKind(int kind) {
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(kind);
}

}  // namespace

// Each row holds mode, handle and cursor kind. The modes number a 3 by 3 grid from the top left,
// so 1 is the top left corner, 9 the bottom right, and the centre, 5, has no handle. Handles on
// opposite sides share a cursor kind. The rows are asked in this order and the first handle that
// accepts wins.
const CUIFlexibleSizeWindow::HandleSlot CUIFlexibleSizeWindow::kAskOrder[8] = {
    {1, kTopLeftCorner, 6}, {2, kTopEdge, 8},    {3, kTopRightCorner, 10},   {4, kLeftEdge, 7},
    {6, kRightEdge, 7},     {7, kBottomLeftCorner, 10}, {8, kBottomEdge, 8}, {9, kBottomRightCorner, 6}};

// The object owns its eight handles from here to the destructor, and the other methods use them
// without a null test.
CUIFlexibleSizeWindow::CUIFlexibleSizeWindow() {
    for (CUIControlButton*& handle : m_handles) handle = new CUIControlButton();
}

CUIFlexibleSizeWindow::~CUIFlexibleSizeWindow() {
    for (CUIControlButton* handle : m_handles) delete handle;
}

bool CUIFlexibleSizeWindow::SetPiecesFromLayout(const CUIBase& window, int first, int x, int y, int width, int height) {
    // The negative test has to come first: for first = -1 the unsigned sum with nine pieces wraps
    // round to 8 and could pass the count test.
    if (first < 0 || window.GetImageCount() < size_t(first) + kPieceCount) return false;
    std::array<const CUIControlBase*, kPieceCount> images;
    for (int i = 0; i < kPieceCount; ++i) images[size_t(i)] = window.GetImageControl(first + i);
    return SetPiecesFrom(images, x, y, width, height);
}

// Does the same as SetPiecesFromLayout, but for a layout that keeps the nine pictures among its
// controls instead of its images. They must follow each other in the order of Piece.
bool CUIFlexibleSizeWindow::SetPiecesFromControls(const CUIBase& window, int first, int x, int y, int width,
                                                  int height) {
    if (first < 0 || window.GetControlCount() < size_t(first) + kPieceCount) return false;
    std::array<const CUIControlBase*, kPieceCount> images;
    for (int i = 0; i < kPieceCount; ++i) images[size_t(i)] = window.GetControl(first + i);
    return SetPiecesFrom(images, x, y, width, height);
}

bool CUIFlexibleSizeWindow::SetPiecesFrom(const std::array<const CUIControlBase*, kPieceCount>& controls, int x,
                                          int y, int width, int height) {
    // All pointers are checked before anything is stored, so a false return leaves the box as it
    // was.
    for (const CUIControlBase* control : controls)
        if (!control) return false;
    CUITextureMgr* registry = CUITextureMgr::GetInstance();
    std::array<ResHandle, kPieceCount> pieces;
    std::array<int, kPieceCount> ids;
    ids.fill(-1);
    for (int i = 0; i < kPieceCount; ++i) {
        // A control that is not an image keeps id -1 and a null reference: its piece is not drawn,
        // though its size may still be used below. If only the registry is absent, the id is kept
        // and Draw can fetch the picture later.
        const auto* image = dynamic_cast<const CUIControlImage*>(controls[size_t(i)]);
        if (image) ids[size_t(i)] = image->GetImageId();
        if (image && registry) pieces[size_t(i)] = registry->GetImageRef(image->GetImageId());
    }
    SetPieces(pieces);
    m_pieceImageIds = ids;
    // Three controls on the diagonal give all six band sizes, the widths of the three columns and
    // the heights of the three rows. The other six pictures are taken to match them.
    const CUIControlBase* corner = controls[kTopLeft];
    const CUIControlBase* centre = controls[kCentre];
    const CUIControlBase* last = controls[kBottomRight];
    SetFrame(x, y, width, height, corner->GetWidth(), centre->GetWidth(), last->GetWidth(), corner->GetHeight(),
             centre->GetHeight(), last->GetHeight());
    return true;
}

void CUIFlexibleSizeWindow::SetFrame(int x, int y, int width, int height, int leftWidth, int tileWidth, int rightWidth,
                                     int topHeight, int tileHeight, int bottomHeight) {
    m_leftWidth = leftWidth;
    m_tileWidth = tileWidth;
    m_rightWidth = rightWidth;
    m_topHeight = topHeight;
    m_tileHeight = tileHeight;
    m_bottomHeight = bottomHeight;
    // The smallest box is just its borders: with 20 on the left and 30 on the right the minimum
    // width is 50 and no centre is left. The maxima are reset here too, so other limits have to be
    // set after this call.
    m_minWidth = leftWidth + rightWidth;
    m_minHeight = topHeight + bottomHeight;
    m_maxWidth = m_maxHeight = kMaxSize;
    SetRect(x, y, width, height);
}

// The corners are squares of the border size and the edges fill the gaps between them, so the
// handles do not overlap. With a border of 5 and a width of 100, the top edge starts at x + 5 and
// is 90 wide. The size is stored as given, without applying the minimum or maximum.
void CUIFlexibleSizeWindow::SetRect(int x, int y, int w, int h) {
    m_x = x;
    m_y = y;
    m_width = w;
    m_height = h;
    const int d = kBorder;
    m_handles[kTopEdge]->SetRect(x + d, y, w - 2 * d, d);
    m_handles[kBottomEdge]->SetRect(x + d, y + h - d, w - 2 * d, d);
    m_handles[kLeftEdge]->SetRect(x, y + d, d, h - 2 * d);
    m_handles[kRightEdge]->SetRect(x + w - d, y + d, d, h - 2 * d);
    m_handles[kTopLeftCorner]->SetRect(x, y, d, d);
    m_handles[kBottomLeftCorner]->SetRect(x, y + h - d, d, d);
    m_handles[kBottomRightCorner]->SetRect(x + w - d, y + h - d, d, d);
    m_handles[kTopRightCorner]->SetRect(x + w - d, y, d, d);
}

// Reads m_textures, which Draw fills first. The four colour parts are packed with the first in the
// top byte, so 255, 128, 0, 64 become 0xFF800040; the masks keep a larger value from spilling into
// its neighbour.
void CUIFlexibleSizeWindow::DrawPiece(Piece piece, int sourceWidth, int sourceHeight, int x, int y) {
    gfx::Texture* texture = m_textures[piece];
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture || !batcher || sourceWidth <= 0 || sourceHeight <= 0) return;
    const uint32_t colour = uint32_t(m_colour[0] & 0xFF) << 24 | uint32_t(m_colour[1] & 0xFF) << 16 |
                            uint32_t(m_colour[2] & 0xFF) << 8 | uint32_t(m_colour[3] & 0xFF);
    batcher->DrawTextureRectColor(texture, {0, 0, sourceWidth, sourceHeight}, float(x), float(y), 2, colour, 0, 1.0f);
}

void CUIFlexibleSizeWindow::DrawRow(Piece piece, bool wholeTiles, int x, int y, int width, int rowHeight) {
    gfx::Texture* texture = m_textures[piece];
    if (!texture || width <= 0 || rowHeight <= 0) return;
    // The strict comparison always leaves a last piece for the call after the loop. A width of 100
    // with tiles of 32 gives tiles at 0, 32 and 64 and a rest of 4; a width of 64 gives one tile
    // in the loop and a full one after it. A tile width of 0 skips the loop, which would otherwise
    // never end.
    int remaining = width;
    if (m_tileWidth > 0)
        while (m_tileWidth < remaining) {
            // A whole tile keeps to its band: a picture taller than the edge would hang below the box.
            if (wholeTiles) DrawPiece(piece, int(texture->Width()), std::min(int(texture->Height()), rowHeight), x, y);
            else DrawPiece(piece, m_tileWidth, rowHeight, x, y);
            x += m_tileWidth;
            remaining -= m_tileWidth;
        }
    DrawPiece(piece, remaining, rowHeight, x, y);
}

// The vertical counterpart of DrawRow: a height of 70 with tiles of 32 is drawn as 32, 32 and 6.
void CUIFlexibleSizeWindow::DrawColumn(Piece piece, int x, int y, int bandWidth, int height) {
    if (!m_textures[piece] || height <= 0) return;
    int remaining = height;
    if (m_tileHeight > 0)
        while (m_tileHeight < remaining) {
            DrawPiece(piece, bandWidth, m_tileHeight, x, y);
            y += m_tileHeight;
            remaining -= m_tileHeight;
        }
    DrawPiece(piece, bandWidth, remaining, x, y);
}

void CUIFlexibleSizeWindow::Draw() {
    // A piece with a known id but a null reference is asked for again at each draw, so a picture
    // that was not available when the layout was read can still appear.
    if (CUITextureMgr* registry = CUITextureMgr::GetInstance())
        for (int i = 0; i < kPieceCount; ++i)
            if (m_pieces[size_t(i)].IsNull() && m_pieceImageIds[size_t(i)] >= 0)
                m_pieces[size_t(i)] = registry->GetImageRef(m_pieceImageIds[size_t(i)]);
    // The textures are looked up from the references at each draw, before the first DrawPiece,
    // DrawRow or DrawColumn call that uses them.
    for (int i = 0; i < kPieceCount; ++i) m_textures[size_t(i)] = CUITextureMgr::TextureOfHandle(m_pieces[size_t(i)]);
    const int x = m_x, y = m_y, w = m_width, h = m_height;
    const int L = m_leftWidth, R = m_rightWidth, T = m_topHeight, B = m_bottomHeight;
    // Either value can be zero or negative when the box is smaller than its borders. The edges and
    // the centre are then left out and only the corners are drawn.
    const int innerWidth = w - L - R, innerHeight = h - T - B;
    DrawPiece(kTopLeft, L, T, x, y);
    DrawRow(kTop, true, x + L, y, innerWidth, T);
    DrawPiece(kTopRight, R, T, x + w - R, y);
    DrawColumn(kLeft, x, y + T, L, innerHeight);
    if (innerWidth > 0 && innerHeight > 0) {
        int rowY = y + T, remaining = innerHeight;
        while (remaining > 0) {
            // The last row is cut to what remains, so the centre does not run into the bottom
            // edge. With no tile height, one row takes the whole height and the loop still ends.
            const int rowHeight = m_tileHeight > 0 ? std::min(m_tileHeight, remaining) : remaining;
            DrawRow(kCentre, false, x + L, rowY, innerWidth, rowHeight);
            rowY += rowHeight;
            remaining -= rowHeight;
        }
    }
    DrawColumn(kRight, x + w - R, y + T, R, innerHeight);
    DrawPiece(kBottomLeft, L, B, x, y + h - B);
    DrawRow(kBottom, true, x + L, y + h - B, innerWidth, B);
    DrawPiece(kBottomRight, R, B, x + w - R, y + h - B);
}

// A resize already under way is not ended by this; m_resizeMode is cleared in OnLButtonUp and
// ResetHandles.
void CUIFlexibleSizeWindow::SetResizable(bool on) {
    m_resizable = on;
    for (CUIControlButton* handle : m_handles) handle->SetEnabled(on);
}

int CUIFlexibleSizeWindow::CursorKindOfMode(int mode) {
    for (const HandleSlot& slot : kAskOrder)
        if (slot.mode == mode) return slot.cursorKind;
    return 1;
}

bool CUIFlexibleSizeWindow::OnLButtonDown() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (const HandleSlot& slot : kAskOrder) {
        if (!m_handles[size_t(slot.handle)]->OnLButtonDown()) continue;
        m_resizeMode = slot.mode;
        // The offset is measured from the edge being dragged, so the box does not jump when the
        // handle is grabbed a little off that edge. With x 100, width 200 and the cursor at 297 on
        // the right edge, m_dragX is -3; moving to 347 then gives a width of 347 + 3 - 100 = 250.
        const bool right = slot.mode == 3 || slot.mode == 6 || slot.mode == 9;
        const bool bottom = slot.mode >= 7;
        m_dragX = cx - (right ? m_width : 0) - m_x;
        m_dragY = cy - (bottom ? m_height : 0) - m_y;
        SetCursorKind(slot.cursorKind);
        return true;
    }
    return false;
}

bool CUIFlexibleSizeWindow::OnMouseMove() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // With no resize active this only picks the cursor, and returns false so that others can still
    // handle the move. If the mouse handler is in another kind, the cursor is left alone.
    if (m_resizeMode == 0) {
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (mouse && mouse->GetKind() != 0) return false;
        int kind = 1;
        for (const HandleSlot& slot : kAskOrder)
            if (m_handles[size_t(slot.handle)]->OnMouseMove()) {
                kind = slot.cursorKind;
                break;
            }
        SetCursorKind(kind);
        return false;
    }
    const int mode = m_resizeMode;
    // Taken before anything changes, because dragging the left or top side must leave the opposite
    // side in place.
    const int right = m_x + m_width, bottom = m_y + m_height;
    if (mode == 1 || mode == 4 || mode == 7) {
        // The limits on the size become limits on x. With the right side at 300 and a minimum
        // width of 50, x stops at 250. std::clamp needs the minimum not to exceed the maximum.
        const int x = std::clamp(cx - m_dragX, right - m_maxWidth, right - m_minWidth);
        m_x = x;
        m_width = right - x;
    }
    if (mode == 1 || mode == 2 || mode == 3) {
        const int y = std::clamp(cy - m_dragY, bottom - m_maxHeight, bottom - m_minHeight);
        m_y = y;
        m_height = bottom - y;
    }
    // On the right and bottom sides the origin stays and only the size changes. The top right and
    // bottom left corners each combine one moving origin with one changing size.
    if (mode == 3 || mode == 6 || mode == 9) m_width = std::clamp(cx - m_dragX - m_x, m_minWidth, m_maxWidth);
    if (mode == 7 || mode == 8 || mode == 9) m_height = std::clamp(cy - m_dragY - m_y, m_minHeight, m_maxHeight);
    SetCursorKind(CursorKindOfMode(mode));
    return true;
}

// Returns false when no resize was active, so that the release can go to other controls.
bool CUIFlexibleSizeWindow::OnLButtonUp() {
    if (m_resizeMode == 0) return false;
    for (const HandleSlot& slot : kAskOrder)
        if (slot.mode == m_resizeMode) m_handles[size_t(slot.handle)]->ResetState();
    m_resizeMode = 0;
    SetCursorKind(1);
    return true;
}

// Drops a resize without waiting for the button release; the box keeps the size it had reached.
void CUIFlexibleSizeWindow::ResetHandles() {
    for (CUIControlButton* handle : m_handles) handle->ResetState();
    m_resizeMode = 0;
    SetCursorKind(1);
}
