// kavel-makemodel SRC_DIR GAME_DIR: builds model bundles (qbf), material files (CRF) and material
// summaries (".tst") from the readable sources in SRC_DIR/model/<folder>/.
//
// <folder>/material/<name>.txt becomes GAME_DIR/model/<folder>/material/<name>.crf. Its lines:
//   version N            600..1300 (1300 writes the fixed 64-byte texts)
//   colour R G B A       three times, bytes
//   value F
//   map TYPE FILE        a texture map of that type
// <folder>/<name>.txt becomes GAME_DIR/model/<folder>/bin/<name>.qbf. Its lines:
//   header X Y Z         up to four header vectors
//   part NAME X1 Y1 Z1 X2 Y2 Z2
//   line TEXT            a model configuration line ("material=skin.crf")
//   values PART ENTRY F...   a part value list entry (sets flag bit 0)
//   alias TEXT           an alias string; two make a pair (bit 1)
//   kind ANIMATION K     an animation kind (bit 2)
//   mark MESH M          a mesh mark (bit 3)
//   summary MATERIAL...  these materials also go into material/<name>.tst (bit 4)
// Lines starting with "#" and blank lines are skipped.
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Bytes {
public:
    void U8(uint8_t v) { m_data.push_back(char(v)); }
    void I32(int32_t v) {
        for (int i = 0; i < 4; ++i) m_data.push_back(char(uint32_t(v) >> (8 * i)));
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        I32(int32_t(bits));
    }
    void Raw(const std::string& s) { m_data += s; }
    void Fixed(const std::string& s, size_t width) {
        std::string field(width, '\0');
        field.replace(0, std::min(s.size(), width - 1), s.substr(0, width - 1));
        m_data += field;
    }
    void String(const std::string& s) {
        I32(int32_t(s.size()));
        Raw(s);
    }
    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
};

std::string g_error;

bool Fail(const std::string& where, const std::string& what) {
    g_error = where + ": " + what;
    return false;
}

// A bundle text stored scrambled. The reader keeps the stored bytes before the first zero, so a text
// whose scrambled form holds a zero byte cannot be stored.
bool ScrambledText(Bytes& out, const std::string& plain, const std::string& where) {
    if (plain.size() > 1023) return Fail(where, "text longer than 1023 bytes");
    std::string stored;
    UnscrambleBundleText(plain, stored);
    if (stored.find('\0') != std::string::npos) return Fail(where, "text \"" + plain + "\" cannot be scrambled");
    out.String(stored);
    return true;
}

bool ReadLines(const fs::path& path, std::vector<std::vector<std::string>>& lines, std::vector<std::string>& raw) {
    std::ifstream in(path);
    if (!in) return Fail(path.string(), "cannot read");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;) fields.push_back(w);
        if (fields.empty() || fields[0][0] == '#') continue;
        lines.push_back(fields);
        raw.push_back(line);
    }
    return true;
}

bool Number(const std::string& text, float& value, const std::string& where) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end) return Fail(where, "\"" + text + "\" is not a number");
    return true;
}

bool Integer(const std::string& text, long lo, long hi, long& value, const std::string& where) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end || value < lo || value > hi) return Fail(where, "\"" + text + "\" is out of range");
    return true;
}

bool MakeMaterial(const fs::path& source, std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> raw;
    if (!ReadLines(source, lines, raw)) return false;
    long version = 1000;
    std::vector<std::vector<long>> colours;
    float value = 0.0f;
    std::vector<std::pair<long, std::string>> maps;
    const std::string where = source.string();
    for (const auto& f : lines) {
        if (f[0] == "version" && f.size() == 2) {
            if (!Integer(f[1], 600, 1300, version, where)) return false;
        } else if (f[0] == "colour" && f.size() == 5) {
            std::vector<long> c(4);
            for (int i = 0; i < 4; ++i)
                if (!Integer(f[size_t(i) + 1], 0, 255, c[size_t(i)], where)) return false;
            colours.push_back(c);
        } else if (f[0] == "value" && f.size() == 2) {
            if (!Number(f[1], value, where)) return false;
        } else if (f[0] == "map" && f.size() == 3) {
            long type = 0;
            if (!Integer(f[1], 0, 255, type, where)) return false;
            maps.emplace_back(type, f[2]);
        } else {
            return Fail(where, "unknown line \"" + f[0] + "\"");
        }
    }
    if (colours.size() > 3) return Fail(where, "more than three colours");
    colours.resize(3, std::vector<long>(4, 255));
    const std::string name = source.stem().string();
    Bytes b;
    b.Raw(std::string("CRF\0", 4));
    b.I32(int32_t(version));
    if (version == 1300) {
        if (name.size() > 63) return Fail(where, "name longer than 63 bytes");
        b.Fixed(name, 64);
    } else {
        b.String(name);
    }
    for (const auto& c : colours)
        for (long v : c) b.U8(uint8_t(v));
    b.F32(value);
    b.I32(int32_t(maps.size()));
    for (const auto& [type, file] : maps) {
        b.U8(uint8_t(type));
        if (version == 1300) {
            if (file.size() > 63) return Fail(where, "map name longer than 63 bytes");
            b.Fixed(file, 64);
        } else {
            b.String(file);
        }
    }
    out = b.Data();
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out) || Fail(path, "cannot write");
}

bool MakeBundle(const fs::path& source, const std::map<std::string, std::string>& materials, const std::string& outFolder) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> raw;
    if (!ReadLines(source, lines, raw)) return false;
    const std::string where = source.string();
    uint32_t flags = 0x10000000;
    std::vector<float> header(12, 0.0f);
    size_t headers = 0;
    Bytes parts, config, values, aliases, kinds, marks;
    int32_t partCount = 0, lineCount = 0, aliasCount = 0, kindCount = 0, markCount = 0;
    std::map<std::string, std::vector<std::pair<std::string, std::vector<float>>>> valueGroups;
    std::vector<std::string> valueOrder, summary;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& f = lines[i];
        if (f[0] == "header" && f.size() == 4 && headers < 4) {
            for (int k = 0; k < 3; ++k)
                if (!Number(f[size_t(k) + 1], header[headers * 3 + size_t(k)], where)) return false;
            ++headers;
        } else if (f[0] == "part" && f.size() == 8) {
            if (!ScrambledText(parts, f[1], where)) return false;
            for (int k = 0; k < 6; ++k) {
                float v;
                if (!Number(f[size_t(k) + 2], v, where)) return false;
                parts.F32(v);
            }
            ++partCount;
        } else if (f[0] == "line" && f.size() >= 2) {
            const std::string text = raw[i].substr(raw[i].find("line") + 5);
            if (!ScrambledText(config, text, where)) return false;
            ++lineCount;
        } else if (f[0] == "values" && f.size() >= 3) {
            std::vector<float> numbers;
            for (size_t k = 3; k < f.size(); ++k) {
                float v;
                if (!Number(f[k], v, where)) return false;
                numbers.push_back(v);
            }
            if (!valueGroups.count(f[1])) valueOrder.push_back(f[1]);
            valueGroups[f[1]].emplace_back(f[2], numbers);
            flags |= 0x1;
        } else if (f[0] == "alias" && f.size() == 2) {
            if (!ScrambledText(aliases, f[1], where)) return false;
            ++aliasCount;
            flags |= 0x2;
        } else if (f[0] == "kind" && f.size() == 3) {
            long kind = 0;
            if (!ScrambledText(kinds, f[1], where) || !Integer(f[2], -128, 127, kind, where)) return false;
            kinds.U8(uint8_t(int8_t(kind)));
            ++kindCount;
            flags |= 0x4;
        } else if (f[0] == "mark" && f.size() == 3) {
            long mark = 0;
            if (!ScrambledText(marks, f[1], where) || !Integer(f[2], 0, 255, mark, where)) return false;
            marks.U8(uint8_t(mark));
            ++markCount;
            flags |= 0x8;
        } else if (f[0] == "summary" && f.size() >= 2) {
            summary.insert(summary.end(), f.begin() + 1, f.end());
            flags |= 0x10;
        } else {
            return Fail(where, "unknown line \"" + f[0] + "\"");
        }
    }
    Bytes b;
    b.I32(int32_t(flags));
    for (float v : header) b.F32(v);
    b.I32(partCount);
    b.Raw(parts.Data());
    b.I32(lineCount);
    b.Raw(config.Data());
    if (flags & 0x1) {
        b.I32(int32_t(valueOrder.size()));
        for (const std::string& part : valueOrder) {
            if (!ScrambledText(b, part, where)) return false;
            b.I32(int32_t(valueGroups[part].size()));
            for (const auto& [entry, numbers] : valueGroups[part]) {
                if (!ScrambledText(b, entry, where)) return false;
                b.I32(int32_t(numbers.size()));
                for (float v : numbers) b.F32(v);
            }
        }
    }
    if (flags & 0x2) {
        b.I32(aliasCount);
        b.Raw(aliases.Data());
    }
    if (flags & 0x4) {
        b.I32(kindCount);
        b.Raw(kinds.Data());
    }
    if (flags & 0x8) {
        b.I32(markCount);
        b.Raw(marks.Data());
    }
    const std::string stem = source.stem().string();
    if (!WriteFile(outFolder + "/bin/" + stem + ".qbf", b.Data())) return false;
    if (summary.empty()) return true;
    Bytes s;
    s.Raw("QRF_SUM");
    s.I32(int32_t(summary.size()));
    for (const std::string& name : summary) {
        auto found = materials.find(name);
        if (found == materials.end()) return Fail(where, "summary material \"" + name + "\" has no source");
        s.String(name);
        s.I32(int32_t(found->second.size()));
        s.Raw(found->second);
    }
    return WriteFile(outFolder + "/material/" + stem + ".tst", s.Data());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makemodel SRC_DIR GAME_DIR\n");
        return 2;
    }
    const fs::path models = fs::path(plat::ResolvePath(argv[1])) / "model";
    const std::string game = plat::ResolvePath(argv[2]);
    std::error_code ec;
    if (!fs::is_directory(models, ec)) return 0;
    int failures = 0;
    for (const auto& folder : fs::directory_iterator(models, ec)) {
        if (!folder.is_directory()) continue;
        const std::string outFolder = game + "/model/" + folder.path().filename().string();
        // Materials first: the summaries take their bodies.
        std::map<std::string, std::string> materials;
        const fs::path materialSources = folder.path() / "material";
        if (fs::is_directory(materialSources, ec)) {
            for (const auto& entry : fs::directory_iterator(materialSources, ec)) {
                if (entry.path().extension() != ".txt") continue;
                std::string bytes;
                const std::string name = entry.path().stem().string() + ".crf";
                if (!MakeMaterial(entry.path(), bytes) || !WriteFile(outFolder + "/material/" + name, bytes)) {
                    std::fprintf(stderr, "kavel-makemodel: %s\n", g_error.c_str());
                    ++failures;
                    continue;
                }
                materials[name] = bytes;
                std::printf("kavel-makemodel: %s/material/%s\n", outFolder.c_str(), name.c_str());
            }
        }
        for (const auto& entry : fs::directory_iterator(folder.path(), ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
            if (!MakeBundle(entry.path(), materials, outFolder)) {
                std::fprintf(stderr, "kavel-makemodel: %s\n", g_error.c_str());
                ++failures;
                continue;
            }
            std::printf("kavel-makemodel: %s/bin/%s.qbf\n", outFolder.c_str(), entry.path().stem().string().c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
