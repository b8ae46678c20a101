#include "Network/HonorSoldierMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Network/MercenaryRecords.h"
#include "Interface3/PvpDungeon/UIHonorCommissionSoldier.h"
#include "Interface3/PvpDungeon/UIHonorMngRanking.h"
#include "Interface3/PvpDungeon/UIHonorProgressSoldier.h"
#include "Interface3/PvpDungeon/UIHonorSoldierListDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRankingDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRequestDlg.h"
#include "Interface3/PvpDungeon/UIHonorSoldierRevengeDlg.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"

namespace hsm {

using worldmsg::FindWindow;

constexpr int32_t kRankingSize = 2 + 50 * MercenaryRankEntry::kSize;       // 7452
constexpr int32_t kListSize = 4 + 10 * MercenaryRecord::kSize;             // 1484
constexpr int32_t kInfoSize = 1 + MercenaryRecord::kSize;                  // 149
constexpr int32_t kOfferSize = MercenaryCommission::kSize + 3;             // 143
constexpr int32_t kDealSize = 1 + MercenaryCommission::kSize + 3;          // 144
constexpr int32_t kProgressListSize = 5 + 20 * ProgressRow::kSize;         // 1565
constexpr int32_t kCommissionListSize = 5 + 3 * CommissionRow::kSize;      // 344
constexpr int32_t kStateSize = 9, kNoticeSize = 8, kEndSize = 9, kResultSize = 1;

bool Short(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, "Honor Soldier Error");
}

// A failed answer goes to the honor window's result texts; true when it failed.
bool Failed(const MessageBody& body) {
    const uint8_t result = body.U8(0);
    if (result == 0) return false;
    CUIHonorWindow::ShowHonorResult(result);
    return true;
}

CUIHonorWindow* Hub() { return FindWindow<CUIHonorWindow>(); }
CUIHonorCommissionSoldier* SoldierPage() { return Hub() ? Hub()->GetCommissionPage() : nullptr; }
CUIHonorProgressSoldier* CommissionPage() { return Hub() ? Hub()->GetProgressPage() : nullptr; }

void CloseLater(int id) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(id);
}

// Answers that carry nothing past their result.
int ResultOnly(CProtocolData* packet, uint32_t opcode, int32_t size) {
    MessageBody body(packet);
    if (Short(body, opcode, size)) return 0;
    Failed(body);
    return 0;
}

int Unflat_SoldierRanking(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierRankingOpcode, kRankingSize)) return 0;
    auto* ranking = FindWindow<CUIHonorMngRanking>();
    CUIHonorSoldierRankingDlg* page = ranking ? ranking->GetMercenaryPage() : nullptr;
    if (body.U8(0) != 0) {
        CUIHonorWindow::ShowHonorResult(body.U8(0));
        // The next opening asks again.
        if (page) page->ClearRequested();
        return 0;
    }
    if (page)
        page->SetRankingData(body.Bytes(2), body.U8(1));
    return 0;
}

int Unflat_SoldierList(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierListOpcode, kListSize)) return 0;
    auto* list = FindWindow<CUIHonorSoldierListDlg>();
    if (Failed(body)) {
        // The failed page is not waited for any longer: the buttons ask again.
        if (list) list->ClearPending();
        return 0;
    }
    if (list) list->SetPage(body.Bytes(4), body.U8(1), body.U8(2), body.U8(3));
    return 0;
}

int Unflat_SoldierRegister(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierRegisterOpcode, kResultSize) || Failed(body)) return 0;
    honor::Post(honor::Text(2006063), 12);
    return 0;
}

int Unflat_SoldierInfo(CProtocolData* packet) { return ResultOnly(packet, kHonorSoldierInfoOpcode, kInfoSize); }

int Unflat_Commission(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionOpcode, kResultSize) || !Failed(body)) return 0;
    CloseLater(CUIHonorSoldierRequestDlg::kWindowId);
    CloseLater(CUIHonorSoldierRevengeDlg::kWindowId);
    return 0;
}

int Unflat_RevengeRequest(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorRevengeRequestOpcode, kOfferSize)) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* revenge = FindWindow<CUIHonorSoldierRevengeDlg>();
    // A second offer while one is open is dropped.
    if (!ui || !revenge || ui->IsWindowOpen(CUIHonorSoldierRevengeDlg::kWindowId)) return 0;
    revenge->SetOffer(body.Bytes(0));
    ui->OpenWindow(CUIHonorSoldierRevengeDlg::kWindowId, 0);
    return 0;
}

int Unflat_RevengeAnswer(CProtocolData* packet) { return ResultOnly(packet, kHonorRevengeAnswerOpcode, kResultSize); }

int Unflat_Deal(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorDealOpcode, kDealSize) || Failed(body)) return 0;
    const MercenaryCommission c = MercenaryCommission::Read(body.Bytes(1));
    const bool mine = g_pPlayerEntity && uint32_t(c.requesterType) == g_pPlayerEntity->GetTypeWord() &&
                      uint32_t(c.requesterId) == g_pPlayerEntity->GetId();
    const HonorDealStep step = HonorDealFor(body.U32(122), mine);
    if (step.sound) honor::PlaySound(step.sound);
    if (step.text != 0) {
        if (step.banner) honor::Announce(step.text);
        else honor::Post(honor::Text(step.text), 12);
    }
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && step.closeRequest) ui->CloseWindow(CUIHonorSoldierRequestDlg::kWindowId);
    if (ui && step.closeRevenge) ui->CloseWindow(CUIHonorSoldierRevengeDlg::kWindowId);
    if (step.refreshSoldierPage)
        if (auto* page = SoldierPage()) page->RequestList();
    if (step.refreshCommissionPage)
        if (auto* page = CommissionPage()) page->RequestList();
    return 0;
}

int Unflat_CommissionList(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionListOpcode, kProgressListSize) || Failed(body)) return 0;
    if (auto* page = CommissionPage()) page->SetProgressList(body.I32(1), body.Bytes(5));
    return 0;
}

int Unflat_CommissionState(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionStateOpcode, kStateSize) || Failed(body)) return 0;
    if (auto* page = CommissionPage()) page->OnGiveUpAnswer(body.I32(1), body.I32(5));
    return 0;
}

int Unflat_SoldierStateNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierStateNoticeOpcode, kNoticeSize)) return 0;
    if (auto* page = SoldierPage()) page->OnCommissionNotice(body.I32(0), body.I32(4));
    return 0;
}

int Unflat_SoldierList2(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierList2Opcode, kCommissionListSize) || Failed(body)) return 0;
    if (auto* page = SoldierPage()) page->SetCommissionList(body.I32(1), body.Bytes(5));
    return 0;
}

int Unflat_SoldierState(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierStateOpcode, kStateSize) || Failed(body)) return 0;
    if (auto* page = SoldierPage()) page->OnGiveUpAnswer(body.I32(1), body.I32(5));
    return 0;
}

int Unflat_CommissionStateNotice(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionStateNoticeOpcode, kNoticeSize)) return 0;
    if (auto* page = CommissionPage()) page->OnProgressNotice(body.I32(0), body.I32(4));
    return 0;
}

int Unflat_CommissionEnd(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorCommissionEndOpcode, kEndSize) || Failed(body)) return 0;
    if (auto* page = CommissionPage()) page->OnClaimAnswer();
    return 0;
}

int Unflat_Request(CProtocolData* packet) { return ResultOnly(packet, kHonorRequestOpcode, kResultSize); }

int Unflat_SoldierEnd(CProtocolData* packet) {
    MessageBody body(packet);
    if (Short(body, kHonorSoldierEndOpcode, kEndSize) || Failed(body)) return 0;
    if (auto* page = SoldierPage()) page->OnRemoveAnswer();
    return 0;
}

}  // namespace hsm

namespace hsm {

// The deal notice by decision code: the requester's side, then the other side.
struct DealRow {
    uint32_t code;
    HonorDealStep mine, other;
};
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

HonorDealStep HonorDealFor(uint32_t code, bool mine) {
    for (const hsm::DealRow& row : hsm::kDealRows)
        if (row.code == code) return mine ? row.mine : row.other;
    return {};  // codes above 8: nothing
}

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
