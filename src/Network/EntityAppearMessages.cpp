/*
 * Turns messages about things entering or leaving view into changes of the scene. A handler first
 * checks the body length and returns 1 when it is too short; every other outcome, even a refused
 * entity, returns 0. It then reads fields at fixed byte offsets, refuses bad positions, duplicates
 * and entities over the limit, and only then adds to g_pSceneGraph or, for items, to the ground
 * item manager. Values the appear record does not carry are written to the entity after it exists.
 * Registration at the end ties these handlers to their opcodes.
 */
#include "Network/EntityAppearMessages.h"

#include "Actor/SceneGraph.h"
#include "Skill/SkillData.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/WorldServices.h"
#include "EntityManager/AnnouncedEntityLimits.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Guild/GuildDataManager.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Clock.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "tables/TextIds.h"

#include <cstdio>
#include <string>

using namespace worldmsg;

namespace {

// Smallest body each handler accepts. The offsets read below stay under these sizes, so a new
// field needs its size raised too. For the AI NPC the size is also where the variable records
// begin: with 2 skill states and 1 affect the body runs to 59 + 28 + 36 = 123 bytes.
constexpr int32_t kNewItemSize = 48, kNewNpcSize = 51, kNewAiNpcSize = 59, kDelSize = 8, kNewEnvSize = 56;
constexpr int32_t kNewTrapSize = 44, kNewStatueSize = 60, kNewNpc2Size = 57, kHonorNoticeSize = 5;
constexpr int32_t kSkillStateSize = 14, kAffectSize = 36, kGuildPartSize = 26, kTitlePartSize = 51;

bool AppearShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Entity Appear Error");
}

// The format must take exactly two integers, type first and id second. Text beyond 127 characters
// is cut.
void Report(int key, const char* subject, const char* format, const EntityKey& k) {
    char text[128];
    std::snprintf(text, sizeof(text), format, k.type, k.id);
    SendBugReport(key, subject, text);
}

// Gives an empty string when the manager or the script is missing. The statue handler relies on
// that to put in its own text.
std::string ScriptName(uint32_t typeWord) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = scripts ? scripts->FindScript(typeWord) : nullptr;
    return script ? script->Name : std::string();
}

// The record of the simple appear bodies: key, position, direction, life and mana, level.
EntityAppearRecord CommonRecord(const MessageBody& body, int32_t lifeAt, int32_t levelAt) {
    EntityAppearRecord record;
    record.key = KeyAt(body, 0);
    record.position = VecAt(body, 8);
    // Only the layout with life at 32 has room for angles, in bytes 20 to 31. A trap passes 25 and
    // its bytes from 21 on mean something else, so its angles keep the record's default.
    if (lifeAt == 32) record.angles = VecAt(body, 20);
    // Four 32-bit values in a row: with lifeAt 32 they fill bytes 32 to 47 and the level follows
    // at 48; with 25 they fill 25 to 40 and the level follows at 41.
    record.life = body.I32(lifeAt);
    record.maxLife = body.I32(lifeAt + 4);
    record.mana = body.I32(lifeAt + 8);
    record.maxMana = body.I32(lifeAt + 12);
    // The level is signed: 0xFFFF on the wire becomes -1.
    record.level = int16_t(body.U16(levelAt));
    record.name = ScriptName(record.key.type);
    return record;
}

// Whether the scene has room for one more of the key's group.
bool WithinLimit(const EntityKey& key) {
    const AnnouncedLimits::Group group = AnnouncedLimits::GroupOfKind(key.Kind());
    // The count is read from the scene at this moment, so the check belongs directly before the
    // add. It needs a scene graph, which the callers have tested by then.
    return AnnouncedEntityGate::Shared().Admit(group, g_pSceneGraph->AnnouncedCount(group));
}

// Duplicate, limit and zero-type checks of the common flow; false when nothing is to be created.
bool MayCreate(uint32_t opcode, const EntityAppearRecord& record, const char* duplicateSubject,
               const char* duplicateText) {
    // The null test must stay first: the lookup below, WithinLimit and Create all use
    // g_pSceneGraph without testing it again.
    if (!g_pSceneGraph || BadPosition(opcode, record.position) || BadAngles(opcode, record.angles)) return false;
    // A second appear for a known key leaves the existing entity as it is; nothing from the new
    // message is merged into it.
    if (g_pSceneGraph->FindEntity(record.key)) {
        Report(33, duplicateSubject, duplicateText, record.key);
        return false;
    }
    return WithinLimit(record.key);
}

// Call only after MayCreate has returned true. The null second argument means no equipment; only
// the player handler passes some. The result can be null, and callers cover that with their casts.
EntityObjectClass* Create(const EntityAppearRecord& record, bool sequenceReset = true) {
    EntityObjectClass* entity = g_pSceneGraph->AddNetEntity(&record, nullptr);
    if (entity && sequenceReset) entity->updateSequence = 0;
    return entity;
}

// Whoever appears inside the battle area: the server is asked for its team.
void AskBattlefieldTeam(const EntityAppearRecord& record) {
    // Only x and z decide, so height plays no part. The request carries the id without the type
    // word.
    if (PvPBattlefieldState::IsInBattleArea(record.position.x, record.position.z))
        Request().U32(record.key.id).Send(kBattlefieldTeamOpcode);
}

// Reads the skill states and then the affects that follow a fixed part. The offset is passed by
// value, so a caller with more data behind these records must advance its own copy. Both loops
// stop at the first record that does not fit in the body.
void ApplyAffects(NetEntityClass2* entity, const MessageBody& body, int32_t at, int skills, int affects) {
    // A skill-state record is the learned-skill record without its last two bytes: a running skill
    // joins the entity's active list (a hidden player's concealment, toggles, stances).
    // A running toggle or channel is restored as the cast it is.
    for (int i = 0; i < skills && body.Has(at + i * kSkillStateSize, kSkillStateSize); ++i) {
        const uint8_t* record = body.Bytes(at + i * kSkillStateSize);
        // The first two bytes are the skill number, low byte first: 0x13 0x08 gives 0x0813, or
        // 2067.
        const SkillData* data = FindSkillData(uint16_t(record[0] | record[1] << 8));
        // All three parts must hold: the state byte says active, the skill is known, and its type
        // is one of these three. Anything else is stored as a plain skill record.
        const bool running = record[4] == kSkillActive && data &&
                             (data->Type == 3 || data->Type == 5 || data->Type == 144);
        // A level byte outside the table range does not reach RestoreCast; such a record takes the
        // plain path instead.
        if (running && record[2] < kSkillLevelCount)
            entity->GetSkillSlots().RestoreCast(entity->key, record, false);
        else
            entity->GetSkillSlots().AddSkillFromRecord(record);
    }
    // Moves by the announced count, not by the number of records read. If the skills were cut
    // short, the offset lies past the data, the next Has fails and no skill bytes are taken for an
    // affect.
    at += skills * kSkillStateSize;
    for (int i = 0; i < affects && body.Has(at, kAffectSize); ++i, at += kAffectSize) {
        AffectSkillRecord record(body.Bytes(at));
        entity->GetSkillSlots().ApplyAffectSkill(record);
    }
}

// Shared by the three NPC messages. Their first 51 bytes have the same layout, and the opcode
// selects what is read beyond that.
int NewNpc(CProtocolData* packet, uint32_t opcode, int32_t size) {
    MessageBody body(packet);
    if (AppearShort(body, opcode, size)) return 1;
    EntityAppearRecord record = CommonRecord(body, 32, 48);
    // These fill bytes 51 to 56, which only this opcode's minimum size of 57 guarantees. They go
    // into the record so that the scene graph has them while creating the entity.
    if (opcode == kNewNpc2Opcode) {
        record.npcValues[0] = body.I32(51);
        record.npcValues[1] = body.U8(55);
        record.npcValues[2] = body.U8(56);
    }
    if (!MayCreate(opcode, record, "New entity", "double entitynpc ID : type%x, id%x")) return 0;
    // Type 0 creates nothing, and only a test client reports it.
    if (record.key.type == 0) {
        if (TestClient())
            SendBugReport(1111, opcode == kNewAiNpcOpcode ? "new entity ai npc type 0 " : "new entity npc type 0 ",
                          "netfunc");
        return 0;
    }
    // Only kind 4 is set on the ground; other kinds keep the height that was sent. The position
    // check in MayCreate has already seen the sent value, not the adjusted one.
    if (record.key.Kind() == 4) record.position = Grounded(record.key, record.position);
    EntityObjectClass* entity = Create(record);
    // The cast of a null pointer is null, so the one test below covers both a failed add and an
    // entity of another class.
    auto* net = dynamic_cast<NetEntityClass2*>(entity);
    if (!net) return 0;
    if (opcode == kNewAiNpcOpcode) {
        // Bytes 51 to 58 are specific to the AI NPC: a 16-bit value, a 32-bit value and the two
        // record counts, ending exactly at 59 where the records start.
        net->keptValues[0] = body.U16(51);
        net->keptValues[1] = body.I32(53);
        const int skills = body.U8(57), affects = body.U8(58);
        ApplyAffects(net, body, kNewAiNpcSize, skills, affects);
        AskBattlefieldTeam(record);
    }
    if (opcode == kNewNpc2Opcode && record.key.Kind() == 5 && g_pPlayerEntity) g_pPlayerEntity->AddNearbyNpc(record.key);
    return 0;
}

}  // namespace

// Ground items do not go through MayCreate or the scene graph's add. They have their own record
// type and their own manager, so the same checks are made here one by one.
int Unflat_MapNewItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearShort(body, kNewItemOpcode, kNewItemSize)) return 1;
    const EntityKey key = KeyAt(body, 0);
    if (g_pSceneGraph && g_pSceneGraph->FindEntity(key)) {
        Report(33, "New entity", "double entityitem ID : type%x, id%x", key);
        return 0;
    }
    // Besides type 0, any kind other than 11 is refused, since the rest of the body is read as an
    // item.
    if (key.type == 0 || key.Kind() != 11) {
        if (TestClient()) {
            char text[64];
            std::snprintf(text, sizeof(text), "new entity item  type :%x", key.type);
            SendBugReport(1111, "new entity item type 0 ", text);
        }
        return 0;
    }
    if (BadPosition(kNewItemOpcode, VecAt(body, 8))) return 0;
    CGroundItemBufferManager* ground = CGroundItemBufferManager::GetInstance();
    // The limit is measured against the ground manager's own count, not the scene's announced
    // count.
    if (!ground || !AnnouncedEntityGate::Shared().Admit(AnnouncedLimits::kGroundItems, ground->Count())) return 0;
    auto record = std::make_unique<GroundItemRecord>();
    record->itemKey = key;
    record->dropperKey = KeyAt(body, 32);
    // The height is adjusted only after the sent position has passed BadPosition above.
    record->position = Grounded(key, VecAt(body, 8));
    record->angles = VecAt(body, 20);
    // This one type is named with the money text and needs no script. Other items look up their
    // name with the number at offset 40; if a manager or script is missing, the name stays at its
    // default and the item is still added.
    if (key.type == 0xB0000) {
        record->name = Text(texts::kMoneyUnit);
    } else if (NuvorItemManager* items = NuvorItemManager::GetInstance()) {
        if (CItemScriptManager* scripts = items->GetItemScriptManager())
            if (const CItemScript* script = scripts->Find(int(body.U32(40)))) record->name = script->displayName;
    }
    // release() ends this function's ownership, so the record must not be used or freed here
    // afterwards.
    ground->AddGroundItem(record.release());
    return 0;
}

int Unflat_MapNewNpc(CProtocolData* packet) { return NewNpc(packet, kNewNpcOpcode, kNewNpcSize); }
int Unflat_MapNewAiNpc(CProtocolData* packet) { return NewNpc(packet, kNewAiNpcOpcode, kNewAiNpcSize); }
int Unflat_MapNewNpc2(CProtocolData* packet) { return NewNpc(packet, kNewNpc2Opcode, kNewNpc2Size); }

// Lets go of the attack before removing anything, so the target selection is not left attacking a
// key that is gone. Without a local player the message is ignored.
int Unflat_MapDelEntity(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearShort(body, kDelEntityOpcode, kDelSize)) return 1;
    if (!g_pPlayerEntity) return 0;
    EntityKey key = KeyAt(body, 0);
    if (TargetSelectClass* select = g_pPlayerEntity->GetTargetSelect())
        if (IsLocal(key) || select->GetAttackTargetId() == key) select->StopAttack();
    // The key's kind is not tested here: the ground list is asked first and the scene graph
    // afterwards, whatever the key is.
    if (CGroundItemBufferManager* ground = CGroundItemBufferManager::GetInstance()) ground->RemoveGroundItem(key);
    if (!g_pSceneGraph) return 0;
    // Players are matched by id alone, and the key stored in the scene replaces the one sent. A
    // type word that differs from the stored one therefore does not stop the deletion. If no
    // player is found, the sent key is used.
    if (key.Kind() == 3)
        if (EntityObjectClass* player = g_pSceneGraph->FindPlayerById(key.id)) key = player->key;
    g_pSceneGraph->DeleteNetEntity(key);
    return 0;
}

int Unflat_MapNewEnv(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearShort(body, kNewEnvOpcode, kNewEnvSize)) return 1;
    EntityAppearRecord record = CommonRecord(body, 32, 48);
    // Must be set before Create, because the start state travels in the record. A zero byte leaves
    // the record's default.
    if (body.U8(51) != 0) record.startState = 0xD0002;
    if (!MayCreate(kNewEnvOpcode, record, "New entity", "double entity env ID : type%x, id%x")) return 0;
    if (record.key.type == 0) {
        if (TestClient()) SendBugReport(33, "New entity env", "NewEntityEnv add failed");
        return 0;
    }
    record.position = Grounded(record.key, record.position);
    // Unlike the other kinds, the update sequence is not reset here.
    Create(record, false);
    return 0;
}

int Unflat_MapNewTrap(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearShort(body, kNewTrapOpcode, kNewTrapSize)) return 1;
    // The trap body is shorter: a 32-bit value at 21, life from 25 and level at 41.
    EntityAppearRecord record = CommonRecord(body, 25, 41);
    record.npcValues[0] = body.I32(21);
    if (!MayCreate(kNewTrapOpcode, record, "New entity", "double entityTrap ID : type%x, id%x")) return 0;
    if (record.key.Kind() != 65) {
        NuvorException(10, "Not Trap!\n", "no function info");
        return 0;
    }
    record.position = Grounded(record.key, record.position);
    // The value also went in with the record; this puts it on the finished entity, provided the
    // add succeeded and gave the expected class.
    if (auto* trap = dynamic_cast<NetEntityClass2*>(Create(record))) trap->keptValues[1] = record.npcValues[0];
    return 0;
}

int Unflat_MapNewStatue(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearShort(body, kNewStatueOpcode, kNewStatueSize)) return 1;
    EntityAppearRecord record = CommonRecord(body, 32, 48);
    // Statues without a script name get this text before the record is handed over.
    if (record.name.empty()) record.name = Text(1905222);
    if (!MayCreate(kNewStatueOpcode, record, "New entity - GuildWar Statue", "GuildStatue double entitynpc ID : type%x, id%x")) return 0;
    if (record.key.type == 0) {
        SendBugReport(1111, "new entity GuildWarStatue type 0 ", "netfunc");
        return 0;
    }
    record.position = Grounded(record.key, record.position);
    auto* statue = dynamic_cast<CNuvorStatue*>(Create(record));
    if (!statue) return 0;
    const int32_t guild = body.I32(51);
    // Kind 4097 clears the owner even if a guild id was sent. Kind 4096 keeps the guild and also
    // starts an effect with the low 16 bits of the type word: 0x50012 gives 18.
    const int32_t kind = body.I32(56);
    statue->statueValue = kind;
    statue->keptValues[0] = body.U8(55);
    statue->SetOwnerGuild(kind == 4097 ? 0 : guild);
    if (kind == 4096) statue->StartCatalogEffect(8, int(record.key.type & 0xFFFF));
    return 0;
}

// Works in three stages: the fixed 237 bytes fill the record, the created player receives what the
// record lacks, and then the optional parts are read in wire order with a moving offset. Moving a
// read in the last stage shifts everything after it.
int Unflat_MapNewPlayer(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearShort(body, kNewPlayerOpcode, kNewPlayerSize)) return 1;
    EntityAppearRecord record;
    record.key = KeyAt(body, 0);
    record.position = VecAt(body, 8);
    record.angles = VecAt(body, 20);
    record.life = body.I32(32);
    record.maxLife = body.I32(36);
    record.mana = body.I32(40);
    record.maxMana = body.I32(44);
    record.level = int16_t(body.U16(48));
    const uint8_t mode = body.U8(50);
    record.authorityLevel = mode;
    record.name = body.Text(51, 21);
    record.styleVariant = body.U8(72);
    record.appearanceCode = body.U8(73);
    // One state is replaced by another for creation. The pose near the end reads the raw word
    // again, so it does not see this replacement.
    record.startState = body.U32(76) == 0xD0003 ? 0x60006 : body.U32(76);
    record.styleByte = body.U8(200);
    record.styleVariantByte = body.U8(201);
    record.vehicleByte = body.U8(191);
    record.vehicleItemType = body.U32(192);
    record.characterOptions = body.U32(203);

    // Values 0 to 19 are accepted; a higher one drops the whole player before the scene is
    // touched.
    if (record.styleVariant >= 20) {
        char subject[64];
        std::snprintf(subject, sizeof(subject), "id:%d, hair:%d", int(record.key.id), int(record.styleVariant));
        SendBugReport(1111, subject, "new entity player");
        return 0;
    }
    if (!g_pPlayerEntity || !g_pSceneGraph) return 0;
    if (BadPosition(kNewPlayerOpcode, record.position) || BadAngles(kNewPlayerOpcode, record.angles)) return 0;
    // The local player is never created from an appear message, and only kind 3 may pass, as the
    // code below expects a CPlayer.
    if (IsLocal(record.key) || record.key.Kind() != 3) {
        SendBugReport(1111, "garbage entity recv", "netfunc");
        return 0;
    }
    // The id alone decides, so the same id with a different type word still counts as a duplicate.
    if (g_pSceneGraph->FindPlayerById(record.key.id)) {
        Report(33, "New entity", "double entityplayer ID : type%x, id%x", record.key);
        return 0;
    }
    if (!WithinLimit(record.key)) return 0;
    AppearEquipmentEntry equipment[kAppearEquipmentCount];
    for (int i = 0; i < kAppearEquipmentCount; ++i) {
        // Each entry takes 10 bytes: entry 2 starts at 111, with its type at 111, its id at 115
        // and its 16-bit extra at 119, low byte first.
        const int32_t at = 91 + 10 * i;
        equipment[i].itemType = body.U32(at);
        equipment[i].itemId = body.U32(at + 4);
        equipment[i].extra = uint16_t(body.U8(at + 8) | body.U8(at + 9) << 8);
    }
    auto* player = dynamic_cast<CPlayer*>(g_pSceneGraph->AddNetEntity(&record, equipment));
    if (!player) {
        if (TestClient()) SendBugReport(33, "New entity", "player entity add failed");
        return 0;
    }
    player->updateSequence = 0;
    player->conditionWord = body.U8(90);
    // The byte is read as signed, so 0 and values from 128 up leave the grade unset.
    if (int8_t(body.U8(74)) > 0) player->SetGuildGrade(body.U8(74));
    // First value only: the guild part further down, when present, sets the id again.
    player->SetGuildId(body.U32(196));
    player->SetAuraGrade(body.U8(231));
    player->SetTitle(player->title, body.I32(207));

    const float now = float(FrameClockNow());
    const int seconds = body.U8(202);
    if (ContentOn(45) || ContentOn(106)) {
        CRegionMgr* regions = CRegionMgr::GetInstance();
        // The region is tested at the local player's position, not at the newcomer's.
        const Vector3& at = g_pPlayerEntity->position;
        if (regions && regions->IsInRoom125(at))
            player->SetZoneTimerStart(seconds > 0 ? now - float(60 - seconds) : now - 70.0f);
        else if (regions && regions->IsInOccupationWarArea(at))
            player->SetZoneTimerStart(seconds > 0 ? now - float(30 - seconds) : now - 40.0f);
        else
            player->SetZoneTimerStart(-1000.0f);
    } else {
        player->SetZoneTimerStart(-2000.0f);
    }
    // Must come after the grade from byte 74, which it overrides for modes 11 to 13.
    if (mode >= 11 && mode <= 13) player->SetGuildGrade(9);
    if (CClientPvPSystem* pvp = player->GetPvP()) {
        const uint8_t pvpMode = body.U8(80);
        const int32_t timeValue = body.I32(81);
        // Mode 3 ignores the sent time and uses a very large one instead.
        pvp->timer.Set(pvpMode, pvpMode == 3 ? 0xFFFFFFF : timeValue);
        pvp->countA = body.I32(85);
    }
    player->netState.weightState = body.U8(89);

    int32_t at = kNewPlayerSize;
    const int skills = body.U8(211), affects = body.U8(212);
    const uint8_t parts = body.U8(213);
    ApplyAffects(player, body, at, skills, affects);
    // Advances past all announced records, because ApplyAffects moved only its own copy: 2 skills
    // and 1 affect put the next part at 237 + 28 + 36 = 301.
    at += skills * kSkillStateSize + affects * kAffectSize;
    // Works only after ApplyAffects, which puts the affect in place. The grade is a percentage:
    // 150 sets both factors to 1.5. A negative grade leaves them alone.
    if (player->GetSkillSlots().GetAffectGrade(2067) >= 0) {
        const float factor = float(player->GetSkillSlots().GetAffectGrade(2067)) * 0.01f;
        player->netState.speedFactors[0] = player->netState.speedFactors[1] = factor;
    }
    // Holds the guild id at 0 and an 18-byte name at 8. The offset moves only when the part was
    // announced and fits.
    if ((parts & 0x1) && body.Has(at, kGuildPartSize)) {
        player->SetGuildId(body.U32(at));
        player->SetGuildName(body.Text(at + 8, 18));
        if (!player->netState.hostileMarked && g_pGuildDataMgr && g_pGuildDataMgr->IsHostileGuild(body.U32(at)))
            player->MarkHostile();
        at += kGuildPartSize;
    }
    if (ContentOn(102) && (parts & 0x4) && body.Has(at, kTitlePartSize)) {
        player->netState.secondTitle = body.Text(at, kTitlePartSize);
        at += kTitlePartSize;
    }
    const int textLength = body.U8(214);
    if (textLength > 0 && body.Has(at, textLength)) {
        // The text needs no terminator: strnlen stops at a zero byte or at the announced length,
        // whichever comes first.
        player->SetStallText(std::string(body.Raw(at), strnlen(body.Raw(at), size_t(textLength))));
        at += textLength;
    }
    const uint32_t start = body.U32(76);
    // The low part becomes the pose number: 0x150003 gives pose 3.
    if (start >= 0x150001 && start <= 0x150004) player->SetPose(int(start - 0x150000));

    // The six weapon options, in this order; the sixth writes option 79 of the off-hand again.
    static const int kSlots[6] = {5, 6, 5, 6, 6, 6};
    static const int kOptions[6] = {85, 85, 79, 79, 86, 79};
    for (int i = 0; i < 6; ++i) {
        // Bytes 215 to 220 pair with the two tables by index: byte 216 goes to option 85 of slot
        // 6. Zero means not sent and leaves the option untouched. When bytes 218 and 220 are both
        // set, the later one stays.
        const uint8_t value = body.U8(215 + i);
        if (value == 0) continue;
        if (NuvorItem* item = player->GetEquippedItem(kSlots[i])) item->SetOption(kOptions[i], value);
    }
    AskBattlefieldTeam(record);
    player->netState.appearByte = body.U8(232);
    player->netState.appearValue = body.I32(233);
    return 0;
}

// Asks whether the id is already listed before looking for the player, so a listed id counts as a
// cancellation even while that player is in view. The lists are not changed here; the two requests
// at the end ask for fresh data.
int Unflat_MapHonorNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (AppearShort(body, kHonorNoticeOpcode, kHonorNoticeSize)) return 1;
    CClientPvPSystem* pvp = g_pPlayerEntity ? g_pPlayerEntity->GetPvP() : nullptr;
    if (!pvp) return 0;
    const uint32_t id = body.U32(0);
    const uint8_t flag = body.U8(4);
    // Flag 1 selects list0 and every other value list1.
    CPvPKillList& list = flag == 1 ? pvp->rankLists.list0 : pvp->rankLists.list1;
    uint8_t reply;
    if (const PvPKillEntry* entry = list.FindEntry(int32_t(id))) {
        Post(Format(2006037, entry->Name()), 6);
        g_pPlayerEntity->StartCatalogEffect(16, 212);
        PlaySound("honor\\honor_cancellation.wav");
        // A cancellation answers with the flag turned round: 0 sends 1, anything else sends 0. The
        // branch for a new entry sends the flag unchanged.
        reply = flag ? 0 : 1;
    } else if (CPlayer* player = FindPlayer(id)) {
        PlaySound("honor\\honor_winerConnect.wav");
        Post(Format(2006038, player->GetName()), 6);
        g_pPlayerEntity->StartCatalogEffect(16, 211);
        reply = flag;
    } else {
        // Neither listed nor in view: no text, no sound and no request.
        return 0;
    }
    Request().U8(reply).Send(kKillList2Opcode);
    Request().U8(0).Send(kHonorStatusOpcode);
    return 0;
}

// The null argument is the place of the packer: these messages are only received, so there is
// nothing to pack.
void RegisterEntityAppearProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kNewItemOpcode, nullptr, Unflat_MapNewItem, kProtoFlagLink0);
    RegisterProtocolKind(core, kNewNpcOpcode, nullptr, Unflat_MapNewNpc, kProtoFlagLink0);
    RegisterProtocolKind(core, kNewAiNpcOpcode, nullptr, Unflat_MapNewAiNpc, kProtoFlagLink0);
    RegisterProtocolKind(core, kDelEntityOpcode, nullptr, Unflat_MapDelEntity, kProtoFlagLink0);
    RegisterProtocolKind(core, kNewEnvOpcode, nullptr, Unflat_MapNewEnv, kProtoFlagLink0);
    RegisterProtocolKind(core, kNewPlayerOpcode, nullptr, Unflat_MapNewPlayer, kProtoFlagLink0);
    RegisterProtocolKind(core, kMsg120AOpcode, nullptr, Flat_Empty, kProtoFlagLink0);
    RegisterProtocolKind(core, kNewTrapOpcode, nullptr, Unflat_MapNewTrap, kProtoFlagLink0);
    RegisterProtocolKind(core, kNewStatueOpcode, nullptr, Unflat_MapNewStatue, kProtoFlagLink0);
    RegisterProtocolKind(core, kNewNpc2Opcode, nullptr, Unflat_MapNewNpc2, kProtoFlagLink0);
    RegisterProtocolKind(core, kHonorNoticeOpcode, nullptr, Unflat_MapHonorNotice, kProtoFlagLink0);
}
