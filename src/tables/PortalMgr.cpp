/*
 * Keeps portals in two maps, fixed ones with one position and random groups with several points,
 * told apart by the prefix of their name. Load reads the positions, then registers unique values
 * for the names it found, and last builds the lists from the portal scripts. The registry between
 * names and values is static and shared by the free functions, while the maps and lists belong to
 * the manager. Queries go from value to name to position, or scan the lists by id and race mask.
 */
#include "tables/PortalMgr.h"

#include "EntityManager/EntityScriptManager.h"
#include "app/state/ContentsManager.h"
#include "platform/Random.h"
#include "tables/TableFile.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char kRandomPrefix[] = "RANDOM_PORTAL";
// sizeof counts the closing zero, so one is taken off: 14 - 1 = 13 characters.
constexpr size_t kRandomPrefixLength = sizeof kRandomPrefix - 1;
constexpr const char kTutorialGroup[] = "RANDOM_PORTAL_FOR_Tutorial";
constexpr float kNearestLimit = 7864320.0f;
constexpr int kLacon3Content = 91;

// The map is built at the first call, so it is ready whichever static object asks first.
std::map<std::string, int>& NameToValue() {
    static std::map<std::string, int> map;
    return map;
}

std::map<int, std::string>& ValueToName() {
    static std::map<int, std::string> map;
    return map;
}

// A name shorter than the prefix compares unequal, and case matters.
bool IsRandomGroupName(const std::string& name) { return name.compare(0, kRandomPrefixLength, kRandomPrefix) == 0; }

// The kind bits of kind 29 cleared from a portal script's type word.
int PortalId(uint32_t typeWord) { return int(typeWord & 0xFFE2FFFFu); }

// A run of values whose names count up with them: a two-digit number or a capital letter after a
// common prefix. A single portal has no suffix (first suffix -1).
struct UniqueValueRun {
    // Both ends belong to the run; a single portal has from equal to to.
    int from;
    int to;
    const char* name;
    int firstSuffix;
    // With letters set, firstSuffix counts from 'A', so 0 stands for A.
    bool letters;
};

// One family of names may be spread over several runs: PORTAL_H01 to PORTAL_H05 are 1 to 5,
// PORTAL_H06 is 25, and PORTAL_H07 and PORTAL_H08 are 52 and 53. Values between runs, such as 21,
// get no name. The spelling must match the position file exactly, or the value is not registered.
constexpr UniqueValueRun kUniqueValues[] = {
    {1, 5, "PORTAL_H", 1, false},
    {6, 10, "PORTAL_HE", 1, false},
    {11, 15, "PORTAL_E", 1, false},
    {16, 20, "PORTAL_D", 1, false},
    {22, 22, "PORTAL_EXT_DUN01", -1, false},
    {23, 23, "PORTAL_ENT_DUN02", -1, false},
    {24, 24, "PORTAL_EXT_DUN02", -1, false},
    {25, 25, "PORTAL_H06", -1, false},
    {26, 26, "PORTAL_HE06", -1, false},
    {27, 27, "PORTAL_E06", -1, false},
    {28, 31, "PORTAL_ED", 1, false},
    {32, 36, "PORTAL_HD", 1, false},
    {37, 41, "PORTAL_DK", 1, false},
    {42, 43, "PORTAL_SA", 1, false},
    {44, 47, "PORTAL_SB", 1, false},
    {48, 48, "PORTAL_ENT_DUN03", -1, false},
    {49, 49, "PORTAL_EXT_DUN03", -1, false},
    {50, 50, "PORTAL_ENT_DUN04", -1, false},
    {51, 51, "PORTAL_EXT_DUN04", -1, false},
    {52, 53, "PORTAL_H", 7, false},
    {54, 54, "PORTAL_EXT_DUN_BGN_01", -1, false},
    {56, 56, "PORTAL_EXT_DUN_BGN_02", -1, false},
    {57, 57, "PORTAL_ENT_DUN_BGN_02", -1, false},
    {58, 58, "PORTAL_EXT_DUN_BGN_03", -1, false},
    {60, 60, "PORTAL_EXT_DUN_BGN_04", -1, false},
    {64, 64, "PORTAL_EXT_DUN_BGN_2F_02", -1, false},
    {65, 65, "PORTAL_ENT_DUN_BGN_2F_02", -1, false},
    {70, 70, "PORTAL_ELF_DUN_EXT_01", -1, false},
    {71, 71, "PORTAL_ELF_DUN_ENT_01", -1, false},
    {72, 72, "PORTAL_EXT_LACON_01", -1, false},
    {73, 73, "PORTAL_ENT_LACON_01", -1, false},
    {74, 74, "PORTAL_ELF_DUN_EXT_02", -1, false},
    {75, 75, "PORTAL_ELF_DUN_ENT_02", -1, false},
    {76, 76, "PORTAL_EXT_LACON_02", -1, false},
    {77, 77, "PORTAL_ENT_LACON_02", -1, false},
    {78, 78, "PORTAL_EXT_LACON_03", -1, false},
    {79, 79, "PORTAL_ENT_LACON_03", -1, false},
    {80, 80, "RANDOM_PORTAL_FOR_FREE_COMBAT_AREA", -1, false},
    {82, 84, "PORTAL_GT_", 1, false},
    {85, 85, "PORTAL_HFL_01", -1, false},
    {86, 86, "PORTAL_EXT_DUN_BGN_04_DEKAN", -1, false},
    {87, 87, "PORTAL_ENT_STADIUM_AREA", -1, false},
    {88, 88, "RANDOM_PORTAL_FISHING_AREA", -1, false},
    {89, 89, "PORTAL_FOR_JAIL_AREA", -1, false},
    {90, 90, "PORTAL_ENT_LACON_04", -1, false},
    {91, 94, "PORTAL_EXT_LACON_04_", 1, false},
    {95, 95, "PORTAL_ENT_ORI_01", -1, false},
    {96, 96, "PORTAL_EXT_ORI_01", -1, false},
    {97, 97, "PORTAL_ENT_TEMPLE_01", -1, false},
    {98, 98, "PORTAL_EXT_TEMPLE_01", -1, false},
    {100, 100, "PORTAL_EXT_DUN_BGN_05", -1, false},
    {102, 102, "PORTAL_EXT_LACON_05", -1, false},
    {103, 103, "PORTAL_ENT_5F_A", -1, false},
    {104, 104, "PORTAL_EXT_5F_A", -1, false},
    {105, 105, "PORTAL_ENT_5F_B", -1, false},
    {106, 106, "PORTAL_EXT_5F_B", -1, false},
    {107, 107, "PORTAL_ENT_5F_C", -1, false},
    {108, 108, "PORTAL_EXT_5F_C", -1, false},
    {109, 109, "PORTAL_ENT_5F_BOSS", -1, false},
    {111, 111, "PORTAL_DE_ENT_PALACE", -1, false},
    {112, 112, "PORTAL_DE_EXT_PALACE", -1, false},
    {113, 115, "PORTAL_DE_", 1, false},
    {121, 128, "PORTAL_DE_WarpGate_", 1, false},
    {131, 132, "PORTAL_HFL_", 2, false},
    {136, 137, "PORTAL_DH_", 1, false},
    {161, 164, "RANDOM_PORTAL_WSZ01_", 0, true},
    {165, 168, "RANDOM_PORTAL_WSZ02_", 0, true},
    {169, 172, "RANDOM_PORTAL_WSZ03_", 0, true},
    {173, 176, "RANDOM_PORTAL_SHINE_WSZ01_", 0, true},
    {177, 180, "RANDOM_PORTAL_SHINE_WSZ02_", 0, true},
    {181, 184, "RANDOM_PORTAL_SHINE_WSZ03_", 0, true},
    {185, 185, "RANDOM_PORTAL_EXT_ThemePark", -1, false},
    {186, 186, "RANDOM_PORTAL_MEET_SPACE_01", -1, false},
    {191, 191, "RANDOM_PORTAL_FOR_Tutorial", -1, false},
    {193, 193, "RANDOM_PORTAL_Refine", -1, false},
    {194, 194, "PORTAL_ENT_FIRETEMPLE", -1, false},
    {195, 195, "PORTAL_ENT_FIRETEMPLE_LAMP", -1, false},
    {196, 196, "PORTAL_ENT_FIRETEMPLE_GORI", -1, false},
    {197, 197, "PORTAL_ENT_FIRETEMPLE_KASA", -1, false},
    {198, 198, "PORTAL_EXT_FIRETEMPLE", -1, false},
    {199, 199, "PORTAL_EXT_FIRETEMPLE_LAMP", -1, false},
    {200, 200, "PORTAL_EXT_FIRETEMPLE_GORI", -1, false},
    {201, 201, "PORTAL_EXT_FIRETEMPLE_KASA", -1, false},
    {211, 216, "PORTAL_SH_WarpGate_", 1, false},
    {217, 218, "PORTAL_SH", 7, false},
    {220, 220, "PORTAL_GT_04", -1, false},
    {221, 221, "Portal_For_GT_BgnDunEXT_01", -1, false},
    {231, 238, "PORTAL_RN_WarpGate_", 1, false},
    {241, 241, "PORTAL_KA01", -1, false},
    {401, 402, "PORTAL_GJ2F", 1, false},
    {404, 404, "PORTAL_GJ2F04", -1, false},
    {410, 410, "PORTAL_GJ02", -1, false},
    {411, 411, "PORTAL_GJ01", -1, false},
    {413, 413, "PORTAL_SH09", -1, false},
    {416, 418, "PORTAL_WSZ_reward_", 0, true},
    {421, 421, "PORTAL_EXT_ELEMENTAL", -1, false},
    {431, 435, "PORTAL_PVP_Arena_A", 1, false},
    {436, 440, "PORTAL_PVP_Arena_H", 1, false},
    {446, 446, "RANDOM_PORTAL_TRINITY_Tutorial", -1, false},
    {447, 448, "PORTAL_TRINITY_", 1, false},
    {449, 449, "PORTAL_ENT_MIRROR_DUN_01", -1, false},
    {450, 450, "PORTAL_EXT_MIRROR_DUN_01", -1, false},
    {451, 451, "PORTAL_ENT_MIRROR_DUN_02_1", -1, false},
    {452, 452, "PORTAL_EXT_MIRROR_DUN_02_1", -1, false},
    {453, 453, "PORTAL_ENT_MIRROR_DUN_02_2", -1, false},
    {454, 454, "PORTAL_EXT_MIRROR_DUN_02_2", -1, false},
    {455, 455, "PORTAL_ENT_MIRROR_DUN_03_1", -1, false},
    {456, 456, "PORTAL_EXT_MIRROR_DUN_03_1", -1, false},
    {457, 457, "PORTAL_ENT_MIRROR_DUN_03_2", -1, false},
    {458, 458, "PORTAL_EXT_MIRROR_DUN_03_2", -1, false},
    {459, 459, "PORTAL_ENT_MIRROR_DUN_04", -1, false},
    {460, 460, "PORTAL_EXT_MIRROR_DUN_04", -1, false},
    {463, 463, "PORTAL_EXT_Phlox", -1, false},
    {464, 465, "PORTAL_ENT_Phlox_", 1, false},
};

// The value must lie inside the run. Value 53 in the run from 52 with first suffix 7 gives 7 + 1 =
// 8, so PORTAL_H08; value 163 in the letter run from 161 gives 0 + 2, so RANDOM_PORTAL_WSZ01_C.
std::string RunName(const UniqueValueRun& run, int value) {
    if (run.firstSuffix < 0) return run.name;
    const int suffix = run.firstSuffix + (value - run.from);
    if (run.letters) return std::string(run.name) + char('A' + suffix);
    // Room for three digits and the closing zero; the format pads a suffix below 10 to two digits.
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", suffix);
    return std::string(run.name) + digits;
}

// Joining single bytes makes the result independent of the machine's byte order and of the
// pointer's alignment: the bytes 01 02 00 00 give 513.
uint32_t LittleU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float Distance(const gfx::Vector3& a, const gfx::Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

int GetPortalUniqueValue(const std::string& name) {
    auto it = NameToValue().find(name);
    // 0 means unknown; no run in the table uses it as a value.
    return it == NameToValue().end() ? 0 : it->second;
}

std::string GetPortalNameByUniqueValue(int value) {
    auto it = ValueToName().find(value);
    // A miss gives this fixed text and not an empty string, so a caller has to compare against the
    // text to notice it.
    return it == ValueToName().end() ? "DoNotRegistedUniqueValue" : it->second;
}

int GetStartPortalUniqueValue(uint16_t subType) {
    const char* name = nullptr;
    // Only a high byte with exactly one bit set matches: 0x0412 gives 0x04 and so PORTAL_HE01,
    // while 0x0300 gives 0. The name still goes through the registry, so the result is also 0 when
    // that portal was not loaded.
    switch (subType >> 8) {
        case 0x01: name = "PORTAL_H01"; break;
        case 0x02: name = "PORTAL_E01"; break;
        case 0x04: name = "PORTAL_HE01"; break;
        case 0x08: name = "PORTAL_D01"; break;
        case 0x10: name = "PORTAL_GT_01"; break;
        case 0x20: name = "PORTAL_DE_01"; break;
        case 0x40: name = "PORTAL_TRINITY_01"; break;
        case 0x80: name = "PORTAL_DK01"; break;
        default: return 0;
    }
    return GetPortalUniqueValue(name);
}

bool IsLacon3Portal(const std::string& name) {
    const CContentsManager* contents = CContentsManager::GetInstance();
    // Without a contents manager, or with this content switched off, even the two matching names
    // give false.
    if (!contents || !contents->IsContentEnabled(kLacon3Content)) return false;
    return name == "PORTAL_EXT_LACON_03" || name == "PORTAL_ENT_LACON_03";
}

// The scripts are borrowed, not owned. They are used only while Load builds the lists and must
// live until then; null leaves the lists empty.
CPortalMgr::CPortalMgr(EntityScriptManager* scripts) : m_scripts(scripts) {}

CPortalMgr::~CPortalMgr() = default;

void CPortalMgr::Load(const std::string& path) {
    // The flag is set at the end even when the file could not be opened, so a second call does
    // nothing, whatever its path. This also keeps the script lists from being filled twice.
    if (m_loaded) return;
    CTableFile file;
    if (file.Open(path, false)) {
        uint8_t countBytes[4];
        // The file starts with a four-byte record count. Each record is 76 bytes: 64 for the name
        // and 12 for three floats.
        if (file.Read(countBytes, 4) == 4) {
            const uint32_t count = LittleU32(countBytes);
            // A file shorter than its count keeps the records read whole before the end.
            for (uint32_t i = 0; i < count; ++i) {
                uint8_t record[kRecordSize] = {};
                if (file.Read(record, kRecordSize) != size_t(kRecordSize)) break;
                // A name field without a zero ends at the field's end.
                const std::string name(reinterpret_cast<const char*>(record),
                                       strnlen(reinterpret_cast<const char*>(record), kNameSize));
                const uint8_t* xyz = record + kNameSize;
                // The stored bits are taken over as a float, not converted as a number: 0x3F800000
                // becomes 1.0. The coordinates lie at offsets 64, 68 and 72 of the record.
                AddPortal(name, gfx::Vector3(std::bit_cast<float>(LittleU32(xyz)), std::bit_cast<float>(LittleU32(xyz + 4)),
                                             std::bit_cast<float>(LittleU32(xyz + 8))));
            }
        }
        file.Close();
        // This has to follow the record loop, because names absent from both maps are passed over.
        RegisterUniqueValues();
    }
    // The lists come from the scripts, not from the position file, so they are built even when the
    // file is missing.
    BuildPortalLists();
    m_loaded = true;
}

bool CPortalMgr::AddPortal(const std::string& name, const gfx::Vector3& position) {
    // A repeated random name adds one more point to its group and succeeds. A repeated fixed name
    // keeps its first position and returns false.
    if (IsRandomGroupName(name)) {
        m_randomGroups[name].push_back(position);
        return true;
    }
    return m_fixedPortals.emplace(name, position).second;
}

void CPortalMgr::RegisterUniqueValue(const std::string& name, int value) {
    // A portal the file did not bring stays unregistered, so looking up its name gives 0.
    if (!m_fixedPortals.count(name) && !m_randomGroups.count(name)) return;
    // emplace leaves existing entries alone, so the first pairing of a name and a value stays in
    // both directions.
    NameToValue().emplace(name, value);
    ValueToName().emplace(value, name);
}

void CPortalMgr::RegisterUniqueValues() {
    for (const UniqueValueRun& run : kUniqueValues)
        for (int value = run.from; value <= run.to; ++value) RegisterUniqueValue(RunName(run, value), value);
}

// One script can enter several lists, as each flag is tested by itself; PortalRaces takes every
// portal script whatever its flags. The order is that of the script map, except for the one start
// portal moved to the front.
void CPortalMgr::BuildPortalLists() {
    if (!m_scripts) return;
    const EntityScriptManager::KindMap* portals = m_scripts->GetScriptsOfKind(uint16_t(kPortalKind));
    if (!portals) return;
    for (const auto& [typeWord, script] : *portals) {
        // A script of another class under this kind gives null here and is skipped.
        const auto* portal = dynamic_cast<const CPortalScript*>(script.get());
        if (!portal) continue;
        // Kind 29 is 0x1D and sits in bits 16 to 20, so the type word 0x1D00BF becomes 0xBF, which
        // is 191.
        const int id = PortalId(typeWord);
        if (portal->IsNeutrality) NeutralityPortals.push_back({id, portal->KoreanName});
        if (portal->IsStartPos) {
            // 191 is the value of the tutorial group, which has to head the list of start portals.
            // StartPortalRaces keeps the plain order, so an index into one list must not be used
            // for the other.
            if (id == 191) StartPortals.insert(StartPortals.begin(), {id, portal->KoreanName});
            else StartPortals.push_back({id, portal->KoreanName});
            StartPortalRaces.push_back({id, portal->KoreanName, portal->RaceGottenPortal});
        }
        if (portal->IsSaveBind) SaveBindPortals.push_back({id, portal->KoreanName});
        if (portal->IsShowTotalPortal) ShowTotalPortals.push_back({id, portal->KoreanName});
        PortalRaces.push_back({id, portal->RaceGottenPortal, portal->ReservedText, portal->KoreanName});
    }
}

std::vector<std::string> CPortalMgr::FixedPortalNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_fixedPortals) names.push_back(entry.first);
    return names;
}

std::vector<std::string> CPortalMgr::RandomGroupNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_randomGroups) names.push_back(entry.first);
    return names;
}

// Fixed portals are searched before random groups. An unknown name gives a default vector with no
// other sign of failure; HasPortal tells the two cases apart.
gfx::Vector3 CPortalMgr::GetPortalPosition(const std::string& name) const {
    if (auto it = m_fixedPortals.find(name); it != m_fixedPortals.end()) return it->second;
    auto group = m_randomGroups.find(name);
    if (group == m_randomGroups.end() || group->second.empty()) return {};
    const std::vector<gfx::Vector3>& points = group->second;
    if (points.size() == 1) return points.front();
    // Each call draws anew, so two calls for the same group can return different points.
    return points[size_t(plat::Rand()) % points.size()];
}

int CPortalMgr::GetRaceMask(int value) const {
    // The scan runs to the end so that the last match wins. -1 has every bit set, so a caller must
    // compare with it before testing single race bits.
    int mask = -1;
    for (const PortalRaceEntry& entry : PortalRaces)
        if (entry.id == value) mask = entry.raceMask;
    return mask;
}

// The value is turned into a name first, so for a random group the position can change from call
// to call.
gfx::Vector3 CPortalMgr::GetPortalPositionById(int value) const {
    const std::string name = GetPortalNameByUniqueValue(value);
    return name.empty() ? gfx::Vector3() : GetPortalPosition(name);
}

std::string CPortalMgr::FindNearestPortalName(const gfx::Vector3& position, bool skipTutorial) const {
    // Starting from the limit means that a portal at this distance or farther is not chosen; if
    // none is nearer, the result is an empty name.
    float best = kNearestLimit;
    std::string result;
    for (const auto& [name, point] : m_fixedPortals) {
        const float d = Distance(position, point);
        // The strict comparison lets the earlier portal win a tie: fixed before random, and by
        // name order within each map.
        if (d < best) {
            best = d;
            result = name;
        }
    }
    for (const auto& [name, points] : m_randomGroups) {
        if (skipTutorial && name == kTutorialGroup) continue;
        // Every point of a group competes, but the result is the group's name, not the point.
        // Asking for that name's position may then return another of its points.
        for (const gfx::Vector3& point : points) {
            const float d = Distance(position, point);
            if (d < best) {
                best = d;
                result = name;
            }
        }
    }
    return result;
}

// The tutorial group takes part here. The result is 0 when no portal is near enough or when the
// nearest one has no registered value.
int CPortalMgr::GetNearestPortalUniqueValue(const gfx::Vector3& position) const {
    return GetPortalUniqueValue(FindNearestPortalName(position, false));
}

int CPortalMgr::GetStartPortalIdForRace(int raceMask, int excludedMask) const {
    int id = -1;
    for (const StartPortalEntry& e : StartPortalRaces)
        if ((e.raceMask & raceMask) != 0 && e.raceMask != excludedMask) id = e.id;
    return id;
}

// The last entry of an id decides here too, and -1 means that the id is not a start portal.
int CPortalMgr::GetStartPortalRaceMask(int id) const {
    int mask = -1;
    for (const StartPortalEntry& e : StartPortalRaces)
        if (e.id == id) mask = e.raceMask;
    return mask;
}

bool CPortalMgr::IsPortalOfFaction(int id, uint32_t raceWord) const {
    // The race bits fall into two groups: 0x0800 and 0x8000 form one, the other bits of the high
    // byte the second. A word of 0x0400 therefore accepts a portal with mask 0x0100, and a word
    // with no race bit is treated as the 0x8800 group.
    const int group = (raceWord & 0x7700u) != 0 ? 0x7700 : 0x8800;
    for (const PortalRaceEntry& e : PortalRaces)
        if (e.id == id && (e.raceMask & group) != 0) return true;
    return false;
}

void CPortalMgr::GetShowTotalPortalIds(std::vector<int>& out) const {
    // The ids are appended; what the caller already has in the vector stays.
    for (const PortalNameEntry& e : ShowTotalPortals) out.push_back(e.id);
}

// The bounds span the six letter runs of four values each, 161 to 184, and must move with them.
bool CPortalMgr::IsWarZonePortalValue(int value) { return value >= 161 && value <= 184; }

// 20 is the length of the prefix, so any suffix is accepted.
bool CPortalMgr::IsLacon4ExitPortal(const std::string& name) { return name.compare(0, 20, "PORTAL_EXT_LACON_04_") == 0; }

// These are the two names that GetDungeonExitPortalName can exchange for another by race.
bool CPortalMgr::IsDungeon02ExitPortal(const std::string& name) {
    return name == "PORTAL_EXT_DUN02" || name == "PORTAL_EXT_DUN_BGN_02";
}

std::string CPortalMgr::GetRandomLacon4ExitName(int n) {
    // -1 asks for a random exit; other numbers choose a fixed one.
    if (n == -1) n = plat::Rand();
    static const char* const kExits[] = {"PORTAL_EXT_LACON_04_01", "PORTAL_EXT_LACON_04_02", "PORTAL_EXT_LACON_04_03",
                                         "PORTAL_EXT_LACON_04_04"};
    // The remainder keeps the sign of n: 5 gives 1 and the second exit, -6 gives -2 and an empty
    // name, and -4 gives 0 and the first exit.
    const int r = n % 4;
    return r < 0 ? std::string() : kExits[r];
}

std::string CPortalMgr::GetDungeonExitPortalName(const std::string& name, uint16_t raceWord, int value) {
    // The values 22 and 24 decide before the race does and lead to PORTAL_EXT_DUN01 and
    // PORTAL_EXT_DUN02. The name PORTAL_EXT_DUN_BGN_02 is excepted, so that it still reaches the
    // choice by race below.
    if ((value == 22 || value == 24) && name != "PORTAL_EXT_DUN_BGN_02") return GetPortalNameByUniqueValue(value);
    // The race stays in the high byte, so 0x0105 becomes 0x0100. The tests below are for equality,
    // and a word with several race bits keeps the name it came with.
    const int race = raceWord & 0xFF00;
    if (name == "PORTAL_EXT_DUN02") {
        if (race == 0x0100) return "PORTAL_EXT_DUN01";
        if (race == 0x0200) return "PORTAL_EXT_DUN02";
        return name;
    }
    if (name == "PORTAL_EXT_DUN_BGN_02") {
        // Each listed race has its own exit; 0x4000 has no case and gets the name back unchanged.
        switch (race) {
            case 0x0100: return "PORTAL_EXT_DUN_BGN_01";
            case 0x0200: return "PORTAL_EXT_DUN_BGN_02";
            case 0x0400: return "PORTAL_EXT_DUN_BGN_03";
            case 0x0800: return "PORTAL_EXT_DUN_BGN_04";
            case 0x1000: return "Portal_For_GT_BgnDunEXT_01";
            case 0x2000: return "PORTAL_EXT_DUN_BGN_05";
            case 0x8000: return "PORTAL_EXT_DUN_BGN_04_DEKAN";
            default: return name;
        }
    }
    return name;
}
