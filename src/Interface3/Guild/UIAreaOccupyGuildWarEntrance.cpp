/*
 * Leads the player into a war area. Activate preselects an area, OK passes it to the spawn point
 * window, and that window's closing sends the entry request. The answer comes back through the
 * model to OnEnterAnswer, which warps the player, reports a refusal, or puts up a dialog about
 * leaving the party. Confirming that dialog leaves the party and sends the entry again for the
 * area still held in m_area, so m_area has to outlast the closing of this window.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarEntrance.h"
#include "Network/AreaOccupationMessages.h"
#include "rules/PortalRules.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Network/AreaWarShared.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarEntranceStep2.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Skill/PartyMgr.h"

namespace {

// While this content switch is off, Activate leaves no area chosen.
constexpr int kAreaSwitch = 128;
constexpr int kNoAreaText = 70301, kLeavePartyTitle = 70319, kLeavePartyLine1 = 70320, kLeavePartyLine2 = 70321;

}  // namespace

CUIAreaOccupyGuildWarEntrance::CUIAreaOccupyGuildWarEntrance(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GuildWar_Entrance.ui");
    if (GetControlCount() != kControlCount) SetOpenable(false);
    m_area = 0;
    SetAreaChecks(0, 0, 0);
}

// The dialog is owned here through a raw pointer, so it is freed along with the window.
CUIAreaOccupyGuildWarEntrance::~CUIAreaOccupyGuildWarEntrance() { CloseDialog(); }

void CUIAreaOccupyGuildWarEntrance::CloseDialog() {
    if (!m_dialog) return;
    m_dialog->Deactivate();
    delete m_dialog;
    // Cleared so that a second call does nothing and the input, update and draw methods stop
    // forwarding to the deleted dialog.
    m_dialog = nullptr;
}

void CUIAreaOccupyGuildWarEntrance::CloseSelf() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

// Only the first argument counts. The boxes of areas 2 and 3 are disabled and hidden whatever is
// passed, so (1, 1, 1) and (1, 0, 0) give the same result.
void CUIAreaOccupyGuildWarEntrance::ShowAreaChecks(int first, int, int) {
    for (int i = 0; i < areawar::kAreaCount; ++i) {
        CUIControlBase* box = GetControl(kFirstArea + i);
        if (!box) continue;
        const bool shown = i == 0 && first != 0;
        box->SetEnabled(shown);
        box->SetVisible(shown);
    }
}

void CUIAreaOccupyGuildWarEntrance::SetAreaChecks(int a, int b, int c) {
    const int checks[areawar::kAreaCount] = {a, b, c};
    for (int i = 0; i < areawar::kAreaCount; ++i)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstArea + i))) box->SetCheck(checks[i] != 0);
}

// Makes the check boxes act as radio buttons: all three are rewritten, so choosing area 2 sets the
// checks to 0, 1, 0.
void CUIAreaOccupyGuildWarEntrance::ChooseArea(int area) {
    m_area = area;
    SetAreaChecks(area == 1, area == 2, area == 3);
}

// Gives up unless all three controls really are check boxes. The lowest set bit wins: flags 6
// (binary 110) have bit 0 clear and bit 1 set, so area 2 is chosen. With no guild data or no area
// bit set, the choice stays as it was.
void CUIAreaOccupyGuildWarEntrance::SelectAreaFromGuildFlags() {
    for (int i = 0; i < areawar::kAreaCount; ++i)
        if (!dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstArea + i))) return;
    const unsigned flags = g_pGuildDataMgr ? g_pGuildDataMgr->guildFlags : 0;
    for (int area = 1; area <= areawar::kAreaCount; ++area)
        if (flags >> (area - 1) & 1) return ChooseArea(area);
}

void CUIAreaOccupyGuildWarEntrance::Activate() {
    CUIBase::Activate();
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    // The spawn point window is shared with ticket entry and keeps its mode between openings, so
    // it is put back to war entry here. Otherwise its closing could take the ticket branch.
    if (auto* step2 = areawar::FindAreaWindow<CUIAreaOccupyGuildWarEntranceStep2>(ui)) step2->mode = CUIAreaOccupyGuildWarEntranceStep2::kWarEntry;
    m_area = 0;
    ShowAreaChecks(1, 1, 1);
    SetAreaChecks(0, 0, 0);
    if (!hud::ContentOn(kAreaSwitch)) return;
    const CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    // Roles 1 to 4 are tied to area 1, and the guild's flags aren't looked at for them.
    if (player->occupationWarRole >= 1 && player->occupationWarRole <= 4) {
        ShowAreaChecks(1, 0, 0);
        ChooseArea(1);
        return;
    }
    SelectAreaFromGuildFlags();
}

bool CUIAreaOccupyGuildWarEntrance::OnLButtonDown() {
    // The dialog gets the press first, so a click it takes can't also start dragging the window
    // beneath it.
    if (m_dialog && m_dialog->OnLButtonDown()) return true;
    return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
}

bool CUIAreaOccupyGuildWarEntrance::OnMouseMove() {
    if (m_dialog && m_dialog->OnMouseMove()) return true;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetRect(x, y, GetWidth(), GetHeight());
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIAreaOccupyGuildWarEntrance::OnLButtonUp() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (m_dialog && m_dialog->OnLButtonUp()) {
        // Read now, because CloseDialog below deletes the object that holds it.
        const int result = m_dialog->result;
        // Result 1 leaves the party before asking again, since the request would otherwise go out
        // with the player still in it. Result 2 closes without sending anything, and any other
        // result leaves the dialog up.
        if (result == 1) {
            if (CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr)
                party->LeaveParty(EntityKey(g_pPlayerEntity->GetTypeWord(), g_pPlayerEntity->GetId()));
            areawar::SendEnter(ui, m_area);
        }
        if (result == 1 || result == 2) {
            CloseSelf();
            CloseDialog();
        }
        return true;
    }
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    switch (index) {
        case kOk:
            // Area 0 means nothing was chosen: the player gets a chat line and the window closes
            // without going on.
            if (m_area == 0) {
                hud::ChatLine(hud::GameText(kNoAreaText), 12);
                CloseSelf();
            } else if (auto* step2 = areawar::FindAreaWindow<CUIAreaOccupyGuildWarEntranceStep2>(ui)) {
                // The area must be in place before the spawn point window closes, as its
                // Deactivate sends the entry with this value.
                step2->areaIndex = m_area;
                ui->OpenWindow(CUIAreaOccupyGuildWarEntranceStep2::kWindowId, 0);
                CloseSelf();
            }
            break;
        case kClose: CloseSelf(); break;
        case kFirstArea:
        case kFirstArea + 1:
        // Controls 3 to 5 map to areas 1 to 3, for example control 4 gives 4 - 3 + 1 = 2.
        case kFirstArea + 2: ChooseArea(index - kFirstArea + 1); break;
        default: break;
    }
    return true;
}

void CUIAreaOccupyGuildWarEntrance::Update(float seconds) {
    if (m_dialog) m_dialog->Update(seconds);
}

void CUIAreaOccupyGuildWarEntrance::Show() {
    ShowImagesAndControls();
    if (m_dialog) m_dialog->Show();
}

void CUIAreaOccupyGuildWarEntrance::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

// The dialog is tested separately because its area needn't lie wholly inside this window.
bool CUIAreaOccupyGuildWarEntrance::HitTest() { return (m_dialog && m_dialog->HitTest()) || IsMouseInRect(); }

void CUIAreaOccupyGuildWarEntrance::OnEnterAnswer(int code) {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (code == kLeavePartyCode) {
        // A repeated party answer replaces the earlier dialog instead of leaking it.
        CloseDialog();
        const int x = GetX(), y = GetY(), w = GetWidth(), h = GetHeight();
        m_dialog = new CUIChildDlg(134, x, y, w, h, hud::GameText(kLeavePartyTitle), 0.0f, true, true, false, false, 32,
                                   false, 0);
        // Placed a fifth across and a quarter down: for a window at (100, 100) sized 500 by 400
        // the dialog goes to (200, 200).
        m_dialog->SetPosition(x + w / 5, y + h / 4);
        m_dialog->Activate();
        m_dialog->SetMessage(hud::GameText(kLeavePartyLine1), 13);
        m_dialog->SetMessage(hud::GameText(kLeavePartyLine2), 13);
        return;
    }
    // Any other non-zero code is a refusal: its text is shown and the player isn't moved.
    if (code != 0) {
        CUIAreaOccupyGuildWarNpcMgr::ShowResult(code);
        CloseSelf();
        return;
    }
    auto* step2 = areawar::FindAreaWindow<CUIAreaOccupyGuildWarEntranceStep2>(ui);
    const int spawnPoint = step2 ? step2->spawnPoint : 0;
    // The spawn point window's area is preferred, as it is the one its request was sent with.
    // Without that window the own choice is used, with spawn point 0.
    PortalRules::WarpToWarZone(step2 ? step2->areaIndex : m_area, spawnPoint);
    auto* info = areawar::FindAreaWindow<CUIAreaOccupyGuildWarInfo>(ui);
    // Clears the guild rows so that names and points from an earlier war don't stand until new
    // ones arrive.
    if (info) info->ResetGuildRows();
    auto* war = areawar::FindAreaWindow<CUIAreaOccupyGuildWarNpcMgr>(ui);
    // State 3 is the running war. In any other state, or with no war window to ask, the
    // information and score windows are closed if they are open.
    const bool fighting = war && war->GetWarState() == 3;
    if (ui) {
        for (int id : {CUIAreaOccupyGuildWarInfo::kWindowId, CUIAreaOccupyGuildWarScore::kWindowId}) {
            if (fighting) {
                if (!ui->IsWindowOpen(id) && areawar::PlayerInWarArea()) ui->OpenWindow(id, 0);
            } else if (ui->IsWindowOpen(id)) {
                ui->CloseWindow(id);
            }
        }
    }
    CloseSelf();
}

void CUIAreaOccupyGuildWarEntrance::OnModelChanged(int change) {
    if (change == areawar::kEnterAnswer) OnEnterAnswer(screens::KeptValue(kWindowId, change));
}
