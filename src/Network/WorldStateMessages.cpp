/*
 * Applies the server's answers about map memos, teleports, PvP state and the battlefield, and
 * sends the memo requests. Each handler returns 1 for a body that is too short and 0 otherwise,
 * even when the message changes nothing. Memo results go to the world map window, with the list
 * itself kept in the shared MemoListBoard until the next one replaces it. Battlefield messages
 * mostly pass to PvPBattlefieldState, and teleports act directly on the entity in the scene.
 * MapMemo turns a memo into its fixed byte block and back.
 */
#include "Network/WorldStateMessages.h"

#include "Actor/SceneGraph.h"
#include "Actor/SceneServices.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindManager.h"
#include "platform/Clock.h"
#include "utility/LittleEndian.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace worldmsg;

namespace {

// The lengths demanded before any field is read. The memo list's 587 is a result byte, a count
// byte and 15 records of 39 bytes.
constexpr int32_t kResultSize = 1, kMemoListSize = 587, kEntityTeleportSize = 20, kPvPStateSize = 9;
constexpr int32_t kHonorStatusSize = 14, kEnterSize = 2, kScoreSize = 45, kTimerSize = 25, kQuerySize = 4;
constexpr int32_t kInfoSize = 60, kTeamSize = 5, kStaySize = 1, kEntryStateSize = 3;
constexpr int kMaxMemos = 15;
constexpr int kEntranceWindow = screens::kBattlefieldEntranceWindow, kMallWindow = screens::kHonorMallWindow;
constexpr int kMap = screens::kWorldMapWindow;

// True means too short; the handlers then return 1 without touching any state.
bool WorldStateShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "World State Error");
}

}  // namespace

MemoListBoard& GetMemoListBoard() {
    static MemoListBoard board;
    return board;
}

int Unflat_MemoAdd(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kMemoAddOpcode, kResultSize)) return 1;
    // Success needs only the signal, while a refusal carries its code along so that the map can
    // tell the reasons apart.
    if (body.U8(0) == 0) screens::TellWindow(kMap, worldstate::kMemoAdded);
    else screens::Deliver(kMap, worldstate::kMemoAddRefused, body.U8(0));
    return 0;
}

int Unflat_MemoDelete(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kMemoDeleteOpcode, kResultSize)) return 1;
    screens::TellWindow(kMap, body.U8(0) == 0 ? worldstate::kMemoDeleted : worldstate::kMemoDeleteRefused);
    return 0;
}

int Unflat_MemoList(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kMemoListOpcode, kMemoListSize)) return 1;
    // A refused list leaves the board's earlier records in place.
    if (body.U8(0) != 0) {
        screens::TellWindow(kMap, worldstate::kMemoListRefused);
        return 0;
    }
    // The body has room for 15 records whatever the count says.
    MemoListBoard& board = GetMemoListBoard();
    board.count = body.U8(1) > kMaxMemos ? kMaxMemos : body.U8(1);
    // Copies everything behind the result and count bytes, so the records outlive the packet. This
    // has to be done before the map is told to read them.
    board.records.assign(body.Bytes(2), body.Bytes(0) + body.Size());
    screens::TellWindow(kMap, worldstate::kMemoList);
    return 0;
}

int Unflat_MemoChange(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kMemoChangeOpcode, kResultSize)) return 1;
    if (body.U8(0) == 0) screens::TellWindow(kMap, worldstate::kMemoChanged);
    else screens::Deliver(kMap, worldstate::kMemoChangeRefused, body.U8(0));
    return 0;
}

// The body is the entity's key in bytes 0 to 7 and three floats from 8 to 19. An entity that is
// not in the scene, or a position that is refused, ends the message without a move.
int Unflat_EntityTeleport(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kEntityTeleportOpcode, kEntityTeleportSize)) return 1;
    NetEntityClass2* entity = FindNet(KeyAt(body, 0));
    if (!entity) return 0;
    const Vector3 to = VecAt(body, 8);
    if (BadPosition(kEntityTeleportOpcode, to)) return 0;
    if (entity->IsLocalPlayer()) {
        // Clears the pending request before the move, so the player is not left waiting for an
        // answer after he has been placed.
        if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
            circumstances->requestPending = 0;
        // The local player gets the server's position as sent; the ground snapping below is done
        // for other entities only.
        g_pPlayerEntity->TeleportLocal(to);
        // A running path-finder test learns that the player was moved.
        PathFindManager* paths = PathFindManager::GetInstance();
        if (paths && paths->GetMachine()) {
            NamedEvent event("UserTeleport");
            paths->GetMachine()->OnEvent(PathFinder::kEventFromTeleport, event);
        }
        // Arriving in the auto-check room opens its statement.
        if (ContentOn(196))
            screens::TellWindow(screens::kAutoCheckSystemWindow, worldstate::kTeleported);
        return 0;
    }
    const Vector3 at = Grounded(entity->key, to);
    // Target and position get the same grounded point. With the position alone changed, the entity
    // would keep its earlier move target.
    entity->SetMoveTarget(at.x, at.y, at.z, 0, 1);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(entity, at.x, at.y, at.z);
    return 0;
}

// The player's id is at 4 and the state at 8. A player who is not found, or has no PvP system, is
// skipped.
int Unflat_PvPState(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kPvPStateOpcode, kPvPStateSize)) return 1;
    CPlayer* player = FindPlayer(body.U32(4));
    CClientPvPSystem* pvp = player ? player->GetPvP() : nullptr;
    if (!pvp) return 0;
    switch (body.U8(8)) {
        // State 3 sets the count to 1000 and gives the timer 0x0FFFFFFF, over 268 million, so in
        // practice it does not run out.
        case 3:
            pvp->countA = 1000;
            pvp->timer.Set(3, 0x0FFFFFFF);
            break;
        // Changes the state but keeps the time left: with 40 seconds remaining the timer becomes
        // state 2 with 40 seconds. The count is not touched.
        case 2: pvp->timer.Set(2, pvp->timer.GetRemainingSeconds()); break;
        // Every value other than 2 and 3 lands here and clears both the count and the timer.
        default:
            pvp->countA = 0;
            pvp->timer.Set(1, 0);
            break;
    }
    return 0;
}

int Unflat_HonorStatus(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kHonorStatusOpcode, kHonorStatusSize)) return 1;
    if (!g_pPlayerEntity || !g_pPlayerEntity->GetPvP()) return 0;
    // Passes the body at its received size, so the window also gets any bytes beyond the 14 that
    // were checked.
    screens::Deliver(screens::kHonorWindow, worldstate::kHonorStatus, body.Bytes(0), size_t(body.Size()));
    return 0;
}

int Unflat_BattlefieldEnter(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kBattlefieldEnterOpcode, kEnterSize)) return 1;
    // Told before the result is looked at, so the entrance window learns of a refusal as well as
    // an acceptance.
    screens::TellWindow(kEntranceWindow, worldstate::kEntryAnswered);
    const uint8_t result = body.U8(0);
    if (result != 0) {
        int text = 0;
        // Codes without a case leave the text at 0 and are dropped without a chat line.
        switch (result) {
            case 2: text = 1950021; break;
            case 3: text = 1950022; break;
            case 4: text = 1950019; break;
            case 13: text = 1950020; break;
            case 16: text = 1950023; break;
            default: break;
        }
        if (text) Post(Text(text), 6);
        return 0;
    }
    // ToggleWindow would open a closed window, so each is toggled only after it is found open.
    if (screens::IsWindowOpen(kEntranceWindow)) screens::ToggleWindow(kEntranceWindow);
    if (screens::IsWindowOpen(kMallWindow)) screens::ToggleWindow(kMallWindow);
    // The team in byte 1 is used only on success, though both bytes are demanded for a refusal
    // too.
    PvPBattlefieldState::OnTeamAssigned(body.U8(1));
    return 0;
}

int Unflat_BattlefieldScore(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kBattlefieldScoreOpcode, kScoreSize)) return 1;
    // Four counters, a 21-byte name, a fifth counter.
    char name[22] = {};
    // The buffer is one byte longer than the field and zeroed, so a name using all 21 bytes still
    // ends in a terminator. The name covers bytes 16 to 36, which puts the fifth counter at 37.
    std::memcpy(name, body.Bytes(16), 21);
    PvPBattlefieldState::OnStatus(body.I32(0), body.I32(4), body.I32(8), body.I32(12), name, body.I32(37));
    return 0;
}

int Unflat_BattlefieldTimer(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kBattlefieldTimerOpcode, kTimerSize)) return 1;
    // OnResult gets a bare pointer without a length, so the size check above is what vouches for
    // the bytes behind it.
    PvPBattlefieldState::OnResult(body.Bytes(0));
    return 0;
}

int Unflat_BattlefieldQuery(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kBattlefieldQueryOpcode, kQuerySize)) return 1;
    PvPBattlefieldState::OnScheduleChanged(body.I32(0));
    return 0;
}

int Unflat_BattlefieldInfo(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kBattlefieldInfoOpcode, kInfoSize)) return 1;
    PvPBattlefieldState::OnSchedule(body.Bytes(0));
    return 0;
}

int Unflat_BattlefieldTeam(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kBattlefieldTeamOpcode, kTeamSize)) return 1;
    // The player's id comes first and his team in byte 4, five bytes in all.
    PvPBattlefieldState::OnPlayerTeam(body.U32(0), body.U8(4));
    return 0;
}

int Unflat_BattlefieldEntryState(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kBattlefieldEntryStateOpcode, kEntryStateSize)) return 1;
    screens::Deliver(kEntranceWindow, worldstate::kEntryStates, body.Bytes(0), size_t(body.Size()));
    return 0;
}

int Unflat_BattlefieldStay(CProtocolData* packet) {
    MessageBody body(packet);
    if (WorldStateShort(body, kBattlefieldStayOpcode, kStaySize)) return 1;
    // Only 0 posts a line; other values pass without a sign to the player.
    if (body.U8(0) == 0) Post(Text(1950018), 6);
    return 0;
}

// The pack handlers fix how much of a request goes out: 39 bytes for adding or changing a memo, 8
// for deleting one and 4 for asking for the list. Kinds with a null pack handler are only received
// here. The result acknowledgement has no handler of its own and uses the shared Unflat_Skip1.
void RegisterWorldStateProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kMemoAddOpcode, Flat_Bytes39, Unflat_MemoAdd, kProtoFlagLink0);
    RegisterProtocolKind(core, kMemoDeleteOpcode, Flat_Bytes8, Unflat_MemoDelete, kProtoFlagLink0);
    RegisterProtocolKind(core, kMemoListOpcode, Flat_Bytes4, Unflat_MemoList, kProtoFlagLink0);
    RegisterProtocolKind(core, kMemoChangeOpcode, Flat_Bytes39, Unflat_MemoChange, kProtoFlagLink0);
    RegisterProtocolKind(core, kEntityTeleportOpcode, nullptr, Unflat_EntityTeleport, kProtoFlagLink0);
    RegisterProtocolKind(core, kPvPStateOpcode, nullptr, Unflat_PvPState, kProtoFlagLink0);
    RegisterProtocolKind(core, kHonorStatusOpcode, Flat_Bytes1, Unflat_HonorStatus, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldEnterOpcode, Flat_Bytes10, Unflat_BattlefieldEnter, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldScoreOpcode, nullptr, Unflat_BattlefieldScore, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldResultAckOpcode, Flat_Bytes1, Unflat_Skip1, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldTimerOpcode, nullptr, Unflat_BattlefieldTimer, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldQueryOpcode, nullptr, Unflat_BattlefieldQuery, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldInfoOpcode, Flat_Bytes1, Unflat_BattlefieldInfo, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldTeamOpcode, Flat_Bytes4, Unflat_BattlefieldTeam, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldStayOpcode, Flat_Bytes1, Unflat_BattlefieldStay, kProtoFlagLink0);
    RegisterProtocolKind(core, kBattlefieldEntryStateOpcode, Flat_Bytes1, Unflat_BattlefieldEntryState,
                         kProtoFlagLink0);
}

// Reads x, y and the map number from the first 8 bytes and the text behind them. The caller must
// supply a full block, as no length is passed in.
MapMemo MapMemo::FromBytes(const uint8_t* b) {
    MapMemo memo;
    memo.x = le::U16(b);
    memo.y = le::U16(b + 2);
    memo.map = le::I32(b + 4);
    const char* text = reinterpret_cast<const char*>(b + 8);
    // The search for the terminator stops at the field's end, so text without one does not run
    // into the next record.
    memo.text.assign(text, strnlen(text, kTextSize));
    // Text that fills the whole field loses its last character, which keeps a place for the
    // terminator.
    if (memo.text.size() > size_t(kTextSize - 1)) memo.text.resize(size_t(kTextSize - 1));
    return memo;
}

// The block is cleared first, so the unused text bytes go out as zeros and not as leftover stack
// memory.
void MapMemo::ToBytes(uint8_t* out) const {
    std::memset(out, 0, kSize);
    out[0] = uint8_t(x);
    // Low byte first, as FromBytes reads it: an x of 0x0123 becomes 0x23, 0x01.
    out[1] = uint8_t(uint16_t(x) >> 8);
    out[2] = uint8_t(y);
    out[3] = uint8_t(uint16_t(y) >> 8);
    le::PutU32(out + 4, uint32_t(map));
    // Longer text is cut at kMaxTextLength without notice; shorter text is followed by the zeros
    // set above.
    std::memcpy(out + 8, text.data(), std::min(text.size(), size_t(kMaxTextLength)));
}

namespace {

// Add, delete and change all build the full block, and the opcode's pack handler decides how much
// of it is sent. The block can live on the stack because Request copies it.
int SendMemoBlock(uint32_t opcode, const MapMemo& memo) {
    uint8_t block[MapMemo::kSize];
    memo.ToBytes(block);
    return worldmsg::Request().Bytes(block, sizeof block).Send(opcode);
}

}  // namespace

int SendMemoAdd(const MapMemo& memo) { return SendMemoBlock(kMemoAddOpcode, memo); }
// The delete's packer sends the block's first 8 bytes.
int SendMemoDelete(const MapMemo& memo) { return SendMemoBlock(kMemoDeleteOpcode, memo); }
int SendMemoChange(const MapMemo& memo) { return SendMemoBlock(kMemoChangeOpcode, memo); }

// Asks for the memos by the player's id. The answer comes back under the same opcode to
// Unflat_MemoList, which fills the board.
int SendMemoListRequest(uint32_t playerId) {
    return worldmsg::Request().U32(playerId).Send(kMemoListOpcode);
}
