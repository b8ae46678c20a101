/*
 * Turns the server's skill messages into changes on the entities, windows and inventory, and
 * builds the skill requests that go out. A reader checks the body's length first, finds the entity
 * or manager it concerns, then acts at once or leaves a net command in the command queue so that
 * the entity plays it in turn. Casts and affects carry most of the logic: the event byte picks the
 * path, then the skill kind and result byte pick the effect. The requests share one send helper,
 * which relies on the flattener registered for the opcode. Reinforcement answers also pass through
 * one shared board that is filled before the skill window is told.
 */
#include "Network/SkillMessages.h"

#include "platform/CodePage.h"
#include "platform/Window.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "EntityObject/TargetSelect.h"
#include "Network/EntityStateMessages.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "Guild/GuildDataManager.h"
#include "Network/NetCommand.h"
#include "Network/NetGameFunction.h"
#include "Network/NetLocker.h"
#include "Network/EntityRequests.h"
#include "Network/ProtocolRegistration.h"
#include "PathFind/NamedEvent.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindManager.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "Skill/PartyMgr.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "Skill/SkillData.h"
#include "Skill/SkillError.h"
#include "Skill/SkillSlotManager.h"
#include "utility/InList.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <initializer_list>

using namespace worldmsg;

namespace {

// The sizes are the shortest bodies the readers accept, so the check at the top of a reader covers
// its fixed offsets. An affect notice needs 50 bytes because its result byte sits at offset 49. A
// reader that starts using a later offset needs its size raised with it.
constexpr int32_t kLearnSize = 10, kUseSize = 7, kCastSize = SkillCastRecord::kSize, kAffectSize = 50;
// The extended affect is the 50 bytes of the plain one plus 51 bytes of text, 101 in all.
constexpr int32_t kUseExSize = 10, kGuildPointsSize = 12, kAffectExSize = 101, kSummonSize = 8;
// The guild list is 100 entries of 3 bytes. The second reinforce answer is the first one's 14
// bytes plus a four-byte expiry at offset 14, which makes 18.
constexpr int32_t kGuildListSize = 300, kGuildLevelSize = 3, kReinforceSize = 14, kReinforce2Size = 18;
constexpr int32_t kItemMadeSize = 65, kItemMadeErrorCode = 42, kPartyWarpAskSize = 17;
constexpr int32_t kGradeSize = 9, kReturnSize = 11, kRefreshSize = 1, kTeleportSize = 15, kEraseSize = 182;
constexpr uint8_t kSkillTeleportArrival = 14;
// The affect record follows one event byte and the eight-byte entity key: 1 + 8 = 9.
constexpr int32_t kAffectRecordAt = 9, kFurtherTargetSize = 8;
constexpr int kGuildListEntries = 100;
constexpr int kPartyAskBoxKind = 50, kSummonBoxKind = 49;
constexpr uint8_t kAffectStart = 6, kAffectEnd = 7;
constexpr size_t kMessageTextMax = 160;

// True means the body is too short; the readers then return 1 and touch nothing.
bool SkillShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Skill Error");
}

using inlist::In;
// Both ends belong to the range.
bool Between(int k, int low, int high) { return k >= low && k <= high; }
// The range takes in 40975 and 40996, which also have special handling of their own in the affect
// code.
bool IsPartyKind(int k) { return Between(k, 40961, 41173); }

// No length goes along with the block: the flattener registered for the opcode decides how many
// bytes are read, so a caller's block must be at least that long. Returns 1 when there is no
// disposer.
int Send(uint32_t opcode, const uint8_t* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block, g_NullNuvorID2) : 1;
}

// Low byte first, whatever the machine's own order: 0x1234 is written as 34 12.
void Put16(uint8_t* at, uint16_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}
// Low byte first as well: 0x12345678 is written as 78 56 34 12.
void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

// The entity a notice names: the local player or a server-driven entity.
NetEntityClass2* Target(const EntityKey& key) {
    // The result can be null in both cases, since there may be no local player yet, so callers
    // test it before use.
    if (IsLocal(key)) return g_pPlayerEntity;
    return FindNet(key);
}

// The level record of an affect; a level the table leaves empty has none.
const SkillLevelData* LevelRecord(uint16_t kind, uint8_t level) {
    // LearnLevel below 1 is the mark of an empty level; a record can exist in the table and still
    // count as none here.
    const SkillLevelData* data = FindSkillLevelData(kind, level);
    return data && data->LearnLevel >= 1 ? data : nullptr;
}

// The level record, or the level-0 record the skill carries when the level is empty.
const SkillLevelData* LevelOrBase(uint16_t kind, uint8_t level) {
    // Only an empty level falls back to level 0. When the lookup finds no record at all the result
    // is null, and level 0 is not tried.
    const SkillLevelData* data = FindSkillLevelData(kind, level);
    if (!data) return nullptr;
    return data->LearnLevel >= 1 ? data : FindSkillLevelData(kind, 0);
}

std::string SkillName(const SkillData* data) { return data ? std::string(data->name) : std::string(); }

// The name other players know an entity by.
std::string ShownName(const NetEntityClass2* entity) { return entity ? entity->GetName() : std::string(); }

// The record is taken by value, so resetting its time changes this copy and not the caller's
// record.
void Apply(NetEntityClass2* entity, AffectSkillRecord record) {
    record.SetTime(0);
    entity->skillSlots.ApplyAffectSkill(record);
}

// Apply with the level's duration; false (nothing applied) when the level has no record.
bool ApplyWithLevelDuration(NetEntityClass2* entity, AffectSkillRecord record) {
    // The table's duration replaces the one the server sent. Callers that must keep the server's
    // duration call Apply directly.
    const SkillLevelData* level = LevelRecord(record.Kind(), record.Level());
    if (!level) return false;
    record.SetDuration(uint32_t(level->DurationTime));
    Apply(entity, record);
    return true;
}

void Stun(NetEntityClass2* entity) {
    // An entity already in an action lock keeps its present state; a second stun does not restart
    // it. A riding player has a lock state of its own.
    if (entity->IsActionLockState()) return;
    entity->SetNextState(entity->IsRidingPlayer() ? 0x12000A : 0x120001);
}

// The guild window's skill page follows the guild's skill list and points.
void RefreshGuildSkillPage() {
    screens::TellWindow(screens::kGuildWindow, screens::kGuildChanged);
}


// The robber mark (32986) goes through the robber window, with its content switched on.
void MarkRobber(NetEntityClass2* entity, bool on) {
    // Without content 184 or without the robber window the mark is skipped, and the affect itself
    // is left to the caller.
    if (ContentOn(184) && screens::WindowExists(screens::kRobberWindow) && entity)
        entity->SetNextState(on ? 0x120016 : 0x60006);
}

void CloseConsentBoxes() {
    screens::CloseBoxes(0, kPartyAskBoxKind, true);
}

// The affect as a net command: the entity's action queue plays its end or tick in turn.
void QueueAffectCommand(NetEntityClass2* entity, const MessageBody& body) {
    // The command is taken from the pool only once there is a manager to receive it. With no
    // manager or an exhausted pool the affect is dropped quietly.
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    if (!commands) return;
    NetCommand* command = GetNetCommandPool().Take();
    if (!command) return;
    // The command shares the kind of a queued cast. The affectRemoval mark and the event byte in
    // affectRemovalKind tell that it carries an affect record instead.
    command->kind = NetCommand::kCast;
    command->owner = entity->key;
    command->affectRemoval = 1;
    command->affectRemovalKind = body.U8(0);
    // Copies as many bytes as the command's record field holds, starting behind the event byte and
    // the entity key.
    std::copy(body.Bytes(kAffectRecordAt), body.Bytes(kAffectRecordAt) + sizeof(command->affectRecord),
              command->affectRecord);
    commands->AddCommand(command);
}

// A party member's warp asks the local player first.
void AskPartyWarp(NetEntityClass2* entity, const AffectSkillRecord& record) {
    // Nothing is asked or applied unless the caster is another member of the player's party and is
    // present as a player entity. The caster's own warp therefore raises no box.
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    const uint32_t caster = record.Caster();
    if (!party || caster == g_pPlayerEntity->GetId() || !party->IsMember(caster)) return;
    CPlayer* member = FindPlayer(caster);
    if (!member) return;
    screens::Box box;
    box.kind = kPartyAskBoxKind;
    // The box keeps the member's key and the skill kind, so that the answer can be matched to the
    // one who asked. EndAffect and ReportAffect close boxes of this kind when 40996 ends.
    box.owner1 = int(member->key.type);
    box.owner2 = int(member->key.id);
    box.text = member->GetName() + " " + Text(7011) + " " + Text(31) + " ";
    box.cancel = true;
    box.extraValue = record.Kind();
    screens::ShowBox(box);
    Apply(entity, record);
}

// An affect that starts (event 6, result 0), by kind.
void StartAffect(NetEntityClass2* entity, AffectSkillRecord record) {
    // The branches are tried from top to bottom and nearly all return, so a kind is handled by the
    // first one that names it. Moving a branch can change which rule a kind gets.
    const uint16_t kind = record.Kind();
    // Only a sound, without a return: 40975, for example, goes on to the party branch below.
    if (ContentOn(150) && (kind == 36897 || kind == 40975)) PlaySound("BattleMode_Use.wav");
    if (In(kind, {196, 211, 334, 349, 580, 595, 1107, 1122, 2100, 2115, 4159, 4174, 8236, 8251, 16440, 16455})) {
        ApplyWithLevelDuration(entity, record);
        // The sound plays at the entity's place whether or not a level record was found for the
        // affect.
        if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
            std::string file = "spell\\2212_a_endlessarrow_f.wav";
            const gfx::Vector3 at(entity->position.x, entity->position.y, entity->position.z);
            sound->PlaySound3D(file, at, false, 3.0f, 50.0f, 1.0f, 0);
        }
        return;
    }
    // On the local player 1102 is not applied over 16406 or 16425. Other entities take it through
    // the next branch.
    if (kind == 1102 && entity == g_pPlayerEntity && entity->skillSlots.IsAffectedBy16406Or16425()) return;
    if (In(kind, {1102, 8197, 8231, 32990, 32992, 32993, 32994, 16407, 16416, 16417, 16426, 16432, 16435, 16437,
                  16438})) {
        // The result is not looked at: a level without a record leaves these kinds unapplied.
        ApplyWithLevelDuration(entity, record);
        return;
    }
    // These kinds have no effect when they start; the return keeps them from the general Apply at
    // the end.
    if (Between(kind, 32786, 32789) || kind == 32799 || kind == 32800 || Between(kind, 33000, 33011)) return;
    if (kind == 32972) {
        // The table's duration is used when the level has a record, otherwise the server's stays.
        // The affect and the stun follow in both cases.
        if (const SkillLevelData* level = LevelRecord(kind, record.Level()))
            record.SetDuration(uint32_t(level->DurationTime));
        Apply(entity, record);
        Stun(entity);
        return;
    }
    if (kind == 32977) {
        // The level is checked before the state change, so that the entity does not enter the
        // state without getting the affect.
        if (!LevelRecord(kind, record.Level())) return;
        entity->SetNextState(0x120012);
        ApplyWithLevelDuration(entity, record);
        return;
    }
    if (kind == 32986 || kind == 32987) {
        // The window and the mark belong to content 184. Without it 32986 is applied like 32987,
        // as a plain affect.
        if (kind == 32986 && ContentOn(184)) {
            if (entity == g_pPlayerEntity)
                screens::OpenWindow(screens::kRobberWindow);
            MarkRobber(entity, true);
        }
        Apply(entity, record);
        return;
    }
    if (IsGuildKind(kind)) {
        // Guild affects go to the guild side of the slots. 36933 is the exception: it is applied
        // as an ordinary affect and stuns the entity.
        if (kind != 36933) {
            entity->skillSlots.ApplyGuildAffect(record);
            return;
        }
        // With an empty level the duration comes from the level-0 record; with no record at all
        // the server's duration remains.
        if (const SkillLevelData* level = LevelOrBase(kind, record.Level()))
            record.SetDuration(uint32_t(level->DurationTime));
        Apply(entity, record);
        Stun(entity);
        return;
    }
    // This kind only sets the rate and leaves no affect in the slots. Param[4] is a percentage:
    // 150 gives 1.5. EndAffect puts the rate back to 1.
    if (kind == 2067) {
        if (const SkillLevelData* level = LevelRecord(kind, record.Level()))
            entity->SetRateFactor(float(level->Param[4]) * 0.01f);
        return;
    }
    if (In(kind, {32962, 32979, 32980, 32981, 32983, 32988, 32989})) {
        // The level record serves only as a permit here; the duration stays the one the server
        // sent. The stun of 32980 and 32981 does not depend on it.
        if (LevelRecord(kind, record.Level())) Apply(entity, record);
        if (kind == 32980 || kind == 32981) Stun(entity);
        return;
    }
    if (Between(kind, 32995, 32999)) {
        ApplyWithLevelDuration(entity, record);
        // The battlefield and the arena announce their own player's new blessings: 32995 and 32997
        // by name, 32996 and 32998 by name and level; 32999 is not announced.
        if (entity == g_pPlayerEntity && kind != 32999) {
            const std::string name = SkillName(FindSkillData(kind));
            if (kind == 32995 || kind == 32997) PvPBattlefieldState::OnAffectGained(name);
            else PvPBattlefieldState::OnAffectLevel(name, record.Level());
        }
        return;
    }
    if (IsPartyKind(kind)) {
        if (!ContentOn(109)) return;
        // A level or level-0 record must exist, but its duration is not copied: party affects run
        // for the server's duration.
        const SkillLevelData* level = LevelOrBase(kind, record.Level());
        if (!level) return;
        if (kind != 40996)
            Apply(entity, record);
        else
            AskPartyWarp(entity, record);
        return;
    }
    // A kind that no branch named is applied with the server's duration and without a look at the
    // level table.
    Apply(entity, record);
}

// Results other than a plain start or end: lines by result, then the affect's net command.
void ReportAffect(NetEntityClass2* entity, const MessageBody& body, const AffectSkillRecord& record,
                  const SkillData* data) {
    const uint16_t kind = record.Kind();
    const uint8_t result = body.U8(49);
    // Result 3 is a death: life goes to 0 and, unless the entity is already dead, message 513 asks
    // for state 0x80001 at once. It returns here, so no net command is queued. Kind 1077 is left
    // out altogether.
    if (result == 3) {
        if (kind == 1077) return;
        entity->SetLife(0);
        if (!entity->IsDeadState())
            if (MsgRoute* route = MsgRoute::GetInstance())
                route->SendMsgNow(513, entity->key, EntityKey(), StateId{0x80001});
        return;
    }
    // These two choose the wording: the player who is hit reads the short line, the player who
    // cast it reads one with the target's name, and bystanders read nothing.
    const bool local = entity == g_pPlayerEntity;
    const bool byLocal = g_pPlayerEntity && record.Caster() == g_pPlayerEntity->GetId();
    switch (result) {
        case 1:
            // 293 skips the removal but still reaches the queue test after the switch.
            if (kind == 293) break;
            // A guild affect is ended on the guild side first and then removed from the ordinary
            // slots too.
            if (IsGuildKind(kind)) entity->skillSlots.EndGuildAffect(record);
            entity->skillSlots.RemoveAffectSkill(record);
            if (kind == 40996) CloseConsentBoxes();
            break;
        case 2:
            // This line is posted whoever the entity is. Start events with result 2 do not get
            // this far, because Unflat_SkillAffect drops them.
            Post(SkillName(data) + Text(9038), 10);
            break;
        case 4: case 6: case 7: case 8: case 9:
            if (local)
                Post(SkillName(data) + Text(4311), 10);
            else if (byLocal)
                Post(ShownName(entity) + Text(40102) + " " + SkillName(data) + Text(4311), 10);
            break;
        case 5:
            if (local)
                Post(Text(4312), 10);
            else if (byLocal)
                Post(ShownName(entity) + Text(4313), 10);
            break;
        default: break;
    }
    // A duration of 999 is not queued and 1000 is. Skills of type 144 are queued whatever their
    // duration.
    if (record.Duration() > 999 || (data && data->Type == 144)) QueueAffectCommand(entity, body);
}

// A transformation that ends while the player gathers ends the gathering: the server hears it
// once (0x2303 under its lock), the bar and the gathering effects go and the attack stops.
void EndGatheringOnTransformation(CPlayer* player) {
    // The phase changes before anything else, so a second end notice no longer finds phase 3 and
    // does not come back here.
    player->gatheringPhase = 6;
    // While the opcode is locked a cancel is already under way and none is sent again. The lock is
    // set before the request goes out. With no locker the request is sent without one.
    if (!g_pNetLocker || !g_pNetLocker->IsLocked(int32_t(kGatherCancelOpcode))) {
        if (g_pNetLocker) g_pNetLocker->Lock(int32_t(kGatherCancelOpcode));
        SendGatherCancelRequest();
    }
    screens::TellWindow(screens::kSkillStateWindow, skillmsg::kGatherGaugeEnded);
    player->StopGatheringEffects();
    if (TargetSelectClass* select = player->GetTargetSelect()) select->StopAttack();
}

void EndAffect(NetEntityClass2* entity, const MessageBody& body, const AffectSkillRecord& record,
               const SkillData* data) {
    // The steps before the first test of the result alone, namely the gathering stop and the rate
    // reset, run for whatever result the end carries.
    const uint16_t kind = record.Kind();
    const uint8_t result = body.U8(49);
    CSkillSlotManager& slots = entity->skillSlots;
    if ((kind == 16406 || kind == 16425) && entity == g_pPlayerEntity && g_pPlayerEntity->gatheringPhase == 3)
        EndGatheringOnTransformation(g_pPlayerEntity);
    if (kind == 2067) entity->SetRateFactor(1.0f);
    // The end of a hold lets the entity go: the affect and the target it was about to strike.
    // Nothing reads the held flag today; it is kept as the entity's record has it.
    if (kind == 1071 || kind == 1092) entity->heldFlag = result == 0;
    // The list of the plain end below does not name 1071 and 1092, so their removal has to happen
    // here. Clearing the pending key and skill stops a strike that was prepared before the hold
    // ended.
    if ((kind == 1071 || kind == 1092) && result == 0) {
        slots.RemoveAffectSkill(record);
        entity->pendingSkillTargetKey = EntityKey();
        entity->pendingSkillTargetSkill = 0;
    }
    // A plain end removes guild kinds, party kinds and the listed ones. Other kinds leave through
    // the return with their slots untouched here.
    if (result == 0) {
        if (IsGuildKind(kind)) {
            slots.EndGuildAffect(record);
        } else if (IsPartyKind(kind)) {
            // With content 109 off the end is ignored, just as StartAffect ignores the start.
            if (!ContentOn(109)) return;
            if (kind == 40996) CloseConsentBoxes();
            slots.RemoveAffectSkill(record);
        } else if (In(kind, {32986, 32987, 32992, 8218, 32995, 32996, 32997, 32998, 32999})) {
            if (kind == 32986) MarkRobber(entity, false);
            slots.RemoveAffectSkill(record);
        }
        return;
    }
    // Party kinds and the robber mark settle results 1 and 3 here and return. They therefore do
    // not reach ReportAffect, where result 3 would set the entity's life to 0.
    if (result == 1 || result == 3) {
        if (IsPartyKind(kind) && !IsGuildKind(kind)) {
            if (ContentOn(109) && kind == 40996 && entity == g_pPlayerEntity) CloseConsentBoxes();
            slots.RemoveAffectSkill(record);
            return;
        }
        // The failed robbery is told to the robber window and posted only for the local player;
        // the mark is taken off whichever entity carried it.
        if (kind == 32986 && ContentOn(184)) {
            MarkRobber(entity, false);
            if (entity == g_pPlayerEntity) {
                screens::TellWindow(screens::kRobberWindow, skillmsg::kRobberyFailed);
                Post(Text(10003), 12);
            }
            slots.RemoveAffectSkill(record);
            return;
        }
    }
    // What is left, such as result 3 of an ordinary kind, gets the common treatment by result.
    ReportAffect(entity, body, record, data);
}

// The further targets of a cast notice: n - 1 of them after the record, as many as the body and the
// command hold.
int FurtherTargets(const MessageBody& body, EntityKey* out, int max) {
    // The count byte includes the first target, which lies inside the cast record. A count of 4
    // means three further keys; if the body has room for only two, two are read and 2 is returned.
    const int count = body.U8(24);
    int n = count > 1 ? count - 1 : 0;
    n = std::min(n, max);
    int read = 0;
    for (; read < n; ++read) {
        const int32_t at = kCastSize + kFurtherTargetSize * read;
        if (!body.Has(at, kFurtherTargetSize)) break;
        out[read] = KeyAt(body, at);
    }
    return read;
}

// A monster's skill on the local player shows its large icon (window 502) in the instance dungeon.
void ShowDirectSkillIcon(const MessageBody& body, const EntityKey& caster, uint16_t kind) {
    // One place more than the further targets, so that the first target does not push the last one
    // out.
    EntityKey targets[1 + NetCommand::kMaxExtraTargets];
    int count = 0;
    // A count of zero leaves the key at offset 25 unread, because no target was sent.
    if (body.U8(24) != 0) targets[count++] = KeyAt(body, 25);
    count += FurtherTargets(body, targets + count, NetCommand::kMaxExtraTargets);
    FeedSkillIcons(caster, kind, targets, count);
}

void QueueCast(const MessageBody& body, const EntityKey& caster) {
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    // The pool is asked only when there is a manager, so no command is taken that nobody would
    // queue.
    NetCommand* command = commands ? GetNetCommandPool().Take() : nullptr;
    if (!command) return;
    command->kind = NetCommand::kCast;
    command->owner = caster;
    command->cast = SkillCastRecord::FromBytes(body.Bytes(0));
    const int further = FurtherTargets(body, command->extraTargets, NetCommand::kMaxExtraTargets);
    // The stored number counts the first target as well, although extraTargets holds only the
    // further ones. A count byte of 1 reads none further and stores 1; a count byte of 0 stores 0.
    command->extraTargetCount = uint8_t(body.U8(24) == 0 ? 0 : further + 1);
    commands->AddCommand(command);
}

}  // namespace

// These are the kinds with a text attached. SendSkillMessage allows 36871 and 41094 the long text
// and the others the short one.
bool IsSkillMessageKind(uint16_t kind) { return kind == 36871 || kind == 36874 || kind == 41094 || kind == 41116; }

int SendSkillLearn(uint16_t kind) {
    // The kind alone is the whole request, low byte first.
    uint8_t block[2];
    Put16(block, kind);
    return Send(kSkillLearnOpcode, block);
}

int SendSkillUse(uint8_t mode, uint16_t kind, uint32_t targetId, uint8_t targetFlag, const float position[3]) {
    // The block comes to 20 bytes: mode 1, kind 2, target 4, flag 1 and three coordinates of 4.
    Request r;
    r.U8(mode).U8(uint8_t(kind)).U8(uint8_t(kind >> 8)).U32(targetId).U8(targetFlag);
    for (int i = 0; i < 3; ++i) {
        // Coordinates travel as the bit pattern of the float, not as rounded numbers: 1.0 goes out
        // as 0x3F800000. A null position sends three zeros.
        uint32_t bits = 0;
        if (position) std::memcpy(&bits, &position[i], sizeof bits);
        r.U32(bits);
    }
    return Send(kSkillUseOpcode, r.Data().data());
}

int SendSkillItemRequest(uint32_t opcode, const uint8_t block[12]) {
    // Only the three requests with this twelve-byte block pass. Another opcode returns 1 unsent,
    // since its flattener might read a block of another length.
    if (opcode != kSkillReinforceOpcode && opcode != kSkillReinforce2Opcode && opcode != kSkillReturnOpcode) return 1;
    return Send(opcode, block);
}

int SendSkillCastStop(uint16_t kind) {
    uint8_t block[2];
    Put16(block, kind);
    return Send(kSkillCastStopOpcode, block);
}

int SendSkillUseWithItems(const uint8_t body[kSkillUseWithItemsSize]) { return Send(kSkillUseWithItemsOpcode, body); }

int SendGuildSkillPoints(uint32_t mode) {
    uint8_t block[4];
    Put32(block, mode);
    return Send(kSkillGuildPointsOpcode, block);
}

// The argument block of 0x160B: a length word, then the body.
namespace {
// The length word tells how much to write and is not itself written to the packet. A block
// starting 0D 00 puts the 13 bytes after it into the packet. Returns 1 on a null block or a failed
// write.
int Flat_SkillUseEx(CProtocolData* packet, const void* argumentBlock) {
    if (!argumentBlock) return 1;
    const auto* block = static_cast<const uint8_t*>(argumentBlock);
    const uint16_t size = uint16_t(block[0] | block[1] << 8);
    if (packet->WriteBytes(size, block + 2) != 0) return 1;
    return 0;
}

// The length word has 16 bits, so a body may be at most 65535 bytes long; a larger size would be
// cut to its low 16 bits. The block lives only for the length of the Send call.
int SendSkillUseExBlock(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> block(2 + body.size());
    Put16(block.data(), uint16_t(body.size()));
    std::copy(body.begin(), body.end(), block.begin() + 2);
    return Send(kSkillUseExOpcode, block.data());
}
}  // namespace

int SendSkillUseEx(uint16_t kind, uint32_t targetId, uint32_t value, uint8_t flag) {
    // Eleven bytes: kind 2, target 4, value 4 and flag 1.
    Request r;
    r.U8(uint8_t(kind)).U8(uint8_t(kind >> 8)).U32(targetId).U32(value).U8(flag);
    return SendSkillUseExBlock(r.Data());
}

// The caller's 13 bytes go out unchanged behind the length word; the caller supplies the kind at
// their start.
int SendSkillErase(const uint8_t block[13]) { return SendSkillUseExBlock(std::vector<uint8_t>(block, block + 13)); }

int SendEraseAffectEnd(uint16_t kind) {
    uint8_t block[2];
    Put16(block, kind);
    return Send(kSkillAffectEndOpcode, block);
}

int SendSkillMessage(uint16_t kind, bool send, const std::string& text) {
    // The limit is in bytes, not characters, so a text of double-byte characters holds half as
    // many.
    const size_t limit = (kind == 36871 || kind == 41094) ? kMessageTextMax : 30;
    // A no carries no text; a yes is cut on a character boundary (no half double-byte character).
    const size_t keep = send ? plat::CharBoundaryPrefix(plat::MainWindow::Translator().CodePage(), text, limit) : 0;
    const std::string kept = text.substr(0, keep);
    Request r;
    // The length field is taken from the cut text and not from the text passed in, so it agrees
    // with the bytes that follow. A yes with 20 bytes of text makes 2 + 1 + 2 + 20 + 7 = 32 bytes.
    r.U8(uint8_t(kind)).U8(uint8_t(kind >> 8)).U8(send ? 1 : 0).U8(uint8_t(kept.size())).U8(uint8_t(kept.size() >> 8));
    r.Bytes(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()).Zeros(7);
    return SendSkillUseExBlock(r.Data());
}

int SendGuildSkillAnswer(uint16_t kind, bool yes) {
    // Kind 2, answer 1 and ten zeros make 13 bytes.
    Request r;
    r.U8(uint8_t(kind)).U8(uint8_t(kind >> 8)).U8(yes ? 1 : 0).Zeros(10);
    return SendSkillUseExBlock(r.Data());
}

int Unflat_SkillLearn(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillLearnOpcode, kLearnSize)) return 1;
    if (!g_pPlayerEntity) return 0;
    const int32_t result = body.I32(0);
    const uint16_t kind = body.U16(4);
    const uint8_t level = body.U8(6);
    // A success must name a skill of the table at a level there is.
    if (result == 0 && (kind == 0 || level >= kSkillLevelCount || !FindSkillData(kind))) {
        g_pPlayerEntity->skillSlots.learnRequestPending = false;
        return 0;
    }
    g_pPlayerEntity->skillSlots.OnLearnResult(result, kind, level, body.U8(7), int16_t(body.U16(8)));
    return 0;
}

int Unflat_SkillUse(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillUseOpcode, kUseSize)) return 1;
    if (!g_pPlayerEntity || !screens::WindowsStand()) return 0;
    const int32_t result = body.I32(0);
    if (result != 0) {
        // Only a refusal clears the mark here. After a success it stays as it was.
        g_pPlayerEntity->skillSlots.requestInFlight = false;
        ShowSkillError(result);
    }
    // There is no return after a refusal, so the portal warp window and the path finder hear of
    // both outcomes.
    if (body.U16(4) == kPortalWarpSkill) screens::TellWindow(screens::kPortalWarpWindow, skillmsg::kPortalWarpAnswered);
    // A walk of the path finder learns that a skill went out.
    PathFindManager* paths = PathFindManager::GetInstance();
    if (paths && paths->GetMachine()) {
        NamedEvent event("UseSkill");
        paths->GetMachine()->OnEvent(PathFinder::kEventFromSkillUse, event);
    }
    return 0;
}

int Unflat_SkillCast(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillCastOpcode, kCastSize)) return 1;
    // The body holds the caster's key at 0, the kind at 8, the event at 10, the phase at 23, the
    // target count at 24 and the first target at 25.
    const EntityKey casterKey = KeyAt(body, 0);
    NetEntityClass2* caster = Target(casterKey);
    if (!caster) return 0;
    const uint16_t kind = body.U16(8);
    const uint8_t event = body.U8(10);
    const uint8_t phase = body.U8(23);
    // Only the four phases, a skill of the table and a level there is.
    if (kind == 0 || event < SkillCastRecord::kEnded || event > SkillCastRecord::kActiveStart ||
        phase >= kSkillLevelCount)
        return 0;
    // The table may not know the kind, so the record is tested for null where it is used below.
    const SkillData* data = FindSkillData(kind);
    CSkillSlotManager& slots = caster->skillSlots;
    if (event == 2) {
        const SkillSlotEntry* own = slots.GetSkill(kind);
        // Queued only when the phase is not 0, the caster has the skill in its slots, and either
        // the table type is 16 or the slot's own type is 8. Other notices of event 2 are dropped.
        if (phase != 0 && own && ((data && data->Type == 16) || own->GetType() == 8)) QueueCast(body, casterKey);
        return 0;
    }
    if (event == 1) {
        // Phase 2 of event 1 finishes the cast now instead of queueing it. Cast state 4 leads to
        // 0x6001C and 0 to 0x60006; in other cast states the entity's state is left alone. The
        // cast state is read before FinishCast runs.
        if (phase == 2) {
            const int state = slots.GetCastState();
            if (state == 4)
                caster->SetNextState(0x6001C);
            else if (state == 0)
                caster->SetNextState(0x60006);
            if (CNetCommandManager* commands = CNetCommandManager::GetInstance())
                commands->FinishCast(casterKey, SkillCastRecord::FromBytes(body.Bytes(0)));
            return 0;
        }
        QueueCast(body, casterKey);
        // A hide skill ends in the slots right away, without waiting for the queued command to be
        // played.
        if (slots.GetSkill(kind) && CSkillSlotManager::IsHideKind(kind))
            slots.EndSkillCast(SkillCastRecord::FromBytes(body.Bytes(0)));
        return 0;
    }
    // Skills of these types skip the queue: event 4 starts the cast directly in the slots, and
    // what else gets this far is dropped. Events 1 and 2 were dealt with above.
    if (data && (data->Type == 3 || data->Type == 5 || data->Type == 144)) {
        if (event == 4) slots.BeginSkillCast(SkillCastRecord::FromBytes(body.Bytes(0)), true);
        return 0;
    }
    // Other entities turn to the first target of the notice. The local player's selection is left
    // as the player set it.
    if (event == 4 && caster != g_pPlayerEntity)
        if (TargetSelectClass* select = caster->GetTargetSelect()) select->SetTargetId(KeyAt(body, 25));
    if (event == 4) ShowDirectSkillIcon(body, casterKey, kind);
    QueueCast(body, casterKey);
    return 0;
}

int Unflat_SkillAffect(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillAffectOpcode, kAffectSize)) return 1;
    NetEntityClass2* entity = Target(KeyAt(body, 1));
    // The event is at 0, the entity's key at 1, the record at 9 and the result at 49. An unknown
    // entity or a kind missing from the table ends the message quietly.
    const AffectSkillRecord record(body.Bytes(kAffectRecordAt));
    const SkillData* data = FindSkillData(record.Kind());
    if (!entity || !data) return 0;
    const uint8_t event = body.U8(0);
    const uint8_t result = body.U8(49);
    // Type 144 passes by StartAffect and EndAffect: its record goes into the slots as received,
    // without the time reset or the table duration of the other kinds.
    if (data->Type == 144) {
        if (event == kAffectStart && result == 0) {
            entity->skillSlots.ApplyAffectSkill(record);
            return 0;
        }
        if (event == kAffectEnd && result == 0) {
            entity->skillSlots.RemoveAffectSkill(record);
            return 0;
        }
        // The effect and the line with the number from offset 45 come in addition; ReportAffect
        // still runs afterwards and queues the command.
        if (record.Kind() == 36938 && event == 8) {
            entity->StartCatalogEffect(0, 118);
            if (entity == g_pPlayerEntity) {
                char line[512];
                std::snprintf(line, sizeof line, "%s %d %s", Text(4102), int(body.I32(45)), Text(4103));
                Post(line, 10);
            }
        }
        ReportAffect(entity, body, record, data);
        return 0;
    }
    if (event == kAffectStart) {
        if (result == 0)
            StartAffect(entity, record);
        else if (result != 2)
            ReportAffect(entity, body, record, data);
        return 0;
    }
    if (event == kAffectEnd) {
        EndAffect(entity, body, record, data);
        return 0;
    }
    // Events other than start and end have no branch of their own and are handled by their result
    // alone.
    ReportAffect(entity, body, record, data);
    return 0;
}

int Unflat_SkillAffectEx(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillAffectExOpcode, kAffectExSize)) return 1;
    if (body.U8(0) != kAffectStart) return 0;
    NetEntityClass2* entity = Target(KeyAt(body, 1));
    const AffectSkillRecord record(body.Bytes(kAffectRecordAt));
    if (!entity || !FindSkillData(record.Kind())) return 0;
    // A four-byte mode lies at 45 to 48 here, in front of the text.
    const int32_t mode = body.I32(45);
    if (mode == 1) {
        // Mode 1 is accepted for 36923 alone, and only at a level with a record. The text is
        // stored before the affect is applied, so it is in place when the slots take the affect.
        if (record.Kind() != 36923 || !LevelRecord(record.Kind(), record.Level())) return 0;
        entity->skillText = body.Text(50, 51);
        Apply(entity, record);
    } else if (mode == 2) {
        // Mode 2 renews an affect the entity already has and does not bring in a new one. Here the
        // level-0 record is enough.
        if (!entity->skillSlots.HasAffect(record.Kind()) || !LevelOrBase(record.Kind(), record.Level())) return 0;
        Apply(entity, record);
    }
    return 0;
}

int Unflat_SkillUseEx(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillUseExOpcode, kUseExSize)) return 1;
    const int32_t result = body.I32(0);
    const uint16_t kind = body.U16(4);
    // A success needs no action here; only refusals go on to the message and the window.
    if (result == 0) return 0;
    if (g_pPlayerEntity) ShowSkillError(result);
    // A refused erase gives the item back.
    if (kind == kEraseAffect1 || kind == kEraseAffect2) screens::TellWindow(screens::kEraseAbilityWindow, skillmsg::kEraseEnded);
    return 0;
}

int Unflat_SkillGuildPoints(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillGuildPointsOpcode, kGuildPointsSize)) return 1;
    if (body.I32(0) != 0) return 0;
    // Mode 1 also suspends the player's guild skills. The points are stored before the page is
    // told to refresh, so that it finds the new number.
    if (body.I32(4) == 1 && g_pPlayerEntity) g_pPlayerEntity->skillSlots.SuspendGuildSkills();
    if (g_pGuildDataMgr) g_pGuildDataMgr->SetGuildSkillPoints(body.I32(8));
    RefreshGuildSkillPage();
    return 0;
}

int Unflat_SkillSummonAsk(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillSummonAskOpcode, kSummonSize)) return 1;
    // Byte 0 is the error code itself when it is not 0, and no box is shown.
    if (body.U8(0) != 0) {
        ShowSkillError(body.U8(0));
        return 0;
    }
    if (!ContentOn(109)) return 0;
    // The caster must be present as a player, because the box needs the name and key. Otherwise
    // the request lapses without a message.
    CPlayer* caster = FindPlayer(body.U32(4));
    if (!caster) return 0;
    screens::Box box;
    box.kind = kSummonBoxKind;
    box.owner1 = int(caster->key.type);
    box.owner2 = int(caster->key.id);
    box.text = caster->GetName() + Text(1905200);
    box.cancel = true;
    box.extraValue = body.U16(2);
    screens::ShowBox(box);
    return 0;
}

int Unflat_SkillTeleport(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillTeleportOpcode, kTeleportSize)) return 1;
    CPlayer* player = g_pPlayerEntity;
    if (body.U8(0) != 0 || !player) return 0;
    const Vector3 to = VecAt(body, 3);
    // A destination the world cannot hold moves nobody.
    if (BadPosition(kSkillTeleportOpcode, to)) return 0;
    // The world around the destination loads first, then the player stands on its ground.
    player->TeleportLocalPlayer(to);
    screens::CloseMail();
    WarpRequest arrival;
    // The position sent back is read from the player after the move, not from the message, so it
    // is the place where the player really stands.
    arrival.x = player->position.x;
    arrival.y = player->position.y;
    arrival.z = player->position.z;
    arrival.kind = kSkillTeleportArrival;
    arrival.valueA = int32_t(body.U16(1));
    SendWarpRequest(arrival);
    return 0;
}

int Unflat_SkillErase(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillEraseOpcode, kEraseSize)) return 1;
    // A refused erase changes nothing on the player, since ApplyEraseResult stops at a result that
    // is not 0. The window is told in both cases, so it does not keep waiting.
    ApplyEraseResult(body.Bytes(0), kEraseSize);
    screens::TellWindow(screens::kEraseAbilityWindow, skillmsg::kEraseEnded);
    return 0;
}

int Unflat_SkillGuildList(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillGuildListOpcode, kGuildListSize)) return 1;
    if (!g_pGuildDataMgr) return 0;
    // The list replaces the old one entirely: a skill it does not name is gone after the clear.
    g_pGuildDataMgr->ClearGuildSkills();
    for (int i = 0; i < kGuildListEntries; ++i) {
        // Three bytes an entry, kind and then level: entry 5 has its kind at 15 and its level at
        // 17. Entries whose kind is not a guild kind are skipped and do not end the list.
        const uint16_t kind = body.U16(3 * i);
        if (IsGuildKind(kind)) g_pGuildDataMgr->SetGuildSkillLevel(kind, body.U8(3 * i + 2));
    }
    RefreshGuildSkillPage();
    return 0;
}

int Unflat_SkillGuildLevel(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillGuildLevelOpcode, kGuildLevelSize)) return 1;
    const uint16_t kind = body.U16(0);
    // One skill's level changes and the others stay, unlike the full list, which clears first.
    if (g_pGuildDataMgr && IsGuildKind(kind)) {
        g_pGuildDataMgr->SetGuildSkillLevel(kind, body.U8(2));
        RefreshGuildSkillPage();
    }
    return 0;
}

namespace {
// The reinforcement answers: the inventory settles the item, the request lock goes, and the race
// skill window (14) takes the result; without the window a refusal is still shown.
NuvorItemSlotManager* SettleSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

// The reinforce answers: +0 result, +5 item type, +9 item id, +13 stack left.
void SettleItem(const MessageBody& body, int32_t result) {
    // The first argument says whether the request was refused, so it is true when the result is
    // not 0.
    if (NuvorItemSlotManager* slots = SettleSlots())
        slots->SkillReinforceItemResult(result != 0, body.U32(5), body.U32(9), body.U8(13));
}

// The answer on the skill board for the skill window; false when there is no skill window.
bool TellSkillWindow(int change, int32_t result, bool success, int32_t expiry = 0) {
    // The board is filled before the window is told, so a window that reads it on the notice finds
    // this answer. It keeps the answer even when there is no window. Without an expiry argument
    // the field goes back to 0, so an earlier answer's expiry does not linger.
    SkillBoard& board = GetSkillBoard();
    board.result = result;
    board.success = success;
    board.expiry = expiry;
    return screens::TellWindow(screens::kSkillWindow, change);
}
}  // namespace

SkillBoard& GetSkillBoard() {
    // One board for the whole program, made on the first call; callers get a reference to it, not
    // a copy.
    static SkillBoard board;
    return board;
}

void ApplyEraseResult(const uint8_t* block, int size) {
    // The result is at 0, the value for EraseSkills at 1, the status words from 2 and the skill
    // points at 178.
    constexpr int kStatusAt = 2, kPointsAt = 178;
    CPlayer* player = g_pPlayerEntity;
    if (!player || !block || size < kEraseAnswerSize || block[0] != 0) return;
    // The aura is stopped before the skills go and restarted after the new status stands, so it is
    // not running while both change.
    player->StopClassAura();
    player->GetSkillSlots().EraseSkills(block[1]);
    CharacterStatusMessage status;
    // The words start at an offset that is not a multiple of four, so they are put together from
    // bytes: word 3 is read from 2 + 4 * 3 = 14.
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) status.words[i] = le::U32(block + kStatusAt + 4 * i);
    player->ApplyCharacterStatus(&status);
    // The points are written after the status has been applied, so the value from the block is the
    // one that stays.
    if (CharacterStatusRecord* record = player->GetStatus())
        record->skillPoints = int16_t(le::U16(block + kPointsAt));
    player->RestartClassAura();
}

int Unflat_SkillReinforce(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillReinforceOpcode, kReinforceSize)) return 1;
    const int32_t result = body.I32(0);
    // The item is settled and the lock released before the window hears the result, so a window
    // that reacts with a new request is not held back by the old one. Both happen for a refusal
    // too.
    SettleItem(body, result);
    if (g_pNetLocker) g_pNetLocker->Unlock(int32_t(kSkillReinforceOpcode));
    // The window is told first in any case; the error is shown only if that fails and the result
    // is not 0.
    if (!TellSkillWindow(skillmsg::kReinforceAnswered, result, body.U8(4) != 0) && result != 0) ShowSkillError(result);
    return 0;
}

int Unflat_SkillReinforce2(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillReinforce2Opcode, kReinforce2Size)) return 1;
    const int32_t result = body.I32(0);
    SettleItem(body, result);
    if (g_pNetLocker) g_pNetLocker->Unlock(int32_t(kSkillReinforce2Opcode));
    // The same course as the first reinforcement, with the expiry from offset 14 added to the
    // board.
    if (!TellSkillWindow(skillmsg::kReinforce2Answered, result, body.U8(4) != 0, body.I32(14)) && result != 0)
        ShowSkillError(result);
    return 0;
}

int Unflat_SkillReturn(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillReturnOpcode, kReturnSize)) return 1;
    // The result is a single byte here, and the success mark follows at 1, not at 4 as in the
    // reinforce answers.
    const int32_t result = body.U8(0);
    if (NuvorItemSlotManager* slots = SettleSlots()) {
        uint8_t answer[kReturnSize];
        // The slot manager gets the whole eleven-byte answer and takes it apart itself.
        for (int32_t i = 0; i < kReturnSize; ++i) answer[i] = body.U8(i);
        slots->SkillReturnItemResult(answer, kReturnSize);
    }
    if (g_pNetLocker) g_pNetLocker->Unlock(int32_t(kSkillReturnOpcode));
    TellSkillWindow(skillmsg::kReturnAnswered, result, body.U8(1) != 0);
    return 0;
}

int Unflat_SkillGrade(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillGradeOpcode, kGradeSize)) return 1;
    if (body.U8(0) != 0 || !g_pPlayerEntity) return 0;
    const uint32_t kind = body.U32(5);
    // Slots are looked up by a 16-bit kind. Without this test 0x10001 would be cut to 1 and change
    // the wrong skill.
    if (kind > 0xFFFF) return 0;
    if (SkillSlotEntry* slot = g_pPlayerEntity->skillSlots.GetSkill(uint16_t(kind))) {
        // The new grade starts with its value at 0. A skill the player does not have is passed
        // over.
        slot->reinforceGrade = body.U8(1);
        slot->reinforceValue = 0;
    }
    return 0;
}

// An item a skill made: a stack the player already has grows to the record's count; a new item
// takes the record's place in the inventory.
int Unflat_SkillItemMade(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillItemMadeOpcode, kItemMadeSize)) return 1;
    QR_ITEM record;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // Nothing changes, not even the weight, without an item manager for the slots or when the
    // record cannot be read.
    if (!slots || !QR_ITEM::Read(body.Bytes(0), QR_ITEM::kSize, record)) return 0;
    if (NuvorItem* item = slots->FindItemByItemId(record.id)) {
        // The stack is set to the record's count, not raised by it: a stack of 3 with a record of
        // 5 becomes 5.
        item->SetAttribute(IAT_CUR_STACK, record.stack);
    } else {
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        NuvorItem* made = items ? items->CreateItem(record) : nullptr;
        if (!made) {
            NuvorItemManager::ShowError(kItemMadeErrorCode);
        } else {
            made->SetAttribute(IAT_CUR_STACK, record.stack);
            // The new item belongs to this function until SetItem accepts it, so a refused one is
            // deleted here.
            if (!slots->SetItem(record.inventory, record.slot, made, "GetItem by SKill")) delete made;
        }
    }
    // Runs on the failure paths as well, after which the weight is simply worked out again.
    slots->UpdateWeight();
    return 0;
}

// A party member's warp skill asks to take the local player along: the box names the member and
// the region of the destination.
int Unflat_SkillPartyWarpAsk(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kSkillPartyWarpAskOpcode, kPartyWarpAskSize)) return 1;
    if (body.U8(0) != 0 || !screens::WindowExists(screens::kPartyMatchingWindow)) return 0;
    // The coordinates arrive as whole numbers, unlike the teleport message.
    const float x = float(body.I32(1)), y = float(body.I32(5)), z = float(body.I32(9));
    const uint32_t memberId = body.U32(13);
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (!party) return 0;
    // Region and room stay 0 when there is no region manager.
    int region = 0, room = 0;
    if (CRegionMgr* regions = CRegionMgr::GetInstance()) regions->GetRegionAndRoom(x, z, region, room);
    const std::string name = party->GetMemberName(memberId);
    // An empty name means the party has no such member to show, so no invitation appears.
    if (name.empty()) return 0;
    const CRegionTable* table = GetRegionTable();
    const RegionRecord* record = table ? table->GetRegion(region) : nullptr;
    const std::string place = record && !record->name.empty() ? record->name : std::string("Unknown Region");
    screens::Invitation ask;
    // The message carries only the member's id; the type half of the key comes from the party
    // list.
    for (const auto& member : party->GetMembers())
        if (member->key.id == memberId) ask.value1 = int(member->key.type);
    ask.value2 = int(memberId);
    ask.name = name;
    ask.text = place.c_str();
    ask.highlight = CPartyMgr::IsRestrictedLocation(uint32_t(region), uint32_t(room));
    ask.destination[0] = x;
    ask.destination[1] = y;
    ask.destination[2] = z;
    screens::ShowInvitation(screens::InvitationBox::PartyWarp, ask);
    return 0;
}

int Unflat_GuildOldSkillRefresh(CProtocolData* packet) {
    MessageBody body(packet);
    if (SkillShort(body, kGuildOldSkillRefreshOpcode, kRefreshSize)) return 1;
    const uint8_t result = body.U8(0);
    // A refusal code goes to the guild manager to show, and the skills are left as they are.
    if (result != 0) {
        if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(result);
        return 0;
    }
    if (g_pPlayerEntity) g_pPlayerEntity->skillSlots.RefreshSkills();
    return 0;
}

void RegisterSkillProtocols(CDisposer& core) {
    // The third argument writes the request and the fourth reads the answer; null means the
    // message does not go that way. The flattener must fit the block its sender builds, so a
    // sender's block size and its entry here have to change together.
    RegisterProtocolKind(core, kSkillLearnOpcode, Flat_Bytes2, Unflat_SkillLearn, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillUseOpcode, Flat_Bytes20, Unflat_SkillUse, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillCastOpcode, nullptr, Unflat_SkillCast, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillAffectOpcode, nullptr, Unflat_SkillAffect, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillReinforceOpcode, Flat_Bytes12, Unflat_SkillReinforce, kProtoFlagLink0);
    // Cast stop, affect end and use with items are only sent, so they have no reader.
    RegisterProtocolKind(core, kSkillCastStopOpcode, Flat_Bytes2, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillAffectEndOpcode, Flat_Bytes2, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillUseWithItemsOpcode, Flat_Bytes52, nullptr, kProtoFlagLink0);
    // The one request of varying length, which is why it has a flattener of its own that reads the
    // length word.
    RegisterProtocolKind(core, kSkillUseExOpcode, Flat_SkillUseEx, Unflat_SkillUseEx, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillGuildPointsOpcode, Flat_Bytes4, Unflat_SkillGuildPoints, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillAffectExOpcode, nullptr, Unflat_SkillAffectEx, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillTeleportOpcode, nullptr, Unflat_SkillTeleport, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillSummonAskOpcode, nullptr, Unflat_SkillSummonAsk, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillEraseOpcode, nullptr, Unflat_SkillErase, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillGuildListOpcode, nullptr, Unflat_SkillGuildList, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillGuildLevelOpcode, nullptr, Unflat_SkillGuildLevel, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillReinforce2Opcode, Flat_Bytes12, Unflat_SkillReinforce2, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillGradeOpcode, nullptr, Unflat_SkillGrade, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillReturnOpcode, Flat_Bytes12, Unflat_SkillReturn, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillItemMadeOpcode, nullptr, Unflat_SkillItemMade, kProtoFlagLink0);
    RegisterProtocolKind(core, kSkillPartyWarpAskOpcode, nullptr, Unflat_SkillPartyWarpAsk, kProtoFlagLink0);
    RegisterProtocolKind(core, kGuildOldSkillRefreshOpcode, Flat_Empty, Unflat_GuildOldSkillRefresh, kProtoFlagLink0);
}
