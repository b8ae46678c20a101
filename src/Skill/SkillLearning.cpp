// Raising and lowering the local player's skills by the class trees' rules, and the guild skills:
// buying and raising them, the checks before a use, and the guild's area order on the war map.
#include "Skill/SkillSlotManager.h"

#include "EntityObject/PlayerEntity.h"
#include "utility/ServiceTagOptions.h"
#include "utility/ScreenPort.h"
#include "Guild/GuildDataManager.h"
#include "Network/SkillMessages.h"
#include "Skill/SkillData.h"
#include "Skill/SkillTree.h"
#include "app/state/NuvorSystem.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/GuildSkillInfoTable.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "utility/InList.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kGuildTree = 32;
constexpr int kMaxGuildSkills = 8;
constexpr int kScrollItemKind = 111;

using inlist::In;

// Always returns false, so a failed check can post its line and return in one statement.
bool SayRefusal(int number, int type) {
    if (CTextMgr* texts = CTextMgr::GetInstance()) screens::PostLine(texts->GetText(number), type);
    return false;
}

// Guild kinds that are free of the count and points rules.
bool IsFreeGuildKind(int k) {
    return In(k, {36870, 36871, 36878, 36886, 36893, 36894, 36906, 36914, 36915}) || (k >= 36925 && k <= 36939);
}

bool IsAreaGuildKind(int k) {
    return In(k, {36870, 36875, 36878, 36886, 36893, 36894, 36906, 36915, 36924, 41093, 41095, 41096, 41097, 41098,
                  41099, 41101, 41117, 41155}) ||
           (k >= 36926 && k <= 36939) || (k >= 41103 && k <= 41110);
}

const CGuildSkillInfo* GuildSkillRecord(uint16_t kind) {
    const CGuildSkillInfoTable* table = CGuildSkillInfoTable::GetInstance();
    return table ? table->Find(kind) : nullptr;
}

int64_t PlayerMoney(CPlayer* player) {
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    return status ? status->money : 0;
}

// present tells a missing options object from an option that is off. Only CheckGuildSkillCost acts
// on it: there a missing object skips the rank check.
bool ServiceOption(int option, bool& present) {
    ServiceTagOptions* options = GetServiceTagOptions();
    present = options != nullptr;
    return options && options->IsOptionOn(option);
}

}  // namespace

// The low two bits of the tree index are a tier. Tier 0 gives no tree, tier 1 gives its own, and a
// higher tier gives its own and the tier 1 tree of its group of four: index 7 gives 7 and 7 - 3 +
// 1 = 5. The result is the count, and entries past it are left unset.
int CSkillSlotManager::ClassWalk(uint32_t typeWord, int out[2]) {
    const int idx = ClassTreeIndex(typeWord);
    const int tier = idx & 3;
    if (tier == 0) return 0;
    out[0] = idx;
    if (tier == 1) return 1;
    out[1] = idx - tier + 1;
    return 2;
}

// One learn request may be open at a time: the pending flag, shared with the guild skills, turns
// others away while it is set. It is set only after the send returned 0, so a failed send does not
// block the next try.
bool CSkillSlotManager::RequestLevelUpSkill(uint16_t kind) {
    auto* player = dynamic_cast<CPlayer*>(m_owner);
    CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    if (!status || status->skillPoints <= 0 || learnRequestPending) return false;
    const SkillSlotEntry* entry = GetSkill(kind);
    // Stored levels count from 0, so a skill not yet learned asks for level 0.
    const int next = entry ? entry->level + 1 : 0;
    const int playerLevel = int(status->level) + int(status->conquerorLevel) + player->GetLearnLevelBonus();
    if (!CanLearnLevel(player->GetTypeWord(), kind, next, playerLevel)) return false;
    if (SendSkillLearn(kind) != 0) return false;
    learnRequestPending = true;
    learnRequestTime = FrameClockNow();
    return true;
}

// One allowing tree is enough. A loaded skill has a record for each of levels 0 to 6, so the
// LearnLevel test is what rules out those that do not exist. With a LearnLevel of 20, a
// playerLevel of 20 passes and 19 fails.
bool CSkillSlotManager::CanLearnLevel(uint32_t typeWord, uint16_t kind, int level, int playerLevel) {
    if (!FindSkillData(kind) || level < 0 || level >= kSkillLevelCount) return false;
    const SkillLevelData* record = FindSkillLevelData(kind, unsigned(level));
    if (!record || record->LearnLevel <= 0 || record->LearnLevel > playerLevel) return false;
    int classes[2];
    const int n = ClassWalk(typeWord, classes);
    for (int i = 0; i < n; ++i)
        if (TreeAllowsLearning(classes[i], kind)) return true;
    return false;
}

// Children are the skills that have to come first. With a RequiredPoint, the Points of the learned
// children are summed: a need of 3 is met by children worth 1 and 2. Without one, a single learned
// child is enough, and a null list sets no condition.
bool CSkillSlotManager::TreeAllowsLearning(int skillClass, uint16_t kind) const {
    const SkillTreeRecord* node = FindTreeRecord(skillClass, kind);
    if (!node) return false;
    const std::list<uint16_t>* children = GetChildren(skillClass, kind);
    if (node->RequiredPoint > 0) {
        // Without children there is nothing to sum: the requirement cannot be met.
        if (!children) return false;
        int sum = 0;
        for (uint16_t child : *children) {
            if (!m_learned.count(child)) continue;
            if (const SkillTreeRecord* childNode = FindTreeRecord(skillClass, child)) sum += childNode->Point;
        }
        return sum >= node->RequiredPoint;
    }
    if (!children) return true;
    return std::any_of(children->begin(), children->end(), [this](uint16_t child) { return m_learned.count(child) != 0; });
}

// Each learned parent must keep another learned child when this skill goes. If A and B are both
// learned under a learned parent, A may go, but B may not follow it. A parent that is not learned
// sets no condition.
bool CSkillSlotManager::TreeAllowsRemoval(int skillClass, uint16_t kind) const {
    if (!FindTreeRecord(skillClass, kind)) return false;
    const std::list<uint16_t>* parents = GetParents(skillClass, kind);
    if (!parents || parents->empty()) return true;
    for (uint16_t parent : *parents) {
        if (!m_learned.count(parent)) continue;
        const std::list<uint16_t>* siblings = GetChildren(skillClass, parent);
        if (!siblings) return false;
        const bool another = std::any_of(siblings->begin(), siblings->end(), [&](uint16_t child) {
            return child != kind && m_learned.count(child) != 0;
        });
        if (!another) return false;
    }
    return true;
}

// Levels 1 to 4 pass without asking the trees, since level 0 below them still counts as learned.
// At level 0 the skill itself would go, so the trees decide; level 5 and up are refused.
bool CSkillSlotManager::CanRemoveSkill(uint32_t typeWord, uint16_t kind, int level) const {
    if (kind == 0) return false;
    if (level >= 1 && level <= 4) return true;
    if (level != 0) return false;
    int classes[2];
    const int n = ClassWalk(typeWord, classes);
    for (int i = 0; i < n; ++i)
        if (TreeAllowsRemoval(classes[i], kind)) return true;
    return false;
}

bool CSkillSlotManager::CanLowerSkill(uint16_t kind) {
    if (learnRequestPending) return false;
    const SkillSlotEntry* entry = GetSkill(kind);
    if (!entry || !m_owner) return false;
    if (CanRemoveSkill(m_owner->GetTypeWord(), kind, entry->level)) return true;
    return SayRefusal(4342, 12);
}

bool CSkillSlotManager::RequestLearnGuildSkill(uint16_t kind) {
    if (learnRequestPending || !CanLearnGuildSkill(kind)) return false;
    if (SendSkillLearn(kind) != 0) return false;
    learnRequestPending = true;
    learnRequestTime = FrameClockNow();
    return true;
}

// A skill without an entry has to be bought, and only its price counts. One with an entry passes
// only at guildValue 1, and its checks stop at the first failure, so at most one refusal line
// appears.
bool CSkillSlotManager::CanLearnGuildSkill(uint16_t kind) {
    const SkillSlotEntry* entry = GetSkill(kind);
    if (!entry) return CheckBuyingPrice(kind);
    if (entry->guildValue != 1) return false;
    return CheckGuildRank(kind) && CheckGuildSkillPoints(kind) && TreeAllowsLearning(kGuildTree, kind);
}

bool CSkillSlotManager::CheckBuyingPrice(uint16_t kind) {
    const CGuildSkillInfo* record = GuildSkillRecord(kind);
    if (record && PlayerMoney(dynamic_cast<CPlayer*>(m_owner)) >= int64_t(record->BuyingPrice)) return true;
    return SayRefusal(1905174, 10);
}

bool CSkillSlotManager::CheckGuildRank(uint16_t kind) {
    const CGuildSkillInfo* record = GuildSkillRecord(kind);
    const auto* player = dynamic_cast<const CPlayer*>(m_owner);
    if (record && player) {
        bool present = false;
        if (ServiceOption(1, present) || player->guildLevel >= record->Rank) return true;
    }
    return SayRefusal(1905172, 10);
}

bool CSkillSlotManager::CheckGuildSkillPoints(uint16_t kind) {
    if (IsFreeGuildKind(kind)) return true;
    // Missing guild data counts as having no points.
    if (g_pGuildDataMgr && g_pGuildDataMgr->GetGuildSkillPoints() > 0) return true;
    return SayRefusal(1905176, 10);
}

// Answers the other way round from the checks beside it: true means the limit is reached and the
// use is refused, so UseGuildSkill tests it without a negation. A count of 7 passes, 8 does not.
bool CSkillSlotManager::CheckGuildSkillCount(uint16_t kind) {
    if (IsFreeGuildKind(kind) || CountGuildSkills(kind) < kMaxGuildSkills) return false;
    SayRefusal(1905188, 10);
    return true;
}

bool CSkillSlotManager::CheckGuildSkillArea(uint16_t kind) {
    if (!IsAreaGuildKind(kind)) return true;
    bool present = false;
    if (ServiceOption(2, present)) return true;
    if (CRegionMgr::EntityInOccupationWarArea(m_owner)) return true;
    return SayRefusal(1905171, 10);
}

int64_t CSkillSlotManager::GuildSkillUseCost(uint16_t kind, int guildLevel) {
    const CGuildSkillInfo* record = GuildSkillRecord(kind);
    if (!record) return 0;
    // The discount column of guild levels 2-10 is a percentage of the cost; other levels pay it all.
    if (guildLevel < 2 || guildLevel > 10) return record->CastingCost;
    // The clamp keeps the price between nothing and the full cost. Level 2 reads entry 0 and level
    // 10 entry 8. The discount is rounded down: 10 percent of 99 takes off 9 and leaves 90.
    const int64_t discount = std::clamp<int64_t>(record->CCostDiscntRank[guildLevel - 2], 0, 100);
    return record->CastingCost - record->CastingCost * discount / 100;
}

bool CSkillSlotManager::CheckGuildSkillCost(uint16_t kind) {
    const CGuildSkillInfo* record = GuildSkillRecord(kind);
    auto* player = dynamic_cast<CPlayer*>(m_owner);
    if (!record || !player) return false;
    bool present = false;
    const bool rankFree = ServiceOption(1, present);
    if (present && !rankFree && player->guildLevel < record->Rank) return SayRefusal(1905172, 10);
    int scrolls = 0;
    // The count goes by the type of one scroll found by its kind. With none found it stays 0,
    // which is enough only for a record that asks for no scrolls.
    if (NuvorItemSlotManager* slots = player->GetItemSlotManager())
        if (const NuvorItem* scroll = slots->FindItemOfKind(kScrollItemKind))
            scrolls = slots->CountItemsByType(scroll->GetId().type);
    if (scrolls < record->Scroll) return SayRefusal(1905173, 10);
    if (PlayerMoney(player) < GuildSkillUseCost(kind, player->guildLevel)) return SayRefusal(1905174, 10);
    const int64_t points = g_pGuildDataMgr ? g_pGuildDataMgr->GetGuildPoints() : 0;
    if (points < record->Point) return SayRefusal(1905175, 10);
    return true;
}

bool CSkillSlotManager::UseGuildSkill(uint16_t kind) {
    if (!IsGuildKind(kind)) return false;
    // The order decides which refusal the player sees when several apply: count, then area, then
    // cost.
    if (CheckGuildSkillCount(kind) || !CheckGuildSkillArea(kind) || !CheckGuildSkillCost(kind)) return false;
    return RequestUseSkill(kind);
}

// A nonzero target needs a nonzero value and is sent with a last argument of 1; target 0 has no
// such demand and sends 0. A player who is not guild master is refused without a line.
bool CSkillSlotManager::RequestGuildAreaSkill(uint16_t kind, uint32_t target, uint32_t value) {
    auto* player = dynamic_cast<CPlayer*>(m_owner);
    if (!player) return false;
    if (!CRegionMgr::EntityInOccupationWarArea(player)) return SayRefusal(1905171, 10);
    if (!player->IsGuildMaster()) return false;
    if (target != 0 && value == 0) return SayRefusal(1905190, 10);
    return SendSkillUseEx(kind, target, value, target != 0 ? 1 : 0) == 0;
}

bool CSkillSlotManager::SendPendingSkillRequest(int kind) {
    // The range test comes before the cast, which would otherwise turn 65537 into kind 1.
    if (kind <= 0 || kind > 0xFFFF) return false;
    return RequestLevelUpSkill(uint16_t(kind));
}
