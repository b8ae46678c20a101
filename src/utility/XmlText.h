#pragma once
// Parsing an XML text with TinyXML.
#include <cstdint>
#include <string>
#include <tinyxml.h>

// TinyXML steps over a multi-byte character by its lead byte's length, so a text that ends inside
// one is read past its terminator. A few extra terminators keep every such step inside the buffer.
inline void ParseXmlText(TiXmlDocument& document, std::string text, TiXmlEncoding encoding) {
    text.append(8, '\0');
    document.Parse(text.c_str(), nullptr, encoding);
}

// Prints the document as the XML library's file save does and writes it whole over the game path's
// write place (below the user's folder for the game folder). False when it could not be written.
bool SaveXmlDocument(const TiXmlDocument& document, const std::string& gamePath);
// Reads a file (at most limit bytes) into the document; false when it cannot be read or parsed.
bool LoadXmlDocument(TiXmlDocument& document, const std::string& gamePath, int64_t limit);
// A number as the XML files of the client write it: "%f", six decimals.
std::string XmlDecimal(double value);
