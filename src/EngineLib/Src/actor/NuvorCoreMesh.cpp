/*
 * Reads a mesh file into submeshes and has device buffers built from them. Load runs ReadHeader
 * and then ReadBody, which picks a submesh reader by file version, calls the buffer builder that
 * fits the mesh and at the end frees the core vertices and faces. Shell meshes go through the same
 * readers with full off, which leaves out the buffers. m_skinned steers both the reading and the
 * choice of builder, so it has to be set before either starts. Counts are checked against the
 * bytes left in the file before memory is sized from them.
 */
#include "EngineLib/Src/actor/NuvorCoreMesh.h"

#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"

#include <cctype>
#include <cstring>
#include <mutex>

namespace {

const char* const kCoreMeshSource = "EngineLib\\Src\\actor\\coremesh.cpp";
// The submesh header is a 64-byte material name and two 32-bit counts, 72 bytes together; the part
// header is four 32-bit words.
constexpr int32_t kSubmeshHeader1300 = 72;
constexpr int32_t kPartHeader1300 = 16;
constexpr int32_t kBoneName1300 = 64;
// The smallest influence: an empty bone name, a weight, a position and a normal.
constexpr int32_t kMinInfluence = 4 + 4 + 24;

// The engine's conversion areas are one set: one mesh at a time builds through them.
std::mutex g_conversionLock;

// Returned in 64 bits so that callers can compare it with products of counts and record sizes that
// would overflow 32 bits.
int64_t BytesLeft(const EngineMemoryFile& file) { return int64_t(file.m_BufSize) - file.m_ReadPos; }

// A run of bytes; nothing to read is no failure (the memory file refuses reads of 0 bytes).
bool ReadBytes(EngineMemoryFile& file, void* destination, int64_t count) {
    if (count == 0) return true;
    // The range test comes before the cast to 32 bits, so the cast cannot change the value.
    if (count < 0 || count > BytesLeft(file)) return false;
    return file.Read(destination, int32_t(count));
}

bool Skip(EngineMemoryFile& file, int64_t count) {
    if (count < 0 || count > BytesLeft(file)) return false;
    // Moves the read position directly; the test above keeps it from passing the end of the file.
    file.m_ReadPos += int32_t(count);
    return true;
}

// A count of records of at least minBytes each that the bytes left can hold.
bool ReadCount(EngineMemoryFile& file, int32_t& count, int64_t minBytes) {
    if (!file.ReadInt(&count) || count < 0) return false;
    // The product is taken in 64 bits, so even the largest 32-bit count cannot wrap round and
    // pass. 1000 records of 32 bytes need 32000 bytes left.
    return minBytes <= 0 || int64_t(count) * minBytes <= BytesLeft(file);
}

int32_t Int32At(const uint8_t* p) {
    // Builds the number byte by byte, so neither the machine's byte order nor the alignment of p
    // matters.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// A zero-terminated text in a fixed field.
std::string FixedText(const uint8_t* field, size_t width) {
    size_t length = 0;
    while (length < width && field[length]) ++length;
    // A name that fills its field has no zero byte; the scan then stops at the width and all the
    // bytes are used.
    return std::string(reinterpret_cast<const char*>(field), length);
}

// Without a device, meshes are read as if shader skinning were missing, with a palette of 20
// bones.
bool ShaderSkinning() { return g_pNuvorDevice && g_pNuvorDevice->HasShaderSkinning(); }
int32_t PaletteSize() { return g_pNuvorDevice ? g_pNuvorDevice->GetPaletteSize() : 20; }

NuvorCoreSubmesh* NewSubmesh() {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    return manager ? manager->GetCoreSubmeshPool().Alloc() : nullptr;
}

}  // namespace

// Packs a skinned record into the 52 bytes of the soft-skinned form. Source bytes 12 to 15 and 28
// to 39 are left out, so the normal moves from 16 to 12 and the rest from 40 to 24.
void meshrecord::CutSoftSkinned(const uint8_t* skinned, uint8_t* soft) {
    std::memcpy(soft, skinned, 12);            // position
    std::memcpy(soft + 12, skinned + 16, 12);  // normal
    std::memcpy(soft + 24, skinned + 40, 28);  // texture coordinate, blend indices and weights
}

// ---- submesh storage ----

void NuvorCoreSubmesh::Reserve(int32_t count, int32_t sets, int32_t faceTotal) {
    // Negative counts become zero. The setters below test against these stored counts, so Reserve
    // has to run before them.
    vertexCount = count > 0 ? count : 0;
    texCoordSetCount = sets > 0 ? sets : 0;
    faceCount = faceTotal > 0 ? faceTotal : 0;
    vertices.assign(size_t(vertexCount), Vertex());
    // Each set holds u and v side by side for every vertex: 100 vertices make 200 floats, and
    // vertex 3 lies at 6 and 7.
    texCoords.assign(size_t(texCoordSetCount), std::vector<float>(size_t(vertexCount) * 2, 0.0f));
    faces.assign(size_t(faceCount) * 3, 0);
}

bool NuvorCoreSubmesh::SetVertex(int32_t index, Vertex&& vertex) {
    if (index < 0 || index >= vertexCount) return false;
    vertices[size_t(index)] = std::move(vertex);
    return true;
}

bool NuvorCoreSubmesh::SetTexCoord(int32_t vertex, int32_t set, float u, float v) {
    if (vertex < 0 || vertex >= vertexCount || set < 0 || set >= texCoordSetCount) return false;
    texCoords[size_t(set)][size_t(vertex) * 2] = u;
    texCoords[size_t(set)][size_t(vertex) * 2 + 1] = v;
    return true;
}

bool NuvorCoreSubmesh::SetFace(int32_t index, uint16_t a, uint16_t b, uint16_t c) {
    if (index < 0 || index >= faceCount) return false;
    faces[size_t(index) * 3] = a;
    faces[size_t(index) * 3 + 1] = b;
    faces[size_t(index) * 3 + 2] = c;
    return true;
}

void NuvorCoreSubmesh::FreeCoreData() {
    // Swapping with an empty vector gives the memory back, which clear() need not do. The counts
    // keep their values.
    std::vector<Vertex>().swap(vertices);
    std::vector<std::vector<float>>().swap(texCoords);
    std::vector<uint16_t>().swap(faces);
}

void NuvorCoreSubmesh::FreeParts() {
    // The level lists hold plain pointers to their parts. Emptying each list after the deletes
    // makes a second call harmless.
    for (auto& level : partsByLevel) {
        for (NuvorMeshPart* part : level) delete part;
        level.clear();
    }
}

// ---- the mesh resource ----

NuvorCoreMesh::~NuvorCoreMesh() { Unload(); }

bool NuvorCoreMesh::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    if (!NuvorBaseResource::Create(word1, word2, params)) {
        NuvorException(8, params.path, "NuvorCoreMesh::Create", kCoreMeshSource, __LINE__);
        return false;
    }
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager) return false;
    // Set before any reading, because the submesh readers lay out and keep parts according to it.
    m_skinned = params.loadAnimations ? 1 : 0;
    m_skeleton = params.skeleton;
    // Keeps only the part behind the last backslash, in upper case: "a\b.cmf" becomes "B.CMF". A
    // path without a backslash is used whole. The cast to uint8_t keeps characters above 127 from
    // reaching toupper as negative values.
    const size_t slash = params.path.find_last_of('\\');
    m_fileName = slash == std::string::npos ? params.path : params.path.substr(slash + 1);
    for (char& c : m_fileName) c = char(std::toupper(uint8_t(c)));
    const ResHandle handle(word1, word2);
    m_handle = handle;

    EngineMemoryFile file;
    // Shell meshes call the two readers directly with full off, so no device buffers are made, and
    // they are registered uncounted.
    if (handle.Kind() == kShellGroup) {
        if (!file.Open(m_path.c_str()))
            NuvorException(10, "NuvorCoreMesh::Create", "no function info", kCoreMeshSource, __LINE__);
        int32_t version = 0;
        const bool read = ReadHeader(file, version) && ReadBody(file, version, false);
        file.Close();
        if (!read) {
            Unload();
            return false;
        }
        if (!manager->RegisterResourceUncounted(handle, this)) return false;
        AddRef();
        return true;
    }
    if (!file.Open(m_path.c_str()))
        NuvorException(10, "NuvorCoreMesh::Create - " + m_path, "no function info", kCoreMeshSource, __LINE__);
    const bool loaded = Load(file, 0);
    file.Close();
    if (!loaded) {
        // Half a mesh is never filed: the caller gets no handle.
        Unload();
        return false;
    }
    if (!manager->RegisterResource(handle, this)) return false;
    AddRef();
    return true;
}

void NuvorCoreMesh::Destroy() {
    Unload();
    m_version = -1;
    m_fileName.clear();
    m_boundsFirst = m_boundsSecond = gfx::Vector3();
}

bool NuvorCoreMesh::Load(EngineMemoryFile& file, uint32_t) {
    // Starts the size again from zero, so a reload does not add to the figure of the load before
    // it.
    SetSize(0);
    int32_t version = 0;
    if (!ReadHeader(file, version)) return false;
    return ReadBody(file, version, true);
}

bool NuvorCoreMesh::ReadHeader(EngineMemoryFile& file, int32_t& version) {
    char magic[4] = {};
    if (!ReadBytes(file, magic, 4) || std::memcmp(magic, "CMF\0", 4) != 0) {
        ShowLastErrorBox();
        SetLastError(5, kCoreMeshSource, __LINE__);
        NuvorException(9, "Invalid Handle", "NuvorCoreMesh::Load", kCoreMeshSource, __LINE__);
        return false;
    }
    uint32_t value = 0;
    // Compared as unsigned: a word that would be negative becomes a very large number and fails
    // the upper limit.
    if (!file.ReadUInt(&value) || value < uint32_t(kMinVersion) || value > uint32_t(kMaxVersion)) {
        SetLastError(16, kCoreMeshSource, __LINE__);
        return false;
    }
    version = int32_t(value);
    return true;
}

// With full off, the older form is read through without storing vertices or faces, and no buffers
// are built. On failure the submeshes read so far stay in m_submeshes, so the caller has to run
// Unload, as Create and Recreate do.
bool NuvorCoreMesh::ReadBody(EngineMemoryFile& file, int32_t version, bool full) {
    m_version = version;
    int32_t count = 0;
    if (!file.ReadInt(&count)) {
        SetLastError(5, kCoreMeshSource, __LINE__);
        NuvorException(9, "Invalid Handle", "NuvorCoreMesh::Load", kCoreMeshSource, __LINE__);
        return false;
    }
    // The smallest submesh of the older form is its name and four counts.
    const int64_t minSubmesh = version == 1300 ? kSubmeshHeader1300 : 20;
    // A mesh without submeshes is refused too. Three submeshes need at least 216 bytes in version
    // 1300 and 60 in the older form.
    if (count <= 0 || int64_t(count) * minSubmesh > BytesLeft(file)) {
        NuvorException(9, m_path, "NuvorCoreMesh::Load", kCoreMeshSource, __LINE__);
        return false;
    }
    // This version has one more word ahead of its submeshes. The value is not used, but it must be
    // read to reach the first header.
    if (version == 1300) {
        int32_t reserved = 0;
        if (!file.ReadInt(&reserved) && full) return false;
    }
    m_submeshCount = count;
    m_submeshes.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        NuvorCoreSubmesh* submesh = version == 1300 ? Load1300Submesh(file) : loadCoreSubmesh(file, version, full);
        if (!submesh) {
            // Lowers the count to what was really read, so it agrees with the list again.
            m_submeshCount = int32_t(m_submeshes.size());
            return false;
        }
        m_submeshes.push_back(submesh);
    }
    if (full) {
        // Held only while the buffers are built; reading the file above needs no shared storage.
        std::lock_guard<std::mutex> lock(g_conversionLock);
        bool built;
        // Skinned meshes go first whatever their version. A static mesh of version 1300 has
        // finished records in its parts, while an older one has just the core vertices and faces
        // to build from.
        if (m_skinned) built = SetSkinBuffer(1);
        else if (version == 1300) built = SetStatic1300Buffer(1, version);
        else built = SetStaticBuffer(1);
        if (!built) return false;
    }
    // Has to come after the builders, since older static meshes are built from this data.
    for (NuvorCoreSubmesh* submesh : m_submeshes) submesh->FreeCoreData();
    return true;
}

// Reads one submesh of the older form, whose fields depend on the version: colours from 701,
// positions and normals from 800, part blocks from 900, an optional second texture coordinate from
// 1100. With full off every field is still read, because the next submesh starts right behind this
// one.
NuvorCoreSubmesh* NuvorCoreMesh::loadCoreSubmesh(EngineMemoryFile& file, int32_t version, bool full) {
    std::string material;
    int32_t vertexCount = 0, faceCount = 0, lodCount = 0, setCount = 0;
    if (!file.ReadStdString(material) || !file.ReadInt(&vertexCount) || !file.ReadInt(&faceCount) ||
        !file.ReadInt(&lodCount) || !file.ReadInt(&setCount))
        return nullptr;
    // Every count must fit the bytes that are left before anything is made for it.
    const int64_t minVertex = 4 + 4 + 4 + int64_t(setCount) * 8 + (version >= 800 ? 24 : 0) + (version >= 701 ? 3 : 0);
    // In version 900 with one coordinate set, a vertex takes at least 12 + 8 + 24 + 3 = 47 bytes,
    // and a face takes 12 for its three indices. The sets are also tested alone, so a large set
    // count cannot pass merely because there are no vertices.
    if (vertexCount < 0 || faceCount < 0 || setCount < 0 || int64_t(setCount) * 8 > BytesLeft(file) ||
        int64_t(vertexCount) * minVertex + int64_t(faceCount) * 12 > BytesLeft(file))
        return nullptr;
    NuvorCoreSubmesh* submesh = NewSubmesh();
    if (!submesh) {
        SetLastError(3, kCoreMeshSource, __LINE__);
        NuvorException(9, "Invalid Handle", "NuvorCoreMesh::loadCoreSubmesh", kCoreMeshSource, __LINE__);
        return nullptr;
    }
    // The submesh joins m_submeshes only after it is returned, so every early exit from here on
    // has to delete it.
    const auto fail = [submesh]() -> NuvorCoreSubmesh* {
        delete submesh;
        return nullptr;
    };
    submesh->SetLodCount(lodCount);
    submesh->SetMaterialName(material);
    if (full) submesh->Reserve(vertexCount, setCount, faceCount);
    if (version >= 1100 && !file.ReadInt(&submesh->hasSecondTexCoord)) return fail();

    for (int32_t i = 0; i < vertexCount; ++i) {
        NuvorCoreSubmesh::Vertex vertex;
        if (version >= 800) {
            float v[6];
            for (float& f : v)
                if (!file.ReadFloat(&f)) return fail();
            vertex.position = gfx::Vector3(v[0], v[1], v[2]);
            vertex.normal = gfx::Vector3(v[3], v[4], v[5]);
        }
        if (version >= 701) {
            uint8_t rgb[3];
            if (!ReadBytes(file, rgb, 3)) return fail();
            vertex.r = rgb[0];
            vertex.g = rgb[1];
            vertex.b = rgb[2];
        }
        // Alpha is always full: red 0x10, green 0x20 and blue 0x30 give 0xFF102030.
        vertex.colour = 0xFF000000u | uint32_t(vertex.r) << 16 | uint32_t(vertex.g) << 8 | vertex.b;
        if (version >= 1100 && submesh->hasSecondTexCoord &&
            (!file.ReadFloat(&vertex.texCoord2[0]) || !file.ReadFloat(&vertex.texCoord2[1])))
            return fail();
        if (!file.ReadInt(&vertex.collapseId) || !file.ReadInt(&vertex.faceCollapseCount)) return fail();
        for (int32_t set = 0; set < setCount; ++set) {
            float u = 0, v = 0;
            if (!file.ReadFloat(&u) || !file.ReadFloat(&v)) return fail();
            if (full) submesh->SetTexCoord(i, set, u, v);
        }
        int32_t influenceCount = 0;
        // Tested before the resize below, so a damaged count cannot claim more memory than the
        // file could fill.
        if (!ReadCount(file, influenceCount, kMinInfluence)) return fail();
        vertex.influences.resize(size_t(influenceCount));
        for (NuvorCoreSubmesh::Influence& influence : vertex.influences) {
            float p[3], n[3];
            if (!file.ReadStdString(influence.boneName) || !file.ReadFloat(&influence.weight) ||
                !file.ReadVector3(p) || !file.ReadVector3(n))
                return fail();
            influence.position = gfx::Vector3(p[0], p[1], p[2]);
            influence.normal = gfx::Vector3(n[0], n[1], n[2]);
        }
        if (full) submesh->SetVertex(i, std::move(vertex));
    }
    for (int32_t f = 0; f < faceCount; ++f) {
        int32_t a = 0, b = 0, c = 0;
        if (!file.ReadInt(&a) || !file.ReadInt(&b) || !file.ReadInt(&c)) return fail();
        if (full) submesh->SetFace(f, uint16_t(a), uint16_t(b), uint16_t(c));
    }
    if (version >= 900) {
        // Versions 1000 to 1199 store three levels of parts, the others that get here store one:
        // 1100 has three, 900 and 1200 have one.
        const int32_t levels = version >= 1000 && version < 1200 ? 3 : 1;
        const bool shaderSkinning = ShaderSkinning();
        const int32_t palette = PaletteSize();
        // Skinned meshes keep the block of their device's kind; static ones and shells keep none.
        const bool keepAny = full && m_skinned;
        for (int32_t level = 0; level < levels; ++level) {
            // Each level has two blocks in a fixed order, the first for devices without shader
            // skinning and the second for devices with it. Both must be read to reach the next
            // data, and keep is true for at most one of them.
            if (!ReadPartBlock(file, version, palette, keepAny && !shaderSkinning, shaderSkinning, submesh, level) ||
                !ReadPartBlock(file, version, palette, keepAny && shaderSkinning, shaderSkinning, submesh, level))
                return fail();
        }
    }
    return submesh;
}

// Reads one block of parts and adds them to the given level of the submesh. With keep off it walks
// over the same bytes and makes no parts, so the read position ends in the same place either way.
bool NuvorCoreMesh::ReadPartBlock(EngineMemoryFile& file, int32_t version, int32_t palette, bool keep,
                                  bool shaderSkinning, NuvorCoreSubmesh* submesh, int32_t level) {
    int32_t reserved = 0, partCount = 0;
    // The smallest part: bone, index and vertex counts.
    if (!file.ReadInt(&reserved) || !ReadCount(file, partCount, 12)) return false;
    const int32_t recordSize = version >= 1100 ? meshrecord::SkinnedWide : meshrecord::Skinned;
    std::vector<uint8_t> records;
    for (int32_t p = 0; p < partCount; ++p) {
        int32_t boneCount = 0;
        if (!ReadCount(file, boneCount, 4)) return false;
        NuvorMeshPart* part = keep ? new NuvorMeshPart(palette) : nullptr;
        // Until it is pushed at the end of the loop the part belongs to this function. When
        // nothing is kept it is null, and deleting null does nothing.
        const auto fail = [part] {
            delete part;
            return false;
        };
        for (int32_t b = 0; b < boneCount; ++b) {
            std::string name;
            if (!file.ReadStdString(name)) return fail();
            // Names past the palette are read over; the bone check reports the part.
            if (part && b < part->capacity) part->boneNames[size_t(b)] = name;
        }
        int32_t indexCount = 0, vertexCount = 0;
        if (!ReadCount(file, indexCount, 2)) return fail();
        if (part) {
            part->indices.resize(size_t(indexCount));
            for (uint16_t& index : part->indices) {
                uint8_t b2[2];
                if (!ReadBytes(file, b2, 2)) return fail();
                // The low byte comes first: 34 12 (hex) gives 0x1234.
                index = uint16_t(b2[0] | b2[1] << 8);
            }
        } else if (!Skip(file, int64_t(indexCount) * 2)) {
            return false;
        }
        if (!ReadCount(file, vertexCount, recordSize)) return fail();
        if (!part) {
            if (!Skip(file, int64_t(vertexCount) * recordSize)) return false;
            continue;
        }
        // The scratch buffer lives outside the loop, so its memory is reused from part to part.
        records.resize(size_t(vertexCount) * size_t(recordSize));
        if (!ReadBytes(file, records.data(), int64_t(records.size()))) return fail();
        // This is the file's own number, which can be larger than the count of names stored above.
        part->boneCount = boneCount;
        part->indexCount = indexCount;
        part->vertexCount = vertexCount;
        std::vector<uint8_t> skinned(size_t(vertexCount) * meshrecord::Skinned);
        for (int32_t v = 0; v < vertexCount; ++v) {
            const uint8_t* from = records.data() + size_t(v) * size_t(recordSize);
            uint8_t* to = skinned.data() + size_t(v) * meshrecord::Skinned;
            if (recordSize == meshrecord::Skinned) {
                std::memcpy(to, from, meshrecord::Skinned);
            } else {
                // The wide record's two unused fields go: after the tangent, after the coordinate.
                std::memcpy(to, from, 40);
                // Drops source bytes 40 to 43 and 52 to 59: what began at 44 moves to 40 and what
                // began at 60 moves to 48, so 80 bytes shrink to 68.
                std::memcpy(to + 40, from + 44, 8);
                std::memcpy(to + 48, from + 60, 20);
            }
        }
        // Only the vertex form that the device uses is kept; the other vector stays empty.
        if (shaderSkinning) {
            part->skinnedVertices = std::move(skinned);
        } else {
            part->softSkinnedVertices.resize(size_t(vertexCount) * meshrecord::SoftSkinned);
            for (int32_t v = 0; v < vertexCount; ++v)
                meshrecord::CutSoftSkinned(skinned.data() + size_t(v) * meshrecord::Skinned,
                                     part->softSkinnedVertices.data() + size_t(v) * meshrecord::SoftSkinned);
        }
        // From here the submesh owns the part, so a failure in a later part deletes only that
        // later one.
        submesh->partsByLevel[level].push_back(part);
    }
    return true;
}

// Reads one submesh of version 1300: a fixed header, then the same number of parts for each level.
// There is no full switch, so the parts are kept for shells as well.
NuvorCoreSubmesh* NuvorCoreMesh::Load1300Submesh(EngineMemoryFile& file) {
    uint8_t header[kSubmeshHeader1300];
    if (!ReadBytes(file, header, sizeof header)) return nullptr;
    const std::string material = FixedText(header, 64);
    // The two counts follow the 64-byte name. Two levels of three parts need at least 2 * 3 * 16 =
    // 96 bytes for the part headers.
    const int32_t levels = Int32At(header + 64);
    const int32_t partsPerLevel = Int32At(header + 68);
    // A submesh has at most the three levels a mesh draws, and every part its 16-byte header.
    if (levels < 0 || levels > NuvorCoreSubmesh::kLevels || partsPerLevel < 0 ||
        int64_t(levels) * partsPerLevel * kPartHeader1300 > BytesLeft(file))
        return nullptr;
    NuvorCoreSubmesh* submesh = NewSubmesh();
    if (!submesh) return nullptr;
    // Takes the part as an argument because a failure can come before one exists; null is passed
    // then.
    const auto fail = [submesh](NuvorMeshPart* part) -> NuvorCoreSubmesh* {
        delete part;
        delete submesh;
        return nullptr;
    };
    submesh->SetLodCount(levels);
    submesh->SetMaterialName(material);
    for (int32_t level = 0; level < levels; ++level) {
        for (int32_t p = 0; p < partsPerLevel; ++p) {
            int32_t head[4] = {};
            for (int32_t& word : head)
                if (!file.ReadInt(&word)) return fail(nullptr);
            NuvorMeshPart* part;
            int32_t vertexCount, faceCount;
            // The header words depend on the mesh: bones, vertices and faces when it is skinned,
            // vertices and faces when it is static. The remaining words are ignored.
            if (m_skinned) {
                const int32_t boneCount = head[0];
                vertexCount = head[1];
                faceCount = head[2];
                // Covers names, indices and vertices in one test before the part is made: 2 bones
                // and 10 faces take 128 + 60 bytes, plus the vertex records.
                if (boneCount < 0 || vertexCount < 0 || faceCount < 0 ||
                    int64_t(boneCount) * kBoneName1300 + int64_t(faceCount) * 6 +
                            int64_t(vertexCount) * meshrecord::Skinned > BytesLeft(file))
                    return fail(nullptr);
                // The capacity is fixed at 30 bones here, while parts of the older form take the
                // device's palette size.
                part = new NuvorMeshPart(30);
                part->boneCount = boneCount;
                for (int32_t b = 0; b < boneCount; ++b) {
                    uint8_t name[kBoneName1300];
                    if (!ReadBytes(file, name, sizeof name)) return fail(part);
                    // Names past the capacity are read to keep the position right but are not
                    // stored.
                    if (b < part->capacity) part->boneNames[size_t(b)] = FixedText(name, sizeof name);
                }
            } else {
                vertexCount = head[0];
                faceCount = head[1];
                if (vertexCount < 0 || faceCount < 0 ||
                    int64_t(faceCount) * 6 + int64_t(vertexCount) * meshrecord::Static > BytesLeft(file))
                    return fail(nullptr);
                part = new NuvorMeshPart(0);
                // Static parts store their vertices ahead of the indices, skinned parts behind
                // them, which is why the vertices are read in two places.
                part->staticVertices.resize(size_t(vertexCount) * meshrecord::Static);
                if (!ReadBytes(file, part->staticVertices.data(), int64_t(part->staticVertices.size())))
                    return fail(part);
            }
            part->vertexCount = vertexCount;
            // The file counts faces, the part counts indices: 10 faces make 30.
            part->indexCount = faceCount * 3;
            part->indices.resize(size_t(part->indexCount));
            for (uint16_t& index : part->indices) {
                uint8_t b2[2];
                if (!ReadBytes(file, b2, 2)) return fail(part);
                index = uint16_t(b2[0] | b2[1] << 8);
            }
            if (m_skinned) {
                part->skinnedVertices.resize(size_t(vertexCount) * meshrecord::Skinned);
                if (!ReadBytes(file, part->skinnedVertices.data(), int64_t(part->skinnedVertices.size())))
                    return fail(part);
            }
            submesh->partsByLevel[level].push_back(part);
        }
    }
    return submesh;
}

// Loads the file again with the skinning flag and skeleton that Create stored. Every failure
// leaves the mesh empty, including a file that does not open.
bool NuvorCoreMesh::Recreate() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EngineMemoryFile file;
    if (!file.Open(m_path.c_str())) {
        NuvorException(10, "NuvorCoreMesh::Recreate() - " + m_path, "no function info", kCoreMeshSource, __LINE__);
        Unload();
        return false;
    }
    // ReadBody appends to m_submeshes, so the old submeshes have to go first or they would stay in
    // front of the new ones.
    Unload();
    if (Load(file, 0)) {
        // The reload made new parts, with bone names straight from the file, so the bone check
        // runs on them again.
        CheckBones();
        return true;
    }
    Unload();
    return false;
}

// Frees the submeshes and the buffers but keeps the path, skinning flag and skeleton, which
// Recreate needs. It can run on an empty mesh, as happens when the destructor follows a failed
// Create.
bool NuvorCoreMesh::Unload() {
    for (NuvorCoreSubmesh* submesh : m_submeshes) delete submesh;
    m_submeshes.clear();
    ReleaseBuffers();
    m_submeshCount = 0;
    return true;
}

void NuvorCoreMesh::ReleaseBuffers() {
    for (int level = 0; level < 3; ++level) {
        delete m_skinnedBuffers[level];
        delete m_softSkinnedBuffers[level];
        delete m_indexBuffers[level];
        // Set to null after the deletes so that a repeated Unload does not free the buffers twice.
        m_skinnedBuffers[level] = m_softSkinnedBuffers[level] = nullptr;
        m_indexBuffers[level] = nullptr;
    }
    delete m_staticBuffer;
    delete m_staticBuffer2;
    m_staticBuffer = m_staticBuffer2 = nullptr;
}

void NuvorCoreMesh::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Unload();
}

void NuvorCoreMesh::ReleaseLocked() { UnloadLocked(); }

bool NuvorCoreMesh::IsEmpty() {
    // Recreate holds this lock for the whole reload, so the answer does not come from a half-read
    // list.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_submeshes.empty();
}

NuvorCoreSubmesh* NuvorCoreMesh::getCoreSubmesh(int32_t index) {
    // m_submeshCount is set before the submeshes are read, so the list's real size is tested as
    // well.
    if (index < 0 || index >= m_submeshCount || index >= int32_t(m_submeshes.size())) {
        NuvorException(9, "Invalid Handle", "NuvorCoreMesh::getCoreSubmesh", kCoreMeshSource, __LINE__);
        SetLastError(2, kCoreMeshSource, __LINE__);
        return nullptr;
    }
    return m_submeshes[size_t(index)];
}
