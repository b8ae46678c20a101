/*
 * Loads the card faces and table sprites once, at construction, into tables indexed by number, and
 * draws them by that number later. The constructor turns name patterns into file names and passes
 * each to Load, which keeps the texture handle in its slot. Drawing resolves the handle again on
 * each call and answers false when there is nothing to show. The key numbers are fixed by the
 * loading code, so a caller's keys and the blocks here must change together.
 */
#include "Interface3/MiniGame/CardTableImages.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "Interface/UIBase.h"
#include "Interface3/MainInterface/InterfaceServices.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kPet = "\\bitmaps\\interface4\\pet\\";
constexpr const char* kPlainFolder = "\\bitmaps\\interface4\\Pet\\";
constexpr const char* kBakara = "\\bitmaps\\interface4\\bakara\\";
constexpr const char* kBakaraSprites = "\\bitmaps\\interface4\\Bakara\\";
constexpr const char* kBasicAction = "\\bitmaps\\interface4\\BasicAction\\";
constexpr const char* kFont = "\\bitmaps\\interface4\\Font\\";
// The resource manager files .qtx under the texture category (50).
constexpr int kLoadKind = 4;

}  // namespace

CardTableImages::CardTableImages() {
    LoadFaces(m_plainFaces, kPlainFolder, "07_Card");
    LoadFaces(m_faces, kBakara, "Card");

    // Bubbles of bet actions 0..6 and the thinking bubble.
    static const int kBubbles[] = {5, 4, 6, 1, 3, 2, 7, 8};
    char name[64];
    // The loop index is the sprite key and the array gives the file number: key 0 loads
    // 07_Card_Bub_5, key 7 loads 07_Card_Bub_8.
    for (int key = 0; key < 8; ++key) {
        std::snprintf(name, sizeof name, "07_Card_Bub_%d.qtx", kBubbles[key]);
        Load(m_sprites, key, kPet, name);
    }
    for (int i = 1; i <= 3; ++i) {
        std::snprintf(name, sizeof name, "07_Card_Select_%d.qtx", i);
        Load(m_sprites, 10 + i, kPet, name);
    }
    for (int i = 0; i <= 5; ++i) {
        std::snprintf(name, sizeof name, "card_count%d.qtx", i);
        Load(m_sprites, 14 + i, kBakaraSprites, name);
    }
    Load(m_sprites, 20, kBakaraSprites, "card_win_s.qtx");
    Load(m_sprites, 21, kPet, "07_Card_DieMessage.qtx");
    Load(m_sprites, 22, kPet, "07_Card_Alpa_3.qtx");
    Load(m_sprites, 23, kPet, "07_Card_Alpa.qtx");
    Load(m_sprites, 24, kPet, "07_Card_Alpa_2.qtx");
    for (int i = 1; i <= 5; ++i) {
        std::snprintf(name, sizeof name, "07_Card_Cron_%d.qtx", i);
        Load(m_sprites, kChipStackBase + i, kPet, name);
    }
    for (int i = 0; i <= 5; ++i) {
        std::snprintf(name, sizeof name, "card_n_%d.qtx", i);
        Load(m_sprites, 30 + i, kBakaraSprites, name);
    }
    // Fifteen frames fill keys 36..50; one more frame would run into key 51 below.
    for (int i = 0; i <= 14; ++i) {
        std::snprintf(name, sizeof name, "Pong_Win_A%d.qtx", i);
        Load(m_sprites, 36 + i, kBasicAction, name);
    }
    Load(m_sprites, 51, kBasicAction, "Pong_Lose_A.qtx");
    Load(m_sprites, 52, kPet, "07_card_draw.qtx");
    Load(m_sprites, 53, kPet, "07_Card_Change_Pass.qtx");
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof name, "07_Card_Change_%d.qtx", i);
        Load(m_sprites, 53 + i, kPet, name);
    }
    // Keys 58..61; the last one is the highest sprite key, in line with kSprites being 62.
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof name, "07_Font_Card_Dog%d.qtx", i);
        Load(m_sprites, 57 + i, kFont, name);
    }
}

// A card code is 100 * suit + rank, with suits 1..4 in the order C, H, D, S: suit 3, rank 12 gives
// code 312 and, for the prefix Card, the file Card_D_Q.qtx. Codes therefore run from 101 to 413,
// with gaps between the suits that stay null.
void CardTableImages::LoadFaces(Table& map, const char* folder, const char* prefix) {
    static const char* const kSuits = "CHDS";
    char name[64];
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            const char suitLetter = kSuits[suit - 1];
            if (rank == 1) std::snprintf(name, sizeof name, "%s_%c_A.qtx", prefix, suitLetter);
            else if (rank == 11) std::snprintf(name, sizeof name, "%s_%c_J.qtx", prefix, suitLetter);
            else if (rank == 12) std::snprintf(name, sizeof name, "%s_%c_Q.qtx", prefix, suitLetter);
            else if (rank == 13) std::snprintf(name, sizeof name, "%s_%c_K.qtx", prefix, suitLetter);
            else std::snprintf(name, sizeof name, "%s_%c_%d.qtx", prefix, suitLetter, rank);
            Load(map, 100 * suit + rank, folder, name);
        }
    }
    // Three images without suit or rank sit well above the highest card code, 413.
    std::snprintf(name, sizeof name, "%s_B_0.qtx", prefix);
    Load(map, 1000, folder, name);
    std::snprintf(name, sizeof name, "%s_J_0.qtx", prefix);
    Load(map, 1001, folder, name);
    std::snprintf(name, sizeof name, "%s_B_A.qtx", prefix);
    Load(map, 1002, folder, name);
}

void CardTableImages::Load(Table& table, int key, const char* folder, const char* file) {
    std::string path = CUIBase::ClientRoot() + folder + file;
    const ResHandle handle = CUITextureMgr::LoadTexture(path, kLoadKind);
    // A failed load leaves the table as it was, so one absent file costs just its own image.
    if (handle.IsNull()) return;
    // Grows to fit the key, so the order of loading doesn't matter; skipped slots hold null
    // handles.
    if (size_t(key) >= table.size()) table.resize(size_t(key) + 1);
    table[size_t(key)] = handle;
}

bool CardTableImages::Draw(const Table& table, int x, int y, int key) {
    // Takes any key: negative, past the end and never loaded all end here.
    if (key < 0 || size_t(key) >= table.size() || table[size_t(key)].IsNull()) return false;
    NuvorTexture2* texture = CUITextureMgr::EngineTextureOfHandle(table[size_t(key)]);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture || !batcher) return false;
    batcher->DrawTextureColor(texture, float(x), float(y), 255, 255, 255, 255, 2);
    return true;
}

bool CardTableImages::DrawCardFace(int x, int y, int code) const { return Draw(m_faces, x, y, code); }

bool CardTableImages::DrawSprite(int x, int y, int key) const { return Draw(m_sprites, x, y, key); }
