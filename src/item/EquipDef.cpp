/*
 * Reads an .ief file into a table of containers, sets, groups and mesh entries, and applies a
 * group to whatever implements EquipMeshTarget. Load hands the opened file's bytes to Parse, which
 * walks them front to back through one IefReader and fills the table as it goes. A failure part
 * way clears the table, so a caller never sees a half-read one. GetSet and GetGroup return
 * pointers into sets the table owns; they dangle after Clear, another Parse or the table's end.
 */
#include "item/EquipDef.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/NuvorException.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr const char* kSource = "item/EquipDef";

void Report(const std::string& text) { NuvorException(10, text, "no function info", kSource, 0); }

// Bounded little-endian reads over the file's bytes.
class IefReader {
public:
    IefReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Int(int32_t& out) {
        // The position never passes m_size, because it moves only after a length check, so the
        // unsigned subtraction cannot wrap.
        if (m_size - m_pos < 4) return false;
        const uint8_t* p = m_data + m_pos;
        // Widened before shifting so that a top byte of 0x80 or more does not overflow a signed
        // int. Bytes 01 02 00 00 give 513.
        out = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        m_pos += 4;
        return true;
    }
    bool String(std::string& out) {
        int32_t length = 0;
        if (!Int(length) || length < 0 || length > EquipMeshTable::kMaxString || size_t(length) > m_size - m_pos)
            return false;
        out.assign(reinterpret_cast<const char*>(m_data + m_pos), size_t(length));
        m_pos += size_t(length);
        return true;
    }
    // A count that cannot fit in the bytes left (each item takes at least minBytes) is damage.
    bool Count(int32_t& out, size_t minBytes) {
        if (!Int(out)) return false;
        if (out < 0) out = 0;
        // Dividing avoids an overflowing product: with 20 bytes left and minBytes 8, a count of 2
        // passes and 3 fails. The resize calls in ReadGroup rely on this bound.
        return size_t(out) <= (m_size - m_pos) / minBytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

bool ReadGroup(IefReader& in, EquipPartGroup& group) {
    int32_t entries = 0;
    // 8 bytes is the smallest entry: the length of an empty mesh name and a material count, 4
    // bytes each.
    if (!in.String(group.name) || !in.Count(entries, 8)) return false;
    group.entries.resize(size_t(entries));
    for (EquipMeshEntry& entry : group.entries) {
        int32_t materials = 0;
        if (!in.String(entry.meshName) || !in.Count(materials, 4)) return false;
        entry.materials.resize(size_t(materials));
        for (std::string& material : entry.materials)
            if (!in.String(material)) return false;
    }
    return true;
}

std::string Upper(const std::string& text) {
    std::string out = text;
    // toupper is undefined for a negative char, hence the cast to unsigned first.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The last three characters; a shorter name whole.
std::string Suffix(const std::string& name) { return name.size() < 3 ? name : name.substr(name.size() - 3); }

}  // namespace

EquipPartSet::EquipPartSet() {
    static const char* const kNames[] = {"Upper Body", "Lower Body", "Glove", "Boots"};
    for (size_t i = 0; i < groups.size(); ++i) groups[i].name = kNames[i];
}

void EquipMeshTable::Clear() {
    for (EquipMeshContainer& container : m_containers) {
        container.index = 0;
        container.sets.clear();
    }
}

bool EquipMeshTable::Parse(const uint8_t* data, size_t size) {
    Clear();
    IefReader in(data, size);
    std::string header;
    int32_t containers = 0;
    if (!in.String(header) || !in.Int(containers)) return false;
    if (containers > kContainerCount) {
        Report("Wrong Container Size!");
        return false;
    }
    for (int32_t c = 0; c < containers; ++c) {
        int32_t index = 0, sets = 0;
        if (!in.Int(index)) {
            Clear();
            return false;
        }
        if (index < 0 || index >= kContainerCount) {
            Report("Wrong Container Size!");
            Clear();
            return false;
        }
        // A set takes at least its value and four empty groups.
        if (!in.Count(sets, 4 + kGroupCount * 8)) {
            Clear();
            return false;
        }
        // A container index that appears twice adds its sets after the earlier ones, so the set
        // numbers run on.
        EquipMeshContainer& container = m_containers[size_t(index)];
        container.index = index;
        for (int32_t s = 0; s < sets; ++s) {
            auto set = std::make_unique<EquipPartSet>();
            bool ok = in.Int(set->setValue);
            // After one failed read, ok skips the remaining groups, since the position no longer
            // marks a field's start.
            for (EquipPartGroup& group : set->groups) ok = ok && ReadGroup(in, group);
            if (!ok) {
                Clear();
                return false;
            }
            container.sets.push_back(std::move(set));
        }
    }
    return true;
}

bool EquipMeshTable::Load(const std::string& path) {
    EngineMemoryFile file;
    if (!file.Open(path.c_str())) return false;
    // Parse copies what it keeps, so the file can be closed straight after. A size of zero or less
    // is passed as 0 and fails at the header.
    const bool read = Parse(file.Data(), file.m_BufSize > 0 ? size_t(file.m_BufSize) : 0);
    file.Close();
    return read;
}

EquipPartSet* EquipMeshTable::GetSet(int container, int setNumber) const {
    if (container < 0 || container >= kContainerCount) return nullptr;
    const auto& sets = m_containers[size_t(container)].sets;
    if (setNumber < 1 || size_t(setNumber) > sets.size()) return nullptr;
    return sets[size_t(setNumber - 1)].get();
}

EquipPartGroup* EquipMeshTable::GetGroup(int container, int setNumber, int group) const {
    EquipPartSet* set = GetSet(container, setNumber);
    if (!set || group < 0 || group >= kGroupCount) return nullptr;
    return &set->groups[size_t(group)];
}

void EquipPartGroup::Attach(EquipMeshTarget& target) const {
    for (const EquipMeshEntry& entry : entries) {
        const std::string name = Upper(entry.meshName);
        if (!target.AttachMesh(name)) target.ResetMesh(name);
        const std::vector<std::string> current = target.GetMeshMaterialNames(name);
        // A different material count is reported, yet the replacement below still runs for the
        // names that match.
        if (current.size() != entry.materials.size()) {
            char text[1200];
            std::snprintf(text, sizeof text, "Mesh:%s - %d == %d - Data Invalid!", name.c_str(), int(current.size()),
                          int(entry.materials.size()));
            Report(text);
        }
        // The current names are a snapshot from before replacing. Wanted "red_02" against
        // "blue_01" and "blue_02" replaces blue_02, as both end in "_02".
        for (const std::string& wanted : entry.materials) {
            const std::string suffix = Suffix(wanted);
            for (const std::string& have : current) {
                if (Suffix(have) != suffix || have == wanted) continue;
                target.ReplaceMaterial(have, wanted);
                break;
            }
        }
    }
}

void EquipPartGroup::Detach(EquipMeshTarget& target) const {
    for (const EquipMeshEntry& entry : entries) target.DetachMesh(Upper(entry.meshName));
}
