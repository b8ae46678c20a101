#pragma once
// The images of the card tables: card faces by card code, table sprites by key (bubbles, timer
// counts, chips, result frames, exchange marks, stage labels). Window 331 owns one set; the three
// tables draw from it through the window.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <map>

class CardTableImages {
public:
    static constexpr int kSprites = 62;
    // Chip piles 1..5 are sprites 25..29.
    static constexpr int kChipStackBase = 24;

    CardTableImages();
    virtual ~CardTableImages() = default;
    CardTableImages(const CardTableImages&) = delete;
    CardTableImages& operator=(const CardTableImages&) = delete;

    // Each answers whether something was drawn: a code or key without an image draws nothing.
    bool DrawCardFace(int x, int y, int code) const;
    bool DrawSprite(int x, int y, int key) const;
    bool DrawChipStack(int x, int y, int level) const { return DrawSprite(x, y, level + kChipStackBase); }

    const std::map<int, ResHandle>& PlainFaces() const { return m_plainFaces; }
    const std::map<int, ResHandle>& Faces() const { return m_faces; }
    const std::map<int, ResHandle>& Sprites() const { return m_sprites; }

private:
    static void Load(std::map<int, ResHandle>& map, int key, const char* folder, const char* file);
    static void LoadFaces(std::map<int, ResHandle>& map, const char* folder, const char* prefix);
    static bool Draw(const std::map<int, ResHandle>& map, int x, int y, int key);

    std::map<int, ResHandle> m_plainFaces, m_faces, m_sprites;
};
