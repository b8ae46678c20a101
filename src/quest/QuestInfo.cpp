/*
 * Reads versioned binary quest files into records and files them by quest id, by NPC and by level.
 * Load checks the version, reads the reward rate from the header and passes one reader to each
 * record, which passes it on to its objectives. Records carry no length, so each field must be
 * read in exact file order and width, even when its value is then dropped. The first failed read
 * sticks in the reader, which stops loading at that record. The reward rate is shared by all maps
 * and applied when the experience is asked for, not when it is stored.
 */
#include "quest/QuestInfo.h"

#include "app/state/DeveloperTrace.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// ---- reader ----

CQuestFileReader::CQuestFileReader(CBinFileStream& stream, uint32_t version)
    : m_stream(stream), m_version(version), m_size(stream.GetSize()) {}

// A closed file or a failed position query counts as nothing left, which makes Bounded refuse a
// positive count.
int64_t CQuestFileReader::Remaining() {
    if (!m_stream.m_File) return 0;
    const long here = std::ftell(m_stream.m_File);
    return here < 0 ? 0 : m_size - here;
}

// The && skips the stream once a read has failed, so later targets keep their values and callers
// can read a run of fields before testing Ok. The other field readers work the same way.
void CQuestFileReader::U8(uint8_t& v) { m_ok = m_ok && m_stream.Read8(v); }
void CQuestFileReader::I8(int8_t& v) { m_ok = m_ok && m_stream.Read8(v); }
void CQuestFileReader::I16(int16_t& v) { m_ok = m_ok && m_stream.Read16(v); }
void CQuestFileReader::I32(int32_t& v) { m_ok = m_ok && m_stream.Read32(v); }
void CQuestFileReader::I64(int64_t& v) { m_ok = m_ok && m_stream.Read64(v); }
void CQuestFileReader::F32(float& v) { m_ok = m_ok && m_stream.Read32(v); }
void CQuestFileReader::Text(std::string& text) { m_ok = m_ok && m_stream.ReadStdString(text); }

void CQuestFileReader::Bytes(uint8_t* target, size_t count) { m_ok = m_ok && m_stream.Read(target, count); }

// Reads the bytes into scrap rather than seeking, so a file that ends too early shows up as a
// failure. Skipping 100 bytes takes a read of 64 and one of 36.
void CQuestFileReader::Skip(size_t count) {
    uint8_t scrap[64];
    while (m_ok && count > 0) {
        const size_t n = count < sizeof scrap ? count : sizeof scrap;
        m_ok = m_stream.Read(scrap, n);
        count -= n;
    }
}

// Checks a count from the file against the bytes left before a loop trusts it. With 100 bytes left
// and entries of at least 8, a count of 12 passes and 13 fails the reader. Zero and negative
// counts give 0 without a failure. The entry size must be the smallest possible one, or valid
// files are refused.
int64_t CQuestFileReader::Bounded(int64_t count, size_t minBytes) {
    if (!m_ok || count <= 0) return 0;
    if (count > Remaining() / int64_t(minBytes ? minBytes : 1)) {
        m_ok = false;
        return 0;
    }
    return count;
}

// A signed 16-bit value from version 22 on, one unsigned byte before that, so older files hold 0
// to 255.
int32_t CQuestFileReader::SmallCount() {
    if (m_version >= 22) {
        int16_t v = 0;
        I16(v);
        return v;
    }
    uint8_t v = 0;
    U8(v);
    return v;
}

// A single instance, created on first use; a file whose header sets no rate leaves the one loaded
// before it in force.
QuestRewardRate& GetQuestRewardRate() {
    static QuestRewardRate rate;
    return rate;
}

namespace {

// Reads int32 keys with a small count each into a map; a key already present keeps its first count.
void ReadCountPairs(CQuestFileReader& in, int64_t n, std::map<int32_t, int32_t>& pairs) {
    for (int64_t i = 0; i < n && in.Ok(); ++i) {
        int32_t key = 0;
        in.I32(key);
        const int32_t count = in.SmallCount();
        if (in.Ok()) pairs.emplace(key, count);
    }
}

// Must agree with SmallCount, since the entry sizes given to Bounded are worked out from this
// width.
size_t SmallCountWidth(uint32_t version) { return version >= 22 ? 2 : 1; }

// The pair count and the ten attribute pairs of a reward item. The item holds ten pairs: a larger
// count is kept as ten.
void ReadItemPairs(CQuestFileReader& in, QuestRewardItem& item) {
    int32_t pairs = 0;
    in.I32(pairs);
    // The file holds all ten pairs whatever the count says, so the loop must not stop at the count
    // or the next field would be read from the wrong place.
    for (auto& pair : item.pairs) {
        in.I32(pair[0]);
        in.I32(pair[1]);
    }
    item.pairCount = pairs < 0 ? 0 : pairs > 10 ? 10 : pairs;
}

// A reward item stored whole (96 bytes) from its stack count on.
void ReadWholeItemTail(CQuestFileReader& in, QuestRewardItem& item) {
    // The caller has already read the 4-byte item id. With it the parts add up to the 96 bytes: 4
    // + 2 + 1 + 1 skipped + 4 + 4 + 80.
    in.I16(item.count);
    in.U8(item.flag);
    in.Skip(1);
    in.I32(item.value);
    ReadItemPairs(in, item);
}

}  // namespace

// ---- objectives ----

std::unique_ptr<SubQuestData> SubQuestData::Create(int typeCode) {
    // Code 3 uses the base class itself. A code not listed, such as 5, gives null, which
    // CQuestInfo::Read treats as a damaged record.
    switch (typeCode) {
        case 0: return std::make_unique<GotoSubQuestData>();
        case 1: return std::make_unique<GetSubQuestData>();
        case 2: return std::make_unique<KillSubQuestData>();
        case 3: return std::make_unique<SubQuestData>();
        case 4: return std::make_unique<MovementSubQuestData>();
        case 6: return std::make_unique<DlgLsnSubQuestData>();
        case 7: return std::make_unique<IntoSubQuestData>();
        case 8: return std::make_unique<ItemSubQuestData>();
        case 9: return std::make_unique<QuestSubQuestData>();
        case 10: return std::make_unique<CheckSubQuestData>();
        default: return nullptr;
    }
}

// Reads the part shared by all objective types, then lets ReadOwn read what the concrete type
// adds. The type byte here is a second one, after the code that chose the class.
bool SubQuestData::Read(CQuestFileReader& in, int32_t questId) {
    uint8_t type = 0;
    in.U8(type);
    if (in.Ok()) m_Type = type;
    in.U8(m_Number);
    int16_t required = 0;
    in.I16(required);
    const int64_t n = in.Bounded(required, 1);
    // The list is cleared just when the file brings entries of its own, so with a count of 0 its
    // previous content stays.
    if (n > 0) m_RequiredObjectives.clear();
    for (int64_t i = 0; i < n && in.Ok(); ++i) {
        uint8_t b = 0;
        in.U8(b);
        if (in.Ok()) m_RequiredObjectives.push_back(b);
    }
    in.U8(m_ObjectiveByte);
    in.I32(m_QuestId);
    // The id of the quest that holds the objective wins over the one stored with it.
    if (m_QuestId != questId) m_QuestId = questId;
    in.Text(m_Description);
    in.U8(m_ObjectiveFlag);
    if (in.Version() >= 28) {
        in.I64(m_Amount1);
        in.I64(m_Amount2);
    } else {
        int32_t a = 0, b = 0;
        in.I32(a);
        in.I32(b);
        // Going through uint32_t widens without a sign: an old amount of 3,000,000,000 reads as a
        // negative int32 but is kept as 3,000,000,000.
        m_Amount1 = uint32_t(a);
        m_Amount2 = uint32_t(b);
    }
    in.I32(m_LimitValue);
    // Zero and negative values become -1, so after a successful read the field is either positive
    // or -1.
    if (m_LimitValue <= 0) m_LimitValue = -1;
    if (in.Version() >= 2)
        for (int32_t& v : m_ConditionValues) in.I32(v);
    ReadOwn(in);
    return in.Ok();
}

void GotoSubQuestData::ReadOwn(CQuestFileReader& in) {
    in.I32(m_TargetId);
    // The smallest entry is a 4-byte key and its count: 5 bytes before version 22 and 6 from then
    // on.
    const size_t pair = 4 + SmallCountWidth(in.Version());
    for (auto* targets : {&m_Targets, &m_Targets2}) {
        int16_t n = 0;
        in.I16(n);
        ReadCountPairs(in, in.Bounded(n, pair), *targets);
    }
    in.Text(m_TextA);
    in.Text(m_TextB);
}

void GetSubQuestData::ReadOwn(CQuestFileReader& in) {
    in.I32(m_TargetId);
    int32_t groups = 0;
    in.I32(groups);
    const uint32_t v = in.Version();
    // The older groups are fixed blocks: ten ids, a value byte and 3 skipped bytes make 44, five
    // ids make 24. From version 19 a group has its own id count, so its least size is that 4-byte
    // count and the value byte, 5 in all.
    const size_t blockIds = v >= 7 ? 10 : 5, blockSize = v >= 7 ? 44 : 24;
    const int64_t n = in.Bounded(groups, v >= 19 ? 5 : blockSize);
    // The record holds five groups: further ones are read and dropped.
    m_GroupCount = int32_t(n < kGroups ? n : kGroups);
    for (int64_t g = 0; g < n && in.Ok(); ++g) {
        std::vector<int32_t> scrap;
        std::vector<int32_t>& ids = g < kGroups ? m_Groups[g] : scrap;
        uint8_t value = 50;
        if (v >= 19) {
            int32_t m = 0;
            in.I32(m);
            const int64_t count = in.Bounded(m, 4);
            for (int64_t i = 0; i < count && in.Ok(); ++i) {
                int32_t id = 0;
                in.I32(id);
                if (in.Ok()) ids.push_back(id);
            }
            in.U8(value);
        } else {
            for (size_t i = 0; i < blockIds; ++i) {
                int32_t id = 0;
                in.I32(id);
                // An id of -1 is an empty place in the fixed block. A 0 is kept here, while the
                // kill objective drops both.
                if (in.Ok() && id != -1) ids.push_back(id);
            }
            in.U8(value);
            in.Skip(3);
        }
        if (in.Ok() && g < kGroups) m_GroupValues[g] = value;
    }
    in.I16(m_RequiredCount);
    in.U8(m_AcceptGroups);
}

void KillSubQuestData::ReadOwn(CQuestFileReader& in) {
    const uint32_t v = in.Version();
    if (v >= 19) {
        int32_t m = 0;
        in.I32(m);
        const int64_t n = in.Bounded(m, 4);
        for (int64_t i = 0; i < n && in.Ok(); ++i) {
            int32_t id = 0;
            in.I32(id);
            if (in.Ok()) m_TargetIds.push_back(id);
        }
    } else {
        // The fixed block is read to its end even when ids are dropped, because the fields after
        // it start behind the last place.
        for (int i = 0; i < (v >= 7 ? 10 : 5); ++i) {
            int32_t id = 0;
            in.I32(id);
            if (in.Ok() && id != -1 && id != 0) m_TargetIds.push_back(id);
        }
    }
    in.I32(m_TargetId);
    in.I16(m_RequiredCount);
    in.U8(m_KillFlag);
    in.I32(m_KillValue);
}

void MovementSubQuestData::ReadOwn(CQuestFileReader& in) {
    // Older files store no places, so nothing may be read for them.
    if (in.Version() < 17) return;
    int32_t m = 0;
    in.I32(m);
    const int64_t n = in.Bounded(m, 8);
    for (int64_t i = 0; i < n && in.Ok(); ++i) {
        int32_t key = 0, value = 0;
        in.I32(key);
        in.I32(value);
        if (in.Ok()) m_Places.emplace_back(key, value);
    }
}

// The key must match; a stored value of -1 or 0 accepts any value. An entry 12 with 0 matches key
// 12 with value 7, while 12 with 3 matches just value 3.
bool MovementSubQuestData::MatchPlace(int32_t key, int32_t value) const {
    for (const auto& [k, v] : m_Places)
        if (k == key && (v == -1 || v == 0 || v == value)) return true;
    return false;
}

void DlgLsnSubQuestData::ReadOwn(CQuestFileReader& in) {
    int16_t m = 0;
    in.I16(m);
    const int64_t n = in.Bounded(m, 4);
    for (int64_t i = 0; i < n && in.Ok(); ++i) {
        std::string text;
        in.Text(text);
        if (in.Ok()) m_Dialogs.push_back(std::move(text));
    }
}

void ValueSubQuestData::ReadOwn(CQuestFileReader& in) {
    in.I32(m_TargetId);
    in.I32(m_Value2);
    // The value count decides whether the file has a third value. A wrong count would shift every
    // read after it.
    if (m_ValueCount > 1) in.I32(m_Value3);
}

// The first value selects the layout of the rest: 0 and 1 have the long form, 2 to 10 one or two
// values. Any other number reads nothing more.
void ItemSubQuestData::ReadOwn(CQuestFileReader& in) {
    in.I32(m_TargetId);
    if (!in.Ok()) return;
    switch (m_TargetId) {
        case 0:
        case 1:
            in.I32(m_ItemValue1);
            for (int32_t& v : m_ItemValues) in.I32(v);
            in.I32(m_ItemExtra);
            break;
        case 2: case 4: case 8: case 9: case 10:
            in.I32(m_ItemValue1);
            in.I32(m_Value2);
            break;
        case 3: case 5: case 6: case 7:
            in.I32(m_ItemValue1);
            break;
        default: break;
    }
}

// ---- quest record ----

CQuestInfo::CQuestInfo() {
    // The index operator creates these six slots as empty texts. Read fills just slots that
    // already exist, so a text for slot 4, for example, is read and dropped.
    for (int slot : {0, 1, 2, 3, 7, 8}) m_Texts[slot];
}

CQuestInfo::~CQuestInfo() = default;

// An unknown slot gives a reference to a static empty string, so the result never dangles for want
// of an entry.
const std::string& CQuestInfo::GetText(int slot) const {
    static const std::string empty;
    auto it = m_Texts.find(slot);
    return it == m_Texts.end() ? empty : it->second;
}

// Null for a negative index or one past the end. The record keeps ownership of the objective, so
// the pointer must not outlive it.
const SubQuestData* CQuestInfo::GetObjective(int8_t index) const {
    return index < 0 || index >= GetObjectiveCount() ? nullptr : m_Objectives[size_t(index)].get();
}

// The caller's buffer must have room for the whole week day array; the same pointer is returned.
uint8_t* CQuestInfo::GetWeekDays(uint8_t* out) const {
    std::memcpy(out, m_WeekDays, sizeof m_WeekDays);
    return out;
}

// Without the rate flag the stored reward is returned as it is. With it the product is rounded up:
// 15 at a rate of 1.5 is 22.5 and gives 23.
int64_t CQuestInfo::GetExpReward() const {
    const QuestRewardRate& rate = GetQuestRewardRate();
    if (!rate.flag) return m_ExpReward;
    const double product = double(m_ExpReward) * double(rate.rate);
    // A rate from the file may be anything: keep the result inside what the reward can hold.
    if (std::isnan(product)) return m_ExpReward;
    // The limits are tested before the cast, because converting a double outside the int64 range
    // is undefined. The upper constant rounds to 2 to the power 63 as a double, one more than
    // INT64_MAX, hence the test for greater or equal.
    if (product >= 9223372036854775807.0) return INT64_MAX;
    if (product <= -9223372036854775808.0) return INT64_MIN;
    const int64_t whole = int64_t(product);
    return product - double(whole) > 0 ? whole + 1 : whole;
}

// List items are packed, with a count whose width depends on the version and no skipped byte.
// ReadWholeItemTail reads another layout, so the two cannot stand in for each other.
void CQuestInfo::ReadRewardItem(CQuestFileReader& in, QuestRewardItem& item) {
    item.count = int16_t(in.SmallCount());
    in.U8(item.flag);
    in.I32(item.value);
    ReadItemPairs(in, item);
}

// Fills the record in file order and returns false if any read failed; the record is then partly
// filled and Load drops it. Kind 2 files put an achievement block ahead of the common fields.
bool CQuestInfo::Read(CQuestFileReader& in, int kind) {
    const uint32_t v = in.Version();
    m_Kind = kind;
    if (kind == 2) {
        in.Text(m_AchieveText);
        // The achievement reward is stored whole: 96 bytes.
        in.I32(m_AchieveReward.itemId);
        ReadWholeItemTail(in, m_AchieveReward);
    }
    in.Text(m_Name);
    in.Text(m_Text);
    in.I32(m_QuestId);
    in.I32(m_NpcId);
    in.I32(m_CompleteNpcId);
    in.I16(m_MinLevel);
    in.I16(m_MaxLevel);
    in.I16(m_QuestLevel);
    in.I16(m_ClassMask);
    in.U8(m_HasPrerequisite);
    in.I32(m_PrerequisiteQuestId);
    in.I32(m_ChainQuestId);
    in.U8(m_NotOfferedFlag);
    in.U8(m_RepeatableFlag);
    in.U8(m_JournalTab5A);
    in.U8(m_JournalTab4A);
    if (v >= 28) {
        in.I64(m_ExpReward);
        in.I64(m_MoneyReward);
    } else {
        int32_t exp = 0, money = 0;
        in.I32(exp);
        in.I32(money);
        m_ExpReward = uint32_t(exp);
        m_MoneyReward = uint32_t(money);
    }
    in.I32(m_ExtraValue);
    in.I32(m_RewardChoiceCount);

    const size_t small = SmallCountWidth(v);
    int16_t n = 0;
    in.I16(n);
    // From version 22 an item takes 4 + 2 + 1 + 4 + 4 + 80 = 95 bytes, in versions 18 to 21 one
    // less. Before that it is an id and a count byte, 5 in all.
    const int64_t items = in.Bounded(n, v >= 18 ? 4 + small + 1 + 4 + 4 + 80 : 5);
    for (int64_t i = 0; i < items && in.Ok(); ++i) {
        QuestRewardItem item;
        in.I32(item.itemId);
        if (v >= 18) {
            ReadRewardItem(in, item);
        } else {
            uint8_t count = 0;
            in.U8(count);
            item.count = count;
        }
        if (in.Ok()) m_RewardItems.push_back(item);
    }

    n = 0;
    in.I16(n);
    ReadCountPairs(in, in.Bounded(n, 4 + small), m_QuestItemCounts);

    n = 0;
    in.I16(n);
    // An entry takes at least 5 bytes: one for the slot and four for its text.
    const int64_t texts = in.Bounded(n, 5);
    for (int64_t i = 0; i < texts && in.Ok(); ++i) {
        int8_t slot = 0;
        std::string text;
        in.I8(slot);
        in.Text(text);
        auto it = m_Texts.find(slot);
        if (in.Ok() && it != m_Texts.end()) it->second = std::move(text);
    }

    n = 0;
    in.I16(n);
    const int64_t objectives = in.Bounded(n, 1);
    for (int64_t i = 0; i < objectives && in.Ok(); ++i) {
        uint8_t code = 0;
        in.U8(code);
        if (!in.Ok()) break;
        std::unique_ptr<SubQuestData> objective = SubQuestData::Create(code);
        // An objective without a reader leaves the rest of the record unlocatable.
        if (!objective) {
            in.Fail();
            break;
        }
        // The quest id was read further up, so it can be handed to the objective here. One that
        // fails is not added, and the failed reader ends the loop.
        if (objective->Read(in, m_QuestId)) m_Objectives.push_back(std::move(objective));
    }

    in.I32(m_TimeLimit);
    if (m_TimeLimit <= 0) m_TimeLimit = -1;
    in.U8(m_ExtraByte);
    in.Read16Bytes(m_BlockA);
    in.Read16Bytes(m_BlockB);
    // Versions 1 to 17 store one value for all reward items, behind the items themselves, so it is
    // applied afterwards. From version 18 each item brings its own.
    if (v >= 1 && v <= 17) {
        uint8_t flag = 0;
        int32_t value = 0;
        in.U8(flag);
        in.I32(value);
        if (in.Ok() && flag)
            for (QuestRewardItem& item : m_RewardItems) item.value = value;
    }
    if (v >= 2) {
        int32_t count = 0;
        in.I32(count);
        // One requirement is 4 + 1 + 3 skipped + 4 + 4 + 8 = 24 bytes.
        const int64_t blocks = in.Bounded(count, 24);
        for (int64_t i = 0; i < blocks && in.Ok(); ++i) {
            QuestRequirement r;
            in.I32(r.kind);
            in.U8(r.subject);
            in.Skip(3);
            in.I32(r.lower);
            in.I32(r.upper);
            in.I32(r.extra[0]);
            in.I32(r.extra[1]);
            // Requirements beyond the maximum are still read, to reach the fields behind them, but
            // not kept.
            if (in.Ok() && int(m_Requirements.size()) < kMaxRequirements) m_Requirements.push_back(r);
        }
        for (int32_t& a : m_CompleteAction) in.I32(a);
    }
    if (v >= 3) in.U8(m_ListHiddenFlag);
    if (v >= 4) in.U8(m_JournalTab6);
    if (v >= 5) {
        in.I32(m_ClassChangeCode);
        // The same code can be kept or replaced depending on the file's version: 20 becomes 255 in
        // version 22 and stays 20 in version 23.
        if (v < 23 && m_ClassChangeCode >= 16) m_ClassChangeCode = 255;
    }
    if (v >= 6) in.U8(m_JournalTab7B);
    if (v >= 8) {
        in.U8(m_ScheduledFlag);
        in.Read16Bytes(m_BlockC);
        in.Read16Bytes(m_BlockD);
        in.I32(m_StartHour);
        in.I32(m_StartMinute);
        in.I32(m_OpenMinutes);
        in.I32(m_ScheduledTimeLimit);
        in.Bytes(m_WeekDays, sizeof m_WeekDays);
        int32_t count = 0;
        in.I32(count);
        // From version 18 an entry has three 4-byte values and a 96-byte item, 108 in all. Older
        // ones have four 4-byte values and 12 bytes of count, flag, value and skipped bytes, 28 in
        // all.
        const int64_t ranks = in.Bounded(count, v >= 18 ? 108 : 28);
        for (int64_t i = 0; i < ranks && in.Ok(); ++i) {
            int32_t rank = 0;
            QuestRankReward reward;
            in.I32(rank);
            in.I32(reward.shownValue);
            in.I32(reward.experience);
            in.I32(reward.item.itemId);
            if (v >= 18) {
                ReadWholeItemTail(in, reward.item);
            } else {
                uint8_t oldFlag = 0;
                int32_t oldValue = 0;
                in.I16(reward.item.count);
                in.Skip(2);
                in.U8(oldFlag);
                in.Skip(3);
                in.I32(oldValue);
                // In old files the value counts just when its flag is set; otherwise it is stored
                // as 0.
                reward.item.value = oldFlag ? oldValue : 0;
            }
            // A rank that occurs twice keeps its last reward, unlike the count pairs, where the
            // first one stays.
            if (in.Ok()) m_RankRewards[rank] = reward;
        }
        in.I32(m_ScheduleValue);
        for (std::string& text : m_ScheduleTexts) in.Text(text);
    }
    if (v >= 9) in.U8(m_AltDialogFlag);
    if (v >= 17) in.U8(m_JournalTab4B);
    if (v >= 20) in.U8(m_V20Flag);
    if (v >= 21) {
        in.U8(m_V21Flag);
        in.U8(m_JournalTab5B);
        in.U8(m_GeneralFlag);
    }
    // These fields exist just in files read as kind 1, so the kind passed to Load must fit the
    // file or the reads after this point go astray.
    if (v >= 24 && kind == 1) {
        in.U8(m_HasLevelTexts);
        in.Text(m_LevelTexts[0]);
        in.Text(m_LevelTexts[1]);
    }
    if (v >= 25) in.U8(m_V25Flag);
    if (v >= 26) in.Bytes(m_V26Flags, sizeof m_V26Flags);
    if (v >= 27) {
        in.Read16Bytes(m_BlockH);
        in.Read16Bytes(m_BlockI);
        in.Bytes(m_WeekDays2, sizeof m_WeekDays2);
    }
    return in.Ok();
}

// ---- map ----

CQuestLevelTextList::CQuestLevelTextList() {
    for (int i = 0; i < kSlots; ++i) {
        level[i] = 0;
        questId[i] = -1;
        classMask[i] = 0;
    }
}

CQuestInfoMap::~CQuestInfoMap() { Clear(); }

void CQuestInfoMap::Clear() { m_Quests.clear(); }

// Returns 2 when the file cannot be opened, -1 for a version that cannot be read and 1 otherwise,
// even when a damaged record cut the load short. Records are added to those already in the map,
// and an id already present keeps its first record.
int CQuestInfoMap::Load(const char* path, int kind) {
    m_Path = path ? path : "";
    CBinFileStream stream;
    if (!stream.OpenRead(m_Path.c_str())) return 2;
    uint32_t version = 0;
    if (!stream.Read32(version) || version > kQuestFileMaxVersion) {
        stream.Close();
        char line[320];
        std::snprintf(line, sizeof line, "quest data %s: version %u not understood", m_Path.c_str(), version);
        DeveloperTrace(line);
        return -1;
    }
    CQuestFileReader in(stream, version);
    QuestRewardRate& rate = GetQuestRewardRate();
    // Versions 6 to 15 store a whole number that takes effect above 1; a 1 or less leaves the
    // shared rate alone. Version 16 on stores a flag, which can also switch the rate off.
    if (version >= 6 && version <= 15) {
        int32_t value = 0;
        in.I32(value);
        if (in.Ok() && value > 1) {
            rate.flag = 1;
            rate.rate = float(value);
        }
    } else if (version >= 16) {
        uint8_t flag = 0;
        in.U8(flag);
        if (in.Ok()) {
            rate.flag = flag;
            float value = rate.rate;
            // The float follows in the file just when the flag is set; without it the old rate
            // value is kept.
            if (flag) in.F32(value);
            if (in.Ok()) rate.rate = value;
        }
    }
    int16_t count = 0;
    in.I16(count);
    for (int i = 0; i < count && in.Ok(); ++i) {
        std::unique_ptr<CQuestInfo> info = CreateQuestInfo();
        if (!info->Read(in, kind)) {
            // A damaged record: the records before it stay, it and the rest of the file are dropped.
            char line[320];
            std::snprintf(line, sizeof line, "quest data %s: record %d of %d damaged, the rest of the file dropped",
                          m_Path.c_str(), i, int(count));
            DeveloperTrace(line);
            break;
        }
        // The reference is taken before the move, because info is empty afterwards. If Add refuses
        // the record it is destroyed, so the test below must call Add first and touch filed only
        // on success.
        const CQuestInfo& filed = *info;
        if (!Add(std::move(info)) || !filed.HasLevelTexts()) continue;
        const std::string low = filed.GetLevelText(0), high = filed.GetLevelText(1);
        // One record can be filed twice: its first text under the required level, its second under
        // the maximum level.
        if (!low.empty()) FileLevelText(m_MinLevelTexts, filed.GetRequiredLevel(), filed, low);
        if (!high.empty()) FileLevelText(m_MaxLevelTexts, filed.GetMaxLevel(), filed, high);
    }
    stream.Close();
    return 1;
}

// Takes ownership; a null or a duplicate id is refused and the passed record is destroyed. The
// duplicate test comes before the NPC list is touched, so a refused record leaves no second entry
// there.
bool CQuestInfoMap::Add(std::unique_ptr<CQuestInfo> info) {
    if (!info) return false;
    const int32_t id = info->GetQuestId();
    if (m_Quests.count(id)) return false;
    // A quest that is not offered can still be found by id but does not appear in its NPC's list.
    if (!info->IsNotOffered()) m_NpcQuests[info->GetNpcId()].push_back(id);
    m_Quests.emplace(id, std::move(info));
    return true;
}

// The map keeps ownership, so the pointer is valid until the records are cleared.
const CQuestInfo* CQuestInfoMap::Find(int32_t questId) const {
    auto it = m_Quests.find(questId);
    return it == m_Quests.end() ? nullptr : it->second.get();
}

const std::vector<int32_t>* CQuestInfoMap::FindNpcQuests(int32_t npcId) const {
    auto it = m_NpcQuests.find(npcId);
    return it == m_NpcQuests.end() ? nullptr : &it->second;
}

// A slot is free while its text is empty, so the text passed in must not be empty, or the slot
// would be counted and then filled again. Load checks this. The stored level is the required level
// even in the lists keyed by maximum level.
void CQuestInfoMap::FileLevelText(std::map<int16_t, std::unique_ptr<CQuestLevelTextList>>& lists, int16_t key,
                                  const CQuestInfo& info, const std::string& text) {
    std::unique_ptr<CQuestLevelTextList>& list = lists[key];
    if (!list) list = std::make_unique<CQuestLevelTextList>();
    for (int slot = 0; slot < CQuestLevelTextList::kSlots; ++slot) {
        if (!list->text[slot].empty()) continue;
        list->level[slot] = info.GetRequiredLevel();
        list->questId[slot] = info.GetQuestId();
        list->classMask[slot] = info.GetClassMask();
        list->text[slot] = text;
        ++list->count;
        return;
    }
    // All slots taken: the text is not filed.
}

// Copies the whole list, so the caller's copy does not follow later loads. With no list for
// exactly this level it returns 0 and leaves out untouched.
int CQuestInfoMap::CopyMinLevelTexts(int16_t level, CQuestLevelTextList& out) const {
    auto it = m_MinLevelTexts.find(level);
    if (it == m_MinLevelTexts.end()) return 0;
    out = *it->second;
    return 1;
}

int CQuestInfoMap::CopyMaxLevelTexts(int16_t level, CQuestLevelTextList& out) const {
    auto it = m_MaxLevelTexts.find(level);
    if (it == m_MaxLevelTexts.end()) return 0;
    out = *it->second;
    return 1;
}
