/*
 * Carries the player's status traffic: stat points, life and mana, level-ups, the class gauge and
 * the buying back of lost experience. Requests are packed little-endian and sent through the
 * network core; incoming bodies are length-checked, then applied to the entity, its status record
 * and the windows. g_pPlayerEntity and the shared CharacterBoard are the state that the handlers
 * have in common. Experience recovery runs in steps: the info notice stores the lost amount on the
 * player, ExpRecoveryCost prices it, and SendExpRecovery sends that price. Every Unflat handler
 * returns 0, also when it drops a message.
 */
#include "Network/StatusHudProtocols.h"
#include "utility/ScreenIds.h"
#include "EntityObject/CharacterBoard.h"
#include "EntityObject/CharacterStatSheet.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/MessageBody.h"
#include "Network/WorldMessageKit.h"
#include "EntityObject/MsgRoute.h"
#include "utility/ScreenPort.h"
#include "Text/FontClass.h"
#include "app/base/BugReport.h"
#include "effectengine/CommandEffects.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "quest/QuestSystemManager.h"
#include "tables/ReservedDef.h"
#include "utility/LittleEndian.h"

#include <cstdio>

namespace {

// The block goes on as a bare pointer, so its size must agree with the packer registered for the
// opcode. Gives 1 when there is no network core.
int SendStatus(uint32_t opcode, const uint8_t* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block, g_NullNuvorID2) : 1;
}

}  // namespace

// Ties each opcode to its packer and its handler; a null stands where a direction has none. The
// packers have to fit the bodies built below: 2 bytes for SendCancelAffect, 4 for
// SendStatPointUse, 6 for SendStatPointsUse, 16 for SendExpRecovery and 10 for
// SendExpRecoveryItem. Changing a body means changing its packer here too.
void RegisterStatusHudProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kCancelAffectOpcode, Flat_Bytes2, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kStatPointUseOpcode, Flat_Bytes4, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kCharStatusUpdateOpcode, nullptr, Unflat_CharStatusUpdate, 0, 1);
    RegisterProtocolKind(core, kStatPointsUseOpcode, Flat_Bytes6, Unflat_Skip1, kProtoFlagLink0);
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kCharStatusOpcode, nullptr, Unflat_CharStatus, link0);
    RegisterProtocolKind(core, kCharStatusRefreshOpcode, nullptr, Unflat_CharStatusRefresh, link0);
    RegisterProtocolKind(core, kLifeManaOpcode, nullptr, Unflat_LifeMana, link0);
    RegisterProtocolKind(core, kLifeChangeOpcode, nullptr, Unflat_LifeChange, link0);
    RegisterProtocolKind(core, kManaChangeOpcode, nullptr, Unflat_ManaChange, link0);
    RegisterProtocolKind(core, kCharLevelOpcode, nullptr, Unflat_CharLevel, link0);
    RegisterProtocolKind(core, kExpRecoveryInfoOpcode, Flat_Bytes1, Unflat_ExpRecoveryInfo, link0);
    RegisterProtocolKind(core, kClassGaugeOpcode, nullptr, Unflat_ClassGauge, link0);
    RegisterProtocolKind(core, kExpRecoveryOpcode, Flat_Bytes16, Unflat_ExpRecovery, link0);
    RegisterProtocolKind(core, kExpRecoveryItemOpcode, Flat_Bytes10, Unflat_ExpRecoveryItem, link0);
}

int SendCancelAffect(uint16_t affectKind) {
    // Low byte first: kind 0x1234 goes out as 34 12.
    const uint8_t block[2] = {uint8_t(affectKind), uint8_t(affectKind >> 8)};
    return SendStatus(kCancelAffectOpcode, block);
}

int SendStatPointUse(int32_t statCode) {
    const uint32_t v = uint32_t(statCode);
    const uint8_t block[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return SendStatus(kStatPointUseOpcode, block);
}

int SendStatPointsUse(uint32_t stat, uint16_t points) {
    // The stat takes bytes 0 to 3 and the points bytes 4 and 5; 300 points become 2C 01.
    const uint8_t block[6] = {uint8_t(stat), uint8_t(stat >> 8), uint8_t(stat >> 16), uint8_t(stat >> 24),
                              uint8_t(points), uint8_t(points >> 8)};
    return SendStatus(kStatPointsUseOpcode, block);
}

void HandStatusRecordStats(const CPlayer& player, const uint8_t* record);

// The body is an entity key (8 bytes) and a 192-byte record. The full status is applied only when
// the key is the local player's; life and maximum mana are then adjusted on whatever living entity
// in the scene has that key.
int Unflat_CharStatusUpdate(CProtocolData* body) {
    constexpr int kBodySize = 200, kRecord = 8, kStatusSize = 176;
    // The answer to a stat-point request: the character sheet may send the next one.
    screens::TellWindow(screens::kCharacterInfoWindow, character::kStatAnswered);
    // Both windows are told before the body is read, so even a missing or short body releases them
    // for the next request.
    screens::TellWindow(screens::kCharacterWindow, character::kStatAnswered);
    uint8_t bytes[kBodySize];
    if (!body || body->ReadBytes(kBodySize, bytes) != 0) return 0;
    const EntityKey key(le::U32(bytes), le::U32(bytes + 4));
    const uint8_t* record = bytes + kRecord;
    CharacterStatusMessage block;
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) block.words[i] = le::U32(record + 4 * i);
    CPlayer* player = g_pPlayerEntity;
    if (player && player->key == key) {
        player->ApplyCharacterStatus(&block);
        // The stat points lie right behind the 176-byte status block, so copying the block's words
        // does not deliver them.
        if (CharacterStatusRecord* status = player->GetStatus())
            status->statPoints = int16_t(uint16_t(record[kStatusSize] | record[kStatusSize + 1] << 8));
        HandStatusRecordStats(*player, record);
    }
    auto* entity = g_pSceneGraph ? dynamic_cast<CBiotic*>(g_pSceneGraph->FindEntity(key)) : nullptr;
    if (entity) {
        const int maxLife = int32_t(le::U32(record + 52));
        // Life is only ever lowered here: with a new maximum of 800, a life of 950 becomes 800 and
        // a life of 500 stays.
        if (maxLife < entity->GetLife()) entity->SetLife(maxLife);
        entity->SetMaxMana(int32_t(le::U32(record + 60)));
    }
    return 0;
}

// ---- the character status notices ----

namespace {

using worldmsg::ContentOn;
using worldmsg::Find;
using worldmsg::Format;
using worldmsg::KeyAt;
using worldmsg::Post;
using worldmsg::Text;

// The record is the 176-byte status block, the stat points as 16 bits at 176, and six 16-bit base
// stats from 180 to 191. HandStatusRecordStats reads the same offsets, so the two must change
// together.
constexpr int32_t kRecordSize = 192;
constexpr int32_t kStatusBlockSize = 176;
constexpr uint32_t kDyingState = 0x80001;
constexpr uint32_t kDeadState = 0x80002;

bool StatusShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Character Status Error");
}

// Reads the words one by one from the given offset, because the block starts at 0 in one notice
// and at 1 in another. The caller has to check the length first.
CharacterStatusMessage StatusBlockAt(const MessageBody& body, int32_t at) {
    CharacterStatusMessage block;
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) block.words[i] = body.U32(at + 4 * i);
    return block;
}

void HandBaseStats(const CPlayer& player, const MessageBody& body, int32_t record) {
    HandStatusRecordStats(player, body.Bytes(record));
}

void StartCatalogEffect(EntityObjectClass* entity, int group, int entry) {
    StartEffectOn(entity, FindCatalogEffect(group, entry));
}

// The entity is dying now, unless it already is (or is dead).
void SendDyingState(EntityObjectClass* entity) {
    // Callers pass on any life of 0 or less, so repeated notices for the same entity are common;
    // the state test keeps the dying message from being sent again.
    if (!entity) return;
    const uint32_t state = entity->GetState();
    if (state == kDyingState || state == kDeadState) return;
    if (MsgRoute* route = MsgRoute::GetInstance()) route->SendMsg(0.0f, 513, entity->key, entity->key, StateId{kDyingState});
}

// The amount with its sign and a comma every three digits.
std::string SignedAmount(int32_t amount) {
    std::string digits;
    // The negation is done in 64 bits because the lowest 32-bit value has no positive counterpart
    // in 32. An amount of -1234 gives "-1,234" and 0 gives "+0".
    FontClass::FormatNumber(digits, amount < 0 ? -int64_t(amount) : int64_t(amount));
    return (amount < 0 ? "-" : "+") + digits;
}

// The local player's line of a life (mana false) or mana change; empty when the reason has none.
std::string ChangeLine(bool life, int reason, int32_t amount) {
    const std::string value = SignedAmount(amount);
    char line[512];
    // Reason 1 has a line for gains and losses alike, but not for a zero amount. A life change of
    // -50 joins text 1208, "-50" and text 1210; a mana change of 50 joins 1208, "+50" and 1211.
    if (reason == 1 && amount != 0) {
        const int tail = life ? (amount < 0 ? 1210 : 1209) : (amount < 0 ? 1212 : 1211);
        std::snprintf(line, sizeof line, "%s %s %s", Text(1208), value.c_str(), Text(tail));
        return line;
    }
    // Reason 4 speaks only of gains, and reason 7 below only of losses. Every other combination
    // falls through to the empty string, which the caller does not post.
    if (reason == 4 && amount > 0) {
        std::snprintf(line, sizeof line, "%s %s %s %s", Text(1213), Text(life ? 4102 : 4104), value.c_str(), Text(4103));
        return line;
    }
    if (reason == 7 && amount < 0) return Format(life ? 1931014 : 1931015, value);
    return {};
}

constexpr int kPvPHitReason = 7;

// Serves both notices, whose 21 bytes are alike: sequence at 0, entity key at 4, reason at 12,
// amount at 13 and new value at 17. The amount only feeds the chat line; the entity is given the
// new value, so the two are never added up here.
int LifeOrManaChange(CProtocolData* packet, uint32_t opcode, bool life) {
    MessageBody body(packet);
    if (StatusShort(body, opcode, 21)) return 0;
    auto* entity = dynamic_cast<CBiotic*>(Find(KeyAt(body, 4)));
    // A dead entity ignores the change entirely, so a late notice can neither alter its life nor
    // post a line.
    if (!entity || entity->IsDeadState()) return 0;
    const int reason = body.U8(12);
    const int32_t amount = body.I32(13), value = body.I32(17);
    // A PvP hit on a player shows its mark first, the battlefield side's mark too inside one.
    if (auto* player = dynamic_cast<CPlayer*>(entity); player && reason == kPvPHitReason) {
        // This stands before the split into life and mana, so a mana change with reason 7 shows
        // the marks too.
        player->ShowHitMark(0);
        if (PvPBattlefieldState::IsInBattlefield()) player->ShowHitMark(3);
    }
    if (g_pPlayerEntity && entity == g_pPlayerEntity) {
        const std::string line = ChangeLine(life, reason, amount);
        if (!line.empty()) Post(line, 9);
    }
    const uint32_t sequence = body.U32(0);
    if (!life) {
        // The update takes life and mana together, so the one that did not change is passed back
        // with its current value. The life branches below do the same with mana.
        entity->ApplyLifeManaUpdate(2, sequence, entity->GetLife(), value);
        return 0;
    }
    // Only these three reasons can send the entity into the dying state. With any other reason a
    // value of 0 is applied as it is, without the dying message.
    if (reason == 5 || reason == 6 || reason == 7) {
        entity->ApplyLifeManaUpdate(0, sequence, value, entity->GetMana());
        if (value <= 0) SendDyingState(entity);
    } else {
        entity->ApplyLifeManaUpdate(2, sequence, value, entity->GetMana());
    }
    return 0;
}


void OpenWindow(int id) {
    // An id without a window is passed over silently, so callers need no check of their own.
    if (screens::WindowExists(id)) screens::OpenWindow(id);
}

}  // namespace

// The record starts at byte 0 and carries no key: it is always applied to the local player.
int Unflat_CharStatus(CProtocolData* packet) {
    MessageBody body(packet);
    if (StatusShort(body, kCharStatusOpcode, kRecordSize)) return 0;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    const CharacterStatusMessage block = StatusBlockAt(body, 0);
    player->ApplyCharacterStatus(&block);
    if (CharacterStatusRecord* status = player->GetStatus()) status->statPoints = int16_t(body.U16(kStatusBlockSize));
    HandBaseStats(*player, body, 0);
    return 0;
}

// One result byte comes before the record, which shifts every offset by 1: the stat points are
// read at 177. A result other than 0 leaves the player untouched and plays no effect.
int Unflat_CharStatusRefresh(CProtocolData* packet) {
    MessageBody body(packet);
    if (StatusShort(body, kCharStatusRefreshOpcode, 1 + kRecordSize)) return 0;
    CPlayer* player = g_pPlayerEntity;
    if (!player || body.U8(0) != 0) return 0;
    if (CharacterStatusRecord* status = player->GetStatus()) status->statPoints = int16_t(body.U16(1 + kStatusBlockSize));
    HandBaseStats(*player, body, 1);
    const CharacterStatusMessage block = StatusBlockAt(body, 1);
    player->ApplyCharacterStatus(&block);
    StartCatalogEffect(player, 7, 74);
    return 0;
}

// The 29 bytes hold the sequence at 0, the entity key at 5, then life, maximum life, mana and
// maximum mana from 13 on. The byte at 4 is not read.
int Unflat_LifeMana(CProtocolData* packet) {
    MessageBody body(packet);
    if (StatusShort(body, kLifeManaOpcode, 29)) return 0;
    auto* entity = dynamic_cast<CBiotic*>(Find(KeyAt(body, 5)));
    if (!entity) return 0;
    const int32_t life = body.I32(13), maxLife = body.I32(17), mana = body.I32(21), maxMana = body.I32(25);
    if (!entity->IsDeadState()) {
        // Negative values are reported but not rejected; the same numbers are applied right after.
        if (life < 0 || maxLife < 0 || mana < 0 || maxMana < 0) {
            char text[160];
            std::snprintf(text, sizeof text, "unflat_lifemana hp:%d, maxhp:%d, mp:%d, maxmp:%d\n", life, maxLife, mana,
                          maxMana);
            SendBugReport(33, "error lifemana", text);
        }
        entity->ApplyLifeManaUpdate(2, body.U32(0), life, mana);
        entity->SetMaxLife(maxLife);
        entity->SetMaxMana(maxMana);
    }
    // Stands outside the dead check above; SendDyingState itself turns away entities already dying
    // or dead.
    if (life <= 0) SendDyingState(entity);
    return 0;
}

int Unflat_LifeChange(CProtocolData* packet) { return LifeOrManaChange(packet, kLifeChangeOpcode, true); }
int Unflat_ManaChange(CProtocolData* packet) { return LifeOrManaChange(packet, kManaChangeOpcode, false); }

// Handles a level notice for any living entity; the chat lines, notice windows, quest updates and
// character board are for the local player alone. The 40 bytes hold the sequence at 0, key at 4,
// level at 12, stat points at 16, skill points at 20, life and its maximum at 24 and 28, mana and
// its maximum at 32 and 36.
int Unflat_CharLevel(CProtocolData* packet) {
    MessageBody body(packet);
    if (StatusShort(body, kCharLevelOpcode, 40)) return 0;
    auto* entity = dynamic_cast<CBiotic*>(Find(KeyAt(body, 4)));
    if (!entity) return 0;
    CharacterStatusRecord* status = entity->GetStatus();
    const int32_t level = body.I32(12), statPoints = body.I32(16);
    const bool local = g_pPlayerEntity && entity == g_pPlayerEntity;
    const bool window = screens::WindowExists(screens::kCharacterWindow);
    if (local) {
        char line[512];
        // Levels from 116 up are counted anew in the text: 116 is announced as 1 and 120 as 5. The
        // same limit chooses the notice window further down, so both tests must stay equal.
        if (level < 116) {
            std::snprintf(line, sizeof line, "[%d] %s", level, Text(9700));
            Post(line, 12);
            // The server's count may be any 32-bit value: the difference is taken in 64 bits.
            const long long gained = int64_t(statPoints) - (status ? status->statPoints : 0);
            std::snprintf(line, sizeof line, "%s %lld%s", Text(9701), gained, Text(9702));
            Post(line, 12);
            Post(Text(9704), 12);
            if (ContentOn(17) && level % 5 == 0 && window) {
                // Every fifth level is one step: level 25 is step 5, and level 115, the last one
                // this branch can meet, is step 23.
                const int step = level / 5;
                std::snprintf(line, sizeof line, "%s %d %s", Text(4105), CharacterStatSheet::LifeStep(step), Text(4107));
                Post(line, 12);
                std::snprintf(line, sizeof line, "%s %d %s", Text(4106), CharacterStatSheet::ManaStep(step), Text(4107));
                Post(line, 12);
            }
        } else {
            Post(Format(9156, std::to_string(level - 115)), 12);
        }
    }
    if (status) {
        status->level = int16_t(level);
        status->statPoints = int16_t(statPoints);
        status->skillPoints = int16_t(body.U16(20));
    }
    auto* player = dynamic_cast<CPlayer*>(entity);
    // Runs once the status has the new level, and before the board copies the level and points
    // from the status.
    if (player) player->SplitOverLevel();
    entity->ApplyLifeManaUpdate(4, body.U32(0), body.I32(24), body.I32(32));
    entity->SetMaxLife(body.I32(28));
    entity->SetMaxMana(body.I32(36));
    if (status) {
        // The status block keeps the maxima the character window reads: the level's new ones, or the
        // window showed the last level's life beside the status bar's new one until the next status.
        status->valuesA[7] = body.I32(28);
        status->maxMana = body.I32(36);
        // A new level begins with no experience, so the fields derived from it are cleared along
        // with it and no old percentage stays behind.
        status->experience = status->experienceSpan = status->experienceWithin = 0;
        status->experiencePercent = 0.0f;
    }
    StartCatalogEffect(entity, 0, 112);
    // Others levelling up nearby get their new values and the effect, and nothing beyond this
    // point.
    if (!local) return 0;
    if (level < 116) {
        screens::Deliver(screens::kLevelNoticeWindow, screens::kLevelNoticeLevel, level);
        OpenWindow(screens::kLevelNoticeWindow);
    } else {
        const int tier = player && CPlayer::IsSecondTierClass(player->GetTypeWord()) ? 1 : 0;
        // The tier and the level are handed over before the window opens, so it has both when it
        // is shown.
        screens::KeepAnswer(screens::kLevelNotice2Window, screens::kLevelNoticeTier, tier);
        screens::Deliver(screens::kLevelNotice2Window, screens::kLevelNoticeLevel, level);
        OpenWindow(screens::kLevelNotice2Window);
    }
    if (g_pSceneGraph) g_pSceneGraph->RefreshNpcQuestMarks();
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->RefreshQuestTracker();
    if (window) {
        CharacterBoard& board = GetCharacterBoard();
        PlayerBaseStats& stats = board.baseStats;
        // Without a status record the board keeps the values it already had instead of dropping to
        // 0.
        stats.statPoints = status ? status->statPoints : stats.statPoints;
        stats.skillPoints = status ? status->skillPoints : stats.skillPoints;
        stats.level = status ? status->level : stats.level;
        board.typeWord = entity->key.type;
        screens::TellWindow(screens::kCharacterWindow, character::kBaseStats);
    }
    if (ContentOn(158)) OpenWindow(screens::kLevelUpWindow);
    return 0;
}

// Stores how much experience can be bought back and, while an NPC menu is active, asks whether to
// buy. The 20 bytes are the lost amount in two 32-bit halves, its percentage as a float at 8, and
// two values at 12 and 16.
int Unflat_ExpRecoveryInfo(CProtocolData* packet) {
    MessageBody body(packet);
    if (StatusShort(body, kExpRecoveryInfoOpcode, 20)) return 0;
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    const uint32_t low = body.U32(0);
    const int32_t high = body.I32(4);
    const float percent = body.F32(8);
    // The high half is read as signed, so a negative 64-bit amount counts as nothing to recover,
    // as does zero. Written as a negated condition, it also refuses a percentage that is not a
    // number.
    if (!(high >= 0 && (high != 0 || low != 0) && percent > 0.0f)) {
        // Clearing both halves makes ExpRecoveryCost give 0, so no price from an earlier notice
        // lingers.
        player->lostExperience[0] = player->lostExperience[1] = 0;
        Post(Text(2916), 12);
        return 0;
    }
    player->lostExperience[0] = low;
    player->lostExperience[1] = uint32_t(high);
    player->expRecoveryValues[0] = body.U32(12);
    player->expRecoveryValues[1] = body.U32(16);
    const std::optional<EntityKey> npc = screens::MenuNpc();
    // The amounts are already stored on the player here; without an NPC only the question is left
    // out, since the box needs the NPC's key as its owner.
    if (!npc) return 0;
    screens::Box box;
    box.kind = kExpRecoveryBoxKind;
    box.owner1 = int(npc->type);
    box.owner2 = int(npc->id);
    box.text = Text(2901);
    box.cancel = true;
    char line[1024];
    // A percentage too small for four decimals is raised to 0.0001, so the question never shows
    // 0.0000% beside a real loss.
    std::snprintf(line, sizeof line, "%s %.04f%% %s %s %llu %s", Text(2913), percent < 0.0001f ? 0.0001 : double(percent),
                  Text(2914), Text(2915), static_cast<unsigned long long>(ExpRecoveryCost(*player)), Text(2903));
    box.moreLines = {line, Text(2904)};
    screens::ShowBoxTopAtQuarter(box);
    return 0;
}

// Multiplies the lost experience by the general cost from the reserved table: 500 lost at a cost
// of 3 gives 1500. Both the question's text and the request use it, so the price shown and the
// price sent come from one calculation.
uint64_t ExpRecoveryCost(const CPlayer& player) {
    // The high half is widened before the shift, which a 32-bit value could not take. Halves of 5
    // and 1 make 4294967301.
    const uint64_t lost = uint64_t(player.lostExperience[0]) | uint64_t(player.lostExperience[1]) << 32;
    CReservedDef* reserved = CReservedDef::GetInstance();
    const int value = reserved ? reserved->GetInt(CReservedDef::GetKeyIndex("KEY_EXP_RECOVERY"),
                                                  CReservedDef::GetSubKeyIndex("SKEY_GENERAL_COST"))
                               : -1;
    return lost * uint64_t(int64_t(value));
}

// Checks the price against the player's money before asking the server. Gives 1 when nothing was
// sent, otherwise the result of the send.
int SendExpRecovery(const EntityKey& npc) {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 1;
    const uint64_t cost = ExpRecoveryCost(*player);
    const CharacterStatusRecord* status = player->GetStatus();
    // Without the reserved price (a missing table) nothing is asked for.
    CReservedDef* reserved = CReservedDef::GetInstance();
    // ExpRecoveryCost alone cannot show that the price is missing: with nothing lost, even a price
    // of -1 multiplies to 0. So the table is asked again here.
    const bool priced = reserved && reserved->GetInt(CReservedDef::GetKeyIndex("KEY_EXP_RECOVERY"),
                                                     CReservedDef::GetSubKeyIndex("SKEY_GENERAL_COST")) >= 0;
    // The cost is unsigned but money is signed, so it is compared as signed; a cost beyond the
    // signed range turns negative and is caught by the last test. Each of these refusals gives the
    // same line and sound.
    if (!status || !priced || int64_t(cost) > status->money || int64_t(cost) < 0) {
        Post(Text(2906), 12);
        worldmsg::PlaySound("SystemVoice\\sys_voice23.wav");
        return 1;
    }
    worldmsg::Request request;
    // NPC key and cost take 8 bytes each, the cost with its low half first.
    request.U32(npc.type).U32(npc.id).U32(uint32_t(cost)).U32(uint32_t(cost >> 32));
    return request.Send(kExpRecoveryOpcode);
}

int Unflat_ExpRecovery(CProtocolData* packet) {
    MessageBody body(packet);
    if (StatusShort(body, kExpRecoveryOpcode, 17)) return 0;
    if (body.U8(0) != 0) {
        // A refusal only posts its message; experience and money keep their values.
        screens::PostResult(screens::ResultTable::Service, body.U8(0));
        return 0;
    }
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0;
    player->SetExperience(body.U32(1), body.U32(5));
    // The answer carries the money left, not the price, so it replaces the old sum and nothing is
    // subtracted here.
    if (CharacterStatusRecord* status = player->GetStatus()) status->money = int64_t(body.U64(9));
    StartCatalogEffect(player, 5, 72);
    return 0;
}

// Sends the item's key with the inventory and slot where it lies now, looked up at the moment of
// sending. An item the player no longer holds gives 1 and sends nothing.
int SendExpRecoveryItem(const NuvorID2& id) {
    CPlayer* player = g_pPlayerEntity;
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    const NuvorItem* item = slots ? slots->FindItem(id) : nullptr;
    if (!item) return 1;
    worldmsg::Request request;
    request.U32(id.type).U32(id.id).U8(uint8_t(item->GetInven())).U8(uint8_t(item->GetSlot()));
    return request.Send(kExpRecoveryItemOpcode);
}

// Feeds the slot manager a local result, 104, through the same call that takes the server's
// answers, with 0 for inventory and slot.
void RefuseExpRecoveryItem(const NuvorID2& id) {
    CPlayer* player = g_pPlayerEntity;
    if (NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr)
        slots->ExpRecoveryResult(104, id.type, id.id, 0, 0);
}

int Unflat_ExpRecoveryItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (StatusShort(body, kExpRecoveryItemOpcode, 19)) return 0;
    const int result = body.U8(0);
    CPlayer* player = g_pPlayerEntity;
    // The slot manager hears of every result, failures included; the new experience, the line and
    // the effect follow only for result 0.
    if (NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr)
        slots->ExpRecoveryResult(result, body.U32(1), body.U32(5), body.U8(9), body.U8(10));
    if (result != 0 || !player) return 0;
    player->SetExperience(body.U32(11), body.U32(15));
    Post(Text(2908), 12);
    StartCatalogEffect(player, 5, 72);
    return 0;
}

int Unflat_ClassGauge(CProtocolData* packet) {
    MessageBody body(packet);
    if (StatusShort(body, kClassGaugeOpcode, 8)) return 0;
    if (CPlayer* player = g_pPlayerEntity) {
        player->classGauge = body.I32(0);
        player->classGaugeMax = body.I32(4);
    }
    return 0;
}

// The 192-byte record's points and base stats for the status page.
void HandStatusRecordStats(const CPlayer& player, const uint8_t* record) {
    // Without the character window nothing is written, so the board keeps its earlier contents.
    if (!screens::WindowExists(screens::kCharacterWindow)) return;
    PlayerBaseStats stats;
    stats.statPoints = int16_t(record[176] | record[177] << 8);
    // GetStatus is not a const method, hence the cast; the status is only read. Skill points and
    // level come from it and not from the record, so they are as current as the player's status is
    // at the time of the call.
    const CharacterStatusRecord* status = const_cast<CPlayer&>(player).GetStatus();
    stats.skillPoints = status ? status->skillPoints : 0;
    // Signed 16-bit values, low byte first: the sixth takes bytes 190 and 191, the last two of the
    // record.
    for (int i = 0; i < 6; ++i) stats.base[i] = int16_t(record[180 + 2 * i] | record[181 + 2 * i] << 8);
    stats.level = status ? status->level : 0;
    // The board is replaced as a whole before the window is told, so the window finds the new
    // values when it reads them.
    GetCharacterBoard() = {player.key.type, stats};
    screens::TellWindow(screens::kCharacterWindow, character::kBaseStats);
}
