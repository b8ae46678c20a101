#pragma once
// Keeping entities in view current: their moves (applied through NetMoveRecord with the move-state
// tables), resets of life, mana and position, combat results queued as net commands, cancels,
// the character status, targets, damage notices and the PvP list and recall answers.
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "Network/EntityRequests.h"

#include <vector>

constexpr uint32_t kMapMoveOpcode = 0x1205;
constexpr uint32_t kEntityResetOpcode = 0x1206;
constexpr uint32_t kMoveValueOpcode = 0x1210;
constexpr uint32_t kMapMove2Opcode = 0x1212;
constexpr uint32_t kNetCommandOpcode = 0x1301;
constexpr uint32_t kRecallDoneOpcode = 0x1302;
constexpr uint32_t kRecallOpcode = 0x1303;
constexpr uint32_t kRecallAcceptOpcode = 0x1305;
constexpr uint32_t kMsg1307Opcode = kAttackRequestOpcode;
constexpr uint32_t kMsg1308Opcode = kLeaveAttackOpcode;
constexpr uint32_t kCharacterStatusOpcode = 0x1309;
constexpr uint32_t kEntityCancelOpcode = 0x130A;
constexpr uint32_t kEntityTargetOpcode = 0x130B;
constexpr uint32_t kDamageNoticeOpcode = 0x130D;
constexpr uint32_t kPvPListChangeOpcode = 0x1310;
constexpr uint32_t kRecallDone2Opcode = 0x1319;
constexpr uint32_t kRecall2Opcode = 0x131A;
constexpr uint32_t kRecallAccept2Opcode = 0x131C;
// RCM_INDUN_MONSTER_VOICE: u8 situation, u32 type word, u32 id of the speaker.
constexpr uint32_t kMonsterVoiceOpcode = 0x2516;
constexpr int32_t kMonsterVoiceSize = 9;
constexpr int32_t kNetCommandBodySize = 368;

// The yaw facing along a horizontal direction: the arc cosine of its normalised z, negated for a
// negative x.
float DirectionToYaw(float x, float z);

// One move of an entity other than the local player, applied at once.
struct NetMoveRecord {
    EntityKey key;
    EntityKey target;
    Vector3 position;
    Vector3 destination;
    uint32_t moveState = 0;
    int32_t moveFlag = 0;
    float moveValue = 0.0f;  // the facing (yaw) the move ends with

    // The stored state of a received move state: players and monsters map it differently (the
    // fallback 0x10002 drops a monster's move).
    static uint32_t MapPlayerState(uint32_t state);
    static uint32_t MapMonsterState(uint32_t state);
    void Apply() const;
};

void RegisterEntityStateProtocols(CDisposer& core);

int Unflat_MapMove(CProtocolData* packet);
int Unflat_MonsterVoice(CProtocolData* packet);
int Unflat_MapMove2(CProtocolData* packet);
int Unflat_EntityReset(CProtocolData* packet);
int Unflat_MoveValue(CProtocolData* packet);
int Unflat_NetCommand(CProtocolData* packet);
int Unflat_EntityCancel(CProtocolData* packet);
int Unflat_CharacterStatus(CProtocolData* packet);
int Unflat_EntityTarget(CProtocolData* packet);
int Unflat_DamageNotice(CProtocolData* packet);
int Unflat_PvPListChange(CProtocolData* packet);
int Unflat_Recall(CProtocolData* packet);
int Unflat_Recall2(CProtocolData* packet);
int Unflat_RecallAccept(CProtocolData* packet);
int Unflat_RecallDone(CProtocolData* packet);

// What the entity messages tell their windows: the hunting assistant (336) hears of a kill, the large
// skill icons (502) of a skill cast on targets; each reads the board.
namespace entitystate {
enum Change : int {
    kTargetKilled = 760,  // the board's killed entity
    kSkillOnTargets,      // the board's caster, skill and targets
};
}  // namespace entitystate
struct EntityStateBoard {
    EntityKey killed;
    NuvorID2 caster;
    int32_t skill = 0;
    std::vector<NuvorID2> targets;
};
EntityStateBoard& GetEntityStateBoard();
// An entity's skill on targets, for the large skill icons when content 235 is on and the local player
// is in the game (the window takes the ones cast on the player).
void FeedSkillIcons(const NuvorID2& caster, int32_t skill, const NuvorID2* targets, int count);
