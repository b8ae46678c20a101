#pragma once
// The entity templates: one class per kind of entity table, each adding the columns its table carries
// to the fields every template has. Entities read them after the database's FindScript.
#include "tables/AniNameTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEntityScript {
public:
    virtual ~CEntityScript() = default;
    uint32_t TypeWord = 0;
    std::string Name;
    std::string KoreanName;  // the name shown for NPCs and statues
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
    // The 0x17xxxx character-type code of a player template (its Race column); 0 for other kinds.
    virtual int32_t characterTypeCode() const { return 0; }
};

// The fighting values monsters, statues and siege guards share.
struct CombatValues {
    int32_t AbilityType0 = 0, AbilityType1 = 0;
    int32_t AbilityValue0 = 0, AbilityValue1 = 0;
    uint8_t BLAZINGLevel = 0, FROZENLevel = 0, DARKNESSLevel = 0, DIVINELevel = 0;
    int16_t SkillKind[10] = {};
    uint8_t SkillLevel[10] = {};
    int32_t UseScript = 0;
    int32_t StunResist = 0;
    int32_t AiPattern0 = 0, AiPattern1 = 0;
    int32_t AiPatternValue0 = 0, AiPatternValue1 = 0;
};

// Monster.bin and indunMonster.bin.
class CMonsterScript : public CEntityScript {
public:
    static constexpr int kDropWords = 109;
    CMonsterScript() { Reflection = 1; }
    CAniEntrySet Animations;  // no monster table adds entries
    int16_t MonsterGroup = 0;
    int16_t StandType = 0, Grade = 0, Level = 0, AttackShape = 0, AttackType = 0, BattleType = 0, MoveSpeed = 0,
            SightRange = 0, AttackSpeed = 0;
    int16_t AttackRangeValue = 0;  // the table's AttackRange column
    int32_t Strength = 0, Dexterity = 0, Health = 0, Intelligence = 0, Mentality = 0, Quickness = 0;
    int16_t CriticalRate = 0;
    int64_t MoneyMin = 0, MoneyMax = 0;
    CombatValues Combat;
    // DropWeapon0..14, RateWeapon0..14, armour, potions, etc, special, accessories, world and honour drops.
    int32_t Drops[kDropWords] = {};
};

class CStatueScript : public CEntityScript {
public:
    int16_t MonsterGroup = 0;
    int16_t StandType = 0;
    int16_t EquipLevel = 0;
    int16_t Level = 0, AttackShape = 0, AttackType = 0, BattleType = 0, MoveSpeed = 0, SightRange = 0,
            AttackSpeed = 0, AttackRangeValue = 0, Strength = 0, Dexterity = 0, Health = 0, Intelligence = 0,
            Mentality = 0, Quickness = 0, CriticalRate = 0;
    int32_t Point = 0;
    CombatValues Combat;
    int32_t MinuteGetPoint = 0;
};

class CSiegeNpcGuardScript : public CEntityScript {
public:
    std::string JobName;
    int16_t StandType = 0, Level = 0, AttackType = 0, MoveSpeed = 0, SightRange = 0, AttackSpeed = 0,
            AttackRangeValue = 0;
    int32_t Strength = 0, Dexterity = 0, Health = 0, Intelligence = 0, Mentality = 0, Quickness = 0;
    int16_t CriticalRate = 0;
    int32_t MoneyMin = 0, MoneyMax = 0;
    CombatValues Combat;
    int32_t DropItem = 0, RateItem = 0, PKMode = 0, NonPKMode = 0, Normal = 0, Offender = 0, Murderer = 0, Enemy = 0;
    int32_t HostileNeutral = 0;
    int16_t NpcGuardType = 0;
};

class CNpcScript : public CEntityScript {
public:
    static constexpr int32_t kShopJobBit = 0x100;
    int32_t Job = 0;
    std::string JobName;
    uint32_t Race = 0;
    std::string RegionName;
    std::string ScriptFile, ScriptFile2, ScriptFile3;
    std::vector<int32_t> QuestList;  // filled by the quest system, not by loading
    std::vector<int32_t> EventList;
    uint8_t MapView = 0;
    uint8_t IsMaster = 0;
    std::string Portraits[4];
    std::string QuestUiFileName;
    // A transport NPC takes the tickets whose subtype is this value; its record keeps it in the
    // race column, which no NPC uses otherwise.
    int32_t GetTicketValue() const { return int32_t(Race); }
};

class CPlayerScript : public CEntityScript {
public:
    static constexpr int kSoundCount = 10;
    CPlayerScript() { Reflection = 1; }
    // Player.bin's animation sub-records, filed by (animation id, variant) in file order; a name the
    // animation-name table does not know files under 0.
    CAniEntrySet Animations;
    // "Sound Death" .. "Sound Yell on Attack", in column order.
    std::string SoundDeath, SoundIdle, SoundStruck, SoundUnderwater, SoundWalkGrass, SoundWalkStone, SoundWalkSwamp,
        SoundWalkToil, SoundWalkWater, SoundYellOnAttack;
    uint32_t Race = 0;
    int32_t characterTypeCode() const override { return int32_t(Race); }
};

class CTrapScript : public CEntityScript {
public:
    int16_t AttackType = 0, SightRange = 0, AttackSpeed = 0, AttackRangeValue = 0;
    int32_t Damage = 0, PhysicsDefence = 0, MagicDefence = 0, MaxLife = 0;
    int32_t AbilityType0 = 0, AbilityType1 = 0, AbilityValue0 = 0, AbilityValue1 = 0;
    int16_t SkillKind0 = 0, SkillKind1 = 0;
    uint8_t SkillLevel0 = 0, SkillLevel1 = 0;
};

class CMagicBoxScript : public CEntityScript {
public:
    static constexpr int kDropWords = 96;  // DropWeapon0 .. RateAccessory2
    int32_t SelectRate[3] = {};
    int32_t Level = 0, Key = 0;
    uint8_t SkillLevle = 0;  // low byte of the column
    int32_t Damage = 0;
    int32_t Monster[3] = {}, MonsterRate[3] = {};
    int32_t Drops[kDropWords] = {};
    int32_t MagicBoxType = 0;
};

class CCraftResourceScript : public CEntityScript {
public:
    int32_t Grade = 0, NeedSkill = 0, Damage = 0;
    int32_t ResourceItem[6] = {}, ResourceItemRate[6] = {};
    int32_t ProficiencyMin = 0, ProficiencyMax = 0, ProficiencyRate = 0;
    int32_t CraftSpeed = 0;
};

class CMagicDoorScript : public CEntityScript {
public:
    int32_t Key = 0;
};

class CSiegeBuildingScript : public CEntityScript {
public:
    static constexpr uint32_t kNoAddOn = 0x80000000u;
    int32_t Npc = 0;
    int32_t BuildingType = 0;
    int32_t AddOnBuildingType = int32_t(kNoAddOn);
    int32_t BuildingClass = 0;
    int32_t Life = 0;
    uint8_t Grade = 0;  // low byte of the column
};

class CSiegeWeaponScript : public CEntityScript {
public:
    int16_t StandType = 0;
    int16_t AttackSpeed = 0, AttackRangeValue = 0;
};

class CSoundEntityScript : public CEntityScript {
public:
    std::string SoundFile;
    float MinDistance = 0.0f, MaxDistance = 0.0f, Volume = 0.0f, DelayTime = 0.0f;
    uint32_t RandFactor = 0, ExtraFactor1 = 0, ExtraFactor2 = 0;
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

class CTriggerScript : public CEntityScript {
public:
    int32_t TriggerType = 0;
    int32_t TriggerCaptureType = 0;
    std::string StringParam1, StringParam2;
    float FloatParam1 = 0.0f, FloatParam2 = 0.0f;
};

class CPetAsItemScript : public CEntityScript {
public:
    int32_t StandType = 0;
    int32_t AbilityCode = 0;  // the ReservedText column by the item-pet ability names
};

class CVehicleAsItemScript : public CEntityScript {
public:
    int32_t VehicleKind = 0;        // riding kind index 0..19
    int32_t AnimationType[3] = {};  // mounting, -, mounted stance
};

// One row of BillboardLODData.bin.
class CBillboardLodEntry {
public:
    virtual ~CBillboardLodEntry() = default;
    uint32_t ID = 0;
    std::string ModelFile;
    std::string Billboard;
    float Width = 0.0f, Height = 0.0f, DistanceFromTerrain = 0.0f;
};
