#pragma once
// The game-effect catalogue: which named effect belongs to which game object. "GameEffect.bin"
// rows are filed by type into eleven two-level maps (owner -> subtype -> effect description); the
// catalogue also keeps the programmatic trail definitions and the two find maps (id -> name).
#include "Etc/EffectEngine/Src/polygon/ProgramaticEffect.h"
#include "app/base/Singleton.h"
#include "effectengine/EffectSystem.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int kGameEffectTypeCount = 10;
constexpr int kGameEffectSubTypeCount = 292;
constexpr int kGameEffectWeaponKindCount = 17;

struct GameEffectWeaponKind {
    const char* name;
    int kind;
};

extern const char* const kGameEffectTypeNames[kGameEffectTypeCount];         // codes 1..10
extern const char* const kGameEffectSubTypeNames[kGameEffectSubTypeCount];   // codes 1..292
extern const GameEffectWeaponKind kGameEffectWeaponKinds[kGameEffectWeaponKindCount];

// The type codes of the catalogue rows.
enum GameEffectType {
    kGameEffectMonster = 1, kGameEffectSkill, kGameEffectItem, kGameEffectEtc, kGameEffectPet, kGameEffectTrap,
    kGameEffectSkillSecond, kGameEffectStatue, kGameEffectNpc, kGameEffectEnergy
};

// One "GameEffect.bin" row: 268 bytes, texts zero-terminated within their fields.
struct GameEffectRow {
    static constexpr size_t kSize = 268;
    uint32_t id = 0;
    int32_t ownerKey = 0;
    std::string ownerText, typeName, subTypeName, effectName;
    uint8_t checkRange = 0;
    std::string rangeText;
    uint32_t disabled = 0;

    // Reads one row from kSize bytes.
    static GameEffectRow Parse(const uint8_t* bytes);
};

class CGameEffectTable : public Singleton<CGameEffectTable> {
public:
    static constexpr char kFileName[] = "GameEffect.bin";
    static constexpr char kSwordFindMap[] = "KavelSwordEffectFindMap.eef";
    static constexpr char kFlyingFindMap[] = "KavelFlyingEffectFindMap.eef";
    static constexpr char kNoEffect[] = "NoEffectFile";
    static constexpr char kUnknownType[] = "UnknownType";
    static constexpr char kDefaultArrow[] = "W_BArrow_common";

    using InfoMap = std::map<int32_t, GameEffectInfo>;
    using UnsignedInfoMap = std::map<uint32_t, GameEffectInfo>;
    using FindMap = std::map<int32_t, std::string>;

    // Loads folder + "\GameEffect.bin"; a missing file leaves every map empty.
    explicit CGameEffectTable(const std::string& folder);
    virtual ~CGameEffectTable() = default;

    // Reads every record of the file and files the enabled ones; the record loader's result.
    int Load(const std::string& path);
    // Files one row by its type; false when it is disabled or its type or weapon kind is unknown.
    bool FileRow(const GameEffectRow& row);
    // Reads the sword find map, then the flying find map; a missing file is skipped.
    void LoadFindMaps(const std::string& folder);
    // A find map from its bytes: a count, then 64-byte records (id, 60-byte name); the count is
    // bounded by the bytes there are. First id wins. Answers how many records were read.
    static size_t ReadFindMap(const uint8_t* data, size_t size, FindMap& map);

    static const char* GetTypeName(int code);
    static int GetTypeCode(const std::string& name);
    static const char* GetSubTypeName(int code);
    static int GetSubTypeCode(const std::string& name);
    static int GetWeaponKind(const std::string& text);
    // The catalogue subtype under which player-specific effects of a player type word are filed.
    static int GetPlayerEffectSubType(uint32_t typeWord);

    // Each copies the description into out, or writes -1 into out.id and leaves the rest.
    bool GetMonsterEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const;
    bool GetMonsterSkillEffect(int32_t owner, int32_t skill, int32_t phase, GameEffectInfo& out) const;
    bool GetNpcGuardSkillEffect(int32_t owner, int32_t skill, int32_t phase, GameEffectInfo& out) const;
    bool GetSkillEffect(int32_t skill, int32_t subtype, GameEffectInfo& out) const;
    bool GetItemEffect(int32_t kind, int32_t subtype, GameEffectInfo& out) const;
    bool GetEtcEffect(int32_t group, int32_t subtype, GameEffectInfo& out) const;
    bool GetPetEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const;
    bool GetTrapEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const;
    bool GetStatueEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const;
    bool GetNpcEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const;
    bool GetSkillSecondEffect(int32_t owner, int32_t subtype, GameEffectInfo& out) const;
    // Names: the effect name, or "NoEffectFile".
    std::string GetMonsterEffectName(int32_t owner, int32_t subtype) const;
    std::string GetSkillEffectName(int32_t skill, int32_t subtype) const;
    std::string GetItemEffectFileName(int32_t kind, int32_t subtype) const;
    std::string GetEnergyEffectName(int32_t kind, int32_t subtype) const;
    std::string GetEnergyEffectNameForRace(int32_t kind, uint32_t typeWord) const;
    // The arrow of a ranged attack: players by weapon (cross-bow 20, others 19), monsters their
    // subtype 11; "W_BArrow_common" when nothing is filed.
    std::string GetArrowEffectName(uint32_t ownerTypeWord, int32_t skill, int32_t weaponKind) const;
    std::string GetArrowHitEffectName(int32_t skill) const;

    // The programmatic definition filed under exactly that name, null when none.
    const ProgramaticEffectDef* FindProgEffect(const std::string& name) const;
    ProgramaticEffectMap& GetProgEffects() { return m_progEffects; }
    const std::string& GetFolder() const { return m_folder; }
    const FindMap& GetSwordFindMap() const { return m_swordFind; }
    const FindMap& GetFlyingFindMap() const { return m_flyingFind; }
    // How many descriptions the eleven maps hold together.
    size_t GetFiledCount() const;
    // The rows of a type code (1 monster, 2 skill, 3 item, 4 etc, 5 pet, 6 trap, 8 statue, 9 npc) in
    // ascending owner, then subtype: of every owner when allOwners, else of owner only.
    void CollectRows(int type, int32_t owner, bool allOwners, std::vector<GameEffectInfo>& out) const;

private:
    std::string m_folder;
    ProgramaticEffectMap m_progEffects;
    FindMap m_swordFind, m_flyingFind;
    std::map<int32_t, UnsignedInfoMap> m_monster;
    std::map<int32_t, InfoMap> m_skill, m_item, m_etc, m_pet, m_trap, m_skillSecond, m_statue, m_npc, m_energy;
    std::map<int32_t, UnsignedInfoMap> m_npcGuard;
};

// Skill phase codes to catalogue subtypes, by the low byte: 1 -> 17, 2 and 3 -> 13, 4 -> 12,
// 6 -> 14, 7 -> 16, 8 -> 15; any other value is returned whole.
int MapAttackPhaseToSubtype(int phase);

// Lookups over the one catalogue; without it they write -1 into out.id.
bool FindMonsterEffect(int32_t owner, int32_t subtype, GameEffectInfo& out);
bool FindSkillEffect(int32_t skill, int32_t subtype, GameEffectInfo& out);
bool FindMonsterSkillEffect(int32_t owner, int32_t skill, int32_t phase, GameEffectInfo& out);
bool FindNpcGuardSkillEffect(int32_t owner, int32_t skill, int32_t phase, GameEffectInfo& out);
bool FindTrapEffect(int32_t owner, int32_t subtype, GameEffectInfo& out);
bool FindStatueEffect(int32_t owner, int32_t subtype, GameEffectInfo& out);
bool FindNpcEffect(int32_t owner, int32_t subtype, GameEffectInfo& out);
bool FindSkillSecondEffect(int32_t owner, int32_t subtype, GameEffectInfo& out);
// The skill as 16 bits, the phase through MapAttackPhaseToSubtype.
bool FindSkillPhaseEffect(int32_t skill, int phase, GameEffectInfo& out);
bool FindSkillSecondPhaseEffect(int32_t skill, int phase, GameEffectInfo& out);
