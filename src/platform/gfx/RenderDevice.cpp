/*
 * Keeps the state, resources and drawing rules of a Direct3D 9 style device on the CPU and leaves
 * the real work to virtual calls such as OpenApi, BuildDevice, Clear and Draw. Init comes first,
 * then SetWindow and CreateDevice; resources can be made once a device exists. Setters store
 * values, and a draw call checks the bound buffers, gathers pointers into a DrawCall and hands it
 * on. Between BeginSignature and EndSignature draws are hashed instead of drawn, so that two
 * frames can be compared. A held clear waits until a draw, a target change or another clear needs
 * it done. Version numbers on textures tell cached answers about their texels when to start
 * afresh.
 */
#include "platform/gfx/RenderDevice.h"

#include "platform/gfx/CountedRef.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace gfx {

// Block-compressed and unknown formats answer 0, which callers must handle: LevelBytes raises it
// to 1, ColorFill refuses the surface.
uint32_t fmt::BytesPerPixel(uint32_t format) {
    switch (format) {
    case A8R8G8B8: case X8R8G8B8: case A8B8G8R8: case X8B8G8R8: return 4;
    case R8G8B8: return 3;
    case R5G6B5: case X1R5G5B5: case A1R5G5B5: case A4R4G4B4: case X4R4G4B4: case A8R3G3B2: case D16: return 2;
    case R3G3B2: case A8: return 1;
    case D24S8: case D24X8: return 4;
    default: return 0;
    }
}

// Answers string literals, never null, so the result can go straight into a message and is not to
// be freed.
const char* fmt::Name(uint32_t format) {
    switch (format) {
    case R8G8B8: return "R8G8B8";
    case A8R8G8B8: return "A8R8G8B8";
    case X8R8G8B8: return "X8R8G8B8";
    case R5G6B5: return "R5G6B5";
    case X1R5G5B5: return "X1R5G5B5";
    case A1R5G5B5: return "A1R5G5B5";
    case A4R4G4B4: return "A4R4G4B4";
    case R3G3B2: return "R3G3B2";
    case A8: return "A8";
    case A8R3G3B2: return "A8R3G3B2";
    case X4R4G4B4: return "X4R4G4B4";
    case D24S8: return "D24S8";
    case D24X8: return "D24X8";
    case D16: return "D16";
    case DXT1: return "DXT1";
    case DXT2: return "DXT2";
    case DXT3: return "DXT3";
    case DXT5: return "DXT5";
    default: return "UNKNOWN";
    }
}

// Adds up the parts the format bits name, each texture coordinate set counting as two floats. XYZ
// with normal, diffuse and one set gives 12 + 12 + 4 + 8 = 36; XYZRHW with diffuse and one set
// gives 16 + 4 + 8 = 28.
uint32_t fvf::Stride(uint32_t format) {
    uint32_t size = 0;
    switch (format & PositionMask) {
    case XYZ: size += 12; break;
    case XYZRHW: size += 16; break;
    default: break;
    }
    if (format & Normal) size += 12;
    if (format & Diffuse) size += 4;
    if (format & Specular) size += 4;
    size += ((format & TexCountMask) >> TexCountShift) * 8;
    return size;
}

// ---- resources ----

Result VertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    if (!data) return result::InvalidCall;
    *data = nullptr;
    // Offset and flags are noted before the checks, so they tell of the last request even when it
    // was refused.
    m_lastOffset = offset;
    m_lastFlags = flags;
    // Works once: the mark is taken back as it makes this lock fail, and the next lock is judged
    // normally.
    if (m_failNextLock) {
        m_failNextLock = false;
        return result::InvalidCall;
    }
    // The offset is tested before the subtractions below, which are unsigned and would wrap for an
    // offset past the end.
    if (m_locked || offset > m_length) return result::InvalidCall;
    // Size 0 means the rest of the buffer. With length 100 and offset 40 it becomes 60, while an
    // explicit 61 is refused.
    if (size == 0) size = m_length - offset;
    if (size > m_length - offset) return result::InvalidCall;
    m_locked = true;
    *data = m_data.Bytes(m_length) + offset;
    return result::Ok;
}

Result VertexBuffer::Unlock() {
    if (!m_locked) return result::InvalidCall;
    m_locked = false;
    // The version moves with each completed lock, whatever flags the lock was given.
    ++m_version;
    return result::Ok;
}

// Follows the rules of VertexBuffer::Lock: one lock at a time, size 0 for the rest, the range
// inside the buffer, and *data null whenever the lock is refused.
Result IndexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    if (!data) return result::InvalidCall;
    *data = nullptr;
    m_lastOffset = offset;
    m_lastFlags = flags;
    if (m_failNextLock) {
        m_failNextLock = false;
        return result::InvalidCall;
    }
    if (m_locked || offset > m_length) return result::InvalidCall;
    if (size == 0) size = m_length - offset;
    if (size > m_length - offset) return result::InvalidCall;
    m_locked = true;
    *data = m_data.Bytes(m_length) + offset;
    return result::Ok;
}

// Ends the one open lock and refuses when there is none. Unlike the vertex buffer's unlock it
// moves no version.
Result IndexBuffer::Unlock() {
    if (!m_locked) return result::InvalidCall;
    m_locked = false;
    return result::Ok;
}

// Gives the bytes of one level and, through pitch, those of a row. Compressed formats count rows
// of 4 x 4 blocks, rounded up: 10 x 6 in DXT1 is 3 x 2 blocks, a pitch of 24 and 48 bytes. Even a
// 1 x 1 level takes a whole block.
static uint32_t LevelBytes(uint32_t format, uint32_t w, uint32_t h, uint32_t& pitch) {
    if (format == fmt::DXT1 || format == fmt::DXT2 || format == fmt::DXT3 || format == fmt::DXT5) {
        uint32_t blockBytes = format == fmt::DXT1 ? 8 : 16;
        uint32_t bw = std::max(1u, (w + 3) / 4), bh = std::max(1u, (h + 3) / 4);
        pitch = bw * blockBytes;
        return pitch * bh;
    }
    // A format without a known size counts as one byte per texel, so the level is not empty.
    pitch = w * std::max(1u, fmt::BytesPerPixel(format));
    return pitch * h;
}

Texture::Texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format)
    : m_width(width), m_height(height), m_usage(usage), m_format(format) {
    uint32_t full = 1;
    // Counts the levels down to 1 x 1 by halving the longer side: 256 x 64 has 9.
    for (uint32_t s = std::max(width, height); s > 1; s >>= 1) ++full;
    // Zero asks for the full chain, and a larger number than the chain has is cut to it.
    if (levels == 0 || levels > full) levels = full;
    uint32_t w = width, h = height;
    for (uint32_t i = 0; i < levels; ++i) {
        Level l;
        l.width = w;
        l.height = h;
        l.byteCount = LevelBytes(format, w, h, l.pitch);
        // A render target gets its size recorded but no memory; Bytes allocates it if someone asks
        // for the contents.
        if (!(usage & usage::RenderTarget)) l.bytes.resize(l.byteCount);
        m_levels.push_back(std::move(l));
        // The sides halve separately and stop at 1, so 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x
        // 1.
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
}

Texture* Texture::NewVolume(uint32_t width, uint32_t height, uint32_t depth, uint32_t format) {
    auto* t = new Texture(width, height, 1, 0, format);
    t->m_depth = depth;
    t->m_volume = true;
    // The constructor sized one slice; here the level grows to hold them all, one after another. A
    // 4 x 4 x 4 volume of four-byte texels has pitch 16 and 16 x 4 x 4 = 256 bytes. The product is
    // taken in size_t so that it is not cut to 32 bits.
    t->m_levels[0].byteCount = size_t(t->m_levels[0].pitch) * height * depth;
    t->m_levels[0].bytes.resize(t->m_levels[0].byteCount);
    return t;
}

// Stores the six faces as six slices of a volume, then swaps the marks so that a texture is never
// both volume and cube.
Texture* Texture::NewCube(uint32_t size, uint32_t format) {
    Texture* t = NewVolume(size, size, 6, format);
    t->m_volume = false;
    t->m_cube = true;
    return t;
}

// Atomic because the releaser may be set on one thread while a resource is destroyed on another.
static std::atomic<BackendNameReleaser> s_releaser{nullptr};
void SetBackendNameReleaser(BackendNameReleaser releaser) { s_releaser = releaser; }
void ReleaseBackendName(uint32_t name, uint32_t kind) {
    // The pointer is loaded once, so a change between the test and the call cannot turn it null.
    // Without a releaser the name is simply forgotten.
    if (BackendNameReleaser r = s_releaser.load()) r(name, kind);
}

Texture::~Texture() {
    // Name 0 means the backend holds nothing for this texture.
    if (backendName) ReleaseBackendName(backendName, 0);
    for (Level& l : m_levels)
        if (l.surface) l.surface->Release();
}

static std::atomic<bool> s_driverMemoryRequested{false};
void RequestDriverMemoryReturn() { s_driverMemoryRequested = true; }
// Reads and clears in one step: several requests before a take count as one, and a single taker
// sees it.
bool TakeDriverMemoryRequest() { return s_driverMemoryRequested.exchange(false); }

// Reads a level back from the backend after DropBytes. While it is null, Bytes fills a dropped
// level with zeros and TopLevelBytes answers null.
static std::atomic<BackendTextureReader> s_textureReader{nullptr};
void SetBackendTextureReader(BackendTextureReader reader) { s_textureReader = reader; }

void Texture::DropBytes() {
    for (Level& l : m_levels) {
        // A locked level is passed over because its lock handed out a pointer into these bytes. An
        // empty one has nothing to give up and must not be marked as dropped, or a later read
        // would ask the backend for it.
        if (l.locked || l.bytes.empty()) continue;
        // Swapping with a temporary gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(l.bytes);
        l.dropped = true;
    }
}

// Makes sure the level has its bytes, allocating them or fetching them from the backend, and keeps
// them from then on. TopLevelBytes is the way to look without keeping them.
std::vector<uint8_t>& Texture::Bytes(uint32_t level) const {
    const Level& l = m_levels[level];
    if (l.bytes.size() != l.byteCount) l.bytes.resize(l.byteCount);
    if (l.dropped) {
        // The mark goes before the read and stays gone if it fails: the level then holds zeros and
        // no second read is tried.
        l.dropped = false;
        BackendTextureReader reader = s_textureReader.load();
        if (!reader || !reader(*this, level, l.bytes.data(), l.bytes.size()))
            std::fill(l.bytes.begin(), l.bytes.end(), uint8_t(0));
    }
    return l.bytes;
}

// The top level's bytes; a level the backend alone holds is read into the scratch copy (the texture
// keeps no bytes for it). Null when they cannot be had.
const std::vector<uint8_t>* Texture::TopLevelBytes(std::vector<uint8_t>& scratch) const {
    const Level& l = m_levels[0];
    const std::vector<uint8_t>* bytes = &l.bytes;
    if (l.dropped) {
        BackendTextureReader reader = s_textureReader.load();
        // The level stays marked as dropped, so the copy lives only as long as the caller's
        // scratch vector.
        scratch.resize(l.byteCount);
        if (!reader || !reader(*this, 0, scratch.data(), scratch.size())) return nullptr;
        bytes = &scratch;
    }
    // A render target that was never asked for its bytes has none, and so answers null here.
    return bytes->size() < l.byteCount ? nullptr : bytes;
}

// Whether the texel at this index of a level with alpha (A8R8G8B8, A1R5G5B5 or A4R4G4B4) is opaque.
bool Texture::TexelOpaque(const uint8_t* b, size_t texel) const {
    // The four bytes lie in the order blue, green, red, alpha. In the 16-bit formats alpha is the
    // top bit or the top four bits, which must all be set: the A4R4G4B4 texel 0xE123 gives 0xE000
    // under the mask and is not opaque.
    if (m_format == fmt::A8R8G8B8) return b[texel * 4 + 3] == 0xFF;
    const uint16_t full = m_format == fmt::A1R5G5B5 ? 0x8000 : 0xF000;
    return (uint16_t(b[texel * 2] | b[texel * 2 + 1] << 8) & full) == full;
}

// Answers from the top level alone and remembers the answer until the version moves. False means
// either a translucent texel or that nothing could be learnt, so a caller may rely only on true.
bool Texture::IsOpaque() const {
    if (m_opaqueVersion == m_version) return m_opaque;
    // Version and answer are set before the early returns, so a failed read is remembered as false
    // and not repeated for this version.
    m_opaqueVersion = m_version;
    m_opaque = false;
    if (m_levels.empty() || m_volume || m_cube || (m_usage & usage::RenderTarget)) return false;
    switch (m_format) {
    // Without an alpha channel no texel needs reading.
    case fmt::X8R8G8B8: case fmt::R5G6B5: case fmt::X1R5G5B5: case fmt::X4R4G4B4: return m_opaque = true;
    case fmt::A8R8G8B8: case fmt::A1R5G5B5: case fmt::A4R4G4B4: break;
    default: return false;
    }
    std::vector<uint8_t> scratch;
    const std::vector<uint8_t>* bytes = TopLevelBytes(scratch);
    if (!bytes) return false;
    const Level& l = m_levels[0];
    const size_t texels = l.byteCount / (m_format == fmt::A8R8G8B8 ? 4 : 2);
    bool opaque = true;
    // Stops at the first texel that is not opaque.
    for (size_t i = 0; i < texels && opaque; ++i) opaque = TexelOpaque(bytes->data(), i);
    return m_opaque = opaque;
}

// The rectangle is half open, x0 to x1 - 1 and y0 to y1 - 1. An empty one, or one reaching outside
// the top level, answers false.
bool Texture::IsOpaqueIn(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
    if (m_levels.empty() || x0 >= x1 || y0 >= y1 || x1 > m_width || y1 > m_height) return false;
    // Covers the formats without alpha and saves building the bit map when the whole texture is
    // opaque.
    if (IsOpaque()) return true;
    if (m_format != fmt::A8R8G8B8 && m_format != fmt::A1R5G5B5 && m_format != fmt::A4R4G4B4) return false;
    if (m_volume || m_cube || (m_usage & usage::RenderTarget)) return false;
    // One bit per texel, with each row starting on a new 64-bit word: a width of 100 takes 2
    // words.
    const size_t words = (size_t(m_width) + 63) / 64;
    if (m_opaqueTexelsVersion != m_version) {
        // As in IsOpaque the version is noted first. If the build below gives up, the empty bit
        // map makes later calls answer false without another read.
        m_opaqueTexelsVersion = m_version;
        m_opaqueTexels.clear();
        std::vector<uint8_t> scratch;
        const std::vector<uint8_t>* bytes = TopLevelBytes(scratch);
        const Level& l = m_levels[0];
        const uint32_t texelBytes = m_format == fmt::A8R8G8B8 ? 4 : 2;
        // The texel index y * m_width + x holds only when rows have no padding.
        if (!bytes || l.pitch != m_width * texelBytes) return false;
        m_opaqueTexels.assign(words * m_height, 0);
        for (uint32_t y = 0; y < m_height; ++y)
            for (uint32_t x = 0; x < m_width; ++x)
                if (TexelOpaque(bytes->data(), size_t(y) * m_width + x))
                    m_opaqueTexels[y * words + x / 64] |= uint64_t(1) << (x % 64);
    }
    if (m_opaqueTexels.empty()) return false;
    for (uint32_t y = y0; y < y1; ++y) {
        const uint64_t* row = &m_opaqueTexels[y * words];
        for (uint32_t x = x0; x < x1;) {
            // Goes word by word instead of texel by texel. From 60 to 130 it tests 4 bits of the
            // first word, 64 of the second and 2 of the third.
            const uint32_t bit = x % 64, n = std::min(64 - bit, x1 - x);
            // A shift by 64 is undefined in C++, so a full word gets its mask separately.
            const uint64_t mask = (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << bit;
            if ((row[x / 64] & mask) != mask) return false;
            x += n;
        }
    }
    return true;
}

// True when the texels of all levels, not just the top one, share a colour, so that any mip level
// gives the same result. The answer is kept until the version moves, and argb is written only on
// true.
bool Texture::IsOneColour(uint32_t& argb) const {
    if (m_oneColourVersion != m_version) {
        // Set before the early returns below, so a texture that cannot be judged stays false until
        // its version moves.
        m_oneColourVersion = m_version;
        m_oneColour = false;
        const bool noAlpha = m_format == fmt::X8R8G8B8;
        if (m_levels.empty() || m_volume || m_cube || (m_usage & usage::RenderTarget) ||
            (m_format != fmt::A8R8G8B8 && !noAlpha))
            return false;
        // The unused byte of X8R8G8B8 is left out of the comparison and set to 0xFF at the end:
        // 0x12FF0000 and 0x00FF0000 count as the same colour, handed back as 0xFFFF0000.
        const uint32_t mask = noAlpha ? 0x00FFFFFFu : 0xFFFFFFFFu;
        bool first = true, same = true;
        for (uint32_t level = 0; level < m_levels.size() && same; ++level) {
            const Level& l = m_levels[level];
            // A level the backend alone holds is read into a scratch copy, as for IsOpaque.
            std::vector<uint8_t> scratch;
            const std::vector<uint8_t>* bytes = &l.bytes;
            if (l.dropped) {
                BackendTextureReader reader = s_textureReader.load();
                scratch.resize(l.byteCount);
                if (!reader || !reader(*this, level, scratch.data(), scratch.size())) return false;
                bytes = &scratch;
            }
            if (bytes->size() < l.byteCount || l.byteCount < 4) return false;
            const uint8_t* b = bytes->data();
            // Rows may be padded: only each row's texels count.
            const size_t rowBytes = size_t(l.width) * 4;
            for (uint32_t y = 0; y < l.height && same; ++y) {
                const uint8_t* row = b + size_t(y) * l.pitch;
                if (size_t(row - b) + rowBytes > l.byteCount) return false;
                for (size_t x = 0; x < rowBytes && same; x += 4) {
                    const uint32_t texel = (uint32_t(row[x]) | uint32_t(row[x + 1]) << 8 | uint32_t(row[x + 2]) << 16 |
                                            uint32_t(row[x + 3]) << 24) & mask;
                    // The first texel read becomes the colour the others are measured against.
                    if (first) m_colour = texel, first = false;
                    same = texel == m_colour;
                }
            }
        }
        // The second condition demands that at least one texel was read.
        m_oneColour = same && !first;
        if (noAlpha) m_colour |= 0xFF000000u;
    }
    if (m_oneColour) argb = m_colour;
    return m_oneColour;
}

// Allows one lock per level at a time. The pointer leads into the level's own bytes and holds
// until UnlockRect; DropBytes leaves a locked level alone.
Result Texture::LockRect(uint32_t level, LockedRect& out, uint32_t flags) {
    if (level >= m_levels.size() || m_levels[level].locked) return result::InvalidCall;
    if (flags & lock::Discard) m_levels[level].dropped = false;  // written anew: nothing to read back
    m_levels[level].locked = true;
    // Kept because UnlockRect is not told the flags and must know whether the texels may have
    // changed.
    m_levels[level].readOnly = (flags & lock::ReadOnly) != 0;
    out.pitch = static_cast<int32_t>(m_levels[level].pitch);
    out.bits = Bytes(level).data();
    return result::Ok;
}

Result Texture::UnlockRect(uint32_t level) {
    if (level >= m_levels.size() || !m_levels[level].locked) return result::InvalidCall;
    m_levels[level].locked = false;
    // A read leaves the backend's copy current: no new upload.
    if (!m_levels[level].readOnly) ++m_version;
    return result::Ok;
}

uint32_t Texture::SetLOD(uint32_t level) {
    uint32_t previous = m_lod;
    // A level past the end is cut to the last one: with 9 levels, 20 becomes 8. The previous value
    // is returned so the caller can restore it.
    m_lod = std::min<uint32_t>(level, Levels() ? Levels() - 1 : 0);
    return previous;
}

Result Texture::GetSurfaceLevel(uint32_t level, Surface** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    // A volume's slices are no surfaces.
    if (level >= m_levels.size() || m_volume || m_cube) return result::InvalidCall;
    Level& l = m_levels[level];
    // Made at the first request and then kept by the level until the texture is destroyed. Later
    // requests get the same object, so surfaces can be compared by address, as LevelOf does.
    if (!l.surface) l.surface = new Surface(l.width, l.height, m_format, m_usage, this);
    // This reference is the caller's, who must Release it.
    l.surface->AddRef();
    *out = l.surface;
    return result::Ok;
}

// ---- framework ----

RenderDevice::RenderDevice() { ResetStateDefaults(); }

// Puts the state a new or reset device starts with in place. It reads the back buffer's size from
// m_settings, so those must be up to date before the call.
void RenderDevice::ResetStateDefaults() {
    std::memset(m_rs, 0, sizeof m_rs);
    m_rs[rs::ZEnable] = 1;
    m_rs[rs::FillMode] = 3;
    m_rs[rs::ShadeMode] = 2;
    m_rs[rs::ZWriteEnable] = 1;
    m_rs[rs::SrcBlend] = blend::One;
    m_rs[rs::DestBlend] = blend::Zero;
    m_rs[rs::CullMode] = cull::CCW;
    m_rs[rs::ZFunc] = cmp::LessEqual;
    m_rs[rs::AlphaFunc] = cmp::Always;
    // Render states are 32-bit integers, so the fog values are stored as the bit patterns of
    // floats; 1.0f is 0x3F800000.
    m_rs[rs::FogStart] = FloatBits(0.0f);
    m_rs[rs::FogEnd] = FloatBits(1.0f);
    m_rs[rs::FogDensity] = FloatBits(1.0f);
    m_rs[rs::Lighting] = 1;
    m_rs[rs::ColorVertex] = 1;
    m_rs[rs::TextureFactor] = 0xFFFFFFFFu;
    m_rs[rs::MultisampleAntialias] = 1;
    m_rs[rs::BlendOp] = 1;
    std::memset(m_tss, 0, sizeof m_tss);
    std::memset(m_samp, 0, sizeof m_samp);
    for (uint32_t s = 0; s < kMaxStages; ++s) {
        // Only the first stage works at the start; the others stay off until a caller sets them.
        m_tss[s][tss::ColorOp] = s == 0 ? tss::OpModulate : tss::OpDisable;
        m_tss[s][tss::ColorArg1] = tss::ArgTexture;
        m_tss[s][tss::ColorArg2] = tss::ArgCurrent;
        m_tss[s][tss::AlphaOp] = s == 0 ? tss::OpSelectArg1 : tss::OpDisable;
        m_tss[s][tss::AlphaArg1] = tss::ArgTexture;
        m_tss[s][tss::AlphaArg2] = tss::ArgCurrent;
        // Stage s reads the coordinate set with its own number.
        m_tss[s][tss::TexCoordIndex] = s;
        m_samp[s][samp::AddressU] = samp::AddressWrap;
        m_samp[s][samp::AddressV] = samp::AddressWrap;
        m_samp[s][samp::AddressW] = samp::AddressWrap;
        m_samp[s][samp::MagFilter] = samp::FilterPoint;
        m_samp[s][samp::MinFilter] = samp::FilterPoint;
        m_samp[s][samp::MipFilter] = samp::FilterNone;
        // Unbinds whatever the stage held, so no texture stays bound across a reset.
        AssignCounted<Texture>(m_textures[s], nullptr);
    }
    m_world = m_view = m_proj = m_texture0 = Matrix4::Identity();
    for (uint32_t i = 0; i < kMaxLights; ++i) {
        m_lights[i] = Light{};
        m_lightOn[i] = false;
    }
    m_material = Material{};
    m_fvf = 0;
    AssignCounted<VertexBuffer>(m_stream, nullptr);
    AssignCounted<IndexBuffer>(m_indices, nullptr);
    AssignCounted<Surface>(m_target, nullptr);
    AssignCounted<Surface>(m_depth, nullptr);
    m_viewport = Viewport{0, 0, m_settings.pp.backBufferWidth, m_settings.pp.backBufferHeight, 0.0f, 1.0f};
}

Result RenderDevice::Init() {
    // A second call after a success does nothing; after a failure the interface is tried again.
    if (m_apiOpen) return result::Ok;
    Result r = OpenApi();
    if (Succeeded(r))
        m_apiOpen = true;
    else
        std::fprintf(stderr, "render device: the graphics interface could not be opened\n");
    return r;
}

Result RenderDevice::SetWindow(void* focus, void* fullScreenWindow, void* windowedWindow) {
    if (!m_apiOpen) return result::InvalidCall;
    // The windowed window is preferred, then the full-screen one, then the focus window.
    void* window = windowedWindow ? windowedWindow : (fullScreenWindow ? fullScreenWindow : focus);
    if (!window) {
        // The engine ends the process after this; say why, since a headless run has no box to show.
        std::fprintf(stderr, "render device: no window to draw into (is a display available?)\n");
        return result::InvalidCall;
    }
    Result r = AttachWindow(window);
    // Remembered only once attached. It later fills a device window that the settings leave null.
    if (Succeeded(r)) m_window = window;
    return r;
}

// Fills in the settings from the desktop and the caller's wishes, lets acceptable choose a format
// and modify look at the result, then builds. It answers NotAvailable when either of them refuses.
Result RenderDevice::CreateDevice(uint32_t adapter, bool windowed, uint32_t width, uint32_t height,
                                  IsDeviceAcceptableFn acceptable, ModifyDeviceSettingsFn modify, void* user) {
    if (!m_apiOpen) return result::NoDirect3D;
    const AdapterInfo& info = Adapter();
    DeviceSettings s;
    s.adapterOrdinal = adapter;
    s.deviceType = devtype::Hal;
    s.adapterFormat = windowed ? info.desktop.format : fmt::X8R8G8B8;
    // A display format has no alpha, so a desktop reported with it is treated as X8R8G8B8.
    if (s.adapterFormat == fmt::A8R8G8B8) s.adapterFormat = fmt::X8R8G8B8;
    s.pp.windowed = windowed;
    // A zero width or height is replaced by the desktop's, each on its own.
    s.pp.backBufferWidth = width ? width : info.desktop.width;
    s.pp.backBufferHeight = height ? height : info.desktop.height;
    s.pp.deviceWindow = m_window;
    s.pp.fullScreenRefreshRate = windowed ? 0 : info.desktop.refreshRate;
    Caps caps = AdapterCaps(s.deviceType);

    // The desktop's own format first, then the other colour depth.
    const uint32_t candidates[] = {s.adapterFormat, s.adapterFormat == fmt::R5G6B5 ? fmt::X8R8G8B8 : fmt::R5G6B5};
    bool found = false;
    for (uint32_t f : candidates) {
        // Without an acceptable callback the first candidate is taken. Adapter and back buffer
        // formats are always offered as the same format.
        if (acceptable && !acceptable(caps, f, f, windowed, *this, user)) continue;
        s.adapterFormat = f;
        s.pp.backBufferFormat = f;
        found = true;
        break;
    }
    if (!found) return result::NotAvailable;
    // A 32-bit colour format gets 24 bits of depth with stencil, a 16-bit one gets D16.
    s.pp.autoDepthStencilFormat = fmt::BytesPerPixel(s.adapterFormat) == 4 ? fmt::D24S8 : fmt::D16;
    s.behaviorFlags = (caps.devCaps & caps::DevHwTransformAndLight) ? create::HardwareVertexProcessing
                                                                    : create::SoftwareVertexProcessing;
    // Runs when the other fields are filled, so it sees complete settings.
    if (modify && !modify(s, caps, user)) return result::NotAvailable;
    return CreateDeviceFromSettings(s, false);
}

Result RenderDevice::CreateDeviceFromSettings(const DeviceSettings& settings, bool) {
    if (!m_apiOpen) return result::NoDirect3D;
    DeviceSettings s = settings;
    // Filled in on the copy; the caller's settings stay as they were.
    if (!s.pp.deviceWindow) s.pp.deviceWindow = m_window;
    Result r = BuildDevice(s);
    if (Failed(r)) return r;
    // Stored only after the build succeeded, and before ResetStateDefaults, which takes the
    // viewport's size from them.
    m_settings = s;
    m_caps = AdapterCaps(s.deviceType);
    // Set before the callback below, which can then create resources; the create calls refuse
    // while it is false.
    m_hasDevice = true;
    ResetStateDefaults();
    OnStateChanged();
    if (m_created) {
        Result cr = m_created(*this, m_createdUser);
        // The callback's failure is passed on, but the device stays and is taken down by Shutdown.
        if (Failed(cr)) return cr;
    }
    return result::Ok;
}

void RenderDevice::Shutdown() {
    // Textures, buffers and surfaces are unbound while the device still exists. The flag makes a
    // second Shutdown skip DestroyDevice.
    ResetStateDefaults();
    if (m_hasDevice) DestroyDevice();
    m_hasDevice = false;
}

// ---- state ----

Result RenderDevice::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= rs::Count) return result::InvalidCall;
    m_rs[state] = value;
    // Called after the value is stored, so an override reads the new state.
    OnStateChanged();
    return result::Ok;
}

Result RenderDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    if (stage >= kMaxStages || state >= tss::Count) return result::InvalidCall;
    m_tss[stage][state] = value;
    return result::Ok;
}

uint32_t RenderDevice::GetTextureStageState(uint32_t stage, uint32_t state) const {
    // Answers 0 for a stage or state out of range, which cannot be told from a stored 0.
    return stage < kMaxStages && state < tss::Count ? m_tss[stage][state] : 0;
}

Result RenderDevice::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) {
    if (sampler >= kMaxStages || state >= samp::Count) return result::InvalidCall;
    m_samp[sampler][state] = value;
    return result::Ok;
}

uint32_t RenderDevice::GetSamplerState(uint32_t sampler, uint32_t state) const {
    return sampler < kMaxStages && state < samp::Count ? m_samp[sampler][state] : 0;
}

Result RenderDevice::SetTransform(uint32_t slot, const Matrix4& m) {
    // Slots after World up to the palette's end are the blend matrices: World + 3 goes to entry 3.
    if (slot > ts::World && slot < ts::WorldMatrix(kMaxPalette)) {
        m_palette[slot - ts::World] = m;
        return result::Ok;
    }
    switch (slot) {
    // The world matrix is also entry 0 of the palette, so both copies are written together.
    case ts::World: m_world = m; m_palette[0] = m; break;
    case ts::View: m_view = m; break;
    case ts::Projection: m_proj = m; break;
    case ts::Texture0: m_texture0 = m; break;
    default: return result::InvalidCall;
    }
    return result::Ok;
}

Result RenderDevice::GetTransform(uint32_t slot, Matrix4& out) const {
    // A pure device does not hand its state back. On others the four plain slots can be read,
    // while palette entries past the first answer InvalidCall.
    if (m_settings.behaviorFlags & create::PureDevice) return result::InvalidCall;
    switch (slot) {
    case ts::World: out = m_world; break;
    case ts::View: out = m_view; break;
    case ts::Projection: out = m_proj; break;
    case ts::Texture0: out = m_texture0; break;
    default: return result::InvalidCall;
    }
    return result::Ok;
}

Result RenderDevice::SetLight(uint32_t index, const Light& light) {
    if (index >= kMaxLights) return result::InvalidCall;
    m_lights[index] = light;
    return result::Ok;
}

Result RenderDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    if (index >= kMaxClipPlanes || !plane) return result::InvalidCall;
    for (int i = 0; i < 4; ++i) m_clipPlanes[index][i] = plane[i];
    OnStateChanged();
    return result::Ok;
}

Result RenderDevice::LightEnable(uint32_t index, bool enable) {
    if (index >= kMaxLights) return result::InvalidCall;
    m_lightOn[index] = enable;
    return result::Ok;
}

Result RenderDevice::SetMaterial(const Material& material) {
    m_material = material;
    return result::Ok;
}

Result RenderDevice::SetViewport(const Viewport& vp) {
    m_viewport = vp;
    OnStateChanged();
    return result::Ok;
}

Result RenderDevice::SetFVF(uint32_t format) {
    m_fvf = format;
    // A vertex format and a declaration exclude each other: setting the format drops the
    // declaration, and a non-empty declaration sets the format to 0.
    m_declCount = 0;
    return result::Ok;
}

// Every element of the declaration lies inside one vertex of the stride.
bool RenderDevice::DeclarationFits(uint32_t stride) const {
    // Byte sizes by element type; type 0 and types past the table are refused. A 12-byte element
    // at offset 24 needs 36 bytes and so does not fit a stride of 32. Without a declaration there
    // is nothing to check and the answer is true.
    static const uint32_t sizes[] = {0, 8, 12, 16, 4, 4};
    for (uint32_t i = 0; i < m_declCount; ++i) {
        const VertexElement& e = m_decl[i];
        if (e.type == 0 || e.type >= std::size(sizes) || e.offset + sizes[e.type] > stride) return false;
    }
    return true;
}

Result RenderDevice::SetVertexDeclaration(const VertexElement* elements, uint32_t count) {
    if (count > kMaxDeclElements || (count > 0 && !elements)) return result::InvalidCall;
    // The elements are copied, so the caller's array may go away after the call. A count of 0
    // drops the declaration and leaves the vertex format as it was.
    for (uint32_t i = 0; i < count; ++i) m_decl[i] = elements[i];
    m_declCount = count;
    if (count > 0) m_fvf = 0;
    return result::Ok;
}

Result RenderDevice::SetTexture(uint32_t stage, Texture* texture) {
    if (stage >= kMaxStages) return result::InvalidCall;
    AssignCounted(m_textures[stage], texture);
    return result::Ok;
}

// ---- resources ----

Result RenderDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t, VertexBuffer** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    if (!m_hasDevice || length == 0) return result::InvalidCall;
    // The backend's say comes after the argument checks and before the buffer is made, so a
    // scripted failure leaves *out null and nothing to free.
    if (Result scripted = OnCreateBuffer(false, length, usage); Failed(scripted)) return scripted;
    *out = new VertexBuffer(length, usage, format);
    return result::Ok;
}

Result RenderDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t, IndexBuffer** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    // The format decides how wide the draw reads an index, so only the two known widths are let
    // in.
    if (!m_hasDevice || length == 0 || (format != fmt::Index16 && format != fmt::Index32)) return result::InvalidCall;
    if (Result scripted = OnCreateBuffer(true, length, usage); Failed(scripted)) return scripted;
    *out = new IndexBuffer(length, usage, format);
    return result::Ok;
}

Result RenderDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                   uint32_t format, uint32_t, Texture** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    if (!m_hasDevice || width == 0 || height == 0) return result::InvalidCall;
    // Of the usage bits only the render-target one matters to the format question; the rest are
    // masked off.
    if (!CheckDeviceFormat(0, m_settings.deviceType, m_settings.adapterFormat, usage & usage::RenderTarget,
                           rtype::Texture, format))
        return result::NotAvailable;
    if (Result scripted = OnCreateTexture(width, height, levels, usage, format); Failed(scripted)) return scripted;
    *out = new Texture(width, height, (usage & usage::RenderTarget) ? 1 : levels, usage, format);
    // A render target has a single level, whatever was asked for, and its surface is announced to
    // the backend at once.
    if (usage & usage::RenderTarget) {
        Surface* s = nullptr;
        (*out)->GetSurfaceLevel(0, &s);
        OnSurfaceCreated(s);
        // Gives back the reference from GetSurfaceLevel; the texture's level keeps the surface
        // alive.
        s->Release();
    }
    return result::Ok;
}

Result RenderDevice::CreateCubeTexture(uint32_t size, uint32_t format, Texture** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    if (!m_hasDevice || size == 0) return result::InvalidCall;
    if (format != fmt::A8R8G8B8 && format != fmt::X8R8G8B8) return result::InvalidCall;
    if (!(m_caps.textureCaps & texcaps::CubeMap)) return result::NotAvailable;
    // At most 16777216 texels over the six faces, 64 MB at four bytes each: size 1672 gives
    // 16773504 and passes, 1673 gives 16793574 and is refused.
    if (uint64_t(size) * size * 6 > (uint64_t(16) << 20)) return result::OutOfVideoMemory;
    if (Result scripted = OnCreateTexture(size, size, 1, 0, format); Failed(scripted)) return scripted;
    *out = Texture::NewCube(size, format);
    return result::Ok;
}

Result RenderDevice::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t format,
                                         Texture** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    if (!m_hasDevice || width == 0 || height == 0 || depth == 0) return result::InvalidCall;
    // Both accepted formats take four bytes per texel, which the size bound below counts on.
    if (format != fmt::A8R8G8B8 && format != fmt::X8R8G8B8) return result::InvalidCall;
    if (!(m_caps.textureCaps & texcaps::VolumeMap)) return result::NotAvailable;
    // Bounded so a file's dimensions cannot ask for more than 64 MB.
    if (uint64_t(width) * height * depth > (uint64_t(16) << 20)) return result::OutOfVideoMemory;
    if (Result scripted = OnCreateTexture(width, height, 1, 0, format); Failed(scripted)) return scripted;
    *out = Texture::NewVolume(width, height, depth, format);
    return result::Ok;
}

Result RenderDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, Surface** out) {
    if (!out) return result::InvalidCall;
    *out = nullptr;
    if (!m_hasDevice || width == 0 || height == 0) return result::InvalidCall;
    *out = new Surface(width, height, format, usage::DepthStencil, nullptr);
    // The surface belongs to no texture, so ColorFill refuses it. Its usage bit is what
    // SetDepthStencilSurface asks for.
    OnSurfaceCreated(*out);
    return result::Ok;
}

Result RenderDevice::SetRenderTarget(uint32_t index, Surface* target) {
    if (index != 0) return result::InvalidCall;
    // The held clear was meant for the target bound so far, so it must run before the switch.
    RunHeldClear();
    if (target && !(target->Usage() & usage::RenderTarget)) return result::InvalidCall;
    AssignCounted(m_target, target);
    uint32_t w = target ? target->Width() : m_settings.pp.backBufferWidth;
    uint32_t h = target ? target->Height() : m_settings.pp.backBufferHeight;
    // A new target brings a viewport over its whole area, so a caller who wants a smaller one sets
    // it afterwards. A null target means the back buffer and its size.
    m_viewport = Viewport{0, 0, w, h, 0.0f, 1.0f};
    OnStateChanged();
    return result::Ok;
}

Result RenderDevice::SetDepthStencilSurface(Surface* depth) {
    if (depth && !(depth->Usage() & usage::DepthStencil)) return result::InvalidCall;
    // As for the render target, the held clear belongs to the old depth surface. The viewport is
    // kept here.
    RunHeldClear();
    AssignCounted(m_depth, depth);
    OnStateChanged();
    return result::Ok;
}

// ---- drawing ----

uint32_t RenderDevice::VertexCount(uint32_t type, uint32_t n) {
    // Turns a primitive count into vertices: two triangles take 6 in a list but 4 in a strip or
    // fan. An unknown type gives 0, which the draw calls refuse.
    switch (type) {
    case prim::PointList: return n;
    case prim::LineList: return n * 2;
    case prim::LineStrip: return n + 1;
    case prim::TriangleList: return n * 3;
    case prim::TriangleStrip: case prim::TriangleFan: return n + 2;
    default: return 0;
    }
}

Result RenderDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    if (stream != 0) return result::InvalidCall;
    AssignCounted(m_stream, buffer);
    m_streamOffset = offset;
    // Stored unchecked; the draw calls refuse a stride of 0 and test the range when they know how
    // much is read.
    m_streamStride = stride;
    return result::Ok;
}

Result RenderDevice::SetIndices(IndexBuffer* buffer) {
    AssignCounted(m_indices, buffer);
    return result::Ok;
}

Result RenderDevice::DrawPrimitive(uint32_t type, uint32_t start, uint32_t count) {
    uint32_t verts = VertexCount(type, count);
    if (!m_stream || verts == 0 || m_streamStride == 0 || m_stream->IsLocked() || !DeclarationFits(m_streamStride))
        return result::InvalidCall;
    // The end of the last vertex in bytes, in 64 bits so that large counts do not wrap. From
    // vertex 3, two listed triangles of stride 20 need (3 + 6) x 20 = 180 bytes after the stream
    // offset.
    uint64_t end = m_streamOffset + (uint64_t(start) + verts) * m_streamStride;
    if (end > m_stream->Length()) return result::InvalidCall;
    DrawCall c{type, count, verts, m_streamStride, m_fvf,
               m_stream->Data() + m_streamOffset + uint64_t(start) * m_streamStride, nullptr, 0, 0,
               m_declCount ? m_decl : nullptr, m_declCount};
    // Must come before the counting and the drawing: while signing it takes the draw over,
    // otherwise it runs a held clear that has to land under this draw.
    if (SignedOnly(c)) return result::Ok;
    if (m_counting) CountDraw(c);
    if (m_drawRecord) RecordDraw(c);
    return Draw(c);
}

Result RenderDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t, uint32_t,
                                          uint32_t startIndex, uint32_t count) {
    uint32_t n = VertexCount(type, count);
    if (!m_stream || !m_indices || n == 0 || m_streamStride == 0 || baseVertex < 0 || !DeclarationFits(m_streamStride))
        return result::InvalidCall;
    // The two unnamed parameters, the caller's own statement of the vertex range, are not used;
    // the indices themselves are looked at.
    uint32_t isz = m_indices->Format() == fmt::Index32 ? 4 : 2;
    if ((uint64_t(startIndex) + n) * isz > m_indices->Length()) return result::InvalidCall;
    const uint8_t* idx = m_indices->Data() + uint64_t(startIndex) * isz;
    // Every index must address a vertex of the stream.
    uint32_t vcount = (m_stream->Length() - std::min(m_stream->Length(), m_streamOffset)) / m_streamStride;
    // With a stream of 1000 bytes, offset 100 and stride 32 there are 28 whole vertices: index 27
    // is good with base 0 and refused with base 1.
    for (uint32_t i = 0; i < n; ++i) {
        // Put together from bytes, low one first, so the index data needs no alignment.
        uint32_t v = isz == 4 ? (uint32_t(idx[i * 4]) | uint32_t(idx[i * 4 + 1]) << 8 | uint32_t(idx[i * 4 + 2]) << 16 |
                                 uint32_t(idx[i * 4 + 3]) << 24)
                              : (uint32_t(idx[i * 2]) | uint32_t(idx[i * 2 + 1]) << 8);
        if (uint64_t(v) + uint32_t(baseVertex) >= vcount) return result::InvalidCall;
    }
    // The vertex count here is the number of indices, and the base vertex travels separately
    // instead of moving the vertex pointer.
    DrawCall c{type, count, n, m_streamStride, m_fvf, m_stream->Data() + m_streamOffset, idx, isz,
               uint32_t(baseVertex), m_declCount ? m_decl : nullptr, m_declCount};
    if (SignedOnly(c)) return result::Ok;
    if (m_counting) CountDraw(c);
    if (m_drawRecord) RecordDraw(c);
    return Draw(c);
}

// Draws from the caller's memory and leaves the bound stream alone. No length comes with the
// pointer, so the caller must provide the full count of vertices times the stride.
Result RenderDevice::DrawPrimitiveUP(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) {
    uint32_t n = VertexCount(type, count);
    if (!vertices || n == 0 || stride == 0) return result::InvalidCall;
    if (!DeclarationFits(stride)) return result::InvalidCall;
    DrawCall c{type, count, n, stride, m_fvf, static_cast<const uint8_t*>(vertices), nullptr, 0, 0,
               m_declCount ? m_decl : nullptr, m_declCount};
    if (SignedOnly(c)) return result::Ok;
    if (m_counting) CountDraw(c);
    if (m_drawRecord) RecordDraw(c);
    return Draw(c);
}

// ---- signatures, a held clear and the kept picture ----

uint64_t MixBytes(uint64_t h, const void* data, size_t n) {
    constexpr uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    const auto* p = static_cast<const uint8_t*>(data);
    // Multiplying by an odd number loses no bits, and the shifted xor brings the high bits down so
    // that they affect the next round.
    const auto mix = [&h](uint64_t w) {
        h = (h ^ w) * kOdd;
        h ^= h >> 31;
    };
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        // Copied out because the data may not be aligned for a 64-bit read.
        std::memcpy(&w, p, 8);
        mix(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    // The tail is at most 7 bytes, and their number goes into the top byte. So the single byte 1
    // and the bytes 1, 0 hash differently though both tails read as 1. An empty tail is mixed in
    // too.
    mix(tail ^ (uint64_t(n) << 56));
    return h;
}

namespace {
// Hashes the object's raw bytes, so padding would count as well. SignState therefore copies mixed
// fields into plain arrays first.
template <typename T>
uint64_t MixValue(uint64_t h, const T& value) {
    return MixBytes(h, &value, sizeof value);
}
}  // namespace

// From here on draws are hashed and not sent to the backend, until EndSignature. The fixed start
// makes equal sequences of draws give equal hashes.
void RenderDevice::BeginSignature() {
    m_signing = true;
    m_signature = DrawSignature{};
    m_signature.hash = 0x6A09E667F3BCC908ull;
}

DrawSignature RenderDevice::EndSignature() {
    m_signing = false;
    // Hands the signature out and leaves an empty one behind.
    return std::exchange(m_signature, DrawSignature{});
}

void RenderDevice::SignWords(const void* data, size_t bytes) {
    // Lets other input, such as the rectangles of ReserveDepth, take part in the hash; outside a
    // signature it does nothing.
    if (m_signing) m_signature.hash = MixBytes(m_signature.hash, data, bytes);
}

bool RenderDevice::SignedOnly(const DrawCall& call) {
    if (!m_signing) {
        // A real draw needs the clear done first. While signing, the clear stays held, since
        // nothing reaches the backend.
        RunHeldClear();
        return false;
    }
    ++m_signature.draws;
    SignState(call);
    return true;
}

// Folds in what the draw's picture depends on, so that equal hashes stand for equal pictures. What
// has no effect is left out, or stale state would make equal frames look different. Where the hash
// cannot vouch for an input, sound is set to false.
void RenderDevice::SignState(const DrawCall& c) {
    uint64_t h = m_signature.hash;
    const uint32_t head[] = {c.type, c.primitiveCount, c.vertexCount, c.stride, c.format, c.indexSize, c.vertexBase,
                             c.elementCount};
    h = MixValue(h, head);
    for (uint32_t i = 0; i < c.elementCount; ++i) {
        const VertexElement& e = c.elements[i];
        const uint32_t words[] = {e.offset, e.type, e.usage, e.usageIndex};
        h = MixValue(h, words);
    }
    // The vertices the draw reads: those its indices reach, or its run.
    uint64_t first = 0, count = c.vertexCount;
    if (c.indices) {
        h = MixBytes(h, c.indices, size_t(c.vertexCount) * c.indexSize);
        // Finds the span of vertices the indices reach, so the rest of a shared buffer does not
        // count. Indices 10, 12 and 11 with base 100 give first = 110 and count = 3.
        uint32_t lowest = ~0u, highest = 0;
        for (uint32_t i = 0; i < c.vertexCount; ++i) {
            const uint32_t v = c.indexSize == 4 ? reinterpret_cast<const uint32_t*>(c.indices)[i]
                                                : reinterpret_cast<const uint16_t*>(c.indices)[i];
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        first = uint64_t(lowest) + c.vertexBase;
        count = c.vertexCount ? uint64_t(highest - lowest) + 1 : 0;
        h = MixValue(h, lowest);
    }
    h = MixBytes(h, c.vertices + first * c.stride, size_t(count * c.stride));
    // A pass program does the stages' work itself: their operations, and the texture factor unless it
    // reads it, are whatever the last fixed-pipeline draw left (the interface's, a frame ago) and no input.
    if (m_pixelProgram) {
        uint32_t states[rs::Count];
        // The blanking below is done on copies; the device's own state stays as set.
        std::memcpy(states, m_rs, sizeof states);
        if (!PixelProgramReads(m_pixelProgram, "uTFactor")) states[rs::TextureFactor] = 0;
        h = MixValue(h, states);
        uint32_t stages[kMaxStages][tss::Count];
        std::memcpy(stages, m_tss, sizeof stages);
        for (auto& stage : stages)
            for (uint32_t op : {tss::ColorOp, tss::ColorArg1, tss::ColorArg2, tss::AlphaOp, tss::AlphaArg1, tss::AlphaArg2})
                stage[op] = 0;
        h = MixValue(h, stages);
    } else {
        h = MixValue(h, m_rs);
        h = MixValue(h, m_tss);
    }
    h = MixValue(h, m_samp);
    const Matrix4* matrices[] = {&m_world, &m_view, &m_proj, &m_texture0};
    for (const Matrix4* m : matrices) h = MixValue(h, m->m);
    // Only entries up to the highest index used are hashed, so matrices left by a larger figure do
    // not matter.
    if (m_rs[rs::IndexedVertexBlendEnable])
        h = MixBytes(h, m_palette, PaletteEntriesRead(c, first, count) * sizeof(Matrix4));
    for (uint32_t i = 0; i < kMaxLights; ++i) {
        h = MixValue(h, uint32_t(m_lightOn[i]));
        // The values of a light that is off are not hashed, only that it is off.
        if (m_lightOn[i]) h = MixValue(h, m_lights[i]);
    }
    h = MixValue(h, m_material);
    h = MixValue(h, m_clipPlanes);
    const uint32_t view[] = {m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height};
    const float depthRange[] = {m_viewport.minZ, m_viewport.maxZ};
    h = MixValue(h, view);
    h = MixValue(h, depthRange);
    for (uint32_t s = 0; s < kMaxStages; ++s) {
        const Texture* t = m_textures[s];
        // Serial number and version stand for the texels, which saves hashing them on each draw.
        // An empty stage gives three zeros.
        const uint64_t words[] = {t ? t->Serial() : 0, t ? t->Version() : 0, t ? t->GetLOD() : 0};
        h = MixValue(h, words);
        // Drawing into a texture does not go through UnlockRect and so moves no version; the hash
        // cannot notice new contents.
        if (t && (t->Usage() & usage::RenderTarget)) m_signature.sound = false;
    }
    h = MixValue(h, m_pixelProgram);
    // Only the constants the program declares: the others (the last figure's bones, a shadow's matrix)
    // are what other effects left. A name of the header's kind ('u...') may stand for a fixed uniform.
    if (m_pixelProgram)
        for (const auto& [name, values] : m_programConstants) {
            if (name.empty() || (name[0] != 'u' && !PixelProgramReads(m_pixelProgram, name))) continue;
            // The name is hashed with the values, so the same numbers under another name give
            // another signature.
            h = MixBytes(h, name.data(), name.size());
            h = MixBytes(h, values.data(), values.size() * sizeof(float));
        }
    if (m_target || m_depth) m_signature.sound = false;
    m_signature.hash = h;
}

void RenderDevice::HoldClear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    // There is room for one held clear, so an earlier one is carried out first.
    RunHeldClear();
    // The viewport is kept along with the values, because it may change before the clear is run.
    m_heldClear = HeldClear{flags, color, stencil, z, m_viewport};
    m_clearHeld = true;
}

// Passes the clear to the caller, who is then responsible for its effect; the device will not run
// it any more.
bool RenderDevice::TakeHeldClear(HeldClear& out) {
    if (!m_clearHeld) return false;
    m_clearHeld = false;
    out = m_heldClear;
    return true;
}

Result RenderDevice::RunHeldClear() {
    if (!m_clearHeld) return result::Ok;
    // Taken back before the clear runs, so a Clear that comes round to this method finds nothing
    // held.
    m_clearHeld = false;
    return RunClear(m_heldClear);
}

Result RenderDevice::RunClear(const HeldClear& clear) {
    const Viewport saved = m_viewport;
    // Puts the viewport from the time of the request in place for this one clear and then restores
    // the current one.
    m_viewport = clear.viewport;
    const Result r = Clear(clear.flags, clear.color, clear.z, clear.stencil);
    m_viewport = saved;
    return r;
}

// Sets the depth to 0, the nearest value, inside the rectangles, so under a less-or-equal test
// later draws farther away leave those pixels alone. It works on the back buffer only.
Result RenderDevice::ReserveDepth(const std::vector<Rect>& rects) {
    if (rects.empty()) return result::Ok;
    if (m_signing) {
        // While signing, the rectangles count as input and no depth is touched.
        SignWords(rects.data(), rects.size() * sizeof(Rect));
        return result::Ok;
    }
    if (m_target || m_depth) return result::InvalidCall;
    // Otherwise the held clear would run later and wipe out the reserved depth.
    RunHeldClear();
    const Viewport saved = m_viewport;
    const int32_t left = int32_t(saved.x), top = int32_t(saved.y), right = left + int32_t(saved.width),
                  bottom = top + int32_t(saved.height);
    Result r = result::Ok;
    for (const Rect& rect : rects) {
        // Each rectangle is cut to the viewport: -10, 0, 50, 40 in one of 640 x 480 at the origin
        // becomes 0, 0, 50, 40. One that lies wholly outside is skipped.
        const int32_t l = std::max(rect.left, left), t = std::max(rect.top, top), rr = std::min(rect.right, right),
                      b = std::min(rect.bottom, bottom);
        if (l >= rr || t >= b) continue;
        // The area to clear is given through the viewport, since Clear takes no rectangle.
        m_viewport = Viewport{uint32_t(l), uint32_t(t), uint32_t(rr - l), uint32_t(b - t), 0.0f, 1.0f};
        // One failure does not stop the others, but it is what the method answers.
        if (Failed(Clear(clear::ZBuffer, 0, 0.0f, 0))) r = result::InvalidCall;
    }
    m_viewport = saved;
    return r;
}

bool RenderDevice::KeepBackBufferPicture() {
    // The kept picture must include the clear, so it is done before the copy.
    RunHeldClear();
    if (m_target || m_depth || !CopyBackBufferPicture(true)) return false;
    if (m_counting) ++m_counts.picturesKept;
    return true;
}

bool RenderDevice::RestoreBackBufferPicture() {
    // A failed copy returns before the held clear is dropped, so the clear still takes place.
    if (m_target || m_depth || !CopyBackBufferPicture(false)) return false;
    // The picture stands in for whatever the target was to start from.
    m_clearHeld = false;
    if (m_counting) ++m_counts.picturesRestored;
    return true;
}

namespace {

// One vertex attribute as the GL vertex stage reads it: what the element leaves out is (0, 0, 0, 1);
// a colour's bytes are BGRA, each over 255, other bytes (and blend indices stored as a colour) as they
// are, in order.
bool ReadAttribute(const uint8_t* at, uint8_t type, float out[4], bool bytesInOrder = false) {
    // Components an element does not store keep these values: a Float3 position comes out with w =
    // 1.
    out[0] = out[1] = out[2] = 0.0f, out[3] = 1.0f;
    switch (type) {
    case decltype_::Float2: std::memcpy(out, at, 8); return true;
    case decltype_::Float3: std::memcpy(out, at, 12); return true;
    case decltype_::Float4: std::memcpy(out, at, 16); return true;
    case decltype_::Color:
        if (bytesInOrder) {
            for (int i = 0; i < 4; ++i) out[i] = float(at[i]);
            return true;
        }
        // The bytes 0, 128, 255, 255 become red 1, green about 0.502, blue 0 and alpha 1.
        out[0] = float(at[2]) / 255.0f, out[1] = float(at[1]) / 255.0f, out[2] = float(at[0]) / 255.0f;
        out[3] = float(at[3]) / 255.0f;
        return true;
    case decltype_::UByte4:
        for (int i = 0; i < 4; ++i) out[i] = float(at[i]);
        return true;
    default: return false;
    }
}

}  // namespace

// Answers how many palette matrices, counted from entry 0, the given vertices can refer to: with 4
// as the highest blend index it is 5. SignState hashes just that many.
uint32_t RenderDevice::PaletteEntriesRead(const DrawCall& c, uint64_t first, uint64_t count) const {
    const VertexElement* indices = nullptr;
    for (uint32_t i = 0; i < c.elementCount; ++i)
        if (c.elements[i].usage == declusage::BlendIndices) indices = &c.elements[i];
    // Without a blend index element the entries in use cannot be told, so the whole palette
    // counts.
    if (!indices) return kMaxPalette;
    uint32_t reach = 0;
    for (uint64_t v = first; v < first + count; ++v) {
        float at[4];
        if (!ReadAttribute(c.vertices + v * c.stride + indices->offset, indices->type, at, true)) return kMaxPalette;
        for (float index : at) {
            // Whatever cannot be told for sure counts as the whole palette.
            if (!(index >= 0.0f) || index + 0.5f >= float(kMaxPalette)) return kMaxPalette;
            reach = std::max(reach, uint32_t(index + 0.5f) + 1);
        }
    }
    return reach;
}

bool RenderDevice::PrepareVertexPlacing(const DrawCall& c, VertexPlacing& placing) const {
    // The elements the vertex stage reads: a later element of a usage takes the place of an earlier one.
    placing = VertexPlacing();
    for (uint32_t i = 0; i < c.elementCount; ++i) {
        const VertexElement& e = c.elements[i];
        if (e.usage == declusage::Position) placing.position = e, placing.hasPosition = true;
        if (e.usage == declusage::BlendIndices) placing.indices = e, placing.hasIndices = true;
        if (e.usage == declusage::BlendWeight) placing.weights = e, placing.hasWeights = true;
    }
    // Positions already in pixels can come only from the vertex format, not from a declaration.
    placing.pretransformed = !c.elementCount && (c.format & fvf::PositionMask) == fvf::XYZRHW;
    if (c.elementCount ? !placing.hasPosition : (c.format & fvf::PositionMask) != fvf::XYZ && !placing.pretransformed)
        return false;
    // Skinned as the vertex stage skins: the palette's matrices blended by the vertex's weights.
    placing.skinned = c.elementCount && m_rs[rs::IndexedVertexBlendEnable] != 0 && placing.hasIndices && placing.hasWeights;
    // With a vertex format the position is at the start of the vertex. Three floats are enough
    // even for the pretransformed kind, of which only x and y are used.
    if (!placing.hasPosition) placing.position = VertexElement{0, decltype_::Float3, declusage::Position, 0};
    // Row vectors multiply from the left, so world comes first and projection last. Made once here
    // and not per vertex; skinned vertices use viewProj, as the palette matrices take the world
    // matrix's place.
    placing.toClip = m_world * m_view * m_proj;
    placing.viewProj = m_view * m_proj;
    return true;
}

// Works out where a vertex lands in pixels. Input that cannot be read, a palette index out of
// range or a position that is no number returns the result in its initial state.
RenderDevice::PlacedVertex RenderDevice::PlaceVertex(const DrawCall& c, const VertexPlacing& placing, uint32_t v) const {
    PlacedVertex out;
    const uint8_t* vertex = c.vertices + size_t(v) * c.stride;
    float p[4];
    if (!ReadAttribute(vertex + placing.position.offset, placing.position.type, p)) return out;
    float x = p[0], y = p[1];
    if (!placing.pretransformed) {
        Vector4 clip;
        if (placing.skinned) {
            float at[4], weight[4];
            if (!ReadAttribute(vertex + placing.indices.offset, placing.indices.type, at, true) ||
                !ReadAttribute(vertex + placing.weights.offset, placing.weights.type, weight))
                return out;
            Vector4 world{0, 0, 0, 0};
            // The position goes through each of the four matrices and the results are added by
            // weight. An index is rounded to the nearest whole number and checked even when its
            // weight is 0.
            for (int k = 0; k < 4; ++k) {
                const int index = int(at[k] + 0.5f);
                if (index < 0 || uint32_t(index) >= kMaxPalette) return out;
                const Vector4 w = Transform(Vector4{p[0], p[1], p[2], 1.0f}, m_palette[index]);
                world.x += w.x * weight[k], world.y += w.y * weight[k], world.z += w.z * weight[k];
                world.w += w.w * weight[k];
            }
            clip = Transform(world, placing.viewProj);
        } else {
            clip = Transform(Vector4{p[0], p[1], p[2], 1.0f}, placing.toClip);
        }
        // A vertex behind the eye: the primitive may cover anything in the viewport.
        if (!(clip.w > 1e-6f)) {
            // The condition is written as a negation so that a w that is no number ends here too.
            out.state = PlacedVertex::kBehind;
            return out;
        }
        const float vx = float(m_viewport.x), vy = float(m_viewport.y), vw = float(m_viewport.width),
                    vh = float(m_viewport.height);
        // Clip space runs from -1 to 1 with y upwards, pixels run downwards. In an 800 x 600
        // viewport at the origin, 0.5, 0.5 with w = 1 lands on x = 600, y = 150.
        x = vx + (clip.x / clip.w + 1.0f) * 0.5f * vw;
        y = vy + (1.0f - clip.y / clip.w) * 0.5f * vh;
    }
    // A value that is no number differs from itself; it would spoil the minimum and maximum of the
    // box.
    if (!(x == x) || !(y == y)) return out;
    out.state = PlacedVertex::kPlaced;
    out.x = x, out.y = y;
    return out;
}

// Gives the bounding box of the vertices as left, top, right, bottom, cut to the viewport. It
// answers false, with box unwritten, as soon as one vertex cannot be read.
template <class VertexAt>
bool RenderDevice::BoxOfVertices(uint32_t count, VertexAt&& vertexAt, float box[4]) const {
    const float vx = float(m_viewport.x), vy = float(m_viewport.y), vw = float(m_viewport.width), vh = float(m_viewport.height);
    // Starts inside out, with left at the right edge and so on, so that the first vertex sets the
    // sides. With no vertices, or with all of them off to one side, it stays empty and callers
    // must test for that.
    float left = vx + vw, top = vy + vh, right = vx, bottom = vy;
    for (uint32_t i = 0; i < count; ++i) {
        const PlacedVertex v = vertexAt(i);
        if (v.state == PlacedVertex::kUnreadable) return false;
        if (v.state == PlacedVertex::kBehind) {
            // The later vertices need no placing: the primitive may cover the whole viewport.
            left = vx, top = vy, right = vx + vw, bottom = vy + vh;
            break;
        }
        left = std::min(left, v.x), right = std::max(right, v.x);
        top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    }
    box[0] = std::max(left, vx), box[1] = std::max(top, vy);
    box[2] = std::min(right, vx + vw), box[3] = std::min(bottom, vy + vh);
    return true;
}

// The same box for vertices placed beforehand, so a caller with several groups need not transform
// them again.
bool RenderDevice::BoxOfPlaced(const PlacedVertex* vertices, uint32_t count, float box[4]) const {
    return BoxOfVertices(count, [vertices](uint32_t i) { return vertices[i]; }, box);
}

uint32_t RenderDevice::DrawVertexAt(const DrawCall& c, uint32_t i) {
    // Turns the i-th vertex of a draw into its number in the vertex data; without indices they are
    // the same.
    if (!c.indices) return i;
    return c.vertexBase + (c.indexSize == 4 ? reinterpret_cast<const uint32_t*>(c.indices)[i]
                                            : reinterpret_cast<const uint16_t*>(c.indices)[i]);
}

// False means the area is unknown, not empty; box then holds nothing usable.
bool RenderDevice::DrawBox(const DrawCall& c, float box[4]) const {
    VertexPlacing placing;
    if (!PrepareVertexPlacing(c, placing)) return false;
    return BoxOfVertices(c.vertexCount, [&](uint32_t i) { return PlaceVertex(c, placing, DrawVertexAt(c, i)); }, box);
}

void RenderDevice::CountDraw(const DrawCall& c) {
    ++m_counts.draws;
    float box[4];
    // The draw itself is already counted, even when its area is unknown or empty.
    if (!DrawBox(c, box) || box[2] <= box[0] || box[3] <= box[1]) return;
    // An estimate from the bounding box: a triangle that fills half of a 100 x 50 box still counts
    // as 5000 pixels.
    const uint64_t pixels = uint64_t((box[2] - box[0]) * (box[3] - box[1]));
    m_counts.pixels += pixels;
    if (m_rs[rs::AlphaBlendEnable]) m_counts.blendedPixels += pixels;
    // Counts only targets that are a texture's level; drawing to the back buffer adds nothing
    // here.
    if (m_target && m_target->Owner()) m_counts.targetPixels += pixels;
}

// ---- colour fill and effect programs ----

namespace {

// The level of a texture a surface belongs to, -1 when it is none of them.
int32_t LevelOf(Texture* texture, Surface* surface) {
    for (uint32_t level = 0; level < texture->Levels(); ++level) {
        Surface* s = nullptr;
        if (texture->GetSurfaceLevel(level, &s) != result::Ok) continue;
        // The reference can go before the comparison: the level keeps the surface, and only the
        // address is compared.
        s->Release();
        if (s == surface) return int32_t(level);
    }
    return -1;
}

uint32_t PackColor(uint32_t format, uint32_t argb) {
    // Colours come in as ARGB and lose their low bits in narrower formats. 0xFFFF8000 in R5G6B5 is
    // 31 << 11 | 32 << 5 | 0 = 0xFC00.
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
    case fmt::R5G6B5: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case fmt::X1R5G5B5: case fmt::A1R5G5B5: return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case fmt::A4R4G4B4: case fmt::X4R4G4B4: return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    case fmt::A8B8G8R8: case fmt::X8B8G8R8: return a << 24 | b << 16 | g << 8 | r;
    case fmt::A8: return a;
    default: return argb;
    }
}

}  // namespace

Result RenderDevice::ColorFill(Surface* surface, const Rect* rect, uint32_t color) {
    // The fill is written through the owning texture's bytes, so a surface without one is refused.
    if (!surface || !surface->Owner()) return result::InvalidCall;
    Texture* texture = surface->Owner();
    const uint32_t bpp = fmt::BytesPerPixel(texture->Format());
    const int32_t level = LevelOf(texture, surface);
    // Excludes compressed and unknown formats, three-byte texels, and surfaces that are no level
    // of their texture.
    if (bpp == 0 || bpp == 3 || level < 0) return result::InvalidCall;
    Rect r{0, 0, int32_t(surface->Width()), int32_t(surface->Height())};
    if (rect) {
        // A rectangle that reaches outside is refused and not cut. An empty one passes and fills
        // nothing.
        if (rect->left < 0 || rect->top < 0 || rect->right > r.right || rect->bottom > r.bottom ||
            rect->left > rect->right || rect->top > rect->bottom)
            return result::InvalidCall;
        r = *rect;
    }
    LockedRect locked;
    // Fails when the level is already locked by someone else.
    if (texture->LockRect(uint32_t(level), locked, 0) != result::Ok) return result::InvalidCall;
    const uint32_t packed = PackColor(texture->Format(), color);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) + size_t(r.left) * bpp;
        // Copies the low bytes of the packed value, as many as a texel has.
        for (int32_t x = r.left; x < r.right; ++x, row += bpp) std::memcpy(row, &packed, bpp);
    }
    // The lock was not read-only, so this moves the texture's version: answers kept by IsOpaque
    // and IsOneColour are worked out anew.
    texture->UnlockRect(uint32_t(level));
    return result::Ok;
}

uint32_t RenderDevice::CreatePixelProgram(const std::string& source, std::string& error) {
    // The recording backend cannot compile: it takes any source that writes the output.
    if (source.find("fragColor") == std::string::npos) {
        error = "the program never writes fragColor";
        return 0;
    }
    // Numbers start at 1, which leaves 0 for failure here and for no program in SetPixelProgram.
    return ++m_programCount;
}

Result RenderDevice::SetPixelProgram(uint32_t program) {
    // Accepts 0, which returns to the fixed stages, and the numbers handed out so far.
    if (program > m_programCount) return result::InvalidCall;
    m_pixelProgram = program;
    OnStateChanged();
    return result::Ok;
}

void RenderDevice::SetProgramConstant(const std::string& name, const float* values, uint32_t vectors) {
    std::string key = name;
    // Names are stored with underscores for dots, so "light.color" and "light_color" are one
    // constant. GetProgramConstant converts in the same way.
    std::replace(key.begin(), key.end(), '.', '_');
    // A vector is four floats, so 2 vectors copy 8 values and replace what was stored, even if
    // that was longer.
    m_programConstants[key].assign(values, values + size_t(vectors) * 4);
    ++m_constantsVersion;
}

const std::vector<float>* RenderDevice::GetProgramConstant(const std::string& name) const {
    std::string key = name;
    std::replace(key.begin(), key.end(), '.', '_');
    auto found = m_programConstants.find(key);
    // Null when the constant was never set. Otherwise the pointer leads to the stored values
    // themselves, so a later SetProgramConstant of that name changes what it shows.
    return found == m_programConstants.end() ? nullptr : &found->second;
}

}  // namespace gfx
