#pragma once
// The queue of the server's cast and attack commands, per acting entity and in arrival order: one
// map for players, one for every other kind. Entities take their commands when their animation
// gets there; a command run, removed, skipped or flushed goes back to the pool.
#include "Network/NetCommand.h"
#include "app/base/Singleton.h"

#include <map>
#include <string>

class EntityObjectClass;
class NetEntityClass2;

class CNetCommandManager : public Singleton<CNetCommandManager> {
public:
    using Queue = std::multimap<EntityKey, NetCommand*>;

    CNetCommandManager() = default;
    // Every queued command goes back to the pool.
    virtual ~CNetCommandManager();

    void AddCommand(NetCommand* command);
    int CountCommands(const EntityObjectClass* entity) const;
    // Whether a queued command of the entity takes an affect off it (which ends its disabled state).
    bool HasDisableEndingCommand(const EntityObjectClass* entity) const;
    // Whether a queued command of the entity leaves one of the entities its skills are linked to
    // with no life.
    bool HasLethalLinkedHit(const EntityObjectClass* entity) const;
    NetCommand* FindNextCommand(const EntityObjectClass* entity);
    void CancelCastCommand(const EntityKey& key, const SkillCastRecord& record);
    // The caster's queued start of the same skill is marked ended (cast kind 1); the local player's
    // own skill no longer waits for its answer. True when one was queued.
    bool FinishCast(const EntityKey& key, const SkillCastRecord& record);
    void RemoveCommand(NetCommand* command);
    // Applies a queued command at once (life, mana and dying requests of its targets, then its
    // skill effect with the command current) and gives it back.
    void FinishCommand(NetCommand* command);
    void RunCommand(NetCommand* command);
    void FlushCommands(NetEntityClass2* entity);
    void BuildCombatText(NetCommand* command, int index);

    // True when the command's hit is ready to be shown.
    static bool CountsAsHit(const NetCommand& command);
    // "1,234,567".
    static std::string FormatThousands(int64_t value);

private:
    Queue& QueueFor(const EntityKey& key) { return key.Kind() == 3 ? m_players : m_others; }
    const Queue& QueueFor(const EntityKey& key) const { return key.Kind() == 3 ? m_players : m_others; }
    // Unlinks the command from its owner's queue; false when it is not queued there.
    bool Unlink(NetCommand* command);
    // The attack part of a command: hits to the targets, dying requests; then the skill.
    void ApplyAttack(NetCommand* command, NetEntityClass2* owner);

    Queue m_players;
    Queue m_others;
};
