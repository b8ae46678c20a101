#pragma once
// Writers of the model files: model bundles (qbf) with scrambled texts, material summaries (".tst")
// and material files ("CRF", the older and the 1300 bodies), field by field from their byte tables.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// The bundle's scrambling: byte i with key byte i for i < 8, with key byte 0 after.
std::string ScrambleBundleText(const std::string& plain);

struct QbfBundle {
    struct Part {
        std::string name;
        gfx::Vector3 first, second;
    };
    struct ValueEntry {
        std::string name;
        std::vector<float> values;
    };
    struct ValueGroup {
        std::string part;
        std::vector<ValueEntry> entries;
    };
    uint32_t flags = 0x10000000;
    gfx::Vector3 header[4];
    std::vector<Part> parts;
    std::vector<std::string> lines;
    std::vector<ValueGroup> partValues;                     // written with flag bit 0
    std::vector<std::string> aliases;                       // bit 1
    std::vector<std::pair<std::string, int8_t>> kinds;      // bit 2
    std::vector<std::pair<std::string, uint8_t>> marks;     // bit 3

    std::string Bytes() const;
};

struct MaterialFileSpec {
    int32_t version = 1000;
    std::string name = "body";
    uint8_t colours[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    float value = 0.5f;
    std::vector<std::pair<uint8_t, std::string>> maps;
    std::string magic = std::string("CRF\0", 4);

    std::string Bytes() const;
};

// "QRF_SUM", the count, then per material its plain name, the entry size and the material file.
std::string MaterialSummary(const std::vector<std::pair<std::string, std::string>>& materials);

// Skeleton files ("CSF"): bones in id order; the bind-pose transform is written above version 800.
struct QsfBone {
    std::string name;
    float translation[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
    float boneSpaceTranslation[3] = {0, 0, 0};
    float boneSpaceRotation[4] = {0, 0, 0, 1};
    std::string parent = "NoParent";
    std::vector<std::string> children;
};
struct QsfFile {
    std::string magic = std::string("CSF\0", 4);
    uint32_t version = 1000;
    std::vector<QsfBone> bones;
    int64_t boneCount = -1;  // -1: the number of bones

    std::string Bytes() const;
};

// Animation files ("CAF"): duration, an unread word and the tracks of 32-byte keyframes.
struct QafKey {
    float time = 0;
    float translation[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
};
struct QafTrack {
    std::string bone;
    std::vector<QafKey> keys;
};
struct QafFile {
    std::string magic = std::string("CAF\0", 4);
    uint32_t version = 1000;
    float duration = 1.0f;
    int32_t extra = 0;
    std::vector<QafTrack> tracks;
    int64_t trackCount = -1;  // -1: the number of tracks

    std::string Bytes() const;
};

// Mesh files ("CMF"). Vertex records as the buffers hold them: 68-byte skinned, the 80-byte skinned
// form of versions 1100 and above, 36-byte static.
std::string SkinnedRecord68(const float position[3], uint32_t colour, const float normal[3], const float tangent[3],
                            const float uv[2], uint32_t blendIndices, const float weights[4]);
std::string SkinnedRecord80(const float position[3], uint32_t colour, const float normal[3], const float tangent[3],
                            const float uv[2], const float uv2[2], uint32_t blendIndices, const float weights[4]);
std::string StaticRecord36(const float position[3], const float normal[3], uint32_t colour, const float uv[2]);

struct QmfInfluence {
    std::string bone;
    float weight = 1.0f;
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
};
struct QmfVertex {
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 1, 0};
    uint8_t rgb[3] = {255, 255, 255};
    float texCoord2[2] = {0, 0};
    int32_t collapseId = -1;
    int32_t faceCollapseCount = 0;
    std::vector<std::pair<float, float>> texCoords;  // one per set
    std::vector<QmfInfluence> influences;
};
struct QmfPart {
    std::vector<std::string> bones;
    std::vector<uint16_t> indices;  // three per face in the 1300 form
    std::vector<std::string> records;
};
struct QmfSubmesh {
    std::string material = "skin";
    int32_t lodCount = 1;
    int32_t texCoordSets = 1;
    int32_t secondTexCoord = 0;  // written from version 1100
    std::vector<QmfVertex> vertices;
    std::vector<int32_t> faces;  // three per face
    // Older form: the part blocks of each level, first the one of devices without shader skinning,
    // then the one of devices with it; written as many as the version has (missing ones empty).
    std::vector<QmfPart> blocks[3][2];
    // 1300 form.
    int32_t levels = 1;
    int32_t partsPerLevel = 0;
    bool skinned = true;
    std::vector<QmfPart> parts;  // levels x partsPerLevel
};
struct QmfFile {
    std::string magic = std::string("CMF\0", 4);
    uint32_t version = 1000;
    std::vector<QmfSubmesh> submeshes;
    int64_t submeshCount = -1;  // -1: the number of submeshes

    std::string Bytes() const;
};

// A two-bone skinned model: bones "Root" (at the origin) and "Tip" (10 up, bind inverse 10 down);
// meshes "a.qmf", "b.qmf", "c.qmf" (one submesh each, material "skin.crf"); animations "swing"
// (Tip turns a quarter about z over one second, 3 keys), "lift" (Root rises 4 over one second) and
// "still"; materials "skin.crf" and "cloth.crf"; bundle "two.qbf". Paths are relative to the model
// folder (e.g. "bin/two.qbf"). tipName renames "Tip" (a spine, say, for code that turns one by name).
std::vector<std::pair<std::string, std::string>> TwoBoneModelFiles(const std::string& tipName = "Tip");

// A closed box as a skinned part draws it: 24 vertices of the 68-byte record (position, colour,
// normal, tangent, coordinates, blend indices at 48, weights at 52), each face its own colour and all
// on one bone, and 36 indices wound clockwise seen from outside (face by face: +x, -x, +y, -y, +z, -z).
struct SkinnedBox {
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};
SkinnedBox MakeSkinnedBox(const gfx::Vector3& centre, float half, uint8_t bone = 0, uint16_t firstIndex = 0);

}  // namespace kit
