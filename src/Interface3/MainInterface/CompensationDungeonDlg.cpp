#include "Interface3/MainInterface/CompensationDungeonDlg.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildMessage.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Text/FontClass.h"
#include "tables/TextMgr.h"
#include "Network/NpcServiceRequests.h"
#include "Network/NpcServiceProtocols.h"

namespace {

constexpr uint32_t kOfferOpcode = kGuildCompensationOpcode;
constexpr int32_t kOfferAnswerSize = 19;

void PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

CUIControlTextBox* TextBox(const CUIBase& window, int index) {
    return dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
}

// The attack-road page (467) of the guild message manager, when window 287 exists.
CUIGuildMessage2* AttackRoadPage(CUIMgr* ui) {
    auto* guild = ui ? dynamic_cast<CGuildWindowMgr3*>(ui->FindWindowById(CGuildWindowMgr3::kWindowId)) : nullptr;
    return guild ? dynamic_cast<CUIGuildMessage2*>(guild->GetMsgManager().GetPage(CUIGuildMessage2::kWindowId)) : nullptr;
}

// The answer: result, sub-kind (0 the compensation offer from the NPC menu, 1 the attack-road page),
// value, two words of the time at 3, the amount at 11. The attack-road page takes (value, time)
// of every success, and kind 0 of a failure of its own request.
int Unflat_CompensationOffer(CProtocolData* packet) {
    const MessageBody in(packet);
    if (!in.Has(0, kOfferAnswerSize)) return 0;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return 0;
    const int result = in.U8(0), mode = in.U8(1), value = in.U8(2);
    const int64_t time = int64_t(uint64_t(in.U32(3)) | uint64_t(in.U32(7)) << 32);
    if (result != 0) {
        if (mode == 0) {
            if (g_pGuildDataMgr) g_pGuildDataMgr->ShowGuildResult(result);
        } else if (CUIGuildMessage2* page = AttackRoadPage(ui)) {
            page->ShowAttackRoad(0, 0);
        }
        return 0;
    }
    if (mode == 0) {
        const uint64_t amount = uint64_t(in.U32(11)) | uint64_t(in.U32(15)) << 32;
        ui->OpenWindow(CCompensationDungeonDlg::kWindowId, 0);
        if (auto* dialog = dynamic_cast<CCompensationDungeonDlg*>(ui->FindWindowById(CCompensationDungeonDlg::kWindowId)))
            dialog->SetOffer(value, int64_t(amount));
    }
    if (CUIGuildMessage2* page = AttackRoadPage(ui)) page->ShowAttackRoad(value, time);
    return 0;
}

}  // namespace

CCompensationDungeonDlg::CCompensationDungeonDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Guild_2_1_request.ui");
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    SetRect(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2, m_width, m_height);
}

void CCompensationDungeonDlg::Close() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CCompensationDungeonDlg::SetOffer(uint8_t kind, int64_t amount) {
    m_kind = kind;
    m_amount = amount;
    if (kind < 1 || kind > 3) {
        Close();
        return;
    }
    CTextMgr* texts = CTextMgr::GetInstance();
    char offer[1024] = "";
    if (texts) texts->FormatText(700514, offer, sizeof offer, "%s", texts->GetText(700514 + kind));
    if (CUIControlTextBox* box = TextBox(*this, 5)) box->SetText(offer);
    std::string number;
    FontClass::FormatNumber(number, amount);
    if (CUIControlTextBox* box = TextBox(*this, 4)) box->SetText(number);
}

std::string CCompensationDungeonDlg::GetOfferText() const {
    const CUIControlTextBox* box = TextBox(*this, 5);
    return box ? box->GetText() : std::string();
}

std::string CCompensationDungeonDlg::GetAmountText() const {
    const CUIControlTextBox* box = TextBox(*this, 4);
    return box ? box->GetText() : std::string();
}

bool CCompensationDungeonDlg::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY); }

bool CCompensationDungeonDlg::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (i == 2) {
            SendGuildCompensationAccept(m_kind);
            PlayClick();
            Close();
        } else if (i == 1 || i == 3) {
            PlayClick();
            Close();
        }
        return true;
    }
    return false;
}

bool CCompensationDungeonDlg::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(0));
    if (title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        SetRect(x - m_dragX, y - m_dragY, m_width, m_height);
        return true;
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

void CCompensationDungeonDlg::SetRect(int x, int y, int width, int height) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
}

void CCompensationDungeonDlg::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void RegisterCompensationProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kOfferOpcode, Flat_Bytes1, Unflat_CompensationOffer, kProtoFlagLink0);
    RegisterProtocolKind(core, kGuildCompensationAcceptOpcode, Flat_Bytes1, Flat_Empty, kProtoFlagLink0);
}
