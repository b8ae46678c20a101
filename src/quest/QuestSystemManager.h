#pragma once
// The quest and achievement managers as far as their definitions go: each owns the quest
// information map of its data file ("\data\quest.bin" kind 1, "\data\questAch.bin" kind 2).
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "quest/QuestInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CNpc;
struct QuestTextRow;

class CExpTable;
class CUIInfoBox;
class QuestSystem;
class SubQuestSystem;

// The list operations both managers share: their accepted lists hold progress objects (plain or owned
// pointers) and their completed lists records, in the same form.
namespace questlists {
template <typename List>
QuestSystem* FindAccepted(const List& accepted, int32_t id) {
    for (const auto& quest : accepted)
        if (quest->GetQuestId() == id) return &*quest;
    return nullptr;
}
bool IsCompleted(const std::vector<const CQuestInfo*>& completed, int32_t id);
// Every accepted object in list order, over a copy: an event may end one of them.
template <typename List, typename Quest = QuestSystem>
void NotifyAccepted(const List& accepted, int type, int value) {
    std::vector<Quest*> copy;
    for (const auto& quest : accepted) copy.push_back(&*quest);
    for (Quest* quest : copy) quest->NotifySubQuestEvent(type, value);
}
}  // namespace questlists

class QuestSystemManager : public Singleton<QuestSystemManager> {
public:
    static constexpr int kTimerId = 101;
    static constexpr uint32_t kTimerPeriodMs = 1000;
    static constexpr size_t kMaxAccepted = 20;
    static constexpr int kDialogHost = 139;

    // Reads dataRoot + "\data\quest.bin"; a file that cannot be read leaves the map empty and is reported.
    explicit QuestSystemManager(const std::string& dataRoot);
    virtual ~QuestSystemManager();
    const CQuestInfoMap& GetQuestInfoMap() const { return m_QuestInfoMap; }
    int GetLoadResult() const { return m_LoadResult; }

    // ---- start-up, timer ----
    // The game frame: the quest file and content switch 12.
    void Init(const std::string& path, bool enabled);
    void Reset();
    void StartTimer();
    void StopTimer();
    void OnTimer();
    bool IsTimerRunning() const { return m_timerRunning; }
    bool IsEnabled() const { return m_enabled; }

    // ---- quests ----
    QuestSystem* GetPreviewQuest(int questId);
    QuestSystem* FindPreviewQuest(const CQuestInfo* record) const;
    bool IsQuestAccepted(int questId) const;
    QuestSystem* FindAcceptedQuest(int questId) const;
    bool IsQuestCompleted(int questId) const;
    const std::vector<QuestSystem*>& GetAcceptedQuests() const { return m_accepted; }
    const std::vector<const CQuestInfo*>& GetCompletedList() const { return m_completed; }
    int GetCompletedValue(int questId) const;
    void AddAcceptedQuest(QuestSystem* quest);
    void RemoveAcceptedQuest(QuestSystem* quest);
    QuestSystem* GetCurrentQuest() const { return m_currentQuest; }
    bool IsRequestPending() const { return m_requestPending; }

    // ---- requests ----
    void OpenQuestRequest(int questId);
    // A quest a party member shared and the player took in the share window: no offer dialog, the
    // accept request goes at once (refused at 20 accepted, nothing while another is pending).
    // True when the accept request went out.
    bool AcceptSharedQuest(int questId);
    void CancelCurrentQuest();
    void RequestAcceptQuest(QuestSystem* quest);
    void RequestGiveUpQuest(QuestSystem* quest);
    void RequestCompleteQuest(QuestSystem* quest, int extra);
    void RequestClassChange(const CQuestInfo* record);
    bool OnNpcTalk(int npcType);
    void OnQuestItemCountChanged();
    void NotifySubQuestEvent(int type, int value);
    bool CheckQuestItemUse(int itemType);
    bool GetQuestItemInfoLines(int itemType, std::vector<std::string>& lines) const;

    // ---- answers ----
    void OnAcceptQuestDone();
    void OnAcceptQuestFailed(int result);
    void OnSubQuestComplete(int questId, int position);
    void OnKillCountUpdate(int questId, int position, int count);
    void OnCompleteQuestDone(int questId);
    void OnCompleteQuestFailed(int questId, int code);
    void OnGiveUpQuestDone(int questId);
    void OnGiveUpQuestFailed();
    void OnQuestTimeUpdate(int questId, int index, int seconds, int timedOut);
    void SendSubQuestReport(int questId, uint8_t index);

    // ---- notes the tutorial and the menu bar read ----
    int GetLastKillValue(int questId, int position) const;
    void ClearSubQuestNotes();
    bool WasSubQuestConfirmed(int questId, int position) const;

    // ---- windows and texts ----
    void RefreshQuestWindows();
    void RefreshQuestWindowsEx(bool all);
    void RefreshQuestTracker();
    void ShowCenterText(const char* text);
    void ShowCenterTextString(const std::string& text);
    static void SplitLines(const std::string& text, std::vector<std::string>& out);
    void ShowTextBox(const std::string& text);
    bool LoadDialogFile(const std::string& name, std::string& out) const;
    bool LoadPackedDialogFile(const std::string& name, std::string& out) const;
    bool LoadPlainDialogFile(const std::string& name, std::string& out) const;
    // The loose dialog file's lines, without their line ends; false when it cannot be opened.
    bool LoadPlainDialogLines(const std::string& name, std::vector<std::string>& lines) const;
    bool LoadQuestDialog(const CQuestInfo* record, int index, std::string& out) const;
    void GetQuestName(const CQuestInfo* record, std::string& out) const;
    void GetQuestTitleText(const CQuestInfo* record, std::string& out) const;
    void GetMoneyRewardText(const CQuestInfo* record, std::string& out) const;
    void GetExperienceRewardText(const CQuestInfo* record, std::string& out) const;
    void GetExtraRewardText(const CQuestInfo* record, std::string& out) const;
    static void FormatHoursMinutes(int seconds, std::string& out);
    static void FormatHoursMinutesSeconds(int seconds, std::string& out);
    void GetTimeLimitText(const CQuestInfo* record, std::string& out) const;
    void GetSubQuestTexts(const CQuestInfo* record, std::vector<std::string>& lines) const;
    void GetRewardItemLines(const CQuestInfo* record, std::vector<std::string>& lines) const;
    void GetRewardHeaderText(const CQuestInfo* record, std::string& out) const;
    void GetSpecialRewardText(const CQuestInfo* record, std::string& out) const;
    void GetRewardLines(const CQuestInfo* record, std::vector<std::string>& lines, bool withItems = true) const;
    void GetRaceClassText(const CQuestInfo* record, std::string& out) const;
    void GetGiverNpcText(const CQuestInfo* record, std::string& out) const;
    static std::string GetStandingName(int standingId);
    std::string GetStandingRuleText(const CQuestInfo* record, const std::string& buffer) const;
    // The quest's information in the box at the mouse (moved to a point once filled); false without a box.
    bool ShowQuestInfoBox(QuestSystem* quest, std::optional<std::pair<int, int>> movedTo = std::nullopt);
    // A quest link: the info box at (x, y) for a quest id; false for an unknown id.
    bool ShowQuestInfo(int questId, int x, int y);
    void FillAvailableQuestInfo(std::vector<QuestTextRow>& rows, const CQuestInfo* record) const;
    // The older timer window's list: the accepted quests with a clock (a name line, then its remaining
    // time), less those cleared since; clearing takes the listed ones off until they are accepted again.
    std::vector<std::string> TimedQuestLines() const;
    void ClearTimedQuestList();
    CExpTable* GetExpTable() const { return m_expTable.get(); }

    // ---- availability, marks, NPC menus ----
    bool IsLevelInRange(const CQuestInfo* record) const;
    bool IsPrerequisiteMet(const CQuestInfo* record) const;
    bool IsClassChangeRuleMet(const CQuestInfo* record) const;
    bool IsGuildLeaderRuleMet(const CQuestInfo* record) const;
    bool CanAcceptQuest(const CQuestInfo* record) const;
    bool IsClassChangeChain(const CQuestInfo* record) const;
    bool IsGuildCreationChain(int questId) const;
    bool HasClassChangeQuestAccepted() const;
    const CQuestInfo* FindCompletedClassChangeRecord() const;
    int GetCompletedClassChangeQuestId() const;
    bool GetCompletedClassChangeKind(int& kind) const;
    int GetCompletedGuildQuestId() const;
    int GetQuestAvailabilityById(int questId, const CQuestInfo* record) const;
    int GetNpcQuestAvailability(int npcType, int level) const;
    void RefreshNpcQuestMark(int npcType, CNpc& npc) const;
    int GetNpcMiniMapMark(int npcType) const;
    void RefreshNpcMarkByType(int npcType) const;
    void RefreshQuestNpcMarks(int questId) const;
    void GetNpcQuestLists(int npcType, std::vector<int>& available, std::vector<int>& accepted) const;
    // A row of an NPC's quest menu: its text, its text style and the menu index it selects.
    struct NpcQuestMenuRow {
        std::string text;
        int style = 0;
        int index = 0;
    };
    // The NPC's quest rows, available ones first.
    std::vector<NpcQuestMenuRow> NpcQuestMenuRows(int npcType) const;
    void SelectNpcQuest(int npcType, int index);
    void OfferNextQuest(int finisherType, int questId);

    // ---- timed ranking quests ----
    void OnTimedQuestEvent(int questId, int type);
    void RequestRankingList(int questId);
    // The 0x181B answer's body (423 bytes or fewer).
    void OnRankingList(const uint8_t* body, size_t size);
    void OpenRankingQuest(int npcType, int index);
    void GetNpcRankingQuestNames(int npcType, std::vector<std::string>& names) const;
    void GetScheduleLines(const CQuestInfo* record, std::vector<std::string>& lines) const;
    void GetStartTimeText(const CQuestInfo* record, std::string& out) const;
    void GetEndTimeText(const CQuestInfo* record, std::string& out) const;
    void GetDurationText(const CQuestInfo* record, std::string& out) const;
    static void GetRankingRewardLines(const CQuestInfo* record, std::vector<std::string>& lines);

    // ---- login lists and game start ----
    static constexpr size_t kEntrySize = 58, kEntryExSize = 95, kObjectiveAt = 7, kObjectiveSize = 5,
                            kObjectiveSlots = 10;
    void OnCompletedQuestList(const uint8_t* entries, int count);
    void RestoreAcceptedQuest(const uint8_t* entry);
    void RestoreAcceptedQuestEx(const uint8_t* entry);
    void OnGameStart();
    void AddPendingSubQuestReport(int questId, uint8_t index);
    void SetCompletedQuestValue(int questId, int value);
    void SetGuildCreateQuestToIncomplete(int questId);
    void SetServerTime(int32_t time) { m_serverTime = time; }
    int32_t GetServerTime() const { return m_serverTime; }
    const std::vector<int>& GetExpiredRankingQuests() const { return m_expiredRankingQuests; }
    size_t GetPendingReportCount() const { return m_pendingReports.size(); }

private:
    using LevelIndex = std::map<short, std::vector<QuestSystem*>>;
    using CompletedLevelIndex = std::map<short, std::vector<const CQuestInfo*>>;
    void AddToAcceptedIndex(QuestSystem* quest);
    void RemoveFromAcceptedIndex(QuestSystem* quest);
    void AddToCompletedIndex(const CQuestInfo* record);
    void RebuildCompletedIndex();
    void RestoreEntry(const uint8_t* entry, bool extended);
    std::vector<int> NpcRankingQuests(int npcType) const;

    std::string m_root;  // the client root folder the dialog folders lie under
    CQuestInfoMap m_QuestInfoMap;
    int m_LoadResult = 0;
    std::map<std::string, LevelIndex> m_acceptedIndex;
    std::map<std::string, CompletedLevelIndex> m_completedIndex;
    std::vector<QuestSystem*> m_accepted;
    std::vector<const CQuestInfo*> m_completed;
    std::map<int, int> m_completedValues;
    QuestSystem* m_currentQuest = nullptr;
    std::unique_ptr<CExpTable> m_expTable;
    bool m_requestPending = false;
    bool m_timerRunning = false;
    bool m_enabled = false;
    int m_lastTalkNpc = -1, m_lastTalkQuest = -1;
    std::vector<std::unique_ptr<QuestSystem>> m_cache;
    struct PendingReport {
        int questId;
        uint8_t index;
    };
    std::vector<PendingReport> m_pendingReports;
    int32_t m_serverTime = 0;
    std::vector<int> m_expiredRankingQuests;
    std::set<const QuestSystem*> m_clearedTimedQuests;
    struct LastKill {
        int questId = -1;
        int position = 0;
        int count = 0;
    } m_lastKill;
    int m_confirmedQuest = -1;
    bool m_confirmed[5] = {};
};

// A title mark: the small picture of a title that the head names draw beside a player's name.
class CAchieveMark {
public:
    CAchieveMark() = default;
    virtual ~CAchieveMark();
    // root + "\bitmaps\interface4\killinglist\" + name + ".qtx"; a missing file leaves no texture.
    void Load(const std::string& root, const std::string& name);
    // The texture's handle; null when the file is missing.
    const ResHandle& GetTexture() const { return m_texture; }

private:
    ResHandle m_texture;
};

class AchieveSystemManager : public Singleton<AchieveSystemManager> {
public:
    static constexpr int kTimerId = 102;
    static constexpr uint32_t kTimerPeriodMs = 1000;
    static constexpr int kRewardPopup = 448, kPlainPopup = 449;
    // What a success pop-up is told: it shows the front of the pop-up queue.
    static constexpr int kPopupShown = 0;

    // Reads dataRoot + "\data\questAch.bin", after the quest file (the later reward rate applies to both).
    explicit AchieveSystemManager(const std::string& dataRoot);
    virtual ~AchieveSystemManager();
    const CQuestInfoMap& GetQuestInfoMap() const { return m_QuestInfoMap; }
    int GetLoadResult() const { return m_LoadResult; }

    // ---- start-up and the 1-second timer ----
    // The game frame: the records' path and the switch (1); once on, the progress lines show at the
    // screen's middle (the quest displayer's text).
    void Init(const std::string& path, int enabled);
    void StartTimer();
    void StopTimer();
    // One tick: the pop-up queue before the reports, then every time limit steps one second.
    void OnTimer();
    // The immediate runs after a queued objective or an answer: the queues only, no clock step.
    void ServeQueues();
    bool IsTimerRunning() const { return timerRunning != 0; }
    bool IsEnabled() const { return enabled != 0; }
    CExpTable* GetExpTable() const { return m_expTable.get(); }

    // The map login's achievements: the 21-byte entries done so far {i32 id, byte, i32 time, 12
    // bytes}, and those under way as 95-byte progress records.
    static constexpr size_t kEntrySize = 21, kProgressSize = 95;
    static constexpr int kMaxCompletedEntries = 700, kMaxProgressEntries = 20;
    void RestoreCompleted(const uint8_t* entries, int count);
    int GetAchievementCount() const { return int(m_completed.size()); }
    // One 95-byte record {i32 id, skip byte, 2 bytes, 17 x {u16 count, done byte, u16 seconds}, byte};
    // a shorter one, an id below 0 or a skip flag restores nothing.
    void RestoreAccepted(const uint8_t* entry, size_t size);
    // The title map: the special-title key of a title id. A title id the client made itself from a
    // title's name is its key less 0x510000, which is the answer when the map holds no entry.
    static constexpr int32_t kTitleKeyBase = 0x510000;
    void SetTitleKey(int32_t titleId, int32_t key) { m_titleKeys[titleId] = key; }
    int32_t FindTitleKey(int32_t titleId) const {
        auto at = m_titleKeys.find(titleId);
        return at == m_titleKeys.end() ? kTitleKeyBase + titleId : at->second;
    }

    // ---- the two lists: achievements under way are progress objects as quests are ----
    const std::vector<std::unique_ptr<QuestSystem>>& GetAcceptedAchievements() const { return m_accepted; }
    const std::vector<const CQuestInfo*>& GetCompletedList() const { return m_completed; }
    QuestSystem* FindAcceptedQuest(int32_t id) const;
    bool IsQuestAccepted(int32_t id) const { return FindAcceptedQuest(id) != nullptr; }
    bool IsQuestCompleted(int32_t id) const;
    // A progress object of the record with that id; null without one.
    std::unique_ptr<QuestSystem> CreateAchievement(int32_t id) const;
    // A started achievement (answer 0x1A24): its progress object, with objectives already met counted.
    void AcceptAchievement(int32_t id);
    // Given up (answer 0x1A25): the progress object goes.
    void DeleteAccepted(int32_t id);
    // Claimed (answer 0x1A27): off the accepted list and, unless it repeats, onto the completed one.
    void OnClaimed(int32_t id, int32_t completionTime);
    // A refused claim: the achievement leaves the pop-up queue so that the reports resume.
    void OnClaimRefused(int32_t id);
    // Taken back by the server (notice 0x1A2D).
    void Uncomplete(const CQuestInfo* record);
    int32_t GetCompletionTime(int32_t id) const;

    // ---- completion pop-ups: every completion is queued, one pop-up and one claim at a time ----
    void QueueCompletion(QuestSystem* quest);
    void QueuePopup(QuestSystem* quest);
    void RemoveFromPopupQueue(QuestSystem* quest);
    void ShowNextSuccessPopup();
    // A claim is in flight (its pop-up was shown and no answer came yet).
    void ClearCompletionQueued() { completionQueued = 0; }
    bool IsCompletionQueued() const { return completionQueued != 0; }
    const std::vector<QuestSystem*>& GetPopupQueue() const { return popupQueue; }

    // Room for 17 objectives in an achievement's progress record.
    static constexpr size_t kObjectiveSlots = 17;
    // True when the achievement under way has no objective k or has it confirmed.
    bool IsSubQuestDone(int32_t id, int k) const;
    int GetObjectiveCount(int32_t id, int k) const;
    // Every achievement under way offers the event to its objectives.
    void NotifySubQuestEvent(int type, int value);
    // Finished objectives are reported one at a time (0x1A28 {i32 id, byte index}); the next one
    // goes when the answer to the last arrives.
    void QueueSubQuestCompletion(const SubQuestData* objective);
    void RemovePendingSubQuest(const SubQuestData* objective);
    void SendNextSubQuestCompletion();
    // The answer to a report: result 0 completes the objective, any other drops it with its text;
    // either way the next queued one goes out at once.
    void OnSubQuestAnswer(uint8_t result, int32_t id, uint8_t index);
    // The objective of record index `index` of achievement id is done: it leaves the queue, its
    // object is complete and the centre line says so; the last one moves the achievement to step 7.
    void CompleteSubQuest(int32_t id, uint8_t index);
    // A kill count from the server (0x1A26): the centre line shows it until the target is reached.
    bool OnKillProgress(int32_t id, uint8_t index, int count);
    const std::vector<const SubQuestData*>& GetPendingSubQuests() const { return pendingSubQuests; }
    bool IsRequestPending() const { return requestPending != 0; }

    // ---- texts ----
    void ShowCentreText(const std::string& text);
    // Cut at every "\n" into a box of kind 74, one line a piece.
    void ShowMultiLineBox(const std::string& text);
    void GetQuestName(const CQuestInfo* record, std::string& out, int maxBytes) const;
    void GetHeadingText(const CQuestInfo* record, std::string& out) const;
    void GetExpRewardText(const CQuestInfo* record, std::string& out) const;
    void GetQuestValueText(const CQuestInfo* record, std::string& out) const;
    void GetRewardItemLines(const CQuestInfo* record, std::vector<std::string>& lines) const;
    void GetLevelRewardLines(const CQuestInfo* record, std::vector<std::string>& lines) const;
    void GetRewardLines(const CQuestInfo* record, std::vector<std::string>& lines) const;

    // ---- availability, NPC marks, chains ----
    bool CanAccept(const CQuestInfo* record) const;
    // 0 not available, 1 under way, 2 may be started.
    int GetAvailability(int32_t id, const CQuestInfo* record) const;
    int GetNpcAvailability(int npcType, int levelBound) const;
    bool HasMatchingLineRequirement(const CQuestInfo* record) const;
    void UpdateNpcQuestMark(int npcType, CNpc& npc) const;
    void RefreshNpcQuestMark(int npcType) const;
    void CheckNextAchievement(int npcType, int32_t nextId) const;

    // ---- title marks ----
    void LoadTitleMarks();
    CAchieveMark* FindTitleMark(const std::string& iconName) const;
    // The mark of a title record (its "IconName"); null without one.
    CAchieveMark* FindTitleMarkOf(const uint8_t* titleRecord) const;
    size_t GetTitleMarkCount() const { return titleMarks.size(); }

private:
    std::string m_root;
    CQuestInfoMap m_QuestInfoMap;
    int m_LoadResult = 0;
    std::vector<std::unique_ptr<QuestSystem>> m_accepted;
    std::vector<const CQuestInfo*> m_completed;
    std::map<int32_t, int32_t> m_completionTimes;
    std::map<int32_t, int32_t> m_titleKeys;
    bool centreTextShown = false;
    std::unique_ptr<CExpTable> m_expTable;
    uint8_t requestPending = 0;
    uint8_t timerRunning = 0;
    uint8_t enabled = 0;
    uint8_t completionQueued = 0;
    std::vector<QuestSystem*> popupQueue;
    std::vector<const SubQuestData*> pendingSubQuests;  // records' objectives, owned by the info map
    std::map<std::string, std::unique_ptr<CAchieveMark>> titleMarks;
};

// The shared predicates of quest and achievement records.
bool IsQuestClassAllowed(const CQuestInfo* record);
bool QuestHasRequiredItems(const CQuestInfo* record);
bool MeetsLineRequirements(const CQuestInfo* record);
// True only when the record has a line requirement (kind 15 or 16, non-zero code) the player meets.
bool HasMatchingLineEntry(const CQuestInfo* record);

// The description lines both managers' windows share.
void GetRaceLimitText(const CQuestInfo* record, std::string& out);
void GetRewardHeaderText(const CQuestInfo* record, std::string& out);
void GetSpecialRewardText(const CQuestInfo* record, std::string& out);
void GetNpcNameText(const CQuestInfo* record, std::string& out);
void FormatRemainingTime(int seconds, std::string& out);
std::string GetLineKindName(int code);
// The experience line of a reward against the level table (empty without a reward).
void FormatExpRewardText(const CExpTable* table, const CQuestInfo* record, std::string& out);
// Cuts a line to maxBytes, keeping a two-byte character whole, and appends "..."; -1 keeps it whole.
void CutLineToBytes(std::string& line, int maxBytes);

// The claim request of an achievement (0x1A27, 32 bytes): the id, six reward choices (i while the
// record has more than i reward entries, else -1), then 0.
void BuildAchieveClaim(const CQuestInfo& record, uint8_t block[32]);
bool SendAchieveClaim(const CQuestInfo* record);

// What the NPC's quest window (139) is asked to show: a dialog, the quest it is set to first (when
// setQuest), the NPC of a ranking dialog, the objective of a goto dialog (the objective itself, or its
// quest id and index), whether the window must have the dialog (checked before or after it opens),
// and the module a missing window or dialog is reported under.
struct NpcQuestDialogAsk {
    int dialog = 0;
    bool setQuest = false;
    QuestSystem* quest = nullptr;
    std::optional<int32_t> npcType;
    SubQuestSystem* objective = nullptr;
    std::optional<std::pair<int, int>> objectiveRef;
    bool needsDialog = true;
    bool openBeforeCheck = false;
    const char* module = "";
};
// Kept for the window and told it; a window that is not made is reported ("Invalid Quest Window ID!").
void AskNpcQuestDialog(const NpcQuestDialogAsk& ask);
const NpcQuestDialogAsk& AskedNpcQuestDialog();
// The ranking list the window shows: its rows, laid out in pages (content switch 122) or not.
struct NpcQuestRankingRows {
    std::vector<std::string> rows;
    bool laidOut = false;
};
const NpcQuestRankingRows& NpcQuestRanking();

// The older journal (27) and timer (28), each when open: a full refresh rebuilds their texts, a time
// step rewrites only the remaining-time rows. Achievements under way call it.
void RefreshQuestTimerWindows(bool full);

// The text of a refused achievement answer.
void ShowAchieveResultError(int code);

// Loads one quest data file into a map and reports the outcome; returns Load's result.
int LoadQuestDataFile(CQuestInfoMap& map, const std::string& path, int kind);

