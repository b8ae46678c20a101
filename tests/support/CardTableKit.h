#pragma once
// The card tables' test files: layouts from the control kinds the sample-data script made
// (CardTableLayouts.h), ten controls to a row 40 x 60 apart, and the face and sprite images whose
// widths name them (faces 100 + 10 x suit + rank, the back 99, sprites 200 + key).
#include "support/CardTableLayouts.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiLayoutFile.h"

#include <string>

namespace kit {

inline std::string CardTableLayoutFile(const std::string& kinds) {
    UiLayoutFile file;
    file.width = 800;
    file.height = 600;
    static const std::string kCodes = "bixt";
    static const int kTypes[] = {0, 1, 6, 10};
    for (size_t i = 0; i < kinds.size(); ++i)
        file.controls.push_back(LayoutControl(kTypes[kCodes.find(kinds[i])], 40 * int(i % 10), 60 * int(i / 10), 36, 56));
    return file.Bytes();
}

inline void WriteCardTableImage(TempDataRoot& root, const std::string& path, uint32_t width) {
    TargaDesc desc;
    desc.width = width;
    desc.height = 8;
    root.WriteFile(path, TargaQtxFile(desc));
}

// The three tables' new layouts, the question dialog's, the table-map faces and the sprites the
// tests look for.
inline void WriteCardTableFiles(TempDataRoot& root) {
    const std::string ui = "bitmaps/interface4/ui/";
    root.WriteFile(ui + "07_card_stand_game_new.ui", CardTableLayoutFile(kStandGameNewKinds));
    root.WriteFile(ui + "07_card_dog_game_new.ui", CardTableLayoutFile(kDogGameNewKinds));
    root.WriteFile(ui + "07_card_20dog_game_new.ui", CardTableLayoutFile(k20DogGameNewKinds));
    root.WriteFile(ui + "trade_window.ui", TradeWindowLayout());
    const char* const kSuits = "chds";
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string part = rank == 1    ? "a"
                                     : rank == 11 ? "j"
                                     : rank == 12 ? "q"
                                     : rank == 13 ? "k"
                                                  : std::to_string(rank);
            WriteCardTableImage(root, std::string("bitmaps/interface4/bakara/card_") + kSuits[suit - 1] + "_" + part + ".qtx",
                                100 + 10 * suit + rank);
        }
    WriteCardTableImage(root, "bitmaps/interface4/bakara/card_b_0.qtx", 99);
    const std::string pet = "bitmaps/interface4/pet/", bakara = "bitmaps/interface4/bakara/";
    static const int kBubbles[] = {5, 4, 6, 1, 3, 2, 7, 8};
    for (int key = 0; key < 8; ++key)
        WriteCardTableImage(root, pet + "07_card_bub_" + std::to_string(kBubbles[key]) + ".qtx", 200 + key);
    for (int level = 1; level <= 5; ++level)
        WriteCardTableImage(root, pet + "07_card_cron_" + std::to_string(level) + ".qtx", 224 + level);
    WriteCardTableImage(root, pet + "07_card_change_pass.qtx", 253);
    for (int n = 1; n <= 4; ++n) WriteCardTableImage(root, pet + "07_card_change_" + std::to_string(n) + ".qtx", 253 + n);
    for (int t = 0; t <= 5; ++t) {
        WriteCardTableImage(root, bakara + "card_count" + std::to_string(t) + ".qtx", 214 + t);
        WriteCardTableImage(root, bakara + "card_n_" + std::to_string(t) + ".qtx", 230 + t);
    }
    WriteCardTableImage(root, pet + "07_card_diemessage.qtx", 221);
}

}  // namespace kit
