/*
 * Applies the rules by which an entity's skills start, cool down and stop, and by which affects
 * are accepted, replaced or swept away by kind. Learned entries and affect records are owned by
 * two maps keyed by kind, while the active list and the current toggle and channel only point at
 * learned entries, so an entry has to be unlinked before it is deleted. A use runs from the check
 * through StartEntry into the active list and then to the event hooks; StopSkill leads back
 * through cooling to idle. Bulk removals sweep the affects first and stop skills afterwards. One
 * recursive mutex lets these methods call each other while holding it.
 */
#include "Skill/SkillSlot.h"

#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "platform/Clock.h"
#include "utility/InList.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

using inlist::In;

// Kinds refused while an affect of the matching blocker set is present.
bool IsGroupAKind(int k) {
    // Group A is a list of single kinds plus two closed ranges. AddAffect refuses it on any strong
    // blocker or any protection affect.
    return In(k, {130,  133,  177,  197,  213,  259,  275,   306,   308,   543,   544,   1031,  1081,  1103,  2093,  2116,
                  4098, 4105, 4129, 4148, 4150, 8220, 8230,  16411, 16412, 16415, 16430, 16442, 16457, 32772, 32780, 32785,
                  32787, 32972, 32978, 32980, 32981, 32983, 32984, 32988, 36933, 40965}) ||
           (k >= 32820 && k <= 32864) || (k >= 32937 && k <= 32945);
}
bool IsGroupBKind(int k) {
    return In(k, {134,  267,  321,  521,  555,  556,  581,  582,  1025,  1034,  1036,  1056,  1073,  1093,  1095,  1101, 2062,
                  2075, 2096, 2099, 4124, 4127, 8222, 8226, 8232, 8253, 16414, 16429, 32779, 32784, 32970, 32971});
}
bool IsGroupCKind(int k) { return In(k, {174, 192, 295, 1072, 2060, 8196}); }
// Block group A and kind 178. Group B is held back only by the shorter set below, so 2101, 4119,
// 4138 and 8202 do not stop it.
constexpr std::initializer_list<int> kStrongBlockers = {1108, 2101, 193, 4119, 4138, 8202, 8237};
constexpr std::initializer_list<int> kGroupBBlockers = {1108, 193, 8237};

// Points of these kinds are never counted when skills are reset.
bool IsUncountedKind(int k) { return In(k, {8204, 8208, 8212, 8215}); }
// Kind 0 and everything from 32768 up fall outside, which keeps the bulk resets away from those
// skills.
bool IsPlainKind(int k) { return k >= 1 && k <= 32767; }
// Removed by RemoveAffects and its plain twins: 1-32767 and 32769-33011.
bool IsPlainAffectKind(int k) { return IsPlainKind(k) || (k >= 32769 && k <= 33011); }

// Both types share the single m_currentChannel slot, so at most one skill of either type is
// current.
bool IsChannelType(uint8_t type) { return type == 5 || type == 144; }

}  // namespace

bool IsRemovalListKind(int k) {
    return In(k, {36870, 36875, 36878, 36886, 36893, 36894, 36906, 36915, 36924, 41093, 41101, 41117, 41155}) ||
           (k >= 36926 && k <= 36939) || (k >= 41095 && k <= 41099) || (k >= 41103 && k <= 41110);
}
bool IsRemovalRangeKind(int k) { return k >= 40961 && k <= 41173; }
bool IsRemovalExtraKind(int k) { return In(k, {40990, 40995, 41047, 41048}); }
// The range test comes first and wins: 41095 is in list L but also in range R, so it is not
// selected. A guild kind outside R is selected only when list L names it.
bool IsRemovalSelectedKind(int k) {
    if (IsRemovalRangeKind(k) || k == 32992 || k == 32994) return false;
    return !IsGuildKind(uint16_t(k)) || IsRemovalListKind(k);
}
bool IsProtectionKind(int k) {
    return In(k, {200, 216, 340, 353, 584, 600, 1111, 1126, 16444, 16459, 4163, 4178, 2104, 2119, 8240, 8255});
}

uint32_t SkillTickNow() { return plat::TickCount(); }

// --- AffectSkillRecord ---

AffectSkillRecord::AffectSkillRecord(const uint8_t* data) { std::memcpy(bytes, data, kSize); }

// Assembles a little-endian value from its highest byte down, so bytes 34 12 (hex) give 0x1234.
// Working bytewise allows odd offsets such as 3, where a direct 32-bit read would be misaligned.
// Width may be at most 4.
uint32_t AffectSkillRecord::Get(int at, int width) const {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | bytes[at + i];
    return v;
}

void AffectSkillRecord::Put(int at, int width, uint32_t v) {
    for (int i = 0; i < width; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}

// --- SkillSlotEntry ---

SkillSlotEntry::SkillSlotEntry(uint16_t k) : SkillSlotEntry(k, 0, 0) {}

SkillSlotEntry::SkillSlotEntry(uint16_t k, uint8_t lvl, uint8_t bonus)
    : kind(k), level(lvl), points(uint8_t(lvl + 1)), bonusLevel(bonus) {
    Identify();
    // Leading existing levels 0-4, less one, at most 4; two more for skills with extra points.
    if (const SkillData* data = FindSkillData(kind)) {
        // n counts levels up to the first one whose LearnLevel is 0. Three leading levels give 2,
        // or 4 with extra points; with no levels n - 1 is -1, which the final max lifts to 0.
        int n = 0;
        while (n < 5 && data->levels[n].LearnLevel != 0) ++n;
        int highest = std::min(n - 1, 4);
        if (data->AddPoint == 1) highest += 2;
        highestLevel = uint8_t(std::max(highest, 0));
    }
}

SkillSlotEntry SkillSlotEntry::FromRecord(const uint8_t* r) {
    // The constructor sets identity and highestLevel from the kind; the lines below then replace
    // its default level, points and state. stateSince takes the record's number as it is, whereas
    // SetState stores a current tick there.
    SkillSlotEntry e(uint16_t(r[0] | r[1] << 8));
    e.level = r[2];
    e.points = r[3];
    e.state = r[4];
    e.stateSince = uint32_t(r[5]) | uint32_t(r[6]) << 8 | uint32_t(r[7]) << 16 | uint32_t(r[8]) << 24;
    e.bonusLevel = r[9];
    e.extraWord = uint32_t(r[10]) | uint32_t(r[11]) << 8 | uint32_t(r[12]) << 16 | uint32_t(r[13]) << 24;
    return e;
}

void SkillSlotEntry::Identify() { identity = NuvorID2(0x1F0000u + kind, 0); }

// Each change of state restarts stateSince, so the time spent in a state is measured from here.
// The identity is rebuilt because Reset may have changed the kind just before; Reset must
// therefore assign kind before calling this.
void SkillSlotEntry::SetState(uint8_t newState, uint32_t value) {
    state = newState;
    stateValue = value;
    Identify();
    stateSince = SkillTickNow();
}

void SkillSlotEntry::Reset(uint16_t newKind, uint8_t newLevel, uint8_t newState, uint32_t value) {
    kind = newKind;
    level = newLevel;
    SetState(newState, value);
}

const SkillLevelData* SkillSlotEntry::GetLevelData() const {
    // The sum is taken as int and capped at the last level index, so level 5 with bonus 3 reads
    // level 6 and never runs past the table.
    const int effective = std::min(int(level) + int(bonusLevel), kSkillLevelCount - 1);
    return FindSkillLevelData(kind, unsigned(effective));
}

int SkillSlotEntry::GetCastingTime() const {
    const SkillLevelData* d = GetLevelData();
    return d ? d->CastingTime : 0;
}

int SkillSlotEntry::GetCooldownTime() const {
    const SkillLevelData* d = GetLevelData();
    return d ? d->CoolingTime : 0;
}

// Adds the one-time casting mana and the mana for one second of upkeep; an unknown kind costs 0.
int SkillSlotEntry::GetCost() const {
    const SkillLevelData* d = GetLevelData();
    return d ? d->CastingMana + d->ManaPerSec : 0;
}

uint8_t SkillSlotEntry::GetType() const {
    const SkillData* d = FindSkillData(kind);
    return d ? d->Type : 0;
}

// --- CSkillSlot ---

CSkillSlot::~CSkillSlot() {
    // Records are deleted directly, without OnAffectEvent: during a base destructor a virtual call
    // no longer reaches the derived class. m_active owns nothing and is just emptied.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& [kind, record] : m_affects) delete record;
    m_affects.clear();
    for (auto& [kind, entry] : m_learned) delete entry;
    m_learned.clear();
    m_active.clear();
}

// The lock covers the lookup alone. The pointer stays valid until the entry is removed, so a
// caller that shares the slot between threads must hold m_lock while using it.
SkillSlotEntry* CSkillSlot::GetSkill(uint16_t kind) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_learned.find(kind);
    return it == m_learned.end() ? nullptr : it->second;
}

AffectSkillRecord* CSkillSlot::GetAffect(uint16_t kind) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_affects.find(kind);
    return it == m_affects.end() ? nullptr : it->second;
}

const AffectSkillRecord* CSkillSlot::GetAffect(uint16_t kind) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_affects.find(kind);
    return it == m_affects.end() ? nullptr : it->second;
}

bool CSkillSlot::HasAffect(int kind) const {
    // Without this check the narrowing cast would wrap: 65729 would be looked up as 193.
    if (kind < 0 || kind > 0xFFFF) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_affects.count(uint16_t(kind)) != 0;
}

SkillSlotEntry* CSkillSlot::FindActiveSkill(uint16_t kind) const {
    for (SkillSlotEntry* e : m_active)
        if (e->kind == kind) return e;
    return nullptr;
}

SkillSlotEntry* CSkillSlot::FindActiveSkillLocked(uint16_t kind) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return FindActiveSkill(kind);
}

Vector3 CSkillSlot::GetGroundTarget(uint16_t kind) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_groundTargets.find(kind);
    // A kind with no stored position gives a default Vector3, which the caller cannot tell from a
    // stored one of equal value.
    return it == m_groundTargets.end() ? Vector3() : it->second;
}

void CSkillSlot::SetGroundTarget(uint16_t kind, const Vector3& position) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_groundTargets[kind] = position;
}

void CSkillSlot::AddLinkedEntity(const EntityKey& key) {
    // Keeping keys unique here is what lets RemoveLinkedEntity erase just the first match.
    if (!HasLinkedEntity(key)) m_linked.push_back(key);
}

void CSkillSlot::RemoveLinkedEntity(const EntityKey& key) {
    auto it = std::find(m_linked.begin(), m_linked.end(), key);
    if (it != m_linked.end()) m_linked.erase(it);
}

bool CSkillSlot::HasLinkedEntity(const EntityKey& key) const {
    return std::find(m_linked.begin(), m_linked.end(), key) != m_linked.end();
}

// Ownership passes in with the call. On a duplicate kind the learned entry stays untouched and the
// new one is deleted, so after false the caller must not use its pointer again.
bool CSkillSlot::AddSkill(SkillSlotEntry* entry) {
    if (!entry) return false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (!m_learned.emplace(entry->kind, entry).second) {
            delete entry;
            return false;
        }
    }
    int event = -1;
    switch (entry->state) {
        case kSkillCasting: event = kSkillEventCasting; break;
        case kSkillActive: event = kSkillEventActive; break;
        case kSkillCooling: event = kSkillEventCooling; break;
        default: break;
    }
    // An entry may arrive already running or cooling. It is then listed as active and reported
    // without StartEntry, so its state and time are kept; an idle entry leaves event at -1 and is
    // only learned.
    if (event >= 0) {
        AddActiveSkill(entry);
        OnSkillEvent(event, entry, 0);
    }
    return true;
}

bool CSkillSlot::AddSkillFromRecord(const uint8_t* record) {
    if (!record) return false;
    SkillSlotEntry* entry = new SkillSlotEntry(SkillSlotEntry::FromRecord(record));
    if (entry->state == kSkillCasting) entry->state = kSkillIdle;  // a cast does not survive the list
    return AddSkill(entry);
}

// Clears the references to the entry in the active list and the current pointers, then calls the
// hook, then erases the map item. Since the entry is not deleted, callers fetch its pointer
// beforehand; afterwards the map no longer leads to it.
void CSkillSlot::RemoveSkill(uint16_t kind) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto it = m_active.begin(); it != m_active.end(); ++it)
        if ((*it)->kind == kind) {
            if (*it == m_currentToggle) m_currentToggle = nullptr;
            if (*it == m_currentChannel) m_currentChannel = nullptr;
            m_active.erase(it);
            break;
        }
    if (auto it = m_learned.find(kind); it != m_learned.end()) OnLearnedSkillRemoved(it->second);
    m_learned.erase(kind);
}

// True for a passive skill means accepted, not listed. A new toggle or channel simply overwrites
// the current pointer, which is why UseSkill stops the old one first.
bool CSkillSlot::AddActiveSkill(SkillSlotEntry* entry) {
    const SkillData* data = entry ? FindSkillData(entry->kind) : nullptr;
    if (!data) return false;
    if (data->Type == 128) return true;  // passive skills are never listed
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_active.push_back(entry);
    if (data->Type == 3) m_currentToggle = entry;
    else if (IsChannelType(data->Type)) m_currentChannel = entry;
    return true;
}

bool CSkillSlot::RemoveActiveSkill(SkillSlotEntry* entry) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = std::find(m_active.begin(), m_active.end(), entry);
    // A null or unlisted entry ends here, before it is dereferenced.
    if (it == m_active.end()) return false;
    m_active.erase(it);
    const uint8_t type = entry->GetType();
    // The pointer is cleared only when it names this very entry, so removing an older toggle
    // leaves a newer one current.
    if (type == 3 && m_currentToggle == entry) m_currentToggle = nullptr;
    if (IsChannelType(type) && m_currentChannel == entry) m_currentChannel = nullptr;
    return true;
}

int CSkillSlot::RemoveGuildSkills() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Kinds are collected first because RemoveSkill erases from m_learned, which would invalidate
    // the iterator of a loop still running over it.
    std::vector<uint16_t> kinds;
    for (const auto& [kind, entry] : m_learned)
        if (IsGuildKind(kind)) kinds.push_back(kind);
    for (uint16_t kind : kinds) {
        SkillSlotEntry* entry = m_learned[kind];
        RemoveSkill(kind);
        delete entry;
    }
    return int(kinds.size());
}

int CSkillSlot::MarkGuildSkills() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int n = 0;
    for (auto& [kind, entry] : m_learned)
        if (IsGuildKind(kind)) {
            entry->guildValue = 1;
            ++n;
        }
    return n;
}

int CSkillSlot::CountGuildSkills(uint16_t exceptKind) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int n = 0;
    for (const auto& [kind, entry] : m_learned) {
        if (!IsGuildKind(kind) || kind == exceptKind) continue;
        // These guild kinds do not count; 36930, for example, falls in the range and is skipped.
        if (In(kind, {36870, 36871, 36878, 36886, 36893, 36894, 36906, 36914, 36915}) || (kind >= 36925 && kind <= 36939))
            continue;
        ++n;
    }
    return n;
}

void CSkillSlot::ClearLearnedSkills() {
    // Must run while the entries still exist, because it stops the active skills and fires their
    // events.
    ClearAll(1);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Still needed after ClearAll: a stopped skill that has a cooldown stays listed as cooling,
    // and its entry is deleted below.
    m_active.clear();
    m_currentToggle = m_currentChannel = nullptr;
    // The int16_t cast turns kinds from 32768 up negative, so 32992 becomes -32544 and is deleted
    // without a report.
    for (auto& [kind, entry] : m_learned) {
        // The whole list goes: guild skills and those of negative kind are not reported.
        if (!IsGuildKind(kind) && int16_t(kind) >= 0) OnLearnedSkillRemoved(entry);
        delete entry;
    }
    m_learned.clear();
}

// Only an idle entry can start. The result 1 means the entry was idle, not that its state changed:
// an unlisted type, or a zero value for types 8, 16, 48 and 80, leaves it idle. Callers look at
// the state to learn more.
int CSkillSlot::StartEntry(SkillSlotEntry* entry, uint32_t value) {
    if (!entry || entry->state != kSkillIdle) return 0;
    switch (entry->GetType()) {
        case 1: case 3: case 5: case 144: case 128:
            entry->SetState(kSkillActive, entry->stateValue);
            break;
        case 8: case 16: case 48: case 80: {
            entry->stateValue = value;
            if (value == 0) break;
            const SkillLevelData* d = entry->GetLevelData();
            // A skill with neither mana nor time to cast skips the casting state and is active at
            // once, as is one without level data.
            const bool casts = d && (d->CastingMana != 0 || d->CastingTime != 0);
            entry->SetState(casts ? kSkillCasting : kSkillActive, value);
            break;
        }
        default:
            break;
    }
    return 1;
}

int CSkillSlot::CheckUseSkill(SkillSlotEntry*, uint32_t) { return 0; }

uint32_t CSkillSlot::UseSkill(uint16_t kind, uint32_t arg) {
    SkillSlotEntry* entry = GetSkill(kind);
    if (!entry) return kSkillFailure;
    const int code = CheckUseSkill(entry, arg);
    // Negative codes go out as large unsigned values, -1 as 0xFFFFFFFF. Like kSkillFailure they
    // have the top bit set, so a caller can test the sign after casting to int.
    if (code < 0) return uint32_t(code);
    const uint8_t type = entry->GetType();
    // The previous toggle or channel has to stop before AddActiveSkill overwrites its pointer;
    // otherwise it would run on with nothing marking it as current.
    if (type == 3 && m_currentToggle) StopSkill(m_currentToggle->kind, 0);
    if (IsChannelType(type) && m_currentChannel) StopSkill(m_currentChannel->kind, 0);
    // The entry is started and listed before any event, so handlers see it in place. The used
    // event comes first, then casting or active according to the state StartEntry chose.
    if (StartEntry(entry, arg)) {
        AddActiveSkill(entry);
        OnSkillEvent(kSkillEventUsed, entry, 0);
        if (entry->state == kSkillCasting) OnSkillEvent(kSkillEventCasting, entry, 0);
        else if (entry->state == kSkillActive) OnSkillEvent(kSkillEventActive, entry, 0);
    }
    return uint32_t(code);
}

// An active skill with a cooldown goes to cooling and stays in the active list; stopping it again
// makes it idle and removes it. A skill still casting goes straight to idle without a cooldown. An
// unknown or idle kind returns -1 and fires nothing.
int CSkillSlot::StopSkill(uint16_t kind, uint32_t arg) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SkillSlotEntry* entry = GetSkill(kind);
    if (!entry || entry->state == kSkillIdle) return -1;
    // Decided before SetState, which overwrites the state tested here.
    const bool cools = entry->state == kSkillActive && entry->GetCooldownTime() != 0;
    entry->SetState(cools ? kSkillCooling : kSkillIdle, 0);
    if (entry->state == kSkillIdle) {
        // Unlisted before the event, so a handler no longer finds the skill among the active ones.
        RemoveActiveSkill(entry);
        OnSkillEvent(kSkillEventIdle, entry, arg);
    } else {
        OnSkillEvent(kSkillEventCooling, entry, arg);
    }
    return 0;
}

bool CSkillSlot::AddAffect(const AffectSkillRecord& record) {
    const int kind = record.Kind();
    auto anyOf = [this](std::initializer_list<int> kinds) {
        for (int k : kinds)
            if (HasAffect(k)) return true;
        return false;
    };
    auto anyProtection = [this] {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        for (const auto& [k, r] : m_affects)
            if (IsProtectionKind(k)) return true;
        return false;
    };
    // All refusals come before anything is changed, so a refused affect leaves the stored ones as
    // they were. With 4119 present, kind 130 is refused while group B kind 134 still passes.
    if (IsGroupAKind(kind) && (anyOf(kStrongBlockers) || anyProtection())) return false;
    // Kind 178 yields to the strong blockers but, unlike group A, ignores protection affects.
    if (kind == 178 && anyOf(kStrongBlockers)) return false;
    if (IsGroupBKind(kind) && (anyOf(kGroupBBlockers) || anyProtection())) return false;
    if (IsGroupCKind(kind) && anyProtection()) return false;

    AffectSkillRecord* old = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto it = m_affects.find(uint16_t(kind));
        if (it != m_affects.end()) {
            // Only a lower level is refused. Against a stored level 3, an incoming 2 is dropped,
            // while another 3 replaces the record and so renews its time and caster.
            if (it->second->Level() > record.Level()) return false;
            old = it->second;
            m_affects.erase(it);
        }
    }
    // The old record is already out of the map when its removal event runs, so a lookup by kind in
    // the handler does not find it.
    if (old) FreeAffect(old, 0, 0);
    AffectSkillRecord* copy = new AffectSkillRecord(record);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_affects[uint16_t(kind)] = copy;
    return true;
}

void CSkillSlot::FreeAffect(AffectSkillRecord* record, uint32_t first, uint32_t second) {
    // The event must precede the delete, since the handler receives the live record. It may read
    // the record but must not keep the pointer.
    OnAffectEvent(kAffectEventRemoved, record, first, second);
    delete record;
}

bool CSkillSlot::RemoveAffectRecord(uint16_t kind, uint32_t first, uint32_t second) {
    AffectSkillRecord* record = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto it = m_affects.find(kind);
        if (it == m_affects.end()) return false;
        // This guard applies to single removals only; SweepAffects takes Type-5 records without
        // asking.
        if (it->second->Type() == 5) {
            // A record stored as a channel leaves only with a passive or channel-like skill.
            const SkillData* data = FindSkillData(kind);
            if (!data || (data->Type != 128 && data->Type != 144)) return false;
        }
        record = it->second;
        m_affects.erase(it);
    }
    FreeAffect(record, first, second);
    return true;
}

void CSkillSlot::Update() {
    // Upkeep: the running toggle and channel cost mana (and charge) every second; what cannot be
    // paid is stopped, the dearer one first.
    auto upkeep = [this](int available, auto cost) {
        int toggleCost = m_currentToggle ? cost(m_currentToggle) : 0;
        int channelCost = m_currentChannel ? cost(m_currentChannel) : 0;
        for (int round = 0; round < 2 && available < toggleCost + channelCost; ++round) {
            // With 10 available, a toggle at 8 and a channel at 5 need 13, so the toggle stops and
            // the channel's 5 fits. On equal costs the channel goes first.
            if (channelCost < toggleCost) {
                if (m_currentToggle) StopSkill(m_currentToggle->kind, 1);
                toggleCost = 0;
            } else {
                if (m_currentChannel) StopSkill(m_currentChannel->kind, 1);
                channelCost = 0;
            }
        }
    };
    upkeep(GetMana(), [](SkillSlotEntry* e) {
        const SkillLevelData* d = e->GetLevelData();
        return d ? int(d->ManaPerSec) : 0;
    });
    // Runs after the mana pass and reads the current pointers afresh. Kinds outside this set cost
    // no charge and count as 0.
    upkeep(GetChargeValue(), [](SkillSlotEntry* e) {
        const bool charged = (e->kind >= 8193 && e->kind <= 8265) || e->kind == 32988 || e->kind == 32989;
        const SkillLevelData* d = charged ? e->GetLevelData() : nullptr;
        return d ? d->Param[4] : 0;
    });
}

// Copies whole records in ascending order of kind until max is reached. The buffer needs room for
// max records; a max of 0 or less copies none.
int CSkillSlot::CopyAffects(AffectSkillRecord* buffer, int max) {
    if (!buffer) return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int n = 0;
    for (const auto& [kind, record] : m_affects) {
        if (n >= max) break;
        buffer[n++] = *record;
    }
    return n;
}

// Takes kinds instead of walking m_active, because StopSkill may erase from that list. Callers
// therefore collect the kinds first.
void CSkillSlot::StopKinds(const std::vector<uint16_t>& kinds) {
    for (uint16_t kind : kinds) StopSkill(kind, 0);
}

// Removes the records the sweep selects, each with its event. The `all` flag has no effect on
// Plain and KeepPassive.
void CSkillSlot::SweepAffects(Sweep sweep, uint32_t arg, bool all) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto it = m_affects.begin(); it != m_affects.end();) {
        const int k = it->first;
        bool remove = false;
        switch (sweep) {
            case Sweep::Plain: remove = IsPlainAffectKind(k); break;
            case Sweep::KeepPassive: remove = IsPlainAffectKind(k) && it->second->Type() != 128; break;
            case Sweep::Selected:
            case Sweep::Keep32996:
                // Matches IsRemovalSelectedKind except that X kinds are exempt from the range
                // test. 41000 and 41095 stay, both being in range R and not in X, even though list
                // L names 41095.
                if (all) remove = true;
                else
                    remove = !(k == 32992 || k == 32994 || (IsGuildKind(uint16_t(k)) && !IsRemovalListKind(k)) ||
                               (IsRemovalRangeKind(k) && !IsRemovalExtraKind(k)));
                // Placed after the `all` case so that 32996 survives even a full removal.
                if (sweep == Sweep::Keep32996 && k == 32996) remove = false;
                break;
            case Sweep::Guild: remove = all || (k >= 36865 && k <= 36939) || IsRemovalExtraKind(k); break;
        }
        if (!remove) {
            ++it;
            continue;
        }
        AffectSkillRecord* record = it->second;
        // The next position is taken and the map item erased before the event, so the handler sees
        // the map without this record.
        it = m_affects.erase(it);
        FreeAffect(record, arg, 0);
    }
}

void CSkillSlot::RemoveAffects(uint32_t arg) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SweepAffects(Sweep::Plain, arg, false);
    std::vector<uint16_t> stop;
    // Narrower than the sweep: affects of 32769-33011 are removed, but running skills of those
    // kinds go on.
    for (SkillSlotEntry* e : m_active)
        if (IsPlainKind(e->kind)) stop.push_back(e->kind);
    // Cleared by hand because StopSkill drops the current pointer only for a skill that turns
    // idle; one that starts cooling would otherwise remain current.
    if (m_currentToggle && IsPlainKind(m_currentToggle->kind)) m_currentToggle = nullptr;
    if (m_currentChannel && IsPlainKind(m_currentChannel->kind)) m_currentChannel = nullptr;
    StopKinds(stop);
}

void CSkillSlot::RemoveAffectsKeepSpecial(uint32_t arg) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SweepAffects(Sweep::Plain, arg, false);
    // No skill is stopped here. A plain toggle or channel is merely no longer current and keeps
    // its state and its place in the active list.
    if (m_currentToggle && IsPlainKind(m_currentToggle->kind)) m_currentToggle = nullptr;
    if (m_currentChannel && IsPlainKind(m_currentChannel->kind)) m_currentChannel = nullptr;
}

void CSkillSlot::RemoveAffectsKeepPassive(uint32_t arg) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Plain affects whose record has Type 128 stay; the rest is as in RemoveAffectsKeepSpecial.
    SweepAffects(Sweep::KeepPassive, arg, false);
    if (m_currentToggle && IsPlainKind(m_currentToggle->kind)) m_currentToggle = nullptr;
    if (m_currentChannel && IsPlainKind(m_currentChannel->kind)) m_currentChannel = nullptr;
}

void CSkillSlot::ClearAll(uint32_t arg) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Records are still in the map while their events run and are dropped together afterwards, so
    // a handler must not add or remove affects during this loop.
    for (auto& [kind, record] : m_affects) FreeAffect(record, arg, 0);
    m_affects.clear();
    std::vector<uint16_t> stop;
    for (SkillSlotEntry* e : m_active) stop.push_back(e->kind);
    m_currentToggle = m_currentChannel = nullptr;
    StopKinds(stop);
}

void CSkillSlot::RemoveAffectsAndSkills(uint32_t arg, bool all) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SweepAffects(Sweep::Selected, arg, all);
    std::vector<uint16_t> stop;
    for (SkillSlotEntry* e : m_active)
        if (all || IsRemovalSelectedKind(e->kind)) stop.push_back(e->kind);
    if (m_currentToggle && (all || IsRemovalSelectedKind(m_currentToggle->kind))) m_currentToggle = nullptr;
    if (m_currentChannel && (all || IsRemovalSelectedKind(m_currentChannel->kind))) m_currentChannel = nullptr;
    StopKinds(stop);
}

// Touches only the toggle and the channel; other active skills run on. Each pointer is cleared
// before StopKinds, so a skill left cooling is not current any more.
void CSkillSlot::StopCurrent(bool (*selected)(int kind), bool all) {
    std::vector<uint16_t> stop;
    for (SkillSlotEntry** current : {&m_currentToggle, &m_currentChannel})
        if (*current && (all || selected((*current)->kind))) {
            stop.push_back((*current)->kind);
            *current = nullptr;
        }
    StopKinds(stop);
}

void CSkillSlot::RemoveAffectsStopCurrent(uint32_t arg, bool all) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SweepAffects(Sweep::Selected, arg, all);
    StopCurrent(IsRemovalSelectedKind, all);
}

void CSkillSlot::RemoveAffectsKeep32996(uint32_t arg, bool all) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SweepAffects(Sweep::Keep32996, arg, all);
    // The exception for 32996 covers the affect alone; a toggle or channel of that kind gets no
    // special treatment.
    StopCurrent(IsRemovalSelectedKind, all);
}

void CSkillSlot::RemoveGuildAffects(uint32_t arg, bool all) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SweepAffects(Sweep::Guild, arg, all);
    // Skills and affects are chosen by different sets. Without `all`, an affect of kind 36900 is
    // swept, but a toggle of 36900 keeps running because list L does not name it.
    StopCurrent([](int k) { return !IsRemovalRangeKind(k) && IsRemovalListKind(k); }, all);
}

// Returns how many skills were set back to level 0, leaving out the uncounted kinds. With
// deleteAll the entries are deleted instead and the result is 0.
int CSkillSlot::ResetSkillLevels(bool deleteAll) {
    RemoveAffects(1);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int count = 0;
    for (auto it = m_learned.begin(); it != m_learned.end();) {
        SkillSlotEntry* entry = it->second;
        if (!IsPlainKind(it->first)) {
            ++it;
            continue;
        }
        if (deleteAll) {
            // The iterator moves on first, because RemoveSkill erases the item it stood on; other
            // map iterators stay valid.
            ++it;
            RemoveSkill(entry->kind);
            delete entry;
            continue;
        }
        entry->level = 0;
        entry->points = 1;
        if (!IsUncountedKind(entry->kind)) ++count;
        ++it;
    }
    return count;
}

// Deletes the learned plain skills found in the tree and returns the points of those that remain.
// With 3 and 2 points outside the tree and 4 inside, the result is 5. Removed kinds are appended
// to outKinds, which is not emptied first.
int CSkillSlot::RemoveTreeSkills(int treeIndex, std::vector<uint16_t>& outKinds) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int points = 0;
    std::vector<uint16_t> inTree;
    for (const auto& [kind, entry] : m_learned) {
        if (!IsPlainKind(kind)) continue;
        if (FindTreeRecord(treeIndex, kind)) inTree.push_back(kind);
        else if (!IsUncountedKind(kind)) points += entry->points;
    }
    for (uint16_t kind : inTree) {
        SkillSlotEntry* entry = m_learned[kind];
        RemoveSkill(kind);
        delete entry;
        outKinds.push_back(kind);
    }
    return points;
}

int CSkillSlot::RemoveClassTreeSkills(uint32_t typeWord, std::vector<uint16_t>& outKinds) {
    RemoveAffects(1);
    // Low bits 0 or 1 leave the skills alone, though the plain affects are already gone by then.
    if ((typeWord & 3) <= 1) return 0;
    return RemoveTreeSkills(ClassTreeIndex(typeWord), outKinds);
}

int CSkillSlot::RemoveBaseTreeSkills(uint32_t typeWord, std::vector<uint16_t>& outKinds) {
    RemoveAffects(1);
    int index = ClassTreeIndex(typeWord);
    // Low bits 2 or 3 are replaced by 1 within the same group of four. Type word 18 gives index 8
    // + 2 = 10, which becomes 9; an index ending in 0 or 1 is used as it is.
    if ((index & 3) >= 2) index = (index & ~3) | 1;
    return RemoveTreeSkills(index, outKinds);
}
