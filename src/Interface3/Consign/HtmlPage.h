#pragma once
// A web page read, never run: a bounded tokenizer turns the body into the page's elements in
// document order (tag names upper case, attribute names lower case, texts in UTF-8 with the
// character references resolved), and each TABLE keeps its rows of cell texts. Scripts, styles and
// comments are skipped. Everything past a limit is dropped and the page marked cut.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HtmlElement {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    // TABLE only: its rows, each the texts of its cells (blanks collapsed and trimmed).
    std::vector<std::vector<std::string>> rows;
    const std::string* Attribute(std::string_view name) const;
};

struct HtmlLimits {
    size_t elements = 20000;
    size_t attributes = 32;      // per element
    size_t attributeBytes = 4096;
    size_t cells = 4096;         // over all tables
    size_t cellBytes = 4096;
};

struct HtmlDocument {
    std::vector<HtmlElement> elements;
    bool cut = false;
};

// body: the page's bytes, already in UTF-8.
HtmlDocument ParseHtml(std::string_view body, const HtmlLimits& limits = {});

// The charset a page names for itself: the Content-Type value's "charset=", else a <meta> in the
// first 1,024 bytes ("charset" or "http-equiv" with "content"); empty when none.
std::string HtmlCharset(std::string_view contentType, std::string_view body);
