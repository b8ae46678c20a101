#pragma once
// "\data\charInfos.xml": the text the creation's information pop-up shows for each kind of
// character, under CharInfos/DetailedInfo/<code>.
#include <cstdint>
#include <string>
#include <vector>

// The kinds of character the creation offers: the type word and the code charInfos.xml uses.
struct CharacterKind {
    uint32_t typeWord;
    const char* xmlCode;
};
const std::vector<CharacterKind>& CharacterKinds();
// The charInfos.xml code of a type word; empty for a word outside the table.
std::string CharInfoCode(uint32_t typeWord);
// The type's text of the file's bytes, in the client's code page (empty when the file has none for
// it); false when the bytes are no XML document.
bool ReadCharInfoText(const std::string& xml, uint32_t typeWord, std::string& shown);
