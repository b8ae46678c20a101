#pragma once
// The resizable nine-part background frame that boxes, dialogs, tool tips and chat windows draw
// behind their content: four corners, four edges and a centre, the edges and centre tiled, and
// eight invisible border handles by which an owner may let the user resize it. Owned and moved by
// its window; not a window itself.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <array>
#include <cstdint>

class CUIControlButton;
class CUIBase;
class CUIControlBase;
namespace gfx { class Texture; }

class CUIFlexibleSizeWindow {
public:
    // Piece order, row by row.
    enum Piece { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight, kPieceCount };
    static constexpr int kBorder = 5;
    static constexpr int kMaxSize = 2048;

    CUIFlexibleSizeWindow();
    virtual ~CUIFlexibleSizeWindow();
    CUIFlexibleSizeWindow(const CUIFlexibleSizeWindow&) = delete;
    CUIFlexibleSizeWindow& operator=(const CUIFlexibleSizeWindow&) = delete;

    void SetPieces(const std::array<ResHandle, kPieceCount>& pieces) {
        m_pieces = pieces;
        m_pieceImageIds.fill(-1);
    }
    // The pieces by their interface image ids, looked up when drawn.
    void SetPieceImageIds(const std::array<int, kPieceCount>& ids) {
        m_pieces = {};
        m_pieceImageIds = ids;
    }
    // The pieces and sizes from nine image controls of a window's layout, starting at image index
    // first, in piece order; false (nothing changed) when the window has fewer images.
    bool SetPiecesFromLayout(const CUIBase& window, int first, int x, int y, int width, int height);
    // The same from nine image controls, starting at control index first.
    bool SetPiecesFromControls(const CUIBase& window, int first, int x, int y, int width, int height);
    void SetFrame(int x, int y, int width, int height, int leftWidth, int tileWidth, int rightWidth, int topHeight,
                  int tileHeight, int bottomHeight);
    // Stores the rectangle and places the handles.
    void SetRect(int x, int y, int width, int height);
    void SetColour(int alpha, int red, int green, int blue) { m_colour = {alpha, red, green, blue}; }
    void Draw();

    // Size limits of a resize by the handles (SetFrame's minimum is the corners, its maximum kMaxSize).
    void SetSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight) {
        m_minWidth = minWidth;
        m_maxWidth = maxWidth;
        m_minHeight = minHeight;
        m_maxHeight = maxHeight;
    }
    void SetResizable(bool on);
    bool OnLButtonDown();
    bool OnMouseMove();
    bool OnLButtonUp();
    void ResetHandles();

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetResizeMode() const { return m_resizeMode; }
    int GetMinWidth() const { return m_minWidth; }
    int GetMinHeight() const { return m_minHeight; }
    const std::array<ResHandle, kPieceCount>& GetPieces() const { return m_pieces; }

private:
    // The handle of a keypad mode, in asking order.
    struct HandleSlot {
        int mode, handle, cursorKind;
    };
    static const HandleSlot kAskOrder[8];
    static int CursorKindOfMode(int mode);
    bool SetPiecesFrom(const std::array<const CUIControlBase*, kPieceCount>& images, int x, int y, int width,
                       int height);
    void DrawPiece(Piece piece, int sourceWidth, int sourceHeight, int x, int y);
    // Tiles a band left to right: whole tiles at the texture's own size, then the rest.
    void DrawRow(Piece piece, bool wholeTiles, int x, int y, int width, int rowHeight);
    void DrawColumn(Piece piece, int x, int y, int bandWidth, int height);

    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_dragX = 0, m_dragY = 0;
    int m_resizeMode = 0;
    bool m_resizable = false;
    int m_leftWidth = 0, m_tileWidth = 0, m_rightWidth = 0, m_topHeight = 0, m_tileHeight = 0, m_bottomHeight = 0;
    int m_minWidth = 0, m_maxWidth = 0, m_minHeight = 0, m_maxHeight = 0;
    std::array<int, 4> m_colour = {255, 255, 255, 255};
    // Top, left, right, bottom edge; top-left, top-right, bottom-left, bottom-right corner.
    std::array<CUIControlButton*, 8> m_handles = {};
    std::array<ResHandle, kPieceCount> m_pieces;
    // The interface image ids of pieces taken from a layout: windows built before the interface
    // images are registered look their pieces up again when drawn.
    std::array<int, kPieceCount> m_pieceImageIds = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<gfx::Texture*, kPieceCount> m_textures = {};
};
