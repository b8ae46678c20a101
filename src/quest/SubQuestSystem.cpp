/*
 * Turns game events into objective progress. Update stores a count, compares it with GetTarget and
 * calls Report once the count is reached; Report goes to the achievement manager for owner kind 2
 * and to the quest manager otherwise. Report leaves m_state alone: the confirmed state is set from
 * outside through SetState, so a further Update may report again until then. Condition objectives
 * (type 3) ignore the event value and read the player's items or the guild's points afresh. The
 * owner quest links the objectives: it answers for prerequisites and lets a hand-in mark its
 * sibling item conditions.
 */
#include "quest/SubQuestSystem.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Guild/GuildDataManager.h"
#include "app/state/ContentsManager.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "quest/QuestHelpers.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "tables/TextMgr.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>

using questkit::Text;
using questkit::ContentOn;

namespace {

constexpr const char* kSubQuestModule = "quest/SubQuestSystem";
// Condition kinds of type 3 records. For 101 the record's first value is the item type and its
// second the needed count; for 107 the first value is itself the needed amount.
constexpr int kHoldItems = 101, kGuildValue = 107;

// Without a player or slot manager the answer is 0, so an item condition simply falls short.
int HeldItems(int itemType) {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    return slots ? slots->CountItemsByType(uint32_t(itemType)) : 0;
}

// An unknown item type gives an empty name, which callers test so that they can leave the item out
// of their message.
std::string ItemName(int itemType) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(itemType) : nullptr;
    return script ? script->displayName : std::string();
}

// Progress texts go through the owner's manager: achievements to the achievement manager's line.
void CenterText(const std::string& text, int kind) {
    // Kind 2 returns even when there is no achievement manager, so its text does not end up on the
    // quest line.
    if (kind == 2) {
        if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->ShowCentreText(text);
        return;
    }
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) {
        quests->ShowCenterTextString(text);
        return;
    }
    // Reached just when no quest manager exists; the text then goes straight to the screen.
    screens::ShowQuestText(text);
}

void RefreshOwnerWindows(int kind, bool all) {
    if (kind != 1) return;
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->RefreshQuestWindowsEx(all);
}

// The guild value condition 107 compares with: the guild's points as the guild model keeps them.
bool GuildValue(int64_t& value) {
    // False means there is no guild data, which keeps that case apart from a guild with 0 points.
    GuildDataManager* guild = g_pGuildDataMgr;
    if (!guild) return false;
    value = guild->GetGuildPoints();
    return true;
}

}  // namespace

// A null owner gives kind 0, which Report handles like a quest because it singles out kind 2
// alone. A null record counts as a limit of -1, so no seconds are set.
SubQuestSystem::SubQuestSystem(QuestSystem* owner, const SubQuestData* record)
    : m_kind(owner ? owner->GetKind() : 0), m_record(record), m_owner(owner) {
    const int limit = record ? record->GetTimeLimit() : -1;
    m_remainingSeconds = limit > 0 && !(owner && owner->IsTimedRanking()) ? QuestLimitSeconds(limit) : 0;
}

bool SubQuestSystem::MatchTarget(int) { return false; }
bool SubQuestSystem::MatchTarget2(int) { return false; }

int SubQuestSystem::GetType() const { return m_record ? m_record->GetType() : -1; }
// 255 stands for no index here, and IsActive skips the same value in a prerequisite list.
uint8_t SubQuestSystem::GetIndex() const { return m_record ? m_record->GetIndex() : 255; }

bool SubQuestSystem::HasTimeLimit() const { return m_record && m_record->GetTimeLimit() > 0; }

// Each type keeps its target in a different record class or field, so the cast must match the
// type; a mismatch yields -1. Required counts are read as unsigned 16-bit numbers: a stored -1
// would become 65535.
int SubQuestSystem::GetTarget() const {
    if (!m_record) return -1;
    switch (m_record->GetType()) {
        case 1:
            if (auto* get = dynamic_cast<const GetSubQuestData*>(m_record)) return uint16_t(get->GetRequiredCount());
            return -1;
        case 2:
            if (auto* kill = dynamic_cast<const KillSubQuestData*>(m_record)) return uint16_t(kill->GetRequiredCount());
            return -1;
        case 7:
        case 10:
            if (auto* value = dynamic_cast<const ValueSubQuestData*>(m_record)) return value->GetValueA();
            return -1;
        case 9:
            if (auto* value = dynamic_cast<const ValueSubQuestData*>(m_record)) return value->GetValueB();
            return -1;
        case 8:
            if (auto* item = dynamic_cast<const ItemSubQuestData*>(m_record)) {
                const int sub = item->GetSubKind();
                if (sub == 0 || sub == 1) return item->GetValueC();
                // The order of these tests matters, since the range test below also covers these
                // subkinds. Subkind 5 takes value A here, subkind 4 falls through to value B, and
                // subkind 11 matches nothing and gives -1.
                if (sub == 3 || sub == 5 || sub == 6 || sub == 7) return item->GetValueA();
                if (sub >= 2 && sub <= 10) return item->GetValueB();
            }
            return -1;
        case 3:
            // The first value is the item type here, so the count has to come from the second.
            if (m_record->GetConditionKind() == kHoldItems) return m_record->GetConditionSecond();
            if (m_record->GetConditionKind() == kGuildValue) return m_record->GetConditionFirst();
            return -1;
        default: return -1;
    }
}

// An objective opens once its prerequisites are complete; an empty list, or one holding just 255
// entries, opens it at once. Without an owner nobody can answer for the prerequisites, so it stays
// inactive.
bool SubQuestSystem::IsActive() const {
    if (!m_record || !m_owner) return false;
    for (uint8_t index : m_record->GetPrerequisites())
        if (index != 255 && !m_owner->IsSubQuestCompleteByIndex(index)) return false;
    return true;
}

bool SubQuestSystem::IsComplete() const {
    // An item condition is worked out live instead of from m_state, so it can become incomplete
    // again when items leave the bag. The handed-in flag overrides that and keeps it complete
    // after a hand-in.
    if (m_record && m_record->GetType() == 3 && m_record->GetConditionKind() == kHoldItems)
        return m_handedIn || IsItemConditionMet();
    return Done();
}

void SubQuestSystem::SetElapsedTime(int seconds) {
    if (!HasTimeLimit()) return;
    const int left = QuestLimitSeconds(m_record->GetTimeLimit(), seconds);
    // The remaining time can be lowered but not raised: with 100 seconds left, a result of 120 is
    // ignored and one of 80 is taken.
    if (left < m_remainingSeconds) m_remainingSeconds = left;
}

// Each call on an active objective takes one second off, and the failure comes on the call after
// the one that reaches 0. Starting from 2, the calls leave 1 (true), 0 (true), then set kFailed
// and return false.
bool SubQuestSystem::TickTimeLimit() {
    if (!HasTimeLimit() || !IsActive()) return false;
    if (m_remainingSeconds > 0) {
        --m_remainingSeconds;
        return true;
    }
    m_remainingSeconds = 0;
    m_state = kFailed;
    return false;
}

void SubQuestSystem::Report() {
    if (!m_record) return;
    if (m_kind == 2) {
        AchieveSystemManager* achievements = AchieveSystemManager::GetInstance();
        if (!achievements) return;
        // Confirmed before: completed here again without a report.
        if (m_state == kConfirmed && m_owner) achievements->CompleteSubQuest(m_record->GetQuestId(), m_record->GetIndex());
        else achievements->QueueSubQuestCompletion(m_record);
        return;
    }
    // Owner kinds other than 2 all arrive here, including the 0 of an objective without owner.
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests) return;
    if (m_state == kConfirmed) {
        // Already confirmed: the confirmation runs again here, nothing is sent.
        if (m_owner)
            for (unsigned i = 0; i < m_owner->GetSubQuestCount(); ++i)
                if (m_owner->GetSubQuest(i) == this) quests->OnSubQuestComplete(m_record->GetQuestId(), int(i));
        return;
    }
    // The server report carries the record's index, while the confirmed branch above passes the
    // position in the owner's list. The two numbers need not agree, which is why that branch
    // searches for this object.
    quests->SendSubQuestReport(m_record->GetQuestId(), m_record->GetIndex());
}

// Also true for a missing record or another condition kind, so just the false answer proves that
// the items are held. The stored count is capped: with 5 needed, 8 held stores 5 and returns
// false, 3 held stores 3 and returns true.
bool SubQuestSystem::CheckItemCondition() {
    if (!m_record || m_record->GetType() != 3 || m_record->GetConditionKind() != kHoldItems) return true;
    const int needed = m_record->GetConditionSecond();
    const int held = HeldItems(m_record->GetConditionFirst());
    if (held >= needed) {
        m_count = needed;
        return false;
    }
    m_count = held;
    return true;
}

// Missing guild data counts as falling short. When the value is reached, m_count keeps its old
// number; it is written on the short side alone, where the value is below an int target.
bool SubQuestSystem::CheckGuildLevelCondition() {
    if (!m_record || m_record->GetType() != 3 || m_record->GetConditionKind() != kGuildValue) return true;
    int64_t value = 0;
    if (!GuildValue(value)) return true;
    if (value >= m_record->GetConditionFirst()) return false;
    m_count = int(value);
    return true;
}

bool SubQuestSystem::IsItemConditionMet() const {
    if (!m_record || m_record->GetConditionKind() != kHoldItems) return true;
    if (m_owner) {
        const int objectives = int(m_owner->GetSubQuestCount());
        // Later objectives can settle the answer before the bag is looked at, and the first one
        // that decides ends the scan. An unconfirmed condition objective gives false; a completed
        // objective of another type gives true, as the quest has already moved past this step.
        // With this one at index 0, a finished kill objective at index 1 makes it met even with an
        // empty bag.
        for (int i = m_record->GetIndex() + 1; i < objectives; ++i) {
            const SubQuestSystem* other = m_owner->FindSubQuestByIndex(uint8_t(i));
            if (!other || !other->m_record) continue;
            if (other->GetType() == 3) {
                if (other->m_state != kConfirmed) return false;
            } else if (other->m_record->GetConditionKind() != kHoldItems && other->IsComplete()) {
                return true;
            }
        }
    }
    const int needed = m_record->GetConditionSecond();
    // Both numbers must reach the target: the stored count may be older than the bag. A stored 5
    // of 5 does not pass once only 4 items are held.
    return m_count >= needed && HeldItems(m_record->GetConditionFirst()) >= needed;
}

// Needs a record of kind 101, as Update has checked; m_record is not tested here. With 5 needed
// and a count of 3, holding 7 stores 5, shows the text and reports.
void SubQuestSystem::UpdateItemCondition() {
    const int itemType = m_record->GetConditionFirst(), needed = m_record->GetConditionSecond();
    const int held = std::min(HeldItems(itemType), needed);
    // An unchanged capped count stops here, so picking up a sixth item when 5 are needed neither
    // redraws the windows nor reports a second time.
    if (held == m_count) return;
    // Compared before m_count is overwritten; a falling count refreshes the windows without a
    // progress text.
    const bool rose = held > m_count;
    m_count = held;
    if (rose) {
        const std::string name = ItemName(itemType);
        if (!name.empty()) {
            char line[1024];
            std::snprintf(line, sizeof line, "%s %s %d %s %s", name.c_str(), Text(1100022), m_count, Text(1100003),
                          Text(1100023));
            CenterText(line, m_kind);
        }
    }
    RefreshOwnerWindows(m_kind, false);
    if (m_count >= needed) {
        Report();
    } else if (m_state == kConfirmed) {
        // Confirmed before, and the items went below the count again.
        if (m_kind == 1)
            if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
                quests->RefreshQuestNpcMarks(m_owner ? m_owner->GetQuestId() : -1);
        // Losing items changes the owner's state and not this objective's, and just an owner in
        // the refused state is moved.
        if (m_owner && m_owner->GetState() == QuestSystem::kRefused) m_owner->SetState(QuestSystem::kRestored);
    }
}

// Needs a record of kind 107. False means the guild value could not be read, and the old count
// then stays.
bool SubQuestSystem::UpdateGuildLevelCondition() {
    int64_t value = 0;
    if (!GuildValue(value)) return false;
    const int needed = m_record->GetConditionFirst();
    // The minimum is taken in 64 bits before narrowing, so a large guild value cannot overflow the
    // int: 5,000,000,000 points against a target of 500 give 500.
    const int count = int(std::min<int64_t>(needed, value));
    const bool rose = count > m_count;
    m_count = count;
    if (rose) {
        char line[512];
        std::snprintf(line, sizeof line, "%s %d%s", Text(7579), m_count, Text(6303));
        CenterText(line, m_kind);
    }
    RefreshOwnerWindows(m_kind, false);
    // Unlike the item condition there is no early return for an unchanged count, so an update at
    // the full value reports each time.
    if (m_count >= needed) Report();
    return true;
}

// The event value is unused. Condition kinds other than 101 and 107 change nothing but still
// return true.
bool SubQuestSystem::Update(int) {
    if (m_state == kFailed || !m_record || m_record->GetType() != 3) return false;
    const int kind = m_record->GetConditionKind();
    if (kind == kHoldItems) UpdateItemCondition();
    else if (kind == kGuildValue) return UpdateGuildLevelCondition();
    return true;
}

// A done objective shows its target on both sides, whatever count was stored: 3 of 10 prints " ( 3
// / 10 )", and once confirmed " ( 10 / 10 )". The flag changes the number format and not the
// values.
void SubQuestSystem::AppendCounts(std::string& out, bool asUnsigned) const {
    const int target = GetTarget();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, asUnsigned ? " ( %u / %u )" : " ( %d / %d )", Done() ? target : m_count, target);
    out += suffix;
}

void SubQuestSystem::GetProgressText(std::string& out) {
    out = m_record ? m_record->GetText() : std::string();
    if (!m_record || m_record->GetType() != 3) return;
    const int kind = m_record->GetConditionKind();
    if (kind != kHoldItems && kind != kGuildValue) return;
    const int target = GetTarget();
    if (target < 0) return;
    char suffix[64];
    // IsComplete is used instead of Done so that an item condition's text follows the bag and the
    // handed-in flag.
    std::snprintf(suffix, sizeof suffix, " ( %d / %d )", IsComplete() ? target : m_count, target);
    out += suffix;
}

// ---- Goto ----

bool GotoType_SubQuestSystem::MatchTarget(int id) {
    auto* record = dynamic_cast<const GotoSubQuestData*>(m_record);
    // The id must be one of the hand-in items and also carry 0x35 in its upper 16 bits, as 3473409
    // (0x350001) does. The unsigned cast keeps a negative id from being shifted with its sign.
    return record && record->GetHandInItems().count(id) && (uint32_t(id) >> 16) == 0x35;
}

bool GotoType_SubQuestSystem::MatchTarget2(int id) { return m_record && m_record->GetTargetId() == id; }

// The value is the target id that was reached. A confirmed objective refuses the event, so it does
// not open its dialog or report twice. Items are marked only after the check has passed, so a
// refused hand-in leaves the sibling conditions untouched.
bool GotoType_SubQuestSystem::Update(int value) {
    if (m_state == kFailed || !m_record || value != m_record->GetTargetId() || m_state == kConfirmed) return false;
    std::vector<int> types;
    if (!CheckHandInItems(types)) return false;
    MarkHandedInItems(types);
    OpenGotoDialog();
    Report();
    return true;
}

bool GotoType_SubQuestSystem::CheckHandInItems(std::vector<int>& types) {
    auto* record = dynamic_cast<const GotoSubQuestData*>(m_record);
    // Nothing to hand in passes the check and leaves types as it came.
    if (!record || record->GetHandInItems().empty()) return true;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    std::vector<int> missing, busy;
    for (const auto& [itemType, count] : record->GetHandInItems()) {
        const int held = slots ? slots->CountItemsByType(uint32_t(itemType)) : 0;
        if (held < uint16_t(count)) missing.push_back(itemType);
        else if (slots && !slots->FindIdleItemByType(uint32_t(itemType))) busy.push_back(itemType);
        // Missing and busy items are listed too, and types is appended to without being cleared,
        // so callers should pass an empty vector and use it only on success.
        types.push_back(itemType);
    }
    // Missing items take precedence: the busy message appears only when the counts are all
    // sufficient.
    if (!missing.empty()) {
        ShowMissingItems(missing, false);
        return false;
    }
    if (!busy.empty()) {
        ShowMissingItems(busy, true);
        return false;
    }
    return true;
}

void GotoType_SubQuestSystem::ShowMissingItems(const std::vector<int>& types, bool busy) {
    std::string text = Text(11011);
    bool first = true;
    for (int itemType : types) {
        const std::string name = ItemName(itemType);
        if (name.empty()) continue;
        // The flag drops only after a name was written, so a skipped nameless item leaves no stray
        // comma: nameless, A, B gives "A, B".
        if (!first) text += ", ";
        text += name;
        first = false;
    }
    text += Text(busy ? 600030 : 11012);
    if (m_kind == 2) {
        if (AchieveSystemManager* achievements = AchieveSystemManager::GetInstance()) achievements->ShowMultiLineBox(text);
    } else if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) {
        quests->ShowTextBox(text);
    }
}

void GotoType_SubQuestSystem::MarkHandedInItems(const std::vector<int>& types) {
    if (!m_owner) return;
    for (unsigned i = 0; i < m_owner->GetSubQuestCount(); ++i) {
        SubQuestSystem* other = m_owner->GetSubQuest(i);
        const SubQuestData* record = other ? other->GetRecord() : nullptr;
        if (!record || record->GetType() != 3 || record->GetConditionKind() != kHoldItems) continue;
        // Only the item type is matched, not the count, and several conditions on the same type
        // are all marked.
        if (std::find(types.begin(), types.end(), record->GetConditionFirst()) != types.end()) other->SetHandedIn(true);
    }
}

void GotoType_SubQuestSystem::OpenGotoDialog() {
    auto* record = dynamic_cast<const GotoSubQuestData*>(m_record);
    // A dialog name of four characters or fewer opens nothing; the caller still reports the
    // objective.
    if (!record || record->GetDialogName().size() <= 4) return;
    const bool alt = ContentOn(95) && m_owner && m_owner->GetRecord() && m_owner->GetRecord()->UsesAltDialogs();
    NpcQuestDialogAsk ask;
    ask.dialog = alt ? 285 : 147;
    // The request names the objective in one of two ways, by pointer or by quest id and index, and
    // just one of them is filled.
    if (ContentOn(122)) ask.objective = this;
    else ask.objectiveRef = std::make_pair(int(m_record->GetQuestId()), int(m_record->GetIndex()));
    ask.openBeforeCheck = true;
    ask.module = kSubQuestModule;
    AskNpcQuestDialog(ask);
}

// ---- Get ----

bool GetType_SubQuestSystem::MatchTarget(int id) { return m_record && m_record->GetTargetId() == id; }

void GetType_SubQuestSystem::GetProgressText(std::string& out) {
    out = m_record ? m_record->GetText() : std::string();
    AppendCounts(out, false);
}

bool GetType_SubQuestSystem::Update(int) {
    if (m_state == kFailed || !m_record) return false;
    // The count comes from the bag and not from the event, and is not capped, so the text can read
    // 12 / 10 until the objective is done.
    m_count = HeldItems(m_record->GetTargetId());
    if (m_count >= GetTarget()) Report();
    return true;
}

// ---- Kill ----

void KillType_SubQuestSystem::GetProgressText(std::string& out) {
    out = m_record ? m_record->GetText() : std::string();
    AppendCounts(out, false);
}

// The value is the new total and replaces the count; it is not added to it. The event counts as
// taken even below the target.
bool KillType_SubQuestSystem::Update(int value) {
    if (m_state == kFailed) return false;
    m_count = value;
    if (m_count >= GetTarget()) Report();
    return true;
}

// ---- Movement ----

void MovementType_SubQuestSystem::GetProgressText(std::string& out) {
    out = m_record ? m_record->GetText() : std::string();
    auto* record = dynamic_cast<const MovementSubQuestData*>(m_record);
    CRegionTable* table = GetRegionTable();
    if (!record) return;
    // Each place becomes "[region-room] ". A name that cannot be found is left out while the
    // brackets stay.
    for (const auto& [regionId, roomId] : record->GetPlaces()) {
        out += "[";
        const RegionRecord* region = table ? table->GetRegion(regionId) : nullptr;
        if (region) out += region->name;
        const RoomRecord* room = table ? table->GetRoom(roomId) : nullptr;
        if (room) out += "-" + room->name;
        out += "] ";
    }
}

bool MovementType_SubQuestSystem::Update(int) {
    if (m_state == kFailed || !g_pPlayerEntity) return false;
    auto* record = dynamic_cast<const MovementSubQuestData*>(m_record);
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (!record || !regions) return false;
    const auto& at = g_pPlayerEntity->position;
    // The place comes from the player's x and z at the time of the call; height and the event
    // value play no part.
    const int region = regions->GetRegionId(at.x, at.z), room = regions->GetRoomId(at.x, at.z);
    if (!record->MatchPlace(region, room)) return false;
    Report();
    return true;
}

// ---- Into, Item, Quest, Check ----

void IntoType_SubQuestSystem::GetProgressText(std::string& out) {
    out = m_record ? m_record->GetText() : std::string();
    AppendCounts(out, false);
}

bool IntoType_SubQuestSystem::Update(int value) {
    if (m_state == kFailed || !g_pPlayerEntity) return false;
    // Stored before the test, so the progress text moves on even though an event below the target
    // returns false.
    m_count = value;
    if (value < GetTarget()) return false;
    Report();
    return true;
}

void ItemType_SubQuestSystem::GetProgressText(std::string& out) {
    out = m_record ? m_record->GetText() : std::string();
    auto* record = dynamic_cast<const ItemSubQuestData*>(m_record);
    // Subkinds above 10 have no target, so they show their text without counts.
    if (record && record->GetSubKind() <= 10) AppendCounts(out, true);
}

bool ItemType_SubQuestSystem::Update(int value) {
    if (m_state == kFailed) return false;
    // A confirmed objective takes the event but keeps its count and does not report again.
    if (m_state == kConfirmed) return true;
    auto* record = dynamic_cast<const ItemSubQuestData*>(m_record);
    if (!g_pPlayerEntity || !record || record->GetSubKind() > 10) return false;
    m_count = value;
    const int target = GetTarget();
    // Subkind 9 is compared as unsigned because its numbers may pass the int range: 3,000,000,000
    // arrives as -1,294,967,296 and would otherwise look smaller than any positive target.
    const bool below = record->GetSubKind() == 9 ? uint32_t(value) < uint32_t(target) : value < target;
    if (below) return false;
    Report();
    return true;
}

void QuestType_SubQuestSystem::GetProgressText(std::string& out) {
    out = m_record ? m_record->GetText() : std::string();
    AppendCounts(out, true);
}

bool QuestType_SubQuestSystem::Update(int value) {
    if (m_state == kFailed) return false;
    auto* record = dynamic_cast<const ValueSubQuestData*>(m_record);
    // Other subkinds are refused before the count is touched.
    if (!g_pPlayerEntity || !record || record->GetSubKind() != 0) return false;
    m_count = value;
    if (value < GetTarget()) return false;
    Report();
    return true;
}

void CheckType_SubQuestSystem::GetProgressText(std::string& out) {
    out = m_record ? m_record->GetText() : std::string();
    AppendCounts(out, true);
}

bool CheckType_SubQuestSystem::Update(int value) {
    if (m_state == kFailed) return false;
    auto* record = dynamic_cast<const ValueSubQuestData*>(m_record);
    // Just subkinds 0 to 2 are counted; the rest return false with the old count kept.
    if (!g_pPlayerEntity || !record || record->GetSubKind() < 0 || record->GetSubKind() > 2) return false;
    m_count = value;
    if (value < GetTarget()) return false;
    Report();
    return true;
}
