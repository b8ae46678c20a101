/*
 * Flattens draw calls into plain triangle lists in back-buffer clip space and stores a frame of
 * them in a binary file. RecordDraw works out the vertex layout, transforms and expands the
 * vertices, cuts them at the user clip plane if that is on, and appends the draw to the attached
 * FrameDrawRecord. WriteDrawRecord serialises that record as 32-bit words, low byte first, and
 * ReadDrawRecord takes the same words back while checking them. The two must change together, with
 * kVersion raised when the layout does.
 */
#include "platform/gfx/DrawRecord.h"

#include "platform/gfx/RenderDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace gfx {

namespace {

constexpr uint32_t kMagic = 0x5244464Bu;  // "KFDR"
constexpr uint32_t kVersion = 2;  // 2: each draw's pass and target size
constexpr size_t kVertexBytes = 7 * 4;

// One attribute of a vertex as the vertex stage reads it: missing components are (0, 0, 0, 1).
struct Attribute {
    uint32_t offset = 0;
    uint8_t type = 0;  // decltype_; 0 when absent
    bool indices = false;
};

// The triangles' parts on the plane's kept side (distance at or above 0), a triangle list again: a
// triangle cut once becomes one or two. Attributes are interpolated in clip space, as the rasteriser's
// clipping does; the colour is the nearer corner's.
std::vector<RecordedVertex> ClipTriangles(const std::vector<RecordedVertex>& in, const std::vector<float>& distance) {
    // distance must hold one value per vertex of in, in the same order, since both are indexed by
    // t.
    std::vector<RecordedVertex> out;
    out.reserve(in.size());
    for (size_t t = 0; t + 2 < in.size(); t += 3) {
        const float* d = &distance[t];
        if (d[0] >= 0 && d[1] >= 0 && d[2] >= 0) {
            out.insert(out.end(), in.begin() + std::ptrdiff_t(t), in.begin() + std::ptrdiff_t(t + 3));
            continue;
        }
        // One plane leaves a triangle at most four kept corners; with all three below the plane n
        // stays 0 and nothing is added.
        RecordedVertex polygon[4];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            const RecordedVertex& a = in[t + size_t(k)];
            const RecordedVertex& b = in[t + size_t((k + 1) % 3)];
            const float da = d[k], db = d[(k + 1) % 3];
            if (da >= 0) polygon[n++] = a;
            if ((da >= 0) != (db >= 0) && n < 4) {
                // The signs differ here, so the divisor cannot be 0. With da = 3 and db = -1, f is
                // 0.75: the cut lies three quarters of the way to b and takes b's colour.
                const float f = da / (da - db);
                RecordedVertex m;
                m.x = a.x + (b.x - a.x) * f, m.y = a.y + (b.y - a.y) * f, m.z = a.z + (b.z - a.z) * f;
                m.w = a.w + (b.w - a.w) * f, m.u = a.u + (b.u - a.u) * f, m.v = a.v + (b.v - a.v) * f;
                m.colour = f < 0.5f ? a.colour : b.colour;
                polygon[n++] = m;
            }
        }
        // Fans the polygon from its first corner: four corners give triangles 0 1 2 and 0 2 3.
        for (int k = 2; k < n; ++k) out.insert(out.end(), {polygon[0], polygon[k - 1], polygon[k]});
    }
    return out;
}

Vector4 ReadAttribute(const uint8_t* vertex, const Attribute& a) {
    // The shorter copies below overwrite just the leading components, so a Float2 keeps z = 0 and
    // w = 1.
    Vector4 out{0, 0, 0, 1};
    float* f = &out.x;
    const uint8_t* at = vertex + a.offset;
    switch (a.type) {
    case decltype_::Float2: std::memcpy(f, at, 8); break;
    case decltype_::Float3: std::memcpy(f, at, 12); break;
    case decltype_::Float4: std::memcpy(f, at, 16); break;
    case decltype_::UByte4:
        for (int i = 0; i < 4; ++i) f[i] = float(at[i]);
        break;
    case decltype_::Color:
        if (a.indices) {
            for (int i = 0; i < 4; ++i) f[i] = float(at[i]);
        } else {  // BGRA bytes, normalised
            out = {at[2] / 255.0f, at[1] / 255.0f, at[0] / 255.0f, at[3] / 255.0f};
        }
        break;
    default: break;
    }
    return out;
}

// These sizes must match what ReadAttribute reads, as RecordDraw uses them to keep attributes
// inside the stride.
uint32_t TypeBytes(uint8_t type) {
    switch (type) {
    case decltype_::Float2: return 8;
    case decltype_::Float3: return 12;
    case decltype_::Float4: return 16;
    case decltype_::Color: case decltype_::UByte4: return 4;
    default: return 0;
    }
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool U32(uint32_t& v) {
        // at advances only after this test, so it cannot pass the end and the subtraction cannot
        // wrap.
        if (bytes.size() - at < 4) return false;
        v = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
        at += 4;
        return true;
    }
    bool F32(float& f) {
        uint32_t v;
        if (!U32(v)) return false;
        std::memcpy(&f, &v, 4);
        return true;
    }
    size_t Left() const { return bytes.size() - at; }
};

}  // namespace

size_t FrameDrawRecord::Triangles() const {
    size_t n = 0;
    for (const RecordedDraw& d : draws) n += d.vertices.size() / 3;
    return n;
}

// Turns one draw call into a RecordedDraw from the device's current states, matrices and textures,
// so it must run while those are the ones set for the draw. m_drawRecord is used unchecked and
// must be set. Calls that are not triangles, lack a position or yield no triangles add no draw.
void RenderDevice::RecordDraw(const DrawCall& c) {
    FrameDrawRecord& record = *m_drawRecord;
    if (c.type != prim::TriangleList && c.type != prim::TriangleStrip && c.type != prim::TriangleFan) return;
    const uint32_t width = std::max(1u, m_settings.pp.backBufferWidth), height = std::max(1u, m_settings.pp.backBufferHeight);
    record.width = width, record.height = height;

    // Where the vertex stage finds position, colour, first coordinates and the blend's indices and weights.
    Attribute position, colour, tex, blendIndices, blendWeights;
    bool pretransformed = false;
    if (c.elementCount) {
        for (uint32_t k = 0; k < c.elementCount; ++k) {
            const VertexElement& e = c.elements[k];
            // An element that would run past the stride is left out, as reading it would take
            // bytes beyond its own vertex.
            if (e.offset + TypeBytes(e.type) > c.stride) continue;
            // Blend indices may be declared as Color; the flag makes ReadAttribute return their
            // bytes raw and in memory order rather than scaled and swapped.
            Attribute a{e.offset, e.type, e.usage == declusage::BlendIndices};
            if (e.usage == declusage::Position && e.usageIndex == 0) position = a;
            else if (e.usage == declusage::Color && e.usageIndex == 0) colour = a;
            else if (e.usage == declusage::TexCoord && e.usageIndex == 0) tex = a;
            else if (e.usage == declusage::BlendIndices) blendIndices = a;
            else if (e.usage == declusage::BlendWeight) blendWeights = a;
        }
    } else {
        // Without elements the format flags imply a packed order. Position, normal, diffuse and
        // one coordinate set lie at 0, 12, 24 and 28, and need a stride of 36.
        uint32_t offset = 0;
        pretransformed = (c.format & fvf::PositionMask) == fvf::XYZRHW;
        position = {0, pretransformed ? decltype_::Float4 : decltype_::Float3};
        offset += pretransformed ? 16 : 12;
        if (c.format & fvf::Normal) offset += 12;
        if (c.format & fvf::Diffuse) colour = {offset, decltype_::Color}, offset += 4;
        if (c.format & fvf::Specular) offset += 4;
        if ((c.format & fvf::TexCountMask) >> fvf::TexCountShift >= 1) tex = {offset, decltype_::Float2};
        if (offset + (tex.type ? 8u : 0u) > c.stride) return;
    }
    if (!position.type) return;
    const bool skinned = c.elementCount && m_rs[rs::IndexedVertexBlendEnable] && blendIndices.type && blendWeights.type;

    RecordedDraw draw;
    draw.blended = m_rs[rs::AlphaBlendEnable] != 0;
    draw.intoTexture = m_target && m_target->Owner();
    draw.pass = m_drawPass;
    draw.targetWidth = m_target ? m_target->Width() : width;
    draw.targetHeight = m_target ? m_target->Height() : height;
    if (Texture* t = m_textures[0]) {
        // Textures are matched by pointer, and textureKeys and textures grow together so that one
        // index serves both. A draw dropped later still leaves its texture listed.
        size_t i = 0;
        while (i < record.textureKeys.size() && record.textureKeys[i] != t) ++i;
        if (i == record.textureKeys.size()) {
            record.textureKeys.push_back(t);
            record.textures.push_back({t->Width(), t->Height(), t->Format()});
        }
        draw.texture = uint32_t(i);
    }
    // The viewport's place on the back buffer, for mapping clip space onto the whole of it.
    const float vx = float(m_viewport.x), vy = float(m_viewport.y);
    const float vw = float(std::max(1u, m_viewport.width)), vh = float(std::max(1u, m_viewport.height));
    // With an 800 wide buffer and a viewport at x 400, 400 wide, sx and ox are both 0.5, so clip
    // -1..1 lands on 0..1, the right half.
    const float sx = vw / float(width), ox = (2.0f * vx + vw) / float(width) - 1.0f;
    const float sy = vh / float(height), oy = 1.0f - (2.0f * vy + vh) / float(height);
    const Matrix4 viewProj = m_view * m_proj;
    const Matrix4 toClip = m_world * viewProj;
    // The user clip plane (the water's reflection keeps what lies above the water): a triangle is cut
    // where the rasteriser cuts it, so that what is recorded is what was filled.
    const bool clipped = (m_rs[rs::ClipPlaneEnable] & 1u) && !pretransformed;
    const float* plane = m_clipPlanes[0];
    std::vector<float> distances;  // of each vertex pushed, while clipped

    // Makes the recorded vertex for place i of the draw. While clipping it also pushes one
    // distance, so it must be called once per pushed vertex, in the same order.
    auto vertexAt = [&](uint32_t i) {
        uint32_t v = i;
        if (c.indices)
            v = c.vertexBase + (c.indexSize == 4 ? reinterpret_cast<const uint32_t*>(c.indices)[i]
                                                 : reinterpret_cast<const uint16_t*>(c.indices)[i]);
        const uint8_t* bytes = c.vertices + size_t(v) * c.stride;
        RecordedVertex out;
        const Vector4 p = ReadAttribute(bytes, position);
        if (pretransformed) {
            // Pixels to clip space: on an 800 x 600 back buffer (400, 0) becomes (0, 1), as y runs
            // down in pixels and up in clip space.
            out.x = p.x / float(width) * 2.0f - 1.0f;
            out.y = 1.0f - p.y / float(height) * 2.0f;
            out.z = p.z * 2.0f - 1.0f;
            out.w = 1.0f;
        } else {
            Vector4 clip;
            if (skinned) {
                const Vector4 index = ReadAttribute(bytes, blendIndices), weight = ReadAttribute(bytes, blendWeights);
                const float* idx = &index.x;
                const float* wt = &weight.x;
                Matrix4 blend;
                for (int r = 0; r < 4; ++r)
                    for (int k = 0; k < 4; ++k) blend.m[r][k] = 0.0f;
                for (int j = 0; j < 4; ++j) {
                    // Adding 0.5 rounds the float index to the nearest entry, and the cap keeps a
                    // large one inside the palette.
                    const uint32_t n = std::min(uint32_t(idx[j] + 0.5f), kMaxPalette - 1);
                    for (int r = 0; r < 4; ++r)
                        for (int k = 0; k < 4; ++k) blend.m[r][k] += m_palette[n].m[r][k] * wt[j];
                }
                // The blended matrix takes the place of m_world here, so viewProj alone follows
                // it.
                clip = Transform(Vector4{p.x, p.y, p.z, 1.0f}, blend * viewProj);
                if (clipped) {
                    const Vector4 world = Transform(Vector4{p.x, p.y, p.z, 1.0f}, blend);
                    distances.push_back(plane[0] * world.x + plane[1] * world.y + plane[2] * world.z + plane[3] * world.w);
                }
            } else {
                clip = Transform(Vector4{p.x, p.y, p.z, 1.0f}, toClip);
                if (clipped) {
                    const Vector4 world = Transform(Vector4{p.x, p.y, p.z, 1.0f}, m_world);
                    distances.push_back(plane[0] * world.x + plane[1] * world.y + plane[2] * world.z + plane[3] * world.w);
                }
            }
            // The offsets are scaled by w so that they come out as plain ox and oy after the
            // division by w.
            out.x = clip.x * sx + clip.w * ox;
            out.y = clip.y * sy + clip.w * oy;
            // Depth goes from 0..w to -w..w: z = w / 2 gives 0.
            out.z = clip.z * 2.0f - clip.w;
            out.w = clip.w;
        }
        if (tex.type) {
            const Vector4 t = ReadAttribute(bytes, tex);
            out.u = t.x, out.v = t.y;
        }
        if (colour.type) std::memcpy(&out.colour, bytes + colour.offset, 4);
        return out;
    };
    const uint32_t n = c.vertexCount;
    if (c.type == prim::TriangleList) {
        for (uint32_t i = 0; i + 2 < n; i += 3)
            for (uint32_t k = 0; k < 3; ++k) draw.vertices.push_back(vertexAt(i + k));
    } else {
        // A strip's odd triangles turn the other way: their first two corners swap.
        for (uint32_t i = 2; i < n; ++i) {
            const bool strip = c.type == prim::TriangleStrip, odd = strip && (i & 1);
            // For a strip, i = 2 gives 0 1 2 and i = 3 gives 2 1 3; a fan starts at 0 each time,
            // so i = 3 gives 0 2 3.
            draw.vertices.push_back(vertexAt(!strip ? 0 : odd ? i - 1 : i - 2));
            draw.vertices.push_back(vertexAt(odd ? i - 2 : i - 1));
            draw.vertices.push_back(vertexAt(i));
        }
    }
    // Runs after strips and fans are expanded, as ClipTriangles takes whole triangles; the result
    // may be empty, and then no draw is added.
    if (clipped && distances.size() == draw.vertices.size()) draw.vertices = ClipTriangles(draw.vertices, distances);
    if (!draw.vertices.empty()) record.draws.push_back(std::move(draw));
}

// Builds the whole file in memory, writes it beside the target as .part and renames it, so a write
// that fails leaves an existing file at path alone.
bool WriteDrawRecord(const std::string& path, const FrameDrawRecord& record) {
    std::vector<uint8_t> out;
    PutU32(out, kMagic);
    PutU32(out, kVersion);
    PutU32(out, record.width);
    PutU32(out, record.height);
    PutU32(out, uint32_t(record.textures.size()));
    for (const RecordedTexture& t : record.textures) {
        PutU32(out, t.width);
        PutU32(out, t.height);
        PutU32(out, t.format);
    }
    PutU32(out, uint32_t(record.draws.size()));
    for (const RecordedDraw& d : record.draws) {
        PutU32(out, d.texture);
        PutU32(out, (d.blended ? 1u : 0u) | (d.intoTexture ? 2u : 0u));
        PutU32(out, d.pass);
        PutU32(out, d.targetWidth);
        PutU32(out, d.targetHeight);
        PutU32(out, uint32_t(d.vertices.size()));
        for (const RecordedVertex& v : d.vertices) {
            for (float f : {v.x, v.y, v.z, v.w, v.u, v.v}) PutF32(out, f);
            PutU32(out, v.colour);
        }
    }
    const std::string part = path + ".part";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        if (!file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()))) return false;
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    return !error;
}

// False with the reason in why. A file that cannot be opened leaves record as it was; later
// failures leave it empty or partly filled, so use it only after true.
bool ReadDrawRecord(const std::string& path, FrameDrawRecord& record, std::string& why) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return why = "cannot open " + path, false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Reader r{bytes};
    uint32_t magic = 0, version = 0, count = 0;
    record = FrameDrawRecord{};
    if (!r.U32(magic) || magic != kMagic || !r.U32(version) || version != kVersion) return why = "not a draw record", false;
    // Texture entries take 12 bytes, so the count is checked against the bytes left before resize
    // can allocate for it.
    if (!r.U32(record.width) || !r.U32(record.height) || !r.U32(count) || count > r.Left() / 12)
        return why = "a short or bad header", false;
    record.textures.resize(count);
    for (RecordedTexture& t : record.textures)
        if (!r.U32(t.width) || !r.U32(t.height) || !r.U32(t.format)) return why = "a short texture list", false;
    if (!r.U32(count) || count > r.Left() / 24) return why = "a bad draw count", false;
    record.draws.resize(count);
    for (RecordedDraw& d : record.draws) {
        uint32_t flags = 0, vertices = 0;
        if (!r.U32(d.texture) || !r.U32(flags) || !r.U32(d.pass) || !r.U32(d.targetWidth) || !r.U32(d.targetHeight) ||
            !r.U32(vertices))
            return why = "a short draw", false;
        if (d.pass >= kDrawPasses) return why = "a draw's pass is not one", false;
        if (d.texture != RecordedDraw::kNoTexture && d.texture >= record.textures.size()) return why = "a draw's texture is not listed", false;
        // Vertices come in whole triangles of 28-byte entries: with 84 bytes left, 3 fit and 6 do
        // not.
        if (vertices % 3 != 0 || vertices > r.Left() / kVertexBytes) return why = "a draw's vertex count does not fit", false;
        d.blended = flags & 1u;
        d.intoTexture = flags & 2u;
        d.vertices.resize(vertices);
        for (RecordedVertex& v : d.vertices)
            if (!r.F32(v.x) || !r.F32(v.y) || !r.F32(v.z) || !r.F32(v.w) || !r.F32(v.u) || !r.F32(v.v) || !r.U32(v.colour))
                return why = "a short vertex", false;
    }
    // Left-over bytes mean the counts and the data disagree, so the file is refused.
    if (r.Left() != 0) return why = "bytes after the record", false;
    return true;
}

}  // namespace gfx
