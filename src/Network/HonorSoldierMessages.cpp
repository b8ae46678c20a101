/*
 * Turns the mercenary answers and notices into result texts, chat lines, sounds, window openings
 * and change codes. RegisterHonorSoldierProtocols ties each opcode to the packer of its request,
 * or to nullptr, and to one Unflat_ reader. A reader checks the body's size first, then the result
 * byte where the message has one, and only then takes its fields. Lists and word pairs go into the
 * single HonorSoldierBoard before the window is told, and the next message of that sort overwrites
 * them. The deal notice is driven by a table instead, which gives the reaction for a decision code
 * and a side.
 */
#include "Network/HonorSoldierMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/HonorResults.h"
#include "Network/MercenaryRecords.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

namespace hsm {

using namespace honorsoldier;

// Each list size is its header plus a fixed number of record slots: 2 + 50 * 149 = 7452 here. The
// readers ask for the full size whatever count the header gives, so a ranking of two entries still
// has to arrive with all 50 slots.
constexpr int32_t kRankingSize = 2 + 50 * MercenaryRankEntry::kSize;       // 7452
// Four header bytes stand before the ten slots: result, page, count and total.
constexpr int32_t kListSize = 4 + 10 * MercenaryRecord::kSize;             // 1484
constexpr int32_t kInfoSize = 1 + MercenaryRecord::kSize;                  // 149
constexpr int32_t kOfferSize = MercenaryCommission::kSize + 3;             // 143
// The deal notice is an offer body with a result byte in front, so every offset is one higher than
// in the offer: the commission record starts at 1 instead of 0.
constexpr int32_t kDealSize = 1 + MercenaryCommission::kSize + 3;          // 144
// The five header bytes are the u8 result and an i32 count at the odd offset 1, so the rows begin
// at 5.
constexpr int32_t kProgressListSize = 5 + 20 * ProgressRow::kSize;         // 1565
constexpr int32_t kCommissionListSize = 5 + 3 * CommissionRow::kSize;      // 344
// A state answer is the result byte and two 32-bit words, 1 + 4 + 4 = 9. A notice has no result
// byte, so its words start at 0 instead of 1.
constexpr int32_t kStateSize = 9, kNoticeSize = 8, kEndSize = 9, kResultSize = 1;

bool Short(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Honor Soldier Error");
}

// A failed answer goes to the honor window's result texts; true when it failed.
bool Failed(const MessageBody& body) {
    // Byte 0 has to exist. The readers therefore call Short first and rely on || to skip this call
    // when the body is too short.
    const uint8_t result = body.U8(0);
    if (result == 0) return false;
    ShowHonorResult(result);
    return true;
}

// The mercenary lines post only a text there is.
void Post(const std::string& text) {
    if (!text.empty()) screens::PostLine(text, 12);
}

// The rows of a list answer from an offset to its end, kept for the window told.
void KeepRows(const MessageBody& body, int32_t at, int32_t count) {
    // Copies from the offset to the body's end, so unfilled slots are kept as well and only count
    // tells how many rows are meant. The offset must lie within the body, which the size check
    // before each call ensures. Page and total are left as they were.
    HonorSoldierBoard& board = GetHonorSoldierBoard();
    board.rows.assign(body.Bytes(at), body.Bytes(0) + body.Size());
    board.count = count;
}

// A state answer's or notice's two words for one of the honor window's pages.
void TellPair(int change, int32_t first, int32_t second) {
    // Four messages share these two words, so the change code is what tells the window which
    // message they came from. They are stored before the window is told, because it reads them
    // from the board.
    HonorSoldierBoard& board = GetHonorSoldierBoard();
    board.first = first;
    board.second = second;
    screens::TellWindow(screens::kHonorWindow, change);
}

// Answers that carry nothing past their result.
int ResultOnly(CProtocolData* packet, uint32_t opcode, int32_t size) {
    MessageBody body(packet);
    if (Short(body, opcode, size)) return 0;
    // Called for its side effect, the result text on a failure; a success shows nothing.
    Failed(body);
    return 0;
}

int Unflat_SoldierRanking(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierRankingOpcode, kRankingSize)) return 0;
    // The result is tested here without Failed, but to the same effect: the text is shown and the
    // window learns of the refusal.
    if (body.U8(0) != 0) {
        ShowHonorResult(body.U8(0));
        screens::TellWindow(screens::kHonorRankingWindow, kRankingRefused);
        return 0;
    }
    KeepRows(body, 2, body.U8(1));
    screens::TellWindow(screens::kHonorRankingWindow, kRanking);
    return 0;
}

int Unflat_SoldierList(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierListOpcode, kListSize)) return 0;
    if (Failed(body)) {
        // The failed page is not waited for any longer: the buttons ask again.
        screens::TellWindow(screens::kHonorSoldierListWindow, kListRefused);
        return 0;
    }
    // KeepRows sets the rows and the count from byte 2; page and total are added here. All four
    // must be in place before the window is told below.
    KeepRows(body, 4, body.U8(2));
    GetHonorSoldierBoard().page = body.U8(1);
    GetHonorSoldierBoard().total = body.U8(3);
    screens::TellWindow(screens::kHonorSoldierListWindow, kListPage);
    return 0;
}

int Unflat_SoldierRegister(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierRegisterOpcode, kResultSize) || Failed(body)) return 0;
    Post(worldmsg::Text(2006063));
    return 0;
}

// The whole 149 bytes are demanded although only the result byte is used.
int Unflat_SoldierInfo(CProtocolData* packet) { return ResultOnly(packet, kHonorSoldierInfoOpcode, kInfoSize); }

int Unflat_Commission(CProtocolData* packet) {
    MessageBody body(packet);
    // The test on Failed is reversed here: a success returns at once and leaves both windows open,
    // and only a refusal goes on to close them. On a success the windows can still be closed by
    // the steps of Unflat_Deal.
    if (Short(body, kHonorCommissionOpcode, kResultSize) || !Failed(body)) return 0;
    screens::CloseWindowLater(screens::kHonorSoldierRequestWindow);
    screens::CloseWindowLater(screens::kHonorSoldierRevengeWindow);
    return 0;
}

int Unflat_RevengeRequest(CProtocolData* packet) {
    MessageBody body(packet);
    // An offer has no result byte, so the record starts at byte 0 and there is no failure to test.
    if (Short(body, kHonorRevengeRequestOpcode, kOfferSize)) return 0;
    constexpr int revenge = screens::kHonorSoldierRevengeWindow;
    // A second offer while one is open is dropped.
    if (!screens::WindowExists(revenge) || screens::IsWindowOpen(revenge)) return 0;
    // The offer is delivered while the window is still closed, so the data is there when it opens.
    // It goes straight to the window and does not touch the board.
    screens::Deliver(revenge, kRevengeOffer, body.Bytes(0), size_t(body.Size()));
    screens::OpenWindow(revenge);
    return 0;
}

int Unflat_RevengeAnswer(CProtocolData* packet) { return ResultOnly(packet, kHonorRevengeAnswerOpcode, kResultSize); }

int Unflat_Deal(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorDealOpcode, kDealSize) || Failed(body)) return 0;
    const MercenaryCommission c = MercenaryCommission::Read(body.Bytes(1));
    // Both type and id must match. Without a local player this is false, and the notice is handled
    // as the other side's.
    const bool mine = g_pPlayerEntity && uint32_t(c.requesterType) == g_pPlayerEntity->GetTypeWord() &&
                      uint32_t(c.requesterId) == g_pPlayerEntity->GetId();
    // Offset 122 counts from the body's start. The record begins at 1, so the code lies at the
    // record's byte 121.
    const HonorDealStep step = HonorDealFor(body.U32(122), mine);
    if (step.sound) worldmsg::PlaySound(step.sound);
    // Without a text the banner flag has no effect. For code 0 the requester hears a sound, gets
    // text 2006077 as a line and on the banner, has the request window closed and the soldier page
    // refreshed.
    if (step.text != 0) {
        const std::string text = worldmsg::Text(step.text);
        Post(text);
        if (step.banner) worldmsg::PushBannerLine(text);
    }
    if (step.closeRequest) screens::CloseWindow(screens::kHonorSoldierRequestWindow);
    if (step.closeRevenge) screens::CloseWindow(screens::kHonorSoldierRevengeWindow);
    // These changes carry no rows. They make the page ask for its list again, and the new rows
    // come with that answer.
    if (step.refreshSoldierPage) screens::TellWindow(screens::kHonorWindow, kSoldierListAsked);
    if (step.refreshCommissionPage) screens::TellWindow(screens::kHonorWindow, kCommissionListAsked);
    return 0;
}

// The rows here are ProgressRow records for the progress page; the CommissionRow records come
// through Unflat_SoldierList2. Keep the two apart when changing either, since the names suggest
// otherwise.
int Unflat_CommissionList(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionListOpcode, kProgressListSize) || Failed(body)) return 0;
    KeepRows(body, 5, body.I32(1));
    screens::TellWindow(screens::kHonorWindow, kProgressList);
    return 0;
}

int Unflat_CommissionState(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionStateOpcode, kStateSize) || Failed(body)) return 0;
    TellPair(kCommissionGiveUp, body.I32(1), body.I32(5));
    return 0;
}

// Unlike Unflat_SoldierState, this message has no result byte, so its words are read at 0 and 4
// and it cannot fail.
int Unflat_SoldierStateNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierStateNoticeOpcode, kNoticeSize)) return 0;
    TellPair(kSoldierNotice, body.I32(0), body.I32(4));
    return 0;
}

int Unflat_SoldierList2(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierList2Opcode, kCommissionListSize) || Failed(body)) return 0;
    KeepRows(body, 5, body.I32(1));
    screens::TellWindow(screens::kHonorWindow, kSoldierCommissionList);
    return 0;
}

int Unflat_SoldierState(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierStateOpcode, kStateSize) || Failed(body)) return 0;
    TellPair(kSoldierGiveUp, body.I32(1), body.I32(5));
    return 0;
}

int Unflat_CommissionStateNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionStateNoticeOpcode, kNoticeSize)) return 0;
    TellPair(kCommissionNotice, body.I32(0), body.I32(4));
    return 0;
}

// The window is told only that the claim succeeded; the eight bytes after the result are not read.
int Unflat_CommissionEnd(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionEndOpcode, kEndSize) || Failed(body)) return 0;
    screens::TellWindow(screens::kHonorWindow, kCommissionClaimed);
    return 0;
}

int Unflat_Request(CProtocolData* packet) { return ResultOnly(packet, kHonorRequestOpcode, kResultSize); }

int Unflat_SoldierEnd(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierEndOpcode, kEndSize) || Failed(body)) return 0;
    screens::TellWindow(screens::kHonorWindow, kSoldierRemoved);
    return 0;
}

}  // namespace hsm

namespace hsm {

// The deal notice by decision code: the requester's side, then the other side.
struct DealRow {
    uint32_t code;
    // The rows below are filled by position, so they depend on the order of the fields in
    // HonorDealStep. A field inserted in the middle would shift the flags.
    HonorDealStep mine, other;
};
// Only codes 0 and 5 play a sound, and their rows are alike in every field.
constexpr const char* kMercenaryDeal = "honor\\honor_mercenary_deal.wav";
constexpr const char* kRelierDeal = "honor\\honor_relier_deal.wav";
//                      text     banner closeRequest closeRevenge soldierPage commissionPage sound
const DealRow kDealRows[] = {
    {0, {2006077, true, true, false, true, false, kMercenaryDeal}, {2006076, true, false, false, false, true, kRelierDeal}},
    {1, {2006072, false, true, false, false, false, nullptr}, {2006073, false, false, true, false, false, nullptr}},
    {2, {2006082, true, false, false, false, false, nullptr}, {2006083, true, false, false, false, false, nullptr}},
    {3, {2006084, true, false, false, false, false, nullptr}, {2006084, true, false, false, false, false, nullptr}},
    {4, {2006075, true, true, false, false, false, nullptr}, {2006074, true, false, false, false, false, nullptr}},
    {5, {2006077, true, true, false, true, false, kMercenaryDeal}, {2006076, true, false, false, false, true, kRelierDeal}},
    {6, {2006079, true, false, false, true, false, nullptr}, {2006078, true, false, false, false, true, nullptr}},
    {7, {2006080, true, false, false, true, false, nullptr}, {2006081, true, false, false, false, true, nullptr}},
    {8, {2006086, false, false, false, false, false, nullptr}, {2006087, false, false, false, false, false, nullptr}},
};

}  // namespace hsm

// One board serves all windows and is built on first use. Its rows are replaced by the next list
// answer, so a pointer into them must not be kept from one message to the next.
HonorSoldierBoard& GetHonorSoldierBoard() {
    static HonorSoldierBoard board;
    return board;
}

// Looks the code up by value, not by position. Code 4 for the other side gives text 2006074 with
// the banner and closes nothing. An unknown code gives a default step, on which Unflat_Deal does
// nothing.
HonorDealStep HonorDealFor(uint32_t code, bool mine) {
    for (const hsm::DealRow& row : hsm::kDealRows)
        if (row.code == code) return mine ? row.mine : row.other;
    return {};  // codes above 8: nothing
}

// A nullptr packer marks a message with no request of its own: the revenge offer, the deal and the
// two state notices. Elsewhere the packer must fit the body built by the request, for example 8 +
// 148 = 156 bytes for a registration and 4 + 140 + 3 = 147 for a commission.
void RegisterHonorSoldierProtocols(CDisposer& core) {
    constexpr uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, kHonorSoldierRankingOpcode, Flat_Bytes8, hsm::Unflat_SoldierRanking, link0);
    RegisterProtocolKind(core, kHonorSoldierListOpcode, Flat_Bytes9, hsm::Unflat_SoldierList, link0);
    RegisterProtocolKind(core, kHonorSoldierRegisterOpcode, Flat_Bytes156, hsm::Unflat_SoldierRegister, link0);
    RegisterProtocolKind(core, kHonorSoldierInfoOpcode, Flat_Bytes12, hsm::Unflat_SoldierInfo, link0);
    RegisterProtocolKind(core, kHonorCommissionOpcode, Flat_Bytes147, hsm::Unflat_Commission, link0);
    RegisterProtocolKind(core, kHonorRevengeRequestOpcode, nullptr, hsm::Unflat_RevengeRequest, link0);
    RegisterProtocolKind(core, kHonorRevengeAnswerOpcode, Flat_Bytes143, hsm::Unflat_RevengeAnswer, link0);
    RegisterProtocolKind(core, kHonorDealOpcode, nullptr, hsm::Unflat_Deal, link0);
    RegisterProtocolKind(core, kHonorCommissionListOpcode, Flat_Bytes4, hsm::Unflat_CommissionList, link0);
    RegisterProtocolKind(core, kHonorCommissionStateOpcode, Flat_Bytes8, hsm::Unflat_CommissionState, link0);
    RegisterProtocolKind(core, kHonorSoldierStateNoticeOpcode, nullptr, hsm::Unflat_SoldierStateNotice, link0);
    RegisterProtocolKind(core, kHonorSoldierList2Opcode, Flat_Bytes4, hsm::Unflat_SoldierList2, link0);
    RegisterProtocolKind(core, kHonorSoldierStateOpcode, Flat_Bytes8, hsm::Unflat_SoldierState, link0);
    RegisterProtocolKind(core, kHonorCommissionStateNoticeOpcode, nullptr, hsm::Unflat_CommissionStateNotice, link0);
    RegisterProtocolKind(core, kHonorCommissionEndOpcode, Flat_Bytes4, hsm::Unflat_CommissionEnd, link0);
    RegisterProtocolKind(core, kHonorRequestOpcode, Flat_Bytes147, hsm::Unflat_Request, link0);
    RegisterProtocolKind(core, kHonorSoldierEndOpcode, Flat_Bytes4, hsm::Unflat_SoldierEnd, link0);
}
