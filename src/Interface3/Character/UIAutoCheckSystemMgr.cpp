/*
 * Shows the rules and the player's own penalty, and lets the player report a selected target for
 * an automatic-play check. Two pages with the same six control roles share one window: the manager
 * forwards input, drawing and updates to the current page, while the pages call back into the
 * manager to move, switch, close or report. Both pages are moved together, so switching does not
 * shift the window. Model changes open the window after a teleport into room 124 and print the
 * outcome of a report.
 */
#include "Interface3/Character/UIAutoCheckSystemMgr.h"
#include "Network/ItemUseRequests.h"

#include "Network/EventRewardMessages.h"
#include "Network/WorldStateMessages.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/UIMyDemeritManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "tables/RegionMgr.h"

#include <string>

namespace {

CUIControlListBox* PageList(const CUIBase& page) {
    return dynamic_cast<CUIControlListBox*>(page.GetControl(CUIAutoCheckSystemPage::kList));
}

// Without a player or a region table the answer is false, so callers need no null checks of their
// own.
bool PlayerInRoom124() {
    CRegionMgr* regions = GetRegionMgr();
    return g_pPlayerEntity && regions && regions->IsInRoom124(g_pPlayerEntity->position);
}

}  // namespace

// ---------------------------------------------------------------- the pages

CUIAutoCheckSystemPage::CUIAutoCheckSystemPage(CUIAutoCheckSystemMgr* owner, const char* layout, int otherPage)
    : CUIBase(kInnerWindowId), m_owner(owner), m_otherPage(otherPage) {
    SetParent(owner);
    LoadLayout(layout);
    // The control numbers in the enum run from 0 to 5, so a layout without exactly six controls
    // leaves the page unready and unopenable.
    if (GetControlCount() != 6) {
        SetOpenable(false);
        return;
    }
    m_ready = true;
    UpdateChildPositions();
}

bool CUIAutoCheckSystemPage::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIAutoCheckSystemPage::OnMouseMove() {
    int x = 0, y = 0;
    // The drag moves the owner rather than this page. The owner's SetPosition then places both
    // pages, which keeps the hidden one in step.
    if (m_owner && hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) m_owner->SetPosition(x, y);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIAutoCheckSystemPage::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

bool CUIAutoCheckSystemPage::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // The first control that takes the release ends the loop, so one click triggers at most
        // one action. It matters because Close and SetPage change the window's state.
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (!m_owner) return true;
        switch (int(i)) {
            case kClose:
            case kCloseToo: m_owner->Close(); break;
            case kOtherPage: m_owner->SetPage(m_otherPage); break;
            case kReport: m_owner->ReportTarget(); break;
            default: break;
        }
        return true;
    }
    return false;
}

CUIAutoCheckSystemStatement::CUIAutoCheckSystemStatement(CUIAutoCheckSystemMgr* owner)
    : CUIAutoCheckSystemPage(owner, "08_Auto_1.ui", 1) {}

void CUIAutoCheckSystemStatement::RebuildList() {
    CUIControlListBox* list = PageList(*this);
    if (!list) return;
    list->ResetContent();
    list->SetLineSpacing(2);
    // A zero in the list stands for a blank line, so this adds three texts, each followed by an
    // empty row.
    for (int number : {1920100, 0, 1920118, 0, 1920101, 0}) list->AddString(number ? hud::GameText(number) : "", 13);
    // The time is read anew on every rebuild, which makes the remaining line count down while the
    // page is shown. At zero or below both penalty lines are left out.
    const int s = demerit::PenaltySecondsLeft();
    if (s > 0) {
        list->AddString(hud::GameText(1920113), 14);
        list->AddString(demerit::RemainingLine(s).c_str(), 14);
    }
    // PlayerInRoom124 is true only with a player present, which is what allows the name to be read
    // below without another check.
    if (hud::ContentOn(197) && PlayerInRoom124()) {
        list->AddString("", 13);
        list->AddString((g_pPlayerEntity->GetName() + hud::GameText(1920114)).c_str(), 14);
    }
}

void CUIAutoCheckSystemStatement::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The list is one of the controls drawn next, so it has to be refilled before that loop for
    // this frame to show current text.
    RebuildList();
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

CUIAutoCheckSystemHelp::CUIAutoCheckSystemHelp(CUIAutoCheckSystemMgr* owner)
    : CUIAutoCheckSystemPage(owner, "08_Auto_2.ui", 0) {
    CUIControlListBox* list = PageList(*this);
    if (!list) return;
    list->SetLineSpacing(10);
    for (int number : {1900300, 1900301, 1900302, 1900303, 1900304, 1900305}) list->AddString(hud::GameText(number), 13);
    // After the one-time fill the list is set back to its first line, so reading starts at the
    // top.
    list->SetScrollPos(0);
}

// ---------------------------------------------------------------- the manager

CUIAutoCheckSystemMgr::CUIAutoCheckSystemMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_statement = std::make_unique<CUIAutoCheckSystemStatement>(this);
    m_help = std::make_unique<CUIAutoCheckSystemHelp>(this);
    // The window takes its own layout from the statement page, so that page must be built first.
    CopyLayout(m_statement.get());
    m_current = m_statement.get();
}

CUIAutoCheckSystemMgr::~CUIAutoCheckSystemMgr() {
    // The pages hold raw pointers to this manager, so they are destroyed while its members still
    // exist.
    m_statement.reset();
    m_help.reset();
}

void CUIAutoCheckSystemMgr::SetPage(int page) {
    // The old page is deactivated before m_current moves on, because afterwards it could no longer
    // be reached through that pointer.
    if (m_current) m_current->Deactivate();
    if (page == 0) m_current = m_statement.get();
    else if (page == 1) m_current = m_help.get();
}

void CUIAutoCheckSystemMgr::Close() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIAutoCheckSystemMgr::Activate() {
    m_active = true;
    if (m_current) m_current->Activate();
}

void CUIAutoCheckSystemMgr::Deactivate() {
    m_active = false;
    DeactivatePageWindow(m_current);
}

void CUIAutoCheckSystemMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    m_statement->SetPosition(x, y);
    m_help->SetPosition(x, y);
}

void CUIAutoCheckSystemMgr::ResetPosition() { ResetToLayout(); }

void CUIAutoCheckSystemMgr::OnResolutionChanged() {
    ApplyAnchor(m_anchorKind);
    // Passing the window's own coordinates through SetPosition brings both pages to the place the
    // anchor gives.
    SetPosition(m_x, m_y);
}

// Arrival anywhere but room 124 changes nothing. Inside it, the statement page replaces whichever
// page was current, and the window is centred before it opens: a 400 wide window on a 1024 wide
// screen gets x = 512 - 200 = 312.
void CUIAutoCheckSystemMgr::OnTeleported() {
    if (!PlayerInRoom124()) return;
    if (m_current) m_current->Deactivate();
    m_current = m_statement.get();
    SetPosition(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->OpenWindow(kWindowId, 0);
}

void CUIAutoCheckSystemMgr::ReportTarget() {
    CPlayer* player = g_pPlayerEntity;
    const TargetSelectClass* select = player ? player->GetTargetSelect() : nullptr;
    EntityObjectClass* target = select && g_pSceneGraph ? g_pSceneGraph->FindEntity(select->GetTargetId()) : nullptr;
    // The order of the tests matters: the null test comes first because the later ones read the
    // target, and a target can only be found when a player exists. The first failing test picks
    // the text, and nothing is sent.
    int refusal = 0;
    if (!target) refusal = 1920106;
    else if (target->GetKind() != 3) refusal = 1920105;
    else if (target == player || target->key == player->key) refusal = 1920107;
    else if (NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
             terrain && terrain->GetAttribute(1, target->position.x, target->position.y, target->position.z))
        refusal = 1920102;
    if (refusal) {
        hud::ChatLine(hud::GameText(refusal), 6);
        return;
    }
    SendAutoCheckReport(target->key.id);
}

// Codes 36, 37, 38 and 40 each have a text; any other code, 39 included, prints nothing.
void CUIAutoCheckSystemMgr::ShowReportResult(int result) {
    int text = 0;
    switch (result) {
        case 36: text = 1920110; break;
        case 37: text = 1920111; break;
        case 38: text = 1920112; break;
        case 40: text = 1920115; break;
        default: return;
    }
    hud::ChatLine(hud::GameText(text), 12);
}

void CUIAutoCheckSystemMgr::OnModelChanged(int change) {
    // Arriving in the auto-check room opens its statement.
    if (change == worldstate::kTeleported) OnTeleported();
    if (change == eventreward::kReportResult) ShowReportResult(screens::KeptValue(kWindowId, change));
}
