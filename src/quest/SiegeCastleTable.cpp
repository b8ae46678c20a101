/*
 * Loads the siege castle files into lookup tables and keeps the set of active castles that is
 * built from them. Packed files are read whole and walked by a byte cursor, filling status texts,
 * NPC positions and one template per castle type. Definitions, which say where a castle stands,
 * arrive separately and must exist before a castle can be added, whether by a direct call or from
 * a status file. Active castles then share the table's event processor, helper and templates, so
 * clearing takes the castles down before those. A castle's state converts to and from a fixed
 * binary record for the status file and the debug dump.
 */
#include "quest/SiegeCastleTable.h"

#include <cmath>

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include <algorithm>
#include "platform/FileSystem.h"
#include "quest/SiegeBuildingTypes.h"
#include "tables/SiegeTables.h"
#include "tables/TableFile.h"
#include "tables/TableLayout.h"

#include <cstdio>
#include <cstring>

namespace {

// Little-endian reads over a file's bytes; a read past the end gives zeros (a short file leaves the
// remaining fields zero) and marks the cursor exhausted.
class ByteCursor {
public:
    // Keeps a reference to the vector, not a copy, so the bytes must outlive the cursor and stay
    // unchanged while it reads.
    explicit ByteCursor(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    // Also true when the position stands exactly at the end, so a loop testing it before each
    // record stops after the last complete one even if the file's count promises more.
    bool Exhausted() const { return m_pos >= m_bytes.size(); }
    // Zeroes the output first and then copies what is left. With 10 bytes and the position at 8,
    // taking 4 copies 2, leaves 2 zero and moves to 12. The position moves by the full n even past
    // the end, which is why the size is compared before subtracting: the unsigned difference would
    // wrap otherwise.
    void Take(uint8_t* out, size_t n) {
        std::memset(out, 0, n);
        const size_t have = m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0;
        const size_t k = have < n ? have : n;
        if (k) std::memcpy(out, m_bytes.data() + m_pos, k);
        m_pos += n;
    }
    uint32_t U32() {
        uint8_t b[4];
        Take(b, 4);
        return LoadLE32(b);
    }
    float F32() {
        const uint32_t bits = U32();
        float f;
        // Copies the bit pattern, since a cast would convert the integer's value and a pointer
        // cast would break the aliasing rules.
        std::memcpy(&f, &bits, 4);
        return f;
    }
    SiegeVec3 Vec() {
        SiegeVec3 v;
        v.x = F32();
        v.y = F32();
        v.z = F32();
        return v;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
};

// The castle folder's files come through the packed file system.
bool ReadPackedFile(const std::string& path, std::vector<uint8_t>& out) {
    CTableFile file;
    if (!file.Open(path)) return false;
    // Cleared after the open has succeeded, so a failed open leaves the caller's bytes as they
    // were.
    out.clear();
    uint8_t chunk[4096];
    for (size_t n; (n = file.Read(chunk, sizeof chunk)) > 0;) out.insert(out.end(), chunk, chunk + n);
    return true;
}

// Text ends at the first zero byte or at the full width, so a field filled to its last byte needs
// no terminator. The caller must have width readable bytes at p.
std::string FixedText(const uint8_t* p, size_t width) {
    size_t n = 0;
    while (n < width && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Kinds are compared with the upper 16 bits of a type word: 0x00050001 is kind 5, 0x00320064 is
// kind 50.
constexpr uint16_t kNpcKind = 5;
constexpr uint16_t kSiegeBuildingKind = 50;

struct CastleTypeFiles {
    int type;
    const char* placements;
    const char* warpPoints;  // null: none
};
// The type number is the key that FindTemplate looks up later; the names are relative to the
// folder passed to Load.
constexpr CastleTypeFiles kCastleTypes[] = {
    {1, "keep.bei", "keep.prl"},
    {2, "Fortress.bei", "fortress.prl"},
    {3, "castle.bei", "castle.prl"},
    {4, "att_castle.bei", nullptr},
};

}  // namespace

// Copies the entry out; when the status is missing, out keeps its old content.
bool SiegeBuildingStatusGroup::GetEntry(int32_t status, SiegeBuildingStatusEntry& out) const {
    auto it = m_entries.find(status);
    if (it == m_entries.end()) return false;
    out = it->second;
    return true;
}

// The group stays owned by the table: the pointer ends when a later Load replaces that type's
// group or the table is deleted.
const SiegeBuildingStatusGroup* SiegeBuildingInfo::FindGroup(uint32_t typeWord) const {
    auto it = m_groups.find(typeWord);
    return it == m_groups.end() ? nullptr : it->second.get();
}

// The file is a group count, then per group a type word, an entry count and 208-byte entries. A
// group with 3 entries takes 8 + 624 = 632 bytes. Groups read earlier by another call stay unless
// the new file names the same type.
bool SiegeBuildingInfo::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadPackedFile(path, bytes)) return false;
    ByteCursor in(bytes);
    const uint32_t groupCount = in.U32();
    // Counts come from the file: stop at its end rather than trusting them.
    for (uint32_t g = 0; g < groupCount && !in.Exhausted(); ++g) {
        const uint32_t typeWord = in.U32();
        const uint32_t entryCount = in.U32();
        auto group = std::make_unique<SiegeBuildingStatusGroup>();
        for (uint32_t e = 0; e < entryCount && !in.Exhausted(); ++e) {
            // Two 4-byte integers and four 50-byte texts make 208. The texts lie in the order D,
            // A, B, C, so the offsets below do not follow the letters.
            uint8_t record[208];
            in.Take(record, sizeof record);
            SiegeBuildingStatusEntry entry;
            entry.status = LoadLEI32(record);
            entry.value = LoadLEI32(record + 4);
            entry.textD = FixedText(record + 8, 50);
            entry.textA = FixedText(record + 58, 50);
            entry.textB = FixedText(record + 108, 50);
            entry.textC = FixedText(record + 158, 50);
            // The first entry of a status stays and later duplicates are dropped, the opposite of
            // the rule for groups below.
            group->Entries().emplace(entry.status, std::move(entry));
        }
        m_groups[typeWord] = std::move(group);  // a later group of the same type replaces it
    }
    return true;
}

// The layout is a 12-byte head, 4 door slots from 12 and 16 add-on slots from 76, 16 bytes each:
// 76 + 256 = 332. Nothing is bounds-checked here, so the caller must supply all kSize bytes.
SiegeCastleStatusRecord SiegeCastleStatusRecord::Parse(const uint8_t* b) {
    SiegeCastleStatusRecord r;
    r.globalCastleIndex = LoadLEI32(b);
    r.castleType = LoadLEI32(b + 4);
    r.mainStatus = LoadLEI32(b + 8);
    // The active flag is one byte; the 3 bytes after it are padding and are skipped, so the index
    // starts at offset 4.
    auto slot = [&](size_t offset) {
        return SiegeCastleStatusSlot{b[offset], LoadLEI32(b + offset + 4), LoadLE32(b + offset + 8),
                                     LoadLEI32(b + offset + 12)};
    };
    for (size_t i = 0; i < 4; ++i) r.doors[i] = slot(12 + i * 16);
    for (size_t i = 0; i < 16; ++i) r.subBuildings[i] = slot(76 + i * 16);
    return r;
}

// Without a center the main status stays 0, the same value a center with status 0 would give.
SiegeCastleStatusRecord SiegeCastleStatusRecord::Of(const SiegeCastle& castle) {
    SiegeCastleStatusRecord r;
    r.globalCastleIndex = castle.GetGlobalIndex();
    r.castleType = castle.GetCastleType();
    SiegeBuildingEntry center;
    if (castle.GetCenter(center)) r.mainStatus = center.status;
    if (castle.Doors().size() > 4) return r;
    // Slots are filled in ascending index order without gaps, and the real index is stored inside
    // the slot: doors 0 and 2 land in slots 0 and 1. Entries beyond the count are left out, and
    // unused slots stay inactive.
    auto fill = [](SiegeCastleStatusSlot* slots, size_t count, const std::map<int32_t, SiegeBuildingEntry>& from) {
        size_t i = 0;
        for (auto it = from.begin(); it != from.end() && i < count; ++it, ++i)
            slots[i] = SiegeCastleStatusSlot{1, it->first, it->second.typeWord, it->second.status};
    };
    fill(r.doors, 4, castle.Doors());
    fill(r.subBuildings, 16, castle.AddOns());
    return r;
}

// The inverse of Parse, so the offsets in both must change together. Clearing the buffer first
// gives the padding bytes a fixed value instead of whatever the caller's buffer held.
void SiegeCastleStatusRecord::Write(uint8_t* b) const {
    std::memset(b, 0, kSize);
    StoreLE32(b, uint32_t(globalCastleIndex));
    StoreLE32(b + 4, uint32_t(castleType));
    StoreLE32(b + 8, uint32_t(mainStatus));
    auto slot = [&](size_t offset, const SiegeCastleStatusSlot& s) {
        b[offset] = s.active;
        StoreLE32(b + offset + 4, uint32_t(s.index));
        StoreLE32(b + offset + 8, s.typeWord);
        StoreLE32(b + offset + 12, uint32_t(s.status));
    };
    for (size_t i = 0; i < 4; ++i) slot(12 + i * 16, doors[i]);
    for (size_t i = 0; i < 16; ++i) slot(76 + i * 16, subBuildings[i]);
}

// The script manager is borrowed and is not deleted here. With a null one, LoadPlacements drops
// every placement of kind 50, because it cannot tell the building type.
SiegeCastleTable::SiegeCastleTable(EntityScriptManager* scripts) : m_scripts(scripts) {}

// Members are destroyed in reverse order of declaration, which would delete the helper and the
// processor before the castles. Clearing explicitly takes the castles down first.
SiegeCastleTable::~SiegeCastleTable() { Clear(false); }

// Deletes the helper held before, so a pointer obtained earlier from GetCalculateHelper ends here.
void SiegeCastleTable::SetCalculateHelper(SeigeCastleCalculateHelper* helper) { m_calculateHelper.reset(helper); }

// Takes ownership and deletes the previous processor; the pointer must come from new and have no
// other owner.
void SiegeCastleTable::SetEventProcessor(SiegeCastleInstance_EventProcessor* processor) {
    m_eventProcessor.reset(processor);
}

// The origin, rotation and base building come from the definition, while the castle type comes
// from the caller and is not checked against the loaded templates. The returned castle belongs to
// the table and lives until it is removed.
SiegeCastle* SiegeCastleTable::AddCastle(int32_t globalIndex, int32_t castleType) {
    if (m_castles.count(globalIndex)) return nullptr;
    const SiegeCastleDefinition* definition = FindDefinition(globalIndex);
    if (!definition) return nullptr;
    auto castle = std::make_unique<SiegeCastle>(this);
    castle->Init(castleType, definition->origin, definition->rotation, globalIndex,
                 SiegeBuildingKey{definition->baseTypeWord, definition->baseId});
    SiegeCastle* added = castle.get();
    // Filed before its parts are made, so that a lookup by index during the creation calls below
    // already finds the castle.
    m_castles[globalIndex] = std::move(castle);
    added->CreateCenter();
    added->ShowNpcsAndBinders();
    added->CreateDoors();
    return added;
}

bool SiegeCastleTable::RemoveCastle(int32_t globalIndex) {
    auto it = m_castles.find(globalIndex);
    if (it == m_castles.end()) return false;
    // Cleared while the object still exists; the erase below deletes it.
    it->second->ClearCastle();
    m_castles.erase(it);
    return true;
}

// The map is emptied in one go after the loop, so no iterator is invalidated while the castles are
// being cleared.
void SiegeCastleTable::RemoveAllCastles() {
    for (auto& [index, castle] : m_castles) castle->ClearCastle();
    m_castles.clear();
}

SiegeCastle* SiegeCastleTable::FindCastle(int32_t globalIndex) const {
    auto it = m_castles.find(globalIndex);
    return it == m_castles.end() ? nullptr : it->second.get();
}

SiegeCastle* SiegeCastleTable::FindNearestCastle(const SiegeVec3& point) const {
    SiegeCastle* nearest = nullptr;
    // Starting at the range limit lets one strict comparison do both jobs: it ranks the castles
    // and rejects those at or beyond the range.
    float best = kNearestCastleRange;
    for (const auto& [index, castle] : m_castles) {  // ascending index: a tie keeps the lower
        const float dx = castle->origin.x - point.x, dy = castle->origin.y - point.y, dz = castle->origin.z - point.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < best) {
            best = d;
            nearest = castle.get();
        }
    }
    return nearest;
}

void SiegeCastleTable::UpdateVisibility(const SiegeVec3& player) {
    // The castle's own visible flag is compared with the distance, so Show and Hide are called on
    // a change of side and not every frame. At exactly 80000 the strict test fails and the castle
    // counts as far.
    for (const auto& [index, castle] : m_castles) {
        const float dx = castle->origin.x - player.x, dy = castle->origin.y - player.y, dz = castle->origin.z - player.z;
        const bool near = std::sqrt(dx * dx + dy * dy + dz * dz) < kVisibleRange;
        if (near && !castle->visible) castle->Show();
        else if (!near && castle->visible) castle->Hide();
    }
}

// Castles go first, while the processor, helper and templates still exist. Definitions and NPC
// positions are not touched, so a castle can be added again after new templates are loaded and a
// new processor and helper are set.
void SiegeCastleTable::Clear(bool keepStatusTable) {
    RemoveAllCastles();
    if (!keepStatusTable) m_buildingInfo.reset();
    m_castleTemplates.clear();
    m_calculateHelper.reset();
    m_eventProcessor.reset();
}

// Results of the single reads are ignored, so a missing file costs its own data and nothing else.
// Calling this again without Clear refreshes the status groups, but keeps the castle types and NPC
// positions already held.
void SiegeCastleTable::Load(const std::string& folder, const std::string& dataFolder) {
    if (!m_buildingInfo) m_buildingInfo = std::make_unique<SiegeBuildingInfo>();
    m_buildingInfo->Load(folder + "\\" + kStatusFileName);
    LoadNpcPositions(folder + "\\" + kNpcFileName);
    for (const CastleTypeFiles& t : kCastleTypes) LoadCastleType(t.type, folder, t.placements, t.warpPoints);
    if (!dataFolder.empty()) {
        LoadSiegeBuildingTree(dataFolder);
        LoadSiegeCastles(dataFolder);
    }
}

// The template is stored even if neither file opened. That type then counts as loaded, with empty
// lists, and later calls skip it until Clear drops the templates.
void SiegeCastleTable::LoadCastleType(int type, const std::string& folder, const char* placementName,
                                      const char* pointListName) {
    if (m_castleTemplates.count(type)) return;
    auto castle = std::make_unique<CastleTemplate>();
    if (placementName) LoadPlacements(*castle, folder + "\\" + placementName);
    if (pointListName) LoadWarpPoints(*castle, folder + "\\" + pointListName);
    m_castleTemplates.emplace(type, std::move(castle));
}

void SiegeCastleTable::LoadNpcPositions(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadPackedFile(path, bytes)) return;
    ByteCursor in(bytes);
    const uint32_t count = in.U32();
    for (uint32_t i = 0; i < count && !in.Exhausted(); ++i) {
        std::vector<uint8_t> record(28);
        in.Take(record.data(), record.size());
        // The record keeps its key in the first 4 bytes. Moving it in the same call is fine
        // because std::move is only a cast: the key has been read into a value before emplace
        // takes the bytes.
        m_npcPositions.emplace(LoadLEI32(record.data()), std::move(record));  // the first of a key wins
    }
}

// Sorts the 44-byte records (type word, three vectors, height offset) into the template's lists.
// Kind 5 becomes an NPC, kind 50 is split further by the building type in its script, and other
// kinds go to the other buildings.
void SiegeCastleTable::LoadPlacements(CastleTemplate& castle, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadPackedFile(path, bytes)) return;
    ByteCursor in(bytes);
    const uint32_t count = in.U32();
    for (uint32_t i = 0; i < count && !in.Exhausted(); ++i) {
        SiegePlacement p;
        p.typeWord = in.U32();
        p.position = in.Vec();
        p.rotation = in.Vec();
        p.scale = in.Vec();
        p.heightOffset = int32_t(in.U32());
        const uint16_t kind = SiegeKindOf(p.typeWord);
        if (kind == kNpcKind) {
            castle.npcs.push_back(p);
        } else if (kind == kSiegeBuildingKind) {
            const auto* script =
                m_scripts ? dynamic_cast<const CSiegeBuildingScript*>(m_scripts->FindScript(p.typeWord)) : nullptr;
            // A kind 50 record without a siege building script is dropped, since its role as
            // center, door or binder is unknown.
            if (!script) continue;
            const int type = script->BuildingType;
            if (type == SiegeBuildings::kCastleCenter) {
                // A later center record replaces an earlier one, unlike doors and binders, where
                // the first of an index stays.
                castle.main = p;
                castle.main.scale = SiegeVec3{1.0f, 1.0f, 1.0f};
                castle.hasMain = true;
            } else if (type >= SiegeBuildings::kFirstDoor && type <= SiegeBuildings::kLastDoor) {
                castle.doors.emplace(type - 3, p);  // the first record of an index wins
            } else if (type == SiegeBuildings::kSubBuildingBinder) {
                // The binder index is the distance from type word 0x320064, so 0x320067 gives 3.
                castle.binders.emplace(int32_t(p.typeWord - 0x320064u), p);
            } else {
                castle.otherBuildings.push_back(p);
            }
        } else {
            castle.otherBuildings.push_back(p);
        }
    }
}

// The file is a list count, then per list a key, a point count and 12-byte points; a list of 3
// points takes 8 + 36 = 44 bytes. A key with no points still gets an empty list.
void SiegeCastleTable::LoadWarpPoints(CastleTemplate& castle, const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadPackedFile(path, bytes)) return;
    ByteCursor in(bytes);
    const uint32_t listCount = in.U32();
    for (uint32_t l = 0; l < listCount && !in.Exhausted(); ++l) {
        const uint32_t key = in.U32();
        const uint32_t pointCount = in.U32();
        std::vector<SiegeVec3>& list = castle.warpPoints[key];  // a repeated key appends
        for (uint32_t k = 0; k < pointCount && !in.Exhausted(); ++k) list.push_back(in.Vec());
    }
}

// Definitions must be in place before this call, because a record without one is passed over. A
// castle that is already active is passed over too: AddCastle returns null and the record's status
// is not applied.
int SiegeCastleTable::LoadLocalStatus(const std::string& path) {
    std::vector<uint8_t> bytes;
    // The status file is read from the disk, outside the pack.
    if (!plat::ReadWholeFile(path, bytes)) return 0;
    ByteCursor in(bytes);
    const uint32_t count = in.U32();
    int read = 0;
    // The counter sits in the loop header so that it also counts the records skipped by continue;
    // the result is records read, not castles added.
    for (uint32_t i = 0; i < count && !in.Exhausted(); ++i, ++read) {
        uint8_t raw[SiegeCastleStatusRecord::kSize];
        in.Take(raw, sizeof raw);
        const SiegeCastleStatusRecord record = SiegeCastleStatusRecord::Parse(raw);
        if (!FindDefinition(record.globalCastleIndex)) continue;
        if (SiegeCastle* castle = AddCastle(record.globalCastleIndex, record.castleType)) castle->ApplyStatus(record);
    }
    return read;
}

bool SiegeCastleTable::DumpState(const std::string& path) const {
    FILE* binary = plat::OpenFile(path, "wb");
    FILE* text = plat::OpenFile(path + ".siege_dbg_txt", "wt");
    // Both files are opened before anything is written; if one fails, the other still has to be
    // closed.
    if (!binary || !text) {
        if (binary) std::fclose(binary);
        if (text) std::fclose(text);
        return false;
    }
    // Parentheses select the constructor that repeats a character 97 times; braces would make a
    // string of two characters.
    const std::string equals(97, '='), dashes(97, '-');
    uint8_t count[4];
    StoreLE32(count, uint32_t(m_castles.size()));
    std::fwrite(count, 1, sizeof count, binary);
    std::fprintf(text, "Active Castle Size = %d\n", int(m_castles.size()));
    auto slotLine = [text](const SiegeCastleStatusSlot& slot) {
        std::fprintf(text, "bActivity = %d, Sub BD Index = %d , Sub BD Type = %d, Sub BD Status = %d\n", int(slot.active),
                     slot.index, int(slot.typeWord), slot.status);
    };
    for (const auto& [index, castle] : m_castles) {
        // Both outputs are made from this one record, so the text shows the same slots as the
        // binary, unused ones included. Two castles give a binary of 4 + 2 * 332 = 668 bytes,
        // which LoadLocalStatus can read back.
        const SiegeCastleStatusRecord record = SiegeCastleStatusRecord::Of(*castle);
        uint8_t bytes[SiegeCastleStatusRecord::kSize];
        record.Write(bytes);
        std::fwrite(bytes, 1, sizeof bytes, binary);
        std::fprintf(text, "\n\n%s\n", equals.c_str());
        std::fprintf(text, " Global Castle Index = %d    Castle Type = %d \n", record.globalCastleIndex, record.castleType);
        std::fprintf(text, "%s\n MainCenter Status = %d\n%s\n", dashes.c_str(), record.mainStatus, dashes.c_str());
        std::fprintf(text, " SubBD.. ----------------------------------\n");
        for (const SiegeCastleStatusSlot& slot : record.subBuildings) slotLine(slot);
        std::fprintf(text, " Doors.. ----------------------------------\n");
        for (const SiegeCastleStatusSlot& slot : record.doors) slotLine(slot);
        std::fprintf(text, "%s\n", equals.c_str());
    }
    std::fclose(binary);
    std::fclose(text);
    return true;
}

const CastleTemplate* SiegeCastleTable::FindTemplate(int castleType) const {
    auto it = m_castleTemplates.find(castleType);
    return it == m_castleTemplates.end() ? nullptr : it->second.get();
}

// Also null before the first Load and after a Clear that did not keep the status table.
const SiegeBuildingStatusGroup* SiegeCastleTable::FindBuildingGroup(uint32_t typeWord) const {
    return m_buildingInfo ? m_buildingInfo->FindGroup(typeWord) : nullptr;
}

const std::vector<uint8_t>* SiegeCastleTable::FindNpcPosition(int32_t key) const {
    auto it = m_npcPositions.find(key);
    return it == m_npcPositions.end() ? nullptr : &it->second;
}

bool SiegeCastleTable::AddBinderDefinition(const EntityKey& binder, const Vector3& position, const Vector3& angles) {
    if (!SiegeBuildings::IsCastleBinder(binder)) return false;
    SiegeCastleDefinition definition;
    definition.origin = SiegeVec3{position.x, position.y, position.z};
    definition.rotation = SiegeVec3{angles.x, angles.y, angles.z};
    // The binder's type and id become the base building key that AddCastle hands to the castle's
    // Init.
    definition.baseTypeWord = binder.type;
    definition.baseId = binder.id;
    return AddDefinition(SiegeBuildings::GetCastleBinderValue(binder), definition);
}

namespace {

// One null result covers a missing manager, an unknown type word and a record of another class, so
// callers need a single test.
const CSiegeBuildingScript* SiegeScript(const EntityScriptManager* scripts, uint32_t typeWord) {
    return scripts ? dynamic_cast<const CSiegeBuildingScript*>(scripts->FindScript(typeWord)) : nullptr;
}

// The guard employment buildings (melee, magic, long range), levels 1-3 each, and the farms.
bool IsGuardCategory(int32_t c) {
    return (c >= 0x80000 && c <= 0x80002) || (c >= 0x100000 && c <= 0x100002) || (c >= 0x200000 && c <= 0x200002);
}
// Kept apart from the guard test because ListBuildableAddOns gives farms their own prerequisite.
bool IsFarmCategory(int32_t c) { return c >= 0x2000000 && c <= 0x2000002; }

}  // namespace

// Searches the kind 50 scripts for the same add-on category with a grade one higher: from grade 1
// it looks for grade 2. The first match in the map's order is returned. A non-null script implies
// a non-null m_scripts, so the manager needs no second test.
uint32_t SiegeCastleTable::GetNextLevelType(uint32_t typeWord) const {
    const CSiegeBuildingScript* script = SiegeScript(m_scripts, typeWord);
    if (!script || script->Grade == 3) return 0;
    const EntityScriptManager::KindMap* buildings = m_scripts->GetScriptsOfKind(50);
    if (!buildings) return 0;
    for (const auto& [candidate, entry] : *buildings) {
        const auto* next = dynamic_cast<const CSiegeBuildingScript*>(entry.get());
        if (next && next->AddOnBuildingType == script->AddOnBuildingType && next->Grade == script->Grade + 1)
            return candidate;
    }
    return 0;
}

// Results are appended and out is not cleared, so the caller should pass an empty vector. An index
// that is not active adds nothing.
void SiegeCastleTable::ListBuildableAddOns(int32_t globalIndex, std::vector<uint32_t>& out) const {
    const SiegeCastle* castle = FindCastle(globalIndex);
    if (!castle) return;
    std::vector<const CSiegeBuildingScript*> addOns;  // ascending index
    for (const auto& [index, addOn] : castle->AddOns())
        if (const CSiegeBuildingScript* script = SiegeScript(m_scripts, addOn.typeWord)) addOns.push_back(script);
    std::vector<int32_t> candidates;
    GetSiegeBuildings(castle->GetCastleType(), candidates);
    for (int32_t candidate : candidates) {
        const CSiegeBuildingScript* script = SiegeScript(m_scripts, uint32_t(candidate));
        if (!script) continue;
        int maxLevel = 0;
        // Farms need at least one guard building in the castle, of whatever guard category and
        // level. Their level is the highest among all farm add-ons, not just those of the
        // candidate's own category.
        if (IsFarmCategory(script->AddOnBuildingType)) {
            bool guards = false;
            for (const CSiegeBuildingScript* addOn : addOns) {
                guards = guards || IsGuardCategory(addOn->AddOnBuildingType);
                if (IsFarmCategory(addOn->AddOnBuildingType)) maxLevel = std::max<int>(maxLevel, addOn->Grade);
            }
            if (!guards) continue;
        } else {
            // The node's parents are add-on categories that the castle must have before the
            // candidate is offered. A candidate without a node, or with an empty parent list, has
            // no such condition.
            const SiegeBuildingNode* node = FindSiegeBuilding(castle->GetCastleType(), candidate);
            size_t matches = 0;
            for (const CSiegeBuildingScript* addOn : addOns)
                for (int32_t required : node ? node->parents : std::vector<int32_t>{})
                    if (addOn->AddOnBuildingType == required) ++matches;
            if (node && matches < node->parents.size()) continue;
            // The highest level among the add-ons of the candidate's own category: a building is
            // offered up to the level its kind already has.
            for (const CSiegeBuildingScript* addOn : addOns)
                if (addOn->AddOnBuildingType == script->AddOnBuildingType)
                    maxLevel = std::max<int>(maxLevel, addOn->Grade);
        }
        // With a highest level of 2, candidates of grade 0 to 2 pass; at 3 nothing more is
        // offered. Without a matching add-on the level is 0, so only a grade of 0 or below passes.
        if (maxLevel < 3 && script->Grade <= maxLevel) out.push_back(uint32_t(candidate));
    }
}

// std::map keeps its elements in place when others are inserted, so the pointer stays good while
// further definitions are added.
const SiegeCastleDefinition* SiegeCastleTable::FindDefinition(int32_t globalIndex) const {
    auto it = m_castleDefinitions.find(globalIndex);
    return it == m_castleDefinitions.end() ? nullptr : &it->second;
}

// On false the caller's text is left unchanged, so a default can be set beforehand.
bool SiegeCastleTable::GetBuildingStatusText(uint32_t typeWord, int32_t status, std::string& out) const {
    const SiegeBuildingStatusGroup* group = FindBuildingGroup(typeWord);
    SiegeBuildingStatusEntry entry;
    if (!group || !group->GetEntry(status, entry)) return false;
    out = entry.textA;
    return true;
}
