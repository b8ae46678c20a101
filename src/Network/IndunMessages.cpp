/*
 * Reads the dungeon messages and passes them to the current dungeon object, to the player, to an
 * entity or to a window. An info answer creates the dungeon object through the holder, and the
 * closing notice deletes it; the messages in between that need a dungeon are turned away when
 * there is none or when it is of the wrong class. List and ranking data is stored in shared
 * singletons, and the windows are told or opened around that. RegisterIndunProtocols holds the
 * table that ties opcodes to packers and readers. The point shop and the party entry also release
 * a network lock when their answer comes.
 */
#include "Network/IndunMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "Skill/IndunInven.h"
#include "item/QrItem.h"
#include "Skill/PartyMgr.h"
#include "tables/IndunTables.h"
#include "rules/IndunEffect.h"
#include "rules/IndunElement.h"
#include "rules/IndunEshikina.h"
#include "rules/IndunSystem.h"
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"
#include "Network/IndunRequests.h"
#include "Network/MiniMapRequests.h"
#include "Network/NpcServiceProtocols.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returned when a body is too short or its receiver is absent. A refusal sent by the server is
// mostly a handled message and returns 0.
constexpr int kNotHandled = 1;
constexpr int kPartyListWindow = screens::kIndunPartyListWindow, kAlertWindow = screens::kIndunInvenAlertWindow,
              kPartyEntryBoxKind = 77, kDungeonListWindow = 416,
              kMemberListWindow = 417;

// Null while no dungeon exists. The pointer is fetched anew for each message because the holder
// can replace or delete the object between two of them.
CIndunSystem* CurrentIndun() {
    IndunHolder* holder = GetIndunHolder();
    return holder ? holder->GetIndunLogic() : nullptr;
}
// A dynamic_cast of null gives null, so one test of the result covers both no dungeon and a
// dungeon of another class.
CIndunElement* CurrentElemental() { return dynamic_cast<CIndunElement*>(CurrentIndun()); }
CIndunEshikina* CurrentMission() { return dynamic_cast<CIndunEshikina*>(CurrentIndun()); }

bool IndunShort(const MessageBody& body, uint32_t opcode, int32_t size) {
    return MessageBodyTooShort(body, opcode, size, "RCM_INDUN");
}

// Serves two opcodes with the same 11-byte body: 4 + 1 + 1 + 1 + 4.
int IndunInfo(CProtocolData* packet, uint32_t opcode) {
    MessageBody body(packet);
    IndunHolder* holder = GetIndunHolder();
    if (IndunShort(body, opcode, 11) || !holder) return kNotHandled;
    IndunInfoAnswer answer;
    answer.result = body.U32(0);
    answer.entryMode = body.U8(4);
    answer.dungeonType = body.U8(5);
    answer.kind = body.U8(6);
    answer.dungeonId = body.U32(7);
    // The object has to be created before CurrentIndun is asked, and the answer is then handed to
    // the new object. A pointer fetched before this call could belong to the previous dungeon.
    holder->CreateIndunLogic(answer.kind);
    CIndunSystem* dungeon = CurrentIndun();
    // Kinds other than 0 and 2 make no dungeon: the answer is dropped.
    if (!dungeon) return kNotHandled;
    dungeon->OnIndunInfo(answer);
    return 0;
}
int Unflat_IndunInfo(CProtocolData* packet) { return IndunInfo(packet, kIndunInfoOpcode); }
int Unflat_IndunInfoB(CProtocolData* packet) { return IndunInfo(packet, kIndunInfoBOpcode); }

int Unflat_IndunEnter(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunSystem* dungeon = CurrentIndun();
    // The size test stands first, so a short body is caught even when no dungeon exists.
    if (IndunShort(body, CIndunSystem::kEnterOpcode, 5) || !dungeon) return kNotHandled;
    dungeon->OnEnterResult(body.U8(0), body.U32(1));
    return 0;
}

int Unflat_IndunStageMap(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, CIndunSystem::kStageMapOpcode, 14)) return kNotHandled;
    // The party list is closed before the dungeon and the result are looked at, so it goes away on
    // a refusal as well.
    if (screens::IsWindowOpen(kPartyListWindow)) screens::CloseWindow(kPartyListWindow);
    CIndunSystem* dungeon = CurrentIndun();
    if (!dungeon) return kNotHandled;
    IndunStageMapAnswer answer;
    answer.result = body.U8(0);
    answer.kind = body.U8(1);
    answer.x = body.F32(2);
    answer.y = body.F32(6);
    answer.z = body.F32(10);
    dungeon->OnStageMap(answer);
    return 0;
}

// No field is read, so there is no size to check; the arrival alone is the message.
int Unflat_IndunLeftAck(CProtocolData*) {
    CIndunSystem* dungeon = CurrentIndun();
    if (!dungeon) return kNotHandled;
    dungeon->OnLeftAck();
    return 0;
}

int Unflat_IndunMapLoadedAck(CProtocolData*) {
    CIndunSystem* dungeon = CurrentIndun();
    if (!dungeon) return kNotHandled;
    dungeon->OnMapLoadedAck();
    return 0;
}

int Unflat_IndunNextStage(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunSystem* dungeon = CurrentIndun();
    if (IndunShort(body, CIndunSystem::kNextStageOpcode, 20) || !dungeon) return kNotHandled;
    IndunNextStageAnswer answer;
    answer.result = body.U32(0);
    answer.mapId = body.U32(4);
    answer.x = body.F32(8);
    answer.y = body.F32(12);
    answer.z = body.F32(16);
    dungeon->OnNextStageMap(answer);
    return 0;
}

// Only an elemental dungeon takes the element change, its stage info, rewards and dice.
int Unflat_IndunElementChange(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunElement* dungeon = CurrentElemental();
    if (IndunShort(body, CIndunElement::kElementChangeOpcode, 13) || !dungeon) return kNotHandled;
    IndunElementChange answer;
    answer.result = body.U32(0);
    answer.changed = body.U8(4);
    // The u8 at 4 puts the two words after it at the unaligned offsets 5 and 9, which ends the
    // body at 13.
    answer.newElementB = body.U32(5);
    answer.newStageValue = body.U32(9);
    dungeon->OnElementChange(answer);
    return 0;
}

int Unflat_IndunStageInfo(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunElement* dungeon = CurrentElemental();
    // Stage info and stage reward ask for kind 0 on top of the class. For the element change, the
    // special reward and the dice the class is enough.
    if (IndunShort(body, CIndunElement::kStageInfoOpcode, 24) || !dungeon || dungeon->GetKind() != 0) return kNotHandled;
    IndunStageInfo info;
    info.missionFlag = body.I32(0);
    info.elementA = body.I32(4);
    info.elementB = body.I32(8);
    info.stageNumber = body.I32(12);
    info.totalCount = body.I32(16);
    info.stageValue = body.I32(20);
    dungeon->OnStageInfo(info);
    return 0;
}

int Unflat_IndunStageCount(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunSystem* dungeon = CurrentIndun();
    // This reader tests for the dungeon before the size and reports its absence with E_FAIL, a
    // negative value, not with kNotHandled. Otherwise the dungeon's own return value is passed
    // through, so the caller can see more than 0 and 1.
    if (!dungeon) return int(0x80004005u);
    if (IndunShort(body, kIndunEventCOpcode, 4)) return kNotHandled;
    return dungeon->OnStageCount(body.U32(0));
}

int Unflat_IndunStageEvent(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunSystem* dungeon = CurrentIndun();
    if (IndunShort(body, kIndunEventBOpcode, 12) || !dungeon) return kNotHandled;
    IndunStageEvent event;
    event.type = body.U32(0);
    event.start = body.U32(4);
    event.duration = body.U32(8);
    dungeon->OnStageEvent(event);
    return 0;
}

int Unflat_IndunStageReward(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunElement* dungeon = CurrentElemental();
    if (IndunShort(body, kIndunClearRewardOpcode, 81) || !dungeon || dungeon->GetKind() != 0) return kNotHandled;
    // The 81 bytes are passed on unparsed; their layout is the dungeon's matter.
    dungeon->OnStageReward(worldmsg::Whole(body, 81));
    return 0;
}

int Unflat_IndunSpecialReward(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunElement* dungeon = CurrentElemental();
    if (IndunShort(body, kIndunDiceResultOpcode, 17) || !dungeon) return kNotHandled;
    IndunSpecialReward answer;
    answer.winnerId = body.U32(0);
    answer.itemCount = body.U8(4);
    // Both item slots are read whatever itemCount says, since the layout is fixed: 4 + 1 + 4 + 4 +
    // 4 = 17.
    answer.itemId[0] = body.U32(5);
    answer.itemId[1] = body.U32(9);
    answer.noWinner = body.U32(13);
    dungeon->OnSpecialReward(answer);
    return 0;
}

int Unflat_IndunPositionEffect(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunEffectOpcode, 21)) return kNotHandled;
    // Elemental and mission dungeons each keep their own effects object. The second is tried only
    // when the first cast fails, and for a dungeon of neither class the pointer stays null and the
    // message is turned away.
    CIndunEffect* effects = nullptr;
    if (CIndunElement* elemental = CurrentElemental()) effects = elemental->GetEffects();
    else if (CIndunEshikina* mission = CurrentMission()) effects = mission->GetEffects();
    if (!effects) return kNotHandled;
    IndunPositionEffect answer;
    answer.op = body.U8(0);
    answer.typeWord = body.U32(1);
    answer.effectOffset = body.I32(5);
    answer.x = body.F32(9);
    answer.y = body.F32(13);
    answer.z = body.F32(17);
    effects->OnPositionEffect(answer);
    return 0;
}

int Unflat_IndunDice(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunElement* dungeon = CurrentElemental();
    if (IndunShort(body, CIndunElement::kDiceActionOpcode, 28) || !dungeon) return kNotHandled;
    dungeon->OnDiceAnswer(worldmsg::Whole(body, 28));
    return 0;
}

int Unflat_IndunClosed(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunSystem* dungeon = CurrentIndun();
    // The first word must be the id of the current dungeon. A closing notice for another one
    // leaves the object, the inventory and the alert window untouched.
    if (IndunShort(body, kIndunClosedOpcode, 8) || !dungeon || dungeon->GetDungeonId() != body.U32(0)) return kNotHandled;
    // The holder cannot be null here, as the dungeon was reached through it. After this call the
    // local dungeon pointer must not be used again.
    GetIndunHolder()->DeleteIndunLogic();
    if (g_pPlayerEntity) g_pPlayerEntity->DeleteIndunInventory();
    if (screens::IsWindowOpen(kAlertWindow)) screens::CloseWindow(kAlertWindow);
    return 0;
}

int Unflat_IndunCleared(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunElement* dungeon = CurrentElemental();
    if (IndunShort(body, kIndunClearedOpcode, 25) || !dungeon) return kNotHandled;
    // The name takes bytes 0 to 20 and the number follows at 21, which makes the 25 bytes.
    dungeon->OnStageCleared(body.Text(0, 21), body.I32(21));
    return 0;
}

int Unflat_IndunMissionInfo(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunEshikina* dungeon = CurrentMission();
    if (IndunShort(body, CIndunEshikina::kMissionInfoOpcode, 16) || !dungeon) return kNotHandled;
    dungeon->OnMissionInfo(body.I32(0), body.I32(4), body.I32(8), body.I32(12));
    return 0;
}

int Unflat_IndunNoticeName(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunNoticeNameOpcode, 25)) return kNotHandled;
    // Needs no dungeon: only the name at 4 is used, put into text 11828.
    worldmsg::Post(worldmsg::Format(11828, body.Text(4, 21)), 6);
    return 0;
}

int Unflat_IndunMemberList(CProtocolData* packet) {
    MessageBody body(packet);
    // An entry is a 21-byte name, four single bytes and two 32-bit words: 21 + 4 + 4 + 4 = 33.
    constexpr int32_t kHeader = 4, kEntry = 33;
    if (IndunShort(body, kIndunRoomRequestOpcode, kHeader)) return kNotHandled;
    CIndunMemberListData* members = CIndunMemberListData::GetInstance();
    // A refusal counts as handled, opens no window and leaves the previous list in place.
    if (body.U8(0) != 0 || !members) return 0;
    members->Clear();
    // The count comes from the body's length, not from a field. A body of 180 bytes gives (180 -
    // 4) / 33 = 5 members, and the 11 bytes left over are ignored. kMembers caps the result.
    const int32_t count = std::min(int32_t(CIndunMemberListData::kMembers), (body.Size() - kHeader) / kEntry);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = kHeader + i * kEntry;
        IndunMemberEntry entry;
        // At most 20 characters of the name, whatever the server left in its last byte.
        const std::string name = body.Text(at, 21);
        // std::string::copy writes no terminating zero, so the end of the name depends on how the
        // entry's array is initialised.
        name.copy(entry.name, 20);
        for (int v = 0; v < 4; ++v) entry.values[v] = body.U8(at + 21 + v);
        entry.kindWord = body.I32(at + 25);
        entry.id = body.I32(at + 29);
        members->Add(entry);
    }
    // Opened only once the list is complete, and opened for an empty list too.
    OpenIndunWindow(kMemberListWindow);
    return 0;
}


// Shared by the opcodes whose message needs no reaction. Returning 0 marks them as handled.
int Unflat_IndunIgnored(CProtocolData*) { return 0; }

// 0x2510: the base dungeon's reserved step gives up, so the request never leaves and the answer
// counts as handled.
int Flat_IndunReserved(CProtocolData*, const void*) { return int(0x80004005u); }
int Unflat_IndunReserved(CProtocolData*) { return int(0x80004005u); }

int Unflat_IndunNoticeType(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunNoticeTypeOpcode, 13)) return kNotHandled;
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    const IndunInfoRecord* info = infos ? infos->GetIndunInfo(body.I32(5)) : nullptr;
    // A nonzero last word or an unknown dungeon type posts nothing but still counts as handled.
    if (body.U32(9) != 0 || !info) return 0;
    // The table's name may fill its whole field without a terminating zero, so strnlen bounds it.
    worldmsg::Post(worldmsg::Format(11826, std::string(info->Name, strnlen(info->Name, sizeof info->Name))), 6);
    return 0;
}

// 0x251C: the point shop's request holds the lock until its answer.
int Flat_IndunPointShop(CProtocolData* packet, const void* block) {
    // The lock is taken only after the body has been packed. If packing fails, no request leaves
    // and no answer could release a lock.
    if (Flat_Bytes18(packet, block) != 0) return 1;
    if (g_pNetLocker) g_pNetLocker->Lock(kIndunPointShopOpcode);
    return 0;
}

int Unflat_IndunPointShop(CProtocolData* packet) {
    // Unlocking comes before every check, so a short answer or an absent window still frees the
    // shop for the next request.
    if (g_pNetLocker) g_pNetLocker->Unlock(kIndunPointShopOpcode);
    MessageBody body(packet);
    if (IndunShort(body, kIndunPointShopOpcode, 73) || !screens::WindowExists(screens::kIndunPointMallWindow)) return kNotHandled;
    // u32 result, the bought item's record, the new 64-bit point balance.
    IndunBoard::Purchase& purchase = GetIndunBoard().purchase;
    // Starts from a fresh record, so nothing of the previous purchase remains in it. The item lies
    // between the result at 0 and the balance at 65, and 65 + 8 gives the 73 bytes.
    purchase.item = QR_ITEM();
    QR_ITEM::Read(body.Bytes(4), QR_ITEM::kSize, purchase.item);
    purchase.code = body.U32(0);
    purchase.points = int64_t(body.U64(65));
    // The purchase is told whatever its result code is; the window finds the code on the board.
    screens::TellWindow(screens::kIndunPointMallWindow, indun::kPurchase);
    return 0;
}

int Unflat_IndunScore(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunScoreOpcode, 17) || !g_pPlayerEntity) return kNotHandled;
    // The two scores are kept on the player, not on the dungeon, so they are taken even when no
    // dungeon exists. The nine bytes before them are not read.
    g_pPlayerEntity->indunScore[0] = body.U32(9);
    g_pPlayerEntity->indunScore[1] = body.U32(13);
    return 0;
}

int Unflat_IndunEntityMark(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunEntityMarkOpcode, 12)) return kNotHandled;
    // An entity that is not found is passed over and the message still counts as handled. The mark
    // is signed: 0xFFFF becomes -1.
    if (NetEntityClass2* entity = worldmsg::FindNet(worldmsg::KeyAt(body, 0))) entity->SetDungeonMark(int16_t(body.U16(8)));
    return 0;
}

// The ranking answers open their windows, then fill them.
int ShowRankRecord(CProtocolData* packet, uint32_t opcode, int32_t size, int windowId, std::vector<uint8_t>& kept,
                   indun::Change change) {
    // Shared by both ranking windows. The kept parameter refers to a vector of the board, so
    // assigning it replaces the last record. That must happen before the window is told, since the
    // change code carries no data.
    MessageBody body(packet);
    if (IndunShort(body, opcode, size) || !screens::WindowExists(windowId)) return kNotHandled;
    OpenIndunWindow(windowId);
    kept = worldmsg::Whole(body, size);
    screens::TellWindow(windowId, change);
    return 0;
}
int Unflat_IndunRankSub(CProtocolData* packet) {
    return ShowRankRecord(packet, kIndunRankSubOpcode, 168, screens::kIndunRankSubWindow, GetIndunBoard().ownResult, indun::kOwnResult);
}
// 0x2525: the name is read at most its 21 bytes; the window opens, then shows the notice.
int Unflat_IndunRankAlert(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunRankAlertOpcode, 27) || !screens::WindowExists(screens::kIndunRankAlertWindow)) return kNotHandled;
    OpenIndunWindow(screens::kIndunRankAlertWindow);
    // The name and the number are replaced together: 4 + 21 puts the i16 at 25, and the body ends
    // at 27.
    GetIndunBoard().rankAlert = {body.Text(4, 21), int16_t(body.U16(25))};
    screens::TellWindow(screens::kIndunRankAlertWindow, indun::kRankAlert);
    return 0;
}

// 0x2526: a value below 256 is the entity's dungeon effect number and starts effect (15, 215); a high
// byte of 1 clears it, stops (15, 215) and starts (15, 216).
int Unflat_IndunEntityEffect(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunEntityEffectOpcode, 10)) return kNotHandled;
    NetEntityClass2* entity = worldmsg::FindNet(worldmsg::KeyAt(body, 0));
    if (!entity) return kNotHandled;
    const uint16_t value = body.U16(8);
    // For example, 0x0007 sets effect number 7, 0x0100 clears it, and 0x0200 matches neither
    // branch and changes nothing.
    if (value < 256) {
        entity->dungeonEffectNumber = value & 0xFF;
        entity->StartCatalogEffect(15, 215);
    } else if (value >> 8 == 1) {
        entity->dungeonEffectNumber = -1;
        entity->StopCatalogEffect(15, 215);
        entity->StartCatalogEffect(15, 216);
    }
    return 0;
}

}  // namespace

// 0x251A and 0x252A: u8 result, 23 bytes, i32 count at 24, 11-byte entries from 28 (u8 first,
// u8 state, u8 dungeon type, u32 room id, u32 end time); the count is cut to 98 and to what the body holds.
int FillIndunList(const MessageBody& body, bool deletableOnly) {
    // The body must hold at least the 28 header bytes, because the count at 24 is read without a
    // further check; Unflat_IndunList tests this before its call. Without a list object the result
    // is 0.
    constexpr int32_t kHeader = 28, kEntry = 11;
    CIndunListData* list = CIndunListData::GetInstance();
    if (!list) return 0;
    list->Clear();
    // The smallest of the three limits wins: a body of 61 bytes that claims 5 entries gives (61 -
    // 28) / 11 = 3. A negative count runs no loop and leaves the list empty.
    const int32_t count = std::min({body.I32(24), int32_t(CIndunListData::kMaxEntries), (body.Size() - kHeader) / kEntry});
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = kHeader + i * kEntry;
        IndunListEntry entry;
        entry.first = body.U8(at);
        entry.state = body.U8(at + 1);
        entry.dungeonType = body.U8(at + 2);
        entry.roomId = body.I32(at + 3);
        entry.endTime = body.I32(at + 7);
        // With deletableOnly an entry stays only if its state is not 1 and its dungeon type is
        // known and marked DeleteAble. Without the info table every entry is dropped.
        if (deletableOnly) {
            const IndunInfoRecord* info = infos ? infos->GetIndunInfo(entry.dungeonType) : nullptr;
            if (entry.state == 1 || !info || !info->DeleteAble) continue;
        }
        list->Add(entry);
    }
    // This counts what was added, so after filtering it can be lower than the number sent.
    return list->GetCount();
}

int Unflat_IndunList(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunListRequestOpcode, 28)) return kNotHandled;
    // A refusal is tested before FillIndunList, which would clear the list, so the earlier entries
    // survive it.
    if (body.U8(0) != 0) return 0;
    FillIndunList(body, false);
    OpenIndunWindow(kDungeonListWindow);
    return 0;
}

int Unflat_IndunEnterParty(CProtocolData* packet) {
    // Released first, so that a refused or short answer also ends the wait for the entry request.
    if (g_pNetLocker) g_pNetLocker->Unlock(kIndunEntryOpcode);
    MessageBody body(packet);
    if (IndunShort(body, kIndunEntryOpcode, 6)) return kNotHandled;
    if (const uint8_t result = body.U8(0)) {
        ShowIndunError(result);
        // A refusal shows its text and returns E_FAIL, unlike the list answers above, which return
        // 0 for one.
        return int(0x80004005u);
    }
    // An open party list is closed and opened again, then told of the change, so it does not go on
    // showing its earlier state.
    if (screens::IsWindowOpen(kPartyListWindow)) screens::CloseWindow(kPartyListWindow);
    screens::OpenWindow(kPartyListWindow);
    screens::TellWindow(screens::kIndunPartyListWindow, screens::kPartyChanged);
    // A member who is not the leader is asked to join (box 77 answers with 0x2502).
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    // The null test on the party also covers a missing player, so the player is used in IsLeader
    // only when it exists.
    if (!party || !party->IsInParty() || party->IsLeader(g_pPlayerEntity->key.id)) return 0;
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    const IndunInfoRecord* info = infos ? infos->GetIndunInfo(int(body.U32(2))) : nullptr;
    std::string name;
    // An unknown dungeon leaves the name empty, and the box is shown all the same.
    if (info) name.assign(info->Name, strnlen(info->Name, sizeof info->Name));
    const std::string text = worldmsg::Format(11732, name);
    screens::Box box;
    box.kind = kPartyEntryBoxKind;
    box.text = text;
    box.cancel = true;
    box.place = screens::BoxPlace::PartyEntry;
    screens::ShowBox(box);
    return 0;
}

int Unflat_IndunDiceStart(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunElement* dungeon = CurrentElemental();
    if (!dungeon) return kNotHandled;
    if (IndunShort(body, kIndunStartOpcode, 1)) return kNotHandled;
    dungeon->OnDiceStartResult(body.U8(0));
    return 0;
}

int Unflat_IndunMissionResult(CProtocolData* packet) {
    MessageBody body(packet);
    if (IndunShort(body, kIndunChoiceOpcode, 1)) return kNotHandled;
    // A mission dungeon takes the result itself. Any other dungeon only has the error text shown,
    // through a static method that needs no object. Without a dungeon the message is turned away.
    if (CIndunEshikina* dungeon = CurrentMission()) dungeon->OnMissionResult(body.U8(0));
    else if (CurrentIndun()) CIndunSystem::ShowIndunErrorText(body.U8(0));
    else return kNotHandled;
    return 0;
}

// The same path as Unflat_IndunRankSub, with a record of 1039 bytes kept in the board's ranks.
int Unflat_IndunRank(CProtocolData* packet) {
    return ShowRankRecord(packet, kIndunRankOpcode, 1039, screens::kIndunRankWindow, GetIndunBoard().ranks, indun::kRanks);
}

int Unflat_IndunLeavePosition(CProtocolData* packet) {
    MessageBody body(packet);
    CIndunSystem* dungeon = CurrentIndun();
    if (IndunShort(body, kIndunPositionOpcode, 12) || !dungeon) return kNotHandled;
    dungeon->OnLeavePosition(body.F32(0), body.F32(4), body.F32(8));
    return 0;
}

// Built on first use and kept for the whole run. The purchase, the own result, the ranks and the
// rank alert are separate fields, so one answer does not overwrite another's data.
IndunBoard& GetIndunBoard() {
    static IndunBoard board;
    return board;
}

// Each row gives the opcode, the packer of the request and the reader. A nullptr packer stands for
// a message with no request here. The readers defined after the unnamed namespace, such as
// Unflat_IndunList and Unflat_IndunRank, have no row in this table.
void RegisterIndunProtocols(CDisposer& core) {
    static const ProtocolKindRow kKinds[] = {
        {kIndunInfoOpcode, nullptr, Unflat_IndunInfo},
        {kIndunInfoBOpcode, nullptr, Unflat_IndunInfoB},
        {CIndunSystem::kEnterOpcode, Flat_Bytes5, Unflat_IndunEnter},
        {CIndunSystem::kStageMapOpcode, Flat_Bytes9, Unflat_IndunStageMap},
        {CIndunSystem::kLeftOpcode, Flat_Bytes12, Unflat_IndunLeftAck},
        {CIndunSystem::kNextStageOpcode, Flat_Bytes4, Unflat_IndunNextStage},
        {CIndunElement::kElementChangeOpcode, Flat_Bytes5, Unflat_IndunElementChange},
        {CIndunElement::kStageInfoOpcode, Flat_Bytes4, Unflat_IndunStageInfo},
        {kIndunEventCOpcode, nullptr, Unflat_IndunStageCount},
        {kIndunEventBOpcode, nullptr, Unflat_IndunStageEvent},
        {kIndunClearRewardOpcode, nullptr, Unflat_IndunStageReward},
        {kIndunReserved10Opcode, Flat_IndunReserved, Unflat_IndunReserved},
        {kIndunDiceResultOpcode, nullptr, Unflat_IndunSpecialReward},
        {CIndunSystem::kMapLoadedOpcode, Flat_Bytes8, Unflat_IndunMapLoadedAck},
        {kIndunNoticeNameOpcode, nullptr, Unflat_IndunNoticeName},
        {kIndunNoticeTypeOpcode, nullptr, Unflat_IndunNoticeType},
        {kIndunNoticeIgnoredOpcode, nullptr, Unflat_IndunIgnored},
        {kIndunRequest18Opcode, Flat_Bytes8, Unflat_IndunIgnored},
        {kIndunEffectOpcode, nullptr, Unflat_IndunPositionEffect},
        {kIndunPointShopOpcode, Flat_IndunPointShop, Unflat_IndunPointShop},
        {kIndunScoreOpcode, nullptr, Unflat_IndunScore},
        {kIndunEntityMarkOpcode, nullptr, Unflat_IndunEntityMark},
        {CIndunElement::kDiceActionOpcode, Flat_Bytes1, Unflat_IndunDice},
        {kIndunClosedOpcode, nullptr, Unflat_IndunClosed},
        {kIndunRankSubOpcode, nullptr, Unflat_IndunRankSub},
        {kIndunRankCommentOpcode, Flat_Bytes45, Unflat_IndunIgnored},
        {kIndunRankAlertOpcode, nullptr, Unflat_IndunRankAlert},
        {kIndunEntityEffectOpcode, nullptr, Unflat_IndunEntityEffect},
        {kIndunNotice27Opcode, nullptr, Unflat_IndunIgnored},
        {kIndunClearedOpcode, nullptr, Unflat_IndunCleared},
        {kIndunRoomRequestOpcode, Flat_Bytes4, Unflat_IndunMemberList},
        {CIndunEshikina::kMissionInfoOpcode, Flat_Bytes4, Unflat_IndunMissionInfo},
    };
    RegisterProtocolKinds(core, kKinds, kProtoFlagLink0);
}
