#pragma once
// Quest data files ("quest.bin", "questAch.bin") written field by field from the format's own
// layout table, for any version, so the reader's offsets and widths are checked from outside.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// One objective: the type code, the common fields, then the type's own bytes as given.
struct QuestObjective {
    uint8_t type = 3;
    uint8_t number = 0;
    std::vector<uint8_t> required;  // count int16, then the bytes
    int32_t questId = 0;
    std::string description;
    int64_t amount1 = 0, amount2 = 0;
    int32_t limit = 0;
    int32_t conditions[6] = {};  // condition code and its arguments (version 2 and up)
    std::string own;  // the type's fields, already encoded (see QuestObjectiveOwn* helpers)
};

struct QuestRecord {
    std::string achieveText;        // kind 2
    int32_t titleKey = -1;          // kind 2: the title table "ID" the achievement grants
    std::string name = "quest", text;
    int32_t questId = 1, npcId = 100, completeNpcId = 100;
    int32_t prerequisite = -1, chain = -1;  // quest ids, -1 for none
    int16_t minLevel = 1, maxLevel = 115, questLevel = 1, classMask = -256;
    uint8_t notOffered = 0, repeatable = 0;
    int64_t exp = 0, money = 0;
    std::vector<std::pair<int32_t, int16_t>> rewardItems;  // id, count (long form: flag 0, value 0, no pairs)
    int32_t rewardPairCount = 0;                            // pair count written with each long-form item
    std::vector<std::pair<int32_t, int16_t>> itemCounts;
    std::vector<std::pair<int8_t, std::string>> texts;
    std::vector<QuestObjective> objectives;
    int32_t timeLimit = 0;
    int requirementBlocks = 0;  // each 24 bytes, kind = index + 1
    int32_t classChange = 255;
    int32_t rewardChoiceCount = 0;
    // The complete action's first pair: the special reward {kind, value} (version 2 and up).
    int32_t specialReward[2] = {0, 0};
    // Standing rules {kind 15 or 16, standing id, minimum, maximum}, written after the plain blocks.
    struct Standing {
        int32_t kind;
        uint8_t id;
        int32_t minimum, maximum;
    };
    std::vector<Standing> standing;
    // Timed ranking fields (version 8 and up).
    uint8_t scheduled = 0;
    int32_t startHour = 0, startMinute = 0, openMinutes = 0, rankingLimit = 0;
    uint8_t weekDays[7] = {};
    std::string eventDialogs[3];
    uint8_t altDialogs = 0;
    uint8_t guildLeaderOnly = 0, guildCreation = 0;
    uint8_t hasLevelTexts = 0;
    std::string levelTexts[2];
    // The seven quest-kind flags the tracker filters by (kind n at n - 1) and the share flag.
    uint8_t kindFlags[7] = {};
    uint8_t shareable = 1;
};

// Rate block: for versions 6-15 `rateInt`, from 16 `rateFlag` then `rate` when the flag is set.
struct QuestFile {
    uint32_t version = 28;
    int kind = 1;
    int32_t rateInt = 0;
    uint8_t rateFlag = 0;
    float rate = 1.0f;
    std::vector<QuestRecord> records;
    int16_t countOverride = -1;  // a record count other than the records' number
};

// A condition objective (type 3) met by holding `count` items of `itemType` (condition 101).
QuestObjective HeldItemObjective(int32_t questId, uint8_t number, uint32_t itemType, int32_t count);

// Objectives of the other kinds, their own fields encoded for version 22 and up.
QuestObjective GotoObjective(int32_t questId, uint8_t number, int32_t npcType,
                             const std::vector<std::pair<int32_t, int16_t>>& handIn = {}, const std::string& dialog = "");
QuestObjective GetObjective(int32_t questId, uint8_t number, int32_t itemType, int16_t count);
QuestObjective KillObjective(int32_t questId, uint8_t number, const std::vector<int32_t>& monsters, int16_t count);
// Types 7, 9 and 10: sub-kind, value A and (type 9) value B.
QuestObjective ValueObjective(uint8_t type, int32_t questId, uint8_t number, int32_t subKind, int32_t a, int32_t b = 0);

std::string MakeQuestFile(const QuestFile& file);
void AppendCountedString(LeBytes& out, const std::string& text);

}  // namespace kit
