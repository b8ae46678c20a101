/*
 * Turns the server's entity messages into changes on the scene's entities, the local player and
 * the windows. Each handler wraps its packet in a MessageBody, returns 1 when the body is shorter
 * than the size its opcode needs, and otherwise returns 0 even if it ignores the message. Moves
 * are read into a NetMoveRecord and applied at once, while combat results and cancels become
 * pooled commands queued in CNetCommandManager. Kills and skill casts are written to one shared
 * board before the window that reads it is told. The registration at the end binds the handlers to
 * their opcodes.
 */
#include "Network/EntityStateMessages.h"
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"
#include "EntityObject/CharacterBoard.h"

#include "Network/WindowFeedMessages.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/MonsterVoiceSoundManager.h"
#include "Actor/SceneServices.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/NetCommandManager.h"
#include "app/state/ContentsManager.h"
#include "Network/HonorResults.h"
#include "Network/EntityRequests.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/NetCommand.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "Text/BitmapFont.h"
#include "app/state/NuvorSystem.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>

using namespace worldmsg;

namespace {

// Smallest body lengths accepted. A 0x1205 move takes 44 bytes: key 8, state 4, two points of 12
// and a target key of 8. The second form adds an i32 flag and an f32 yaw, which gives 52.
constexpr int32_t kMoveSize = 44, kMove2Size = 52, kResetSize = 32, kMoveValueSize = 12, kCancelSize = 8;
constexpr int32_t kStatusSize = 192, kTargetSize = 16, kDamageSize = 20, kListChangeSize = 21;
// The 13 bytes are a result byte and three floats. The 21-byte form has two more 32-bit words
// between them, so its position starts at byte 9 instead of byte 1.
constexpr int32_t kRecallSize = 13, kRecall2Size = 21, kRecallAcceptSize = 13, kRecallDoneSize = 1;
// Length of one target result in a net command. Ten of them after the 18-byte head make 18 + 350 =
// 368, the body size the handler demands.
constexpr int32_t kTargetEntrySize = 35;
// What the state tables return for a state they do not map. A player stores it like any other
// state, whereas a monster's move is dropped.
constexpr uint32_t kFallback = 0x10002;
constexpr int kRecallWindow = 504;

bool EntityStateShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Entity State Error");
}

float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void OpenWindow(int id) { screens::OpenWindow(id); }

// The server put the entity somewhere else: ground it, stop it there and move it in the scene.
void PlaceAt(NetEntityClass2* entity, const Vector3& to) {
    // The move target becomes the new position itself, so the entity does not walk on towards its
    // former target. Only without a scene graph is the position field written directly.
    const Vector3 at = Grounded(entity->key, to);
    entity->SetMoveTarget(at.x, at.y, at.z, 0, 1);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(entity, at.x, at.y, at.z);
    else entity->position = at;
}

// Reads the 44 bytes both move messages share. moveFlag and moveValue keep their zero defaults
// here, and the handlers fill them in their own ways.
NetMoveRecord ReadMove(const MessageBody& body) {
    NetMoveRecord record;
    record.key = KeyAt(body, 0);
    record.moveState = body.U32(8);
    record.position = VecAt(body, 12);
    record.destination = VecAt(body, 24);
    record.target = KeyAt(body, 36);
    return record;
}

// The game frame alone follows moves; the local player only keeps the position the server knows.
bool LocalMove(const NetMoveRecord& record, bool second, float value) {
    // The return value tells the handler that the record is used up: true means it was the local
    // player's, and Apply must not run for it.
    if (!IsLocal(record.key)) return false;
    g_pPlayerEntity->serverPosition = record.position;
    g_pPlayerEntity->netMoveMark = second ? 1 : 0;
    if (second) {
        g_pPlayerEntity->netMoveFields[0] = g_pPlayerEntity->netMoveFields[2] = 0.0f;
        g_pPlayerEntity->netMoveValue = value;
    } else {
        g_pPlayerEntity->netMoveMode = 0;
    }
    return true;
}

}  // namespace

// The cosine alone cannot tell left from right, so the sign comes from x. For example (1, 0) gives
// +pi/2, (-1, 0) gives -pi/2, and (0, -1) gives pi.
float DirectionToYaw(float x, float z) {
    const float length = std::sqrt(x * x + z * z);
    // A zero vector has no direction; returning 0 here avoids the division by zero below.
    if (length <= 0.0f) return 0.0f;
    float c = z / length;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    const float yaw = std::acos(c);
    return x < 0.0f ? -yaw : yaw;
}

// States 0 and 0x60006 both become 0x50002. An unknown state becomes the fallback without a log
// line, and Apply still carries out the player's move.
uint32_t NetMoveRecord::MapPlayerState(uint32_t state) {
    switch (state) {
        case 0: return 0x50002;
        case 0x60001: return 0x60001;
        case 0x60005: return 0x60005;
        case 0x60006: return 0x50002;
        case 0x60007: return 0x60007;
        case 0x60008: return 0x60008;
        default: return kFallback;
    }
}

// Differs from the player table in that 0 and 0x60007 are refused. Those two fall back silently,
// while an unlisted state is also logged.
uint32_t NetMoveRecord::MapMonsterState(uint32_t state) {
    switch (state) {
        case 0x60001: return 0x60001;
        case 0x60005: return 0x60005;
        case 0x60006: return 0x50002;
        case 0x60008: return 0x60008;
        case 0: case 0x60007: return kFallback;
        default:
            std::fprintf(stderr, "monster move dont care starnge %d \n", int(state));
            return kFallback;
    }
}

// Players follow the message directly, while a monster is moved only when it has strayed far
// enough from what the server reports. Unknown or dead entities and the local player are left
// alone.
void NetMoveRecord::Apply() const {
    NetEntityClass2* entity = FindNet(key);
    if (!entity || entity->IsLocalPlayer() || entity->GetLife() <= 0) return;
    const Vector3 at = Grounded(key, position);
    if (entity->IsPlayer()) {
        const uint32_t mapped = MapPlayerState(moveState);
        // Only these three states touch runMark. For the others the player keeps the mark from an
        // earlier move.
        if (moveState == 0x60007) entity->runMark = 1;
        if (moveState == 0x60001 || moveState == 0x60008) entity->runMark = 0;
        entity->serverMoveState = StateId{mapped};
        if (TargetSelectClass* select = entity->GetTargetSelect()) select->SetTargetId(target);
        entity->SetMoveTarget(destination.x, destination.y, destination.z, moveFlag != 0, moveFlag);
        // Set before the late check and the snap, so that both see the position of this message
        // and not the one before.
        entity->serverPosition = at;
        if (entity->IsLate()) entity->SnapToServerPosition();
        return;
    }
    // A monster in this state ignores the whole message; not even its server position is updated.
    if (entity->GetState() == 0x6000A) return;
    const uint32_t mapped = MapMonsterState(moveState);
    if (mapped == kFallback) return;

    // Differences of up to 10 units between the reported position and the monster's current move
    // target are left alone, so small deviations cause no correction.
    bool jump = entity->GetState() != 0x6001C && Distance(at, entity->GetMoveTarget()) > 10.0f;
    if (jump) {
        TargetSelectClass* select = entity->GetTargetSelect();
        EntityObjectClass* targetEntity = select ? Find(select->GetTargetId()) : nullptr;
        if (targetEntity) {
            const float own = Distance(entity->position, targetEntity->position);
            // With a known target entity the correction also needs the monster to be more than 10
            // units from that target and the server's position to be nearer to it. A monster 25
            // away with a server position 12 away is corrected; one 8 away, or with a server
            // position 30 away, is not.
            jump = own > 10.0f && Distance(at, targetEntity->position) < own;
        }
    }
    if (mapped == 0x50002) {
        // For 0x50002 the correction leads to the reported position, since the monster stays
        // there. The other states below head for the destination.
        if (jump) entity->SetMoveTarget(at.x, at.y, at.z, 0, 1);
        entity->netMoveFields[1] = destination.y;
    } else {
        if (mapped == 0x60008)
            if (TargetSelectClass* select = entity->GetTargetSelect()) select->Reset();
        // Leaving 0x50003 needs an explicit next state. The three states tested are the ones a
        // monster can have in this branch, because 0x50002 and the fallback have been dealt with
        // above.
        if ((mapped == 0x60001 || mapped == 0x60005 || mapped == 0x60008) && entity->GetState() == 0x50003)
            entity->SetNextState(int(mapped));
        if (jump) entity->SetMoveTarget(destination.x, destination.y, destination.z, 0, 1);
    }
    // The yaw is kept in netMoveValue with fields 0 and 2 cleared. The local player's second move
    // and Unflat_MoveValue write the same three values, so a change here concerns them too.
    entity->netMoveFields[0] = entity->netMoveFields[2] = 0.0f;
    entity->netMoveValue = moveValue;
    entity->serverPosition = at;
    entity->serverMoveState = StateId{mapped};
}

// Handles 0x1205, whose body carries no yaw, so the facing has to be derived from the two points.
int Unflat_MapMove(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kMapMoveOpcode, kMoveSize)) return 1;
    if (!IsGameStarted()) return 0;
    NetMoveRecord record = ReadMove(body);
    // Both points are checked before anything is stored, so a bad destination also keeps the local
    // player's server position unchanged.
    if (BadPosition(kMapMoveOpcode, record.position) || BadPosition(kMapMoveOpcode, record.destination)) return 0;
    if (LocalMove(record, false, 0.0f)) return 0;
    // The vector runs from the destination to the position. With position z 10 and destination z
    // 4, dz is 6 and the yaw is 0. Points less than 1 unit apart horizontally give no usable
    // direction, and moveValue stays 0.
    const float dx = record.position.x - record.destination.x, dz = record.position.z - record.destination.z;
    if (std::sqrt(dx * dx + dz * dz) >= 1.0f) record.moveValue = DirectionToYaw(dx, dz);
    record.Apply();
    return 0;
}

// Handles 0x1212, which brings its own flag and yaw, so nothing is derived. Apply passes the flag
// on for players only; monsters use fixed arguments.
int Unflat_MapMove2(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kMapMove2Opcode, kMove2Size)) return 1;
    if (!IsGameStarted()) return 0;
    NetMoveRecord record = ReadMove(body);
    if (BadPosition(kMapMove2Opcode, record.position) || BadPosition(kMapMove2Opcode, record.destination)) return 0;
    record.moveFlag = body.I32(44);
    record.moveValue = body.F32(48);
    if (LocalMove(record, true, record.moveValue)) return 0;
    record.Apply();
    return 0;
}

// Changes the facing alone. Position, target and move state stay as they are.
int Unflat_MoveValue(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kMoveValueOpcode, kMoveValueSize)) return 1;
    if (!IsGameStarted()) return 0;
    if (NetEntityClass2* entity = FindNet(KeyAt(body, 0))) {
        entity->netMoveValue = body.F32(8);
        entity->netMoveFields[0] = entity->netMoveFields[2] = 0.0f;
    }
    return 0;
}

// Puts an entity back into play with new life, mana and position. The key starts at byte 4.
int Unflat_EntityReset(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kEntityResetOpcode, kResetSize)) return 1;
    NetEntityClass2* entity = FindNet(KeyAt(body, 4));
    if (!entity) return 0;
    // Runs before the position check, so life and mana are updated even when the position turns
    // out bad. The sequence passed is the entity's own current one.
    entity->ApplyLifeManaUpdate(4, entity->updateSequence, body.I32(12), body.I32(16));
    const Vector3 to = VecAt(body, 20);
    // A bad position ends the reset here: no placement, state request, effect or PvP reset
    // follows.
    if (BadPosition(kEntityResetOpcode, to)) return 0;
    if (entity->IsLocalPlayer()) {
        // The teleport is skipped when the player already stands at the point.
        if (Vector3Differs(to, entity->position)) g_pPlayerEntity->TeleportLocal(Grounded(entity->key, to));
        if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
            circumstances->requestPending = 0;
        for (const int window : {screens::kRespawnWindow, screens::kMurdererReviveWindow})
            if (screens::IsWindowOpen(window)) screens::CloseWindow(window);
    } else {
        // Commands still queued for the entity are flushed before it is placed, so that they
        // belong to the time before the reset.
        if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) commands->FlushCommands(entity);
        PlaceAt(entity, to);
    }
    RequestState(entity, 0xC0001);
    entity->StartCatalogEffect(5, 113);
    if (auto* player = dynamic_cast<CPlayer*>(entity))
        if (CClientPvPSystem* pvp = player->GetPvP()) pvp->ResetPvPState();
    return 0;
}

namespace {

// Sets the ammunition item to the count the server reports, once for each target whose result has
// bit 0x100. An item whose attribute 0 is not among the listed kinds is not ammunition here, and
// nothing is counted.
void CountAmmunitionUse(const NetCommand& command, uint32_t itemId, uint8_t count) {
    static constexpr int kAmmunitionKinds[] = {29, 30, 34, 167, 219, 220};
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return;
    for (int i = 0; i < command.targetCount; ++i) {
        if (!(uint32_t(command.targets[i].result) & 0x100)) continue;
        // Count 0 uses the item up and deletes it, so a later target finds nothing more to count.
        const NuvorItem* item = slots->FindItemByItemId(itemId);
        if (!item) return;
        const int kind = item->GetAttribute(0);
        if (std::find(std::begin(kAmmunitionKinds), std::end(kAmmunitionKinds), kind) == std::end(kAmmunitionKinds))
            return;
        g_pPlayerEntity->SetAidItem(itemId, count);
    }
}

}  // namespace

// Decodes a combat result into a pooled command. The head holds the actor key at 0, kind at 8,
// skill at 9, level at 11, a 32-bit word at 12, a byte at 16 and the target count at 17; the
// target entries start at 18.
int Unflat_NetCommand(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kNetCommandOpcode, kNetCommandBodySize)) return 1;
    if (!g_pSceneGraph) return 0;
    const EntityKey actor = KeyAt(body, 0);
    const uint8_t kind = body.U8(8);
    const uint16_t skill = body.U16(9);
    // The server's count never reaches past the ten results the body and the command hold.
    const int count = body.U8(17) > NetCommand::kMaxTargets ? NetCommand::kMaxTargets : body.U8(17);
    const bool local = IsLocal(actor);
    // Reads the result word of the first target ahead of the decoding loop (entry start 18, offset
    // 12). On 514 the local player's attack is stopped and its attack target is set again from the
    // selected id.
    if (local && count >= 1 && (g_pPlayerEntity->GetState() >> 16) != 2 && body.U32(18 + 12) == 514)
        if (TargetSelectClass* select = g_pPlayerEntity->GetTargetSelect()) {
            select->StopAttack();
            select->SetAttackTarget(Find(select->GetTargetId()));
        }

    // From here on the command has to end in AddCommand or Release. An early return added in
    // between would lose it from the pool. With an empty pool the message is dropped.
    NetCommand* command = GetNetCommandPool().Take();
    if (!command) return 0;
    command->kind = NetCommand::kAttack;
    command->owner = actor;
    command->targetCount = uint8_t(count);
    for (int i = 0; i < count; ++i) {
        const int32_t at = 18 + kTargetEntrySize * i;
        NetTargetEntry& entry = command->targets[i];
        // Pooled commands are reused, so the entry is cleared before it is filled.
        entry = NetTargetEntry();
        entry.leading = body.I32(at);
        entry.target = KeyAt(body, at + 4);
        entry.result = int32_t(body.U32(at + 12));
        const int32_t damage = body.I32(at + 16);
        // Without a skill the extra damage counts as 0 whatever the body says, and a negative
        // value is also raised to 0. Damage 120 with extra 30 is shown as 150.
        int32_t extra = skill == 0 ? 0 : body.I32(at + 20);
        if (extra < 0) extra = 0;
        entry.value1 = damage;
        entry.value2 = extra;
        // The shown sum stops at the int range: two server values near its top must not wrap around.
        entry.damage = int32_t(std::clamp<int64_t>(int64_t(damage) + extra, INT32_MIN, INT32_MAX));
        entry.life = body.I32(at + 24);
        entry.mana = body.I32(at + 28);
        entry.word = body.U16(at + 32);
        entry.sequence = entry.word;
        entry.flag = body.U8(at + 34);
        // Form 3 marks a target left with less than 1 life. The loop below finds the deaths by it.
        entry.form = entry.life < 1 ? 3 : 2;
    }
    command->attackForm = kind;
    command->skillId = skill;
    command->attackArgs[0] = body.U8(11);
    command->attackArgs[1] = body.U32(12);
    command->attackByte = body.U8(16);
    // A shot from the local player carries what is left of its ammunition: the count follows it.
    if (local && kind == 2) CountAmmunitionUse(*command, body.U32(12), body.U8(16));
    // A skill also fills the cast part of the command. Byte 11 serves twice, as its level and as
    // attackArgs[0], and the first target is the primary one.
    if (skill != 0) {
        command->cast.caster = actor;
        command->cast.castSkillId = skill;
        command->cast.castType = 4;
        command->cast.level = body.U8(11);
        command->extraTargetCount = uint8_t(count);
        if (count > 0) command->cast.primaryTarget = command->targets[0].target;
    }
    for (int i = 0; i < count; ++i) {
        // Everything after this line in the loop concerns targets that this result killed.
        if (command->targets[i].form != 3) continue;
        if (IsLocal(command->targets[i].target)) g_pPlayerEntity->deathNoticeTime = float(FrameClockNow());
        // Only a kill between two entities of kind 3 is recorded, and it is entered in the
        // killer's PvP system.
        if (actor.Kind() == 3 && command->targets[i].target.Kind() == 3)
            if (auto* killer = dynamic_cast<CPlayer*>(Find(actor)))
                if (CClientPvPSystem* pvp = killer->GetPvP())
                    pvp->RecordResult(command->targets[i].target, 1, 0, 0, 0, 0, 0, 0);
        // The player's own kill ends the hunting assistant's attack.
        if (local && CContentsManager::GetInstance() && CContentsManager::GetInstance()->IsContentEnabled(156)) {
            // The board has to hold the killed key before the window is told, because the message
            // itself carries none.
            GetEntityStateBoard().killed = command->targets[i].target;
            screens::TellWindow(screens::kAutoBattleGuideWindow, entitystate::kTargetKilled);
        }
    }
    // An entity's skill action on the local player feeds the large skill icons (window 502) too.
    if (skill != 0 && count > 0) {
        EntityKey targets[NetCommand::kMaxTargets];
        for (int i = 0; i < count; ++i) targets[i] = command->targets[i].target;
        FeedSkillIcons(actor, skill, targets, count);
    }
    // Has to come after the death loop: a kind 4 kill still sets the death notice and the PvP
    // record, and only then is its first target shown with form 2.
    if (kind == 4 && count > 0) command->targets[0].form = 2;
    // Reads the finished command, so it must run before the command is handed over below.
    if (g_pPlayerEntity) g_pPlayerEntity->MarkClassAuraTargets(*command);
    if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) commands->AddCommand(command);
    else GetNetCommandPool().Release(command);
    return 0;
}

// Ends an entity's action by queueing an attack command without targets. For the local player the
// selected target id is cleared first, and that happens even if the player is dead.
int Unflat_EntityCancel(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kEntityCancelOpcode, kCancelSize)) return 1;
    const EntityKey key = KeyAt(body, 0);
    NetEntityClass2* entity = nullptr;
    if (IsLocal(key)) {
        if (TargetSelectClass* select = g_pPlayerEntity->GetTargetSelect()) select->ClearTargetId();
        entity = g_pPlayerEntity;
    } else {
        entity = FindNet(key);
    }
    if (!entity || entity->GetLife() <= 0) return 0;
    NetCommand* command = GetNetCommandPool().Take();
    if (!command) return 0;
    command->kind = NetCommand::kAttack;
    command->owner = entity->key;
    command->attackForm = 0;
    // The count is 0, yet entry 0 is filled: its form 4 is what marks the command as a cancel.
    // Clearing the entry first removes what an earlier use of the pooled command left.
    command->targetCount = 0;
    command->targets[0] = NetTargetEntry();
    command->targets[0].form = 4;
    if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) commands->AddCommand(command);
    else GetNetCommandPool().Release(command);
    return 0;
}

// The last four words, from byte 176 on, are the two experience words and two status values. They
// are stored one by one before the record as a whole is applied.
int Unflat_CharacterStatus(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kCharacterStatusOpcode, kStatusSize)) return 1;
    if (!g_pPlayerEntity) return 0;
    g_pPlayerEntity->SetExperience(body.U32(176), body.U32(180));
    if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) {
        status->valuesJ[15] = body.I32(184);
        status->valuesJ[16] = body.I32(188);
    }
    CharacterStatusMessage message;
    // The record is the body read as consecutive 32-bit words, so word 3 comes from byte 12.
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) message.words[i] = body.U32(4 * i);
    g_pPlayerEntity->ApplyCharacterStatus(&message);
    // The character window's status page shows the record just received.
    screens::TellWindow(screens::kCharacterWindow, character::kStatusRecord);
    return 0;
}

// Sets whom another entity is attacking. Both sides have to be known here, and the local player's
// own choice is not overwritten.
int Unflat_EntityTarget(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kEntityTargetOpcode, kTargetSize)) return 1;
    NetEntityClass2* entity = FindNet(KeyAt(body, 0));
    const EntityKey target = KeyAt(body, 8);
    if (!entity || entity->IsLocalPlayer() || !Find(target)) return 0;
    if (TargetSelectClass* select = entity->GetTargetSelect()) {
        select->SetTargetId(target);
        select->SetAttackTarget(Find(target));
    }
    return 0;
}

int Unflat_DamageNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kDamageNoticeOpcode, kDamageSize)) return 1;
    const EntityKey damaged = KeyAt(body, 0), attacker = KeyAt(body, 8);
    const int32_t damage = body.I32(16);
    // Only damage the local player deals or takes is shown, and zero or negative amounts are not.
    if (damage <= 0 || !(IsLocal(damaged) || IsLocal(attacker))) return 0;
    if (BitmapFont* font = BitmapFont::GetInstance()) font->AddStrikeInfo(damaged, std::to_string(damage), 0, 0.0f, 0);
    // The chat line groups the digits by thousands while the number over the entity is plain. Text
    // 1210 is used when the local player was hit, also if it is the attacker too; otherwise 1202.
    Post(std::string(Text(1215)) + " " + CNetCommandManager::FormatThousands(damage) + " " +
             Text(IsLocal(damaged) ? 1210 : 1202),
         9);
    return 0;
}

// Updates a player's list of recent PvP opponents. Change 0 removes an id, 1 adds it, and other
// values do nothing.
int Unflat_PvPListChange(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kPvPListChangeOpcode, kListChangeSize)) return 1;
    CPlayer* player = FindPlayer(body.U32(4));
    CClientPvPSystem* pvp = player ? player->GetPvP() : nullptr;
    if (!pvp) return 0;
    const EntityKey listed = KeyAt(body, 8);
    const int32_t change = body.I32(16);
    if (change == 0) {
        // The id may be in either list, so it is taken out of both.
        pvp->recentIds.RemoveFirst(int32_t(listed.id));
        pvp->recentIds.RemoveSecond(int32_t(listed.id));
        // A removal restarts the engaged time too, but a lasting state is not cut short.
        if (pvp->timer.state != PvPStateTimer::kLasting) pvp->timer.Set(PvPStateTimer::kEngaged, CPVPSystem::kEngagedSeconds);
    } else if (change == 1 && !pvp->recentIds.ContainsFirst(int32_t(listed.id))) {
        pvp->recentIds.TouchFirst(int32_t(listed.id));
        if (pvp->timer.state != PvPStateTimer::kLasting) pvp->timer.Set(PvPStateTimer::kEngaged, CPVPSystem::kEngagedSeconds);
    }
    return 0;
}

namespace {

// The recall's teleport of the local player: the world around the point loads first.
void RecallTo(const Vector3& to) {
    if (g_pPlayerEntity) g_pPlayerEntity->TeleportLocal(Grounded(g_pPlayerEntity->key, to));
}

}  // namespace

// A nonzero result byte is an error code to show, and no position is used then. After the teleport
// the client answers with its stored recall value, or 0 without a PvP system.
int Unflat_Recall(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kRecallOpcode, kRecallSize)) return 1;
    if (body.U8(0) != 0) {
        ShowRecallResult(body.U8(0));
        return 0;
    }
    if (BadPosition(kRecallOpcode, VecAt(body, 1))) return 0;
    RecallTo(VecAt(body, 1));
    CClientPvPSystem* pvp = g_pPlayerEntity ? g_pPlayerEntity->GetPvP() : nullptr;
    Request().U32(uint32_t(pvp ? pvp->recallValue : 0)).Send(kRecallDoneOpcode);
    return 0;
}

// Like Unflat_Recall, but errors go to the honor window if it exists.
int Unflat_Recall2(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kRecall2Opcode, kRecall2Size)) return 1;
    if (body.U8(0) != 0) {
        if (screens::WindowExists(screens::kHonorWindow)) ShowHonorResult(body.U8(0));
        return 0;
    }
    if (BadPosition(kRecall2Opcode, VecAt(body, 9))) return 0;
    RecallTo(VecAt(body, 9));
    // The two words from bytes 1 and 5 go back unchanged, so the server can match the answer to
    // its recall.
    Request().U32(body.U32(1)).U32(body.U32(5)).Send(kRecallDone2Opcode);
    return 0;
}

// Serves 0x1305 and 0x131C. Besides teleporting, it keeps the point as received, before grounding,
// in recallPoint and opens the recall window.
int Unflat_RecallAccept(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kRecallAcceptOpcode, kRecallAcceptSize)) return 1;
    if (body.U8(0) != 0) {
        ShowRecallResult(body.U8(0));
        return 0;
    }
    const Vector3 to = VecAt(body, 1);
    if (BadPosition(kRecallAcceptOpcode, to)) return 0;
    RecallTo(to);
    if (g_pPlayerEntity)
        if (CClientPvPSystem* pvp = g_pPlayerEntity->GetPvP()) pvp->recallPoint = to;
    OpenWindow(kRecallWindow);
    return 0;
}

// Serves both 0x1302 and 0x1319. A nonzero result is ignored without a message.
int Unflat_RecallDone(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kRecallDoneOpcode, kRecallDoneSize)) return 1;
    if (body.U8(0) == 0) OpenWindow(kRecallWindow);
    return 0;
}

int Unflat_MonsterVoice(CProtocolData* packet) {
    MessageBody body(packet);
    if (EntityStateShort(body, kMonsterVoiceOpcode, kMonsterVoiceSize)) return 1;
    if (CMonsterVoiceSoundManager* voices = CMonsterVoiceSoundManager::GetInstance())
        voices->PlayTalkVoice(KeyAt(body, 1), body.U8(0));
    return 0;
}

// Each entry names the packer for the body the client sends and the handler for the one it
// receives; nullptr stands for a direction without one. A packer's size must match its sender:
// Flat_Bytes8 for 0x1319 fits the two words Unflat_Recall2 sends.
void RegisterEntityStateProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kMonsterVoiceOpcode, nullptr, Unflat_MonsterVoice, kProtoFlagLink0);
    RegisterProtocolKind(core, kMapMoveOpcode, nullptr, Unflat_MapMove, kProtoFlagLink0);
    RegisterProtocolKind(core, kEntityResetOpcode, nullptr, Unflat_EntityReset, kProtoFlagLink0);
    RegisterProtocolKind(core, kMoveValueOpcode, nullptr, Unflat_MoveValue, kProtoFlagLink0);
    RegisterProtocolKind(core, kMapMove2Opcode, nullptr, Unflat_MapMove2, kProtoFlagLink0);
    RegisterProtocolKind(core, kNetCommandOpcode, nullptr, Unflat_NetCommand, kProtoFlagLink0);
    RegisterProtocolKind(core, kRecallDoneOpcode, Flat_Bytes4, Unflat_RecallDone, kProtoFlagLink0);
    RegisterProtocolKind(core, kRecallOpcode, Flat_Bytes4, Unflat_Recall, kProtoFlagLink0);
    RegisterProtocolKind(core, kRecallAcceptOpcode, Flat_Bytes4, Unflat_RecallAccept, kProtoFlagLink0);
    // These two are only sent: 25 bytes for the attack request and an empty body for leaving an
    // attack.
    RegisterProtocolKind(core, kMsg1307Opcode, Flat_Bytes25, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kMsg1308Opcode, Flat_Empty, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kCharacterStatusOpcode, nullptr, Unflat_CharacterStatus, kProtoFlagLink0);
    RegisterProtocolKind(core, kEntityCancelOpcode, nullptr, Unflat_EntityCancel, kProtoFlagLink0);
    RegisterProtocolKind(core, kEntityTargetOpcode, nullptr, Unflat_EntityTarget, kProtoFlagLink0);
    RegisterProtocolKind(core, kDamageNoticeOpcode, nullptr, Unflat_DamageNotice, kProtoFlagLink0);
    RegisterProtocolKind(core, kPvPListChangeOpcode, nullptr, Unflat_PvPListChange, kProtoFlagLink0);
    RegisterProtocolKind(core, kRecallDone2Opcode, Flat_Bytes8, Unflat_RecallDone, kProtoFlagLink0);
    RegisterProtocolKind(core, kRecall2Opcode, Flat_Bytes8, Unflat_Recall2, kProtoFlagLink0);
    RegisterProtocolKind(core, kRecallAccept2Opcode, Flat_Bytes4, Unflat_RecallAccept, kProtoFlagLink0);
}

// One board is created at the first call and shared by all users. Its values stay until the next
// event overwrites them.
EntityStateBoard& GetEntityStateBoard() {
    static EntityStateBoard board;
    return board;
}

void FeedSkillIcons(const NuvorID2& caster, int32_t skill, const NuvorID2* targets, int count) {
    CContentsManager* contents = CContentsManager::GetInstance();
    // Callers need not check these conditions themselves. Without them the board keeps its former
    // cast and the window hears nothing.
    if (!contents || !contents->IsContentEnabled(235) || !g_pPlayerEntity || !targets || count <= 0) return;
    EntityStateBoard& board = GetEntityStateBoard();
    board.caster = caster;
    board.skill = skill;
    // The keys are copied, so the caller's array may be a local one, as in Unflat_NetCommand.
    board.targets.assign(targets, targets + count);
    screens::TellWindow(screens::kSkillIconsWindow, entitystate::kSkillOnTargets);
}
