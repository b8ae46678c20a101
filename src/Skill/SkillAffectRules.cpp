// The questions the game asks of an entity's affects: the fixed kind sets, hiding and detection,
// action locks and the state they show, and the speed rates of movement and animation.
#include "Skill/SkillSlotManager.h"

#include "EntityObject/Biotic.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PlayerEntity.h"
#include "Skill/SkillData.h"
#include "app/state/ContentsManager.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// A kind set: single kinds and inclusive ranges.
struct KindRange {
    int first, last;
};
// The order of the values has no effect on the answer, so a kind can be added anywhere in a list.
bool KindIn(int k, std::initializer_list<int> kinds, std::initializer_list<KindRange> ranges = {}) {
    for (int v : kinds)
        if (v == k) return true;
    for (const KindRange& r : ranges)
        if (k >= r.first && k <= r.last) return true;
    return false;
}

using contents::ContentOn;

// Widens an unsigned parameter to signed 64 bits so that a difference can go below zero: 10 minus
// 30 gives -20 and not 4294967276.
int64_t P(uint32_t v) { return int64_t(v); }

bool IsAttackState(uint32_t s) { return s == 0x20001 || s == 0x20004; }
bool IsMoveState(uint32_t s) { return s == 0x60001 || s == 0x60008; }

}  // namespace

// --- Fixed kind sets ---

bool CSkillSlotManager::IsHideKind(int k) { return KindIn(k, {566, 1028, 1102, 16405, 36882, 36886, 40974, 41096, 41123}); }
// Leaves out 40974, the kind that IsConcealedFromLocalPlayer counts only while content 109 is on.
bool CSkillSlotManager::IsHideKindStrict(int k) { return k != 40974 && IsHideKind(k); }

// The sets overlap and none replaces another: 177 is a stun and a silence kind, 130 only a stun
// kind, and 32820 to 32909 count as stun and as harmful.
bool CSkillSlotManager::IsStunKind(int k) {
    return KindIn(k, {130,  133,  177,   178,   197,   306,   308,   544,   1031,  1081,  2093,  4105,  4148,  4150,
                  8230, 16411, 16412, 16415, 16430, 16442, 16457, 32772, 32785, 32800, 32972, 32978, 32980, 32981,
                  32983, 32984, 36933, 40965},
              {{32820, 32909}});
}

// 1072 belongs to this set, yet GetActionLockCode gives it a code of its own.
bool CSkillSlotManager::IsActionLockKind(int k) { return KindIn(k, {174, 192, 295, 1072, 2060, 8196, 33000, 33002, 33005}); }

bool CSkillSlotManager::IsBlinkBlockKind(int k) {
    return KindIn(k, {213, 259, 275, 543, 567, 2069, 4098, 4129, 8220, 32780, 32787, 32988}, {{32937, 32945}});
}

bool CSkillSlotManager::IsFreezeKind(int k) { return k == 1056 || k == 8226; }

// The beneficial tests ask this set only for skills of type 16 and 144; for other types the type
// alone decides.
bool CSkillSlotManager::IsHarmfulKind(int k) {
    return KindIn(k, {174, 192, 556, 16429, 32780, 32784, 32785, 32963, 32973, 32990, 33001, 33002, 33005, 33011, 36931, 36932},
              {{32820, 32909}, {32966, 32971}});
}

bool CSkillSlotManager::IsSilenceKind(int k) {
    return KindIn(k, {151,   169,   174,   177,  190,  192,  259,  275,  295,  308,  321,  528,  541,  582,  1031, 1036,
                  1056,  1067,  1070,  1072, 1082, 1089, 1090, 1094, 1096, 2060, 2066, 2069, 2072, 2075, 2093, 2096,
                  4098,  4105,  4108,  4110, 4120, 4121, 4124, 4128, 4129, 4131, 4139, 4142, 4150, 8196, 8220, 8226,
                  8232,  16404, 16415, 16423, 32988, 36927, 41104},
              {{1078, 1080}});
}

bool CSkillSlotManager::IsStanceKind(int k) { return KindIn(k, {1082, 1100, 2090, 2092, 2095, 2098}, {{1078, 1080}, {1093, 1096}}); }
bool CSkillSlotManager::IsResurrectionKind(int k) { return KindIn(k, {264, 300, 313, 16400, 16418}); }
bool CSkillSlotManager::IsSelectTargetKind(int k) { return KindIn(k, {4105, 4150, 16415}); }
bool CSkillSlotManager::IsPartySkillKind(int k) { return KindIn(k, {139, 167, 184, 2050, 2083, 16386, 16439}); }

bool CSkillSlotManager::IsNoticeAffectKind(int k) {
    return KindIn(k,
              {129,   131,   132,   136,   138,   156,   164,   166,   168,   172,   185,   187,   193,   199,   214,
               215,   260,   262,   270,   303,   312,   314,   318,   337,   352,   513,   516,   517,   520,   527,
               545,   547,   550,   551,   553,   562,   567,   569,   570,   583,   598,   1027,  1032,  1037,  1039,
               1040,  1058,  1065,  1068,  1069,  1085,  1099,  1110,  1125,  2052,  2061,  2064,  2065,  2067,  2071,
               2080,  2082,  2085,  2087,  2089,  2103,  2118,  4099,  4104,  4116,  4119,  4135,  4138,  4147,  4158,
               4162,  4177,  8195,  8202,  8205,  8207,  8209,  8214,  8216,  8218,  8225,  8228,  8235,  8239,  8254,
               16387, 16401, 16403, 16408, 16409, 16419, 16422, 16427, 16428, 16443, 16458, 32990},
              {{181, 183}, {297, 299}, {2054, 2056}});
}

bool CSkillSlotManager::IsDisplacementKind(int k) { return KindIn(k, {143, 180, 550, 4123, 32985, 33001, 33004, 36893, 41097}); }
bool CSkillSlotManager::IsInstantCastKind(int k) {
    return KindIn(k, {258, 289, 306, 319, 323, 4123, 32778, 33008, 36893, 41097}, {{309, 311}});
}
bool CSkillSlotManager::IsCastState7Kind(int k) { return k == 1074 || k == 1076; }
bool CSkillSlotManager::IsCastState5Kind(int k) { return k == 2060 || k == 8233; }
bool CSkillSlotManager::IsApplierSpecialKind(int k) { return KindIn(k, {544, 4103, 4106, 4134, 4140}); }
bool CSkillSlotManager::IsUnreflectableKindA(int k) { return KindIn(k, {8226, 8229, 8232, 8234, 8252}); }
bool CSkillSlotManager::IsUnreflectableKindB(int k) { return KindIn(k, {277, 317, 4111, 4145}); }
bool CSkillSlotManager::IsMarkAffectKind(int k) { return k == 36897 || k == 40975; }
bool CSkillSlotManager::IsDetectionKind(int k) { return KindIn(k, {269, 526, 565, 1087, 4101, 16421, 40972, 41063, 41064}); }
bool CSkillSlotManager::IsSealKind(int k) { return KindIn(k, {582, 1036, 2075, 32788, 33006}, {{32919, 32927}}); }
// The seven kinds that IsImmuneTo accepts against kind 178 are part of this set too, so a change
// to them has to be made in both places.
bool CSkillSlotManager::IsImmunityKind(int k) {
    return KindIn(k, {193, 40981, 41033, 41165, 2101, 1108, 8237, 216, 200, 353, 340, 600, 584, 1111, 1126, 16444, 16459, 4163,
                  4178, 2104, 2119, 8240, 8255});
}

// The result is used as a row number in GetGuildBonusRate. Level 5 gives 1, level 6 gives 2, and
// levels outside 2 to 10 give row 0.
int CSkillSlotManager::GetLevelIndexForGuildLevel(int level) {
    if (level >= 2 && level <= 5) return 1;
    if (level >= 6 && level <= 8) return 2;
    if (level >= 9 && level <= 10) return 3;
    return 0;
}

// --- Scans ---

#define KAVEL_AFFECT_SCAN(Name, Test)                                  \
    bool CSkillSlotManager::Name() const {                             \
        std::lock_guard<std::recursive_mutex> lock(m_lock);            \
        for (const auto& entry : m_affects)                            \
            if (Test(entry.first)) return true;                        \
        return false;                                                  \
    }
// Each of these scans takes the lock and stops at the first affect of its set. The lock is
// recursive, so they may be called by a method that already holds it.
KAVEL_AFFECT_SCAN(HasActionLockAffect, IsActionLockKind)
KAVEL_AFFECT_SCAN(HasStunAffect, IsStunKind)
KAVEL_AFFECT_SCAN(HasBlinkBlockAffect, IsBlinkBlockKind)
KAVEL_AFFECT_SCAN(HasFreezeAffect, IsFreezeKind)
KAVEL_AFFECT_SCAN(HasStanceAffect, IsStanceKind)
KAVEL_AFFECT_SCAN(HasSealAffect, IsSealKind)
KAVEL_AFFECT_SCAN(HasDetectionAffect, IsDetectionKind)
KAVEL_AFFECT_SCAN(HasPartyAffect, IsPartySkillKind)
KAVEL_AFFECT_SCAN(HasImmunity, IsImmunityKind)
#undef KAVEL_AFFECT_SCAN

bool CSkillSlotManager::HasReflectAffect() const {
    // Shorter than the list in GetReflectAffectKind: with only 1030 or 4113 active this is false
    // while that method still returns the kind.
    for (int k : {305, 4125, 8223, 16458})
        if (HasAffect(k)) return true;
    return false;
}

int CSkillSlotManager::GetReflectAffectKind() const {
    // The order is the priority: with 1030 and 8223 both active the result is 1030.
    for (int k : {305, 1030, 4113, 4125, 8223, 16458})
        if (HasAffect(k)) return k;
    return -1;
}

// A linked entry is enough on its own, even without either affect.
bool CSkillSlotManager::IsFenceBound() const { return HasAffect(1070) || HasAffect(1089) || !m_linked.empty(); }

// --- Composite tests ---

bool CSkillSlotManager::IsActionLocked() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& [k, record] : m_affects)
        if (IsActionLockKind(k) || IsStunKind(k) || IsBlinkBlockKind(k) || IsFreezeKind(k)) return true;
    return false;
}

// Asks about a kind against the affects already present. An action lock makes it true for every
// kind; otherwise the kind must be a stun or blink block and at least one affect must be active.
// With no affects it is false.
bool CSkillSlotManager::IsCrowdControlledFor(int kind) const {
    if (HasActionLockAffect()) return true;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return !m_affects.empty() && (IsStunKind(kind) || IsBlinkBlockKind(kind));
}

// Immunity is considered only after IsCrowdControlledFor has said yes. With only affect 200
// active, kind 130 is a stun and 200 is in the immunity set, so the answer is true; kind 178 needs
// one of its seven kinds and gets false. Kind 567 is never covered.
bool CSkillSlotManager::IsImmuneTo(int kind) const {
    if (!IsCrowdControlledFor(kind)) return false;
    if (kind == 178) {
        for (int k : {193, 40981, 41033, 41165, 2101, 1108, 8237})
            if (HasAffect(k)) return true;
        return false;
    }
    return kind != 567 && HasImmunity();
}

bool CSkillSlotManager::IsBeneficialSkill(const SkillSlotEntry* entry) {
    if (!entry) return false;
    switch (entry->GetType()) {
        case 8: case 48: case 80: return false;
        // These two types hold both sorts of skills, so the kind has to settle it.
        case 16: case 144: return !IsHarmfulKind(entry->kind);
        default: return true;
    }
}

bool CSkillSlotManager::IsBeneficialKind(int kind) {
    // The range is tested before the cast to 16 bits, which would turn 65537 into kind 1. A kind
    // without skill data is not beneficial.
    const SkillData* data = kind > 0 && kind <= 0xFFFF ? FindSkillData(uint16_t(kind)) : nullptr;
    if (!data) return false;
    switch (data->Type) {
        case 8: case 48: case 80: return false;
        case 16: case 144: return !IsHarmfulKind(kind);
        default: return true;
    }
}

bool CSkillSlotManager::IsBeneficialAffectKind(int kind) {
    const SkillData* data = kind >= 0 && kind <= 0xFFFF ? FindSkillData(uint16_t(kind)) : nullptr;
    if (!data) return false;
    switch (data->Type) {
        // Types 3 and 5 are refused here but accepted by IsBeneficialKind, so the two tests can
        // disagree about the same kind.
        case 3: case 5: case 8: case 48: case 80: return false;
        case 16: case 144: return !IsHarmfulKind(kind);
        default: return true;
    }
}

// Only stuns and action locks count; a freeze or blink block from the same caster does not.
bool CSkillSlotManager::HasControlAffectFrom(uint32_t casterId) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& [k, record] : m_affects)
        if ((IsStunKind(k) || IsActionLockKind(k)) && record->Caster() == casterId) return true;
    return false;
}

// The caller picks the kind set by passing the test function. The first rule does not depend on
// it, so a Dan with skill 1028 active is hidden under both sets.
bool CSkillSlotManager::HiddenBy(bool (*hideKind)(int kind)) const {
    if (m_owner && PlayerHasRace(m_owner->key.type, PlayerRace::kDan) && IsSkillActive(1028)) return true;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& entry : m_affects)
        if (hideKind(entry.first)) return true;
    return false;
}

bool CSkillSlotManager::IsHidden() const { return HiddenBy(IsHideKind); }
bool CSkillSlotManager::IsHiddenStrict() const { return HiddenBy(IsHideKindStrict); }

// Differs from IsHidden in that the viewer matters: the same owner can be concealed from one
// player and visible to a higher one. A revealed owner and the local player himself are never
// concealed.
bool CSkillSlotManager::IsConcealedFromLocalPlayer() const {
    if (!m_owner || revealed || !g_pPlayerEntity || m_owner == static_cast<EntityObjectClass*>(g_pPlayerEntity))
        return false;
    const CBiotic* owner = dynamic_cast<const CBiotic*>(m_owner);
    // The viewer's level minus the owner's. With the usual limit of 5, an owner of level 45 is
    // concealed from a viewer of level 50 but not from one of level 51. An owner that is no
    // CBiotic counts as level 0.
    const int gap = g_pPlayerEntity->GetLevel() - (owner ? owner->GetLevel() : 0);
    const uint32_t type = m_owner->key.type;
    const bool dan = PlayerHasRace(type, PlayerRace::kDan);
    const bool dekan = PlayerHasRace(type, PlayerRace::kDekan);
    if (dan && m_currentChannel && m_currentChannel->kind == 1028) {
        // Affect 1065 widens the limit by its third parameter: a value of 3 makes it 8.
        // AffectParam returns unsigned, so the sum is made in 64 bits.
        const int64_t reach = 5 + (HasAffect(1065) ? P(AffectParam(1065, 2)) : 0);
        if (gap <= reach) return true;
    }
    // The race rules have a priority, Dan before Dekan before half elf, so a type word that passes
    // several race tests gets only the first one's rule.
    if (dekan && !dan && HasAffect(16405) && gap <= 5) return true;
    if (PlayerHasRace(type, PlayerRace::kHalfElf) && !dan && !dekan && HasAffect(566) && gap <= 5) return true;
    if (HasAffect(1102) && gap <= 5) return true;
    if ((HasAffect(36882) || HasAffect(41123)) && gap <= 5) return true;
    // These two conceal at any level difference.
    if (HasAffect(36886) || HasAffect(41096)) return true;
    if (ContentOn(109) && HasAffect(40974) && gap <= 5) return true;
    return false;
}

// The first affect with a code ends the search, so with several locks active the order of
// m_affects decides. The order of the tests only matters for a kind that is in more than one set.
int CSkillSlotManager::GetActionLockCode() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& entry : m_affects) {
        const int k = entry.first;
        if (IsFreezeKind(k)) return 3;
        if (IsStunKind(k)) return 1;
        // Must stand before the action lock test, whose set contains 1072 and would answer 1.
        if (k == 1072) return 4;
        if (IsBlinkBlockKind(k)) return 2;
        if (IsActionLockKind(k)) return 1;
    }
    return 0;
}

// Returns the code and also moves the owner into the matching state. A dead owner gets 0 and no
// new state whatever affects remain; without an owner only the code is returned.
int CSkillSlotManager::GetAffectStateCode() {
    const CBiotic* living = dynamic_cast<const CBiotic*>(m_owner);
    if (living && living->GetLife() < 1) return 0;
    const int code = GetActionLockCode();
    if (!m_owner) return code;
    const CPlayer* player = dynamic_cast<const CPlayer*>(m_owner);
    // Only a player with an item slot manager can be riding; other owners get the state on foot.
    const bool riding = player && player->GetItemSlotManager() && player->GetItemSlotManager()->IsRiding();
    switch (code) {
        case 1: m_owner->SetNextState(riding ? 0x12000A : 0x120001); break;
        case 2: m_owner->SetNextState(riding ? 0x12000C : 0x120002); break;
        case 3: m_owner->SetNextState(riding ? 0x12000D : 0x120004); break;
        default: break;  // codes 0 and 4 are sent by the callers
    }
    return code;
}

// A missing record or level row gives 0, which adds nothing to the sums of the rate methods. The
// index is not checked, so n must be valid for Param.
uint32_t CSkillSlotManager::RecordParam(const AffectSkillRecord* record, int n) const {
    if (!record) return 0;
    const SkillLevelData* level = FindSkillLevelData(record->Kind(), record->Level());
    return level ? uint32_t(level->Param[n]) : 0;
}

uint32_t CSkillSlotManager::AffectParam(int kind, int n) const {
    // The test guards the cast below, which would otherwise map a larger number to some other
    // kind.
    if (kind < 0 || kind > 0xFFFF) return 0;
    return RecordParam(GetAffect(uint16_t(kind)), n);
}

// The first parameter minus the second of the skill being channelled, and 0 when another skill or
// none is. The result can be negative.
int CSkillSlotManager::ChannelParamSpan(uint16_t kind) const {
    if (!m_currentChannel || m_currentChannel->kind != kind) return 0;
    const SkillLevelData* d = m_currentChannel->GetLevelData();
    return d ? int(P(uint32_t(d->Param[0])) - P(uint32_t(d->Param[1]))) : 0;
}

// Adds up percentage points for and against and turns them into a factor around 1: 30 up and 50
// down give 0.8. Content 147 selects one of two rule sets, which differ in kinds, in the
// parameters read and in how hiding counts.
float CSkillSlotManager::GetMoveSpeedRate(const EntityObjectClass* entity) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int64_t up = 0, down = 0, hide = 0;
    if (ContentOn(147)) {
        down = ChannelParamSpan(1028);
        up = ChannelParamSpan(16436);
        // All matching affects add up. The groups exist because the value sits in a different
        // parameter by kind: 528 has it in the first, 171 in the second, 172 in the third.
        for (const auto& [k, record] : m_affects) {
            const auto& rec = record;  // a structured binding cannot be captured on every compiler
            auto p = [&](int n) { return P(RecordParam(rec, n)); };
            if (KindIn(k, {171, 351, 2091, 4108, 4175, 8234, 32999, 33010})) down += p(1);
            else if (KindIn(k, {172, 514, 8227, 19074, 32776})) down += p(2);
            else if (KindIn(k, {528, 2066, 32966, 36932})) down += p(0);
            else if (KindIn(k, {195, 199, 2067, 4176, 32997})) up += p(2);
            else if (k == 4162) up += p(1);
            else if (KindIn(k, {516, 576, 1032, 2085, 8254, 36889, 40977, 41091, 41092, 41128})) up += p(0);
            else if (k == 1102 || k == 16405) down += p(0) - p(1);
        }
        return float(up - down) * 0.01f + 1.0f;
    }
    hide = ChannelParamSpan(1028);
    up = ChannelParamSpan(16436);
    const bool danHiding = m_owner && PlayerHasRace(m_owner->key.type, PlayerRace::kDan) && m_currentChannel &&
                           m_currentChannel->kind == 1028;
    // Asked once before the loop. It takes the lock a second time, which works only because the
    // lock is recursive.
    const bool hidden = IsHidden();
    for (const auto& [k, record] : m_affects) {
        const auto& rec = record;  // a structured binding cannot be captured on every compiler
        auto p = [&](int n) { return P(RecordParam(rec, n)); };
        if (KindIn(k, {171, 4108, 4175, 33010})) down += p(1);
        else if (KindIn(k, {514, 19074})) down += p(2);
        else if (KindIn(k, {528, 2066, 2091, 8227, 32966, 36932})) down += p(0);
        else if (k == 1102) {
            // While a Dan channels 1028, its span is already in hide, so 1102 is not charged on
            // top.
            if (!danHiding) hide += p(0) - p(1);
        } else if (k == 16405) {
            // From level 5 on this affect speeds the owner up; below that it slows him by its
            // first parameter.
            if (record->Level() >= 5) {
                // Added only while the gain so far is not above it: a gain of 20 and a value of 30
                // make 50, but a gain of 40 stays 40. The result therefore depends on which
                // affects came earlier in the loop.
                if (up <= p(1)) up += p(1);
            } else {
                down += p(0);
            }
        } else if (KindIn(k, {199, 516, 576, 1032, 2067, 2085, 4162, 8254, 36889, 40977, 41091, 41092, 41128}) && !hidden) {
            // Reached only when not hidden, so hiding cancels these gains while the losses above
            // still count.
            up += k == 4162 ? p(1) : k == 199 ? p(2) : p(0);
        }
    }
    return float(up - down - hide) * 0.01f + 1.0f;
}

float CSkillSlotManager::GetAnimationSpeedRate(const EntityObjectClass* entity) const {
    // The given entity supplies only the state; the affects are always those of this manager.
    const EntityObjectClass* subject = entity ? entity : m_owner;
    const uint32_t state = subject ? subject->GetState() : 0;
    const bool attack = IsAttackState(state), move = IsMoveState(state);
    // In any other state the animation runs at normal speed, whatever affects are active.
    if (!attack && !move) return 1.0f;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (ContentOn(148)) {
        int64_t fast = ChannelParamSpan(16436);
        int64_t slow = std::min<int64_t>(0, ChannelParamSpan(1028));
        for (const auto& [k, record] : m_affects) {
            const auto& rec = record;  // a structured binding cannot be captured on every compiler
            auto p = [&](int n) { return P(RecordParam(rec, n)); };
            if (attack) {
                if (KindIn(k, {187,   195,   199,   303,   337,   520,   553,   2067,  2082,  2101,  2118,  4116,  4176,  8216, 8225,
                           8239,  8254,  16388, 16409, 16416, 16428, 16470, 32976, 36888, 41036, 41055, 41056, 41127, 41160}))
                    fast += KindIn(k, {199, 553, 4116, 4176, 8216, 8239, 16470}) ? p(1) : KindIn(k, {337, 2082, 8254}) ? p(2) : p(0);
                else if (KindIn(k, {190, 351, 2103, 4108, 4175, 8234, 19075, 32773, 32999, 33010}))
                    slow += KindIn(k, {351, 4175, 19075, 32773, 33010}) ? p(2) : p(0);
            } else {
                // Same kinds and parameters as the content 147 branch of GetMoveSpeedRate. A
                // change to one belongs in the other too if steps and ground speed are to match.
                if (KindIn(k, {171, 351, 2091, 4108, 4175, 8234, 32999, 33010})) slow += p(1);
                else if (KindIn(k, {172, 514, 8227, 19074, 32776})) slow += p(2);
                else if (KindIn(k, {528, 2066, 32966, 36932})) slow += p(0);
                else if (KindIn(k, {195, 199, 2067, 4176, 32997})) fast += p(2);
                else if (k == 4162) fast += p(1);
                else if (KindIn(k, {516, 576, 1032, 2085, 8254, 36889, 40977, 41091, 41092, 41128})) fast += p(0);
                else if (k == 1102 || k == 16405) slow += p(0) - p(1);
            }
        }
        return float(fast - slow) * 0.01f + 1.0f;
    }
    // Without content 148 affects do not add up; only the strongest gain and the strongest loss
    // count. Gains of 20 and 30 with a loss of 10 give 1.2. The channel's span is the starting
    // gain, so a weaker affect does not change it.
    int64_t a = ChannelParamSpan(16436), b = 0;
    for (const auto& [k, record] : m_affects) {
        const auto& rec = record;  // a structured binding cannot be captured on every compiler
        auto p = [&](int n) { return P(RecordParam(rec, n)); };
        if (attack) {
            if (KindIn(k, {187, 199, 337, 520, 553, 567, 2082, 2118, 8239, 8254}))
                a = std::max(a, KindIn(k, {199, 553, 8239}) ? p(1) : KindIn(k, {337, 2082, 8254}) ? p(2) : p(0));
            else if (KindIn(k, {190, 2103, 19075}))
                b = std::max(b, k == 19075 ? p(2) : p(0));
        } else {
            if (KindIn(k, {171, 514, 4175, 33010})) b = std::max(b, p(1));
            else if (k == 19074) b = std::max(b, p(2));
            else if (KindIn(k, {199, 516, 1032, 4162, 8254})) a = std::max(a, k == 4162 ? p(1) : k == 199 ? p(2) : p(0));
        }
    }
    return float(a - b) * 0.01f + 1.0f;
}

float CSkillSlotManager::GetDetectionRange() const {
    // These kinds go before the race rules and apply to any owner. The first active one in this
    // order gives the range, even if a later one reaches further.
    if (ContentOn(109))
        for (int kind : {40972, 41063, 41064})
            if (HasAffect(kind)) return float(AffectParam(kind, 3));
    if (!m_owner || !IsPlayerTypeWord(m_owner->key.type)) return 0.0f;
    const uint32_t type = m_owner->key.type;
    // No test for the affect is needed in the race rules, as AffectParam returns 0 for one that is
    // not active. The order matters: the first test that fits the type word decides.
    if (type & PlayerRace::kElf) return float(AffectParam(269, 3));
    // Two exact type words, tested ahead of the races below so that 1087 applies to them even if a
    // later test would fit.
    if (type == 198811u || type == 198687u) return float(AffectParam(1087, 3));
    // 526 is preferred when both are active; with neither the range is 0.
    if (type & PlayerRace::kHalfElf) return float(AffectParam(HasAffect(526) ? 526 : 565, 3));
    if (type & PlayerRace::kDekan) return float(AffectParam(16421, 3));
    if (type & PlayerRace::kDarkElf) return float(AffectParam(4101, 3));
    return 0.0f;
}

float CSkillSlotManager::GetGuildBonusRate() const {
    const CPlayer* player = dynamic_cast<const CPlayer*>(m_owner);
    const int index = GetLevelIndexForGuildLevel(player ? player->guildLevel : 0);
    // The first active kind decides alone and the two do not add up.
    for (uint16_t kind : {uint16_t(36875), uint16_t(41117)}) {
        if (!HasAffect(kind)) continue;
        // The row comes from the guild's level, not from the level of the affect.
        const SkillLevelData* level = FindSkillLevelData(kind, unsigned(index));
        // A row that is missing or has no learn level is replaced by row 0. If that is missing as
        // well the bonus is 0.
        if (!level || level->LearnLevel <= 0) level = FindSkillLevelData(kind, 0);
        // The parameter is a percentage: 15 becomes 0.15.
        return level ? float(P(uint32_t(level->Param[1]))) * 0.01f : 0.0f;
    }
    return 0.0f;
}

// Writes packed records of 14 bytes and returns how many. The buffer must hold max times 14 bytes;
// what lies behind the last record is left untouched.
int CSkillSlotManager::CopyActiveSkillRecords(uint8_t* buffer, int max, uint8_t stateMask) const {
    if (!buffer) return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    int n = 0;
    for (const SkillSlotEntry* e : m_active) {
        if (n >= max) break;
        const uint8_t type = e->GetType();
        // Skipped entries use up no place, so the records lie without gaps. The entry needs at
        // least one bit in common with the mask, so a mask of 0 copies nothing.
        if ((type != 3 && type != 5 && type != 144) || !(e->state & stateMask)) continue;
        uint8_t* r = buffer + size_t(n) * 14;
        r[0] = uint8_t(e->kind);
        r[1] = uint8_t(e->kind >> 8);
        r[2] = e->level;
        r[3] = e->points;
        r[4] = e->state;
        // This word starts at offset 5 and is written byte by byte, lowest first, which needs no
        // alignment and gives the same bytes on any platform.
        for (int i = 0; i < 4; ++i) r[5 + i] = uint8_t(e->stateSince >> (8 * i));
        r[9] = e->bonusLevel;
        for (int i = 0; i < 4; ++i) r[10 + i] = uint8_t(e->extraWord >> (8 * i));
        ++n;
    }
    return n;
}
