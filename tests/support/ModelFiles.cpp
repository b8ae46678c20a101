#include "support/ModelFiles.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "support/LeBytes.h"

#include <cmath>
#include <cstring>

namespace kit {

namespace {

void Text(LeBytes& out, const std::string& plain) {
    out.I32(int32_t(plain.size())).Bytes(ScrambleBundleText(plain));
}
void Vector(LeBytes& out, const gfx::Vector3& v) { out.F32(v.x).F32(v.y).F32(v.z); }

}  // namespace

std::string ScrambleBundleText(const std::string& plain) {
    std::string stored = plain;
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = char(uint8_t(stored[i]) ^ kBundleTextKey[i < 8 ? i : 0]);
    return stored;
}

std::string QbfBundle::Bytes() const {
    LeBytes out;
    out.U32(flags);
    for (const gfx::Vector3& v : header) Vector(out, v);
    out.I32(int32_t(parts.size()));
    for (const Part& p : parts) {
        Text(out, p.name);
        Vector(out, p.first);
        Vector(out, p.second);
    }
    out.I32(int32_t(lines.size()));
    for (const std::string& line : lines) Text(out, line);
    if (flags & 0x1) {
        out.I32(int32_t(partValues.size()));
        for (const ValueGroup& group : partValues) {
            Text(out, group.part);
            out.I32(int32_t(group.entries.size()));
            for (const ValueEntry& entry : group.entries) {
                Text(out, entry.name);
                out.I32(int32_t(entry.values.size()));
                for (float v : entry.values) out.F32(v);
            }
        }
    }
    if (flags & 0x2) {
        out.I32(int32_t(aliases.size()));
        for (const std::string& alias : aliases) Text(out, alias);
    }
    if (flags & 0x4) {
        out.I32(int32_t(kinds.size()));
        for (const auto& [name, kind] : kinds) {
            Text(out, name);
            out.I8(kind);
        }
    }
    if (flags & 0x8) {
        out.I32(int32_t(marks.size()));
        for (const auto& [name, mark] : marks) {
            Text(out, name);
            out.U8(mark);
        }
    }
    return out.Str();
}

std::string MaterialFileSpec::Bytes() const {
    LeBytes out;
    out.Bytes(magic).I32(version);
    if (version == 1300) {
        out.Text(name, 64);
    } else {
        out.I32(int32_t(name.size())).Bytes(name);
    }
    for (const auto& colour : colours) out.U8(colour[0]).U8(colour[1]).U8(colour[2]).U8(colour[3]);
    out.F32(value);
    out.I32(int32_t(maps.size()));
    for (const auto& [type, file] : maps) {
        out.U8(type);
        if (version == 1300) out.Text(file, 64);
        else out.I32(int32_t(file.size())).Bytes(file);
    }
    return out.Str();
}

std::string MaterialSummary(const std::vector<std::pair<std::string, std::string>>& materials) {
    LeBytes out;
    out.Bytes("QRF_SUM").I32(int32_t(materials.size()));
    for (const auto& [name, body] : materials) out.I32(int32_t(name.size())).Bytes(name).I32(int32_t(body.size())).Bytes(body);
    return out.Str();
}

}  // namespace kit

namespace kit {

namespace {

void EngineString(LeBytes& out, const std::string& text) { out.I32(int32_t(text.size())).Bytes(text); }
void Floats(LeBytes& out, const float* values, int count) {
    for (int i = 0; i < count; ++i) out.F32(values[i]);
}

}  // namespace

std::string QsfFile::Bytes() const {
    LeBytes out;
    out.Bytes(magic).U32(version).I32(int32_t(boneCount < 0 ? int64_t(bones.size()) : boneCount));
    for (const QsfBone& bone : bones) {
        EngineString(out, bone.name);
        Floats(out, bone.translation, 3);
        Floats(out, bone.rotation, 4);
        if (version > 800) {
            Floats(out, bone.boneSpaceTranslation, 3);
            Floats(out, bone.boneSpaceRotation, 4);
        }
        EngineString(out, bone.parent);
        out.I32(int32_t(bone.children.size()));
        for (const std::string& child : bone.children) EngineString(out, child);
    }
    return out.Str();
}

std::string QafFile::Bytes() const {
    LeBytes out;
    out.Bytes(magic).U32(version).F32(duration).I32(extra);
    out.I32(int32_t(trackCount < 0 ? int64_t(tracks.size()) : trackCount));
    for (const QafTrack& track : tracks) {
        EngineString(out, track.bone);
        out.I32(int32_t(track.keys.size()));
        for (const QafKey& key : track.keys) {
            out.F32(key.time);
            Floats(out, key.translation, 3);
            Floats(out, key.rotation, 4);
        }
    }
    return out.Str();
}

std::string SkinnedRecord68(const float position[3], uint32_t colour, const float normal[3], const float tangent[3],
                            const float uv[2], uint32_t blendIndices, const float weights[4]) {
    LeBytes out;
    Floats(out, position, 3);
    out.U32(colour);
    Floats(out, normal, 3);
    Floats(out, tangent, 3);
    Floats(out, uv, 2);
    out.U32(blendIndices);
    Floats(out, weights, 4);
    return out.Str();
}

std::string SkinnedRecord80(const float position[3], uint32_t colour, const float normal[3], const float tangent[3],
                            const float uv[2], const float uv2[2], uint32_t blendIndices, const float weights[4]) {
    LeBytes out;
    Floats(out, position, 3);
    out.U32(colour);
    Floats(out, normal, 3);
    Floats(out, tangent, 3);
    out.U32(0xDEADBEEF);  // not used
    Floats(out, uv, 2);
    Floats(out, uv2, 2);  // not used
    out.U32(blendIndices);
    Floats(out, weights, 4);
    return out.Str();
}

std::string StaticRecord36(const float position[3], const float normal[3], uint32_t colour, const float uv[2]) {
    LeBytes out;
    Floats(out, position, 3);
    Floats(out, normal, 3);
    out.U32(colour);
    Floats(out, uv, 2);
    return out.Str();
}

namespace {

void OlderSubmesh(LeBytes& out, uint32_t version, const QmfSubmesh& s) {
    EngineString(out, s.material);
    out.I32(int32_t(s.vertices.size())).I32(int32_t(s.faces.size() / 3)).I32(s.lodCount).I32(s.texCoordSets);
    if (version >= 1100) out.I32(s.secondTexCoord);
    for (const QmfVertex& v : s.vertices) {
        if (version >= 800) {
            Floats(out, v.position, 3);
            Floats(out, v.normal, 3);
        }
        if (version >= 701) out.U8(v.rgb[0]).U8(v.rgb[1]).U8(v.rgb[2]);
        if (version >= 1100 && s.secondTexCoord) Floats(out, v.texCoord2, 2);
        out.I32(v.collapseId).I32(v.faceCollapseCount);
        for (int32_t set = 0; set < s.texCoordSets; ++set) {
            const auto uv = set < int32_t(v.texCoords.size()) ? v.texCoords[size_t(set)] : std::pair<float, float>(0, 0);
            out.F32(uv.first).F32(uv.second);
        }
        out.I32(int32_t(v.influences.size()));
        for (const QmfInfluence& i : v.influences) {
            EngineString(out, i.bone);
            out.F32(i.weight);
            Floats(out, i.position, 3);
            Floats(out, i.normal, 3);
        }
    }
    for (int32_t index : s.faces) out.I32(index);
    if (version < 900) return;
    const int levels = version >= 1000 && version < 1200 ? 3 : 1;
    for (int level = 0; level < levels; ++level) {
        for (int block = 0; block < 2; ++block) {
            const std::vector<QmfPart>& parts = s.blocks[level][block];
            out.I32(0).I32(int32_t(parts.size()));
            for (const QmfPart& part : parts) {
                out.I32(int32_t(part.bones.size()));
                for (const std::string& bone : part.bones) EngineString(out, bone);
                out.I32(int32_t(part.indices.size()));
                for (uint16_t index : part.indices) out.U16(index);
                out.I32(int32_t(part.records.size()));
                for (const std::string& record : part.records) out.Bytes(record);
            }
        }
    }
}

void Submesh1300(LeBytes& out, const QmfSubmesh& s) {
    out.Text(s.material, 64).I32(s.levels).I32(s.partsPerLevel);
    for (const QmfPart& part : s.parts) {
        const int32_t faces = int32_t(part.indices.size() / 3);
        if (s.skinned) {
            out.I32(int32_t(part.bones.size())).I32(int32_t(part.records.size())).I32(faces).I32(0);
            for (const std::string& bone : part.bones) out.Text(bone, 64);
            for (uint16_t index : part.indices) out.U16(index);
            for (const std::string& record : part.records) out.Bytes(record);
        } else {
            out.I32(int32_t(part.records.size())).I32(faces).I32(0).I32(0);
            for (const std::string& record : part.records) out.Bytes(record);
            for (uint16_t index : part.indices) out.U16(index);
        }
    }
}

}  // namespace

std::string QmfFile::Bytes() const {
    LeBytes out;
    out.Bytes(magic).U32(version).I32(int32_t(submeshCount < 0 ? int64_t(submeshes.size()) : submeshCount));
    if (version == 1300) out.I32(0);
    for (const QmfSubmesh& s : submeshes) {
        if (version == 1300) Submesh1300(out, s);
        else OlderSubmesh(out, version, s);
    }
    return out.Str();
}

}  // namespace kit

namespace kit {

std::vector<std::pair<std::string, std::string>> TwoBoneModelFiles(const std::string& tipName) {
    std::vector<std::pair<std::string, std::string>> files;
    QsfFile skeleton;
    QsfBone root;
    root.name = "Root";
    root.children = {tipName};
    QsfBone tip;
    tip.name = tipName;
    tip.parent = "Root";
    tip.translation[1] = 10.0f;
    tip.boneSpaceTranslation[1] = -10.0f;
    skeleton.bones = {root, tip};
    files.emplace_back("Skeleton/two.qsf", skeleton.Bytes());

    const float s = 0.70710678f;
    QafFile swing;
    swing.duration = 1.0f;
    QafTrack turn;
    turn.bone = tipName;
    turn.keys.resize(3);
    for (int i = 0; i < 3; ++i) {
        turn.keys[size_t(i)].time = 0.5f * float(i);
        turn.keys[size_t(i)].translation[1] = 10.0f;
    }
    turn.keys[1].rotation[2] = std::sin(0.3926991f), turn.keys[1].rotation[3] = std::cos(0.3926991f);
    turn.keys[2].rotation[2] = s, turn.keys[2].rotation[3] = s;
    swing.tracks = {turn};
    files.emplace_back("Animation/swing.qaf", swing.Bytes());
    QafFile lift;
    QafTrack rise;
    rise.bone = "Root";
    rise.keys.resize(2);
    rise.keys[1].time = 1.0f;
    rise.keys[1].translation[1] = 4.0f;
    lift.tracks = {rise};
    files.emplace_back("Animation/lift.qaf", lift.Bytes());
    QafFile still;
    QafTrack rest;
    rest.bone = "Root";
    rest.keys.resize(2);
    rest.keys[1].time = 1.0f;
    still.tracks = {rest};
    files.emplace_back("Animation/still.qaf", still.Bytes());

    QmfFile mesh;
    QmfSubmesh sub;
    sub.material = "skin.crf";
    const float positions[3][3] = {{-1, 0, 0}, {1, 0, 0}, {0, 10, 0}};
    for (int i = 0; i < 3; ++i) {
        QmfVertex vertex;
        for (int k = 0; k < 3; ++k) vertex.position[k] = positions[i][k];
        vertex.texCoords = {{0.5f * float(i), 0.0f}};
        QmfInfluence influence;
        influence.bone = i == 2 ? tipName : "Root";
        vertex.influences = {influence};
        sub.vertices.push_back(vertex);
    }
    sub.faces = {0, 1, 2};
    QmfPart part;
    part.bones = {"Root", tipName};
    part.indices = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        const float normal[3] = {0, 0, 1}, tangent[3] = {1, 0, 0}, uv[2] = {0.5f * float(i), 0.0f};
        const float weights[4] = {1, 0, 0, 0};
        part.records.push_back(SkinnedRecord68(positions[i], 0xFFFFFFFFu, normal, tangent, uv, i == 2 ? 1u : 0u, weights));
    }
    for (int level = 0; level < 3; ++level)
        for (int block = 0; block < 2; ++block) sub.blocks[level][block] = {part};
    mesh.submeshes = {sub};
    for (const char* name : {"a", "b", "c"}) files.emplace_back(std::string("Mesh/") + name + ".qmf", mesh.Bytes());

    for (const char* name : {"skin", "cloth"}) {
        MaterialFileSpec material;
        material.name = name;
        material.maps = {{1, std::string(name) + ".qtx"}};
        files.emplace_back(std::string("Material/") + name + ".crf", material.Bytes());
    }
    QbfBundle bundle;
    bundle.lines = {"skeleton=two.qsf",        "mesh=a.qmf",        "mesh=b.qmf",
                    "mesh=c.qmf",              "animation=swing.qaf : swing", "animation=lift.qaf : lift",
                    "animation=still.qaf : still", "material=skin.crf", "material=cloth.crf"};
    files.emplace_back("bin/two.qbf", bundle.Bytes());
    return files;
}

SkinnedBox MakeSkinnedBox(const gfx::Vector3& centre, float half, uint8_t bone, uint16_t firstIndex) {
    // Each face's normal n and axes u, v with u x v = n: (-1,-1) (1,1) (-1,1) and (-1,-1) (1,-1) (1,1)
    // then wind clockwise seen from outside (left-handed).
    struct Face {
        gfx::Vector3 n, u, v;
        uint32_t colour;
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0xFFE04040u},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0xFF40E040u},
                           {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0xFF4040E0u},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0xFFE0E040u},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0xFF40E0E0u},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, 0xFFE040E0u}};
    constexpr uint32_t kStride = 68;
    SkinnedBox box;
    box.vertices.assign(24 * kStride, 0);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        for (int k = 0; k < 4; ++k) {
            uint8_t* at = box.vertices.data() + size_t(f * 4 + k) * kStride;
            const gfx::Vector3 p = centre + (face.n + face.u * corners[k][0] + face.v * corners[k][1]) * half;
            const float position[3] = {p.x, p.y, p.z}, normal[3] = {face.n.x, face.n.y, face.n.z};
            const float tangent[3] = {face.u.x, face.u.y, face.u.z}, uv[2] = {0.5f * (corners[k][0] + 1), 0.5f * (corners[k][1] + 1)};
            const float weights[4] = {1, 0, 0, 0};
            std::memcpy(at, position, 12);
            std::memcpy(at + 12, &face.colour, 4);
            std::memcpy(at + 16, normal, 12);
            std::memcpy(at + 28, tangent, 12);
            std::memcpy(at + 40, uv, 8);
            at[48] = bone;
            std::memcpy(at + 52, weights, 16);
        }
        const uint16_t b = uint16_t(firstIndex + f * 4);
        for (uint16_t i : {0, 2, 3, 0, 1, 2}) box.indices.push_back(uint16_t(b + i));
    }
    return box;
}

}  // namespace kit
