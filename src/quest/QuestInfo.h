#pragma once
// Quest and achievement definitions read from the versioned quest data files ("quest.bin",
// "questAch.bin"): the records, their objectives (sub-quest records) and the map that files them.
#include "tables/BinFileStream.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The newest quest data file version this reader understands.
constexpr uint32_t kQuestFileMaxVersion = 28;

// Reads the fields of one quest data file in order. The first failed read (short data, a string of
// 256 or more, a count larger than the bytes left) marks the reader failed; later reads do nothing.
class CQuestFileReader {
public:
    CQuestFileReader(CBinFileStream& stream, uint32_t version);
    uint32_t Version() const { return m_version; }
    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }

    void U8(uint8_t& v);
    void I8(int8_t& v);
    void I16(int16_t& v);
    void I32(int32_t& v);
    void I64(int64_t& v);
    void F32(float& v);
    void Text(std::string& text);
    void Bytes(uint8_t* target, size_t count);
    void Read16Bytes(uint8_t (&block)[16]) { Bytes(block, 16); }
    void Skip(size_t count);
    // A count read from the file, refused (reader failed) when even `minBytes` per entry would
    // run past the end of the file. Negative counts are no entries.
    int64_t Bounded(int64_t count, size_t minBytes);
    // A pair count: an int16 from version 22, one unsigned byte before.
    int32_t SmallCount();

private:
    int64_t Remaining();

    CBinFileStream& m_stream;
    uint32_t m_version;
    int64_t m_size;
    bool m_ok = true;
};

// The process-wide reward rate for quest experience, set by the rate block of the quest data files.
struct QuestRewardRate {
    uint8_t flag = 0;
    float rate = 1.0f;
};
QuestRewardRate& GetQuestRewardRate();

struct QuestRewardItem {
    int32_t itemId = -1;
    int16_t count = 0;
    uint8_t flag = 0;
    int32_t value = 0;
    int32_t pairCount = 0;  // 0 to 10
    int32_t pairs[10][2] = {};
};

struct QuestRankReward {
    int32_t shownValue = 0;
    int32_t experience = 0;
    QuestRewardItem item;
};

struct QuestRequirement {
    int32_t kind = 0;
    uint8_t subject = 0;
    int32_t lower = 0;
    int32_t upper = 0;
    int32_t extra[2] = {};
};

// One objective of a quest. Type 3 is this class alone; the other types add their fields.
// A limit of the quest files in minutes as seconds, less some already spent, held within an int:
// a file's limit may be any 32-bit number.
inline int QuestLimitSeconds(int32_t minutes, int spentSeconds = 0) {
    const int64_t left = int64_t(minutes) * 60 - spentSeconds;
    return left > INT32_MAX ? INT32_MAX : left < INT32_MIN ? INT32_MIN : int(left);
}

class SubQuestData {
public:
    virtual ~SubQuestData() = default;
    // Reads the base fields, then the type's own; false when the data ran out or was refused.
    bool Read(CQuestFileReader& in, int32_t questId);

    int32_t GetType() const { return m_Type; }
    uint8_t GetNumber() const { return m_Number; }
    const std::vector<uint8_t>& GetRequiredObjectives() const { return m_RequiredObjectives; }
    const std::string& GetDescription() const { return m_Description; }
    const int32_t* GetConditionValues() const { return m_ConditionValues; }
    int32_t GetTargetId() const { return m_TargetId; }
    int32_t GetQuestId() const { return m_QuestId; }
    uint8_t GetObjectiveByte() const { return m_ObjectiveByte; }
    uint8_t GetObjectiveFlag() const { return m_ObjectiveFlag; }
    int64_t GetAmount1() const { return m_Amount1; }
    int64_t GetAmount2() const { return m_Amount2; }
    int32_t GetLimitValue() const { return m_LimitValue; }
    // The names the quest system reads them by.
    uint8_t GetIndex() const { return m_Number; }
    const std::vector<uint8_t>& GetPrerequisites() const { return m_RequiredObjectives; }
    const std::string& GetText() const { return m_Description; }
    // Minutes; -1 when the objective has no limit of its own.
    int32_t GetTimeLimit() const { return m_LimitValue; }
    // The condition triple: kind (101 hold items {type, count}, 107 guild value {needed}), first, second.
    int32_t GetConditionKind() const { return m_ConditionValues[0]; }
    int32_t GetConditionFirst() const { return m_ConditionValues[1]; }
    int32_t GetConditionSecond() const { return m_ConditionValues[2]; }

    // A new record of a type code; null for a code without a record (5, or outside 0 to 10).
    static std::unique_ptr<SubQuestData> Create(int typeCode);

protected:
    virtual void ReadOwn(CQuestFileReader&) {}

    int32_t m_Type = 5;
    uint8_t m_Number = 255;
    std::vector<uint8_t> m_RequiredObjectives{255};
    uint8_t m_ObjectiveByte = 255;
    int32_t m_QuestId = -1;
    std::string m_Description;
    uint8_t m_ObjectiveFlag = 0;
    int64_t m_Amount1 = 0;
    int64_t m_Amount2 = 0;
    int32_t m_LimitValue = -1;
    int32_t m_ConditionValues[6] = {};
    int32_t m_TargetId = -1;  // the types that have a target (type 8: the item kind)
};

class GotoSubQuestData : public SubQuestData {
public:
    const std::map<int32_t, int32_t>& GetTargets() const { return m_Targets; }
    const std::map<int32_t, int32_t>& GetTargets2() const { return m_Targets2; }
    const std::string& GetTextA() const { return m_TextA; }
    const std::string& GetTextB() const { return m_TextB; }
    // Items handed in at the target NPC, and the objective's dialog file.
    const std::map<int32_t, int32_t>& GetHandInItems() const { return m_Targets; }
    const std::string& GetDialogName() const { return m_TextB; }

protected:
    void ReadOwn(CQuestFileReader& in) override;

private:
    std::map<int32_t, int32_t> m_Targets, m_Targets2;
    std::string m_TextA, m_TextB;
};

class GetSubQuestData : public SubQuestData {
public:
    static constexpr int kGroups = 5;
    int32_t GetGroupCount() const { return m_GroupCount; }
    int16_t GetRequiredCount() const { return m_RequiredCount; }
    bool AcceptsGroups() const { return m_AcceptGroups != 0; }
    const std::vector<int32_t>& GetGroupItems(int group) const { return m_Groups[group]; }
    uint8_t GetGroupValue(int group) const { return m_GroupValues[group]; }

protected:
    void ReadOwn(CQuestFileReader& in) override;

private:
    int32_t m_GroupCount = 0;  // groups kept, at most kGroups
    std::vector<int32_t> m_Groups[kGroups];
    uint8_t m_GroupValues[kGroups] = {50, 50, 50, 50, 50};
    int16_t m_RequiredCount = 0;
    uint8_t m_AcceptGroups = 1;
};

class KillSubQuestData : public SubQuestData {
public:
    const std::vector<int32_t>& GetTargetIds() const { return m_TargetIds; }
    int16_t GetRequiredCount() const { return m_RequiredCount; }
    uint8_t GetKillFlag() const { return m_KillFlag; }
    int32_t GetKillValue() const { return m_KillValue; }

protected:
    void ReadOwn(CQuestFileReader& in) override;

private:
    std::vector<int32_t> m_TargetIds;
    int16_t m_RequiredCount = 0;
    uint8_t m_KillFlag = 1;
    int32_t m_KillValue = 1;
};

class MovementSubQuestData : public SubQuestData {
public:
    const std::vector<std::pair<int32_t, int32_t>>& GetPlaces() const { return m_Places; }
    int GetPlaceCount() const { return int(m_Places.size()); }
    // Some place has the key with a value of -1, 0 or the value given.
    bool MatchPlace(int32_t key, int32_t value) const;

protected:
    void ReadOwn(CQuestFileReader& in) override;

private:
    std::vector<std::pair<int32_t, int32_t>> m_Places;
};

class DlgLsnSubQuestData : public SubQuestData {
public:
    const std::vector<std::string>& GetDialogs() const { return m_Dialogs; }

protected:
    void ReadOwn(CQuestFileReader& in) override;

private:
    std::vector<std::string> m_Dialogs;
};

// Types 7, 9 and 10: a target and one or two values.
class ValueSubQuestData : public SubQuestData {
public:
    explicit ValueSubQuestData(int valueCount) : m_ValueCount(valueCount) {}
    int32_t GetValue2() const { return m_Value2; }
    int32_t GetValue3() const { return m_Value3; }
    // Sub-kind and the values A and B.
    int32_t GetSubKind() const { return m_TargetId; }
    int32_t GetValueA() const { return m_Value2; }
    int32_t GetValueB() const { return m_Value3; }

protected:
    void ReadOwn(CQuestFileReader& in) override;

private:
    int m_ValueCount;
    int32_t m_Value2 = 0, m_Value3 = 0;
};

class IntoSubQuestData : public ValueSubQuestData {
public:
    IntoSubQuestData() : ValueSubQuestData(1) {}
};
class QuestSubQuestData : public ValueSubQuestData {
public:
    QuestSubQuestData() : ValueSubQuestData(2) {}
};
class CheckSubQuestData : public ValueSubQuestData {
public:
    CheckSubQuestData() : ValueSubQuestData(1) {}
};

class ItemSubQuestData : public SubQuestData {
public:
    int32_t GetItemKind() const { return m_TargetId; }
    int32_t GetItemValue1() const { return m_ItemValue1; }
    const int32_t* GetItemValues() const { return m_ItemValues; }
    int32_t GetItemExtra() const { return m_ItemExtra; }
    int32_t GetValue2() const { return m_Value2; }
    int32_t GetSubKind() const { return m_TargetId; }
    int32_t GetValueA() const { return m_ItemValue1; }
    int32_t GetValueB() const { return m_Value2; }
    int32_t GetValueC() const { return m_ItemExtra; }

protected:
    void ReadOwn(CQuestFileReader& in) override;

private:
    int32_t m_ItemValue1 = 0;
    int32_t m_ItemValues[10] = {};
    int32_t m_ItemExtra = 0;
    int32_t m_Value2 = 0;
};

// One quest or achievement record.
class CQuestInfo {
public:
    static constexpr int kMaxRequirements = 5;

    CQuestInfo();
    ~CQuestInfo();
    CQuestInfo(const CQuestInfo&) = delete;
    CQuestInfo& operator=(const CQuestInfo&) = delete;

    // Reads one record (kind 1 quests, 2 achievements); false when it failed part-way.
    bool Read(CQuestFileReader& in, int kind);

    int GetKind() const { return m_Kind; }
    const std::string& GetAchieveText() const { return m_AchieveText; }
    const QuestRewardItem& GetAchieveReward() const { return m_AchieveReward; }
    // Achievements: the title table "ID" of the title the achievement grants (the block's first int).
    int32_t GetTitleKey() const { return m_AchieveReward.itemId; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetSecondText() const { return m_Text; }
    int32_t GetQuestId() const { return m_QuestId; }
    int32_t GetNpcId() const { return m_NpcId; }
    int32_t GetCompleteNpcId() const { return m_CompleteNpcId; }
    int16_t GetRequiredLevel() const { return m_MinLevel; }
    int16_t GetMaxLevel() const { return m_MaxLevel; }
    int16_t GetQuestLevel() const { return m_QuestLevel; }
    int16_t GetClassMask() const { return m_ClassMask; }
    bool HasPrerequisite() const { return m_HasPrerequisite != 0; }
    int32_t GetPrerequisiteQuestId() const { return m_PrerequisiteQuestId; }
    int32_t GetChainQuestId() const { return m_ChainQuestId; }
    // The experience reward scaled by the process-wide reward rate when its flag is set.
    int64_t GetExpReward() const;
    int64_t GetMoneyReward() const { return m_MoneyReward; }
    int32_t GetExtraValue() const { return m_ExtraValue; }
    int32_t GetRewardChoiceCount() const { return m_RewardChoiceCount; }
    const std::vector<QuestRewardItem>& GetRewardItems() const { return m_RewardItems; }
    int GetRewardItemCount() const { return int(m_RewardItems.size()); }
    bool HasRewardItems() const { return !m_RewardItems.empty(); }
    const std::map<int32_t, int32_t>& GetQuestItemCounts() const { return m_QuestItemCounts; }
    int GetQuestItemCount() const { return int(m_QuestItemCounts.size()); }
    // The text of slot 0, 1, 2, 3, 7 or 8; a shared empty text for any other slot.
    const std::string& GetText(int slot) const;
    bool HasText(int slot) const { return GetText(slot).size() > 4; }
    const std::vector<std::unique_ptr<SubQuestData>>& GetObjectives() const { return m_Objectives; }
    int GetObjectiveCount() const { return int(m_Objectives.size()); }
    const SubQuestData* GetObjective(int8_t index) const;
    int32_t GetTimeLimit() const { return m_TimeLimit; }
    const std::vector<QuestRequirement>& GetRequirements() const { return m_Requirements; }
    const int32_t* GetCompleteAction() const { return m_CompleteAction; }
    bool IsNotOffered() const { return m_NotOfferedFlag != 0; }
    bool IsRepeatable() const { return m_RepeatableFlag != 0; }
    bool UsesAltDialogs() const { return m_AltDialogFlag != 0; }
    bool IsScheduled() const { return m_ScheduledFlag != 0; }
    bool IsListHidden() const { return m_ListHiddenFlag != 0; }
    bool IsJournalTab4A() const { return m_JournalTab4A != 0; }
    bool IsJournalTab4B() const { return m_JournalTab4B != 0; }
    bool IsJournalTab5A() const { return m_JournalTab5A != 0; }
    bool IsJournalTab5B() const { return m_JournalTab5B != 0; }
    bool IsJournalTab6() const { return m_JournalTab6 != 0; }
    bool IsJournalTab7B() const { return m_JournalTab7B != 0; }
    bool IsGeneralQuest() const { return m_GeneralFlag != 0; }
    int32_t GetClassChangeCode() const { return m_ClassChangeCode; }
    uint8_t GetV25Flag() const { return m_V25Flag; }
    uint8_t GetV20Flag() const { return m_V20Flag; }
    // Party members may be offered the quest.
    bool IsShareable() const { return m_V20Flag != 0; }
    int32_t GetStartHour() const { return m_StartHour; }
    int32_t GetStartMinute() const { return m_StartMinute; }
    int32_t GetOpenMinutes() const { return m_OpenMinutes; }
    int32_t GetScheduledTimeLimit() const { return m_ScheduledTimeLimit; }
    uint8_t* GetWeekDays(uint8_t* out) const;
    const std::map<int32_t, QuestRankReward>& GetRankRewards() const { return m_RankRewards; }
    int32_t GetScheduleValue() const { return m_ScheduleValue; }
    const std::string* GetScheduleTexts() const { return m_ScheduleTexts; }
    bool HasLevelTexts() const { return m_HasLevelTexts != 0; }
    // Kind flags 1..7 that mark the record's kind (the tracker's filters, the name tags).
    bool GetKindFlag(int n) const {
        switch (n) {
            case 1: return IsJournalTab4A();
            case 2: return IsJournalTab4B();
            case 3: return IsJournalTab5A();
            case 4: return IsJournalTab5B();
            case 5: return IsJournalTab6();
            case 6: return IsJournalTab7B();
            case 7: return IsGeneralQuest();
            default: return false;
        }
    }
    std::string GetLevelText(int index) const { return index == 0 || index == 1 ? m_LevelTexts[index] : std::string(); }
    // The names the quest system reads the record by.
    int32_t GetId() const { return m_QuestId; }
    int32_t GetCompletionNpcId() const { return m_CompleteNpcId; }
    uint16_t GetRaceClassMask() const { return uint16_t(m_ClassMask); }
    bool IsChained() const { return m_HasPrerequisite != 0; }
    int32_t GetPrevQuestId() const { return m_PrerequisiteQuestId; }
    int32_t GetNextQuestId() const { return m_ChainQuestId; }
    bool IsHidden() const { return m_NotOfferedFlag != 0; }
    bool IsExcludedFromLevelList() const { return m_ListHiddenFlag != 0; }
    // The quest file keeps these two flags in the bytes after the version-25 flag.
    bool IsGuildLeaderOnly() const { return m_V26Flags[0] != 0; }
    bool IsGuildCreationQuest() const { return m_V26Flags[1] != 0; }
    bool IsClassChangeQuest() const { return m_ClassChangeCode >= 0 && m_ClassChangeCode <= 15; }
    int32_t GetClassChangeKind() const { return m_ClassChangeCode; }
    bool IsTimedRanking() const { return m_ScheduledFlag != 0; }
    int32_t GetRankingTimeLimit() const { return m_ScheduledTimeLimit; }
    int32_t GetDuration() const { return m_OpenMinutes; }
    const uint8_t* GetDayFlags() const { return m_WeekDays; }
    const std::map<int32_t, QuestRankReward>& GetRankingRewards() const { return m_RankRewards; }
    // Event dialogs 0, 1 and 2 of a timed ranking quest; empty for any other index.
    std::string GetEventDialogName(int index) const { return index >= 0 && index < 3 ? m_ScheduleTexts[index] : std::string(); }
    int32_t GetExtraRewardValue() const { return m_ScheduleValue; }
    const std::map<int32_t, int32_t>& GetRequiredItems() const { return m_QuestItemCounts; }
    const std::vector<QuestRequirement>& GetStandingRules() const { return m_Requirements; }
    // Dialog n: the text slot holding its file name; present when the name is longer than 4 characters.
    bool HasDialog(int index) const { return HasText(index); }
    const std::string& GetDialogName(int index) const { return GetText(index); }
    int GetSubQuestCount() const { return GetObjectiveCount(); }
    const SubQuestData* GetSubQuest(int position) const {
        return position < 0 || position >= GetObjectiveCount() ? nullptr : m_Objectives[size_t(position)].get();
    }
    // The special reward {kind 204 or 205, value} of the completion values.
    int32_t GetSpecialRewardKind() const { return m_CompleteAction[0]; }
    int32_t GetSpecialRewardValue() const { return m_CompleteAction[1]; }
    int32_t GetProgress() const { return m_Progress; }
    void SetProgress(int32_t progress) { m_Progress = progress; }

private:
    void ReadRewardItem(CQuestFileReader& in, QuestRewardItem& item);

    int m_Kind = 0;
    int32_t m_Progress = 0;
    std::string m_AchieveText;
    QuestRewardItem m_AchieveReward;
    std::string m_Name, m_Text;
    int32_t m_QuestId = -1, m_NpcId = -1, m_CompleteNpcId = -1;
    int16_t m_MinLevel = 0, m_MaxLevel = 115, m_QuestLevel = 1, m_ClassMask = 0;
    uint8_t m_HasPrerequisite = 0;
    int32_t m_PrerequisiteQuestId = -1, m_ChainQuestId = -1;
    uint8_t m_NotOfferedFlag = 0, m_RepeatableFlag = 0, m_JournalTab5A = 0, m_JournalTab4A = 0;
    int64_t m_ExpReward = 0, m_MoneyReward = 0;
    int32_t m_ExtraValue = 0, m_RewardChoiceCount = 0;
    std::vector<QuestRewardItem> m_RewardItems;
    std::map<int32_t, int32_t> m_QuestItemCounts;
    std::map<int, std::string> m_Texts;
    std::vector<std::unique_ptr<SubQuestData>> m_Objectives;
    int32_t m_TimeLimit = -1;
    uint8_t m_ExtraByte = 0;
    uint8_t m_BlockA[16] = {}, m_BlockB[16] = {};
    std::vector<QuestRequirement> m_Requirements;
    int32_t m_CompleteAction[6] = {};
    uint8_t m_ListHiddenFlag = 0, m_JournalTab6 = 0;
    int32_t m_ClassChangeCode = 255;
    uint8_t m_JournalTab7B = 0, m_ScheduledFlag = 0;
    uint8_t m_BlockC[16] = {}, m_BlockD[16] = {};
    int32_t m_StartHour = 0, m_StartMinute = 0, m_OpenMinutes = 0, m_ScheduledTimeLimit = 0;
    uint8_t m_WeekDays[7] = {};
    std::map<int32_t, QuestRankReward> m_RankRewards;
    int32_t m_ScheduleValue = 0;
    std::string m_ScheduleTexts[3];
    uint8_t m_AltDialogFlag = 0, m_JournalTab4B = 0, m_V20Flag = 1, m_V21Flag = 0, m_JournalTab5B = 0,
            m_GeneralFlag = 0, m_HasLevelTexts = 0, m_V25Flag = 0, m_V26Flags[3] = {};
    std::string m_LevelTexts[2];
    uint8_t m_BlockH[16] = {}, m_BlockI[16] = {}, m_WeekDays2[7] = {};
};

// Quests filed by level for the level notices: up to 300 slots, a slot free while its text is empty.
struct CQuestLevelTextList {
    static constexpr int kSlots = 300;
    CQuestLevelTextList();
    int32_t count = 0;
    int32_t level[kSlots];
    int32_t questId[kSlots];
    int16_t classMask[kSlots];
    std::string text[kSlots];
};

class CQuestInfoMap {
public:
    CQuestInfoMap() = default;
    ~CQuestInfoMap();
    CQuestInfoMap(const CQuestInfoMap&) = delete;
    CQuestInfoMap& operator=(const CQuestInfoMap&) = delete;

    // Reads a quest data file: 1 when read (a damaged record ends the file, the earlier ones stay),
    // 2 when it cannot be opened, -1 for a version above the newest.
    int Load(const char* path, int kind);
    static std::unique_ptr<CQuestInfo> CreateQuestInfo() { return std::make_unique<CQuestInfo>(); }
    // Files a record by quest id; false (and the record is discarded) when the id is filed already.
    bool Add(std::unique_ptr<CQuestInfo> info);
    const CQuestInfo* Find(int32_t questId) const;
    const std::vector<int32_t>* FindNpcQuests(int32_t npcId) const;
    int CopyMinLevelTexts(int16_t level, CQuestLevelTextList& out) const;
    int CopyMaxLevelTexts(int16_t level, CQuestLevelTextList& out) const;
    void Clear();
    int GetCount() const { return int(m_Quests.size()); }
    const std::map<int32_t, std::unique_ptr<CQuestInfo>>& GetQuests() const { return m_Quests; }
    const std::string& GetPath() const { return m_Path; }

private:
    struct UnsignedLess {
        bool operator()(int32_t a, int32_t b) const { return uint32_t(a) < uint32_t(b); }
    };
    static void FileLevelText(std::map<int16_t, std::unique_ptr<CQuestLevelTextList>>& lists, int16_t key,
                              const CQuestInfo& info, const std::string& text);

    std::map<int32_t, std::unique_ptr<CQuestInfo>> m_Quests;
    std::map<int32_t, std::vector<int32_t>, UnsignedLess> m_NpcQuests;
    std::string m_Path;
    std::map<int16_t, std::unique_ptr<CQuestLevelTextList>> m_MinLevelTexts, m_MaxLevelTexts;
};
