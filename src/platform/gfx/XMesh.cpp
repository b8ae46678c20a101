#include "platform/gfx/XMesh.h"

#include "platform/gfx/ImageBytes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace gfx {

namespace {

using imagebytes::Fail;

// The numbers of a Mesh block one after the other, whatever the file's encoding; false at the
// block's end (or a nested block) and at the end of the file.
class NumberSource {
public:
    virtual ~NumberSource() = default;
    virtual bool Next(double& value) = 0;
    bool Count(uint32_t& value, size_t limit) {
        double v;
        // Written so that NaN fails too.
        if (!Next(v) || !(v >= 0.0 && v <= double(limit)) || v != double(uint64_t(v))) return false;
        value = uint32_t(v);
        return true;
    }
};

// Numbers of a text block, with ';' and ',' as separators and comments skipped.
class NumberReader : public NumberSource {
public:
    NumberReader(const char* p, const char* end) : m_p(p), m_end(end) {}
    bool Next(double& value) override {
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == '/' && m_p + 1 < m_end && m_p[1] == '/') {
                SkipLine();
            } else if (c == '#') {
                SkipLine();
            } else if (std::isdigit(uint8_t(c)) || c == '-' || c == '+' || c == '.') {
                break;
            } else if (c == '}' || c == '{' || std::isalpha(uint8_t(c))) {
                return false;
            } else {
                ++m_p;
            }
        }
        if (m_p >= m_end) return false;
        char buffer[64];
        size_t n = 0;
        while (m_p < m_end && n + 1 < sizeof buffer &&
               (std::isdigit(uint8_t(*m_p)) || *m_p == '-' || *m_p == '+' || *m_p == '.' || *m_p == 'e' || *m_p == 'E'))
            buffer[n++] = *m_p++;
        buffer[n] = 0;
        char* stop = nullptr;
        value = std::strtod(buffer, &stop);
        return stop != buffer;
    }

private:
    void SkipLine() {
        while (m_p < m_end && *m_p != '\n') ++m_p;
    }
    const char* m_p;
    const char* m_end;
};

// The binary encoding: 16-bit token ids, each followed by its own payload.
namespace token {
constexpr uint16_t Name = 1, String = 2, Integer = 3, Guid = 5, IntegerList = 6, FloatList = 7, OBrace = 10,
                   Comma = 19, Semicolon = 20, Template = 31;
}

class BinaryTokens {
public:
    BinaryTokens(const uint8_t* p, const uint8_t* end, uint32_t floatSize) : m_p(p), m_end(end), m_floatSize(floatSize) {}
    bool AtEnd() const { return m_p >= m_end; }
    // The next token id; false at the end of the file.
    bool Token(uint16_t& id) {
        if (m_end - m_p < 2) return false;
        id = uint16_t(m_p[0] | m_p[1] << 8);
        m_p += 2;
        return true;
    }
    bool Dword(uint32_t& value) {
        if (m_end - m_p < 4) return false;
        value = uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16 | uint32_t(m_p[3]) << 24;
        m_p += 4;
        return true;
    }
    double Float() {
        // Called only with room checked by the list's count.
        if (m_floatSize == 8) {
            uint64_t bits = 0;
            for (int k = 0; k < 8; ++k) bits |= uint64_t(m_p[k]) << (8 * k);
            m_p += 8;
            double d;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        uint32_t bits = 0;
        Dword(bits);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A list's element count, bounded by the bytes left.
    bool ListCount(uint32_t& count, uint32_t unit) {
        return Dword(count) && uint64_t(count) * unit <= uint64_t(m_end - m_p);
    }
    uint32_t FloatSize() const { return m_floatSize; }
    // Reads a name's text (at most 64 characters kept); false when the file ends inside it.
    bool NameText(std::string& text) {
        uint32_t count = 0;
        if (!ListCount(count, 1)) return false;
        text.assign(reinterpret_cast<const char*>(m_p), std::min<uint32_t>(count, 64));
        m_p += count;
        return true;
    }
    // Steps over a token's payload; false for an unknown token or one the file cuts.
    bool SkipPayload(uint16_t id) {
        uint32_t count = 0;
        switch (id) {
            case token::Name: return ListCount(count, 1) && Skip(count);
            case token::String: return ListCount(count, 1) && Skip(count) && Skip(2);
            case token::Integer: return Skip(4);
            case token::Guid: return Skip(16);
            case token::IntegerList: return ListCount(count, 4) && Skip(size_t(count) * 4);
            case token::FloatList: return ListCount(count, m_floatSize) && Skip(size_t(count) * m_floatSize);
            default:
                // Punctuation (10-20), "template" (31) and the type words (40-53) carry nothing.
                return (id >= 10 && id <= 20) || id == token::Template || (id >= 40 && id <= 53);
        }
    }

private:
    bool Skip(size_t n) {
        if (size_t(m_end - m_p) < n) return false;
        m_p += n;
        return true;
    }
    const uint8_t* m_p;
    const uint8_t* m_end;
    uint32_t m_floatSize;
};

// The numbers of a binary Mesh block: single integers and the elements of integer and float lists.
class BinaryNumberReader : public NumberSource {
public:
    explicit BinaryNumberReader(BinaryTokens tokens) : m_tokens(tokens) {}
    bool Next(double& value) override {
        while (m_left == 0) {
            uint16_t id = 0;
            if (!m_tokens.Token(id)) return false;
            if (id == token::Comma || id == token::Semicolon) continue;
            if (id == token::Integer) {
                uint32_t v = 0;
                if (!m_tokens.Dword(v)) return false;
                value = v;
                return true;
            }
            if (id != token::IntegerList && id != token::FloatList) return false;
            m_floats = id == token::FloatList;
            if (!m_tokens.ListCount(m_left, m_floats ? m_tokens.FloatSize() : 4)) return false;
        }
        --m_left;
        if (m_floats) {
            value = m_tokens.Float();
        } else {
            uint32_t v = 0;
            m_tokens.Dword(v);
            value = v;
        }
        return true;
    }

private:
    BinaryTokens m_tokens;
    uint32_t m_left = 0;
    bool m_floats = false;
};

// Where the data of the first "Mesh" object starts: after its optional name and its brace. A
// template of that name is not an object.
bool FindBinaryMeshBlock(BinaryTokens& tokens, const char*& failure) {
    uint16_t id = 0, previous = 0;
    while (tokens.Token(id)) {
        if (id == token::Name && previous != token::Template) {
            std::string name;
            if (!tokens.NameText(name)) break;
            if (name == "Mesh") {
                uint16_t next = 0;
                if (!tokens.Token(next)) break;
                if (next == token::Name) {
                    if (!tokens.SkipPayload(next) || !tokens.Token(next)) break;
                }
                if (next == token::Guid) {
                    if (!tokens.SkipPayload(next) || !tokens.Token(next)) break;
                }
                if (next == token::OBrace) return true;
                if (!tokens.SkipPayload(next)) {
                    failure = "unknown token";
                    return false;
                }
                previous = next;
                continue;
            }
            previous = id;
            continue;
        }
        if (!tokens.SkipPayload(id)) {
            failure = "unknown token";
            return false;
        }
        previous = id;
    }
    failure = tokens.AtEnd() ? "no Mesh block" : "cut token";
    return false;
}

const char* FindMeshBlock(const char* p, const char* end) {
    for (; p + 4 <= end; ++p) {
        if (std::memcmp(p, "Mesh", 4) != 0) continue;
        const bool startOk = p == end || !std::isalnum(uint8_t(p[-1]));
        const char* q = p + 4;
        if (!startOk || (q < end && (std::isalnum(uint8_t(*q)) || *q == '_'))) continue;
        while (q < end && *q != '{' && *q != '\n') ++q;
        if (q < end && *q == '{') return q + 1;
    }
    return nullptr;
}

// Vertex count, positions, face count and faces: the same numbers in both encodings. A vertex
// takes at least minVertex bytes of the file and a face minFace, which bounds the counts.
bool ReadMeshNumbers(NumberSource& numbers, size_t size, size_t minVertex, size_t minFace, XMeshData& out,
                     std::string* reason) {
    uint32_t vertexCount = 0;
    if (!numbers.Count(vertexCount, size / minVertex)) return Fail(reason, "bad vertex count");
    out.positions.resize(size_t(vertexCount) * 3);
    for (float& f : out.positions) {
        double v;
        if (!numbers.Next(v)) return Fail(reason, "vertex list ends early");
        f = float(v);
    }
    uint32_t faceCount = 0;
    if (!numbers.Count(faceCount, size / minFace)) return Fail(reason, "bad face count");
    for (uint32_t face = 0; face < faceCount; ++face) {
        uint32_t corners = 0;
        if (!numbers.Count(corners, 64) || corners < 3) return Fail(reason, "bad face");
        uint32_t first = 0, previous = 0;
        for (uint32_t k = 0; k < corners; ++k) {
            uint32_t index = 0;
            if (!numbers.Count(index, vertexCount ? vertexCount - 1 : 0) || index >= vertexCount)
                return Fail(reason, "face index outside the vertex list");
            if (k == 0) first = index;
            if (k >= 2) {
                out.indices.push_back(first);
                out.indices.push_back(previous);
                out.indices.push_back(index);
            }
            previous = index;
        }
    }
    return true;
}

}  // namespace

bool ReadXMesh(const uint8_t* data, size_t size, XMeshData& out, std::string* reason) {
    out = XMeshData{};
    if (!data || size < 16 || std::memcmp(data, "xof ", 4) != 0) return Fail(reason, "not an x file");
    const char* format = reinterpret_cast<const char*>(data) + 8;
    if (std::memcmp(format, "tzip", 4) == 0 || std::memcmp(format, "bzip", 4) == 0)
        return Fail(reason, "compressed x files are not read");
    if (std::memcmp(format, "bin ", 4) == 0) {
        const char* width = reinterpret_cast<const char*>(data) + 12;
        const uint32_t floatSize = std::memcmp(width, "0064", 4) == 0 ? 8 : 4;
        if (floatSize == 4 && std::memcmp(width, "0032", 4) != 0) return Fail(reason, "unknown float size");
        BinaryTokens tokens(data + 16, data + size, floatSize);
        const char* failure = nullptr;
        if (!FindBinaryMeshBlock(tokens, failure)) return Fail(reason, failure);
        BinaryNumberReader numbers(tokens);
        // A vertex takes at least 3 floats, a face 4 integers, after a list's 6-byte head.
        return ReadMeshNumbers(numbers, size, 3 * floatSize, 16, out, reason);
    }
    if (std::memcmp(format, "txt ", 4) != 0) return Fail(reason, "unknown x file format");
    const char* begin = reinterpret_cast<const char*>(data) + 16;
    const char* end = reinterpret_cast<const char*>(data) + size;
    const char* mesh = FindMeshBlock(begin, end);
    if (!mesh) return Fail(reason, "no Mesh block");
    NumberReader numbers(mesh, end);
    // A vertex takes at least 6 characters ("0;0;0;"), a face at least 8.
    return ReadMeshNumbers(numbers, size, 6, 8, out, reason);
}

}  // namespace gfx
