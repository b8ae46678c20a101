#pragma once
// The image control draws one interface picture by its image id; the box control only groups
// children and draws nothing (whoever uses it as a container draws the parts).
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface/UIControlBase.h"

#include <cstdint>

class CUIControlImage : public CUIControlBase {
public:
    CUIControlImage() : CUIControlBase(kImage) {}
    // The template's base fields and image id; draw value 0, draw factor 1.0.
    CUIControlImage(const CUIControlImage& templ) : CUIControlBase(templ), m_imageId(templ.m_imageId) {}

    int GetImageId() const { return m_imageId; }
    void SetImageId(int id) { m_imageId = id; }
    int GetDrawValue() const { return m_drawValue; }
    float GetDrawFactor() const { return m_drawFactor; }
    void SetDrawValues(int value, float factor) {
        m_drawValue = value;
        m_drawFactor = factor;
    }

    // Enabled, visible, the cursor inside and the click not taken by the interface yet.
    bool OnMouseMove() override;
    // The top-left width x height of the picture at the control's place, layer 2.
    void Show() override;
    // The texture of the image id, null when unknown. The registry's handle is kept once found (an
    // id's entry is never replaced while its registry lives): the registry is a tree of thousands of
    // images, and each image control drawn walked it every frame (a world map's frame, 0.4 of it).
    gfx::Texture* Texture() const;

private:
    mutable ResHandle m_handle;
    mutable int m_handleId = 0;
    mutable uint32_t m_handleRegistry = 0;
    int m_imageId = 0;
    int m_drawValue = 0;
    float m_drawFactor = 1.0f;
};

class CUIControlBox : public CUIControlBase {
public:
    CUIControlBox() : CUIControlBase(kBox) {}
};

// Tiles a picture down a strip of a width: a whole copy every step while the step is shorter than
// the length that remains, then the rest cut to (width, remaining). A step below 1 draws nothing.
namespace gfx { class Texture; }
void DrawTiledStrip(gfx::Texture* texture, int x, int y, int width, int length, int step);
// The texture of an interface image, null when unknown.
gfx::Texture* InterfaceImageTexture(int imageId);
// A button's first picture drawn over the button at the given alpha, white, layer 2.
void DrawButtonPictureAtAlpha(const CUIControlBase* button, int alpha);
// A gauge: the image control's picture repeated by its own width along width pixels from the
// control's position, the last piece cut; nothing for a width of 0 or less.
void DrawImageGauge(const CUIControlImage& image, int width);

// A selection bar of three pictures: the left one's (0, 0, leftW, leftH) at (x, y), the right one's
// (0, 0, rightW, rightH) at (rightX, y), and the middle one repeated from x + leftW over length
// pixels in steps of step, the last copy cut, middleHeight high. A picture with image id 0 is skipped.
struct ThreePieceBar {
    const CUIControlImage* left = nullptr;
    const CUIControlImage* middle = nullptr;
    const CUIControlImage* right = nullptr;
    int leftW = 0, leftH = 0, rightW = 0, rightH = 0, step = 0, middleHeight = 0;
};
void DrawThreePieceBar(const ThreePieceBar& bar, int x, int y, int rightX, int length);
// The bar of a box whose first three children are the left, middle and right images: their piece
// sizes, the middle image's width as the step and its piece height; false when they are not images.
bool BarOfBox(const CUIControlBase* box, ThreePieceBar& bar);
