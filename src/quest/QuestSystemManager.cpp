/*
 * Keeps the player's quests in step with the server: it loads the quest records, makes progress
 * objects for them and tracks which quests are accepted or completed. Request methods send a small
 * block, and the answer handlers then update the lists, NPC marks and windows. Accept, complete
 * and give-up requests share m_requestPending, so one must be answered before the next goes out.
 * m_cache owns the progress objects, while the accepted list, its index and m_currentQuest hold
 * plain pointers to them. Init must switch the manager on before the timer can start.
 */
#include "quest/QuestSystemManager.h"

#include "EntityObject/Npc.h"

#include "EntityObject/PlayerEntity.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextMgr.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "platform/Timer.h"
#include "quest/QuestSystem.h"
#include "quest/SubQuestSystem.h"
#include "tables/ExpTable.h"
#include "quest/QuestHelpers.h"
#include "utility/LittleEndian.h"

#include <algorithm>
#include <cstdio>

using questkit::Text;
using questkit::ContentOn;
using questkit::EngineError;
using questkit::SendBlock;

// Result 1 counts as success; any other value is traced with its number and handed back, so the
// caller decides what a failed read means. A very long path only cuts the trace line short.
int LoadQuestDataFile(CQuestInfoMap& map, const std::string& path, int kind) {
    const int result = map.Load(path.c_str(), kind);
    char line[320];
    if (result == 1)
        std::snprintf(line, sizeof line, "quest data %s: %d records", path.c_str(), map.GetCount());
    else
        std::snprintf(line, sizeof line, "quest data %s: not read (%d)", path.c_str(), result);
    DeveloperTrace(line);
    return result;
}

// ---- the quest manager ----

namespace {

constexpr const char* kManagerModule = "quest/QuestSystemManager";

void ChatLine(const std::string& text, short type) {
    screens::PostLine(text, type);
}

// An empty name alone is ambiguous, so known tells the two cases apart: it is true for an NPC
// whose region name is empty, and false when the type has no script or the script is not an NPC's.
std::string NpcLocation(int typeWord, bool& known) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* npc = scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(uint32_t(typeWord))) : nullptr;
    known = npc != nullptr;
    return npc ? npc->RegionName : std::string();
}

// The window timer calls this free function, which passes the tick to the singleton. Other
// messages and timer ids are dropped, as is a tick that finds no manager.
void QuestTimerProc(plat::WindowHandle, uint32_t message, uintptr_t id, uint32_t) {
    if (message != plat::WM_TIMER || id != uintptr_t(QuestSystemManager::kTimerId)) return;
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->OnTimer();
}

}  // namespace

// The initializer of m_LoadResult fills m_QuestInfoMap, so the map must stay declared before
// m_LoadResult in the class: members are built in declaration order, not in the order written
// here.
QuestSystemManager::QuestSystemManager(const std::string& dataRoot)
    : m_root(dataRoot), m_LoadResult(LoadQuestDataFile(m_QuestInfoMap, dataRoot + "\\data\\quest.bin", 1)) {}

QuestSystemManager::~QuestSystemManager() { StopTimer(); }

// The switch is stored first because StartTimer does nothing while it is off. When disabled,
// neither the experience table nor the preview objects are made here. After a failed read the
// timer and the table stay, but the preview pass is skipped.
void QuestSystemManager::Init(const std::string& path, bool enabled) {
    m_enabled = enabled;
    if (!enabled) return;
    StartTimer();
    // Takes the 15 characters of "\data\quest.bin" off the end to get the client root:
    // "C:\game\data\quest.bin" has 22, so the first 7, "C:\game", remain. A path of 15 characters
    // or fewer gives an empty root.
    const std::string root = path.size() > 15 ? path.substr(0, path.size() - 15) : std::string();
    m_expTable = std::make_unique<CExpTable>((root + "\\data").c_str());
    if (!m_expTable) EngineError("Experience Script Manager Create Fail : QuestSystemManager");
    // Start-up has read the file already when the path is the same one.
    if (m_QuestInfoMap.GetCount() == 0 || m_QuestInfoMap.GetPath() != path) {
        // The progress objects go before the records, because each of them points at its record in
        // the map.
        m_cache.clear();
        m_QuestInfoMap.Clear();
        m_LoadResult = LoadQuestDataFile(m_QuestInfoMap, path, 1);
    }
    if (m_LoadResult != 1) {
        EngineError(path);
        return;
    }
    // Visible records get their progress object now and start idle; a hidden one gets its object
    // at the first GetPreviewQuest call for it.
    for (const auto& [id, record] : m_QuestInfoMap.GetQuests())
        if (!record->IsHidden())
            if (QuestSystem* quest = GetPreviewQuest(id)) quest->SetState(QuestSystem::kIdle);
}

// The records and m_cache survive, so the same progress objects serve again afterwards. That is
// why the accepted flag is taken back from each one before the list is emptied. Ticks stay off
// until StartTimer is called again.
void QuestSystemManager::Reset() {
    m_acceptedIndex.clear();
    m_completedIndex.clear();
    for (QuestSystem* quest : m_accepted) quest->SetAccepted(false);
    m_accepted.clear();
    m_completed.clear();
    m_completedValues.clear();
    m_currentQuest = nullptr;
    m_requestPending = false;
    m_pendingReports.clear();
    m_expiredRankingQuests.clear();
    m_lastTalkNpc = m_lastTalkQuest = -1;
    m_lastKill = LastKill{};
    ClearSubQuestNotes();
    StopTimer();
}

void QuestSystemManager::StartTimer() {
    if (!m_enabled) return;
    const plat::WindowHandle window = plat::MainWindow::Handle();
    // Without a main window no timer is asked for, and that is reported like a refused timer.
    // m_timerRunning is true only after success, which lets StopTimer be called at any time, even
    // twice.
    m_timerRunning = window && plat::SetWindowTimer(window, kTimerId, kTimerPeriodMs, QuestTimerProc) != 0;
    if (!m_timerRunning) EngineError("Quest Timer Error!");
}

void QuestSystemManager::StopTimer() {
    if (m_timerRunning) plat::KillWindowTimer(plat::MainWindow::Handle(), kTimerId);
    m_timerRunning = false;
}

void QuestSystemManager::OnTimer() {
    // A quest's tick may end it; walk a copy.
    const std::vector<QuestSystem*> accepted = m_accepted;
    for (QuestSystem* quest : accepted) quest->OnTimer();
}

// Gives the one object of a record, made on first demand; null when the id has no record. The
// cache keeps ownership, and its growth moves only the unique_ptrs, so pointers handed out earlier
// stay valid.
QuestSystem* QuestSystemManager::GetPreviewQuest(int questId) {
    const CQuestInfo* record = m_QuestInfoMap.Find(questId);
    if (!record) return nullptr;
    if (QuestSystem* quest = FindPreviewQuest(record)) return quest;
    m_cache.push_back(std::make_unique<QuestSystem>(record));
    return m_cache.back().get();
}

QuestSystem* QuestSystemManager::FindPreviewQuest(const CQuestInfo* record) const {
    for (const auto& quest : m_cache)
        if (quest->GetRecord() == record) return quest.get();
    return nullptr;
}

bool QuestSystemManager::IsQuestAccepted(int questId) const { return FindAcceptedQuest(questId) != nullptr; }

QuestSystem* QuestSystemManager::FindAcceptedQuest(int questId) const {
    return questlists::FindAccepted(m_accepted, questId);
}

bool questlists::IsCompleted(const std::vector<const CQuestInfo*>& completed, int32_t id) {
    for (const CQuestInfo* record : completed)
        if (record->GetQuestId() == id) return true;
    return false;
}

bool QuestSystemManager::IsQuestCompleted(int questId) const { return questlists::IsCompleted(m_completed, questId); }

// -1 means that no value is stored. The values are kept apart from the completed list, so a
// completed quest can still answer -1.
int QuestSystemManager::GetCompletedValue(int questId) const {
    auto at = m_completedValues.find(questId);
    return at == m_completedValues.end() ? -1 : at->second;
}

// A quest whose NPC cannot be found is still accepted; it is only absent from the region index.
void QuestSystemManager::AddAcceptedQuest(QuestSystem* quest) {
    if (!quest) return;
    quest->SetAccepted(true);
    m_accepted.push_back(quest);
    AddToAcceptedIndex(quest);
}

// Null and quests that are not accepted are ignored, so the result of FindAcceptedQuest can be
// passed in unchecked.
void QuestSystemManager::RemoveAcceptedQuest(QuestSystem* quest) {
    auto at = std::find(m_accepted.begin(), m_accepted.end(), quest);
    if (!quest || at == m_accepted.end()) return;
    quest->SetAccepted(false);
    // Without this, a quest taken off the timer list would stay hidden there after being accepted
    // again.
    m_clearedTimedQuests.erase(quest);
    RemoveFromAcceptedIndex(quest);
    m_accepted.erase(at);
}

void QuestSystemManager::AddToAcceptedIndex(QuestSystem* quest) {
    const CQuestInfo* record = quest->GetRecord();
    bool known = false;
    const std::string location = NpcLocation(record->GetNpcId(), known);
    if (!known) {
        EngineError("Invalide NPC Type");
        return;
    }
    // Filed by the giver's region and then by quest level, both created on first use: a level 12
    // quest lands in m_acceptedIndex[region][12].
    m_acceptedIndex[location][record->GetQuestLevel()].push_back(quest);
}

// Searches the buckets for the pointer instead of working out the key again, so removal does not
// depend on the NPC script being found.
void QuestSystemManager::RemoveFromAcceptedIndex(QuestSystem* quest) {
    for (auto place = m_acceptedIndex.begin(); place != m_acceptedIndex.end(); ++place) {
        for (auto level = place->second.begin(); level != place->second.end(); ++level) {
            auto at = std::find(level->second.begin(), level->second.end(), quest);
            if (at == level->second.end()) continue;
            level->second.erase(at);
            // An emptied level goes, then an emptied region, so the index holds only places with
            // quests. The erasures invalidate the loop iterators, hence the return right after
            // them.
            if (level->second.empty()) place->second.erase(level);
            if (place->second.empty()) m_acceptedIndex.erase(place);
            return;
        }
    }
}

void QuestSystemManager::AddToCompletedIndex(const CQuestInfo* record) {
    bool known = false;
    const std::string location = NpcLocation(record->GetNpcId(), known);
    if (!known) {
        char text[64];
        std::snprintf(text, sizeof text, "Invalide NPC Type: %d", record->GetNpcId());
        EngineError(text);
        return;
    }
    m_completedIndex[location][record->GetQuestLevel()].push_back(record);
}

void QuestSystemManager::RebuildCompletedIndex() {
    // Records filed earlier would appear twice without this.
    m_completedIndex.clear();
    for (const CQuestInfo* record : m_completed) AddToCompletedIndex(record);
}

// ---- requests ----

void QuestSystemManager::OpenQuestRequest(int questId) {
    if (m_currentQuest) return;
    // With 19 quests accepted the offer still opens; with 20 the text box appears instead.
    if (m_accepted.size() >= kMaxAccepted) {
        ShowTextBox(Text(1600022));
        return;
    }
    m_currentQuest = GetPreviewQuest(questId);
    if (m_currentQuest) m_currentQuest->SetState(QuestSystem::kOffer);
}

bool QuestSystemManager::AcceptSharedQuest(int questId) {
    if (m_accepted.size() >= kMaxAccepted) {
        ShowTextBox(Text(1600022));
        return false;
    }
    // Once these checks pass and a quest is found, RequestAcceptQuest is sure to send, since it
    // needs just a current quest and no pending request. That makes the true returned below
    // accurate.
    if (m_currentQuest || m_requestPending || IsQuestAccepted(questId)) return false;
    m_currentQuest = GetPreviewQuest(questId);
    if (!m_currentQuest) return false;
    RequestAcceptQuest(m_currentQuest);
    return true;
}

// The pending flag is released even when there is no current quest. The window is told before the
// pointer is cleared.
void QuestSystemManager::CancelCurrentQuest() {
    m_requestPending = false;
    if (!m_currentQuest) return;
    screens::TellWindow(screens::kNpcQuestWindow, screens::kQuestRequestDropped);
    m_currentQuest = nullptr;
}

// The argument is not read: the id sent is that of m_currentQuest, which has to be set beforehand,
// as AcceptSharedQuest does.
void QuestSystemManager::RequestAcceptQuest(QuestSystem*) {
    if (!m_currentQuest || m_requestPending) return;
    m_requestPending = true;
    uint8_t block[4];
    le::PutU32(block, uint32_t(m_currentQuest->GetQuestId()));
    SendBlock(kQuestAcceptOpcode, block);
}

void QuestSystemManager::OnAcceptQuestDone() {
    QuestSystem* quest = m_currentQuest;
    if (!quest || !quest->Reset()) return;
    m_requestPending = false;
    // The accept step opens the acceptance dialog when the quest has one; without it the request
    // would go out a second time, so that step is left out here.
    if (quest->GetRecord()->HasDialog(1)) quest->SetState(QuestSystem::kAcceptStep);
    // The quest joins the list before it enters kAccepted and before its objectives get events,
    // because lookups by id search only that list.
    AddAcceptedQuest(quest);
    quest->SetState(QuestSystem::kAccepted);
    const int giver = quest->GetRecord()->GetNpcId();
    RefreshNpcMarkByType(giver);
    // This is the event OnNpcTalk sends for a talk, here with the giver's type, so an objective
    // that concerns the giver hears of it without a second visit.
    quest->NotifySubQuestEvent(0, giver);
    quest->NotifySubQuestEvent(3, 0);
    quest->RefreshGotoTargetMarks();
    m_currentQuest = nullptr;
    RefreshQuestWindows();
}

// Result 19 shows the same text as the local limit of 20 quests. Other codes may add no box, but
// the chat line and the cancel, which frees the pending flag, follow for every code.
void QuestSystemManager::OnAcceptQuestFailed(int result) {
    if (result == 19) ShowTextBox(Text(1600022));
    else if (result == 29) ShowTextBox(Text(1400037));
    else if (result == 31) ShowTextBox(Text(1400036));
    ChatLine(Text(1100019), 12);
    CancelCurrentQuest();
}

// Five bytes, the id in little-endian order and then the index: quest 300 (0x12C) with index 2
// goes out as 2C 01 00 00 02. It neither checks nor sets the pending flag.
void QuestSystemManager::SendSubQuestReport(int questId, uint8_t index) {
    uint8_t block[5];
    le::PutU32(block, uint32_t(questId));
    block[4] = index;
    SendBlock(kQuestObjectiveDoneOpcode, block);
}

void QuestSystemManager::OnSubQuestComplete(int questId, int position) {
    QuestSystem* quest = FindAcceptedQuest(questId);
    SubQuestSystem* objective = quest && position >= 0 ? quest->GetSubQuest(unsigned(position)) : nullptr;
    if (!objective) return;
    quest->CompleteSubQuest(objective);
    // The notes cover one quest at a time and its first five objectives. A confirmation for
    // another quest wipes the earlier notes; an objective at position 5 or later completes without
    // leaving one.
    if (position < 5) {
        if (m_confirmedQuest != questId) ClearSubQuestNotes();
        m_confirmedQuest = questId;
        m_confirmed[position] = true;
    }
    // Only an objective of type 0 that finishes the quest moves it to kCompleting here. After any
    // other type the quest waits, and OnNpcTalk moves it on at the completion NPC.
    if (objective->GetType() == 0 && quest->AreAllSubQuestsComplete()) {
        quest->SetState(QuestSystem::kCompleting);
    } else {
        char line[1024];
        std::snprintf(line, sizeof line, "%s %s", objective->GetRecord()->GetText().c_str(), Text(1100007));
        ShowCenterText(line);
    }
    RefreshQuestWindows();
    RefreshQuestWindowsEx(true);
}

void QuestSystemManager::OnKillCountUpdate(int questId, int position, int count) {
    QuestSystem* quest = FindAcceptedQuest(questId);
    SubQuestSystem* objective = quest && position >= 0 ? quest->GetSubQuest(unsigned(position)) : nullptr;
    if (!objective || objective->GetType() != 2) return;
    // The old count must be read before Update replaces it. With a target of 10, going from 9 to
    // 10 still shows "10/10"; a later update finds old at 10 and returns without a line or a
    // refresh, though m_lastKill is already noted.
    const int old = objective->GetCount(), target = objective->GetTarget();
    objective->Update(count);
    m_lastKill = LastKill{questId, position, count};
    if (old >= target) return;
    auto* kill = dynamic_cast<const KillSubQuestData*>(objective->GetRecord());
    if (kill && !kill->GetTargetIds().empty()) {
        EntityScriptManager* scripts = EntityScriptManager::GetInstance();
        const CEntityScript* script = scripts ? scripts->FindScript(uint32_t(kill->GetTargetIds()[0])) : nullptr;
        if (script) {
            const std::string& name = script->KoreanName.empty() ? script->Name : script->KoreanName;
            char line[1024];
            std::snprintf(line, sizeof line, " '%s' %d/%d %s", name.c_str(), count, target, Text(1100015));
            ShowCenterText(line);
        }
    }
    RefreshQuestWindowsEx(true);
}

// Returns true when a quest took the talk. At most one quest reacts per talk, and the loop is left
// right after it does, so a change to the accepted list cannot upset the iteration.
bool QuestSystemManager::OnNpcTalk(int npcType) {
    int counter = 0;
    for (QuestSystem* quest : m_accepted) {
        // One ranking quest whose clock is not running ends the search for the quests behind it
        // too.
        if (quest->IsTimedRanking() && !quest->IsRankingTimerRunning()) return false;
        if (quest->AreAllSubQuestsComplete()) {
            if (quest->GetQuestId() == -1) continue;
            if (quest->IsCompletionNpc(npcType)) {
                // Lets finished quests at the same NPC take turns. With A and B ready, the first
                // talk picks A, the second skips A and picks B, and the third picks A again.
                if (npcType == m_lastTalkNpc && quest->GetQuestId() == m_lastTalkQuest) {
                    ++counter;
                    continue;
                }
                m_lastTalkNpc = npcType;
                m_lastTalkQuest = quest->GetQuestId();
                quest->SetState(QuestSystem::kCompleting);
                return true;
            }
        }
        if (quest->HasGotoTarget(npcType)) {
            quest->NotifySubQuestEvent(0, npcType);
            return true;
        }
    }
    // Reached when the quest of the last talk was skipped and no other one reacted, so a lone
    // finished quest opens again on each talk.
    if (counter >= 1)
        if (QuestSystem* quest = FindAcceptedQuest(m_lastTalkQuest)) {
            quest->SetState(QuestSystem::kCompleting);
            return true;
        }
    return false;
}

void QuestSystemManager::RequestCompleteQuest(QuestSystem* quest, int extra) {
    if (!quest || m_requestPending) return;
    m_requestPending = true;
    uint8_t block[32];
    le::PutU32(block, uint32_t(quest->GetQuestId()));
    int32_t choices[6];
    quest->FillRewardChoices(choices);
    // The 32 bytes are the id at 0, six choices from 4 to 27 and extra at 28; choice 5 starts at 4
    // + 4 * 5 = 24.
    for (int i = 0; i < 6; ++i) le::PutU32(block + 4 + 4 * i, uint32_t(choices[i]));
    le::PutU32(block + 28, uint32_t(extra));
    SendBlock(kQuestCompleteOpcode, block);
}

void QuestSystemManager::OnCompleteQuestDone(int questId) {
    m_requestPending = false;
    QuestSystem* quest = FindAcceptedQuest(questId);
    if (!quest) {
        EngineError("Wrong QuestID!");
        return;
    }
    // The record belongs to the info map, so it remains usable after the quest has left the
    // accepted list, down to the class change request at the end.
    const CQuestInfo* record = quest->GetRecord();
    const int giver = record->GetNpcId(), finisher = record->GetCompletionNpcId();
    const int next = record->IsChained() ? record->GetNextQuestId() : -1;
    // A repeatable quest is not recorded as completed here, so finishing it does not make
    // IsQuestCompleted true.
    if (!record->IsRepeatable()) {
        m_completed.push_back(record);
        AddToCompletedIndex(record);
    }
    RemoveAcceptedQuest(quest);
    if (next != -1) OfferNextQuest(finisher, next);
    RefreshNpcMarkByType(giver);
    if (finisher != giver) RefreshNpcMarkByType(finisher);
    RefreshQuestWindows();
    if (ContentOn(43)) RequestClassChange(record);
}

// The quest stays on the accepted list, and with the flag released its completion can be requested
// again.
void QuestSystemManager::OnCompleteQuestFailed(int questId, int code) {
    m_requestPending = false;
    if (QuestSystem* quest = FindAcceptedQuest(questId)) {
        if (code == 17) ShowTextBox(Text(1600021));
        quest->SetState(QuestSystem::kRefused);
    }
    ChatLine(Text(1100021), 12);
}

void QuestSystemManager::RequestGiveUpQuest(QuestSystem* quest) {
    if (!quest || m_requestPending) return;
    m_requestPending = true;
    uint8_t block[4];
    le::PutU32(block, uint32_t(quest->GetQuestId()));
    SendBlock(kQuestGiveUpOpcode, block);
}

// Serves a time-out as well as a confirmed give-up. The name for the chat line comes from the info
// map because the quest is off the accepted list by then; an unknown id leaves the name empty.
void QuestSystemManager::OnGiveUpQuestDone(int questId) {
    m_requestPending = false;
    if (screens::WindowExists(screens::kNpcQuestWindow)) screens::CloseWindow(screens::kNpcQuestWindow);
    RemoveAcceptedQuest(FindAcceptedQuest(questId));
    RefreshQuestNpcMarks(questId);
    RefreshQuestWindows();
    const CQuestInfo* record = m_QuestInfoMap.Find(questId);
    if (record && IsClassChangeChain(record) && g_pSceneGraph) g_pSceneGraph->RefreshNpcQuestMarks();
    ChatLine("[ " + (record ? record->GetName() : std::string()) + " ]" + Text(9000023), 6);
}

void QuestSystemManager::OnGiveUpQuestFailed() {
    ChatLine(Text(1100020), 12);
    m_requestPending = false;
}

void QuestSystemManager::OnQuestTimeUpdate(int questId, int index, int seconds, int timedOut) {
    QuestSystem* quest = FindAcceptedQuest(questId);
    if (!quest) return;
    if (timedOut != 0) {
        char text[1024];
        std::snprintf(text, sizeof text, "\" %s \"\n%s\n%s", quest->GetRecord()->GetName().c_str(), Text(1600004),
                      Text(1600005));
        ShowTextBox(text);
        // The time-out removes the quest, so the return must come before the elapsed time is set.
        OnGiveUpQuestDone(questId);
        return;
    }
    quest->SetElapsedTime(seconds, index);
}

void QuestSystemManager::OnQuestItemCountChanged() {
    // Walks a copy, since an event may end a quest and change m_accepted.
    for (QuestSystem* quest : std::vector<QuestSystem*>(m_accepted)) quest->NotifySubQuestEvent(1, -1);
    RefreshQuestWindowsEx(true);
}

void QuestSystemManager::NotifySubQuestEvent(int type, int value) { questlists::NotifyAccepted(m_accepted, type, value); }

bool QuestSystemManager::CheckQuestItemUse(int itemType) {
    // Only types with 0x35 in the upper 16 bits go on: 0x00350012 passes, 0x00360012 does not. The
    // unsigned cast keeps a negative type from being shifted with its sign.
    if ((uint32_t(itemType) >> 16) != 0x35) return false;
    for (QuestSystem* quest : m_accepted) {
        if (!quest->NeedsQuestItem(itemType)) continue;
        ShowTextBox(std::string(Text(1600019)) + "\n" + Text(1600020));
        return true;
    }
    return false;
}

// Stops at the first uncompleted quest that requires the item, accepted or not, and appends four
// lines: its name and three fixed texts. Whatever lines already held is kept.
bool QuestSystemManager::GetQuestItemInfoLines(int itemType, std::vector<std::string>& lines) const {
    if ((uint32_t(itemType) >> 16) != 0x35) return false;
    for (const auto& [id, record] : m_QuestInfoMap.GetQuests()) {
        if (!record->GetRequiredItems().count(itemType) || IsQuestCompleted(id)) continue;
        lines.push_back(record->GetName());
        lines.push_back(Text(1600019));
        lines.push_back(Text(1900108));
        lines.push_back(Text(1900109));
        return true;
    }
    return false;
}

// Only the latest kill update is remembered, so any other quest or position answers 0.
int QuestSystemManager::GetLastKillValue(int questId, int position) const {
    return m_lastKill.questId == questId && m_lastKill.position == position ? m_lastKill.count : 0;
}

void QuestSystemManager::ClearSubQuestNotes() {
    m_confirmedQuest = -1;
    for (bool& flag : m_confirmed) flag = false;
}

bool QuestSystemManager::WasSubQuestConfirmed(int questId, int position) const {
    // The range test comes first, so m_confirmed is never read outside its five slots.
    return position >= 0 && position < 5 && m_confirmedQuest == questId && m_confirmed[position];
}

// ---- windows ----

namespace {

// The summary windows follow the quest lists while either form is open.
void RefreshQuestSummary() {
    // The message goes to the max window's id even when only the min form is open.
    if (screens::IsWindowOpen(screens::kQuestAlarmMaxWindow) || screens::IsWindowOpen(screens::kQuestAlarmMinWindow))
        screens::TellWindow(screens::kQuestAlarmMaxWindow, screens::kQuestsChanged);
}

}  // namespace

namespace {

bool QuestHasClock(const QuestSystem& quest) {
    const CQuestInfo* record = quest.GetRecord();
    return quest.IsTimedRanking() || (record && record->GetTimeLimit() > 0);
}

}  // namespace

// Each quest adds two entries, name and then time, so the result has an even length and entry 2n
// is a name.
std::vector<std::string> QuestSystemManager::TimedQuestLines() const {
    std::vector<std::string> lines;
    for (const QuestSystem* quest : m_accepted) {
        if (!QuestHasClock(*quest) || m_clearedTimedQuests.count(quest)) continue;
        std::string text;
        GetQuestName(quest->GetRecord(), text);
        lines.push_back(text);
        quest->GetTimeText(text);
        lines.push_back(text);
    }
    return lines;
}

// Marks only the quests accepted now; a timed quest accepted later is listed as usual.
void QuestSystemManager::ClearTimedQuestList() {
    for (const QuestSystem* quest : m_accepted)
        if (QuestHasClock(*quest)) m_clearedTimedQuests.insert(quest);
}

namespace {
NpcQuestDialogAsk g_dialogAsk;
}  // namespace

void AskNpcQuestDialog(const NpcQuestDialogAsk& ask) {
    // Stored before the window is told, so a handler that calls AskedNpcQuestDialog finds the new
    // request. The copy holds the quest and objective as plain pointers and does not keep them
    // alive.
    g_dialogAsk = ask;
    if (!screens::TellWindow(screens::kNpcQuestWindow, screens::kNpcQuestDialogAsked))
        NuvorException(10, "Invalid Quest Window ID!", "no function info", ask.module, 0);
}

const NpcQuestDialogAsk& AskedNpcQuestDialog() { return g_dialogAsk; }

void RefreshQuestTimerWindows(bool full) {
    const int change = full ? screens::kQuestsChanged : screens::kQuestTimesTicked;
    for (int window : {screens::kQuestWindow, screens::kQuestTimerWindow})
        if (screens::IsWindowOpen(window)) screens::TellWindow(window, change);
}

void QuestSystemManager::RefreshQuestWindows() { RefreshQuestTracker(); }

void QuestSystemManager::RefreshQuestWindowsEx(bool all) {
    // With all set, the alarm list and summary are refreshed and the information window is left
    // alone; otherwise the information window is told, provided the alarm list is open too, and
    // then the summary.
    if (all) {
        RefreshQuestTracker();
        return;
    }
    // The information window renews the quest it shows (its objectives moved on).
    if (screens::IsWindowOpen(screens::kQuestAlarmListWindow) && screens::IsWindowOpen(screens::kQuestInfosWindow))
        screens::TellWindow(screens::kQuestInfosWindow, screens::kQuestsChanged);
    RefreshQuestSummary();
}

void QuestSystemManager::RefreshQuestTracker() {
    if (screens::IsWindowOpen(screens::kQuestAlarmListWindow))
        screens::TellWindow(screens::kQuestAlarmListWindow, screens::kQuestsChanged);
    // Level changes and skill effects move the followed quests' lines too.
    RefreshQuestSummary();
}

void QuestSystemManager::ShowCenterText(const char* text) {
    if (text) screens::ShowQuestText(text);
}

void QuestSystemManager::ShowCenterTextString(const std::string& text) {
    char buffer[260];
    // The buffer limits the text to 259 bytes plus the terminator, so a 300-byte string loses its
    // last 41.
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    ShowCenterText(buffer);
}
