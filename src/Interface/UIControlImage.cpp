/*
 * Turns interface image ids into textures and draws them as single pictures, tiled strips, gauges
 * and three-piece bars. A texture is either looked up on every call by InterfaceImageTexture or
 * reached through the handle that an image control keeps in Texture(). The drawing functions hand
 * their pieces to the NuvorMultiRender batcher on layer 2 and draw nothing while the batcher or
 * the texture is missing. BarOfBox fills the ThreePieceBar that DrawThreePieceBar then draws.
 */
#include "Interface/UIControlImage.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "utility/ImageRegistry.h"

#include <algorithm>

gfx::Texture* InterfaceImageTexture(int imageId) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures ? textures->GetImageTexture(imageId) : nullptr;
}

void DrawButtonPictureAtAlpha(const CUIControlBase* button, int alpha) {
    if (!button || !button->IsVisible()) return;
    // The cast gives null for a missing first child and for one that is not an image, so such a
    // button draws nothing.
    auto* picture = dynamic_cast<const CUIControlImage*>(button->GetChild(0));
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    gfx::Texture* texture = picture ? picture->Texture() : nullptr;
    if (!texture || !batcher) return;
    // The alpha becomes the top byte over white: 128 gives 0x80FFFFFF. It has to lie in 0 to 255,
    // as higher bits are shifted out.
    batcher->DrawTextureRectColor(texture, gfx::Rect{0, 0, button->GetWidth(), button->GetHeight()}, float(button->GetX()),
                                  float(button->GetY()), 2, uint32_t(alpha) << 24 | 0xFFFFFFu, 0.0f, 1.0f);
}

bool CUIControlImage::OnMouseMove() {
    if (!m_enabled || !m_visible) return false;
    int x = 0, y = 0;
    CursorPos(x, y);
    return CUIControlBase::HitTest(x, y) && !InterfaceTookClick();
}

gfx::Texture* CUIControlImage::Texture() const {
    const uint32_t registry = CUITextureMgr::Generation();
    // A null handle is looked up again on every call, so an image registered later is still found.
    // A new id or another registry generation makes the kept handle stale.
    if (m_handle.IsNull() || m_handleId != m_imageId || m_handleRegistry != registry) {
        const CUITextureMgr* textures = CUITextureMgr::GetInstance();
        m_handle = textures ? textures->GetImageRef(m_imageId) : ResHandle::Null();
        m_handleId = m_imageId, m_handleRegistry = registry;
    }
    return m_handle.IsNull() ? nullptr : CUITextureMgr::TextureOfHandle(m_handle);
}

void CUIControlImage::Show() {
    if (!m_visible) return;
    gfx::Texture* texture = Texture();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture || !batcher) return;
    batcher->DrawTextureRectEx(texture, {0, 0, m_width, m_height}, float(m_x), float(m_y), 2, m_drawValue, m_drawFactor);
}

void DrawTiledStrip(gfx::Texture* texture, int x, int y, int width, int length, int step) {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    // A step below 1 would keep the loop below from ever ending.
    if (!texture || !batcher || step < 1 || length <= 0) return;
    int remaining = length;
    // Length 25 with step 10 draws whole copies at 0 and 10 and leaves 5 for the cut piece. With
    // length 20 the second copy is the cut one, 10 long.
    while (step < remaining) {
        batcher->DrawTexture(texture, float(x), float(y), 2);
        y += step;
        remaining -= step;
    }
    batcher->DrawTextureRect(texture, {0, 0, width, remaining}, float(x), float(y), 2);
}

void DrawImageGauge(const CUIControlImage& image, int width) {
    gfx::Texture* texture = image.Texture();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture || !batcher || width <= 0 || !image.IsVisible()) return;
    const int step = int(texture->Width());
    if (step < 1) return;
    for (int done = 0; done < width; done += step) {
        // Width 25 over a texture 10 wide gives pieces of 10, 10 and 5.
        const int piece = width - done < step ? width - done : step;
        batcher->DrawTextureRect(texture, {0, 0, piece, image.GetHeight()}, float(image.GetX() + done),
                                 float(image.GetY()), 2);
    }
}

void DrawThreePieceBar(const ThreePieceBar& bar, int x, int y, int rightX, int length) {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!batcher) return;
    auto texture = [](const CUIControlImage* image) {
        return image && image->GetImageId() != 0 ? image->Texture() : nullptr;
    };
    if (gfx::Texture* t = texture(bar.left)) batcher->DrawTextureRect(t, {0, 0, bar.leftW, bar.leftH}, float(x), float(y), 2);
    // The right piece goes where the caller says; for a bar without a hole rightX must equal x +
    // leftW + length.
    if (gfx::Texture* t = texture(bar.right))
        batcher->DrawTextureRect(t, {0, 0, bar.rightW, bar.rightH}, float(rightX), float(y), 2);
    gfx::Texture* middle = texture(bar.middle);
    if (!middle || bar.step < 1) return;
    for (int done = 0; done < length; done += bar.step)
        batcher->DrawTextureRect(middle, {0, 0, std::min(bar.step, length - done), bar.middleHeight},
                                 float(x + bar.leftW + done), float(y), 2);
}

bool BarOfBox(const CUIControlBase* box, ThreePieceBar& bar) {
    if (!box || box->GetType() != CUIControlBase::kBox || box->GetChildCount() < 3) return false;
    bar.left = dynamic_cast<const CUIControlImage*>(box->GetChild(0));
    bar.middle = dynamic_cast<const CUIControlImage*>(box->GetChild(1));
    bar.right = dynamic_cast<const CUIControlImage*>(box->GetChild(2));
    // On false the image pointers may already be overwritten while the sizes are not, so the bar
    // is usable after true alone.
    if (!bar.left || !bar.middle || !bar.right) return false;
    bar.leftW = bar.left->GetPieceWidth();
    bar.leftH = bar.left->GetPieceHeight();
    bar.rightW = bar.right->GetPieceWidth();
    bar.rightH = bar.right->GetPieceHeight();
    bar.step = bar.middle->GetWidth();
    bar.middleHeight = bar.middle->GetPieceHeight();
    return true;
}
