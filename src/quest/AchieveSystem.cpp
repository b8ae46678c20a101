// The achievement manager: the lists restored at login and kept since, the 1-second tick that shows
// the success pop-ups and reports finished objectives one at a time, the answers of the server,
// availability and NPC marks, title marks and the description lines.
#include "quest/QuestSystemManager.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenPort.h"
#include "utility/ImageRegistry.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Timer.h"
#include "quest/QuestHelpers.h"
#include "quest/QuestSystem.h"
#include "quest/SubQuestSystem.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ExpTable.h"
#include "tables/ItemDataTables.h"
#include "tables/TableLayout.h"
#include "tables/TextMgr.h"
#include "tables/TextIds.h"

#include <algorithm>
#include <cstdio>
#include <set>

using questkit::ContentOn;
using questkit::Text;

namespace {

constexpr const char* kAchieveModule = "AchieveTitle/AchieveSystemManager";

// Builds the exception object without a throw at this point, so callers decide for themselves
// whether to go on or return after a report.
void AchReport(const std::string& text) { NuvorException(10, text, "no function info", kAchieveModule, 0); }

// Little-endian, read byte by byte, because the values lie at unaligned offsets such as entry + 5.
int32_t AchReadI32(const uint8_t* at) {
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

// The counterpart of AchReadI32: 300 (0x12C) is stored as 2C 01 00 00.
void AchPutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

// The callback gets no object pointer, so it finds the manager through GetInstance and does
// nothing when there is none. Ticks with another timer id are ignored.
void AchieveTimerProc(plat::WindowHandle, uint32_t message, uintptr_t id, uint32_t) {
    if (message != plat::WM_TIMER || id != uintptr_t(AchieveSystemManager::kTimerId)) return;
    if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->OnTimer();
}

// KoreanName is preferred and Name is the fallback; an empty string means that the type has no
// script.
std::string AchEntityName(int typeWord) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(uint32_t(typeWord)) : nullptr;
    if (!script) return std::string();
    return script->KoreanName.empty() ? script->Name : script->KoreanName;
}

bool AchHasEntityScript(int typeWord) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    return scripts && scripts->FindScript(uint32_t(typeWord));
}

const CItemScript* AchItemScript(int itemType) {
    CItemScriptManager* scripts = GetItemScriptManager();
    return scripts ? scripts->Find(itemType) : nullptr;
}

// Without a player or a slot manager the count is 0, so the objective reads as not started.
int AchHeldItems(int itemType) {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return slots ? int(slots->CountItemsByType(uint32_t(itemType))) : 0;
}

// The objective's target count of a restored entry (item objectives by their sub-kind); false for
// the types without one and for item sub-kinds above 10, which restore like the other types.
bool AchRestoreTarget(const SubQuestSystem& objective, int& target) {
    // Types 2 and 7 to 10 go on to GetTarget, and a negative answer there counts as no target.
    // Type 8 with target 5 gives true; type 3 gives false and leaves target untouched. Use target
    // only after true.
    const int type = objective.GetType();
    if (type != 2 && (type < 7 || type > 10)) return false;
    target = objective.GetTarget();
    return target >= 0;
}

}  // namespace

// ---- title marks ----

CAchieveMark::~CAchieveMark() = default;

void CAchieveMark::Load(const std::string& root, const std::string& name) {
    // The title table names a bare file; anything with a folder in it loads nothing.
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos) return;
    std::string path = root + "\\bitmaps\\interface4\\killinglist\\" + name + ".qtx";
    m_texture = CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
}

// ---- life cycle ----

AchieveSystemManager::AchieveSystemManager(const std::string& dataRoot)
    : m_root(dataRoot), m_LoadResult(LoadQuestDataFile(m_QuestInfoMap, dataRoot + "\\data\\questAch.bin", 2)) {}

// The timer must not outlive the manager whose lists its tick walks.
AchieveSystemManager::~AchieveSystemManager() { StopTimer(); }

// Order matters here: the lists are emptied before the records may be read again, and the root
// folder is settled before the level table and the marks are loaded from it.
void AchieveSystemManager::Init(const std::string& path, int on) {
    enabled = on != 0 ? 1 : 0;
    // A new game frame starts from the lists its map login restores.
    m_accepted.clear();
    // These hold plain pointers to records owned by m_QuestInfoMap, as pendingSubQuests does to
    // objective records, so they have to be empty before the Clear further down.
    m_completed.clear();
    m_completionTimes.clear();
    popupQueue.clear();
    pendingSubQuests.clear();
    // A flag left set from before would hold its queue back, since the answer it waits for belongs
    // to the lists just dropped.
    requestPending = completionQueued = 0;
    if (!enabled) return;
    StartTimer();
    centreTextShown = true;
    // The level table and the marks lie under the folder the records' "\data" is in.
    static const std::string kFile = "\\data\\questAch.bin";
    // The path must be longer than the suffix, so the root cannot become empty.
    // "C:\game\data\questAch.bin" gives "C:\game"; a path that does not end this way keeps the
    // root from the constructor.
    if (path.size() > kFile.size() && path.compare(path.size() - kFile.size(), kFile.size(), kFile) == 0)
        m_root = path.substr(0, path.size() - kFile.size());
    m_expTable = std::make_unique<CExpTable>((m_root + "\\data").c_str());
    if (!m_expTable) AchReport("Experience Script Manager Create Fail : AchieveSystemManager");
    // Start-up has read the file already when the path is the same one.
    if (m_QuestInfoMap.GetCount() == 0 || m_QuestInfoMap.GetPath() != path) {
        m_QuestInfoMap.Clear();
        m_LoadResult = LoadQuestDataFile(m_QuestInfoMap, path, 2);
    }
    // A failed load is reported and start-up goes on; ids without a record are turned away later,
    // where they are looked up.
    if (m_LoadResult != 1) AchReport(path);
    LoadTitleMarks();
}

void AchieveSystemManager::StartTimer() {
    if (!enabled) return;
    const plat::WindowHandle window = plat::MainWindow::Handle();
    // SetWindowTimer answers 0 on failure. Without a main window no timer is asked for, and the
    // same error is reported.
    timerRunning = window && plat::SetWindowTimer(window, kTimerId, kTimerPeriodMs, AchieveTimerProc) != 0 ? 1 : 0;
    if (!timerRunning) AchReport("QuestAchieve Timer Error!");
}

void AchieveSystemManager::StopTimer() {
    // The flag makes a second call harmless and keeps StopTimer from killing a timer that was not
    // started.
    if (timerRunning) plat::KillWindowTimer(plat::MainWindow::Handle(), kTimerId);
    timerRunning = 0;
}

void AchieveSystemManager::ServeQueues() {
    // Pop-ups come first: while one waits, even for a claim's answer, no objective report goes
    // out. One call handles at most one entry of one queue; the rest waits for the next tick,
    // answer or queued objective.
    if (!popupQueue.empty()) ShowNextSuccessPopup();
    else if (!pendingSubQuests.empty()) SendNextSubQuestCompletion();
}

void AchieveSystemManager::OnTimer() {
    // The queues are served before the achievements' own clocks, so a report queued by a clock on
    // this tick goes through QueueSubQuestCompletion rather than through this line.
    ServeQueues();
    // A tick may end an achievement's clock; walk a copy.
    std::vector<QuestSystem*> accepted;
    for (const auto& quest : m_accepted) accepted.push_back(quest.get());
    // Looked for by address: an achievement that went during the walk is not touched again.
    for (QuestSystem* quest : accepted)
        if (std::any_of(m_accepted.begin(), m_accepted.end(), [quest](const auto& held) { return held.get() == quest; }))
            quest->OnTimer();
}

// ---- lists ----

QuestSystem* AchieveSystemManager::FindAcceptedQuest(int32_t id) const { return questlists::FindAccepted(m_accepted, id); }

bool AchieveSystemManager::IsQuestCompleted(int32_t id) const { return questlists::IsCompleted(m_completed, id); }

int32_t AchieveSystemManager::GetCompletionTime(int32_t id) const {
    auto at = m_completionTimes.find(id);
    // 0 is also the answer for an id that has no completion on record.
    return at == m_completionTimes.end() ? 0 : at->second;
}

std::unique_ptr<QuestSystem> AchieveSystemManager::CreateAchievement(int32_t id) const {
    const CQuestInfo* record = m_QuestInfoMap.Find(id);
    // The achievement works on the shared record in m_QuestInfoMap; null means that the id is
    // unknown, and callers check for it.
    return record ? std::make_unique<QuestSystem>(record) : nullptr;
}

// Replaces the whole completed list. An entry holds the id in bytes 0 to 3 and the completion time
// in bytes 5 to 8; byte 4 is not looked at. A null pointer or a count of 0 leaves the list empty.
void AchieveSystemManager::RestoreCompleted(const uint8_t* entries, int count) {
    m_completed.clear();
    m_completionTimes.clear();
    if (!entries || count <= 0) return;
    // Caps the count from the caller, who must still supply kEntrySize bytes for each entry that
    // remains.
    count = std::min(count, kMaxCompletedEntries);
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = entries + size_t(i) * kEntrySize;
        const CQuestInfo* record = m_QuestInfoMap.Find(AchReadI32(entry));
        // Ids without a record are skipped, and so are repeatable achievements, which OnClaimed
        // does not record either.
        if (!record || record->IsRepeatable()) continue;
        m_completionTimes[record->GetQuestId()] = AchReadI32(entry + 5);
        m_completed.push_back(record);
    }
}

// Rebuilds one achievement under way from its saved entry: the id in bytes 0 to 3, a byte 4 that
// must be 0, objective records of 5 bytes from byte 7 on, and the list value in byte 94. The size
// is checked first because the reads reach that far.
void AchieveSystemManager::RestoreAccepted(const uint8_t* entry, size_t size) {
    if (!entry || size < kProgressSize) return;
    const int32_t id = AchReadI32(entry);
    // A negative id or a non-zero byte 4 skips the entry without a report, unlike an id that has
    // no record.
    if (id < 0 || entry[4] != 0) return;
    std::unique_ptr<QuestSystem> quest = CreateAchievement(id);
    if (!quest) {
        AchReport("Wrong QuestAchieveID!");
        return;
    }
    if (IsQuestAccepted(id)) return;  // listed twice: the first entry holds
    quest->SetListValue(entry[94]);
    quest->SetState(QuestSystem::kRestored);
    quest->SetAccepted(true);
    // The move on the next line empties the unique_ptr, so the object is reached through this
    // pointer from here on.
    QuestSystem* restored = quest.get();
    // It must be in the list before its objectives are restored: QueueSubQuestCompletion may try
    // to send at once, and SendNextSubQuestCompletion drops reports whose achievement is not
    // accepted.
    m_accepted.push_back(std::move(quest));
    // The entry has room for 17 objective records; further objectives start afresh.
    const unsigned objectives = unsigned(std::min<size_t>(restored->GetSubQuestCount(), kObjectiveSlots));
    for (unsigned i = 0; i < objectives; ++i) {
        SubQuestSystem* objective = restored->GetSubQuest(i);
        // Record i starts at 7 + 5 * i, so record 2 starts at byte 17. It holds a two-byte count,
        // a done byte and two bytes of remaining seconds, low byte first: 05 00 00 2C 01 is count
        // 5, not done, 300 seconds left.
        const uint8_t* progress = entry + 7 + size_t(i) * 5;
        const int count = progress[0] | progress[1] << 8;
        const bool done = progress[2] != 0;
        const int remaining = progress[3] | progress[4] << 8;
        if (objective->HasTimeLimit()) {
            // The record gives minutes. With a limit of 10 and 300 seconds left, limit is 600 and
            // the elapsed time becomes 300.
            const int limit = objective->GetRecord()->GetTimeLimit() * 60;
            // The saved time can shorten the clock but not lengthen it; a value at or above what
            // the objective shows now is ignored.
            if (remaining < objective->GetRemainingSeconds()) objective->SetElapsedTime(limit - remaining);
        }
        int target = 0;
        // Type 1 counts what the player holds at this moment, so the saved count is not used for
        // it.
        if (objective->GetType() == 1) {
            if (done) restored->CompleteSubQuest(objective);
            else objective->SetCount(AchHeldItems(objective->GetRecord()->GetTargetId()));
        } else if (AchRestoreTarget(*objective, target)) {
            if (done) {
                // The count is filled up first, so a finished objective shows its full target and
                // not the saved number.
                objective->SetCount(target);
                restored->CompleteSubQuest(objective);
            } else {
                // With target 5, a saved count of 3 is just restored, while a count of 5 without
                // the done byte is also queued for a report.
                objective->SetCount(count);
                // Reached but never confirmed: reported again.
                if (count >= target) QueueSubQuestCompletion(objective->GetRecord());
            }
        } else if (done) {
            // The remaining types restore nothing but the done byte; an unfinished one stays as it
            // was created.
            restored->CompleteSubQuest(objective);
        }
    }
}

void AchieveSystemManager::AcceptAchievement(int32_t id) {
    // A repeated accept leaves the running achievement and its progress alone.
    if (IsQuestAccepted(id)) return;
    std::unique_ptr<QuestSystem> quest = CreateAchievement(id);
    if (!quest) return;
    QuestSystem* accepted = quest.get();
    // Listed before the event below goes out, because a report queued for an achievement that is
    // not in the list is dropped.
    m_accepted.push_back(std::move(quest));
    accepted->SetState(QuestSystem::kAccepted);
    accepted->SetAccepted(true);
    // Objectives already met are counted at once.
    accepted->NotifySubQuestEvent(3, 0);
}

// Both queues are cleaned before the erase: popupQueue holds a plain pointer to the achievement
// that is about to be destroyed. requestPending stays as it is, since the answer to a report
// already sent will clear it. An id that is not in the list changes nothing.
void AchieveSystemManager::DeleteAccepted(int32_t id) {
    for (auto at = m_accepted.begin(); at != m_accepted.end(); ++at) {
        if ((*at)->GetQuestId() != id) continue;
        // Its queued reports and pop-up have nobody left to answer for.
        pendingSubQuests.erase(std::remove_if(pendingSubQuests.begin(), pendingSubQuests.end(),
                                              [id](const SubQuestData* objective) { return objective->GetQuestId() == id; }),
                               pendingSubQuests.end());
        RemoveFromPopupQueue(at->get());
        // The erase invalidates the loop's iterator, so the function returns right after it.
        m_accepted.erase(at);
        return;
    }
}

void AchieveSystemManager::OnClaimed(int32_t id, int32_t completionTime) {
    // Cleared before the id is checked, so even an answer for an unknown achievement lets the next
    // pop-up through.
    completionQueued = 0;
    QuestSystem* quest = FindAcceptedQuest(id);
    if (!quest) {
        AchReport("Wrong QuestAchieveID!");
        return;
    }
    const CQuestInfo* record = quest->GetRecord();
    // The hand-in NPC and the successor are copied out for the check at the end, after the
    // achievement itself is gone. The record outlives it in m_QuestInfoMap.
    const int handInNpc = record->GetCompleteNpcId();
    const int32_t nextId = record->IsChained() ? record->GetNextQuestId() : -1;
    const bool chained = record->IsChained();
    RemoveFromPopupQueue(quest);
    // Repeatable achievements stay off the completed list, and the second test keeps a repeated
    // answer from listing one twice or changing its time.
    if (!record->IsRepeatable() && !IsQuestCompleted(id)) {
        m_completionTimes[id] = completionTime;
        m_completed.push_back(record);
    }
    DeleteAccepted(id);
    // Runs last, when the finished achievement has left the accepted list and, unless repeatable,
    // has joined the completed one.
    if (chained) CheckNextAchievement(handInNpc, nextId);
}

// The achievement stays accepted after a refusal; it just gives up its place in the queue, so the
// next pop-up can show.
void AchieveSystemManager::OnClaimRefused(int32_t id) {
    completionQueued = 0;
    if (QuestSystem* quest = FindAcceptedQuest(id)) RemoveFromPopupQueue(quest);
}

void AchieveSystemManager::Uncomplete(const CQuestInfo* record) {
    if (!record || record->IsRepeatable()) return;
    // Compared by address, so the record has to be the one from m_QuestInfoMap and not a copy.
    auto at = std::find(m_completed.begin(), m_completed.end(), record);
    if (at == m_completed.end()) return;
    m_completionTimes.erase(record->GetQuestId());
    m_completed.erase(at);
}

// The two misses differ: an achievement that is not accepted gives false, while an index without
// an objective, such as -1, counts as done.
bool AchieveSystemManager::IsSubQuestDone(int32_t id, int k) const {
    QuestSystem* quest = FindAcceptedQuest(id);
    if (!quest) return false;
    SubQuestSystem* objective = k >= 0 ? quest->GetSubQuest(unsigned(k)) : nullptr;
    // Done once the server confirmed it, not merely met.
    return !objective || objective->GetState() == SubQuestSystem::kConfirmed ||
           objective->GetState() == SubQuestSystem::kDone;
}

int AchieveSystemManager::GetObjectiveCount(int32_t id, int k) const {
    QuestSystem* quest = FindAcceptedQuest(id);
    SubQuestSystem* objective = quest && k >= 0 ? quest->GetSubQuest(unsigned(k)) : nullptr;
    // 0 covers an achievement that is not accepted and an index without an objective as well as a
    // real count of 0.
    return objective ? objective->GetCount() : 0;
}

void AchieveSystemManager::NotifySubQuestEvent(int type, int value) { questlists::NotifyAccepted(m_accepted, type, value); }

// ---- pop-ups and claims ----

void AchieveSystemManager::QueueCompletion(QuestSystem* quest) {
    // Every completion waits its turn: two finishing together both get their pop-ups.
    if (quest) QueuePopup(quest);
}

void AchieveSystemManager::QueuePopup(QuestSystem* quest) {
    // An achievement waits in the queue once at most. The queue does not own it, so DeleteAccepted
    // takes it out before destroying it.
    if (quest && std::find(popupQueue.begin(), popupQueue.end(), quest) == popupQueue.end()) popupQueue.push_back(quest);
}

void AchieveSystemManager::RemoveFromPopupQueue(QuestSystem* quest) {
    auto at = std::find(popupQueue.begin(), popupQueue.end(), quest);
    if (at != popupQueue.end()) popupQueue.erase(at);
}

void AchieveSystemManager::ShowNextSuccessPopup() {
    // One claim in flight: the next pop-up waits for the answer to the last.
    if (popupQueue.empty() || completionQueued) return;
    QuestSystem* quest = popupQueue.front();
    const CQuestInfo* record = quest ? quest->GetRecord() : nullptr;
    if (!record) {
        // Without a record there is no window to choose, and the entry would block the front of
        // the queue for good.
        popupQueue.erase(popupQueue.begin());
        return;
    }
    // Until both windows exist and are closed the entry stays at the front, and the next
    // ServeQueues tries again.
    if (!screens::WindowExists(kRewardPopup) || !screens::WindowExists(kPlainPopup) ||
        screens::IsWindowOpen(kRewardPopup) || screens::IsWindowOpen(kPlainPopup))
        return;
    // The record's item rewards decide the window: one or more opens the reward window, none the
    // plain one.
    const int popup = record->GetRewardItemCount() != 0 ? kRewardPopup : kPlainPopup;
    screens::TellWindow(popup, kPopupShown);
    // Set before the window opens and held until OnClaimed or OnClaimRefused clears it. The
    // achievement also stays in the queue until then, so the queue does not move on while the
    // claim is open.
    completionQueued = 1;
    screens::OpenWindow(popup);
    GameEffectInfo info;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    CPlayer* player = g_pPlayerEntity;
    // The effect is an extra: if the table, the player, the entry or the effect list is missing,
    // the pop-up still shows.
    if (table && player && table->GetEtcEffect(0, 112, info) && info.id != -1 && player->GetEffectList())
        CreateEntityEffect(info, player, player->GetEffectList());
}

// Fills all 32 bytes: the id at 0, six reward slots at 4 to 27 and a zero at 28.
void BuildAchieveClaim(const CQuestInfo& record, uint8_t block[32]) {
    AchPutU32(block, uint32_t(record.GetQuestId()));
    // A used slot holds its own index, an unused one 0xFFFFFFFF. Two reward items give 0, 1 and
    // four times 0xFFFFFFFF; items beyond the sixth have no slot.
    for (int i = 0; i < 6; ++i)
        AchPutU32(block + 4 + 4 * i, i < record.GetRewardItemCount() ? uint32_t(i) : 0xFFFFFFFFu);
    AchPutU32(block + 28, 0);
}

bool SendAchieveClaim(const CQuestInfo* record) {
    if (!record) return false;
    uint8_t block[32];
    BuildAchieveClaim(*record, block);
    CDisposer* core = CDisposer::GetInstance();
    // SendProtocol answers 0 for a sent message. False covers a missing record, a missing network
    // core and a failed send alike.
    return core && core->SendProtocol(kAchieveCompleteOpcode, block, g_NullNuvorID2) == 0;
}

// ---- objective reports ----

void AchieveSystemManager::QueueSubQuestCompletion(const SubQuestData* objective) {
    // An objective already waiting is not queued again, so meeting it repeatedly yields one
    // report.
    if (!objective || std::find(pendingSubQuests.begin(), pendingSubQuests.end(), objective) != pendingSubQuests.end())
        return;
    pendingSubQuests.push_back(objective);
    // Served at once, so with no pop-up waiting and no report open the objective goes out without
    // waiting for the next tick.
    ServeQueues();
}

void AchieveSystemManager::RemovePendingSubQuest(const SubQuestData* objective) {
    auto at = std::find(pendingSubQuests.begin(), pendingSubQuests.end(), objective);
    if (at != pendingSubQuests.end()) pendingSubQuests.erase(at);
}

// One report is in flight at a time. The objective stays at the front after sending and leaves the
// queue when OnSubQuestAnswer handles the reply.
void AchieveSystemManager::SendNextSubQuestCompletion() {
    if (requestPending || pendingSubQuests.empty()) return;
    const SubQuestData* objective = pendingSubQuests.front();
    // An objective whose achievement is no longer under way has nothing to report.
    if (!IsQuestAccepted(objective->GetQuestId())) {
        pendingSubQuests.erase(pendingSubQuests.begin());
        return;
    }
    // Four bytes of id, low byte first, then the objective's index: id 300 with index 2 is 2C 01
    // 00 00 02.
    uint8_t block[5];
    AchPutU32(block, uint32_t(objective->GetQuestId()));
    block[4] = objective->GetIndex();
    CDisposer* core = CDisposer::GetInstance();
    // Without a sent report there is no answer to wait for; the objective stays queued.
    if (core && core->SendProtocol(kAchieveObjectiveDoneOpcode, block, g_NullNuvorID2) == 0) requestPending = 1;
}

void AchieveSystemManager::OnSubQuestAnswer(uint8_t result, int32_t id, uint8_t index) {
    if (result != 0) {
        ShowAchieveResultError(result);
        QuestSystem* quest = FindAcceptedQuest(id);
        SubQuestSystem* objective = quest ? quest->FindSubQuestByIndex(index) : nullptr;
        // A refused objective leaves the queue; otherwise the ServeQueues below could send the
        // same report again straight away.
        if (objective) RemovePendingSubQuest(objective->GetRecord());
    } else {
        CompleteSubQuest(id, index);
    }
    // Cleared after the answer is worked in and before the queues are served: with the flag still
    // set, the next report would not go out.
    requestPending = 0;
    ServeQueues();
}

// Works on a confirmation from the server, whether or not the objective was waiting in the queue;
// an unknown id or index changes nothing.
void AchieveSystemManager::CompleteSubQuest(int32_t id, uint8_t index) {
    QuestSystem* quest = FindAcceptedQuest(id);
    SubQuestSystem* objective = quest ? quest->FindSubQuestByIndex(index) : nullptr;
    if (!objective) return;
    RemovePendingSubQuest(objective->GetRecord());
    quest->CompleteSubQuest(objective);
    // The completion waits until the server confirmed every objective, not merely saw them met.
    bool allConfirmed = true;
    // With three objectives, two confirmed and one merely met, allConfirmed ends false and the
    // achievement stays in its present state.
    for (unsigned i = 0; i < quest->GetSubQuestCount(); ++i) {
        const int state = quest->GetSubQuest(i)->GetState();
        allConfirmed = allConfirmed && (state == SubQuestSystem::kConfirmed || state == SubQuestSystem::kDone);
    }
    char line[1024];
    // Composed before the state change, so the text shown at the end no longer depends on the
    // objective. snprintf cuts it to the buffer.
    std::snprintf(line, sizeof line, "%s %s", objective->GetRecord()->GetText().c_str(), Text(1100007));
    // The state test keeps a repeated confirmation from starting the completion a second time.
    if (allConfirmed && quest->GetState() != QuestSystem::kCompleting) quest->SetState(QuestSystem::kCompleting);
    ShowCentreText(line);
}

// Returns true when the message belonged to an accepted type 2 objective, even if no line is
// shown, and false when it did not.
bool AchieveSystemManager::OnKillProgress(int32_t id, uint8_t index, int count) {
    QuestSystem* quest = FindAcceptedQuest(id);
    SubQuestSystem* objective = quest ? quest->FindSubQuestByIndex(index) : nullptr;
    if (!objective || objective->GetType() != 2) return false;
    // The old count is taken before Update, to tell whether the target had been reached already.
    // With target 5, going from 3 to 4 shows (4/5); a message that arrives when the count is
    // already 5 shows nothing.
    const int old = objective->GetCount(), target = objective->GetTarget();
    objective->Update(count);
    if (old >= target) return true;
    auto* kill = dynamic_cast<const KillSubQuestData*>(objective->GetRecord());
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script =
        kill && !kill->GetTargetIds().empty() && scripts ? scripts->FindScript(uint32_t(kill->GetTargetIds()[0])) : nullptr;
    if (script) {
        const std::string& name = script->KoreanName.empty() ? script->Name : script->KoreanName;
        char line[1024];
        std::snprintf(line, sizeof line, " '%s' (%d/%d)%s", name.c_str(), count, target, Text(1100015));
        ShowCentreText(line);
    }
    return true;
}

// ---- texts ----

void AchieveSystemManager::ShowCentreText(const std::string& text) {
    if (centreTextShown) screens::ShowQuestText(text);
}

void AchieveSystemManager::ShowMultiLineBox(const std::string& text) {
    if (text.empty()) return;
    std::vector<std::string> lines;
    QuestSystemManager::SplitLines(text, lines);
    // Guards lines[0] below.
    if (lines.empty()) return;
    // The box drops an empty text; an empty piece still keeps its row.
    for (std::string& line : lines)
        if (line.empty()) line = " ";
    const CPlayer* player = g_pPlayerEntity;
    screens::Box box;
    box.kind = 74;
    // Without a player both owner fields are 0.
    box.owner1 = player ? int(player->GetTypeWord()) : 0;
    box.owner2 = player ? int(player->key.id) : 0;
    // The first piece goes into text and the others into moreLines, so three pieces give one text
    // and two further rows.
    box.text = lines[0];
    box.moreLines.assign(lines.begin() + 1, lines.end());
    box.timeout = 60.0f;
    box.place = screens::BoxPlace::AboveCentre;
    screens::ShowBox(box);
}

void ShowAchieveResultError(int code) {
    // The fallback for codes not listed below. It is also the one text shown as a chat line
    // instead of a box.
    int text = 1100019;
    // Five codes in a row map to five texts in a row: code 12 gives 2003105.
    if (code >= 10 && code <= 14) text = 2003103 + (code - 10);
    else if (code == 19) text = 1600022;
    else if (code == 29) text = 1400037;
    else if (code == 31) text = 1400036;
    if (text == 1100019) {
        screens::PostLine(Text(text), 12);
    } else {
        screens::Box box;
        box.kind = 25;
        box.text = Text(text);
        screens::ShowBox(box);
    }
}

void CutLineToBytes(std::string& line, int maxBytes) {
    // A limit of 0 or less means no cut, which GetHeadingText uses by passing -1.
    if (maxBytes <= 0 || size_t(maxBytes) >= line.size()) return;
    size_t at = 0;
    // A byte of 0x80 or more leads a two-byte character, which stays whole.
    while (at < size_t(maxBytes)) at += uint8_t(line[at]) >= 0x80 ? 2 : 1;
    // The result may pass maxBytes by one byte, plus the three dots. With a limit of 5 and four
    // ASCII letters before a two-byte character, at goes from 4 to 6 and the character is kept.
    line = line.substr(0, std::min(at, line.size())) + "...";
}

void AchieveSystemManager::GetQuestName(const CQuestInfo* record, std::string& out, int maxBytes) const {
    out.clear();
    if (!record) return;
    // The space separates the name from the marks below and stays even when none follows.
    out = record->GetName() + " ";
    // Flags 1 and 2 exclude each other here, with flag 1 winning; flag 3 adds its text to either.
    if (record->GetKindFlag(1)) out += Text(11009);
    else if (record->GetKindFlag(2)) out += Text(11014);
    if (ContentOn(95) && record->UsesAltDialogs()) out += Text(100084);
    if (record->GetKindFlag(3)) out += Text(7578);
    // The cut comes last, so in a short field the marks are lost before the name.
    CutLineToBytes(out, maxBytes);
}

void AchieveSystemManager::GetHeadingText(const CQuestInfo* record, std::string& out) const {
    // Clears out as well, so a null record gives an empty heading.
    GetQuestName(record, out, -1);
    if (!record) return;
    char part[256];
    std::snprintf(part, sizeof part, " (%s %d, %s %d)", Text(1600017), record->GetRequiredLevel(), Text(1600018),
                  record->GetQuestLevel());
    out += part;
}

// Empty when the reward is 0 or less, which lets GetRewardLines leave the row out.
void FormatExpRewardText(const CExpTable* table, const CQuestInfo* record, std::string& out) {
    out.clear();
    const int64_t exp = record ? record->GetExpReward() : 0;
    if (exp <= 0) return;
    CPlayer* player = g_pPlayerEntity;
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    // The status record's two levels are added together; without it the player's own level is
    // used, and without a player level 1.
    const int level = status ? status->level + status->conquerorLevel : (player ? player->GetLevel() : 1);
    int64_t low = 0, high = 0;
    if (table) {
        // high - low is the experience between two table rows. At level 5 with 1000 in row 4 and
        // 1800 in row 5 the span is 800. Level 1 has no row below it, so low stays 0.
        if (level >= 2)
            if (const CExpLevelInfo* info = table->FindLevel(level - 1)) low = info->playerExp;
        if (const CExpLevelInfo* info = table->FindLevel(level)) high = info->playerExp;
    }
    out = questkit::ExperienceLine(exp, level, high - low);
}

void AchieveSystemManager::GetExpRewardText(const CQuestInfo* record, std::string& out) const {
    FormatExpRewardText(m_expTable.get(), record, out);
}

void AchieveSystemManager::GetQuestValueText(const CQuestInfo* record, std::string& out) const {
    out.clear();
    // A value of 0 or less gives no line, and out stays empty.
    if (!record || record->GetExtraRewardValue() <= 0) return;
    char line[256];
    std::snprintf(line, sizeof line, "%s: %d %s", Text(1400035), record->GetExtraRewardValue(), Text(texts::kMoneyUnit));
    out = line;
}

// Appends to lines without clearing them, because GetRewardLines has put other rows there first.
void AchieveSystemManager::GetRewardItemLines(const CQuestInfo* record, std::vector<std::string>& lines) const {
    if (!record) return;
    for (const QuestRewardItem& item : record->GetRewardItems()) {
        const CItemScript* script = AchItemScript(item.itemId);
        // An item without a script has no name to show, so its row is left out.
        if (!script) continue;
        char line[512];
        // The cast shows the count as an unsigned 16-bit number, so a stored -1 would read 65535.
        std::snprintf(line, sizeof line, "%s : %d %s", script->displayName.c_str(), int(uint16_t(item.count)),
                      Text(1100003));
        lines.push_back(line);
    }
}

void AchieveSystemManager::GetLevelRewardLines(const CQuestInfo* record, std::vector<std::string>& lines) const {
    QuestSystemManager::GetRankingRewardLines(record, lines);
}

// Clears the list, then builds it in display order: heading, money, experience, special reward,
// level rewards, items. One string serves the single-line parts, so each call must leave it empty
// when it has nothing to show.
void AchieveSystemManager::GetRewardLines(const CQuestInfo* record, std::vector<std::string>& lines) const {
    lines.clear();
    std::string text;
    GetRewardHeaderText(record, text);
    if (!text.empty()) lines.push_back(text);
    // The money text comes from the quest manager; without one that row is missing and the rest
    // still appears.
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) {
        quests->GetMoneyRewardText(record, text);
        if (!text.empty()) lines.push_back(text);
    }
    GetExpRewardText(record, text);
    if (!text.empty()) lines.push_back(text);
    GetSpecialRewardText(record, text);
    if (!text.empty()) lines.push_back(text);
    GetLevelRewardLines(record, lines);
    GetRewardItemLines(record, lines);
}

void GetRaceLimitText(const CQuestInfo* record, std::string& out) {
    out = std::string(Text(1600001)) + " ";
    if (!record) return;
    const uint16_t mask = record->GetRaceClassMask();
    // All eight bits of the high byte set means no limit, which gets one text instead of eight
    // names.
    if (mask == 0xFF00) {
        out += Text(1600015);
        return;
    }
    // Indexed by bit number, starting from 0x100. The texts do not run in step with the bits: bit
    // 4 is 1600012 and bit 7 is 1600011.
    static const int kRaceTexts[8] = {1600007, 1600008, 1600009, 1600010, 1600012, 1600013, 1600014, 1600011};
    bool first = true;
    for (int bit = 0; bit < 8; ++bit) {
        // Mask 0x0500 has bits 0 and 2 set and lists texts 1600007 and 1600009 with a comma
        // between them.
        if (!(mask & (0x100u << bit))) continue;
        if (!first) out += ", ";
        out += Text(kRaceTexts[bit]);
        first = false;
    }
}

void GetRewardHeaderText(const CQuestInfo* record, std::string& out) {
    out = Text(1100002);
    // The number to choose is added when it differs from the number of items, for example 1 out of
    // 3. When all items are given the plain heading stays.
    if (record && record->HasRewardItems() && record->GetRewardChoiceCount() != record->GetRewardItemCount()) {
        char line[256];
        std::snprintf(line, sizeof line, "%s (%s %d)", Text(1100002), Text(1600006), record->GetRewardChoiceCount());
        out = line;
    }
}

void GetSpecialRewardText(const CQuestInfo* record, std::string& out) {
    out.clear();
    if (!record) return;
    const int kind = record->GetSpecialRewardKind(), value = record->GetSpecialRewardValue();
    if (kind == 204) {
        out = std::string(Text(11010)) + " ";
        // Values 1 to 4 select texts 11002 to 11005; with another value the heading stands alone.
        if (value >= 1 && value <= 4) out += Text(11001 + value);
    } else if (kind == 205) {
        out = std::string(Text(6432)) + std::to_string(value);
    }
}

void GetNpcNameText(const CQuestInfo* record, std::string& out) {
    out.clear();
    // An NPC type without a script leaves out empty, so the label does not appear without a name.
    if (!record || !AchHasEntityScript(record->GetNpcId())) return;
    out = std::string(Text(1600002)) + " " + AchEntityName(record->GetNpcId());
}

void FormatRemainingTime(int seconds, std::string& out) {
    char line[160];
    // 3725 seconds come out as 01, 02 and 05. Two digits are a minimum: 360000 seconds show 100
    // hours.
    std::snprintf(line, sizeof line, "%02d%s %02d%s %02d%s", seconds / 3600, Text(518), (seconds % 3600) / 60, Text(texts::kMinutes),
                  seconds % 60, Text(texts::kSeconds));
    out = line;
}

std::string GetLineKindName(int code) {
    // Code 4 has no text and falls to the default. That gap shifts the numbering, so code 3 is
    // 6407 and code 5 is 6408.
    switch (code) {
        case 1: return Text(6405);
        case 2: return Text(6406);
        case 3: return Text(6407);
        case 5: return Text(6408);
        case 6: return Text(6409);
        case 7: return Text(6410);
        case 8: return Text(6411);
        case 9: return Text(6412);
        default: return "Error";
    }
}

// ---- availability, marks and chains ----

bool AchieveSystemManager::CanAccept(const CQuestInfo* record) const {
    if (!IsQuestClassAllowed(record) || !QuestHasRequiredItems(record)) return false;
    const CPlayer* player = g_pPlayerEntity;
    const int level = player ? player->GetTotalLevel() : 0;
    // Both level bounds are inclusive, and without a player nothing can be accepted.
    if (!player || record->GetRequiredLevel() > level || level > record->GetMaxLevel()) return false;
    // In a chain the previous achievement must be on the completed list; a previous id of -1 marks
    // the first link, which needs none.
    return !record->IsChained() || record->GetPrevQuestId() == -1 || IsQuestCompleted(record->GetPrevQuestId());
}

// 0 means not on offer, 1 under way, 2 ready to be accepted. The id is used for the lookup when no
// record is passed; after that the record's own id counts.
int AchieveSystemManager::GetAvailability(int32_t id, const CQuestInfo* record) const {
    if (!record) record = m_QuestInfoMap.Find(id);
    if (!record || record->IsHidden()) return 0;
    // Tested before the completed list, so an achievement under way reports 1 whatever else holds
    // for it.
    if (IsQuestAccepted(record->GetQuestId())) return 1;
    if (IsQuestCompleted(record->GetQuestId())) return record->IsRepeatable() ? 2 : 0;
    return MeetsLineRequirements(record) && CanAccept(record) ? 2 : 0;
}

int AchieveSystemManager::GetNpcAvailability(int npcType, int levelBound) const {
    int best = 0;
    for (const auto& [id, owned] : m_QuestInfoMap.GetQuests()) {
        const CQuestInfo* record = owned.get();
        if (record->GetNpcId() != npcType) continue;
        // Records at or below levelBound are passed over unless they have a matching line
        // requirement. With a bound of 40, quest level 40 is skipped and 41 is looked at.
        if (!HasMatchingLineRequirement(record) && record->GetQuestLevel() <= levelBound) continue;
        // The highest answer wins, so one achievement ready to start outweighs others under way.
        best = std::max(best, GetAvailability(id, record));
    }
    return best;
}

// Needs at least one rule of kind 15 or 16 with a non-zero subject, and then the record's line
// requirements as a whole must be met. A record without such a rule gives false, even if nothing
// stands in its way.
bool HasMatchingLineEntry(const CQuestInfo* record) {
    if (!record) return false;
    bool any = false;
    for (const QuestRequirement& rule : record->GetStandingRules())
        if (rule.subject != 0 && (rule.kind == 15 || rule.kind == 16)) any = true;
    return any && MeetsLineRequirements(record);
}

bool AchieveSystemManager::HasMatchingLineRequirement(const CQuestInfo* record) const {
    return HasMatchingLineEntry(record);
}

// Achievements under way decide first, in list order, and the first match ends the search. What
// the NPC could offer matters only when none of them concerns it.
void AchieveSystemManager::UpdateNpcQuestMark(int npcType, CNpc& npc) const {
    for (const auto& quest : m_accepted) {
        const CQuestInfo* record = quest->GetRecord();
        // The hand-in NPC gets mark 1 when every objective is complete, or when the open final
        // objective is to go to this very NPC.
        if (record && record->GetCompleteNpcId() == npcType &&
            (quest->AreAllSubQuestsComplete() || (quest->HasOpenFinalObjective() && quest->IsCurrentGotoTarget(npcType)))) {
            npc.SetQuestMark(1);
            return;
        }
        if (quest->HasGotoTarget(npcType)) {
            npc.SetQuestMark(3);
            return;
        }
    }
    // A bound of 0 looks at nearly all levels and sets the startable flag; the mark below uses a
    // narrower range.
    const int any = GetNpcAvailability(npcType, 0);
    npc.SetHasStartableQuest(any == 1 || any == 2 ? 1 : 0);
    const CPlayer* player = g_pPlayerEntity;
    const int level = player ? player->GetTotalLevel() : 0;
    // At level 50 the bound is 40: an achievement of quest level 40 can still set the flag above
    // but, without a matching line requirement, brings no mark.
    const int near = GetNpcAvailability(npcType, level - 10);
    // Ready to start gives mark 0, under way gives 2, and neither gives -1.
    npc.SetQuestMark(near == 2 ? 0 : near == 1 ? 2 : -1);
}

void AchieveSystemManager::RefreshNpcQuestMark(int npcType) const {
    SceneGraphClass* scene = g_pSceneGraph;
    // Nothing happens when the type is not in the scene or the entity found is not a CNpc.
    auto* npc = scene ? dynamic_cast<CNpc*>(scene->FindEntityByType(uint32_t(npcType))) : nullptr;
    if (npc) UpdateNpcQuestMark(npcType, *npc);
}

// Checks the successor of a claimed achievement and reports an inconsistent state; it changes no
// list and accepts nothing. A nextId of -1 ends the chain.
void AchieveSystemManager::CheckNextAchievement(int npcType, int32_t nextId) const {
    if (nextId == -1) return;
    const CQuestInfo* record = m_QuestInfoMap.Find(nextId);
    if (!record) {
        AchReport("Invalid QuestAchieveID!");
        return;
    }
    SceneGraphClass* scene = g_pSceneGraph;
    // A hidden successor, or an NPC that is not in the scene, ends the check without a report.
    if (record->IsHidden() || !scene || !scene->FindEntityByType(uint32_t(npcType))) return;
    char line[128];
    if (IsQuestAccepted(nextId)) {
        std::snprintf(line, sizeof line, "Error : NextQuestAchieve is Doing(id : %d)", nextId);
        // The successor should still be open at this point, so finding it under way is reported,
        // as is finding it completed when it cannot be repeated.
        AchReport(line);
    } else if (IsQuestCompleted(nextId) && !record->IsRepeatable()) {
        std::snprintf(line, sizeof line, "Error : NextQuestAchieve is Completed(id : %d)", nextId);
        AchReport(line);
    }
}

void AchieveSystemManager::LoadTitleMarks() {
    CItemScriptManager* scripts = GetItemScriptManager();
    if (!scripts) return;
    const TableLayout& layout = AchieveTableLayout();
    // The column is found by name, so its position may change; a layout without it loads no marks.
    const int field = layout.FieldIndex("IconName");
    if (field < 0) return;
    for (const auto& [id, row] : scripts->GetAchieveTitleData().GetAchievements()) {
        const std::string name(ReadFieldText(row.data(), layout.fields[size_t(field)]));
        // Titles that share an icon share one mark, and a repeated Init loads just the names it
        // does not have yet.
        if (name.empty() || titleMarks.count(name)) continue;
        auto mark = std::make_unique<CAchieveMark>();
        mark->Load(m_root, name);
        // Stored even when Load turned the name down, so that name is not tried again.
        titleMarks.emplace(name, std::move(mark));
    }
}

CAchieveMark* AchieveSystemManager::FindTitleMark(const std::string& iconName) const {
    auto at = titleMarks.find(iconName);
    // The map keeps ownership; callers get a plain pointer, or null for a name that was not
    // loaded.
    return at == titleMarks.end() ? nullptr : at->second.get();
}

CAchieveMark* AchieveSystemManager::FindTitleMarkOf(const uint8_t* titleRecord) const {
    if (!titleRecord) return nullptr;
    const TableLayout& layout = AchieveTableLayout();
    const int field = layout.FieldIndex("IconName");
    if (field < 0) return nullptr;
    // titleRecord must be a raw row in the achievement table's layout, because the name is read at
    // that layout's field position.
    return FindTitleMark(std::string(ReadFieldText(titleRecord, layout.fields[size_t(field)])));
}
