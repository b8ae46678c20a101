/*
 * Keeps network commands queued under their owner's key until they are played, then applies their
 * results and writes their combat text. There are two queues, and QueueFor picks one from the key.
 * AddCommand takes a pooled record in, FindNextCommand offers the next one while leaving it
 * queued, and RunCommand or FinishCommand unlinks it, applies it and gives it back to the pool.
 * FlushCommands plays everything an entity has waiting. BuildCombatText reads the record, so it
 * has to run before the record is released.
 */
#include "EntityObject/NetCommandManager.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "Skill/SkillData.h"
#include "Text/BitmapFont.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdio>
#include <vector>

namespace {

constexpr float kMergeInterval = 0.12f;

EntityObjectClass* FindCommandEntity(const EntityKey& key) { return g_pSceneGraph ? g_pSceneGraph->FindEntity(key) : nullptr; }

using texts::Text;

// A player in a combat line goes by the name the local player is shown (an enemy of the
// battlefield or a masked fighter by the race name), anyone else by the entity's own name.
std::string CombatName(const EntityObjectClass* entity) {
    // The entity is dereferenced unchecked, so callers test it first. With no local player, or no
    // shown name for this one, the entity's own name is used.
    if (g_pPlayerEntity && entity->GetKind() == EntityKinds::kPlayer)
        if (const char* shown = g_pPlayerEntity->GetShownName(entity, true)) return shown;
    return entity->GetName();
}

void Chat(const char* line) {
    screens::PostLine(line, screens::kChatCombat);
}

// The local player without a target takes the attacker as its target.
void AutoTarget(const EntityKey& attacker) {
    CPlayer* local = g_pPlayerEntity;
    if (!local || !local->GetTargetSelect() || !local->GetTargetSelect()->GetTargetId().IsNull()) return;
    local->GetTargetSelect()->SetTargetId(attacker);
    screens::OpenWindow(screens::kTargetWindow);
}

}  // namespace

CNetCommandManager::~CNetCommandManager() {
    // Commands still waiting are released without being played: no life is changed and no skill
    // effect runs.
    for (Queue* queue : {&m_players, &m_others}) {
        for (auto& [key, command] : *queue) GetNetCommandPool().Release(command);
        queue->clear();
    }
}

std::string CNetCommandManager::FormatThousands(int64_t value) {
    // Unsigned magnitude: the most negative value has no positive twin.
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 has 7 digits, so
        // commas precede i = 1 and i = 4, giving "1,234,567". The i > 0 test keeps 123456 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// The manager holds the record from here until one of the removing methods releases it. Its owner
// must be filled in before the call and stay unchanged while queued, because Unlink finds the
// record again by that key.
void CNetCommandManager::AddCommand(NetCommand* command) {
    if (!command) return;
    // BuildCombatText returns at once when this is set, so it has to start at 0 for the command's
    // lines to appear.
    command->textShown = 0;
    QueueFor(command->owner).emplace(command->owner, command);  // equal keys keep arrival order
    if (!g_pPlayerEntity) return;
    const EntityKey& me = g_pPlayerEntity->key;
    // The local player's kills are counted as they arrive, not when the blow is played: the server's
    // experience notice that follows a kill carries the count with that kill in it, and reaches the
    // client before the blow's animation does (counted then, one wolf read "2 /20").
    if (command->owner == me) g_pPlayerEntity->CountMonsterHits(command);
    // A strike or cast on the local player: its owner is drawn whatever the draw budgets.
    if (!g_pSceneGraph) return;
    bool onMe = command->kind == NetCommand::kCast && command->cast.primaryTarget == me;
    for (int i = 0; i < command->TargetCount() && !onMe; ++i) onMe = command->targets[i].target == me;
    for (int i = 0; i < command->ExtraTargetCount() && !onMe; ++i) onMe = command->extraTargets[i] == me;
    if (onMe) g_pSceneGraph->NoteActsOnPlayer(command->owner);
}

int CNetCommandManager::CountCommands(const EntityObjectClass* entity) const {
    return entity ? int(QueueFor(entity->key).count(entity->key)) : 0;
}

// True when a command of any kind queued for the entity has affectRemoval set; the queue is only
// read.
bool CNetCommandManager::HasDisableEndingCommand(const EntityObjectClass* entity) const {
    if (!entity) return false;
    const Queue& queue = QueueFor(entity->key);
    auto [first, last] = queue.equal_range(entity->key);
    for (auto it = first; it != last; ++it)
        if (it->second && it->second->affectRemoval != 0) return true;
    return false;
}

// Looks ahead in the entity's queue for a hit that leaves a target with no life while that target
// is linked to the entity through its skill slots. Nothing is applied or removed, so the answer
// can come before the blow is played.
bool CNetCommandManager::HasLethalLinkedHit(const EntityObjectClass* entity) const {
    const auto* living = dynamic_cast<const CBiotic*>(entity);
    if (!living) return false;
    const Queue& queue = QueueFor(entity->key);
    auto [first, last] = queue.equal_range(entity->key);
    for (auto it = first; it != last; ++it) {
        const NetCommand* command = it->second;
        if (!command) continue;
        for (int i = 0; i < command->TargetCount(); ++i) {
            const NetTargetEntry& entry = command->targets[i];
            if (entry.life <= 0 && living->skillSlots.HasLinkedEntity(entry.target)) return true;
        }
    }
    return false;
}

// Takes this one record out of its owner's queue without releasing it, so the caller then holds
// it. Records are compared by pointer because one owner can have several queued. False means it
// was not queued, and the callers then neither apply nor release it. The owner is read from the
// record, which must therefore still be live.
bool CNetCommandManager::Unlink(NetCommand* command) {
    Queue& queue = QueueFor(command->owner);
    auto [first, last] = queue.equal_range(command->owner);
    for (auto it = first; it != last; ++it) {
        if (it->second != command) continue;
        queue.erase(it);
        return true;
    }
    return false;
}

// Marks the first matching queued cast as finished by turning its castType from 3 to 1; the record
// stays queued. For the local player the request flag is cleared as soon as the skill is known,
// even if no queued cast matches and the result is false.
bool CNetCommandManager::FinishCast(const EntityKey& key, const SkillCastRecord& record) {
    if (g_pPlayerEntity && g_pPlayerEntity->key == key && g_pPlayerEntity->skillSlots.GetSkill(record.castSkillId)) {
        g_pPlayerEntity->skillSlots.requestInFlight = false;
    }
    Queue& queue = QueueFor(key);
    auto [first, last] = queue.equal_range(key);
    for (auto it = first; it != last; ++it) {
        NetCommand* command = it->second;
        if (!command || command->kind != NetCommand::kCast || command->affectRemoval) continue;
        if (command->cast.castSkillId != record.castSkillId || command->cast.castType != 3) continue;
        // FlushCommands ends the skill cast for a command with castType 1, which it does not do
        // for 3.
        command->cast.castType = 1;
        return true;
    }
    return false;
}

void CNetCommandManager::RemoveCommand(NetCommand* command) {
    if (command && Unlink(command)) GetNetCommandPool().Release(command);
}

// Decides whether an attack is worth playing. Form 4, on the first target or on the command,
// settles it before any entity is looked up. Otherwise at least one target must be in the scene,
// so a command without targets is no hit.
bool CNetCommandManager::CountsAsHit(const NetCommand& command) {
    const int count = command.TargetCount();
    if ((count > 0 && command.targets[0].form == 4) || command.attackForm == 4) return true;
    bool anyFound = false;
    for (int i = 0; i < count && !anyFound; ++i) anyFound = FindCommandEntity(command.targets[i].target) != nullptr;
    if (!anyFound) return false;
    if (command.skillId == 0 && command.attackForm == 1 && count > 0 && command.targets[0].result == 514)
        return false;
    // Results 513 to 518 do not count, and a single target outside that range is enough: 514 and
    // 518 together give false, 514 and 600 give true. A plain attack of form 1 whose first result
    // is 514 was already turned down above, whatever its other targets hold.
    for (int i = 0; i < count; ++i)
        if (command.targets[i].result <= 512 || command.targets[i].result > 518) return true;
    return false;
}

// The returned command stays queued and must still go to RunCommand, FinishCommand or
// RemoveCommand. On the way, the search releases attacks that do not count as hits, so calling it
// can shorten the queue and end the life of records a caller still points to.
NetCommand* CNetCommandManager::FindNextCommand(const EntityObjectClass* entity) {
    if (!entity) return nullptr;
    Queue& queue = QueueFor(entity->key);
    auto [it, last] = queue.equal_range(entity->key);
    while (it != last) {
        NetCommand* command = it->second;
        if (command->kind == NetCommand::kCast) return command;
        if (command->kind == NetCommand::kAttack && CountsAsHit(*command)) return command;
        // Reached by commands that are neither casts nor counted hits. Those with no skill or a
        // special skill are dropped; one with another skill is still returned, although it hit
        // nothing.
        if (command->skillId == 0 || NetCommand::IsSpecialSkill(command->skillId)) {
            // The erased iterator is no longer valid, so the walk goes on from the one erase
            // returns.
            it = queue.erase(it);
            GetNetCommandPool().Release(command);
            continue;
        }
        return command;
    }
    return nullptr;
}

// Ends the local player's cast whether or not a command is queued, then discards the first queued
// cast of that skill with castType 3. FinishCast keeps such a record and changes its type; here it
// is released unplayed.
void CNetCommandManager::CancelCastCommand(const EntityKey& key, const SkillCastRecord& record) {
    if (g_pPlayerEntity && g_pPlayerEntity->key == key)
        g_pPlayerEntity->GetSkillSlots().EndSkillCastByKind(record.castSkillId);
    Queue& queue = QueueFor(key);
    auto [first, last] = queue.equal_range(key);
    for (auto it = first; it != last; ++it) {
        NetCommand* command = it->second;
        if (command->kind != NetCommand::kCast || command->cast.castSkillId != record.castSkillId ||
            command->cast.castType != 3)
            continue;
        queue.erase(it);
        GetNetCommandPool().Release(command);
        // The loop must stop here, because its iterator was just erased.
        return;
    }
}

// Applies an attack that is already unlinked; the caller releases it afterwards. Targets no longer
// in the scene are skipped, and a missing owner only costs the skill effect, not the targets' life
// and mana updates.
void CNetCommandManager::ApplyAttack(NetCommand* command, NetEntityClass2* owner) {
    for (int i = 0; i < command->TargetCount(); ++i) {
        const NetTargetEntry& entry = command->targets[i];
        auto* target = dynamic_cast<CBiotic*>(FindCommandEntity(entry.target));
        if (!target) continue;
        target->ApplyLifeManaUpdate(0, entry.sequence, entry.life, entry.mana);
        // The zero delay makes SendMsg deliver before it returns, so a target's dying message is
        // handled before the next target's update and before the skill effect below.
        if (entry.life < 1)
            if (MsgRoute* route = MsgRoute::GetInstance())
                route->SendMsg(0.0f, kMsgChangeState, entry.target, command->owner, StateId(EntityStates::kDying));
    }
    if (command->skillId != 0 && owner) {
        NetCommand* previous = owner->GetCurrentNetCommand();
        owner->SetCurrentNetCommand(command);
        owner->ApplySkillEffect(command->skillId);
        // The owner's earlier command is put back. If that was this same command, null is stored
        // instead, since the caller is about to release the record and the owner would keep a
        // dangling pointer.
        owner->SetCurrentNetCommand(previous == command ? nullptr : previous);
    }
}

void CNetCommandManager::RunCommand(NetCommand* command) {
    // Unlinked before any effect runs, so code set off by the command cannot find it in the queue
    // and play it a second time.
    if (!command || !Unlink(command)) return;
    auto* owner = dynamic_cast<NetEntityClass2*>(FindCommandEntity(command->owner));
    if (command->kind == NetCommand::kCast) {
        // Of the casts, only castType 4 with a skill id applies an effect here; the others are
        // just released.
        if (command->cast.castType == 4 && owner) {
            NetCommand* previous = owner->GetCurrentNetCommand();
            owner->SetCurrentNetCommand(command);
            if (command->cast.castSkillId != 0) owner->ApplySkillEffect(command->cast.castSkillId);
            owner->SetCurrentNetCommand(previous == command ? nullptr : previous);
        }
    } else if (command->kind == NetCommand::kAttack) {
        ApplyAttack(command, owner);
    }
    GetNetCommandPool().Release(command);
}

// Ends a command in one step. It differs from RunCommand in writing life and mana straight into
// the target once the sequence is accepted, rather than through ApplyLifeManaUpdate. The skill
// effect comes after all targets are updated.
void CNetCommandManager::FinishCommand(NetCommand* command) {
    if (!command || !Unlink(command)) return;
    auto* owner = dynamic_cast<NetEntityClass2*>(FindCommandEntity(command->owner));
    const bool skillHit = command->kind == NetCommand::kAttack && command->skillId != 0;
    const bool release = command->kind == NetCommand::kCast && command->cast.castType == 4;
    if (command->kind == NetCommand::kAttack) {
        for (int i = 0; i < command->TargetCount(); ++i) {
            const NetTargetEntry& entry = command->targets[i];
            auto* target = dynamic_cast<CBiotic*>(FindCommandEntity(entry.target));
            if (!target) continue;
            if (target->AcceptUpdateSequence(entry.sequence)) {
                target->SetLife(entry.life);
                target->SetMana(entry.mana);
            }
            // This test stands apart from the sequence check: a command carrying life 0 sends the
            // dying message even when its life and mana values were not taken over.
            if (entry.life < 1)
                if (MsgRoute* route = MsgRoute::GetInstance())
                    route->SendMsg(0.0f, kMsgChangeState, entry.target, command->owner, StateId(EntityStates::kDying));
        }
    }
    if (owner && (skillHit || release)) {
        NetCommand* previous = owner->GetCurrentNetCommand();
        owner->SetCurrentNetCommand(command);
        // Only attacks with a skill and casts with castType 4 get here, and each keeps its skill
        // id in a different field.
        owner->ApplySkillEffect(skillHit ? command->skillId : command->cast.castSkillId);
        owner->SetCurrentNetCommand(previous == command ? nullptr : previous);
    }
    GetNetCommandPool().Release(command);
}

void CNetCommandManager::FlushCommands(NetEntityClass2* entity) {
    if (!entity) return;
    // Taken out first: what the commands set off may queue new ones for the entity.
    Queue& queue = QueueFor(entity->key);
    // The pointers are copied before the erase, which invalidates the range. From then on the
    // vector alone holds these records, and the loop below must release each of them; commands
    // added meanwhile wait in the queue for a later call.
    auto [first, last] = queue.equal_range(entity->key);
    std::vector<NetCommand*> commands;
    for (auto it = first; it != last; ++it) commands.push_back(it->second);
    queue.erase(first, last);
    for (NetCommand* command : commands) {
        if (command->kind == NetCommand::kCast) {
            if (command->cast.castType == 1) entity->GetSkillSlots().EndSkillCast(command->cast);
            if (command->cast.castType == 4) {
                // Stays current until the next attack or the end of the flush.
                entity->SetCurrentNetCommand(command);
                if (command->cast.castSkillId != 0) entity->ApplySkillEffect(command->cast.castSkillId);
            }
        } else if (command->kind == NetCommand::kAttack) {
            // Cleared first so that ApplyAttack finds no earlier command to put back after the
            // skill effect.
            entity->SetCurrentNetCommand(nullptr);
            ApplyAttack(command, entity);
        }
        // The record goes back to the pool next, so the entity must not keep it as current. A cast
        // with castType 4 made current above is cleared here, in its own round.
        if (entity->GetCurrentNetCommand() == command) entity->SetCurrentNetCommand(nullptr);
        GetNetCommandPool().Release(command);
    }
    // Also drops a command that was current before the flush began, even if nothing was queued.
    entity->SetCurrentNetCommand(nullptr);
}

// Shows the text for one target of a command: a strike text over the target for any fight, and a
// chat line only if the local player is striker or target. Call it for the indexes in rising
// order, because the last index sets textShown and silences later calls. A first target with form
// 5 silences the whole attack.
void CNetCommandManager::BuildCombatText(NetCommand* command, int index) {
    if (!command || command->textShown) return;
    const int count = command->TargetCount();
    if (command->kind == NetCommand::kAttack && count > 0 && command->targets[0].form == 5) return;
    if (index < 0 || index >= count) return;
    const NetTargetEntry& t = command->targets[index];
    const EntityKey localKey = g_pPlayerEntity ? g_pPlayerEntity->key : EntityKey();
    // Without a local player localKey is the null key, and the IsNull test keeps a command with a
    // null owner or target from passing as his.
    const bool ownerLocal = !localKey.IsNull() && command->owner == localKey;
    const bool targetLocal = !localKey.IsNull() && t.target == localKey;
    EntityObjectClass* ownerEntity = FindCommandEntity(command->owner);
    EntityObjectClass* targetEntity = FindCommandEntity(t.target);
    BitmapFont* font = BitmapFont::GetInstance();
    char line[1024];

    struct Row {
        int result, style, textA, textB;
    };
    // Results shown as words instead of numbers: result, strike style, text when the local player
    // strikes, text when he is struck. For example, 260 uses style 3, with text 1612 for his own
    // blow and 1605 for one against him.
    static const Row kRows[] = {
        {259, 1, 1603, 1604}, {260, 3, 1612, 1605}, {261, 6, 909, 909}, {263, 5, 912, 913}, {269, 1, 1110, 1111}};
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (r.result == t.result) row = &r;

    if (row) {
        if (font) font->AddStrikeInfo(t.target, std::string(), row->style, kMergeInterval, 0);
        if (ownerLocal) {
            if (targetEntity) {
                std::snprintf(line, sizeof line, "%s %s", CombatName(targetEntity).c_str(), Text(row->textA));
                Chat(line);
            }
        } else if (targetLocal && ownerEntity) {
            std::snprintf(line, sizeof line, "%s %s", CombatName(ownerEntity).c_str(), Text(row->textB));
            Chat(line);
            AutoTarget(command->owner);
        }
    } else if (command->skillId != 177 && command->skillId != 308 && command->skillId != 1031 &&
               command->skillId != 2093) {
        const std::string text = std::to_string(t.value1);
        const std::string caption = command->skillId != 0 ? std::to_string(t.value2) : std::string();
        if (font)
            font->AddStrikeInfoWithCaption(t.target, text, caption, t.result == 258 ? 4 : 0, kMergeInterval,
                                           command->skillId);
        const uint16_t skill = command->skillId;
        const bool plain = skill == 0 || skill == 16385;
        // Stays null for a plain attack and for a skill without data. In the second case the
        // strike number above still appears, but the chat line is left out because it needs the
        // skill's name.
        const SkillData* data = plain ? nullptr : FindSkillData(skill);
        const std::string damage = FormatThousands(t.damage);
        const std::string value1 = FormatThousands(t.value1);
        const std::string value2 = FormatThousands(t.value2);
        if (ownerLocal) {
            if (targetEntity && (plain || data)) {
                const std::string shownTarget = CombatName(targetEntity);
                const char* targetName = shownTarget.c_str();
                // Three layouts: a plain hit gives the total damage; a special skill with a
                // positive value2 gives both parts, such as "300 + name 50"; any other skill gives
                // its name and the total.
                if (plain)
                    std::snprintf(line, sizeof line, "%s%s %s%s", targetName, Text(1201), damage.c_str(), Text(1202));
                else if (NetCommand::IsSpecialSkill(skill) && t.value2 > 0)
                    std::snprintf(line, sizeof line, "%s%s %s + %s %s %s", targetName, Text(1201), value1.c_str(),
                                  data->name, value2.c_str(), Text(1202));
                else
                    std::snprintf(line, sizeof line, "%s%s %s%s %s%s", data->name, Text(1204), targetName, Text(1201),
                                  damage.c_str(), Text(1202));
                Chat(line);
            }
        } else if (targetLocal && ownerEntity) {
            int shownDamage = t.damage;
            // Changes the chat text only: at approachStep 3 a hit of 1250 reads 4, while a hit of
            // 0 stays 0. The strike number and the line with two parts use value1 and value2 and
            // are not affected.
            if (g_pPlayerEntity && g_pPlayerEntity->approachStep == 3 && shownDamage > 0) shownDamage = 4;
            const std::string shown = FormatThousands(shownDamage);
            const std::string shownOwner = CombatName(ownerEntity);
            const char* ownerName = shownOwner.c_str();
            // The skill ids listed here take the two-part line even when value2 is 0; special
            // skills need it above 0.
            const bool plusLine = (NetCommand::IsSpecialSkill(skill) && t.value2 > 0) || skill == 1025 ||
                                  skill == 8222 || (skill >= 19073 && skill <= 19076);
            if (plain) {
                std::snprintf(line, sizeof line, "%s%s %s%s", ownerName, Text(1207), shown.c_str(), Text(1203));
                Chat(line);
            } else if (data) {
                if (plusLine)
                    std::snprintf(line, sizeof line, "%s%s %s + %s %s %s", ownerName, Text(1207), value1.c_str(),
                                  data->name, value2.c_str(), Text(1203));
                else
                    std::snprintf(line, sizeof line, "%s%s %s%s %s%s", ownerName, Text(1205), data->name, Text(1206),
                                  shown.c_str(), Text(1203));
                Chat(line);
            }
            // Runs even when no line was written for lack of skill data, so being struck still
            // picks a target.
            AutoTarget(command->owner);
        }
    }
    // 266 is not in the table, so such a hit has already gone through the number branch, and this
    // line comes in addition.
    if (t.result == 266) {
        if (ownerLocal) {
            if (targetEntity) {
                std::snprintf(line, sizeof line, "%s%s", CombatName(targetEntity).c_str(), Text(4313));
                Chat(line);
            }
        } else if (targetLocal && ownerEntity) {
            Chat(Text(4312));
            AutoTarget(command->owner);
        }
    }
    if (index == count - 1) command->textShown = 1;
}
