/*
 * Turns an item-pet result code into a posted line. ItemPetErrorText looks the code up in a table
 * and answers with a text number or a literal string; ShowItemPetError fetches the numbered text,
 * or builds a fallback line with the code in it, and posts the result. Nothing is kept between
 * calls.
 */
#include "EntityObject/ItemPetErrors.h"

#include "utility/ScreenPort.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <string>

namespace {

constexpr short kPetErrorMessageType = 12;

// Codes 1-66 in order; 0 where the code has no text, -1 for the literal codes.
constexpr int kPetErrorTexts[] = {
    2320,    5014,    2308,    2309,    2307,    5015,    5016,    5017,    5018,    5019,    5020,
    5008,    5021,    5022,    2314,    5045,    5023,    5024,    5051,    5013,    5039,    5009,    5079,
    5080,    5081,    5082,    5083,    5084,    5065,    5071,    1900041, 5085,    1400038, 1400027, 1400028,
    1400029, 1400030, 1400031, 1400031, 1400031, 1400032, -1,      -1,      -1,      1400033, 1400034, 5086,
    5087,    5088,    5089,    5090,    5610,    3305,    5094,    1609,    5097,    5100,    5621,    5622,
    5816,    5819,    0,       0,       0,       1931055, 1931056,
};
static_assert(sizeof(kPetErrorTexts) / sizeof(kPetErrorTexts[0]) == 66);

}  // namespace

int ItemPetErrorText(int code, const char** literal) {
    if (literal) *literal = nullptr;
    if (code < 1 || code > 66) return 0;
    const int text = kPetErrorTexts[code - 1];
    if (text >= 0) return text;
    static const char* const kLiterals[] = {"E_FAILED_ADD_STACK", "E_FAILED_ALLOC", "E_FAILED_ADD_ITEM"};
    // Code 43 reads table entry 42, finds -1 and takes kLiterals[1]; a -1 at any code but 42-44
    // would index outside the array.
    if (literal) *literal = kLiterals[code - 42];
    return 0;
}

void ShowItemPetError(int code) {
    const char* literal = nullptr;
    const int number = ItemPetErrorText(code, &literal);
    std::string text = literal ? literal : "";
    if (!literal && number != 0) {
        CTextMgr* texts = CTextMgr::GetInstance();
        const char* found = texts ? texts->GetText(number) : nullptr;
        text = found ? found : "";
    } else if (!literal) {
        char line[64];
        std::snprintf(line, sizeof line, "Undefined Error EPET : [%d]", code);
        text = line;
    }
    // Only a numbered text that is missing or empty ends here; codes 62-64 and those outside 1-66
    // got the fallback line.
    if (text.empty()) return;
    screens::PostLine(text.c_str(), kPetErrorMessageType);
}
