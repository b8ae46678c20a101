/*
 * Lets a game master choose a kind of penalty and type a value, checks the value against that
 * kind's range and sends it for the targeted player. Show looks the target up again on each draw,
 * and Apply uses the pointer found there, so a draw has to come before a successful apply. The
 * combo box starts with a heading, so row n stands for kind n - 1 and row 0 for no kind. The
 * target's current points arrive separately through OnModelChanged.
 */
#include "Interface3/MainInterface/UIGMBlackPoint.h"
#include "Network/GmCommandMessages.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "app/state/ClientLoginInfo.h"
#include "tables/FeatureTables.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

CUIGMBlackPoint::CUIGMBlackPoint(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager), m_table(std::make_unique<CPenaltyTable>(ClientRoot())) {
    LoadLayout("Gm_Score.ui");
    UpdateChildPositions();
    // Centres the window: 300 wide on a 1024 screen gives x = 512 - 150 = 362. The children are
    // placed again afterwards because the window's corner has moved, and the edit input created
    // below takes its rectangle from them.
    m_x = GetScreenWidth() / 2 - m_width / 2;
    m_y = GetScreenHeight() / 2 - m_height / 2;
    UpdateChildPositions();
    if (CUIControlEditBox* edit = Edit()) {
        edit->CreateInput(1, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), kEditLength);
        edit->SetText("");
    }
    // Points at the reasons obtained from m_table, which the window owns and keeps for its whole
    // life. It must be set before BuildKindList, which would otherwise add the heading alone.
    m_kinds = &m_table->AllReasons();
    BuildKindList();
}

CUIGMBlackPoint::~CUIGMBlackPoint() = default;

// Gives null when control 7 is not a combo box, so callers test the result before use.
CUIControlComboBox* CUIGMBlackPoint::Combo() const { return dynamic_cast<CUIControlComboBox*>(GetControl(7)); }

CUIControlEditBox* CUIGMBlackPoint::Edit() const { return dynamic_cast<CUIControlEditBox*>(GetControl(8)); }

void CUIGMBlackPoint::ClearEdit() {
    if (CUIControlEditBox* edit = Edit()) edit->SetText("");
}

void CUIGMBlackPoint::BuildKindList() {
    CUIControlComboBox* combo = Combo();
    CUIControlListBox* list = combo ? combo->GetListBox() : nullptr;
    if (!list) return;
    list->ResetContent();
    list->SetAllSelectable(true);
    list->AddString(hud::GameText(kHeadingText), 13, false, 15, 0, 0, 2);
    const std::string unit = hud::GameText(kUnitText);
    // A null m_kinds loops over an empty temporary. A kind "Spam" with bounds 5 and 20 and the
    // unit "p" becomes "Spam <5p ~ 20p>"; a row longer than 511 bytes is cut.
    for (const TableRecord& kind : m_kinds ? *m_kinds : std::vector<TableRecord>()) {
        char row[512];
        std::snprintf(row, sizeof row, "%s <%d%s ~ %d%s>", std::string(kind.Text("Context")).c_str(),
                      int(kind.Int("MinPoint")), unit.c_str(), int(kind.Int("MaxPoint")), unit.c_str());
        list->AddString(row, 13, false, 15, 0, 0, 2);
    }
    combo->SetCurSel(0);
    m_selectedRow = 0;
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
}

void CUIGMBlackPoint::RefreshTexts() {
    // Cleared first, so a failed lookup leaves no pointer to a player found on an earlier draw.
    // The texts then keep their last contents.
    m_target = nullptr;
    if (!g_pPlayerEntity || !g_pSceneGraph) return;
    TargetSelectClass* select = g_pPlayerEntity->GetTargetSelect();
    if (!select) return;
    m_target = g_pSceneGraph->FindPlayerById(select->GetTargetId().id);
    if (!m_target) return;
    if (auto* points = dynamic_cast<CUIControlTextBox*>(GetControl(4))) points->SetText(std::to_string(m_points));
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(5))) name->SetText(m_target->GetName());
    if (auto* server = dynamic_cast<CUIControlTextBox*>(GetControl(6))) server->SetText(ClientLoginInfo.ChosenServer.name);
}

void CUIGMBlackPoint::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // Runs before the controls are drawn, so they show this frame's target.
    RefreshTexts();
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
}

bool CUIGMBlackPoint::OnLButtonDown() {
    // An open list takes the press before the title bar can start a drag.
    if (CUIControlComboBox* combo = Combo(); combo && combo->IsOpen()) return combo->OnLButtonDown();
    return PressAndStartDrag(m_dragX, m_dragY);
}

bool CUIGMBlackPoint::OnMouseMove() {
    DragByTitleButton(m_dragX, m_dragY);
    if (CUIControlComboBox* combo = Combo(); combo && combo->IsOpen())
        if (CUIControlListBox* list = combo->GetListBox()) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            if (list->HitTest(x, y)) return list->OnMouseMove();
        }
    return IsMouseInRect();
}

bool CUIGMBlackPoint::OnLButtonUp() {
    // While the list is open the release belongs to the combo box alone, and no button is asked. A
    // negative selection keeps the row chosen before.
    if (CUIControlComboBox* combo = Combo(); combo && combo->IsOpen()) {
        if (!combo->OnLButtonUp()) return false;
        if (combo->GetCurSel() >= 0) m_selectedRow = combo->GetCurSel();
        return true;
    }
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        if (i == 1 || i == 3) {
            hud::ChatLine(hud::GameText(kCancelText), 9);
            ClearEdit();
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->ToggleWindow(kWindowId);
        } else if (i == 2) {
            hud::PlayUiSound("click.wav");
            if (!Apply()) return false;
        }
    }
    return false;
}

// Checks in order the text, the row, the range and the target, and sends only when all four hold.
// False means nothing was sent.
bool CUIGMBlackPoint::Apply() {
    CUIControlEditBox* edit = Edit();
    char text[1024] = {};
    if (!edit || edit->GetText(text) <= 0 || !text[0]) return false;
    // Refuses the heading and any row past the table: with 3 kinds, rows 1 to 3 pass and become
    // indexes 0 to 2.
    if (m_selectedRow < 1 || !m_kinds || size_t(m_selectedRow) > m_kinds->size()) return false;
    const TableRecord& kind = (*m_kinds)[size_t(m_selectedRow - 1)];
    // Text that doesn't start with a number gives 0, which goes through the same check. Both
    // bounds are allowed: for 5 to 20, 20 passes, while 21 empties the edit box and prints a chat
    // line.
    const int value = std::atoi(text);
    if (value < kind.Int("MinPoint") || value > kind.Int("MaxPoint")) {
        ClearEdit();
        hud::ChatLine(hud::GameText(kOutOfRangeText), 9);
        return false;
    }
    // The name comes from the player looked up when the window was last drawn; without one there is
    // nobody to give the points to.
    if (!m_target) return false;
    // A nonzero result keeps the typed text and the open window; only zero clears and toggles it.
    if (SendGmBlackPoint(m_target->GetName(), int32_t(kind.Int("Reason")), value) != 0) return true;
    ClearEdit();
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->ToggleWindow(kWindowId);
    return true;
}

void CUIGMBlackPoint::OnModelChanged(int change) {
    if (change == gm::kBlackPoints) SetPoints(screens::KeptValue(kWindowId, change));
}
