/*
 * Runs a count-down in a child dialog that this window owns and to which it forwards drawing and
 * mouse input. A model change calls Start, which builds the child; Update then rewrites the
 * seconds each frame. When time is up Update clears m_openable and moves the player, and the
 * following Update deletes the child and asks for the window to be closed.
 */
#include "Interface3/MainInterface/RemainTimeMsgDlg.h"
#include "Network/GuildMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Network/NuvorID.h"
#include "app/state/NuvorSystem.h"
#include "tables/PortalMgr.h"
#include "tables/TextMgr.h"

CRemainTimeMsgDlg::~CRemainTimeMsgDlg() { DeleteChild(); }

// Clearing the pointer makes repeated calls harmless and lets the other methods treat a null child
// as nothing to show.
void CRemainTimeMsgDlg::DeleteChild() {
    if (!m_child) return;
    m_child->Deactivate();
    delete m_child;
    m_child = nullptr;
}

// Adds a title line and a seconds line, so callers clear the old lines first. Without the text
// table both lines are empty.
void CRemainTimeMsgDlg::WriteSeconds(int seconds) {
    if (!m_child) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* title = texts ? texts->GetText(kTitleText) : nullptr;
    m_child->SetMessage(title ? title : "", ChildDlgLine::kNormal);
    char line[256] = "";
    if (texts) texts->FormatText(kSecondsText, line, sizeof line, "%d", seconds);
    m_child->SetMessage(line, ChildDlgLine::kNormal);
}

// Also restarts a running count: the old child is replaced and the clock starts again.
void CRemainTimeMsgDlg::Start(int seconds) {
    m_openable = true;
    m_elapsed = 0.0f;
    m_startedAt = FrameClockNow();
    m_total = float(seconds);
    DeleteChild();
    m_child = new CUIChildDlg(kChildWindowId, 0, 0, 0, 0, "", 1.0f, false, false, false, true, 32, false, 0);
    m_child->ClearLines();
    WriteSeconds(int(m_total));
    m_child->CenterOnScreen();
    m_child->Activate();
}

void CRemainTimeMsgDlg::MoveToReturnPortal() {
    CPlayer* player = g_pPlayerEntity;
    const CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!player || !portals) return;
    const int32_t portal = player->revivePoint;
    const gfx::Vector3 to = portals->GetPortalPositionById(portal);
    player->TeleportLocalPlayer(Vector3(to.x, to.y, to.z));
    WarpRequest warp;
    // The position is read back from the player after the teleport call, so the request carries
    // the place the player now has.
    warp.x = player->position.x;
    warp.y = player->position.y;
    warp.z = player->position.z;
    warp.kind = kReturnPortalWarpKind;
    warp.valueA = warp.valueB = portal;
    // The server checks the move; a failed send changes nothing here.
    SendWarpRequest(warp);
}

void CRemainTimeMsgDlg::Update(float) {
    // Also true before the first Start, so a window updated without a count closes itself.
    if (!m_openable) {
        DeleteChild();
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
        return;
    }
    if (!m_child) return;
    // The seconds that really passed: the frames' steps follow a smoothed rate, and after slow
    // frames their sum ran a short count-down out well before its time.
    m_elapsed = float(FrameClockNow() - m_startedAt);
    if (m_elapsed < m_total) {
        m_child->ClearLines();
        // Both values are cut to whole seconds before subtracting: 10 in total with 3.7 elapsed
        // shows 7, and the last number shown is 1. A total of zero or less skips this branch and
        // ends at once.
        WriteSeconds(int(m_total) - int(m_elapsed));
        return;
    }
    // Cleared before the move so that the player is sent to the portal only once per count.
    m_openable = false;
    MoveToReturnPortal();
}

bool CRemainTimeMsgDlg::OnLButtonDown() { return m_child && m_child->OnLButtonDown(); }
bool CRemainTimeMsgDlg::OnLButtonUp() { return m_child && m_child->OnLButtonUp(); }
bool CRemainTimeMsgDlg::OnMouseMove() { return m_child && m_child->OnMouseMove(); }
bool CRemainTimeMsgDlg::HitTest() { return m_child && m_child->HitTest(); }

void CRemainTimeMsgDlg::Show() {
    if (m_child) m_child->Show();
}

void CRemainTimeMsgDlg::Activate() {
    CUIBase::Activate();
    if (m_child) m_child->Activate();
}

void CRemainTimeMsgDlg::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    SetPosition(x, y);
}

void CRemainTimeMsgDlg::SetPosition(int x, int y) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    // The child stays centred wherever the window itself is put.
    if (m_child) m_child->CenterOnScreen();
}

void CRemainTimeMsgDlg::OnModelChanged(int change) {
    if (change == guildmsg::kRemainTimeSet) Start(screens::KeptValue(kWindowId, change));
}
