/*
 * Decides whether the local player may attack a target and keeps the timed PvP state, the recent
 * opponents and the kill records that go with it. An attack passes through CheckAttackTarget and,
 * if allowed, starts or renews the engaged time; being attacked can only renew it. The timer has
 * no tick of its own: it counts down when it is read, so the state should be taken through
 * GetState and not from the field. Results go through Record, which refuses them until one of the
 * load methods has set listsLoaded.
 */
#include "Skill/PVPSystem.h"

#include "platform/Clock.h"

// --- PvPStateTimer ---

void PvPStateTimer::Reset() {
    state = kNormal;
    remainingSeconds = 0;
    startTick = 0;
}

void PvPStateTimer::Set(uint8_t newState, int32_t seconds) {
    state = newState;
    remainingSeconds = seconds;
    startTick = plat::TickCount();
}

int32_t PvPStateTimer::GetRemainingSeconds() {
    if (remainingSeconds == 0) return 0;
    // Unsigned subtraction stays right when the tick counter wraps past zero.
    const uint32_t elapsed = plat::TickCount() - startTick;
    if (elapsed > 1000) {
        const uint32_t n = elapsed / 1000;
        const int64_t left = int64_t(remainingSeconds) - int64_t(n);
        remainingSeconds = left < 0 ? 0 : int32_t(left);
        // Only whole seconds are consumed, so frequent reads lose no time: with 10 seconds left
        // and 2500 ms elapsed, 8 remain and 500 ms carry over to the next read.
        startTick += n * 1000;
    }
    return remainingSeconds;
}

uint8_t PvPStateTimer::GetState() {
    // kLasting does not run out with the time; any other state falls back to kNormal once no
    // seconds are left.
    if (state != kLasting && GetRemainingSeconds() == 0) state = kNormal;
    return state;
}

// --- CPVPSystem ---

void CPVPSystem::SetCounts(int32_t a, int32_t b) {
    countA = a < 0 ? 0 : a;
    countB = b < 0 ? 0 : b;
}

void CPVPSystem::LoadKillEntries(const uint8_t* entries, int count) {
    std::lock_guard<std::mutex> lock(m_listLock);
    for (int i = 0; entries && i < count; ++i) {
        KillEntry entry;
        std::copy(entries + size_t(i) * KillEntry::kSize, entries + size_t(i + 1) * KillEntry::kSize, entry.bytes);
        killListBook.AddEntry(&entry, nullptr);
    }
    // Set even for an empty or null list, whereas LoadRankEntries returns early on a zero count
    // and leaves the flag as it was.
    listsLoaded = true;
}

void CPVPSystem::LoadRankEntries(const uint8_t* entries, int count) {
    if (count == 0) return;
    // The rank lists take the first list for a non-zero selector byte.
    for (int i = 0; entries && i < count; ++i) {
        PvPKillEntry entry;
        std::copy(entries + size_t(i) * PvPKillEntry::kSize, entries + size_t(i + 1) * PvPKillEntry::kSize,
                  entry.bytes);
        rankLists.ListFor(entry.Selector()).Add(&entry);
    }
    listsLoaded = true;
}

bool CPVPSystem::MayAttackTest(const EntityKey& key) {
    return GetTargetState(key) == PvPStateTimer::kNormal && !IsTargetAssassin(key) && !IsOwnerAssassin();
}

bool CPVPSystem::MayAttack(const EntityKey& key) {
    // While engaged, the target's state and the assassin checks no longer matter.
    if (timer.GetState() == PvPStateTimer::kEngaged) return true;
    return MayAttackTest(key);
}

bool CPVPSystem::MayFightBack(const EntityKey& key) {
    return timer.GetState() == PvPStateTimer::kEngaged && MayAttackTest(key);
}

bool CPVPSystem::CheckAttackTarget(const EntityKey& key) {
    // The id is noted even when the attack is then refused, which also keeps OnAttackedBy from
    // entering it in the second list.
    recentIds.TouchFirst(int32_t(key.id));
    if (timer.GetState() == PvPStateTimer::kLasting) return false;
    if (OwnerConditionBit1() && TargetConditionBit1(key)) return false;
    return MayAttack(key);
}

bool CPVPSystem::OnAttackTarget(const EntityKey& key) {
    if (!CheckAttackTarget(key)) return false;
    timer.Set(PvPStateTimer::kEngaged, kEngagedSeconds);
    return true;
}

void CPVPSystem::OnAttackReported(const EntityKey& key) {
    recentIds.TouchFirst(int32_t(key.id));
    if (timer.GetState() != PvPStateTimer::kLasting) timer.Set(PvPStateTimer::kEngaged, kEngagedSeconds);
}

void CPVPSystem::OnAttackedBy(const EntityKey& key) {
    if (!recentIds.ContainsFirst(int32_t(key.id))) recentIds.TouchSecond(int32_t(key.id));
}

void CPVPSystem::OnAttackedByChecked(const EntityKey& key) {
    OnAttackedBy(key);
    if (OwnerConditionBit1() && TargetConditionBit1(key)) return;
    // MayFightBack requires the engaged state, so an incoming attack extends a fight but does not
    // start one.
    if (MayFightBack(key)) timer.Set(PvPStateTimer::kEngaged, kEngagedSeconds);
}

void CPVPSystem::ResetPvPState() {
    if (timer.GetState() == PvPStateTimer::kLasting) return;
    timer.Set(PvPStateTimer::kNormal, 0);
    recentIds.ClearBoth();
}

bool CPVPSystem::IsKillListed(uint32_t id) {
    // The entry's two small values: listed while the first is 0 or the second is set.
    const KillEntry* entry = killListBook.second.Find(id);
    // Small values 0 and 0 count as listed, 1 and 0 do not, 1 and 1 do.
    return entry && (entry->Small1() == 0 || entry->Small2() != 0);
}

uint8_t CPVPSystem::GetRankFlag(uint32_t id) {
    const PvPKillEntry* entry = rankLists.list1.FindEntry(int32_t(id));
    return entry ? entry->Flag52() : 0;
}

int CPVPSystem::Record(const EntityKey& key, int mode, bool checkTarget, int a, int b, int c, int d, int e, int f) {
    if (!listsLoaded) return 0;
    const bool lasting = timer.GetState() == PvPStateTimer::kLasting;
    if (mode == 0 && lasting) return 0;
    // Mode 1 raises countA and any other mode countB, but mode 0 must first pass the assassin
    // checks. The count rises before the entry is made, so a duplicate id returns 0 and is still
    // counted.
    if (mode == 1) ++countA;
    else if (mode != 0) ++countB;
    else {
        if (IsOwnerAssassin() || (checkTarget && IsTargetAssassin(key))) return 0;
        ++countB;
    }
    KillEntry entry;
    if (!MakeEntry(key, entry, a, b, c, d, e, f)) return 0;
    std::lock_guard<std::mutex> lock(m_listLock);
    return killListBook.AddEntry(&entry, nullptr) ? 1 : 0;
}

int CPVPSystem::RecordResult(const EntityKey& key, int mode, int a, int b, int c, int d, int e, int f) {
    return Record(key, mode, true, a, b, c, d, e, f);
}

// Skips only the target's assassin check; in mode 0 the owner's still applies. The last argument
// is ignored.
int CPVPSystem::RecordResultUnchecked(const EntityKey& key, int mode, int a, int b, int c, int d, int e, int f, int) {
    return Record(key, mode, false, a, b, c, d, e, f);
}
