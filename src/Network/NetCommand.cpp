#include "Network/NetCommand.h"

#include "Interface3/Chat/ChatWindows.h"

#include <cstring>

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
    cast = NetCastRecord();
    affectRemoval = 0;
    affectRemovalKind = 0;
    extraTargetCount = 0;
}

namespace {

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

NetCastRecord NetCastRecord::FromBytes(const uint8_t* b) {
    NetCastRecord r;
    r.caster = EntityKey(U32(b), U32(b + 4));
    r.castSkillId = uint16_t(b[8] | b[9] << 8);
    r.castType = b[10];
    for (int i = 0; i < 3; ++i) {
        const uint32_t bits = U32(b + 11 + 4 * i);
        std::memcpy(&r.targetPosition[i], &bits, 4);
    }
    r.level = b[23];
    r.extra = b[24];
    r.primaryTarget = EntityKey(U32(b + 25), U32(b + 29));
    return r;
}

void NetCastRecord::ToBytes(uint8_t* out) const {
    PutU32(out, caster.type);
    PutU32(out + 4, caster.id);
    out[8] = uint8_t(castSkillId);
    out[9] = uint8_t(castSkillId >> 8);
    out[10] = castType;
    for (int i = 0; i < 3; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &targetPosition[i], 4);
        PutU32(out + 11 + 4 * i, bits);
    }
    out[23] = level;
    out[24] = extra;
    PutU32(out + 25, primaryTarget.type);
    PutU32(out + 29, primaryTarget.id);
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
    if (m_start >= m_capacity) m_start = 0;
    if (m_inUse >= m_capacity) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage("Memory Pool All used[NetCommand]", 6);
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
