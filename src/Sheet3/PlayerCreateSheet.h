#pragma once
// The character creation sheet: the typed name and the choices of the creation windows.
#include "Frame/SheetManager.h"

#include <cstdint>
#include <string>

class PlayerCreateSheet : public SheetClass {
public:
    static constexpr size_t kNameCopyMax = 15;
    static constexpr int kCreateBlockSize = 31;

    PlayerCreateSheet() : SheetClass(SHEET_PLAYER_CREATE) {}
    ~PlayerCreateSheet() override = default;

    // Sends the creation request once; the sent mark blocks repeats until the answer.
    bool SendCreate();
    // The 31-byte request block: char[21] name, u32 type word, u8 style, u8 variant, i32 appearance.
    void BuildCreateBlock(uint8_t (&block)[kCreateBlockSize]) const;
    // Shows the text of a failed creation.
    virtual void ShowCreateError(int32_t result);
    static int CreateErrorText(int32_t result);
    // Clears the sent mark, style and variant and goes back to the select sheet.
    void ReturnToSelect();

    std::string name;
    uint32_t typeWord = 0;  // chosen on the race and class sheet
    uint8_t style = 0;
    uint8_t variant = 0;
    int32_t appearanceChoice = 0;
    bool sent = false;
    int lastErrorText = 0;
};
