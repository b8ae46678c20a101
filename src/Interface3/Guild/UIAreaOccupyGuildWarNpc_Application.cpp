/*
 * Lists the guilds that applied and lets a guild master apply through an area pop-up. Activate
 * requests the list and RefreshList rebuilds the rows from the manager's application map. While
 * the pop-up is open it gets each mouse event before the page, and only events it does not take
 * reach the page. The area icons are not part of the rows: one set of three controls is moved and
 * drawn again for each visible row.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Application.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/AreaOccupationMessages.h"

#include <cstdio>

namespace {

constexpr uint32_t kOwnGuildColour = 0xFFFFFF00u;

void Post(int text, short type) { hud::ChatLine(hud::GameText(text), type); }

bool SendListRequest() {
    return areawar::RequestApplications();
}

bool IsMaster() { return g_pPlayerEntity && g_pPlayerEntity->IsGuildMaster(); }

}  // namespace

// ------------------------------------------------------------------------------- the pop-up

CUIAreaOccupyGuildWarNpcAreaSelect::CUIAreaOccupyGuildWarNpcAreaSelect() : CUIBase(kWindowId) {
    LoadLayout("GuildWar_Select.ui");
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

void CUIAreaOccupyGuildWarNpcAreaSelect::Activate() {
    // Each opening resets the boxes to area 1 checked, except for role 5, which starts with
    // nothing checked. With content 128 off or no player the boxes keep their former state.
    if (hud::ContentOn(128) && g_pPlayerEntity) {
        SetAreaBoxes(true);
        if (g_pPlayerEntity->occupationWarRole == 5) ClearAreaChecks();
    }
    CUIBase::Activate();
}

void CUIAreaOccupyGuildWarNpcAreaSelect::SetAreaBoxes(bool on) {
    for (int i = 0; i < 3; ++i) {
        auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstAreaBox + i));
        if (!box) continue;
        const bool first = i == 0;
        box->SetVisible(first);
        box->SetEnabled(first);
        box->SetCheck(first && on);
    }
}

void CUIAreaOccupyGuildWarNpcAreaSelect::ClearAreaChecks() {
    for (int i = 0; i < 3; ++i)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstAreaBox + i))) box->SetCheck(false);
}

void CUIAreaOccupyGuildWarNpcAreaSelect::SelectArea(int boxIndex) {
    CUIControlCheckBox* boxes[3] = {};
    // All three boxes must be found before any is changed, so a layout lacking one leaves the
    // checks as they were.
    for (int i = 0; i < 3; ++i)
        if (!(boxes[i] = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstAreaBox + i)))) return;
    // Clearing first gives the radio behaviour and also means that a disabled box or an index
    // outside 4 to 6 ends with nothing checked. Clicking the checked box again leaves it checked.
    for (CUIControlCheckBox* box : boxes) box->SetCheck(false);
    if (boxIndex < kFirstAreaBox || boxIndex >= kFirstAreaBox + 3) return;
    CUIControlCheckBox* clicked = boxes[boxIndex - kFirstAreaBox];
    if (clicked->IsEnabled()) clicked->SetCheck(true);
}

// With only box 5 checked, m_areaNumbers[1] is 2 and the result is 1 << 1 = 2. Boxes 4 and 6
// together would give 1 | 4 = 5. Zero means that no box is checked.
uint16_t CUIAreaOccupyGuildWarNpcAreaSelect::CheckedAreaBits() const {
    uint16_t bits = 0;
    for (int i = 0; i < 3; ++i)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstAreaBox + i)); box && box->GetCheck())
            bits = uint16_t(bits | 1u << (m_areaNumbers[i] - 1));
    return bits;
}

bool CUIAreaOccupyGuildWarNpcAreaSelect::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY); }

bool CUIAreaOccupyGuildWarNpcAreaSelect::OnMouseMove() { return DragByTitleButton(m_dragX, m_dragY); }

void CUIAreaOccupyGuildWarNpcAreaSelect::Show() { ShowImagesAndControls(); }

bool CUIAreaOccupyGuildWarNpcAreaSelect::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    switch (index) {
    case 1:
    case 3:
        hud::PlayUiSound("click.wav");
        Deactivate();
        return true;
    case 2: {
        hud::PlayUiSound("click.wav");
        const uint16_t bits = CheckedAreaBits();
        // Nothing checked sends no request; the pop-up stays open for another choice.
        if (bits == 0) {
            Post(70316, 6);
            return true;
        }
        // The pop-up stays open until the apply answer closes it.
        areawar::RequestApply(bits);
        return true;
    }
    case 4:
    case 5:
    case 6:
        SelectArea(index);
        return true;
    default:
        // A release anywhere on the pop-up counts as taken, so it cannot also press a page button
        // lying underneath.
        return IsMouseInRect();
    }
}

// ------------------------------------------------------------------------------- the page

CUIAreaOccupyGuildWarNpc_Application::CUIAreaOccupyGuildWarNpc_Application(CUIAreaOccupyGuildWarNpcMgr* owner)
    : CUIAreaOccupyGuildWarNpcPage(kWindowId, owner, "GuildWar_1.ui", kControlCount,
                                   {CUIAreaOccupyGuildWarNpcMgr::kOrderPage, CUIAreaOccupyGuildWarNpcMgr::kAlliancePage,
                                    CUIAreaOccupyGuildWarNpcMgr::kPossessionPage, CUIAreaOccupyGuildWarNpcMgr::kHelpPage}) {
    m_areaSelect.Deactivate();
}

CUIAreaOccupyGuildWarNpc_Application::~CUIAreaOccupyGuildWarNpc_Application() {
    if (CUIControlItemListBox* list = List()) list->ResetContent();
}

CUIControlItemListBox* CUIAreaOccupyGuildWarNpc_Application::List() const {
    return dynamic_cast<CUIControlItemListBox*>(GetControl(kList));
}

void CUIAreaOccupyGuildWarNpc_Application::Activate() {
    CUIBase::Activate();
    SendListRequest();
}

void CUIAreaOccupyGuildWarNpc_Application::SetPosition(int x, int y) {
    MoveAndPlace(x, y);
    // The pop-up's corner goes to the middle of the page: a page 400 wide at x = 100 puts it at x
    // = 300. Moving the page therefore also undoes a separate drag of the pop-up.
    m_areaSelect.SetPosition(x + m_width / 2, y + m_height / 2);
}

bool CUIAreaOccupyGuildWarNpc_Application::HitTest() {
    // The pop-up can be dragged beyond the page's edge, so its own area has to count as a hit too.
    if (m_areaSelect.IsActive() && m_areaSelect.HitTest()) return true;
    return IsMouseInRect();
}

bool CUIAreaOccupyGuildWarNpc_Application::OnLButtonDown() {
    if (m_areaSelect.IsActive() && m_areaSelect.OnLButtonDown()) return true;
    return CUIAreaOccupyGuildWarNpcPage::OnLButtonDown();
}

bool CUIAreaOccupyGuildWarNpc_Application::OnMouseMove() {
    if (m_areaSelect.IsActive() && m_areaSelect.OnMouseMove()) return true;
    return CUIAreaOccupyGuildWarNpcPage::OnMouseMove();
}

bool CUIAreaOccupyGuildWarNpc_Application::OnLButtonUp() {
    if (m_areaSelect.IsActive() && m_areaSelect.OnLButtonUp()) return true;
    const int index = ReleasedControlIndex();
    if (HandlePageButton(index)) return true;
    // Buttons 1 to 5 are left out because HandlePageButton has already played their click.
    if (index == 6 || index == 11 || index == 12) hud::PlayUiSound("click.wav");
    switch (index) {
    case 6:
        // Needs a guild master and war state 1, tested in that order. A pop-up already open is not
        // activated again, which would reset its boxes.
        if (!IsMaster()) {
            Post(70100, 12);
        } else if (!m_owner || m_owner->GetWarState() != 1) {
            Post(70101, 12);
        } else if (!m_areaSelect.IsActive()) {
            m_areaSelect.Activate();
        }
        return true;
    case 11:
        SendListRequest();
        Post(70287, 12);
        return true;
    case 12: {
        if (!IsMaster()) {
            Post(70268, 12);
            return true;
        }
        // Reading g_pPlayerEntity without a test relies on the IsMaster check above, which is
        // false when there is no player. The map is keyed by guild id, so count tells whether the
        // own guild has applied.
        if (!m_owner || !m_owner->Applications().count(g_pPlayerEntity->GetGuildId())) {
            Post(70297, 12);
            return true;
        }
        if (List()) {
            areawar::RequestOwnApplication();
        }
        return true;
    }
    default:
        return index >= 0 || IsMouseInRect();
    }
}

void CUIAreaOccupyGuildWarNpc_Application::RefreshList() {
    CUIControlItemListBox* list = List();
    if (!list || !m_owner) return;
    list->ResetContent();
    const uint32_t own = g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0;
    for (const auto& [id, entry] : m_owner->Applications()) {
        // Each cell is formatted here in turn; snprintf cuts text that does not fit to 63
        // characters plus the terminator.
        char cell[64];
        std::snprintf(cell, sizeof cell, "%s", entry.guildName.c_str());
        CUIListBoxItem2* row = list->AddItem(cell);
        if (!row) continue;
        // ShowAreaIcons finds the row's guild again through this id.
        row->SetData(id);
        if (id == own && own != 0)
            if (StringItem2* first = row->GetCell(0)) first->colour = kOwnGuildColour;
        std::snprintf(cell, sizeof cell, "%s ", entry.masterName.c_str());
        row->AddCell(cell);
        std::snprintf(cell, sizeof cell, "%d/%d", entry.count, entry.total);
        row->AddCell(cell);
        std::snprintf(cell, sizeof cell, "%d", entry.number);
        row->AddCell(cell);
        std::snprintf(cell, sizeof cell, "%s", entry.allyName.c_str());
        row->AddCell(cell);
    }
}

void CUIAreaOccupyGuildWarNpc_Application::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Controls 8 to 10 are the area icons; drawn here they would appear once at their last
    // position, so ShowAreaIcons draws them row by row instead.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (i < size_t(kFirstAreaIcon) || i > size_t(kFirstAreaIcon + 2)) DrawControl(m_controls[i]);
    if (m_areaSelect.IsActive()) m_areaSelect.Show();
    ShowAreaIcons();
}

void CUIAreaOccupyGuildWarNpc_Application::ShowAreaIcons() {
    CUIControlItemListBox* list = List();
    if (!list || !m_owner || list->GetRowCount() == 0) return;
    // A control nested in the list's child 3 supplies the column's left edge, width and first row
    // height position; without it no icons are drawn.
    CUIControlBase* columns = list->GetChild(3);
    CUIControlBase* reference = columns ? columns->GetChild(4) : nullptr;
    if (!reference) return;
    const int x0 = reference->GetX(), width = reference->GetWidth();
    int y = reference->GetY();
    const int visible = list->GetVisibleRowCount();
    // Stops at the visible row count or at the end of the list, whichever comes first.
    for (int shown = 0, row = list->GetTopIndex(); shown < visible && row < list->GetRowCount(); ++shown, ++row) {
        const CUIListBoxItem2* item = list->GetItem(row);
        // Rows name their guild by id: the list may have been emptied by a new answer since.
        const auto& guilds = m_owner->Applications();
        const auto found = item ? guilds.find(uint32_t(item->GetData())) : guilds.end();
        if (found != guilds.end()) {
            const AreaOccupyGuildEntry* entry = &found->second;
            int x = x0;
            // Centres the icons, reckoning 20 pixels for each: with x0 = 100, width 100 and two
            // areas the first icon starts at 100 + (100 - 40) / 2 = 130.
            if (entry->areaFlagCount >= 1 && entry->areaFlagCount <= 3) x = IconStartX(x0, width, entry->areaFlagCount);
            for (int area = 0; area < 3; ++area) {
                CUIControlBase* icon = GetControl(kFirstAreaIcon + area);
                // Only flagged areas move x on, so areas 1 and 3 stand side by side without a gap
                // for area 2.
                if (!entry->areaFlags[area] || !icon) continue;
                icon->SetPosition(x, y);
                DrawControl(icon);
                x += icon->GetWidth();
            }
        }
        // Outside the lookup on purpose: a row without an entry draws no icons but still takes up
        // its height, which keeps later icons level with their rows.
        y += list->GetRowHeight() + list->GetRowGap();
    }
}
