#include "platform/gfx/XMesh.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace gfx {

namespace {

bool Fail(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

// Numbers of a text block, with ';' and ',' as separators and comments skipped.
class NumberReader {
public:
    NumberReader(const char* p, const char* end) : m_p(p), m_end(end) {}
    bool Next(double& value) {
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
    bool Count(uint32_t& value, size_t limit) {
        double v;
        if (!Next(v) || v < 0.0 || v > double(limit) || v != double(uint64_t(v))) return false;
        value = uint32_t(v);
        return true;
    }

private:
    void SkipLine() {
        while (m_p < m_end && *m_p != '\n') ++m_p;
    }
    const char* m_p;
    const char* m_end;
};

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

}  // namespace

bool ReadXMesh(const uint8_t* data, size_t size, XMeshData& out, std::string* reason) {
    out = XMeshData{};
    if (!data || size < 16 || std::memcmp(data, "xof ", 4) != 0) return Fail(reason, "not an x file");
    const char* format = reinterpret_cast<const char*>(data) + 8;
    if (std::memcmp(format, "tzip", 4) == 0 || std::memcmp(format, "bzip", 4) == 0)
        return Fail(reason, "compressed x files are not read");
    if (std::memcmp(format, "bin ", 4) == 0) return Fail(reason, "binary x files are not read");
    if (std::memcmp(format, "txt ", 4) != 0) return Fail(reason, "unknown x file format");
    const char* begin = reinterpret_cast<const char*>(data) + 16;
    const char* end = reinterpret_cast<const char*>(data) + size;
    const char* mesh = FindMeshBlock(begin, end);
    if (!mesh) return Fail(reason, "no Mesh block");
    NumberReader numbers(mesh, end);
    // A vertex takes at least 6 characters ("0;0;0;"), a face at least 8.
    uint32_t vertexCount = 0;
    if (!numbers.Count(vertexCount, size / 6)) return Fail(reason, "bad vertex count");
    out.positions.resize(size_t(vertexCount) * 3);
    for (float& f : out.positions) {
        double v;
        if (!numbers.Next(v)) return Fail(reason, "vertex list ends early");
        f = float(v);
    }
    uint32_t faceCount = 0;
    if (!numbers.Count(faceCount, size / 8)) return Fail(reason, "bad face count");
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

}  // namespace gfx
