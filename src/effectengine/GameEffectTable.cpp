/*
 * Turns effect table rows into per-type maps and answers which effect an owner has for a subtype.
 * The constructor runs Load, which parses each record and hands it to FileRow, where names become
 * numeric codes that pick the map and its keys. The getters must form the same keys, so a change
 * in how FileRow files a type needs the matching change in its getter. The first row under a key
 * wins, so file order matters. The free Find functions ask the singleton and report a miss when
 * there is none. The find maps need a separate call to LoadFindMaps.
 */
#include "effectengine/GameEffectTable.h"

#include "platform/FileSystem.h"
#include "tables/EffectTableSchemas.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Assembles the value lowest byte first, so it needs no alignment and does not depend on the
// machine's byte order: 01 02 00 00 gives 0x0201, or 513. Each byte is widened before its shift,
// since a top byte of 0x80 or more would not fit a signed int.
uint32_t U32At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A text field: up to its first zero, never past its width.
std::string TextAt(const uint8_t* p, size_t width) {
    const char* s = reinterpret_cast<const char*>(p);
    return std::string(s, strnlen(s, width));
}

// Files info under (outer, inner) unless a row is there already.
template <typename Outer, typename Inner>
void FileOnce(Outer& map, int32_t outer, Inner inner, const GameEffectInfo& info) {
    // The subscript creates the owner's inner map on first use. emplace leaves an existing entry
    // alone, where an assignment would let a later row replace it.
    map[outer].emplace(inner, info);
}

// Uses find at both levels because the subscript would add empty owners and does not compile on a
// const map. A miss changes only the id in out, so its other fields may still hold an earlier
// answer.
template <typename Outer, typename Inner>
bool Lookup(const Outer& map, int32_t outer, Inner inner, GameEffectInfo& out) {
    auto o = map.find(outer);
    if (o != map.end()) {
        auto i = o->second.find(inner);
        if (i != o->second.end()) {
            out = i->second;
            return true;
        }
    }
    out.id = -1;
    return false;
}

// The flag decides, because after a miss info holds no name that was looked up. The length is
// bounded by the array, so a name that fills it without a closing zero is still read correctly.
std::string NameOrNone(bool found, const GameEffectInfo& info) {
    if (!found) return CGameEffectTable::kNoEffect;
    return std::string(info.name, strnlen(info.name, sizeof info.name));
}

// The number a decimal owner text holds (as the C library reads it: leading digits, else 0).
int32_t NumberOf(const std::string& text) { return int32_t(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

// The indexes are positions in the layout's field list, so a column moved there must be moved here
// too. Texts are copied into strings, so the row can outlive the record buffer.
GameEffectRow GameEffectRow::Parse(const uint8_t* b) {
    // The fields of the table's one layout, in its column order.
    const std::vector<FieldDesc>& f = GameEffectTableLayout().fields;
    auto text = [&](size_t i) { return std::string(ReadFieldText(b, f[i])); };
    GameEffectRow row;
    row.id = uint32_t(ReadFieldInt(b, f[0]));
    row.ownerKey = int32_t(ReadFieldInt(b, f[1]));
    row.ownerText = text(2);
    row.typeName = text(3);
    row.subTypeName = text(4);
    row.effectName = text(5);
    row.checkRange = uint8_t(ReadFieldInt(b, f[6]));
    row.rangeText = text(7);
    row.disabled = uint32_t(ReadFieldInt(b, f[8]));
    return row;
}

// The result of Load is not kept. A caller that needs it has to call Load itself, and a second
// call adds to the maps without clearing them.
CGameEffectTable::CGameEffectTable(const std::string& folder) : m_folder(folder) {
    Load(folder + "\\" + kFileName);
}

int CGameEffectTable::Load(const std::string& path) {
    CGameEffectRecordTable records;
    const int result = records.LoadFile(path.c_str());
    // A row that FileRow turns away is skipped and does not change the result, which comes from
    // the loader alone.
    for (int i = 0; i < records.GetRecordCount(); ++i) FileRow(GameEffectRow::Parse(records.GetRecord(i)));
    return result;
}

// Also returns true for a row whose key is already taken, though FileOnce then drops it, so the
// number of true results can exceed GetFiledCount.
bool CGameEffectTable::FileRow(const GameEffectRow& row) {
    if (row.disabled != 0) return false;
    const int type = GetTypeCode(row.typeName);
    if (type < 0) return false;
    GameEffectInfo info;
    info.id = int32_t(row.id);
    info.SetName(row.effectName);
    info.checkRange = row.checkRange;
    // strtod takes the leading number and yields 0 for text that does not start with one, such as
    // an empty field.
    info.extraRange = float(std::strtod(row.rangeText.c_str(), nullptr));
    // Unlike an unknown type, an unknown subtype name does not reject the row. It gives -1, which
    // becomes the inner key, or 0xFFFFFFFF in the monster map.
    const int32_t sub = GetSubTypeCode(row.subTypeName);
    switch (type) {
    case kGameEffectMonster: FileOnce(m_monster, row.ownerKey, uint32_t(sub), info); break;
    case kGameEffectSkill:
        if (sub == 18 || sub == 192) {
            // Monster and NPC-guard skills: the owner text names the monster, the range text the phase.
            info.checkRange = 0;
            // The range text is a phase name in these rows, so the number read from it above has
            // no meaning and both range values are cleared.
            info.extraRange = 0.0f;
            // The owner key holds the skill here and the phase is a subtype code. Skill 1000 with
            // a phase text of code 17 is filed under 1017, the same sum that GetMonsterSkillEffect
            // and GetNpcGuardSkillEffect form from their arguments.
            const uint32_t inner = uint32_t(GetSubTypeCode(row.rangeText)) + uint32_t(row.ownerKey);
            // Subtype 18 shares the monster map with the plain monster rows, so GetMonsterEffect
            // and CollectRows reach these entries too. Subtype 192 has a map of its own.
            FileOnce(sub == 18 ? m_monster : m_npcGuard, NumberOf(row.ownerText), inner, info);
        } else {
            FileOnce(m_skill, row.ownerKey, sub, info);
        }
        break;
    case kGameEffectItem:
    case kGameEffectEnergy: {
        // Item and energy rows are keyed by the weapon kind named in the owner text, and their
        // numeric owner key is not used.
        const int kind = GetWeaponKind(row.ownerText);
        if (kind < 0) return false;
        FileOnce(type == kGameEffectItem ? m_item : m_energy, kind, sub, info);
        break;
    }
    case kGameEffectEtc: FileOnce(m_etc, row.ownerKey, sub, info); break;
    case kGameEffectPet: FileOnce(m_pet, row.ownerKey, sub, info); break;
    case kGameEffectTrap: FileOnce(m_trap, row.ownerKey, sub, info); break;
    case kGameEffectSkillSecond: FileOnce(m_skillSecond, row.ownerKey, sub, info); break;
    case kGameEffectStatue: FileOnce(m_statue, row.ownerKey, sub, info); break;
    case kGameEffectNpc: FileOnce(m_npc, row.ownerKey, sub, info); break;
    default: return false;
    }
    return true;
}

size_t CGameEffectTable::ReadFindMap(const uint8_t* data, size_t size, FindMap& map) {
    // Fewer than four bytes cannot hold the count. This also covers an empty buffer, whose data
    // pointer may be null.
    if (size < 4) return 0;
    const size_t claimed = U32At(data);
    const size_t present = (size - 4) / 64;
    // A claimed count of 5 in 132 bytes is cut to 2, since (132 - 4) / 64 = 2. The division also
    // drops a partial record at the end.
    const size_t count = claimed < present ? claimed : present;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = data + 4 + i * 64;
        map.emplace(int32_t(U32At(r)), TextAt(r + 4, 60));
    }
    // A repeated id is counted here although emplace kept the earlier name, so this can be more
    // than the number of entries added.
    return count;
}

void CGameEffectTable::LoadFindMaps(const std::string& folder) {
    // Pairs each file name with the map it fills. The maps are not cleared first, so on a repeated
    // call the ids already present keep their names.
    for (auto [name, map] : {std::pair{kSwordFindMap, &m_swordFind}, std::pair{kFlyingFindMap, &m_flyingFind}}) {
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(folder + "\\" + name, bytes)) continue;
        ReadFindMap(bytes.data(), bytes.size(), *map);
    }
}

// ---- names

const char* CGameEffectTable::GetTypeName(int code) {
    // Codes start at 1 and the array at 0. The range test must come first, as code 0 would
    // otherwise read index -1.
    return code >= 1 && code <= kGameEffectTypeCount ? kGameEffectTypeNames[code - 1] : kUnknownType;
}

// The match is exact and case-sensitive. The first name gives 1, and -1 lies outside the valid
// codes, so FileRow can test for a negative value.
int CGameEffectTable::GetTypeCode(const std::string& name) {
    for (int i = 0; i < kGameEffectTypeCount; ++i)
        if (name == kGameEffectTypeNames[i]) return i + 1;
    return -1;
}

const char* CGameEffectTable::GetSubTypeName(int code) {
    return code >= 1 && code <= kGameEffectSubTypeCount ? kGameEffectSubTypeNames[code - 1] : kUnknownType;
}

// FileRow also uses this for phase texts, so phases and subtypes share one numbering.
int CGameEffectTable::GetSubTypeCode(const std::string& name) {
    for (int i = 0; i < kGameEffectSubTypeCount; ++i)
        if (name == kGameEffectSubTypeNames[i]) return i + 1;
    return -1;
}

// The kind is read from the matching entry and does not follow from the entry's position in the
// table.
int CGameEffectTable::GetWeaponKind(const std::string& text) {
    for (const GameEffectWeaponKind& w : kGameEffectWeaponKinds)
        if (text == w.name) return w.kind;
    return -1;
}

// Matches the whole word. Where both forms are listed, the added 0x80 lowers the subtype by one:
// 0x170200 gives 144 and 0x170280 gives 143. 0x170100 has no such partner, so 0x170180 falls to
// the default 141.
int CGameEffectTable::GetPlayerEffectSubType(uint32_t typeWord) {
    switch (typeWord) {
    case 0x170100: return 142;
    case 0x170200: return 144;
    case 0x170280: return 143;
    case 0x170400: return 146;
    case 0x170480: return 145;
    case 0x170800: return 138;
    case 0x170880: return 137;
    case 0x171000: return 140;
    case 0x171080: return 139;
    case 0x172000: return 148;
    case 0x172080: return 147;
    case 0x178000: return 152;
    case 0x178080: return 151;
    default: return 141;
    }
}

// ---- lookups

bool CGameEffectTable::GetMonsterEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const {
    // The cast matches the one in FileRow, so a subtype of -1 finds the rows filed with an unknown
    // subtype name.
    return Lookup(m_monster, owner, uint32_t(subtype), out);
}
bool CGameEffectTable::GetMonsterSkillEffect(int32_t owner, int32_t skill, int32_t phase, GameEffectInfo& out) const {
    return Lookup(m_monster, owner, uint32_t(skill) + uint32_t(phase), out);
}
bool CGameEffectTable::GetNpcGuardSkillEffect(int32_t owner, int32_t skill, int32_t phase, GameEffectInfo& out) const {
    return Lookup(m_npcGuard, owner, uint32_t(skill) + uint32_t(phase), out);
}
bool CGameEffectTable::GetSkillEffect(int32_t skill, int32_t subtype, GameEffectInfo& out) const {
    return Lookup(m_skill, skill, subtype, out);
}
// kind is a code as GetWeaponKind returns it, not the numeric owner key of the row.
bool CGameEffectTable::GetItemEffect(int32_t kind, int32_t subtype, GameEffectInfo& out) const {
    return Lookup(m_item, kind, subtype, out);
}
bool CGameEffectTable::GetEtcEffect(int32_t group, int32_t subtype, GameEffectInfo& out) const {
    return Lookup(m_etc, group, subtype, out);
}
bool CGameEffectTable::GetPetEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const {
    return Lookup(m_pet, owner, subtype, out);
}
bool CGameEffectTable::GetTrapEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const {
    return Lookup(m_trap, owner, subtype, out);
}
bool CGameEffectTable::GetStatueEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const {
    return Lookup(m_statue, owner, subtype, out);
}
bool CGameEffectTable::GetNpcEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const {
    return Lookup(m_npc, owner, subtype, out);
}
bool CGameEffectTable::GetSkillSecondEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const {
    return Lookup(m_skillSecond, owner, subtype, out);
}

std::string CGameEffectTable::GetMonsterEffectName(int32_t owner, int32_t subtype) const {
    GameEffectInfo info;
    return NameOrNone(GetMonsterEffect(owner, subtype, info), info);
}
std::string CGameEffectTable::GetSkillEffectName(int32_t skill, int32_t subtype) const {
    GameEffectInfo info;
    return NameOrNone(GetSkillEffect(skill, subtype, info), info);
}
std::string CGameEffectTable::GetItemEffectFileName(int32_t kind, int32_t subtype) const {
    GameEffectInfo info;
    return NameOrNone(GetItemEffect(kind, subtype, info), info);
}
std::string CGameEffectTable::GetEnergyEffectName(int32_t kind, int32_t subtype) const {
    GameEffectInfo info;
    // Asks the map directly, as the class has no getter for a whole energy description.
    return NameOrNone(Lookup(m_energy, kind, subtype, info), info);
}
std::string CGameEffectTable::GetEnergyEffectNameForRace(int32_t kind, uint32_t typeWord) const {
    return GetEnergyEffectName(kind, GetPlayerEffectSubType(typeWord));
}

std::string CGameEffectTable::GetArrowEffectName(uint32_t ownerTypeWord, int32_t skill, int32_t weaponKind) const {
    std::string name;
    // The high 16 bits choose the source, and for kind 4 the low 16 name the monster: 0x00040123
    // asks for owner 0x123, or 291. Other kinds make no lookup.
    const uint32_t kind = ownerTypeWord >> 16;
    if (kind == 3)
        name = GetSkillEffectName(skill, weaponKind == 12 ? 20 : 19);
    else if (kind == 4)
        name = GetMonsterEffectName(int32_t(ownerTypeWord & 0xFFFF), 11);
    // Covers three cases: no lookup was made, nothing was filed, or the filed row has an empty
    // effect name.
    if (name.empty() || name == kNoEffect) name = kDefaultArrow;
    return name;
}

// A miss gives kNoEffect here, without the default that GetArrowEffectName falls back on.
std::string CGameEffectTable::GetArrowHitEffectName(int32_t skill) const { return GetSkillEffectName(skill, 20); }

// The map keeps ownership, so the pointer is good only while the entry stays in it.
const ProgramaticEffectDef* CGameEffectTable::FindProgEffect(const std::string& name) const {
    auto it = m_progEffects.find(name);
    return it == m_progEffects.end() ? nullptr : it->second.get();
}

size_t CGameEffectTable::GetFiledCount() const {
    size_t n = 0;
    // Two loops are needed because the inner maps differ in key type, unsigned here and signed
    // below, and one list must hold pointers of a single type.
    for (const auto* m : {&m_monster, &m_npcGuard})
        for (const auto& [owner, inner] : *m) n += inner.size();
    for (const auto* m : {&m_skill, &m_item, &m_etc, &m_pet, &m_trap, &m_skillSecond, &m_statue, &m_npc, &m_energy})
        for (const auto& [owner, inner] : *m) n += inner.size();
    return n;
}

// ---- over the one catalogue

int MapAttackPhaseToSubtype(int phase) {
    // Only the low byte selects, so 0x0203 gives 13, while the unmatched 0x0105 comes back as
    // 0x0105 and not as 5.
    switch (phase & 0xFF) {
    case 1: return 17;
    case 2:
    case 3: return 13;
    case 4: return 12;
    case 6: return 14;
    case 7: return 16;
    case 8: return 15;
    default: return phase;
    }
}

namespace {
// Without a catalogue ask is not run, and out gets the same mark that Lookup leaves on a miss, so
// callers handle both alike.
template <typename Ask>
bool OverCatalogue(GameEffectInfo& out, Ask ask) {
    const CGameEffectTable* table = CGameEffectTable::GetInstance();
    if (!table) {
        out.id = -1;
        return false;
    }
    return ask(*table);
}
}  // namespace

bool FindMonsterEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) {
    return OverCatalogue(out, [&](const CGameEffectTable& t) { return t.GetMonsterEffect(owner, subtype, out); });
}
bool FindSkillEffect(int32_t skill, int32_t subtype, GameEffectInfo& out) {
    return OverCatalogue(out, [&](const CGameEffectTable& t) { return t.GetSkillEffect(skill, subtype, out); });
}
bool FindMonsterSkillEffect(int32_t owner, int32_t skill, int32_t phase, GameEffectInfo& out) {
    return OverCatalogue(out,
                         [&](const CGameEffectTable& t) { return t.GetMonsterSkillEffect(owner, skill, phase, out); });
}
bool FindNpcGuardSkillEffect(int32_t owner, int32_t skill, int32_t phase, GameEffectInfo& out) {
    return OverCatalogue(out,
                         [&](const CGameEffectTable& t) { return t.GetNpcGuardSkillEffect(owner, skill, phase, out); });
}
bool FindTrapEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) {
    return OverCatalogue(out, [&](const CGameEffectTable& t) { return t.GetTrapEffect(owner, subtype, out); });
}
bool FindStatueEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) {
    return OverCatalogue(out, [&](const CGameEffectTable& t) { return t.GetStatueEffect(owner, subtype, out); });
}
bool FindNpcEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) {
    return OverCatalogue(out, [&](const CGameEffectTable& t) { return t.GetNpcEffect(owner, subtype, out); });
}
bool FindSkillSecondEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) {
    return OverCatalogue(out, [&](const CGameEffectTable& t) { return t.GetSkillSecondEffect(owner, subtype, out); });
}
bool FindSkillPhaseEffect(int32_t skill, int phase, GameEffectInfo& out) {
    // The cut to 16 bits drops the high half of the skill, so 0x10005 is looked up as 5.
    return FindSkillEffect(int32_t(uint16_t(skill)), MapAttackPhaseToSubtype(phase), out);
}
bool FindSkillSecondPhaseEffect(int32_t skill, int phase, GameEffectInfo& out) {
    return FindSkillSecondEffect(int32_t(uint16_t(skill)), MapAttackPhaseToSubtype(phase), out);
}

namespace {
template <class Outer>
void CollectFrom(const Outer& map, int32_t owner, bool allOwners, std::vector<GameEffectInfo>& out) {
    // Appends without clearing out, so several calls can gather into one list.
    for (const auto& [key, rows] : map) {
        if (!allOwners && key != owner) continue;
        for (const auto& [subtype, info] : rows) out.push_back(info);
    }
}
}  // namespace

void CGameEffectTable::CollectRows(int type, int32_t owner, bool allOwners, std::vector<GameEffectInfo>& out) const {
    // Codes without a case, such as 7 and 10, append nothing. Monster subtypes are unsigned keys,
    // so a row filed under -1 comes last there but first in the other maps.
    switch (type) {
    case 1: CollectFrom(m_monster, owner, allOwners, out); break;
    case 2: CollectFrom(m_skill, owner, allOwners, out); break;
    case 3: CollectFrom(m_item, owner, allOwners, out); break;
    case 4: CollectFrom(m_etc, owner, allOwners, out); break;
    case 5: CollectFrom(m_pet, owner, allOwners, out); break;
    case 6: CollectFrom(m_trap, owner, allOwners, out); break;
    case 8: CollectFrom(m_statue, owner, allOwners, out); break;
    case 9: CollectFrom(m_npc, owner, allOwners, out); break;
    default: break;
    }
}
