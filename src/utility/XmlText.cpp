/*
 * Moves TinyXML documents between memory and files named by game paths: saving prints to a string
 * and replaces the whole file, loading reads the bytes under a size limit and parses them.
 */
#include "utility/XmlText.h"

#include "platform/FileSystem.h"

#include <cstdio>
#include <vector>

bool SaveXmlDocument(const TiXmlDocument& document, const std::string& gamePath) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    std::string text = printer.Str();
    const std::string real = plat::ResolveWritePath(gamePath);
    return !real.empty() && plat::ReplaceFileContents(real, text, 0644);
}

bool LoadXmlDocument(TiXmlDocument& document, const std::string& gamePath, int64_t limit) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(gamePath, bytes, limit)) return false;
    ParseXmlText(document, std::string(bytes.begin(), bytes.end()), TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

std::string XmlDecimal(double value) {
    // The largest double prints 309 digits, a point and six decimals, so 512 bytes hold any value.
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}
