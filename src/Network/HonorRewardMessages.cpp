/*
 * Reads the answers about honor rankings, rewards, robbers and battlefield items and passes them
 * on to windows or game state. A typical reader checks the body's size, then its result field,
 * stores the values on the one shared HonorRewardBoard and tells a window by a change number. The
 * board must be filled before the window is told, since the number carries no data. The robber and
 * mall answers skip the board and deliver their raw body. Readers return 0 whether the answer was
 * used or dropped.
 */
#include "Network/HonorRewardMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Network/MercenaryRecords.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "effectengine/CommandEffects.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

namespace {

using worldmsg::LocalSlots;
using worldmsg::Post;
using worldmsg::Text;

// The 5 bytes ahead of the rows are the u8 result and the i32 total. These sizes are minimums that
// cover the fixed offsets the readers use, so an offset that moves needs its size checked as well.
constexpr int32_t kRankingSize = 5 + kKillRankingRows * KillRankEntry::kSize;
constexpr int32_t kItemDecideSize = 21;
constexpr int32_t kRewardListSize = 2112;
constexpr int32_t kDecideListSize = 3673;
constexpr int32_t kConfirmSize = 9;
constexpr int32_t kNoticeSize = 8;
constexpr int32_t kRobberInfoSize = 196;
constexpr int32_t kRobberDetailSize = 379;
constexpr int32_t kRewardItemSize = 4 + int32_t(QR_ITEM::kSize);
constexpr int32_t kMallBuySize = 76;

// True means the body is too short and the reader must leave before it touches any offset.
bool HonorRewardShort(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Honor Reward Error");
}

using worldmsg::Whole;
using namespace honorreward;


constexpr int kRewardListItems = 30;
constexpr int kDecideListItems = 60;

// The item records of a list answer: the count is bounded by the records the body holds; records
// that cannot be read end the list.
int ReadRecords(const MessageBody& body, int32_t at, int capacity, int32_t count, QR_ITEM* out) {
    if (count < 0) count = 0;
    if (count > capacity) count = capacity;
    for (int i = 0; i < count; ++i) {
        const int32_t offset = at + i * int32_t(QR_ITEM::kSize);
        if (offset + int32_t(QR_ITEM::kSize) > body.Size() || !QR_ITEM::Read(body.Bytes(offset), QR_ITEM::kSize, out[i]))
            return i;
    }
    return count;
}

// Both robber answers share this path and differ in opcode, minimum size and change number. The
// window gets the whole body, including whatever lies beyond the minimum. Nothing is delivered
// while content 184 is off or before the local player exists.
int RobberAnswer(CProtocolData* packet, uint32_t opcode, int32_t size, bool victim) {
    MessageBody body(packet);
    if (HonorRewardShort(body, opcode, size)) return 0;
    if (!worldmsg::ContentOn(184) || !g_pPlayerEntity) return 0;
    screens::Deliver(screens::kRobberWindow, victim ? kRobbedResult : kStealResult, body.Bytes(0), size_t(body.Size()));
    return 0;
}

// A list's item records and money words, kept for the window told.
void KeepRecords(const QR_ITEM* records, int count, uint32_t low, uint32_t high) {
    HonorRewardBoard& board = GetHonorRewardBoard();
    board.records.assign(records, records + count);
    board.low = low;
    board.high = high;
}

}  // namespace

int Unflat_HonorKillRanking(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kHonorKillRankingOpcode, kRankingSize)) return 0;
    if (body.U8(0) != 0) {
        // Refused: the rows stay as they were, and the ranking is asked for again at the next opening.
        screens::TellWindow(screens::kHonorRankingWindow, kKillRankingRefused);
        return 0;
    }
    HonorRewardBoard& board = GetHonorRewardBoard();
    // Copies from the first row to the end of the body, so rows can hold more bytes than the
    // minimum number of entries.
    board.rows.assign(body.Bytes(5), body.Bytes(0) + body.Size());
    board.total = body.I32(1);
    screens::TellWindow(screens::kHonorRankingWindow, kKillRanking);
    return 0;
}

// The body is the bare item record without a result byte, and its first u32 is the item type. The
// chat line, effect and sound come before the record is parsed, so they appear even when it cannot
// be read; the board and the window then stay as they were.
int Unflat_HonorItemReceived(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kHonorItemReceivedOpcode, int32_t(QR_ITEM::kSize))) return 0;
    Post(Text(2006030), 12);
    // The honor battlefield's drop types are the gold items, with their own effect and sound.
    if (CPlayer* player = g_pPlayerEntity) {
        const CItemScriptManager* scripts = GetItemScriptManager();
        // Without the script manager the drop counts as ordinary and gets effect 213.
        const bool gold = scripts && scripts->GetHonorDrops().IsHonorDropType(int(body.U32(0))) != 0;
        StartEffectOn(player, FindCatalogEffect(16, gold ? 214 : 213));
        worldmsg::PlaySound(gold ? "honor\\honor_goldItem.wav" : "honor\\honor_getItem.wav");
    }
    QR_ITEM record;
    if (!QR_ITEM::Read(body.Bytes(0), QR_ITEM::kSize, record)) return 0;
    GetHonorRewardBoard().item = record;
    screens::TellWindow(screens::kHonorRewardWindow, kItemReceived);
    return 0;
}

// After the result byte come the item's present type and id at 1 and 5, the new type and id at 11
// and 15, then inventory and slot at 19 and 20. Bytes 9 and 10 are not read. The braces fill
// Decided in its declared order, so reordering that struct would mix the identities up.
int Unflat_HonorItemDecide(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kHonorItemDecideOpcode, kItemDecideSize)) return 0;
    if (body.U8(0) != 0) return 0;
    // The decided item leaves the reward page, which hands it to the bag (ReceiveDecidedHonorItem).
    GetHonorRewardBoard().decided = {body.U32(1), body.U32(5), body.U32(11), body.U32(15), body.U8(19), body.U8(20)};
    screens::TellWindow(screens::kHonorRewardWindow, kItemDecided);
    return 0;
}

// Layout: u8 result, i32 count at 1, the owner's id at 5, the two money words at 9 and 13, records
// from 17.
int Unflat_HonorRewardList(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kHonorRewardListOpcode, kRewardListSize)) return 0;
    if (body.U8(0) != 0) return 0;
    QR_ITEM records[kRewardListItems];
    const int count = ReadRecords(body, 17, kRewardListItems, body.I32(1), records);
    KeepRecords(records, count, body.U32(9), body.U32(13));
    // The owner's id picks the window; without a local player the list counts as someone else's.
    if (g_pPlayerEntity && body.U32(5) == g_pPlayerEntity->GetId())
        screens::TellWindow(screens::kHonorRewardWindow, kOwnRewardList);
    else
        screens::TellWindow(screens::kHonorWinRewardWindow, kOthersRewardList);
    return 0;
}

// Has no owner id, so money and records start four bytes earlier than in the reward list: 5, 9 and
// 13.
int Unflat_HonorRewardDecideList(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kHonorRewardDecideListOpcode, kDecideListSize)) return 0;
    if (body.U8(0) != 0) return 0;
    // Checked before the board is written, so a list arriving without its window leaves the stored
    // records and money alone.
    if (!screens::WindowExists(screens::kHonorRewardWindow)) return 0;
    QR_ITEM records[kDecideListItems];
    const int count = ReadRecords(body, 13, kDecideListItems, body.I32(1), records);
    KeepRecords(records, count, body.U32(5), body.U32(9));
    screens::TellWindow(screens::kHonorRewardWindow, kDecideList);
    return 0;
}

int Unflat_HonorRewardConfirm(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kHonorRewardConfirmOpcode, kConfirmSize)) return 0;
    // Any answer frees the take-money button; only a good one empties the money.
    if (body.U8(0) != 0) {
        screens::TellWindow(screens::kHonorRewardWindow, kMoneyTakeRefused);
        return 0;
    }
    GetHonorRewardBoard().low = body.U32(1);
    GetHonorRewardBoard().high = body.U32(5);
    screens::TellWindow(screens::kHonorRewardWindow, kMoneyTaken);
    return 0;
}

// This body has no result byte, so the money words start at 0.
int Unflat_HonorRewardNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kHonorRewardNoticeOpcode, kNoticeSize)) return 0;
    GetHonorRewardBoard().low = body.U32(0);
    GetHonorRewardBoard().high = body.U32(4);
    screens::TellWindow(screens::kHonorRewardWindow, kAccMoney);
    return 0;
}

int Unflat_RobberInfo(CProtocolData* packet) { return RobberAnswer(packet, kRobberInfoOpcode, kRobberInfoSize, false); }
int Unflat_RobberDetail(CProtocolData* packet) {
    return RobberAnswer(packet, kRobberDetailOpcode, kRobberDetailSize, true);
}

// The result here is an i32, which puts the record at 4. A refused or unreadable item never
// reaches the battlefield state.
int Unflat_BattlefieldRewardItem(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kBattlefieldRewardItemOpcode, kRewardItemSize)) return 0;
    if (body.I32(0) != 0) return 0;
    QR_ITEM record;
    if (!QR_ITEM::Read(body.Bytes(4), QR_ITEM::kSize, record)) return 0;
    PvPBattlefieldState::OnRewardItem(record);
    return 0;
}

// The result is not examined here; refusals reach the window as well.
int Unflat_BattlefieldMallBuy(CProtocolData* packet) {
    MessageBody body(packet);
    if (HonorRewardShort(body, kBattlefieldMallBuyOpcode, kMallBuySize)) return 0;
    screens::Deliver(screens::kHonorMallWindow, kMallBuyAnswer, body.Bytes(0), size_t(body.Size()));
    return 0;
}

// One board for the whole program, built at the first call. Readers and windows share it by
// reference.
HonorRewardBoard& GetHonorRewardBoard() {
    static HonorRewardBoard board;
    return board;
}

// The record is a copy, so the caller's stays unchanged. It keeps its other fields and takes only
// the new identity and place. The empty check must precede the overwrite, as it concerns the id
// the page held.
void ReceiveDecidedHonorItem(QR_ITEM record, const HonorRewardBoard::Decided& decided) {
    if (record.id == 0) return;
    record.type = decided.newType;
    record.id = decided.newId;
    record.inventory = decided.inventory;
    record.slot = decided.slot;
    if (NuvorItemSlotManager* slots = LocalSlots()) slots->PlaceRewardItem(record, 2006035, "Honor Item", "honor item create fail");
}

// Ties each opcode to its packer and reader. A packer has to fit the body its request writes: the
// ranking's two u32 go with Flat_Bytes8, the mall's two u32 and one u8 with Flat_Bytes9. Opcodes
// with a null packer are only received here.
void RegisterHonorRewardProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kHonorKillRankingOpcode, Flat_Bytes8, Unflat_HonorKillRanking, link0);
    RegisterProtocolKind(core, kHonorItemReceivedOpcode, nullptr, Unflat_HonorItemReceived, link0);
    RegisterProtocolKind(core, kHonorItemDecideOpcode, Flat_Bytes16, Unflat_HonorItemDecide, link0);
    RegisterProtocolKind(core, kHonorRewardListOpcode, Flat_Bytes8, Unflat_HonorRewardList, link0);
    RegisterProtocolKind(core, kHonorRewardDecideListOpcode, Flat_Bytes4, Unflat_HonorRewardDecideList, link0);
    RegisterProtocolKind(core, kHonorRewardConfirmOpcode, Flat_Bytes4, Unflat_HonorRewardConfirm, link0);
    RegisterProtocolKind(core, kHonorRewardNoticeOpcode, nullptr, Unflat_HonorRewardNotice, link0);
    RegisterProtocolKind(core, kRobberInfoOpcode, nullptr, Unflat_RobberInfo, link0);
    RegisterProtocolKind(core, kRobberDetailOpcode, nullptr, Unflat_RobberDetail, link0);
    RegisterProtocolKind(core, kBattlefieldRewardItemOpcode, nullptr, Unflat_BattlefieldRewardItem, link0);
    RegisterProtocolKind(core, kBattlefieldMallBuyOpcode, Flat_Bytes9, Unflat_BattlefieldMallBuy, link0);
}
