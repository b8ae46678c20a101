/*
 * Runs one quest or achievement from its record: it builds the objectives, opens the dialogs that
 * go with a change of state and counts the time down. Reset creates the objectives and fills the
 * clock, and SetState then moves the quest along, asking the owning manager when there is no
 * dialog to show. Kind 1 belongs to QuestSystemManager and kind 2 to AchieveSystemManager. OnTimer
 * drives either the ranking clock or the ordinary time limit, and both share m_remainingSeconds.
 * The record is not owned and may be null, which the methods that read it directly test for.
 */
#include "quest/QuestSystem.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "app/state/ContentsManager.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"
#include "quest/QuestHelpers.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

using questkit::ContentOn;

namespace {

constexpr const char* kModule = "quest/QuestSystem";

// Type 3 uses the base class itself. Type 5 and numbers not listed give null, which the caller
// must check.
std::unique_ptr<SubQuestSystem> MakeObjective(QuestSystem* quest, const SubQuestData* record) {
    switch (record->GetType()) {
        case 0: return std::make_unique<GotoType_SubQuestSystem>(quest, record);
        case 1: return std::make_unique<GetType_SubQuestSystem>(quest, record);
        case 2: return std::make_unique<KillType_SubQuestSystem>(quest, record);
        case 3: return std::make_unique<SubQuestSystem>(quest, record);
        case 4: return std::make_unique<MovementType_SubQuestSystem>(quest, record);
        case 6: return std::make_unique<DlgLsnType_SubQuestSystem>(quest, record);
        case 7: return std::make_unique<IntoType_SubQuestSystem>(quest, record);
        case 8: return std::make_unique<ItemType_SubQuestSystem>(quest, record);
        case 9: return std::make_unique<QuestType_SubQuestSystem>(quest, record);
        case 10: return std::make_unique<CheckType_SubQuestSystem>(quest, record);
        default: return nullptr;
    }
}

}  // namespace

QuestSystem::QuestSystem(const CQuestInfo* record) : m_record(record) {
    if (!m_record) NuvorException(10, "Invalid QuestID", "no function info", kModule, 0);
    // Reset leaves the state alone, so the constructor sets it separately. Without a record Reset
    // stops early and the quest has no objectives.
    Reset();
    m_state = kIdle;
}

// Defined here and not in the header, because the header only declares SubQuestSystem and
// destroying the objectives needs the full type.
QuestSystem::~QuestSystem() = default;

// Without a record the kind is 0, which belongs to neither manager, so no marks or windows are
// refreshed.
int QuestSystem::GetKind() const { return m_record ? m_record->GetKind() : 0; }
int QuestSystem::GetQuestId() const { return m_record ? m_record->GetQuestId() : -1; }
bool QuestSystem::IsCompletionNpc(int npcType) const { return m_record && m_record->GetCompletionNpcId() == npcType; }
// With switch 73 off, a ranking quest is handled as an ordinary one with the ordinary time limit.
bool QuestSystem::IsTimedRanking() const { return m_record && ContentOn(73) && m_record->IsTimedRanking(); }

// Destroys the old objectives, so pointers from GetSubQuest taken before the call are no longer
// valid. State, reward choices, list value and tracking are kept.
bool QuestSystem::Reset() {
    m_rankingTimerRunning = false;
    m_accepted = false;
    m_objectives.clear();
    if (!m_record) return false;
    // The clock starts at the full limit, which SetElapsedTime later relies on when it only lowers
    // it. A time limit of -1 means none and is stored as 0.
    if (IsTimedRanking()) m_remainingSeconds = QuestLimitSeconds(m_record->GetRankingTimeLimit());
    else m_remainingSeconds = m_record->GetTimeLimit() == -1 ? 0 : QuestLimitSeconds(m_record->GetTimeLimit());
    BuildObjectives();
    return true;
}

void QuestSystem::BuildObjectives() {
    // Every objective of the record gets its object; one that cannot be made is reported and left
    // out, so the list never holds an empty entry.
    for (int i = 0; i < m_record->GetSubQuestCount(); ++i) {
        const SubQuestData* record = m_record->GetSubQuest(i);
        if (!record) {
            NuvorException(10, "Invalid ID!", "no function info", kModule, 0);
            continue;
        }
        std::unique_ptr<SubQuestSystem> objective = MakeObjective(this, record);
        if (!objective) {
            NuvorException(10, "Invalid Type!", "no function info", kModule, 0);
            continue;
        }
        // When a record was left out, later objectives move up, so a position here can differ from
        // the one in the record. The objective's own index does not change.
        m_objectives.push_back(std::move(objective));
    }
}

// Returns the state reached, which may not be the one asked for: kOffer without an offer dialog
// goes straight on to kAcceptStep and returns that.
int QuestSystem::SetState(int state) {
    m_state = state;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    switch (state) {
        case kOffer:
            if (m_record && m_record->HasDialog(0)) OpenDialog(140);
            else return SetState(kAcceptStep);
            break;
        case kAcceptStep:
            if (GetKind() != 1) break;
            // With no dialog to confirm, the request is sent at once, and it names the manager's
            // current quest.
            if (m_record && m_record->HasDialog(1)) OpenDialog(141);
            else if (quests) quests->RequestAcceptQuest(quests->GetCurrentQuest());
            break;
        case kDeclined:
            if (m_record && m_record->HasDialog(2)) OpenDialog(142);
            break;
        case kReminder:
            if (m_record && m_record->HasDialog(3)) OpenDialog(143);
            break;
        case kCompleting:
            // Both kinds show dialog 7 if there is one. Without it, a quest asks the server for
            // completion and an achievement waits in the queue.
            if (GetKind() == 1) {
                if (m_record && m_record->HasDialog(7)) OpenDialog(146);
                else if (quests) quests->RequestCompleteQuest(this, -1);
            } else if (m_record && m_record->HasDialog(7)) {
                OpenDialog(146);
            } else if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) {
                // The success pop-up claims it when its turn comes.
                achievements->QueueCompletion(this);
            }
            break;
        default: break;
    }
    return m_state;
}

void QuestSystem::OpenDialog(int type) {
    // Records with alternative dialogs use a second set of numbers, such as 280 for 140. A type
    // outside the table is passed on unchanged.
    if (ContentOn(95) && m_record && m_record->UsesAltDialogs()) {
        switch (type) {
            case 140: type = 280; break;
            case 141: type = 281; break;
            case 142: type = 282; break;
            case 143: type = 283; break;
            case 146: type = 284; break;
            default: break;
        }
    }
    NpcQuestDialogAsk ask;
    ask.dialog = type;
    ask.setQuest = true;
    ask.quest = this;
    ask.module = kModule;
    AskNpcQuestDialog(ask);
}

// Takes a place in the list, not the objective's index; past the end it gives null.
SubQuestSystem* QuestSystem::GetSubQuest(unsigned position) const {
    return position < m_objectives.size() ? m_objectives[position].get() : nullptr;
}

SubQuestSystem* QuestSystem::FindSubQuestByIndex(uint8_t index) const {
    for (const auto& objective : m_objectives)
        if (objective->GetIndex() == index) return objective.get();
    return nullptr;
}

// An index that no objective has counts as complete, so an objective that could not be built holds
// nothing up.
bool QuestSystem::IsSubQuestCompleteByIndex(uint8_t index) const {
    const SubQuestSystem* objective = FindSubQuestByIndex(index);
    return !objective || objective->IsComplete();
}

bool QuestSystem::IsPrerequisiteIndex(uint8_t index) const {
    for (const auto& objective : m_objectives)
        for (uint8_t required : objective->GetRecord()->GetPrerequisites())
            if (required == index) return true;
    return false;
}

// True for an empty list as well.
bool QuestSystem::AreAllSubQuestsComplete() const {
    for (const auto& objective : m_objectives)
        if (!objective->IsComplete()) return false;
    return true;
}

void QuestSystem::CompleteSubQuest(SubQuestSystem* objective) {
    if (!objective) return;
    // The state must change before the marks are refreshed, since the refresh looks at which
    // objectives are complete.
    objective->SetState(SubQuestSystem::kConfirmed);
    RefreshGotoTargetMarks();
    // RefreshGotoTargetMarks passes over completed objectives, so the NPC of the one just finished
    // needs its own refresh.
    if (objective->GetType() == 0) RefreshTargetMark(objective->GetRecord()->GetTargetId());
}

void QuestSystem::RefreshTargetMark(int npcType) const {
    // The mark of an objective's NPC is the owner's to decide: quests and achievements mark apart.
    if (GetKind() == 1) {
        if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->RefreshNpcMarkByType(npcType);
    } else if (GetKind() == 2) {
        if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->RefreshNpcQuestMark(npcType);
    }
}

void QuestSystem::RefreshGotoTargetMarks() {
    for (const auto& objective : m_objectives)
        if (objective->GetType() == 0 && !objective->IsComplete() && objective->IsActive())
            RefreshTargetMark(objective->GetRecord()->GetTargetId());
}

void QuestSystem::NotifySubQuestEvent(int type, int value) {
    for (size_t i = 0; i < m_objectives.size(); ++i) {
        SubQuestSystem* objective = m_objectives[i].get();
        if (objective->GetType() != type || objective->IsComplete() || !objective->IsActive()) continue;
        // For type 0 the first objective that accepts the event uses it up. For other types the
        // loop goes on, so one event can count for several objectives.
        if (objective->Update(value) && type == 0) return;
    }
}

bool QuestSystem::NeedsQuestItem(int itemType) const {
    for (const auto& objective : m_objectives)
        if (objective->GetState() == SubQuestSystem::kOpen && objective->MatchTarget(itemType)) return true;
    return false;
}

// Looks at every active objective, whereas IsCurrentGotoTarget looks only at the one
// FindCurrentSubQuest picks.
bool QuestSystem::HasGotoTarget(int npcType) const {
    for (const auto& objective : m_objectives)
        if (!objective->IsComplete() && objective->IsActive() && objective->MatchTarget2(npcType)) return true;
    return false;
}

// An objective that another one requires is passed over. If 2 requires 1 and both are open and
// active, 2 is returned; if only 1 is active, the result is null.
SubQuestSystem* QuestSystem::FindCurrentSubQuest() const {
    for (const auto& objective : m_objectives)
        if (!objective->IsComplete() && objective->IsActive() && !IsPrerequisiteIndex(objective->GetIndex()))
            return objective.get();
    return nullptr;
}

bool QuestSystem::HasOpenFinalObjective() const {
    const SubQuestSystem* current = FindCurrentSubQuest();
    return current && !m_objectives.empty() && current == m_objectives.back().get();
}

bool QuestSystem::IsCurrentGotoTarget(int npcType) const {
    SubQuestSystem* current = FindCurrentSubQuest();
    return current && current->MatchTarget2(npcType);
}

// The meaning of the seconds depends on the quest: time left for a ranking quest, time used
// otherwise.
void QuestSystem::SetElapsedTime(int seconds, int index) {
    if (!m_record) return;
    if (IsTimedRanking()) {
        const int limit = QuestLimitSeconds(m_record->GetRankingTimeLimit());
        // With a limit of 600 seconds, 450 left sets the clock to 450 and starts it. 700 is more
        // than the limit, so the clock is set to 600 and not started.
        if (limit >= seconds) {
            m_remainingSeconds = seconds;
            m_rankingTimerRunning = true;
        } else {
            m_remainingSeconds = limit;
        }
        return;
    }
    // Any index but -1 sets the clock of that objective and leaves the quest's own alone.
    if (index != -1) {
        if (SubQuestSystem* objective = FindSubQuestByIndex(uint8_t(index))) objective->SetElapsedTime(seconds);
        return;
    }
    if (m_record->GetTimeLimit() <= 0) return;
    const int left = QuestLimitSeconds(m_record->GetTimeLimit(), seconds);
    // The clock is only ever lowered here, so an older, smaller time used cannot give time back.
    if (left < m_remainingSeconds) m_remainingSeconds = left;
}

// Choices are positions in the record's reward items: flags 0, 1, 0, 1 give 1 and 3. A null
// pointer keeps the earlier choices.
void QuestSystem::SetRewardChoicesFromFlags(const uint8_t* flags, size_t count) {
    if (!m_record || !m_record->HasRewardItems() || !flags) return;
    m_rewardChoices.clear();
    for (int i = 0; i < m_record->GetRewardItemCount() && size_t(i) < count; ++i)
        if (flags[i]) m_rewardChoices.push_back(i);
}

void QuestSystem::SetRewardChoicesFromBits(const uint32_t* words, size_t wordCount) {
    if (!m_record || !m_record->HasRewardItems() || !words) return;
    m_rewardChoices.clear();
    // Each word holds 32 items, so item 33 is bit 1 of word 1. Items beyond the words given are
    // not chosen.
    for (int i = 0; i < m_record->GetRewardItemCount() && size_t(i / 32) < wordCount; ++i)
        if (words[i / 32] & (1u << (i % 32))) m_rewardChoices.push_back(i);
}

void QuestSystem::FillRewardChoices(int32_t out[6]) const {
    // Slots without a choice stay -1. Choices 2 and 4 with one choice allowed give 2 and then five
    // times -1.
    for (int i = 0; i < 6; ++i) out[i] = -1;
    if (!m_record || !m_record->HasRewardItems()) return;
    for (int i = 0; i < m_record->GetRewardChoiceCount() && i < 6 && size_t(i) < m_rewardChoices.size(); ++i)
        out[i] = m_rewardChoices[size_t(i)];
}

// Each call takes one second off, so the clocks keep real time only if it is called once a second.
void QuestSystem::OnTimer() {
    if (IsTimedRanking()) TickTimedRanking();
    else TickTimeLimit();
}

void QuestSystem::RefreshWindows(bool all) const {
    if (GetKind() == 2) return RefreshQuestTimerWindows(all);
    if (GetKind() != 1) return;
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->RefreshQuestWindowsEx(all);
}

void QuestSystem::TickTimeLimit() {
    // Time stands still while the quest is being completed, so it cannot fail at that point.
    if (m_state == kCompleting || !m_record) return;
    // Without a limit of its own, the quest lets its objectives count, and one that has failed
    // fails the whole quest.
    if (m_record->GetTimeLimit() <= 0) {
        for (const auto& objective : m_objectives) {
            const bool counting = objective->TickTimeLimit();
            if (counting) RefreshWindows(false);
            else if (objective->GetState() == SubQuestSystem::kFailed) m_state = kFailed;
        }
        return;
    }
    if (m_remainingSeconds > 0) {
        --m_remainingSeconds;
        if (screens::IsWindowOpen(screens::kQuestAlarmMaxWindow) || screens::IsWindowOpen(screens::kQuestAlarmMinWindow))
            RefreshWindows(false);
    }
    // The call that takes the last second off also fails the quest; one whose clock is already at
    // 0 fails on its next tick.
    if (m_remainingSeconds == 0 && m_state != kFailed) m_state = kFailed;
}

// True only says that this is a ranking quest, even when its clock is stopped or at 0. Reaching 0
// does not change the state here.
bool QuestSystem::TickTimedRanking() {
    if (!IsTimedRanking()) return false;
    if (!m_rankingTimerRunning || m_remainingSeconds <= 0) return true;
    --m_remainingSeconds;
    RefreshWindows(false);
    return true;
}
