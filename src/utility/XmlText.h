#pragma once
// Parsing an XML text with TinyXML.
#include <string>
#include <tinyxml.h>

// TinyXML steps over a multi-byte character by its lead byte's length, so a text that ends inside
// one is read past its terminator. A few extra terminators keep every such step inside the buffer.
inline void ParseXmlText(TiXmlDocument& document, std::string text, TiXmlEncoding encoding) {
    text.append(8, '\0');
    document.Parse(text.c_str(), nullptr, encoding);
}
