/*
 * Hands out and takes back the records of one fixed pool. Take marks and counts a record, and
 * Release clears it before Free, so the count falls once per record.
 */
#include "Network/NetCommand.h"

#include "utility/ScreenPort.h"

#include <cstring>

// targets, extraTargets and affectRecord keep their old bytes. With both counts at 0,
// TargetCount() and ExtraTargetCount() give 0, so a loop bounded by them reads no stale entry.
void NetCommand::ClearForRelease() {
    inUse = 0;
    textShown = 0;
    kind = kReleased;
    owner = EntityKey();
    attackForm = 0;
    skillId = 0;
    attackArgs[0] = attackArgs[1] = 0;
    attackByte = 0;
    targetCount = 0;
    tailByte = 0;
    cast = SkillCastRecord();
    affectRemoval = 0;
    affectRemovalKind = 0;
    extraTargetCount = 0;
}

bool NetCommand::IsSpecialSkill(uint16_t skillId) {
    switch (skillId) {
        case 1025: case 8201: case 8222: case 16385: case 19073: case 19074: case 19075: case 19076:
        case 32769: case 32773: case 32774: case 32776: case 32779:
            return true;
        default:
            return false;
    }
}

NetCommand* NetCommandPool::Take() {
    // Wraps the index before use: after 5,000 records handed out it starts again at 0.
    if (m_start >= m_capacity) m_start = 0;
    if (m_inUse >= m_capacity) {
        screens::PostLine("Memory Pool All used[NetCommand]", 6);
        return nullptr;
    }
    NetCommand* command = Alloc();
    command->inUse = 1;
    ++m_inUse;
    ++m_start;
    return command;
}

void NetCommandPool::Release(NetCommand* command) {
    if (!command || !command->inUse) return;
    command->ClearForRelease();
    --m_inUse;
    Free(command);
}

NetCommandPool& GetNetCommandPool() {
    // Never destroyed: managers that outlive the function's statics still give their commands back
    // at exit.
    static NetCommandPool* pool = new NetCommandPool(5000);
    return *pool;
}
