#pragma once
// The global skill table: one SkillData per skill kind, built at start-up from "skill.bin" and
// "skilllevel.bin", and the two lookups every skill rule uses.
#include <cstdint>
#include <functional>
#include <string>

constexpr int kSkillLevelCount = 7;  // levels 0-6

struct SkillLevelData {
    int32_t LearnLevel = 0;  // 0 or less: the level does not exist
    uint16_t CastingMana = 0;
    uint16_t CastingTime = 0;   // milliseconds
    uint16_t SkillAniTime = 0;  // milliseconds
    uint16_t ManaPerSec = 0;
    int32_t DurationTime = 0;  // milliseconds
    int32_t CoolingTime = 0;   // milliseconds
    int32_t Param[5] = {};
    char AffectDescription[128] = {};
    char Description[128] = {};
    char ExplainFileName[128] = {};
};

struct SkillData {
    uint16_t kind = 0;
    char name[40] = {};        // KorName, the name every text shows
    char secondName[40] = {};  // EngName
    uint8_t Type = 0;
    uint8_t SubType = 0;
    int32_t Target = 0;
    SkillLevelData levels[kSkillLevelCount];
    char Description[128] = {};
    char IconFileName[30] = {};
    char IconPushFileName[30] = {};
    char IconSmallFileName[30] = {};
    char IconLargeFileName[30] = {};
    int32_t Range = 0;  // hundredths of a metre
    int32_t Countinuous_Attack = 0;
    int32_t Assistance = 0;
    char IconAffectFileName[30] = {};
    char szAffectDescription[128] = {};
    char IconSmallAffectFile[30] = {};
    uint8_t AddPoint = 0;
    int32_t AddPointProbability = 0;
    int32_t AddPointProbability2 = 0;
    uint32_t TimeFlag = 0;
};

// Builds the table (emptied first) from both files; false, with nothing added, when either file
// cannot be read.
bool LoadSkillTables(const std::string& skillPath, const std::string& levelPath);
void ClearSkillTables();
size_t GetSkillCount();
// Every loaded skill, in skill id order.
void ForEachSkillData(const std::function<void(const SkillData&)>& visit);

const SkillData* FindSkillData(uint16_t kind);
// Null for an unknown kind or a level of 7 or more.
const SkillLevelData* FindSkillLevelData(uint16_t kind, unsigned level);
bool IsGuildKind(uint16_t kind);
