#pragma once
// The quest and achievement managers as far as their definitions go: each owns the quest
// information map of its data file ("\data\quest.bin" kind 1, "\data\questAch.bin" kind 2).
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "quest/QuestInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class CNpc;
class CUIControlListBox;

// The accepted list in the form both managers keep it: each accepted record's progress bytes by
// id, objective k at byte 7 + 5k {u16 count, done byte, u16 seconds}. The objective walk is written
// once here for quests and achievements; slots is how many objectives a record has room for.
struct QuestObjectiveProgress {
    using Records = std::map<int32_t, std::vector<uint8_t>>;
    static constexpr size_t kObjectiveAt = 7, kObjectiveSize = 5;
    // True when the record has no objective k (or no room for it); false when id is not accepted.
    static bool IsDone(const CQuestInfoMap& infos, const Records& progress, size_t slots, int32_t id, int k);
    static void SetDone(Records& progress, size_t slots, int32_t id, int k);
    static int GetCount(const Records& progress, size_t slots, int32_t id, int k);
    static void SetCount(Records& progress, size_t slots, int32_t id, int k, int count);
    // The objective of a changed held-item count: its new count, the one before and its target.
    using CountChanged = std::function<void(const SubQuestData& objective, int held, int before, int needed)>;
    // Offers an event to every accepted record's objectives of this type that are open and whose
    // prerequisites are done. Condition objectives holding items (condition 101) count the items
    // held (capped at the target) and call changed when the count moved.
    static void NotifySubQuestEvent(const CQuestInfoMap& infos, Records& progress, size_t slots, int type, int value,
                                    const CountChanged& changed);
};

class QuestSystemManager : public Singleton<QuestSystemManager> {
public:
    // Reads dataRoot + "\data\quest.bin"; a file that cannot be read leaves the map empty and is reported.
    explicit QuestSystemManager(const std::string& dataRoot);
    virtual ~QuestSystemManager() = default;
    const CQuestInfoMap& GetQuestInfoMap() const { return m_QuestInfoMap; }
    int GetLoadResult() const { return m_LoadResult; }
    // Shows a quest in the info box window (id 87) at (x, y); false, and nothing shown, for an
    // unknown quest id.
    bool ShowQuestInfo(int questId, int x, int y);
    int GetInfoQuestId() const { return m_infoQuestId; }

    // The map login's lists: completed quests (id and value), and the quests under way as the
    // server's progress records (58 bytes of the long list, 95 of the short one).
    void SetCompletedQuests(const std::map<int32_t, uint8_t>& completed) { m_completed = completed; }
    const std::map<int32_t, uint8_t>& GetCompletedQuests() const { return m_completed; }
    void AddQuestProgress(int32_t questId, const uint8_t* record, size_t size);
    void AddQuestProgress2(int32_t questId, const uint8_t* record, size_t size) { AddQuestProgress(questId, record, size); }
    const std::map<int32_t, std::vector<uint8_t>>& GetQuestProgress() const { return m_progress; }
    // The NPC's quest mark from the player's quests: 3 while a quest it completes is under way, else 0
    // when it offers a quest not yet taken or done (the NPC then has a startable quest), else -1.
    // Answers through the NPC's SetQuestMark.
    void RefreshNpcQuestMark(CNpc& npc) const;
    // The quest state of a character for the player: 3 a quest in progress ends there, 1 it offers
    // one to start, 0 none.
    int GetNpcQuestState(const EntityKey& npc) const;
    // Line index of an NPC's quest menu: shows that quest; false when the NPC has no such line.
    bool SelectNpcQuest(uint32_t npcTypeWord, int index);
    // Adds one selectable row per quest the NPC lists ("[level] name", or "(+n) name" above level
    // 115); for every row added, the quest's entry index goes to rowEntries. The number of entries.
    int AddNpcQuestRows(uint32_t npcTypeWord, CUIControlListBox& list, std::vector<int32_t>& rowEntries) const;
    // The NPC's quest groups (with content switch 73): each quest of the NPC that opens a chain
    // (a next quest, no prerequisite) heads a group named after it.
    void GetNpcQuestGroupNames(uint32_t npcTypeWord, std::vector<std::string>& names) const;
    // Starts group index of the NPC: shows the quest that heads it. False for no such group.
    bool StartNpcQuestGroup(uint32_t npcTypeWord, int index);
    // The class-change quest under way (one with a class-change code): its id, -1 when none.
    int GetCurrentQuestId() const;
    // False without a class-change quest under way, at level 49 or below, or for a class that is not
    // advanced; else true with the quest's class-change code as the state.
    bool GetClassChangeState(int& state) const;
    void SetQuestBaseValue(int32_t value) { m_baseValue = value; }
    // The character's quest state goes (leaving the world); the quest table stays.
    void Clear();
    // The local player talked to a non-player character of this type: talk objectives count it.
    void OnTalkedToNpc(uint32_t typeWord) { m_talkedNpcTypes.insert(typeWord); }
    bool HasTalkedToNpc(uint32_t typeWord) const { return m_talkedNpcTypes.count(typeWord) != 0; }
    int32_t GetQuestBaseValue() const { return m_baseValue; }
    // Something the quests depend on changed (the level bonus of affect 1099): what the quest
    // tracker lists is taken again. NPC marks are refreshed by the scene.
    void ReevaluateQuests();

    // An accepted quest's objective progress, kept in its progress record: ten objectives of five
    // bytes (u16 count, done byte, u16 elapsed seconds) from byte 7.
    static constexpr size_t kObjectiveAt = 7, kObjectiveSize = 5, kObjectiveSlots = 10;
    // Objective k of the accepted quest is done; true when the quest has no objective k, false when
    // the quest is not accepted.
    bool IsSubQuestDone(int32_t questId, int k) const;
    // The server completed an objective: it is marked done, and the first five are remembered in the
    // objective record of that quest (the record starts over for another quest).
    void CompleteObjective(int32_t questId, int index);
    // A kill objective's new count; the last one is kept as the kill progress.
    void UpdateObjective(int32_t questId, int index, int count);
    // Flag k (0..4) of the objective record when it belongs to the quest.
    bool GetObjectiveFlag(int32_t questId, int k) const;
    void ResetObjectiveRecord();
    // The last kill progress's count when its quest and slot match, else 0.
    int32_t GetKillProgress(int32_t questId, uint8_t slot) const;

    // Something objectives of this type watch changed (3: items, weight, level): every accepted
    // quest's objectives of the type that are not done and whose prerequisites are done look again.
    // Condition objectives holding items (condition 101) count the items held, show a rise and
    // report themselves to the server (0x1A04) once the count is reached.
    void NotifySubQuestEvent(int type, int value);
    // An objective's progress count as its record holds it (0 when the quest is not accepted).
    int GetObjectiveCount(int32_t questId, int index) const;

private:
    void OnHeldItemsCounted(const SubQuestData& objective, int held, int before, int needed);
    void NpcQuestMark(uint32_t typeWord, int& mark, uint8_t& startable) const;
    std::vector<int32_t> NpcQuestGroups(uint32_t npcTypeWord) const;
    CQuestInfoMap m_QuestInfoMap;
    int m_LoadResult = 0;
    std::map<int32_t, uint8_t> m_completed;
    std::map<int32_t, std::vector<uint8_t>> m_progress;
    int32_t m_baseValue = 0;
    int m_infoQuestId = 0;
    std::set<uint32_t> m_talkedNpcTypes;
    struct ObjectiveRecord {
        int32_t questId = -1;
        uint8_t flags[5] = {};
    } m_objectiveRecord;
    struct KillProgress {
        int32_t questId = -1;
        uint8_t slot = 0;
        int32_t count = 0;
    } m_killProgress;
};

class AchieveSystemManager : public Singleton<AchieveSystemManager> {
public:
    // Reads dataRoot + "\data\questAch.bin", after the quest file (the later reward rate applies to both).
    explicit AchieveSystemManager(const std::string& dataRoot);
    virtual ~AchieveSystemManager() = default;
    const CQuestInfoMap& GetQuestInfoMap() const { return m_QuestInfoMap; }
    int GetLoadResult() const { return m_LoadResult; }

    // The map login's achievements: the 21-byte entries done so far, and those under way as
    // 95-byte progress records.
    static constexpr size_t kEntrySize = 21;
    void SetAchievements(const uint8_t* entries, int count);
    int GetAchievementCount() const { return int(m_done.size() / kEntrySize); }
    void AddAchievementProgress(int32_t id, const uint8_t* record, size_t size);
    const std::map<int32_t, std::vector<uint8_t>>& GetAchievementProgress() const { return m_progress; }
    // The title map: the special-title key of a title id. A title id the client made itself from a
    // title's name is its key less 0x510000, which is the answer when the map holds no entry.
    static constexpr int32_t kTitleKeyBase = 0x510000;
    void SetTitleKey(int32_t titleId, int32_t key) { m_titleKeys[titleId] = key; }
    int32_t FindTitleKey(int32_t titleId) const {
        auto at = m_titleKeys.find(titleId);
        return at == m_titleKeys.end() ? kTitleKeyBase + titleId : at->second;
    }

    // Room for 17 objectives in an achievement's progress record.
    static constexpr size_t kObjectiveSlots = 17;
    bool IsSubQuestDone(int32_t id, int k) const;
    int GetObjectiveCount(int32_t id, int k) const;
    // The quests' objective walk over the achievements under way; a held-item objective that
    // reaches its target is queued for its report.
    void NotifySubQuestEvent(int type, int value);
    // Finished objectives are reported one at a time (0x1A28 {i32 id, byte index}); the next one
    // goes when the answer to the last arrives.
    void QueueSubQuestCompletion(const SubQuestData* objective);
    void SendNextSubQuestCompletion();
    // The answer to a report: result 0 completes the objective, any other drops it with its text;
    // either way the next queued one goes out.
    void OnSubQuestAnswer(uint8_t result, int32_t id, uint8_t index);
    // The objective of record index `index` of achievement id is done: it leaves the queue, its done
    // byte is set and the centre line says so.
    void CompleteSubQuest(int32_t id, uint8_t index);
    const std::vector<const SubQuestData*>& GetPendingSubQuests() const { return pendingSubQuests; }
    bool IsRequestPending() const { return requestPending != 0; }

private:
    CQuestInfoMap m_QuestInfoMap;
    int m_LoadResult = 0;
    std::vector<uint8_t> m_done;
    std::map<int32_t, std::vector<uint8_t>> m_progress;
    std::map<int32_t, int32_t> m_titleKeys;
    std::vector<const SubQuestData*> pendingSubQuests;  // records' objectives, owned by the info map
    uint8_t requestPending = 0;
};

// The text of a refused achievement answer.
void ShowAchieveResultError(int code);

// Loads one quest data file into a map and reports the outcome; returns Load's result.
int LoadQuestDataFile(CQuestInfoMap& map, const std::string& path, int kind);
