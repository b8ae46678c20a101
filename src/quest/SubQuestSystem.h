#pragma once
// The live progress of one quest objective: its count, its state and its own time limit. One class
// per objective kind; the quest builds them from its sub-quest records. Quests and achievements
// share these classes: the owner kind (1 quest manager, 2 achievement manager) says whom an
// objective reports to.
#include <cstdint>
#include <string>
#include <vector>

class QuestSystem;
class SubQuestData;

class SubQuestSystem {
public:
    enum State { kOpen = 0, kConfirmed = 2, kDone = 3, kFailed = 4 };

    SubQuestSystem(QuestSystem* owner, const SubQuestData* record);
    virtual ~SubQuestSystem() = default;
    SubQuestSystem(const SubQuestSystem&) = delete;
    SubQuestSystem& operator=(const SubQuestSystem&) = delete;

    virtual bool MatchTarget(int id);
    virtual bool MatchTarget2(int id);
    virtual void GetProgressText(std::string& out);
    // True when the event was taken. The base is the condition objective (type 3).
    virtual bool Update(int value);

    int GetType() const;
    uint8_t GetIndex() const;
    int GetKind() const { return m_kind; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetCount() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    int GetRemainingSeconds() const { return m_remainingSeconds; }
    bool IsHandedIn() const { return m_handedIn; }
    void SetHandedIn(bool on) { m_handedIn = on; }
    const SubQuestData* GetRecord() const { return m_record; }
    QuestSystem* GetOwner() const { return m_owner; }
    // The count that fulfils it, by kind; -1 when the kind has none.
    int GetTarget() const;
    bool HasTimeLimit() const;

    bool IsActive() const;
    bool IsComplete() const;
    void SetElapsedTime(int seconds);
    bool TickTimeLimit();
    // A fulfilled objective: sent to the server (kind 1) or the achievement manager (kind 2).
    void Report();
    // Condition objectives: true while the held items (kind 101) or the guild value (107) fall short.
    bool CheckItemCondition();
    bool CheckGuildLevelCondition();
    bool IsItemConditionMet() const;
    void UpdateItemCondition();
    bool UpdateGuildLevelCondition();

protected:
    bool Done() const { return m_state == kConfirmed || m_state == kDone; }
    // " ( a / b )" with the done count in place of the count once complete.
    void AppendCounts(std::string& out, bool asUnsigned) const;

    int m_kind = 0;
    int m_count = 0;
    const SubQuestData* m_record = nullptr;
    QuestSystem* m_owner = nullptr;
    int m_state = kOpen;
    int m_remainingSeconds = 0;
    bool m_handedIn = false;
};

class GotoType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    bool MatchTarget(int id) override;
    bool MatchTarget2(int id) override;
    bool Update(int value) override;
    // False when a hand-in item is missing or busy (shown in a text box); types gets the item types.
    bool CheckHandInItems(std::vector<int>& types);
    void ShowMissingItems(const std::vector<int>& types, bool busy);
    void MarkHandedInItems(const std::vector<int>& types);
    void OpenGotoDialog();
};

class GetType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    bool MatchTarget(int id) override;
    void GetProgressText(std::string& out) override;
    bool Update(int value) override;
};

class KillType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    void GetProgressText(std::string& out) override;
    bool Update(int value) override;
};

class MovementType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    void GetProgressText(std::string& out) override;
    bool Update(int value) override;
};

// Completed by its dialog window, never by an event.
class DlgLsnType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
};

class IntoType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    void GetProgressText(std::string& out) override;
    bool Update(int value) override;
};

class ItemType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    void GetProgressText(std::string& out) override;
    bool Update(int value) override;
};

class QuestType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    void GetProgressText(std::string& out) override;
    bool Update(int value) override;
};

class CheckType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    void GetProgressText(std::string& out) override;
    bool Update(int value) override;
};
