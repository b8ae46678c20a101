/*
 * Turns a character's type word into display text in two steps: a fixed table maps the word to a
 * short code, and that code is the name of the element looked up in the parsed XML. The result
 * passes through UTF-16 to reach Shift-JIS.
 */
#include "Sheet3/CharInfoFile.h"

#include "platform/CodePage.h"
#include "utility/XmlText.h"

#include <tinyxml.h>

const std::vector<CharacterKind>& CharacterKinds() {
    static const std::vector<CharacterKind> kinds = {
        {196992, "Hm"},  {196868, "Hw"},  {197256, "Em"},  {197132, "Ew"},  {197776, "HEm"},
        {197652, "HEw"}, {198808, "Dm"},  {198684, "Dw"},  {200864, "Gm"},  {200740, "Gw"},
        {204968, "DEm"}, {204844, "DEw"}, {213044, "Tr"},  {229560, "DKm"}, {229436, "DKw"},
    };
    return kinds;
}

std::string CharInfoCode(uint32_t typeWord) {
    for (const CharacterKind& kind : CharacterKinds())
        if (kind.typeWord == typeWord) return kind.xmlCode;
    return {};
}

bool ReadCharInfoText(const std::string& xml, uint32_t typeWord, std::string& shown) {
    shown.clear();
    TiXmlDocument document;
    ParseXmlText(document, xml, TIXML_ENCODING_UTF8);
    if (document.Error()) return false;
    const TiXmlElement* infos = document.FirstChildElement("CharInfos");
    // False is kept for a parse error; a missing element on the path returns true with shown left
    // empty.
    if (!infos) return true;
    const std::string code = CharInfoCode(typeWord);
    const TiXmlElement* detailed = infos->FirstChildElement("DetailedInfo");
    // For example, 196992 gives "Hm" and so CharInfos/DetailedInfo/Hm; an unknown word gives no
    // entry.
    const TiXmlElement* entry = detailed && !code.empty() ? detailed->FirstChildElement(code.c_str()) : nullptr;
    const char* text = entry ? entry->GetText() : nullptr;
    if (text) shown = plat::Utf16ToCodePage(plat::CP_SHIFT_JIS, plat::Utf8ToUtf16(text));
    return true;
}
