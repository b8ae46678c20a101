// Timed ranking quests (content switch 73): event notices, the ranking list and the schedule texts.
#include "quest/QuestSystemManager.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "quest/QuestHelpers.h"
#include "quest/QuestSystem.h"
#include "tables/TextMgr.h"
#include "utility/LittleEndian.h"
#include "tables/TextIds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using questkit::Text;
using questkit::ContentOn;

// Types 1 to 8 pick the texts 600016 to 600023, so type 6 adds text 600021. Another type still
// shows the quest's name alone. An event for a quest that has no record or does not pass
// CanAcceptQuest shows nothing.
void QuestSystemManager::OnTimedQuestEvent(int questId, int type) {
    const CQuestInfo* record = m_QuestInfoMap.Find(questId);
    if (!ContentOn(73) || !record || !CanAcceptQuest(record)) return;
    std::string text = record->GetName() + " ";
    if (type >= 1 && type <= 8) text += Text(600015 + type);
    // Type 6 sets the quest's clock going: TickTimedRanking leaves the remaining seconds alone
    // until this flag is on.
    if (type == 6)
        if (QuestSystem* quest = FindAcceptedQuest(questId)) quest->SetRankingTimerRunning(true);
    if (type == 8)
        if (QuestSystem* quest = FindAcceptedQuest(questId)) RequestGiveUpQuest(quest);
    ShowCenterTextString(text);
    screens::PostLine(text, 12);
    // -1 stands for no dialog file: types 4, 5 and 7 post only the short text, while 1 to 3 share
    // dialog 0.
    int dialog = -1;
    if (type >= 1 && type <= 3) dialog = 0;
    else if (type == 6) dialog = 1;
    else if (type == 8) dialog = 2;
    std::string lines;
    if (dialog >= 0 && LoadDialogFile(record->GetEventDialogName(dialog), lines)) screens::PostLine(lines, 12);
}

void QuestSystemManager::RequestRankingList(int questId) {
    if (!ContentOn(73) || questId == -1) return;
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return;
    // The list is asked for twice, mode 1 before mode 0. OnRankingList finds the mode again in the
    // answer and picks the heading by it.
    for (int mode : {1, 0}) {
        uint8_t block[8];
        // Both numbers go out lowest byte first, the order le::I32 reads back. Quest 300 (0x12C)
        // becomes 2C 01 00 00.
        for (int i = 0; i < 4; ++i) {
            block[i] = uint8_t(uint32_t(questId) >> (8 * i));
            block[4 + i] = uint8_t(uint32_t(mode) >> (8 * i));
        }
        core->SendProtocol(kQuestRankingOpcode, block, g_NullNuvorID2);
    }
}

namespace {
NpcQuestRankingRows g_ranking;
}  // namespace

// Hands out the shared list itself, not a copy; the next OnRankingList replaces the rows behind
// the reference.
const NpcQuestRankingRows& NpcQuestRanking() { return g_ranking; }

// The header holds the quest id at byte 1, the mode at 5 and the row count at 9. Each row of 41
// bytes holds a name at byte 4 and a time in seconds at 37.
void QuestSystemManager::OnRankingList(const uint8_t* body, size_t size) {
    constexpr size_t kHeader = 13, kRow = 41, kRows = 10;
    // The size test has to come before the subtraction below: the type is unsigned, so a body
    // shorter than the header would wrap round to a huge number of rows.
    if (!ContentOn(73) || !body || size < kHeader) return;
    const CQuestInfo* record = m_QuestInfoMap.Find(le::I32(body + 1));
    if (!record) return;
    const int mode = le::I32(body + 5);
    // The count is the server's: never more rows than the answer has room for, or than it carries.
    const size_t carried = (size - kHeader) / kRow;
    // A body of 95 bytes carries (95 - 13) / 41 = 2 rows, so a count of 10 is cut to 2. A negative
    // count becomes 0.
    const int32_t count = std::clamp<int32_t>(le::I32(body + 9), 0, int32_t(std::min(kRows, carried)));
    std::vector<std::string> rows;
    // Row 0 is the heading and is there even when no ranks follow, so the list has one row more
    // than the count.
    rows.push_back(record->GetName() + " " + Text(mode == 1 ? 600014 : 600015));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* row = body + kHeader + size_t(i) * kRow;
        // The name field ends at 4 + 33 = 37, where the time starts. The bound keeps a name that
        // fills its field without a terminator from running into it.
        const std::string name(reinterpret_cast<const char*>(row + 4), strnlen(reinterpret_cast<const char*>(row + 4), 33));
        std::string time;
        FormatHoursMinutesSeconds(le::I32(row + 37), time);
        char line[256];
        // The place shown is the row's position in the answer, counted from 1. A line too long for
        // the buffer is cut.
        std::snprintf(line, sizeof line, "%-2d%s %s %s", i + 1, Text(600000), time.c_str(), name.c_str());
        rows.push_back(line);
    }
    // The new rows must be stored before the window is told, since it may read the list as soon as
    // it hears of the change.
    g_ranking.rows = std::move(rows);
    g_ranking.laidOut = ContentOn(122);
    screens::TellWindow(screens::kNpcQuestWindow, screens::kQuestRankingRowsChanged);
}

// The position in this list is the menu index: GetNpcRankingQuestNames shows the names in this
// order and OpenRankingQuest looks the index up in it, so both must keep using this method.
std::vector<int> QuestSystemManager::NpcRankingQuests(int npcType) const {
    std::vector<int> ids;
    const std::vector<int32_t>* listed = m_QuestInfoMap.FindNpcQuests(npcType);
    if (!listed) return ids;
    for (int32_t id : *listed) {
        const CQuestInfo* record = m_QuestInfoMap.Find(id);
        // Ids without a record are dropped here, which is why the sort below and
        // GetNpcRankingQuestNames can use the result of Find without a null test.
        if (record && record->IsTimedRanking()) ids.push_back(id);
    }
    // Quests of equal level keep the order of the NPC's list, so the same index means the same
    // quest from one call to the next.
    std::stable_sort(ids.begin(), ids.end(), [this](int a, int b) {
        return m_QuestInfoMap.Find(a)->GetQuestLevel() < m_QuestInfoMap.Find(b)->GetQuestLevel();
    });
    return ids;
}

void QuestSystemManager::OpenRankingQuest(int npcType, int index) {
    if (!ContentOn(73) || !m_QuestInfoMap.FindNpcQuests(npcType)) return;
    const std::vector<int> ids = NpcRankingQuests(npcType);
    // The menu offers only listed quests; an index beyond the list opens nothing.
    if (index < 0 || size_t(index) >= ids.size()) return;
    if (!screens::WindowExists(screens::kNpcQuestWindow)) {
        NuvorException(10, "Invalid Quest Window ID!", "no function info", "quest/QuestSystemManager", 0);
        return;
    }
    NpcQuestDialogAsk ask;
    ask.dialog = 143;
    // With switch 122 on, the ask goes out with setQuest off; no quest is named in it either way.
    ask.setQuest = !ContentOn(122);
    ask.npcType = npcType;
    ask.needsDialog = false;
    ask.module = "quest/QuestSystemManager";
    AskNpcQuestDialog(ask);
    // The dialog is asked for first; its rows come later, when OnRankingList handles the answer.
    RequestRankingList(ids[size_t(index)]);
}

// Names are added behind whatever the caller's list already holds, unlike GetScheduleLines, which
// empties its list first.
void QuestSystemManager::GetNpcRankingQuestNames(int npcType, std::vector<std::string>& names) const {
    if (!ContentOn(73)) return;
    for (int id : NpcRankingQuests(npcType)) names.push_back(m_QuestInfoMap.Find(id)->GetName());
}

void QuestSystemManager::GetScheduleLines(const CQuestInfo* record, std::vector<std::string>& lines) const {
    lines.clear();
    if (!ContentOn(73) || !record || !record->IsTimedRanking()) return;
    const uint8_t* days = record->GetDayFlags();
    std::string line = std::string(Text(600004)) + ": ";
    // A day counts only when its flag is exactly 1. All seven set give the single text 600012
    // instead of seven names.
    if (std::all_of(days, days + 7, [](uint8_t d) { return d == 1; })) {
        line += Text(600012);
    } else {
        bool first = true;
        for (int d = 0; d < 7; ++d) {
            if (days[d] != 1) continue;
            if (!first) line += ",";
            // Days 0 to 6 use the texts 600005 to 600011. Flags on days 0 and 2 give 600005 and
            // 600007 with a comma between.
            line += Text(600005 + d);
            first = false;
        }
    }
    lines.push_back(line);
    GetStartTimeText(record, line);
    lines.push_back(line);
    GetEndTimeText(record, line);
    lines.push_back(line);
    GetDurationText(record, line);
    lines.push_back(line);
}

void QuestSystemManager::GetStartTimeText(const CQuestInfo* record, std::string& out) const {
    char line[128];
    std::snprintf(line, sizeof line, "%s: %d%s %d%s", Text(600001), record->GetStartHour(), Text(texts::kHours),
                  record->GetStartMinute(), Text(texts::kMinutes));
    out = line;
}

// The end is the start plus the duration in minutes. A start of 23:40 and 95 minutes give minute
// 40 + 35 = 75, so 15 with a carry, and hour 23 + 1 + 1 = 25, so 1: the text shows 1 and 15.
void QuestSystemManager::GetEndTimeText(const CQuestInfo* record, std::string& out) const {
    const int duration = record->GetDuration();
    int minute = record->GetStartMinute() + duration % 60, carry = 0;
    if (minute >= 60) {
        minute -= 60;
        carry = 1;
    }
    int hour = record->GetStartHour() + duration / 60 + carry;
    // One day is taken off at most, so the result is an hour of the day as long as the sum stays
    // below 48.
    if (hour >= 24) hour -= 24;
    char line[128];
    std::snprintf(line, sizeof line, "%s: %d%s %d%s", Text(600002), hour, Text(texts::kHours), minute, Text(texts::kMinutes));
    out = line;
}

// Shows the ranking time limit, the one Reset loads into the quest's clock, and not the duration
// that GetEndTimeText adds to the start.
void QuestSystemManager::GetDurationText(const CQuestInfo* record, std::string& out) const {
    char line[128];
    std::snprintf(line, sizeof line, "%s: %d%s", Text(600003), record->GetRankingTimeLimit(), Text(texts::kMinutes));
    out = line;
}

void QuestSystemManager::GetRankingRewardLines(const CQuestInfo* record, std::vector<std::string>& lines) {
    if (!ContentOn(73) || !record || !record->IsTimedRanking()) return;
    CItemScriptManager* scripts = GetItemScriptManager();
    for (const auto& [rank, reward] : record->GetRankingRewards()) {
        char line[512];
        int n = std::snprintf(line, sizeof line, "%-2d%s: %d %s, %s: %d", rank, Text(600000), reward.shownValue,
                              Text(texts::kMoneyUnit), Text(1100004), reward.experience);
        // An item id of -1 means the rank gives no item. Its line then ends after the experience,
        // as it does when the item has no script.
        const CItemScript* script =
            reward.item.itemId != -1 && scripts ? scripts->Find(reward.item.itemId) : nullptr;
        // snprintf returns the length it wanted, which can exceed the buffer. The item part is
        // added only if the first part fitted, so that the start and the space left stay inside
        // the line.
        if (script && n > 0 && size_t(n) < sizeof line)
            std::snprintf(line + n, sizeof line - size_t(n), ", %s : %d %s", script->displayName.c_str(),
                          int(uint16_t(reward.item.count)), Text(1100003));
        lines.push_back(line);
    }
}
