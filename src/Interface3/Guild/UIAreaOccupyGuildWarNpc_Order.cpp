/*
 * Shows the ordered guilds of one of three war areas and lets the player switch between them.
 * Opening the page or releasing an area button just sends a request; FillOrderList later rebuilds
 * the list from the answer and records which area it belongs to. Show reads that record at each
 * draw, so the highlighted button follows the answer, not the click.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Order.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/AreaOccupationMessages.h"

#include <cstdio>

namespace {

void RequestArea(int area) { areawar::RequestOrder(area); }

}  // namespace

CUIAreaOccupyGuildWarNpc_Order::CUIAreaOccupyGuildWarNpc_Order(CUIAreaOccupyGuildWarNpcMgr* owner)
    : CUIAreaOccupyGuildWarNpcPage(kWindowId, owner, "GuildWar_2.ui", kControlCount,
                                   {CUIAreaOccupyGuildWarNpcMgr::kApplicationPage, CUIAreaOccupyGuildWarNpcMgr::kAlliancePage,
                                    CUIAreaOccupyGuildWarNpcMgr::kPossessionPage, CUIAreaOccupyGuildWarNpcMgr::kHelpPage}) {}

CUIControlItemListBox* CUIAreaOccupyGuildWarNpc_Order::List() const {
    return dynamic_cast<CUIControlItemListBox*>(GetControl(kList));
}

// A guild level of zero, or no player entity, sends no request and puts up a chat line instead;
// rows from an earlier answer stay in the list.
void CUIAreaOccupyGuildWarNpc_Order::Activate() {
    CUIBase::Activate();
    if (g_pPlayerEntity && g_pPlayerEntity->guildLevel != 0)
        RequestArea(1);
    else
        hud::ChatLine(hud::GameText(70269), 6);
}

// m_selectedArea starts at -1, so no area button is highlighted until an answer with entries
// arrives. Areas count from 1 and their buttons from control 6: area 2 is control 7.
void CUIAreaOccupyGuildWarNpc_Order::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The selected area's button keeps its chosen look.
    for (int area = 1; area <= 3; ++area)
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(area + kFirstAreaButton - 1)))
            button->SetHighlight(area == m_selectedArea);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

bool CUIAreaOccupyGuildWarNpc_Order::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (HandlePageButton(index)) return true;
    if (index >= kFirstAreaButton && index < kFirstAreaButton + 3) {
        hud::PlayUiSound("click.wav");
        RequestArea(index - kFirstAreaButton + 1);
        return true;
    }
    return index >= 0 || IsMouseInRect();
}

std::string CUIAreaOccupyGuildWarNpc_Order::PointsText(uint32_t tenths, uint16_t added) {
    char text[64];
    // Adding in double keeps the sum from wrapping at 32 bits. With tenths 125 and added 3, (125 +
    // 30) / 10 gives 15.5 and the text is "15.5/(12.5)".
    std::snprintf(text, sizeof text, "%0.1f/(%0.1f)", (double(tenths) + 10.0 * added) / 10.0, double(tenths) / 10.0);
    return text;
}

void CUIAreaOccupyGuildWarNpc_Order::FillOrderList(const AreaOccupyOrderList& answer) {
    CUIControlItemListBox* list = List();
    if (!list) return;
    list->ResetContent();
    // An empty answer clears the rows but leaves the highlight on the area shown before.
    if (answer.count > 0) m_selectedArea = answer.area;
    for (const AreaOccupyOrderEntry& entry : answer.entries) {
        char cell[64];
        std::snprintf(cell, sizeof cell, "%d", entry.order);
        CUIListBoxItem2* row = list->AddItem(cell);
        if (!row) continue;
        std::snprintf(cell, sizeof cell, "%d ", entry.first);
        row->AddCell(cell);
        std::snprintf(cell, sizeof cell, "%d ", entry.second);
        row->AddCell(cell);
        std::snprintf(cell, sizeof cell, "%s", entry.guildName.c_str());
        row->AddCell(cell);
        std::snprintf(cell, sizeof cell, "%s", entry.masterName.c_str());
        row->AddCell(cell);
        row->AddCell(PointsText(entry.tenths, entry.addedPoints).c_str());
    }
}
