// The core mesh's draw buffers: every part of a level gathered into one vertex and one index buffer
// through the engine's conversion areas, and the bone check of the parts' palettes.
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"
#include "app/base/StringFormat.h"

#include <cstring>

namespace {

// Builds a mesh's vertex and index buffers by packing parts one after another into the shared
// areas of g_MeshScratch and uploading the result. SetSkinBuffer and SetStatic1300Buffer take
// parts that already hold finished records: GatherLevel packs one level, then UploadLevel sends it
// off and points the parts at the buffers. SetStaticBuffer has no such parts, so it creates them
// and computes their records from the submesh's vertices, faces and skeleton. As the scratch areas
// are reused, a level must be uploaded before the next is gathered into the same area. The bone
// check works apart from this, matching palette names to skeleton bones.
const char* const kCoreMeshBuffersSource = "EngineLib\\Src\\actor\\coremesh.cpp";

// Writes the four bytes in the machine's own order and moves the caller's pointer past them, so
// successive calls lay a record out field by field. The copy goes through memcpy because the
// destination need not be aligned for a float.
void PutFloat(uint8_t*& p, float value) {
    std::memcpy(p, &value, 4);
    p += 4;
}

// Writes the low byte first whatever the machine's order: 0x11223344 is stored as 44 33 22 11. The
// pointer moves on by four, as with PutFloat.
void PutU32(uint8_t*& p, uint32_t value) {
    for (int i = 0; i < 4; ++i) *p++ = uint8_t(value >> (8 * i));
}

// Null before the engine device exists; callers test for that before uploading.
gfx::RenderDevice* Device() { return g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr; }

// A build that would run past a conversion area is reported and refused before anything is copied.
bool WithinLimits(const std::string& fileName, int64_t vertices, int64_t vertexLimit, int64_t indices,
                  int64_t indexLimit, const char* sizeFormat, const char* function) {
    // Both limits are tested even when the first fails, so one call can report vertices and
    // indices together. The limits are inclusive: a total of exactly 10000 vertices passes a limit
    // of 10000. The totals arrive as 64-bit sums, so a huge count cannot wrap round and slip under
    // the limit.
    bool within = true;
    if (vertices > vertexLimit) {
        NuvorException(10, StringFormat("vertexcounter<=%d", int(vertexLimit)), "no function info", kCoreMeshBuffersSource, __LINE__);
        NuvorException(9, StringFormat(sizeFormat, fileName.c_str(), int(vertices)), function, kCoreMeshBuffersSource, __LINE__);
        within = false;
    }
    if (indices > indexLimit) {
        NuvorException(10, StringFormat("indexcounter<=%d", int(indexLimit)), "no function info", kCoreMeshBuffersSource, __LINE__);
        within = false;
    }
    return within;
}

}  // namespace

namespace {

// Every part of one level gathered into the conversion areas: its indices raised by the vertices
// before it, its records copied by copy(part, destination). False past a limit (reported).
template <typename Copy>
bool GatherLevel(const std::vector<NuvorCoreSubmesh*>& submeshes, int32_t level, const std::string& fileName,
                 uint8_t* area, uint32_t recordSize, uint16_t* indexArea, Copy copy, int32_t& vertices,
                 int32_t& indices) {
    // The totals restart for each level because every level fills the areas from their beginning
    // and gets its own index buffer.
    vertices = indices = 0;
    for (NuvorCoreSubmesh* submesh : submeshes) {
        for (NuvorMeshPart* part : submesh->partsByLevel[level]) {
            // The test covers the total including this part and comes before its first byte is
            // written. Parts gathered earlier keep the start values already set on them when this
            // one is refused.
            if (!WithinLimits(fileName, int64_t(vertices) + part->vertexCount, NuvorCoreMesh::kSkinVertexLimit,
                              int64_t(indices) + part->indexCount, NuvorCoreMesh::kSkinIndexLimit,
                              "%s anivertex size%d >10000 ", "NuvorCoreMesh::SetSkinBuffer"))
                return false;
            if (!area || !indexArea) return false;
            // Part indices count from the part's own first vertex. If the part before it had 100
            // vertices and 150 indices, index 3 of this part is stored as 103 at slot 150 onward.
            // The vertex limit of 10000 keeps every raised value within 16 bits.
            for (int32_t k = 0; k < part->indexCount; ++k)
                indexArea[indices + k] = uint16_t(part->indices[size_t(k)] + vertices);
            // These starts are relative to the gathered area; UploadLevel later adds the position
            // the index data received in its buffer.
            part->startIndex = indices;
            part->baseVertex = vertices;
            copy(part, area + size_t(vertices) * recordSize);
            // The totals move on only after the copy, since until then they are this part's own
            // offsets in both areas.
            vertices += part->vertexCount;
            indices += part->indexCount;
        }
    }
    return true;
}

// The gathered level into its two buffers; every part then draws from them and drops its records.
// Answers the bytes uploaded, or -1 when a buffer could not be made.
template <typename Bind>
int64_t UploadLevel(const std::vector<NuvorCoreSubmesh*>& submeshes, int32_t level, const NuvorVertexForm& form,
                    const uint8_t* area, int32_t vertices, NuvorStaticBuffer*& vertexSlot, const uint16_t* indexArea,
                    int32_t indices, NuvorStaticIndexBuffer*& indexSlot, Bind bind) {
    // A level without vertices has nothing to draw and needs no buffer; without a device nothing is drawn.
    if (vertices == 0 || indices == 0) return 0;
    // Reached only with something to upload, so a missing device is a failure here, while an empty
    // level has already been answered with 0 bytes.
    if (!Device()) return -1;
    const int32_t vertexStart = NuvorStaticBuffer::Upload(Device(), form, vertices, area, vertexSlot);
    // Success is judged by the slot being filled, not by the returned start, which is just the
    // position of the data.
    if (!vertexSlot) return -1;
    const int32_t indexStart = NuvorStaticIndexBuffer::Upload(Device(), indices, indexArea, indexSlot);
    if (!indexSlot) return -1;
    // Parts are bound only once both buffers exist, so a failed upload leaves them unbound and
    // with their records still in place. FreeData comes last, when the data has been both gathered
    // and uploaded.
    for (NuvorCoreSubmesh* submesh : submeshes) {
        for (NuvorMeshPart* part : submesh->partsByLevel[level]) {
            part->bufferStart = vertexStart;
            bind(part, vertexSlot);
            part->indexBuffer = indexSlot;
            part->startIndex += indexStart;
            part->FreeData();
        }
    }
    // Each index takes two bytes: 100 vertices of 68 bytes with 150 indices give 6800 + 300 =
    // 7100.
    return int64_t(vertices) * form.vertexSize + int64_t(indices) * 2;
}

}  // namespace

// Builds one buffer pair per level in a single vertex form, chosen by whether the device skins in
// shaders. With shader skinning the 68-byte records go to the skinned slots, otherwise 52-byte
// records go to the soft-skinned ones; form, area, copy and slot must all follow the same choice.
bool NuvorCoreMesh::SetSkinBuffer(int32_t levels) {
    if (levels > 3) levels = 3;
    const bool shaderSkinning = g_pNuvorDevice && g_pNuvorDevice->HasShaderSkinning();
    const NuvorVertexForm form = shaderSkinning ? vertexform::Skinned68 : vertexform::SoftSkinned52;
    // The record limit bounds the area needed: 10000 soft-skinned records of 52 bytes take 520000
    // bytes, and 40000 indices of two bytes take 80000.
    uint8_t* area = shaderSkinning ? g_MeshScratch.vertices68 : g_MeshScratch.bytes520k;
    auto* indexArea = reinterpret_cast<uint16_t*>(g_MeshScratch.bytes80k);
    const auto copy = [shaderSkinning](NuvorMeshPart* part, uint8_t* to) {
        if (shaderSkinning) {
            if (!part->skinnedVertices.empty()) std::memcpy(to, part->skinnedVertices.data(), part->skinnedVertices.size());
        } else if (!part->softSkinnedVertices.empty()) {
            std::memcpy(to, part->softSkinnedVertices.data(), part->softSkinnedVertices.size());
        } else {
            // Version-1300 parts carry only the 68-byte form.
            for (int32_t v = 0; v < part->vertexCount && !part->skinnedVertices.empty(); ++v)
                meshrecord::CutSoftSkinned(part->skinnedVertices.data() + size_t(v) * meshrecord::Skinned,
                                           to + size_t(v) * meshrecord::SoftSkinned);
        }
    };
    int64_t bytes = 0;
    for (int32_t level = 0; level < levels; ++level) {
        int32_t vertices = 0, indices = 0;
        // A refusal at any level ends the build before the size is added, even if lower levels
        // were already uploaded into their slots.
        if (!GatherLevel(m_submeshes, level, m_fileName, area, form.vertexSize, indexArea, copy, vertices, indices))
            return false;
        NuvorStaticBuffer*& slot = shaderSkinning ? m_skinnedBuffers[level] : m_softSkinnedBuffers[level];
        const int64_t uploaded =
            UploadLevel(m_submeshes, level, form, area, vertices, slot, indexArea, indices, m_indexBuffers[level],
                        [shaderSkinning](NuvorMeshPart* part, NuvorStaticBuffer* buffer) {
                            (shaderSkinning ? part->skinnedBuffer : part->softSkinnedBuffer) = buffer;
                        });
        if (uploaded < 0) return false;
        bytes += uploaded;
    }
    AddSize(uint32_t(bytes));
    // Levels beyond the requested ones get no buffers, so their records are dropped too. With
    // levels = 1 this frees levels 1 and 2; with 3 it does nothing.
    for (int32_t level = levels; level < 3; ++level)
        for (NuvorCoreSubmesh* submesh : m_submeshes)
            for (NuvorMeshPart* part : submesh->partsByLevel[level]) part->FreeData();
    return true;
}

// Serves static meshes whose parts arrive with ready 36-byte records, which need no posing.
// Versions below 1300 are refused before anything is touched. Gathering goes through GatherLevel,
// so the skin limits of 10000 vertices and 40000 indices apply here, not the larger static ones.
bool NuvorCoreMesh::SetStatic1300Buffer(int32_t levels, int32_t version) {
    if (version < 1300) return false;
    if (levels > 3) levels = 3;
    uint8_t* area = g_MeshScratch.bytes720k;
    auto* indexArea = reinterpret_cast<uint16_t*>(g_MeshScratch.bytes100k[0]);
    const auto copy = [](NuvorMeshPart* part, uint8_t* to) {
        if (!part->staticVertices.empty()) std::memcpy(to, part->staticVertices.data(), part->staticVertices.size());
    };
    int64_t bytes = 0;
    for (int32_t level = 0; level < levels; ++level) {
        int32_t vertices = 0, indices = 0;
        if (!GatherLevel(m_submeshes, level, m_fileName, area, meshrecord::Static, indexArea, copy, vertices, indices))
            return false;
        // One static buffer serves the mesh: the reader builds level 0 only.
        const int64_t uploaded =
            UploadLevel(m_submeshes, level, vertexform::Static36, area, vertices, m_staticBuffer, indexArea, indices,
                        m_indexBuffers[level],
                        [](NuvorMeshPart* part, NuvorStaticBuffer* buffer) { part->staticBuffer = buffer; });
        if (uploaded < 0) return false;
        bytes += uploaded;
    }
    AddSize(uint32_t(bytes));
    return true;
}

// Poses every submesh into one shared vertex buffer and creates the parts that draw it. Levels
// must be at least 1, because the part of level 0 is used unconditionally.
bool NuvorCoreMesh::SetStaticBuffer(int32_t levels) {
    if (levels > 3) levels = 3;
    // One form for the whole buffer: with two texture coordinates as soon as one submesh has them
    // (and the device draws that form).
    bool twoCoordinates = false;
    for (NuvorCoreSubmesh* submesh : m_submeshes) twoCoordinates = twoCoordinates || submesh->hasSecondTexCoord;
    // Without a device, or without support for the 44-byte form, the second coordinates are left
    // out and the 36-byte form is used. When the larger form is chosen, submeshes lacking a second
    // set are written in it as well, since one buffer has one record size.
    twoCoordinates = twoCoordinates && g_pNuvorDevice && g_pNuvorDevice->HasStatic44Form();
    const NuvorVertexForm form = twoCoordinates ? vertexform::Static44 : vertexform::Static36;
    uint8_t* area = twoCoordinates ? g_MeshScratch.vertices44 : g_MeshScratch.bytes720k;
    int32_t vertices = 0;
    int32_t indices[3] = {0, 0, 0};
    for (NuvorCoreSubmesh* submesh : m_submeshes) {
        // Each face adds three indices, so 2000 faces count as 6000 against the limit of 50000. At
        // most 20000 vertices also keeps every raised index within 16 bits.
        if (!WithinLimits(m_fileName, int64_t(vertices) + submesh->vertexCount, kStaticVertexLimit,
                          int64_t(indices[0]) + int64_t(submesh->faceCount) * 3, kStaticIndexLimit,
                          "%s ivertex size%d > 20000 ", "NuvorCoreMesh::SetStaticBuffer"))
            return false;
        if (!area || !g_MeshScratch.bytes100k[0]) return false;
        NuvorMeshPart* parts[3] = {};
        for (int32_t level = 0; level < levels; ++level) {
            parts[level] = new NuvorMeshPart(0);
            parts[level]->startIndex = indices[level];
            submesh->partsByLevel[level].push_back(parts[level]);
        }
        auto* indexArea = reinterpret_cast<uint16_t*>(g_MeshScratch.bytes100k[0]);
        // The indices must be built before the vertex total moves on, as it is the base added to
        // them: after a submesh of 24 vertices, face index 5 becomes 29.
        parts[0]->indexCount = BuildFaceIndices(*submesh, indexArea + indices[0], vertices);
        indices[0] += parts[0]->indexCount;
        parts[0]->baseVertex = vertices;
        // The count is what was really written, which is lower than the submesh's own count if its
        // vertex list is shorter. Advancing by it keeps the next submesh directly behind this one.
        parts[0]->vertexCount =
            ComputeStaticVertices(*submesh, area + size_t(vertices) * form.vertexSize, m_skeleton, twoCoordinates);
        vertices += parts[0]->vertexCount;
        // Higher levels draw from the same vertices as level 0, so they take over its range and
        // need no records of their own.
        for (int32_t level = 1; level < levels; ++level) {
            parts[level]->baseVertex = parts[0]->baseVertex;
            parts[level]->vertexCount = parts[0]->vertexCount;
        }
    }
    // A mesh with no vertices counts as built, with no buffers and no added size, even when there
    // is no device.
    if (vertices == 0) return true;
    if (!Device()) return false;
    NuvorStaticBuffer*& vertexSlot = twoCoordinates ? m_staticBuffer2 : m_staticBuffer;
    const int32_t vertexStart = NuvorStaticBuffer::Upload(Device(), form, vertices, area, vertexSlot);
    if (!vertexSlot) return false;
    uint32_t bytes = uint32_t(vertices) * form.vertexSize;
    int32_t indexStarts[3] = {0, 0, 0};
    for (int32_t level = 0; level < levels; ++level) {
        // An empty level uploads nothing and its start stays 0.
        if (indices[level] == 0) continue;
        indexStarts[level] = NuvorStaticIndexBuffer::Upload(
            Device(), indices[level], reinterpret_cast<uint16_t*>(g_MeshScratch.bytes100k[level]), m_indexBuffers[level]);
        bytes += uint32_t(indices[level]) * 2;
        if (!m_indexBuffers[level]) return false;
    }
    // Parts are bound in a separate pass after all uploads, so a failed one leaves none of them
    // pointing at a buffer. The index start is added to the offset each part recorded while the
    // indices were gathered.
    for (int32_t level = 0; level < levels; ++level) {
        for (NuvorCoreSubmesh* submesh : m_submeshes) {
            for (NuvorMeshPart* part : submesh->partsByLevel[level]) {
                part->bufferStart = vertexStart;
                (twoCoordinates ? part->staticBuffer2 : part->staticBuffer) = vertexSlot;
                part->indexBuffer = m_indexBuffers[level];
                part->startIndex += indexStarts[level];
            }
        }
    }
    AddSize(bytes);
    return true;
}

int32_t NuvorCoreMesh::BuildFaceIndices(const NuvorCoreSubmesh& submesh, uint16_t* destination, int32_t baseVertex) {
    const size_t count = size_t(submesh.faceCount) * 3;
    for (size_t k = 0; k < count && k < submesh.faces.size(); ++k)
        destination[k] = uint16_t(submesh.faces[k] + baseVertex);
    return int32_t(count);
}

// Turns each vertex into a finished record by carrying its influences from bone space to model
// space and blending them by weight. Returns the number of records written.
int32_t NuvorCoreMesh::ComputeStaticVertices(const NuvorCoreSubmesh& submesh, uint8_t* destination,
                                             const NuvorCoreSkeleton* skeleton, bool withSecondTexCoord) {
    uint8_t* p = destination;
    for (int32_t i = 0; i < submesh.vertexCount && i < int32_t(submesh.vertices.size()); ++i) {
        const NuvorCoreSubmesh::Vertex& vertex = submesh.vertices[size_t(i)];
        gfx::Vector3 position, normal, firstNormal;
        int32_t used = 0;
        for (const NuvorCoreSubmesh::Influence& influence : vertex.influences) {
            // An influence on a bone the skeleton lacks has no pose and adds nothing.
            const NuvorCoreBone* bone = skeleton ? skeleton->FindBone(influence.boneName) : nullptr;
            if (!bone) continue;
            // The stored position is relative to the bone, so it is rotated first and then moved
            // by the bone's translation; the reverse order would rotate the translation too.
            // Normals are directions and are only rotated.
            gfx::Vector3 posed = influence.position;
            posed.RotateByQuaternion(bone->absoluteRotation);
            posed += bone->absoluteTranslation;
            gfx::Vector3 posedNormal = influence.normal;
            posedNormal.RotateByQuaternion(bone->absoluteRotation);
            // Weighted sum over the bones found: x values 2 and 6 with weights 0.75 and 0.25 give
            // 1.5 + 1.5 = 3.
            position += posed * influence.weight;
            normal += posedNormal * influence.weight;
            if (used++ == 0) firstNormal = posedNormal;
        }
        // With no usable bone the normal points straight up. A single bone's normal is taken
        // unweighted, so a weight below 1 does not shorten it. A blend must be normalised because
        // it comes out short: two unit normals at right angles, each weighted 0.5, sum to a length
        // of about 0.71.
        if (used == 0) normal = gfx::Vector3(0, 1, 0);
        else if (used == 1) normal = firstNormal;
        else normal.Normalize();
        float u = 0, v = 0;
        if (submesh.texCoordSetCount > 0 && !submesh.texCoords.empty()) {
            u = submesh.texCoords[0][size_t(i) * 2];
            v = submesh.texCoords[0][size_t(i) * 2 + 1];
        }
        // The x axis is mirrored for position and normal alike, so lighting stays consistent with
        // the shape. The field order and sizes are the record layout: 12 + 12 + 4 + 8 = 36 bytes,
        // plus 8 for the second coordinate.
        PutFloat(p, -position.x);
        PutFloat(p, position.y);
        PutFloat(p, position.z);
        PutFloat(p, -normal.x);
        PutFloat(p, normal.y);
        PutFloat(p, normal.z);
        PutU32(p, vertex.colour);
        PutFloat(p, u);
        PutFloat(p, -v);
        if (withSecondTexCoord) {
            PutFloat(p, vertex.texCoord2[0]);
            PutFloat(p, vertex.texCoord2[1]);
        }
    }
    // The count follows from the bytes written, so 1056 bytes of 44-byte records give 24.
    return int32_t((p - destination) / (withSecondTexCoord ? meshrecord::Static2 : meshrecord::Static));
}

void NuvorCoreMesh::CheckPartBones(NuvorCoreSubmesh& submesh, const NuvorCoreSkeleton* skeleton) {
    const std::string model = GetLastModelName();
    for (auto& level : submesh.partsByLevel) {
        for (NuvorMeshPart* part : level) {
            // A part without palette room has no bones to look up.
            if (part->capacity <= 0) continue;
            // An oversized palette is reported and the whole part skipped, leaving its bone ids as
            // they were.
            if (part->boneCount > part->capacity) {
                const std::string body = StringFormat("model %s : bone count %d, palette %d", model.c_str(),
                                                      int(part->boneCount), int(part->capacity));
                nuvor::ReportToGame(0, "bone exceed maxsize", body.c_str());
                continue;
            }
            for (int32_t i = 0; i < part->boneCount; ++i) {
                const NuvorCoreBone* bone = skeleton ? skeleton->FindBone(part->boneNames[size_t(i)]) : nullptr;
                if (bone) {
                    part->boneIds[size_t(i)] = bone->id;
                } else {
                    // A name that is not found is reported and its id left unchanged, while the
                    // remaining names are still resolved. With no skeleton, every name ends up
                    // here.
                    const std::string subject = StringFormat("%s notfound bonename", model.c_str());
                    nuvor::ReportToGame(0, subject.c_str(), part->boneNames[size_t(i)].c_str());
                }
            }
        }
    }
}

// Must run with the skeleton already set, as the ids written to the parts are those of its bones.
void NuvorCoreMesh::CheckBones() {
    for (NuvorCoreSubmesh* submesh : m_submeshes) CheckPartBones(*submesh, m_skeleton);
}
