// kavel-makeui SRC_DIR GAME_DIR: writes the window layout files GAME_DIR/bitmaps/interface4/ui/<name>
// (lower case) from the readable layouts in SRC_DIR/ui/*.txt.
//
// A source file holds layouts, one block each:
//   [MainMenuBar.ui]                     the layout file's name
//   version = 1.4                        1.2, 1.3 or 1.4
//   rect = 0 36 91 36                    anchor offsets x and y, width, height
//   anchor = 6                           0..8
//   sizable = 0
//   oldimage 0 1 0 0 16 16 0 0 16 16 5   a 1.2/1.3 old-style image (11 numbers)
//   image kind=image id=1 size=91,36 imageid=100
//   control kind=button id=2 cv=1.2 offset=4,4 size=20,20 text="OK" textid=1
//     control kind=image id=3 size=20,20 imageid=101      (two more spaces: a child)
// Record keys: kind (button image scrollbar listbox combobox checkbox box editbox tree slider
// textbox itemlistbox effect), id, cv, size, offset, piece, visible, enabled, text, textid, imageid,
// orientation, spacing, margins (top,left,right), listflag, editstyle, colours (a,b,c in hex),
// fontsize, style (a,b,c), shadow, align, rows (height,margin,first,second), columns (list), effect
// (id,parameter). '#' starts a comment line.
// A top-level control line may end in repeat=COUNT,COLUMNS,DX,DY: the record (with its children)
// stands for COUNT records laid out in rows of COLUMNS, each DX right of the one before and each
// row DY below, their ids counting up from the first.
//
// A button of control version 1.1 or later and a text box of 1.3 or later (in a 1.3 or 1.4 file) show
// the layout text of their textid, not their text: such a record with a text must give its textid,
// the id must have its text in SRC_DIR/text/UIText.tsv, and a text given beside it must be that text
// (it is kept in the source only to be read there).
//
// SRC_DIR/ui/InterfaceTexture.cit, the interface image registry, is checked (lines under 500
// characters, "$" folders below the bitmaps folder, hexadecimal ids with file names of more than
// four characters) and copied to GAME_DIR/data/InterfaceTexture.cit.
#include "../../tests/support/UiLayoutFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> kKinds = {
    {"button", 0}, {"image", 1},    {"scrollbar", 2}, {"listbox", 3}, {"combobox", 4},
    {"checkbox", 5}, {"box", 6},    {"editbox", 7},   {"tree", 8},    {"slider", 9},
    {"textbox", 10}, {"itemlistbox", 11}, {"effect", 12},
};

struct Error {
    std::string text;
};

std::vector<std::string> SplitComma(const std::string& value) {
    std::vector<std::string> parts;
    std::stringstream in(value);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
}

long Number(const std::string& text) {
    try {
        size_t used = 0;
        const long v = std::stol(text, &used, 0);
        if (used == text.size()) return v;
    } catch (...) {
    }
    throw Error{"not a number: " + text};
}

std::string SpacesToCommas(std::string text) {
    for (char& c : text)
        if (c == ' ') c = ',';
    return text;
}

std::vector<int> Numbers(const std::string& value, size_t count) {
    std::vector<int> out;
    for (const std::string& part : SplitComma(value)) out.push_back(int(Number(part)));
    if (count && out.size() != count) throw Error{"expected " + std::to_string(count) + " numbers: " + value};
    return out;
}

// key=value pairs; a value in double quotes may hold spaces.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        const size_t eq = text.find('=', i);
        if (eq == std::string::npos) throw Error{"expected key=value: " + text.substr(i)};
        const std::string key = text.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < text.size() && text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos) throw Error{"unterminated text: " + text.substr(i)};
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t end = text.find(' ', i);
            value = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end;
        }
        out.emplace_back(key, value);
    }
    return out;
}

kit::UiControlRecord Record(const std::string& text) {
    kit::UiControlRecord c;
    for (const auto& [key, value] : Pairs(text)) {
        if (key == "kind") {
            auto it = kKinds.find(value);
            if (it == kKinds.end()) throw Error{"unknown kind: " + value};
            c.type = it->second;
        } else if (key == "id") c.id = int(Number(value));
        else if (key == "cv") c.version = std::stof(value);
        else if (key == "size") { auto v = Numbers(value, 2); c.width = v[0]; c.height = v[1]; }
        else if (key == "offset") { auto v = Numbers(value, 2); c.offsetX = v[0]; c.offsetY = v[1]; }
        else if (key == "piece") { auto v = Numbers(value, 2); c.pieceWidth = v[0]; c.pieceHeight = v[1]; }
        else if (key == "visible") c.visible = int(Number(value));
        else if (key == "enabled") c.enabled = int(Number(value));
        else if (key == "text") c.text = value;
        else if (key == "textid") c.textId = int(Number(value));
        else if (key == "imageid") c.imageId = int(Number(value));
        else if (key == "orientation") c.orientation = int(Number(value));
        else if (key == "spacing") c.lineSpacing = int(Number(value));
        else if (key == "margins") { auto v = Numbers(value, 3); c.topMargin = v[0]; c.leftMargin = v[1]; c.rightMargin = v[2]; }
        else if (key == "listflag") c.listFlag = int(Number(value));
        else if (key == "editstyle") c.editStyle = uint32_t(Number(value));
        else if (key == "colours") {
            const auto parts = SplitComma(value);
            if (parts.size() != 3) throw Error{"expected three colours: " + value};
            for (int k = 0; k < 3; ++k) c.colours[k] = uint32_t(std::stoul(parts[size_t(k)], nullptr, 16));
        } else if (key == "fontsize") c.fontSize = int(Number(value));
        else if (key == "style") { auto v = Numbers(value, 3); for (int k = 0; k < 3; ++k) c.styleFlags[k] = v[size_t(k)]; }
        else if (key == "shadow") c.shadow = int(Number(value));
        else if (key == "align") c.alignment = int(Number(value));
        else if (key == "rows") { auto v = Numbers(value, 4); c.rowHeight = v[0]; c.margin = v[1]; c.layoutFirst = v[2]; c.layoutSecond = v[3]; }
        else if (key == "columns") c.columnFlags = Numbers(value, 0);
        else if (key == "effect") {
            const auto parts = SplitComma(value);
            if (parts.size() != 2) throw Error{"expected effect=id,parameter: " + value};
            c.effectId = int(Number(parts[0]));
            c.effectParameter = std::stof(parts[1]);
        } else throw Error{"unknown key: " + key};
    }
    return c;
}

uint32_t VersionBits(const std::string& value) {
    if (value == "1.2") return kit::UiLayoutVersion::k12;
    if (value == "1.3") return kit::UiLayoutVersion::k13;
    if (value == "1.4") return kit::UiLayoutVersion::k14;
    throw Error{"unknown version: " + value};
}

// The layout texts by id, from SRC_DIR/text/UIText.tsv (number TAB text; '#' lines and the title
// line skipped).
using TextTable = std::map<int, std::string>;

TextTable ReadTextTable(const fs::path& path) {
    TextTable table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        const std::string number = line.substr(0, tab);
        if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) continue;
        const size_t end = tab == std::string::npos ? std::string::npos : line.find('\t', tab + 1);
        table[int(Number(number))] = tab == std::string::npos ? "" : line.substr(tab + 1, end == std::string::npos ? end : end - tab - 1);
    }
    return table;
}

// A record that shows a text by id: its text comes from the table, or a person sees nothing.
void CheckText(const kit::UiControlRecord& c, bool from13, const TextTable& texts) {
    const bool readsId = from13 && ((c.type == 0 && c.version >= 1.1f) || (c.type == 10 && c.version >= 1.3f));
    if (!readsId) {
        if (c.textId) throw Error{"textid is not read at this control version; the text is"};
        return;
    }
    if (c.textId == 0) {
        if (!c.text.empty()) throw Error{"text \"" + c.text + "\" is not read at this control version: give its textid"};
        return;
    }
    const auto it = texts.find(c.textId);
    if (it == texts.end() || it->second.empty())
        throw Error{"text id " + std::to_string(c.textId) + " has no text in text/UIText.tsv"};
    if (!c.text.empty() && c.text != it->second)
        throw Error{"text \"" + c.text + "\" is not the text of id " + std::to_string(c.textId) + " (\"" + it->second + "\")"};
}

struct Layout {
    std::string name;
    kit::UiLayoutFile file;
    // Top-level controls to repeat: index in the control list and COUNT, COLUMNS, DX, DY.
    std::vector<std::pair<size_t, std::vector<int>>> repeats;
};

// Takes "repeat=..." off a record line; empty when the line has none.
std::vector<int> TakeRepeat(std::string& text) {
    const size_t at = text.find("repeat=");
    if (at == std::string::npos) return {};
    const size_t end = text.find(' ', at);
    std::vector<int> v = Numbers(text.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7), 4);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at);
    if (v[0] < 1 || v[1] < 1) throw Error{"repeat needs a count and columns of at least 1"};
    return v;
}

// Expands the repeated controls of a finished layout, last first so earlier indexes stay valid.
void ExpandRepeats(Layout& layout) {
    auto& controls = layout.file.controls;
    for (auto it = layout.repeats.rbegin(); it != layout.repeats.rend(); ++it) {
        const auto& [index, v] = *it;
        const kit::UiControlRecord first = controls[index];
        std::vector<kit::UiControlRecord> copies;
        for (int i = 1; i < v[0]; ++i) {
            kit::UiControlRecord copy = first;
            copy.id = first.id + i;
            copy.offsetX = first.offsetX + (i % v[1]) * v[2];
            copy.offsetY = first.offsetY + (i / v[1]) * v[3];
            copies.push_back(copy);
        }
        controls.insert(controls.begin() + std::ptrdiff_t(index) + 1, copies.begin(), copies.end());
    }
    layout.repeats.clear();
}

// Reads every layout of a source file.
std::vector<Layout> ReadSource(const fs::path& path, const TextTable& texts) {
    std::ifstream in(path);
    std::vector<Layout> layouts;
    // The records open at each depth (the top-level list it went to, then its children).
    std::vector<kit::UiControlRecord*> open;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        try {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            size_t indent = 0;
            while (indent < line.size() && line[indent] == ' ') ++indent;
            const std::string body = line.substr(indent);
            if (body.empty() || body[0] == '#') continue;
            if (body[0] == '[') {
                if (body.back() != ']' || indent) throw Error{"bad layout name line"};
                if (!layouts.empty()) ExpandRepeats(layouts.back());
                layouts.push_back({body.substr(1, body.size() - 2), {}, {}});
                open.clear();
                continue;
            }
            if (layouts.empty()) throw Error{"a record before the first [name]"};
            kit::UiLayoutFile& file = layouts.back().file;
            const size_t space = body.find(' ');
            const std::string word = body.substr(0, space);
            std::string rest = space == std::string::npos ? "" : body.substr(space + 1);
            if (word == "image" || word == "control") {
                if (indent % 2) throw Error{"indent by two spaces"};
                const size_t depth = indent / 2;
                if (depth > open.size()) throw Error{"a child without a parent"};
                open.resize(depth);
                std::vector<kit::UiControlRecord>& list =
                    depth ? open.back()->children : (word == "image" ? file.images : file.controls);
                std::vector<int> repeat = TakeRepeat(rest);
                if (!repeat.empty() && (depth || word != "control")) throw Error{"only top-level controls repeat"};
                if (!repeat.empty()) layouts.back().repeats.emplace_back(list.size(), repeat);
                list.push_back(Record(rest));
                const uint32_t bits = file.versionBits;
                CheckText(list.back(), bits == kit::UiLayoutVersion::k13 || bits == kit::UiLayoutVersion::k14, texts);
                open.push_back(&list.back());
            } else if (word == "oldimage") {
                const std::vector<int> v = Numbers(SpacesToCommas(rest), 11);
                std::array<int, 11> record{};
                for (size_t k = 0; k < 11; ++k) record[k] = v[k];
                file.oldImages.push_back(record);
            } else {
                const size_t eq = body.find('=');
                if (eq == std::string::npos) throw Error{"unknown line"};
                std::string key = body.substr(0, eq), value = body.substr(eq + 1);
                while (!key.empty() && key.back() == ' ') key.pop_back();
                while (!value.empty() && value.front() == ' ') value.erase(value.begin());
                if (key == "version") file.versionBits = VersionBits(value);
                else if (key == "anchor") file.anchor = int(Number(value));
                else if (key == "sizable") file.sizable = int(Number(value));
                else if (key == "rect") {
                    const std::vector<int> v = Numbers(SpacesToCommas(value), 4);
                    file.offsetX = v[0];
                    file.offsetY = v[1];
                    file.width = v[2];
                    file.height = v[3];
                } else throw Error{"unknown header key: " + key};
            }
        } catch (const Error& e) {
            throw Error{path.string() + ":" + std::to_string(lineNumber) + ": " + e.text};
        } catch (const std::exception&) {
            throw Error{path.string() + ":" + std::to_string(lineNumber) + ": bad value"};
        }
    }
    if (!layouts.empty()) ExpandRepeats(layouts.back());
    return layouts;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Checks the image registry's lines; the number of image lines.
int CheckImageRegistry(const fs::path& path) {
    std::ifstream in(path);
    int images = 0, lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::string where = path.string() + ":" + std::to_string(lineNumber) + ": ";
        if (line.size() >= 499) throw Error{where + "line too long"};
        if (line.empty() || line[0] == '#' || line[0] == ' ') continue;
        std::istringstream words(line[0] == '$' ? line.substr(1) : line);
        std::string first, second;
        words >> first >> second;
        if (line[0] == '$') {
            if (first.empty() || first[0] == '\\' || first.find("..") != std::string::npos)
                throw Error{where + "folder must lie below the bitmaps folder"};
            continue;
        }
        size_t used = 0;
        try {
            std::stoul(first, &used, 16);
        } catch (...) {
            used = 0;
        }
        if (used == 0 || used != first.size()) throw Error{where + "image id is not hexadecimal"};
        if (second.size() <= 4) throw Error{where + "file name of four characters or fewer"};
        ++images;
    }
    return images;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makeui SRC_DIR GAME_DIR\n");
        return 2;
    }
    const fs::path sources = fs::path(argv[1]) / "ui";
    const fs::path target = fs::path(argv[2]) / "bitmaps" / "interface4" / "ui";
    std::error_code ec;
    if (!fs::is_directory(sources, ec)) {
        std::fprintf(stderr, "kavel-makeui: no folder %s\n", sources.string().c_str());
        return 1;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(sources, ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    fs::create_directories(target, ec);
    int written = 0;
    try {
        const TextTable texts = ReadTextTable(fs::path(argv[1]) / "text" / "UIText.tsv");
        for (const fs::path& file : files)
            for (const Layout& layout : ReadSource(file, texts)) {
                const std::string bytes = layout.file.Bytes();
                // A new file in place of the old one, never the old one rewritten: a laid-out folder's
                // file may be a link another folder shares.
                fs::remove(target / Lower(layout.name), ec);
                std::ofstream out(target / Lower(layout.name), std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), std::streamsize(bytes.size()));
                if (!out) throw Error{"cannot write " + (target / Lower(layout.name)).string()};
                ++written;
            }
    } catch (const Error& e) {
        std::fprintf(stderr, "kavel-makeui: %s\n", e.text.c_str());
        return 1;
    }
    const fs::path registry = sources / "InterfaceTexture.cit";
    if (fs::is_regular_file(registry, ec)) {
        try {
            const int images = CheckImageRegistry(registry);
            const fs::path copy = fs::path(argv[2]) / "data" / "InterfaceTexture.cit";
            fs::create_directories(copy.parent_path(), ec);
            fs::remove(copy, ec);
            fs::copy_file(registry, copy, fs::copy_options::overwrite_existing, ec);
            if (ec) throw Error{"cannot write " + copy.string()};
            std::printf("kavel-makeui: %d interface images in %s\n", images, copy.string().c_str());
        } catch (const Error& e) {
            std::fprintf(stderr, "kavel-makeui: %s\n", e.text.c_str());
            return 1;
        }
    }
    std::printf("kavel-makeui: %d layouts in %s\n", written, target.string().c_str());
    return 0;
}
