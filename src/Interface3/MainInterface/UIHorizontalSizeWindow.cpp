/*
 * Draws a horizontal strip from three textures: the caps keep their own widths and the middle tile
 * repeats to fill the space between them, so a resize through SetRect needs no new piece widths.
 */
#include "Interface3/MainInterface/UIHorizontalSizeWindow.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface3/MainInterface/InterfaceServices.h"

void CHorizontalSizeWindow::Init(int x, int y, int width, int height, int capHeight, int leftWidth, int tileWidth,
                                 int rightWidth) {
    m_capHeight = capHeight;
    m_leftWidth = leftWidth;
    m_tileWidth = tileWidth;
    m_rightWidth = rightWidth;
    SetRect(x, y, width, height);
}

void CHorizontalSizeWindow::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

void CHorizontalSizeWindow::Draw() {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!batcher) return;
    if (gfx::Texture* left = CUITextureMgr::TextureOfHandle(pieces[0])) batcher->DrawTexture(left, float(m_x), float(m_y), 2);
    if (gfx::Texture* tile = CUITextureMgr::TextureOfHandle(pieces[1])) {
        // With a width of 100, caps of 10 and a tile of 32, 80 pixels remain: whole tiles go at
        // offsets 10 and 42, and a 16-pixel strip at 74.
        int x = m_x + m_leftWidth, w = m_width - m_leftWidth - m_rightWidth;
        // A tile width of zero would leave w unchanged forever, so the loop is skipped and one
        // strip covers the middle.
        if (m_tileWidth > 0)
            while (w > m_tileWidth) {
                batcher->DrawTexture(tile, float(x), float(m_y), 2);
                x += m_tileWidth;
                w -= m_tileWidth;
            }
        if (w > 0) batcher->DrawTextureRect(tile, {0, 0, w, m_height}, float(x), float(m_y), 2);
    }
    if (gfx::Texture* right = CUITextureMgr::TextureOfHandle(pieces[2]))
        batcher->DrawTexture(right, float(m_x + m_width - m_rightWidth), float(m_y), 2);
}
