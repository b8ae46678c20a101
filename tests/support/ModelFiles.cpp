#include "support/ModelFiles.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "support/LeBytes.h"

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
