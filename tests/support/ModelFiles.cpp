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
