#pragma once
// The images of the card tables: card faces by card code, table sprites by key (bubbles, timer
// counts, chips, result frames, exchange marks, stage labels). Window 331 owns one set; the three
// tables draw from it through the window.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <vector>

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

private:
    // Images by key (card codes reach 1002, sprite keys 61): a table looked up every frame for each
    // card and sprite drawn, a null handle where no image was loaded.
    using Table = std::vector<ResHandle>;
    static void Load(Table& table, int key, const char* folder, const char* file);
    static void LoadFaces(Table& table, const char* folder, const char* prefix);
    static bool Draw(const Table& table, int x, int y, int key);

    Table m_plainFaces, m_faces, m_sprites;
};
