/*
 * Applies server messages on kill lists, PK state, auras, costume display, mounts, sitting, social
 * actions and entity marks to the client's entities and windows. The unpackers wrap the packet in
 * a MessageBody and test its length before they read a field, then find their target by id or key
 * and change it. They return 1 only for a body that is too short; a refused result or a missing
 * target still gives 0. RegisterPvPActionProtocols at the end binds them to their opcodes, and
 * SendSocialAction sends a request whose notice comes back to an unpacker here.
 */
#include "Network/PvPActionMessages.h"
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"
#include "EntityObject/CharacterBoard.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "Skill/PartyMgr.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "item/EquipManager.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/RidingRequest.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"

#include <cstdio>

using namespace worldmsg;

namespace {

// Smallest body the unpackers accept, reaching to the end of the last field. The list bodies have
// room for fifty records whatever their count: 6 + 50 * 59 = 2956 for the first and 9 + 50 * 78 =
// 3909 for the second.
constexpr int32_t kKillListSize = 2956, kKillList2Size = 3909, kKillEntrySize = 59, kPkStateSize = 9;
constexpr int32_t kNearSize = 8, kMurdererSize = 11, kPairAuraSize = 18, kCharOptionSize = 5;
constexpr int32_t kBroadcastSize = 8, kVehicleSize = 13, kKeySize = 8, kSocialSize = 20, kFlagsSize = 9;
constexpr int32_t kGuildStateSize = 12, kStateBytesSize = 14, kMarkSize = 6, kAuraSize = 9, kNameSize = 21;
constexpr int kMaxEntries = 50;

bool PvPActionShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "PvP Action Error");
}

CClientPvPSystem* LocalPvP() { return g_pPlayerEntity ? g_pPlayerEntity->GetPvP() : nullptr; }

// The entry count of a list message, bounded by the fifty entries the body holds.
int EntryCount(const MessageBody& body) {
    const int32_t count = body.I32(2);
    // The count arrives as a signed number: -1 gives 0 and 60 gives 50, which keeps the records
    // inside the body size already checked.
    return count < 0 ? 0 : (count > kMaxEntries ? kMaxEntries : count);
}

void VehicleError(const char* text) { NuvorException(10, text, "no function info", "Network/NetGameFunction", 0); }

// Whatever the result, the honor window's two kill-list pages and the recall window show the lists
// as they now are.
void RefreshKillListWindows() {
    screens::TellWindow(screens::kHonorWindow, pvpaction::kKillListsChanged);
    screens::TellWindow(screens::kPvPRecallRechargeWindow, pvpaction::kKillListsChanged);
}

}  // namespace

int Unflat_KillList(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kKillListOpcode, kKillListSize)) return 1;
    CClientPvPSystem* pvp = LocalPvP();
    // The result is byte 0, the list number byte 1, the count sits at 2 and the records start at
    // 6. A refused answer leaves the old list standing; a good one clears it first, so entries no
    // longer sent disappear and a count of 0 empties it.
    if (body.U8(0) == 0 && pvp) {
        pvp->killListBook.ClearList(body.U8(1));
        pvp->LoadKillEntries(body.Bytes(6), EntryCount(body));
    }
    RefreshKillListWindows();
    return 0;
}

int Unflat_KillList2(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kKillList2Opcode, kKillList2Size)) return 1;
    // Here the records start at 9, and a refused answer still makes the call below, with a count
    // of 0.
    CClientPvPSystem* pvp = LocalPvP();
    // The named list is cleared whatever the result; only a good answer brings records.
    if (pvp) pvp->AddKillEntries(body.U8(1), body.Bytes(9), body.U8(0) == 0 ? EntryCount(body) : 0);
    RefreshKillListWindows();
    return 0;
}

int Unflat_PkState(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kPkStateOpcode, kPkStateSize)) return 1;
    CClientPvPSystem* pvp = LocalPvP();
    if (!pvp) return 0;
    const int32_t points = body.I32(0);
    const uint8_t state = body.U8(4);
    const int32_t seconds = body.I32(5);
    pvp->pkPoints = points;
    // Only state 3 takes the message's seconds into this timer; other states keep what it has
    // left, read before Set changes it. With 120 in the message and 40 left, state 3 sets 120 and
    // state 1 keeps 40. The second timer does the reverse: it keeps its state and takes the
    // seconds each time.
    pvp->timer.Set(state, state == 3 ? seconds : pvp->timer.GetRemainingSeconds());
    pvp->secondTimer.Set(pvp->secondTimer.state, seconds);
    pvp->StartCountdown(seconds);
    if (GetCVarValue(kDeveloperTraceVariable) > 0) {
        char line[96];
        std::snprintf(line, sizeof(line), "pkpoint:%d,   pkstate:%d,   pkstatesecond:%d", int(points), int(state),
                      int(seconds));
        plat::DebugOutput(line);
    }
    return 0;
}

int Unflat_KillListNear(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kKillListNearOpcode, kNearSize)) return 1;
    CClientPvPSystem* pvp = LocalPvP();
    if (!pvp) return 0;
    // If the id at 4 is the local player's, the id at 0 is looked up, otherwise the id at 4. For
    // local id 7, the body (12, 7) searches list0 for 12 and asks with 1; (7, 12) searches list1
    // for 12 and asks with 0. The answer to that request comes to Unflat_KillList2.
    const bool aboutMe = body.U32(4) == g_pPlayerEntity->GetId();
    const uint32_t id = aboutMe ? body.U32(0) : body.U32(4);
    const PvPKillEntry* entry = (aboutMe ? pvp->rankLists.list0 : pvp->rankLists.list1).FindEntry(int32_t(id));
    if (!entry) return 0;
    Post(Format(2006037, entry->Name()), 6);
    Request().U8(aboutMe ? 1 : 0).Send(kKillList2Opcode);
    return 0;
}

int Unflat_ReleaseMurderer(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kReleaseMurdererOpcode, kMurdererSize)) return 1;
    const uint8_t result = body.U8(0);
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // A refusal goes to the slot manager, or to the item manager's error display when there is
    // none, and ends here, so the PvP timer stays as it was.
    if (result != 0) {
        if (slots) slots->ReleaseMurdererResult(result, body.U32(1), body.U32(5), body.U8(9), body.U8(10));
        else if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowItemError(result);
        return 0;
    }
    if (!g_pPlayerEntity) return 0;
    if (slots) slots->ReleaseMurdererResult(0, body.U32(1), body.U32(5), body.U8(9), body.U8(10));
    if (CClientPvPSystem* pvp = LocalPvP()) pvp->timer.Set(1, 0);
    Post(Text(9902), 12);
    g_pPlayerEntity->StartCatalogEffect(5, 72);
    return 0;
}

int Unflat_PairAura(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kPairAuraOpcode, kPairAuraSize)) return 1;
    if (body.U8(0) != 0) return 0;
    const bool on = body.U8(1) != 0;
    // Two keys of eight bytes follow at 2 and 10. A named player goes to mode 2 when the aura is
    // switched on and to 1 when it is switched off, but one in mode 0 is left alone and one
    // already in the wanted mode is not set again.
    const int mode = on ? 2 : 1;
    bool local = false;
    for (int32_t at : {2, 10}) {
        const EntityKey key = KeyAt(body, at);
        local = local || IsLocal(key);
        auto* player = dynamic_cast<CPlayer*>(Find(key));
        if (player && player->auraMode != 0 && player->auraMode != mode) player->SetAuraMode(mode);
    }
    if (on && local) Post(Text(3740), 12);
    return 0;
}

// Switches equipment meshes by the option bits: 0x10 stands for slot 28, 0x20 for 14, 0x40 for 7
// and 0x80 for 8. Zero turns those four off and slots 1 to 4 on. The items themselves stay in
// their slots, so a mesh can be put back later. For 0x60 with slot 14 filled, slots 1 to 4 go off,
// 7 and 14 on, 8 and 28 off.
void ApplyCostumeOptions(NetEntityClass2* entity, uint32_t bits) {
    auto put = [entity](int slot, bool on) {
        // An empty slot is skipped. The item goes in the second argument to put its mesh on and in
        // the third to take it off.
        NuvorItem* item = entity->GetEquippedItem(slot);
        if (!item) return;
        CEquipManager::ApplyEquipMeshOnActor(entity, on ? item : nullptr, on ? nullptr : item, slot);
    };
    if (bits == 0) {
        for (int slot : {7, 8, 14, 28}) put(slot, false);
        for (int slot : {1, 2, 3, 4}) put(slot, true);
        return;
    }
    // With bits set, slots 1 to 4 are touched only when slot 14 holds an item; without one they
    // keep their present look, even if 0x20 is set.
    if (entity->GetEquippedItem(14)) {
        put(3, false);
        put(4, false);
        put(1, (bits & 0x20) == 0);
        put(2, (bits & 0x20) == 0);
    }
    put(7, (bits & 0x40) != 0);
    put(8, (bits & 0x80) != 0);
    put(14, (bits & 0x20) != 0);
    put(28, (bits & 0x10) != 0);
}

int Unflat_CharOption(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kCharOptionOpcode, kCharOptionSize)) return 1;
    if (!g_pPlayerEntity) return 0;
    if (body.U8(0) != 0) {
        Post(Text(5620), 12);
        return 0;
    }
    const uint32_t bits = body.U32(1);
    // The whole word is stored, but the window learns only whether any bit is set: 0x40 arrives
    // there as 1. A refused answer has returned above and changes none of this.
    g_pPlayerEntity->SetCharacterOptions(bits);
    ApplyCostumeOptions(g_pPlayerEntity, bits);
    screens::Deliver(screens::kCharacterWindow, character::kCostumeView, int(bits != 0));
    Post(Text(5619), 12);
    return 0;
}

int Unflat_CharOptionBroadcast(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kCharOptionBroadcastOpcode, kBroadcastSize)) return 1;
    CPlayer* player = FindPlayer(body.U32(0));
    if (!player) {
        char text[80];
        std::snprintf(text, sizeof(text), "CharOptionBroadCast Player Not Found! -> %d", int(body.U32(0)));
        SendBugReport(1818, "[CharOptionBroadCast]", text);
        return 0;
    }
    // The options are kept even for a player without a slot manager; only the mesh change depends
    // on one.
    player->SetCharacterOptions(body.U32(4));
    if (player->GetItemSlotManager()) ApplyCostumeOptions(player, body.U32(4));
    return 0;
}

// The answer to the riding request: the pending flags go whatever the code; an answer the slot
// manager does not handle forgets the riding source and shows its item error.
int Unflat_RidingAnswer(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kRidingOpcode, kRidingAnswerSize)) return 1;
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return 0;
    // Both flags go down before the code is looked at, so a refusal does not leave a request
    // pending.
    slots->request.requestPending = 0;
    slots->ridingRequestPending = 0;
    const int code = body.U8(0);
    if (slots->RidingAnswer(code, body.U8(5))) return 0;
    slots->SetRidingSourceId(NuvorID2());
    if (code != 0 && code != 92) NuvorItemManager::ShowError(code);
    return 0;
}

// The state at byte 12 drives the mount: 1 starts the summoning and creates the riding item, 2
// puts the player on the vehicle, 0 takes it away. States 0 and 2 need a riding item of the type
// given at 8, while state 1 expects none yet.
int Unflat_VehicleState(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kVehicleStateOpcode, kVehicleSize)) return 1;
    if (!g_pPlayerEntity) return 0;
    const EntityKey key = KeyAt(body, 0);
    const uint32_t itemType = body.U32(8);
    const uint8_t state = body.U8(12);
    NuvorItemSlotManager* localSlots = g_pPlayerEntity->GetItemSlotManager();
    const bool local = key.id == g_pPlayerEntity->GetId() && localSlots;
    // Runs before the entity lookup, so the local player's flags go down even if that fails. State
    // 1 raises ridingRequestPending again, so this block must stay ahead of the switch.
    if (local) {
        localSlots->request.requestPending = 0;
        localSlots->ridingRequestPending = 0;
        if (g_pPlayerEntity->mountedFlag) {
            g_pPlayerEntity->mountedFlag = 0;
            // Only a player still in 0x60007 is moved, so a different state entered meanwhile is
            // not overwritten.
            if (g_pPlayerEntity->GetState() == 0x60007) g_pPlayerEntity->SetNextState(0x60001);
        }
    }
    auto* player = dynamic_cast<CPlayer*>(Find(key));
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    if (!slots) return 0;
    const bool isLocal = player == g_pPlayerEntity;
    // The local player's inventory item the mount came from carries the mount's state too.
    auto setSourceState = [&](uint32_t use) {
        if (!isLocal) return;
        if (NuvorItem* source = slots->FindItem(slots->GetRidingSourceId())) source->SetUseState(use);
    };
    NuvorItem* riding = slots->GetRidingItem();
    // The skill-state window's first timed bar runs for the mount's summoning time.
    auto showSummoning = [&](const NuvorItem* mount) {
        // A mount without a script starts no bar. The integer division drops the remainder: an
        // attribute of 3500 delivers 3.
        const CItemScript* script = mount ? mount->GetScript() : nullptr;
        if (script) screens::Deliver(screens::kSkillStateWindow, pvpaction::kSummoningStarted, script->GetAttribute(34) / 1000);
    };
    auto dropSummoning = [] { screens::TellWindow(screens::kSkillStateWindow, pvpaction::kSummoningEnded); };
    switch (state) {
        case 0:
            if (!riding) {
                VehicleError("invalid vehicle item error!");
            } else if (riding->GetId().type != itemType) {
                VehicleError("invalide vehicle item type deactive!");
            } else {
                // The source item is found through the riding source id, and RemoveVehicle takes
                // the riding item, so both steps come before SetRidingItem(0) and the reset of
                // that id.
                setSourceState(0);
                if (player->GetVehicleInstance()) player->RemoveVehicle(riding);
                else player->StartCatalogEffect(8, 75);
                slots->SetRidingItem(0);
                player->SetNextState(0x60006);
                slots->SetRidingSourceId(NuvorID2());
            }
            break;
        case 1:
            if (isLocal) {
                slots->ridingRequestPending = 1;
                setSourceState(1);
            }
            if (riding) {
                if (isLocal) showSummoning(riding);
                VehicleError("invalid vehicle item state!");
                break;
            }
            slots->SetRidingItem(itemType);
            // The result of SetRidingItem shows only in the riding item: null here means that none
            // was created for this type.
            if (NuvorItem* created = slots->GetRidingItem()) {
                if (isLocal) showSummoning(created);
                created->SetUseState(1);
                player->SetNextState(0x12000B);
            } else {
                VehicleError("vehicle item create failed!");
            }
            break;
        case 2:
            if (!riding) {
                VehicleError("vehicle item is deactivated!");
                break;
            }
            if (riding->GetId().type != itemType) {
                VehicleError("invalide vehicle item type!");
                break;
            }
            // Expects the use state 1 that the summoning step gave the item.
            if (riding->GetUseState() != 1) VehicleError("Invalid Item State!");
            riding->SetUseState(2);
            setSourceState(2);
            if (isLocal) dropSummoning();
            // A player still loading gets its vehicle once its actor is there.
            if (player->HasLoadedActor()) player->EquipVehicle(itemType);
            else player->vehiclePending = 1;
            // Set on both paths, so a player whose vehicle is still pending takes this state too.
            player->SetNextState(0x60014);
            break;
        default:
            VehicleError("Non Vehicle State!");
            break;
    }
    return 0;
}

namespace {

// Sitting down and standing up: the local player's stand flag follows, then the state.
int SitOrStand(CProtocolData* packet, uint32_t opcode, bool sit) {
    MessageBody body(packet);
    if (PvPActionShort(body, opcode, kKeySize)) return 1;
    auto* player = dynamic_cast<CPlayer*>(Find(KeyAt(body, 0)));
    if (!player) return 0;
    if (player->IsLocalPlayer()) player->netState.standFlag = sit ? 0 : 1;
    const uint32_t state = player->GetState();
    // The upper half of the state word names the group: 0xD0001 and 0xD0003 both shift to 0xD. A
    // sit notice for a sitting player requests nothing, and a stand notice requests 0xD0003 only
    // from a sitting state that is not already 0xD0003, so repeated notices do not restart the
    // change.
    const bool sitting = (state >> 16) == 0xD;
    if (sit && !sitting) RequestState(player, 0xD0001);
    if (!sit && sitting && state != 0xD0003) RequestState(player, 0xD0003);
    return 0;
}

}  // namespace

int Unflat_SitNotice(CProtocolData* packet) { return SitOrStand(packet, kSitNoticeOpcode, true); }
int Unflat_StandNotice(CProtocolData* packet) { return SitOrStand(packet, kStandNoticeOpcode, false); }

int Unflat_SocialActionNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kSocialActionNoticeOpcode, kSocialSize)) return 1;
    auto* player = dynamic_cast<CPlayer*>(Find(KeyAt(body, 0)));
    // RequestSocialAni has to accept the number at 16 before the state is requested; on a refusal
    // the player keeps its state.
    if (player && player->RequestSocialAni(body.I32(16))) RequestState(player, 0x70001);
    return 0;
}

int Unflat_StateFlags(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kStateFlagsOpcode, kFlagsSize)) return 1;
    CPlayer* player = FindPlayer(body.U32(4));
    if (!player) return 0;
    // Kept before the overwrite because the closing branch needs the old bit 0: going from 1 to 0
    // closes the window and posts its text, while 0 to 0 does nothing. The opening branch does not
    // look at the old value.
    const uint32_t before = player->conditionWord;
    const uint8_t flags = body.U8(8);
    player->conditionWord = flags;
    // Effects, window and texts are for a local player with 0x8000 or 0x0800 in the type word; for
    // others only conditionWord changes.
    if (player->IsLocalPlayer() && (player->GetTypeWord() & 0x8800) != 0) {
        if (flags & 0x1) {
            player->StartCatalogEffect(5, 120);
            if (ContentOn(198))
                screens::OpenWindow(screens::kAssassinKillPointWindow);
            Post(Text(400020), 6);
        } else if (before & 0x1) {
            player->StartCatalogEffect(5, 121);
            screens::CloseWindow(screens::kAssassinKillPointWindow);
            Post(Text(400019), 6);
        }
    }
    return 0;
}

int Unflat_GuildMarkState(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kGuildMarkStateOpcode, kGuildStateSize)) return 1;
    EntityObjectClass* entity = Find(KeyAt(body, 0));
    // A statue keeps no guild state: any value but 4096 leaves it without an owner.
    if (auto* statue = dynamic_cast<CNuvorStatue*>(entity)) {
        if (body.U32(8) != 4096) statue->SetOwnerGuild(0);
        return 0;
    }
    auto* player = dynamic_cast<CPlayer*>(entity);
    if (!player) return 0;
    player->netState.guildState = body.U32(8);
    // 4096 is the one value that leaves the guild data alone. Another value clears owner guild and
    // guild id and replaces the title, while guildState holds the received number either way.
    if (body.U32(8) != 4096) {
        player->ownerGuild = 0;
        player->SetGuildId(0);
        player->title = Text(400030);
    }
    return 0;
}

int Unflat_EntityStateBytes(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kEntityStateBytesOpcode, kStateBytesSize)) return 1;
    auto* player = dynamic_cast<CPlayer*>(Find(KeyAt(body, 0)));
    if (!player) return 0;
    PlayerNetState& state = player->netState;
    // The old pair has to move before it is overwritten: with (1, 2) stored, a message of (3, 4)
    // leaves (1, 2) as previous and (3, 4) as current. The time of the change is in seconds with a
    // fraction, 1500 ticks giving 1.5.
    state.previousStateValues[0] = state.stateValues[0];
    state.previousStateValues[1] = state.stateValues[1];
    state.stateValues[0] = body.U8(12);
    state.stateValues[1] = body.U8(13);
    state.stateValuesChanged = plat::TickCount() / 1000.0;
    return 0;
}

int Unflat_EntityMark(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kEntityMarkOpcode, kMarkSize)) return 1;
    if (CPlayer* player = FindPlayer(body.U32(0))) {
        player->netState.mark = body.U8(4);
        player->netState.markValue = body.U8(5);
    }
    return 0;
}

int Unflat_AuraGrade(CProtocolData* packet) {
    MessageBody body(packet);
    if (PvPActionShort(body, kAuraGradeOpcode, kAuraSize)) return 1;
    const EntityKey key = KeyAt(body, 0);
    // The entity and the party row are updated separately, so a member whose entity is not found
    // still gets the grade. FindMember goes by id alone, which is why the full key is compared
    // afterwards.
    if (auto* entity = dynamic_cast<CBiotic*>(Find(key))) entity->SetAuraGrade(body.U8(8));
    // The party row of that character shows the grade too.
    if (CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr)
        if (CPartyMember* member = party->FindMember(key.id); member && member->key == key) member->auraGrade = body.U8(8);
    return 0;
}

namespace {

int NameNotice(CProtocolData* packet, uint32_t opcode, int text) {
    MessageBody body(packet);
    if (PvPActionShort(body, opcode, kNameSize)) return 1;
    // The name goes in front of the text, so the text has to read on from it.
    Post(body.Text(0, kNameSize) + Text(text), 12);
    return 0;
}

}  // namespace

int Unflat_NameNotice(CProtocolData* packet) { return NameNotice(packet, kNameNoticeOpcode, 7564); }
int Unflat_NameNotice2(CProtocolData* packet) { return NameNotice(packet, kNameNotice2Opcode, 7565); }

// A null packer marks a kind that is only received, a null unpacker one that is only sent.
// Requests such as kRidingOpcode get their answer under the same opcode, while sitting, standing
// and social actions ask with one opcode and are announced with another. The registration results
// are not looked at, so an opcode already taken goes unnoticed here.
void RegisterPvPActionProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kKillListOpcode, Flat_Bytes1, Unflat_KillList, kProtoFlagLink0);
    RegisterProtocolKind(core, kKillList2Opcode, Flat_Bytes1, Unflat_KillList2, kProtoFlagLink0);
    RegisterProtocolKind(core, kPkStateOpcode, nullptr, Unflat_PkState, kProtoFlagLink0);
    RegisterProtocolKind(core, kKillListNearOpcode, nullptr, Unflat_KillListNear, kProtoFlagLink0);
    RegisterProtocolKind(core, kReleaseMurdererOpcode, Flat_Bytes10, Unflat_ReleaseMurderer, kProtoFlagLink0);
    RegisterProtocolKind(core, kPairAuraOpcode, Flat_Bytes17, Unflat_PairAura, kProtoFlagLink0);
    RegisterProtocolKind(core, kCharOptionOpcode, Flat_Bytes4, Unflat_CharOption, kProtoFlagLink0);
    RegisterProtocolKind(core, kCharOptionBroadcastOpcode, nullptr, Unflat_CharOptionBroadcast, kProtoFlagLink0);
    RegisterProtocolKind(core, kRidingOpcode, Flat_Bytes23, Unflat_RidingAnswer, kProtoFlagLink0);
    RegisterProtocolKind(core, kVehicleStateOpcode, nullptr, Unflat_VehicleState, kProtoFlagLink0);
    RegisterProtocolKind(core, kSitOpcode, Flat_Empty, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kSitNoticeOpcode, nullptr, Unflat_SitNotice, kProtoFlagLink0);
    RegisterProtocolKind(core, kStandOpcode, Flat_Empty, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kStandNoticeOpcode, nullptr, Unflat_StandNotice, kProtoFlagLink0);
    RegisterProtocolKind(core, kSocialActionOpcode, Flat_Bytes12, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kSocialActionNoticeOpcode, nullptr, Unflat_SocialActionNotice, kProtoFlagLink0);
    RegisterProtocolKind(core, kStateFlagsOpcode, nullptr, Unflat_StateFlags, kProtoFlagLink0);
    RegisterProtocolKind(core, kGuildMarkStateOpcode, nullptr, Unflat_GuildMarkState, kProtoFlagLink0);
    RegisterProtocolKind(core, kEntityStateBytesOpcode, nullptr, Unflat_EntityStateBytes, kProtoFlagLink0);
    RegisterProtocolKind(core, kEntityMarkOpcode, nullptr, Unflat_EntityMark, kProtoFlagLink0);
    RegisterProtocolKind(core, kAuraGradeOpcode, nullptr, Unflat_AuraGrade, kProtoFlagLink0);
    RegisterProtocolKind(core, kNameNoticeOpcode, nullptr, Unflat_NameNotice, kProtoFlagLink0);
    RegisterProtocolKind(core, kNameNotice2Opcode, nullptr, Unflat_NameNotice2, kProtoFlagLink0);
}

int SendSocialAction(const EntityKey& target, uint32_t animation) {
    // Target type, target id and animation make 3 * 4 = 12 bytes, in line with the Flat_Bytes12
    // packer of this opcode, so a further field needs another packer. Nothing changes locally
    // here; Unflat_SocialActionNotice requests the state when the notice arrives.
    return worldmsg::Request().U32(target.type).U32(target.id).U32(animation).Send(kSocialActionOpcode);
}
