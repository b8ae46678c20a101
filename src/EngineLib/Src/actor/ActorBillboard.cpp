/*
 * Loads pictures from billboard files and draws queued pictures as upright quads turned to the
 * camera. GetBillboard finds or builds a Billboard, whose constructor reads the file, parses it
 * and takes its texture from the shared cache. Separately, callers fill the queue with Entry
 * values during a frame, and Draw turns each into four world-space corners and empties the queue.
 * The cache owns the textures; billboards and entries only borrow the pointers.
 */
#include "EngineLib/Src/actor/ActorBillboard.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "platform/FileSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/TextureFile.h"

#include <cstring>

namespace {
constexpr const char* kSource = "EngineLib/Src/render/ActorBillboard";
// A billboard file holds one small picture; anything larger is not one.
constexpr int64_t kMaxBillboardFile = int64_t(16) << 20;

// Little-endian fields from a byte range; every read checks the bytes left.
class FieldReader {
public:
    FieldReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool U32(uint32_t& value) {
        // m_at never passes m_size, so this subtraction cannot wrap below zero.
        if (m_size - m_at < 4) return false;
        value = uint32_t(m_data[m_at]) | uint32_t(m_data[m_at + 1]) << 8 | uint32_t(m_data[m_at + 2]) << 16 |
                uint32_t(m_data[m_at + 3]) << 24;
        m_at += 4;
        return true;
    }
    bool I32(int32_t& value) {
        uint32_t bits;
        if (!U32(bits)) return false;
        value = int32_t(bits);
        return true;
    }
    bool F32(float& value) {
        uint32_t bits;
        if (!U32(bits)) return false;
        std::memcpy(&value, &bits, 4);
        return true;
    }
    bool Bytes(int32_t count, const uint8_t*& out) {
        // The sign test comes first because a count of -1 cast to size_t would become a huge
        // length.
        if (count < 0 || size_t(count) > m_size - m_at) return false;
        out = m_data + m_at;
        m_at += size_t(count);
        return true;
    }
    bool String(std::string& out) {
        int32_t length;
        const uint8_t* bytes;
        // Only the upper limit is tested here; Bytes refuses a negative length.
        if (!I32(length) || length > Billboard::kMaxString || !Bytes(length, bytes)) return false;
        out.assign(reinterpret_cast<const char*>(bytes), size_t(length));
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};
}  // namespace

// ---- texture cache ----

BillboardTextureCache::~BillboardTextureCache() {
    // Null entries are names whose decoding failed, so there is nothing to release for them.
    for (auto& entry : m_textures)
        if (entry.second) entry.second->Release();
}

gfx::Texture* BillboardTextureCache::Get(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The name alone is the key: once it is filed, the bytes passed with it are not looked at
    // again.
    auto found = m_textures.find(name);
    if (found != m_textures.end()) return found->second;
    gfx::Texture* texture = nullptr;
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    gfx::RenderDevice* d3d = device ? device->GetD3DDevice() : nullptr;
    if (d3d && !bytes.empty())
        gfx::CreateTextureFromFileInMemoryEx(*d3d, bytes.data(), uint32_t(bytes.size()), 0, 0, 1, 0,
                                             gfx::fmt::Unknown, gfx::pool::Managed, &texture);
    if (!texture) NuvorException(10, "texture creation failed!", "no function info", kSource, __LINE__);
    m_textures[name] = texture;
    return texture;
}

// ---- one billboard ----

bool Billboard::Parse(const uint8_t* data, size_t size, File& out) {
    // Reads the fields strictly in file order, and bytes after the last coordinate are ignored. A
    // failure midway leaves out partly filled, so callers must not use it after false.
    FieldReader in(data, size);
    std::string magic;
    uint32_t skipped;
    if (!in.String(magic) || magic != kMagic) return false;
    if (!in.U32(skipped) || !in.I32(out.width) || !in.I32(out.height) || !in.F32(out.centreX) ||
        !in.F32(out.centreY) || !in.U32(out.extra) || !in.String(out.textureName))
        return false;
    // Without a texture name the file has no length and picture block, and the coordinates follow
    // directly.
    if (!out.textureName.empty()) {
        int32_t length;
        const uint8_t* bytes;
        if (!in.I32(length) || !in.Bytes(length, bytes)) return false;
        out.texture.assign(bytes, bytes + length);
    }
    return in.F32(out.tu1) && in.F32(out.tv1) && in.F32(out.tu2) && in.F32(out.tv2);
}

Billboard::Billboard(BillboardTextureCache& cache, const std::string& fileName, int32_t id, const gfx::Vector3& colour)
    : m_id(id) {
    Nuvor3D* root = cache.GetRoot();
    const std::string path = std::string(root ? root->GetRootPath() : "") + "\\billboard\\" + fileName;
    std::vector<uint8_t> bytes;
    File file;
    // An unread or damaged file gives an empty quad without a texture.
    if (plat::ReadWholeFile(path, bytes, kMaxBillboardFile) && Parse(bytes.data(), bytes.size(), file)) {
        m_width = file.width;
        m_height = file.height;
        m_centreX = file.centreX;
        m_centreY = file.centreY;
        m_extra = file.extra;
        m_tu1 = file.tu1, m_tv1 = file.tv1, m_tu2 = file.tu2, m_tv2 = file.tv2;
        m_texture = cache.Get(file.textureName, file.texture);
    } else {
        // Parse may have filled some fields before it failed; the reset gives BuildQuad zeros, so
        // all corners fall on one point.
        file = File();
    }
    BuildQuad(file, colour);
    // Validity depends on the texture alone: a parsed file whose picture did not decode keeps its
    // size and quad but is not valid.
    m_valid = m_texture != nullptr;
}

// The centre is the middle of the bottom edge. Width 64, height 100 and centre (0, 0) give x from
// -32 to 32 and y from 0 to 100.
void Billboard::BuildQuad(const File& file, const gfx::Vector3& colour) {
    const int32_t half = file.width / 2;
    const float left = file.centreX - float(half), right = file.centreX + float(half);
    const float bottom = file.centreY, top = file.centreY + float(file.height);
    // Opaque alpha, then red, green and blue. The default 200, 200, 200 packs to 0xFFC8C8C8.
    // Components must stay within 0 to 255, since the sums would carry into the neighbouring
    // channel.
    const uint32_t packed = 0xFF000000u + uint32_t(int32_t(colour.x)) * 65536u + uint32_t(int32_t(colour.y)) * 256u +
                            uint32_t(int32_t(colour.z));
    const float corners[4][4] = {{left, bottom, file.tu1, file.tv2},
                                 {left, top, file.tu1, file.tv1},
                                 {right, bottom, file.tu2, file.tv2},
                                 {right, top, file.tu2, file.tv1}};
    for (int i = 0; i < 4; ++i)
        m_quad[i] = {corners[i][0], corners[i][1], 0.0f, 1.0f, 0.0f, 0.0f, packed, corners[i][2], corners[i][3]};
}

// ---- the system ----

ActorBillboard::ActorBillboard(Nuvor3D* root) : m_root(root), m_textures(root) {}

// Members are destroyed in reverse order, so the cache releases its textures before the billboards
// go; a Billboard does not touch its texture when destroyed.
ActorBillboard::~ActorBillboard() = default;

// Each billboard is its own heap object, so returned pointers survive growth of the vector and
// last as long as this system. One built from an unreadable file is kept too, and later requests
// for its id do not read the disk again.
Billboard* ActorBillboard::GetBillboard(const std::string& fileName, int32_t id) {
    for (const auto& billboard : m_billboards)
        if (billboard->GetId() == id) return billboard.get();
    m_billboards.push_back(std::make_unique<Billboard>(m_textures, fileName, id, m_colour));
    return m_billboards.back().get();
}

// The entry is copied, but its texture pointer is borrowed and must stay alive until Draw.
void ActorBillboard::Queue(const Entry& entry) {
    if (entry.width <= 0.0f || entry.height <= 0.0f) return;
    m_queue.push_back(entry);
}

void ActorBillboard::BuildQuad(const Entry& entry, const gfx::Vector3& eye, const gfx::Vector3& target,
                               Vertex out[4]) {
    // The camera's right and up axes are the first two columns of its look-at matrix.
    const gfx::Matrix4 view = gfx::LookAtLH(eye, target, gfx::Vector3(0.0f, 1.0f, 0.0f));
    // Half the width goes to either side of the position, but the full height goes upwards. With
    // the eye at (0, 0, -10) looking at the origin, a 2 by 3 picture there spans x -1 to 1 and y 0
    // to 3.
    const gfx::Vector3 right = gfx::Vector3(view.m[0][0], view.m[1][0], view.m[2][0]) * (entry.width * 0.5f);
    const gfx::Vector3 up = gfx::Vector3(view.m[0][1], view.m[1][1], view.m[2][1]) * entry.height;
    const gfx::Vector3 base = entry.position;
    const gfx::Vector3 corners[4] = {base - right + up, base + right + up, base - right, base + right};
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
        out[i] = {corners[i].x, corners[i].y, corners[i].z, entry.color, uv[i][0], uv[i][1]};
}

int ActorBillboard::Draw() {
    if (m_queue.empty()) return 0;
    NuvorCamera* camera = m_root ? m_root->GetCamera() : nullptr;
    NuvorDevice* device = m_root ? m_root->GetDevice() : nullptr;
    gfx::RenderDevice* d3d = device ? device->GetD3DDevice() : nullptr;
    int drawn = 0;
    if (camera && d3d) {
        // The format must match the layout of Vertex, because DrawPrimitiveUP reads the corners as
        // raw memory.
        d3d->SetFVF(gfx::fvf::XYZ | gfx::fvf::Diffuse | gfx::fvf::Tex1);
        // The corners are already in world space, so an earlier object's world matrix would
        // displace them.
        d3d->SetTransform(gfx::ts::World, gfx::Matrix4::Identity());
        for (const Entry& entry : m_queue) {
            Vertex quad[4];
            BuildQuad(entry, camera->GetPosition(), camera->GetTarget(), quad);
            d3d->SetTexture(0, entry.texture);
            if (gfx::Succeeded(d3d->DrawPrimitiveUP(gfx::prim::TriangleStrip, 2, quad, sizeof(Vertex)))) ++drawn;
        }
        // Unbinds the last picture so that later drawing does not pick it up.
        d3d->SetTexture(0, nullptr);
    }
    // Cleared even when there was no camera or device, so stale pictures neither pile up nor
    // appear in a later frame.
    m_queue.clear();
    return drawn;
}
