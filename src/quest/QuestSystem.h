#pragma once
// One quest of the quest manager (or one achievement of the achievement manager): its state, its
// objectives and its clocks. Made only by its manager's cache.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQuestInfo;
namespace screens { struct InfoLine; }
class SubQuestSystem;

// A row of a quest's description as the quest windows' text list shows it: its text (empty shows as a
// blank row), its style and the space below it.
struct QuestTextRow {
    std::string text;
    int style = 13;
    int spacing = 2;
};
using QuestTextRows = std::vector<QuestTextRow>;

// One objective row of the quest windows.
struct QuestObjectiveRow {
    int id = 0;
    int iconKind = -1;  // 11 item, 4 monster, 5 NPC, -1 none
    int type = 0;
    std::string label;
    std::string name;
    std::string text;
    int complete = 0;
};

class QuestSystem {
public:
    enum State {
        kIdle = -1, kOffer = 0, kAcceptStep = 1, kDeclined = 2, kReminder = 3, kAccepted = 4, kRestored = 5,
        kRefused = 6, kCompleting = 7, kFailed = 9
    };

    explicit QuestSystem(const CQuestInfo* record);
    virtual ~QuestSystem();
    QuestSystem(const QuestSystem&) = delete;
    QuestSystem& operator=(const QuestSystem&) = delete;

    bool Reset();
    int SetState(int state);
    int GetState() const { return m_state; }
    void OpenDialog(int type);

    const CQuestInfo* GetRecord() const { return m_record; }
    int GetKind() const;
    int GetQuestId() const;
    bool IsCompletionNpc(int npcType) const;
    bool IsTimedRanking() const;

    size_t GetSubQuestCount() const { return m_objectives.size(); }
    SubQuestSystem* GetSubQuest(unsigned position) const;
    SubQuestSystem* FindSubQuestByIndex(uint8_t index) const;
    bool IsSubQuestCompleteByIndex(uint8_t index) const;
    bool IsPrerequisiteIndex(uint8_t index) const;
    bool AreAllSubQuestsComplete() const;
    void CompleteSubQuest(SubQuestSystem* objective);
    void RefreshGotoTargetMarks();
    void RefreshTargetMark(int npcType) const;
    void NotifySubQuestEvent(int type, int value);
    bool NeedsQuestItem(int itemType) const;
    bool HasGotoTarget(int npcType) const;
    SubQuestSystem* FindCurrentSubQuest() const;
    // The objective under way is the quest's last one.
    bool HasOpenFinalObjective() const;
    bool IsCurrentGotoTarget(int npcType) const;

    void SetElapsedTime(int seconds, int index);
    int GetRemainingSeconds() const { return m_remainingSeconds; }
    bool IsRankingTimerRunning() const { return m_rankingTimerRunning; }
    void SetRankingTimerRunning(bool on) { m_rankingTimerRunning = on; }
    int GetListValue() const { return m_listValue; }
    void SetListValue(int value) { m_listValue = value; }
    // Followed in the tracker's summary window (the tracker's tick box); on from the start.
    bool IsTracked() const { return m_tracked; }
    void SetTracked(bool on) { m_tracked = on; }
    bool IsAccepted() const { return m_accepted; }
    void SetAccepted(bool on) { m_accepted = on; }

    void SetRewardChoicesFromFlags(const uint8_t* flags, size_t count);
    void SetRewardChoicesFromBits(const uint32_t* words, size_t wordCount);
    void FillRewardChoices(int32_t out[6]) const;
    const std::vector<int>& GetRewardChoices() const { return m_rewardChoices; }

    void OnTimer();
    void TickTimeLimit();
    bool TickTimedRanking();

    // Texts of the quest windows.
    void GetName(std::string& out) const;
    void GetTimeText(std::string& out) const;
    void FillInfoBox(std::vector<screens::InfoLine>& box) const;
    // The journal's rows; headerRows: how many come before the time row.
    void FillJournal(QuestTextRows& rows, size_t& headerRows) const;
    void GetObjectiveRows(std::vector<QuestObjectiveRow>& rows) const;
    void GetObjectiveTexts(std::vector<std::string>& lines, bool completed) const;
    bool LoadDialogText(std::string& out) const;

private:
    void BuildObjectives();
    void RefreshWindows(bool all) const;

    std::vector<std::unique_ptr<SubQuestSystem>> m_objectives;
    const CQuestInfo* m_record = nullptr;
    int m_state = kIdle;
    int m_remainingSeconds = 0;
    bool m_rankingTimerRunning = false;
    int m_listValue = 0;
    std::vector<int> m_rewardChoices;
    bool m_accepted = false;
    bool m_tracked = true;
};
