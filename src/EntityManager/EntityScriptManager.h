#pragma once
// The entity template database: one template per entity type word, built from the entity tables of
// the data folder. The high 16 bits of a type word are its kind.
#include "app/base/Singleton.h"
#include "tables/AniNameTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CEntityScript {
public:
    virtual ~CEntityScript() = default;
    uint32_t TypeWord = 0;
    std::string Name;
    std::string KoreanName;
    std::string ModelLoad;
    std::string FileName;
    std::string LodName;
    int32_t CollisionType = 0;
    float Radius = 0.0f;
    float ScenegraphRadius = 0.0f;
    int32_t ActorLodType = 4;
    int32_t MoveType = 0;
    std::string FaceFile;
    float ViewDistance = 100000.0f;
    float ActivateTime = 0.0f;
    float DeactivateTime = 0.0f;
    int32_t CollisionSvrLoad = 0;
    int32_t Reflection = 0;
    // Read by the actor and collision set-up; filled by the tables that carry them.
    float Height = 0.0f;           // bounding length when no model box is known
    std::string CollisionModel;    // below "\collision\" for collision shape 2
    int32_t BodyShape = 0;         // 2: long body (monsters and pets)
    int32_t Billboard = 0;         // 1: has a billboard
    std::string BillboardName;
    float AttackRange = 0.0f;      // monsters and pets: reach of their attacks
    int32_t PassThrough = 1;       // 0: nothing is pushed through the entity
    // Gathering objects (kind 76): the tool kind they need (4: none) and the gathering time (ms).
    int32_t GatheringToolKind = 0;
    int32_t GatheringTime = 0;
};

// One animation entry of a player race: a sub-record of Player.bin.
struct PlayerAnimationEntry {
    int32_t SubKey = 0;
    std::string AniName;
    int32_t SubValue1 = 0;
    std::string SubCode;
    int32_t SubValue2 = 0;
    std::string SubFile;
};

class CPlayerScript : public CEntityScript {
public:
    CPlayerScript() { Reflection = 1; }
    int32_t Race = 0;
    std::vector<std::string> Sounds;  // "Sound Death" to "Sound Yell on Attack", in column order
    // Animation entries filed by animation name and sub-key.
    std::map<std::pair<std::string, int32_t>, PlayerAnimationEntry> Animations;
    const PlayerAnimationEntry* FindAnimation(const std::string& aniName, int32_t subKey) const;
    // The same entries as animation events, filed by animation id and sub-key.
    CAniEventTable Events;
};

class CPetAsItemScript : public CEntityScript {
public:
    int32_t StandType = 0;
    std::string ReservedText;
};

class CVehicleAsItemScript : public CEntityScript {
public:
    std::string TypeStringName;
    int32_t VehicleKind = 0;           // riding kind index
    int32_t AnimationType[3] = {};     // riding stand, riding pose, riding run
};

// A portal of the world: one row of Portal.bin.
class CPortalScript : public CEntityScript {
public:
    std::string ReservedText;
    uint8_t IsNeutrality = 0;
    uint8_t IsStartPos = 0;
    uint8_t IsSaveBind = 0;
    uint8_t IsShowTotalPortal = 0;
    int32_t RaceGottenPortal = 0;
};

class EntityScriptManager : public Singleton<EntityScriptManager> {
public:
    static constexpr uint16_t kPetKind = 62;
    static constexpr uint16_t kVehicleKind = 79;
    static constexpr uint16_t kPortalKind = 29;
    using KindMap = std::map<uint32_t, std::unique_ptr<CEntityScript>>;

    // Loads the start-up tables from folder; a table that cannot be read adds nothing.
    explicit EntityScriptManager(const std::string& folder);
    virtual ~EntityScriptManager();

    // Null when the kind or the type word has no template.
    CEntityScript* FindScript(uint32_t typeWord) const;
    const KindMap* GetScriptsOfKind(uint16_t kind) const;
    CVehicleAsItemScript* FindVehicleScriptByRidingKind(int index) const;
    // 0 (the first name's index) for a name that is not known.
    int GetRidingKindIndex(const std::string& name) const;
    size_t GetScriptCount() const;

    // The tables with service variants, read once the service is chosen (when the gate frame is
    // built): 1 when each was read whole, else 0 with the failed table's name kept. Once a run.
    int LoadBinFilesAfter(const std::string& folder);
    const std::string& GetLastFailure() const { return m_lastFailure; }

    // Files a template; the first template of a type word stays.
    void Insert(std::unique_ptr<CEntityScript> script);

private:
    void LoadEtc(const std::string& path);
    void LoadPlayers(const std::string& path);
    void LoadPets(const std::string& path);
    bool LoadVehicles(const std::string& path);
    bool LoadPortals(const std::string& path);

    std::unique_ptr<CAniNameTable> m_aniNames;
    std::map<uint16_t, KindMap> m_scripts;
    std::map<std::string, int32_t> m_ridingKinds;
    bool m_loadedAfter = false;
    std::string m_lastFailure;
};
