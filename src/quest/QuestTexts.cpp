// The quest texts the windows show, the quest dialog files and the multi-line text box.
#include "quest/QuestSystemManager.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "utility/ServiceTagOptions.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "platform/FileSystem.h"
#include "quest/QuestSystem.h"
#include "quest/SubQuestSystem.h"
#include "tables/ExpTable.h"
#include "tables/TextMgr.h"
#include "Text/FontClass.h"
#include "quest/QuestHelpers.h"
#include "utility/ScreenPort.h"
#include "tables/TextIds.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>

using questkit::Text;
using questkit::ContentOn;

namespace {

// An entity's own script gives the name, with KoreanName preferred and Name as the fallback. An
// empty result means that the manager or the script is missing; GetObjectiveRows takes it as "no
// such entity", and GetGiverNpcText then shows the bare label.
std::string EntityName(int typeWord) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(uint32_t(typeWord)) : nullptr;
    if (!script) return std::string();
    return script->KoreanName.empty() ? script->Name : script->KoreanName;
}

// Returns null both when there is no script manager and when the item is unknown, so callers need
// a single check.
const CItemScript* ItemScript(int itemType) {
    CItemScriptManager* scripts = GetItemScriptManager();
    return scripts ? scripts->Find(itemType) : nullptr;
}

// Dialog files are named by the quest file: a bare file name, never a path.
bool IsBareName(const std::string& name) {
    // Refuses both slash kinds, the drive colon and any "..", so a name joined to a folder under
    // m_root stays in that folder. The test is wide: "a..b.txt" is refused too, although it leaves
    // no folder.
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}


// The default spacing of 2 goes to ordinary rows; the reward rows of the journal pass 1 to sit
// closer together.
void AddRow(QuestTextRows& rows, const std::string& text, int style, int spacing = 2) {
    rows.push_back({text, style, spacing});
}

}  // namespace

// ---- dialog files ----

bool QuestSystemManager::LoadDialogFile(const std::string& name, std::string& out) const {
    out.clear();
    // An empty or path-like name fails here with out already cleared, so a caller never sees the
    // text of an earlier load.
    if (name.empty() || !IsBareName(name)) return false;
    ServiceTagOptions* options = GetServiceTagOptions();
    // Option 3 only decides which source is tried first, and the other one is the fallback. With
    // the option off the packed file wins; with it on, or with no options object, the plain file
    // wins. The fallback runs only when the first source can't be opened: a file that opens but
    // yields an empty text counts as loaded.
    if (options && !options->IsOptionOn(3)) return LoadPackedDialogFile(name, out) || LoadPlainDialogFile(name, out);
    return LoadPlainDialogFile(name, out) || LoadPackedDialogFile(name, out);
}

bool QuestSystemManager::LoadPackedDialogFile(const std::string& name, std::string& out) const {
    out.clear();
    // The check is repeated in both loaders because each builds a path from the name on its own.
    if (!IsBareName(name)) return false;
    EngineMemoryFile file;
    if (!file.Open((m_root + "\\bitmaps\\interface4\\QuestDialog\\" + name).c_str())) return false;
    // The dialog buffer holds 2047 bytes of text: a larger file gives an empty text.
    const int32_t size = file.m_BufSize;
    if (size > 0 && size < 2048) {
        // The zero fill supplies the terminator: at most 2047 bytes are read, so the last byte
        // stays 0 and the assignment to out ends there. It also ends at an earlier zero byte in
        // the file.
        char buffer[2048] = {};
        if (file.Read(buffer, size)) out = buffer;
    }
    file.Close();
    return true;
}

// Joins the lines read by LoadPlainDialogLines into one running text, so the line ends of the file
// don't survive. An existing file without any text returns true with an empty out.
bool QuestSystemManager::LoadPlainDialogFile(const std::string& name, std::string& out) const {
    out.clear();
    std::vector<std::string> lines;
    if (!LoadPlainDialogLines(name, lines)) return false;
    // The lines are sentences of one text: a blank between two that do not bring one of their own.
    for (const std::string& line : lines) {
        // Example: "Go" and "north" become "Go north", while "Go " and "north" are joined as they
        // are. Empty lines add nothing, so "Go", "", "north" also gives "Go north". The casts to
        // uint8_t matter for text outside ASCII: std::isspace is undefined for negative char
        // values.
        if (!out.empty() && !line.empty() && !std::isspace(uint8_t(out.back())) && !std::isspace(uint8_t(line.front())))
            out += ' ';
        out += line;
    }
    return true;
}

bool QuestSystemManager::LoadPlainDialogLines(const std::string& name, std::vector<std::string>& lines) const {
    lines.clear();
    if (!IsBareName(name)) return false;
    // Opened in binary, so the loop sees the raw bytes and treats CR LF alike on every platform.
    FILE* file = plat::OpenFile(m_root + "\\QuestDialog\\" + name, "rb");
    if (!file) return false;
    std::string line;
    // True while bytes have been read since the last line end. It tells a last line without
    // newline from a file that ends cleanly: "a\nb" gives two lines, "a\n" gives one, and "a\n\n"
    // gives "a" and an empty line.
    bool open = false;
    // Kept as int so that EOF stays distinct from a byte of value 255.
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        open = true;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
        } else if (c == '\r') {
            // A text stream turns CR LF into a line end and keeps a lone CR as it stands.
            const int next = std::fgetc(file);
            if (next == '\n') {
                lines.push_back(line);
                line.clear();
                open = false;
            } else {
                line += '\r';
                // The byte after a lone CR is put back because it may itself end the line: in CR
                // CR LF the first CR stays in the text and the remaining pair closes the line.
                if (next != EOF) std::ungetc(next, file);
            }
        } else {
            line += char(c);
        }
    }
    // A last line without its newline still counts.
    if (open) lines.push_back(line);
    std::fclose(file);
    return true;
}

// The index selects one of the record's dialog names. A missing record, a missing dialog and an
// unreadable file all give false and an empty text.
bool QuestSystemManager::LoadQuestDialog(const CQuestInfo* record, int index, std::string& out) const {
    out.clear();
    if (!record || !record->HasDialog(index)) return false;
    return LoadDialogFile(record->GetDialogName(index), out);
}

// The quest's current state serves as the dialog index, so the text changes as the quest moves on.
// A null m_record is caught by LoadQuestDialog.
bool QuestSystem::LoadDialogText(std::string& out) const {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    out.clear();
    return quests && quests->LoadQuestDialog(m_record, m_state, out);
}

// ---- text boxes ----

void QuestSystemManager::SplitLines(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    // Adds the text after the last newline. A closing newline opens no extra line: "a\nb\n" gives
    // "a" and "b". Empty input still gives one empty line, so the result always has at least one
    // element, which ShowTextBox relies on when it takes lines[0].
    if (from < text.size() || out.empty()) out.push_back(text.substr(from));
}

void QuestSystemManager::ShowTextBox(const std::string& text) {
    if (text.empty()) return;
    std::vector<std::string> lines;
    SplitLines(text, lines);
    const CPlayer* player = g_pPlayerEntity;
    screens::Box box;
    box.kind = 25;
    // The box is tied to the player by type word and key id; without a player both owners are 0
    // and the box is still shown.
    box.owner1 = player ? int(player->GetTypeWord()) : 0;
    box.owner2 = player ? int(player->key.id) : 0;
    // The box takes its first line apart from the rest, so a text of one line leaves moreLines
    // empty.
    box.text = lines[0];
    box.moreLines.assign(lines.begin() + 1, lines.end());
    box.timeout = 60.0f;
    box.place = screens::BoxPlace::AboveCentre;
    screens::ShowBox(box);
}

// ---- short texts ----

void QuestSystemManager::GetQuestName(const CQuestInfo* record, std::string& out) const {
    out = record ? record->GetName() : std::string();
}

void QuestSystem::GetName(std::string& out) const {
    // The record's own manager names it: achievements carry their tags.
    if (GetKind() == 2)
        if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) return achievements->GetQuestName(m_record, out, -1);
    // Also reached by kind 2 when there is no achievement manager. The record's plain name is the
    // last resort, and without a record the name is empty.
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->GetQuestName(m_record, out);
    else out = m_record ? m_record->GetName() : std::string();
}

std::string QuestSystemManager::GetStandingName(int standingId) { return GetLineKindName(standingId); }

// Builds the name, then the two levels in brackets, then one piece for each standing rule. The
// name is added outside the fixed buffer, so a long one isn't cut; only the bracket part is
// limited to 255 characters.
void QuestSystemManager::GetQuestTitleText(const CQuestInfo* record, std::string& out) const {
    out.clear();
    if (!record) return;
    out = record->GetName();
    char part[256];
    std::snprintf(part, sizeof part, " (%s %d, %s %d)", Text(1600017), record->GetRequiredLevel(), Text(1600018),
                  record->GetQuestLevel());
    out += part;
    CTextMgr* texts = CTextMgr::GetInstance();
    for (const QuestRequirement& rule : record->GetStandingRules()) {
        // Only rules of kind 15 and 16 that name a standing are shown. Each kind has its own text,
        // 6540 for 15 and 6541 for 16, filled with the standing's name and the lower and upper
        // bounds.
        if (rule.subject == 0 || (rule.kind != 15 && rule.kind != 16) || !texts) continue;
        char formatted[512] = {};
        texts->FormatText(rule.kind == 15 ? 6540 : 6541, formatted, sizeof formatted, "%s,%d,%d",
                          GetStandingName(rule.subject).c_str(), rule.lower, rule.upper);
        out += formatted;
    }
}

// A missing record or a reward of zero or less leaves out empty, which GetRewardLines reads as "no
// line". The other reward texts built here keep the same rule.
void QuestSystemManager::GetMoneyRewardText(const CQuestInfo* record, std::string& out) const {
    out.clear();
    if (!record || record->GetMoneyReward() <= 0) return;
    char line[256];
    std::snprintf(line, sizeof line, "%s : %" PRIu64 " %s", Text(texts::kMoneyUnit), uint64_t(record->GetMoneyReward()), Text(texts::kMoneyUnit));
    out = line;
}

void QuestSystemManager::GetExperienceRewardText(const CQuestInfo* record, std::string& out) const {
    out.clear();
    const int64_t exp = record ? record->GetExpReward() : 0;
    if (exp <= 0) return;
    const CPlayer* player = g_pPlayerEntity;
    const CharacterStatusRecord* status = player ? const_cast<CPlayer*>(player)->GetStatus() : nullptr;
    // Both level counters are added into one running level, which ExperienceLine splits again at
    // 115. Without a status record the player's own level is used, and without a player level 1.
    const int level = status ? status->level + status->conquerorLevel : (player ? player->GetLevel() : 1);
    int64_t low = 0, high = 0;
    if (m_expTable) {
        // The table holds running totals, so the span of a level is its total less that of the
        // level before. Level 1 has no predecessor and keeps low at 0. Example: totals of 1000 and
        // 3000 give a span of 2000, and a reward of 500 is shown as 25.00%.
        if (level >= 2)
            if (const CExpLevelInfo* info = m_expTable->GetLevelInfo(level - 1)) low = info->playerExp;
        if (const CExpLevelInfo* info = m_expTable->GetLevelInfo(level)) high = info->playerExp;
    }
    out = questkit::ExperienceLine(exp, level, high - low);
}

std::string questkit::ExperienceLine(int64_t exp, int level, int64_t span) {
    // No span between the two levels: the share is shown as 0.
    const double percent = span != 0 ? double(exp) * 100.0 / double(span) : 0.0;
    std::string amount;
    FontClass::FormatNumber(amount, exp);
    char line[256];
    // Up to 115 the level is shown as it is; above that a different label is used and counting
    // restarts. A summed level of 118 is shown as 3, and 116 as 1.
    if (level < 116)
        std::snprintf(line, sizeof line, "%s : %s (%.2f%% %s %d)", Text(1100004), amount.c_str(), percent, Text(11015), level);
    else
        std::snprintf(line, sizeof line, "%s : %s (%.2f%% %s %d)", Text(1100004), amount.c_str(), percent, Text(1500323),
                      level - 115);
    return line;
}

void QuestSystemManager::GetExtraRewardText(const CQuestInfo* record, std::string& out) const {
    out.clear();
    if (!record || record->GetExtraRewardValue() <= 0) return;
    char line[64];
    std::snprintf(line, sizeof line, "%s: %d %s", Text(1400035), record->GetExtraRewardValue(), Text(texts::kMoneyUnit));
    out = line;
}

// Drops the seconds and doesn't wrap the hours at a day: 3725 seconds give 01 and 02, 90000
// seconds give 25 and 00.
void QuestSystemManager::FormatHoursMinutes(int seconds, std::string& out) {
    char line[128];
    std::snprintf(line, sizeof line, "%02d%s %02d%s", seconds / 3600, Text(518), (seconds % 3600) / 60, Text(texts::kMinutes));
    out = line;
}

void QuestSystemManager::FormatHoursMinutesSeconds(int seconds, std::string& out) { FormatRemainingTime(seconds, out); }

void QuestSystemManager::GetTimeLimitText(const CQuestInfo* record, std::string& out) const {
    // The label is written first and stays even when there is no record or no limit, so the window
    // keeps its row.
    out = std::string(Text(1600016)) + " ";
    if (!record) return;
    std::string part;
    // The first matching source wins: the ranking limit when content 73 is on, then the quest's
    // own limit, then the limits of its sub quests. The records hold minutes while the formatters
    // take seconds, hence the factor 60: a ranking limit of 90 becomes 5400 seconds and is shown
    // as 01 and 30.
    if (ContentOn(73) && record->IsTimedRanking()) {
        FormatHoursMinutes(record->GetRankingTimeLimit() * 60, part);
        out += part;
    } else if (record->GetTimeLimit() >= 1) {
        FormatHoursMinutesSeconds(record->GetTimeLimit() * 60, part);
        out += part;
    } else {
        for (int i = 0; i < record->GetSubQuestCount(); ++i) {
            const SubQuestData* sub = record->GetSubQuest(i);
            if (!sub || sub->GetTimeLimit() <= 0) continue;
            FormatHoursMinutesSeconds(sub->GetTimeLimit() * 60, part);
            out += part;
        }
    }
}

// The running counterpart of GetTimeLimitText: it shows the time left instead of the full limit. A
// timed ranking is shown without seconds. With nothing running, only the label remains.
void QuestSystem::GetTimeText(std::string& out) const {
    out = std::string(Text(1600003)) + " ";
    std::string part;
    if (IsTimedRanking()) {
        QuestSystemManager::FormatHoursMinutes(m_remainingSeconds, part);
    } else if (m_record && m_record->GetTimeLimit() > 0) {
        QuestSystemManager::FormatHoursMinutesSeconds(m_remainingSeconds, part);
    } else {
        const SubQuestSystem* last = nullptr;
        // No early exit: with several timed objectives running, the last one in list order
        // supplies the time.
        for (const auto& objective : m_objectives)
            if (!objective->IsComplete() && objective->IsActive() && objective->HasTimeLimit()) last = objective.get();
        if (last) QuestSystemManager::FormatHoursMinutesSeconds(last->GetRemainingSeconds(), part);
    }
    out += part;
}

void QuestSystemManager::GetSubQuestTexts(const CQuestInfo* record, std::vector<std::string>& lines) const {
    lines.clear();
    if (!record) return;
    for (int i = 0; i < record->GetSubQuestCount(); ++i)
        if (const SubQuestData* sub = record->GetSubQuest(i)) lines.push_back(sub->GetText());
}

// Appends without clearing, since GetRewardLines calls it with the other reward lines already in
// place. A caller with a used vector must clear it first.
void QuestSystemManager::GetRewardItemLines(const CQuestInfo* record, std::vector<std::string>& lines) const {
    if (!record) return;
    for (const QuestRewardItem& item : record->GetRewardItems()) {
        const CItemScript* script = ItemScript(item.itemId);
        // An item without a script has no name to show and is left out.
        if (!script) continue;
        char line[256];
        // The count is printed as an unsigned 16-bit number, so a stored -1 would read 65535.
        std::snprintf(line, sizeof line, "%s : %d %s", script->displayName.c_str(), int(uint16_t(item.count)),
                      Text(1100003));
        lines.push_back(line);
    }
}

void QuestSystemManager::GetRewardHeaderText(const CQuestInfo* record, std::string& out) const {
    ::GetRewardHeaderText(record, out);
}

void QuestSystemManager::GetSpecialRewardText(const CQuestInfo* record, std::string& out) const {
    ::GetSpecialRewardText(record, out);
}

void QuestSystemManager::GetRewardLines(const CQuestInfo* record, std::vector<std::string>& lines,
                                        bool withItems) const {
    lines.clear();
    std::string text;
    // The loop fixes the order: header, money, experience, special reward. Parts that come back
    // empty are dropped, so no blank rows appear.
    for (int part = 0; part < 4; ++part) {
        switch (part) {
            case 0: GetRewardHeaderText(record, text); break;
            case 1: GetMoneyRewardText(record, text); break;
            case 2: GetExperienceRewardText(record, text); break;
            default: GetSpecialRewardText(record, text); break;
        }
        if (!text.empty()) lines.push_back(text);
    }
    // Ranking lines are collected in a vector of their own, so the lines gathered so far stay
    // whole whatever the call does to its argument. Items follow last, and only on request.
    std::vector<std::string> more;
    GetRankingRewardLines(record, more);
    lines.insert(lines.end(), more.begin(), more.end());
    if (withItems) GetRewardItemLines(record, lines);
}

void QuestSystemManager::GetRaceClassText(const CQuestInfo* record, std::string& out) const { GetRaceLimitText(record, out); }

void QuestSystemManager::GetGiverNpcText(const CQuestInfo* record, std::string& out) const {
    out = std::string(Text(1600002)) + " " + (record ? EntityName(record->GetNpcId()) : std::string());
}

// ---- window fillers ----

void QuestSystem::GetObjectiveRows(std::vector<QuestObjectiveRow>& rows) const {
    // The rows are rebuilt from scratch on each call, one for each objective and in the same
    // order, active or not.
    rows.clear();
    for (const auto& objective : m_objectives) {
        QuestObjectiveRow row;
        row.complete = objective->IsComplete() ? 1 : 0;
        row.type = objective->GetType();
        objective->GetProgressText(row.text);
        const SubQuestData* record = objective->GetRecord();
        // The objective's type decides where name and icon come from: 1 is an item, 2 a kill list,
        // 0 an entity. A row of another type, or one whose name lookup fails, still carries its
        // progress text and completion flag.
        if (row.type == 1) {
            row.iconKind = 11;
            if (const CItemScript* script = ItemScript(record->GetTargetId())) {
                row.id = record->GetTargetId();
                row.name = script->displayName;
            }
        } else if (row.type == 2) {
            row.iconKind = 4;
            auto* kill = dynamic_cast<const KillSubQuestData*>(record);
            // The first target stands for the whole kill list. The cast gives null for a record
            // that is no kill record, and the row then keeps only its icon kind.
            if (kill && !kill->GetTargetIds().empty()) {
                const int first = kill->GetTargetIds()[0];
                // This id, the largest 32-bit signed value, isn't looked up as an entity; its name
                // is the fixed text 19490.
                if (first == 2147483647) {
                    row.id = first;
                    row.name = Text(19490);
                } else {
                    row.id = first;
                    row.name = EntityName(first);
                }
            }
        } else if (row.type == 0) {
            const std::string name = EntityName(record->GetTargetId());
            // Unlike the other two types, the icon kind is set only once a name has been found.
            if (!name.empty()) {
                row.id = record->GetTargetId();
                row.iconKind = 5;
                row.name = name;
            }
        }
        if (row.complete) row.text += Text(1100007);
        rows.push_back(row);
    }
}

void QuestSystem::GetObjectiveTexts(std::vector<std::string>& lines, bool completed) const {
    lines.clear();
    for (const auto& objective : m_objectives) {
        // Objectives that aren't active appear in neither list, so the completed and the open
        // texts together can be fewer than the rows of GetObjectiveRows.
        if (!objective->IsActive() || objective->IsComplete() != completed) continue;
        std::string text;
        objective->GetProgressText(text);
        if (completed) text += Text(1100007);
        lines.push_back(text);
    }
}

void QuestSystem::FillInfoBox(std::vector<screens::InfoLine>& box) const {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    // Only quests of kind 1 are described; for others the box is left untouched. Lines are
    // appended, so the caller supplies an empty box.
    if (GetKind() != 1 || !quests) return;
    std::string text;
    quests->GetQuestTitleText(m_record, text);
    box.push_back({text, 13, true});
    // Rows holding a single blank serve as spacers between the blocks.
    box.push_back({" ", 13, false});
    std::vector<std::string> lines;
    quests->GetRewardLines(m_record, lines);
    for (const std::string& line : lines) box.push_back({line, 17, true});
    box.push_back({" ", 13, false});
    quests->GetRaceClassText(m_record, text);
    box.push_back({text, 13, true});
    quests->GetGiverNpcText(m_record, text);
    box.push_back({text, 13, true});
    box.push_back({" ", 13, false});
}

// Needs a quest and a player in the world. The optional position is passed on to the info text,
// whose place is otherwise given by the mouse.
bool QuestSystemManager::ShowQuestInfoBox(QuestSystem* quest, std::optional<std::pair<int, int>> movedTo) {
    if (!quest || !g_pPlayerEntity) return false;
    screens::InfoText text;
    text.place = screens::InfoText::Place::Mouse;
    text.movedTo = movedTo;
    quest->FillInfoBox(text.lines);
    return screens::ShowInfoText(text);
}

// The result tells whether a preview quest exists for the id, not whether the box was shown.
bool QuestSystemManager::ShowQuestInfo(int questId, int x, int y) {
    QuestSystem* quest = GetPreviewQuest(questId);
    if (!quest) return false;
    ShowQuestInfoBox(quest, std::pair(x, y));
    return true;
}

// Lays out the journal page of a running quest: title, schedule and rewards first, then time,
// conditions, objectives and dialog. On an early return headerRows isn't written, so the caller
// has to initialise it.
void QuestSystem::FillJournal(QuestTextRows& box, size_t& headerRows) const {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (GetKind() != 1 || !quests) return;
    std::string text;
    std::vector<std::string> lines;
    quests->GetQuestTitleText(m_record, text);
    AddRow(box, text, 13);
    AddRow(box, " ", 13);
    quests->GetScheduleLines(m_record, lines);
    for (const std::string& line : lines) AddRow(box, line, 13);
    AddRow(box, " ", 13);
    quests->GetRewardLines(m_record, lines);
    for (const std::string& line : lines) AddRow(box, line, 17, 1);
    AddRow(box, " ", 13);
    // Marks where the upper block ends, counting from the start of box, which should therefore be
    // empty on entry. Without schedule lines and with two reward lines it is 6: the title, three
    // spacers and the two rewards.
    headerRows = box.size();
    GetTimeText(text);
    AddRow(box, text, 14);
    quests->GetExtraRewardText(m_record, text);
    // An empty extra reward adds no row, whereas the time and giver rows always have at least
    // their label.
    if (!text.empty()) AddRow(box, text, 13);
    quests->GetRaceClassText(m_record, text);
    AddRow(box, text, 13);
    quests->GetGiverNpcText(m_record, text);
    AddRow(box, text, 13);
    AddRow(box, " ", 13);
    // Completed objectives come first in style 17, open ones after them in style 13.
    // GetObjectiveTexts clears the vector, so it can serve both calls.
    GetObjectiveTexts(lines, true);
    for (const std::string& line : lines) AddRow(box, line, 17);
    GetObjectiveTexts(lines, false);
    for (const std::string& line : lines) AddRow(box, line, 13);
    AddRow(box, " ", 13);
    // Always uses dialog 1, unlike LoadDialogText, which follows the quest's state. If the file
    // can't be loaded, neither the text nor its spacer is added.
    if (m_record && m_record->HasDialog(1) && quests->LoadQuestDialog(m_record, 1, text)) {
        AddRow(box, text, 13);
        AddRow(box, " ", 13);
    }
}

// The same page for a quest known only by its record: the full time limit replaces the time left,
// and plain sub quest texts replace the progress lines. It has no schedule block and reports no
// header size. A layout change in FillJournal usually has to be made here as well.
void QuestSystemManager::FillAvailableQuestInfo(std::vector<QuestTextRow>& box, const CQuestInfo* record) const {
    if (!record) return;
    std::string text;
    std::vector<std::string> lines;
    GetQuestTitleText(record, text);
    AddRow(box, text, 13);
    AddRow(box, " ", 13);
    GetRewardLines(record, lines);
    for (const std::string& line : lines) AddRow(box, line, 17, 1);
    AddRow(box, " ", 13);
    GetTimeLimitText(record, text);
    AddRow(box, text, 14);
    GetExtraRewardText(record, text);
    if (!text.empty()) AddRow(box, text, 13);
    GetRaceClassText(record, text);
    AddRow(box, text, 13);
    GetGiverNpcText(record, text);
    AddRow(box, text, 13);
    AddRow(box, " ", 13);
    GetSubQuestTexts(record, lines);
    for (const std::string& line : lines) AddRow(box, line, 13);
    AddRow(box, " ", 13);
    if (record->HasDialog(1) && LoadQuestDialog(record, 1, text)) {
        AddRow(box, text, 13);
        AddRow(box, " ", 13);
    }
}
