#pragma once
// The dungeon's fading pictures on the screen (stage start, clear, countdown digits, stage number):
// each starts opaque, moves by its step, loses its fade step of alpha per step and is dropped below 0.
// The dungeon dice windows' rising amounts are the same pictures, drawn relative to an anchor control
// when they have one: the windows say where their anchors stand as they draw. A model class: the
// dungeon's effects own one.
#include <utility>
#include <vector>

class CUIControlBase;

namespace gfx {
class Texture;
}

class IndunImageOverlay {
public:
    struct Picture {
        gfx::Texture* texture = nullptr;
        float x = 0, y = 0, dx = 0, dy = 0;
        int alpha = 255, fadeStep = 0;
        const CUIControlBase* anchor = nullptr;
    };

    // Nothing for a null texture.
    void Add(gfx::Texture* texture, float x, float y, float dx, float dy, int fadeStep,
             const CUIControlBase* anchor = nullptr);
    void AddStill(gfx::Texture* texture, float x, float y, const CUIControlBase* anchor = nullptr) {
        Add(texture, x, y, 0, 0, 0, anchor);
    }
    void AddFading(gfx::Texture* texture, float x, float y, int fadeStep, const CUIControlBase* anchor = nullptr) {
        Add(texture, x, y, 0, 0, fadeStep, anchor);
    }
    void Clear() { m_pictures.clear(); }
    void Step();
    // Where an anchor control stands on the screen (the windows' answer).
    using AnchorPlace = std::pair<float, float> (*)(const CUIControlBase* anchor);
    // Pictures with an anchor are drawn from the anchor's place; without placeOf they are not drawn.
    void Draw(AnchorPlace placeOf = nullptr) const;
    const std::vector<Picture>& GetPictures() const { return m_pictures; }

private:
    std::vector<Picture> m_pictures;
};
