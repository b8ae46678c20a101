/*
 * Shows a watching player the leading guilds, their points and the time left in the war.
 * OnModelChanged hands a new record to SetPoints, which copies it, notes the time of arrival and
 * has Refresh write the names and points. Update rewrites only the countdown, from the received
 * seconds and that noted time. Deactivate drops the record, so the next opening starts empty.
 */
#include "Interface3/Guild/UIObserverGuildWarBoard.h"

#include "Network/AreaOccupationMessages.h"
#include "Interface/UIControlButton.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/ItemUseMessages.h"
#include "Text/FontClass.h"
#include "Interface3/MainInterface/EventWindowKit.h"

CUIObserverGuildWarBoard::CUIObserverGuildWarBoard(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("guildwar_info_ob.ui");
    // A layout with another number of controls keeps the board from opening, since the fixed
    // control indexes would then point at the wrong ones.
    if (GetControlCount() != kControlCount) SetOpenable(false);
}

bool CUIObserverGuildWarBoard::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIObserverGuildWarBoard::OnMouseMove() {
    // The board follows the cursor without keeping to the screen edges.
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitle));
    if (title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // The drag offset keeps the grabbed point under the cursor: with m_dragX 30 and the cursor
        // at 500, the left edge goes to 470. SetRect then moves the child controls along.
        SetRect(x - m_dragX, y - m_dragY, GetWidth(), GetHeight());
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIObserverGuildWarBoard::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == kLeave) {
        areawar::RequestObserveLeave();
    }
    return true;
}

void CUIObserverGuildWarBoard::Update(float) {
    if (!areawar::DeviceLost()) UpdateTimer();
}

void CUIObserverGuildWarBoard::Show() {
    if (!areawar::DeviceLost()) ShowImagesAndControls();
}

void CUIObserverGuildWarBoard::Activate() {
    m_active = true;
    eventui::SetControlText(*this, kAreaName, areawar::AreaName(areawar::PlayerArea()));
}

void CUIObserverGuildWarBoard::Deactivate() {
    CUIBase::Deactivate();
    m_record = areawar::GuildPoints{};
    m_remainSeconds = 0;
    m_mark = 0.0;
    Refresh();
}

void CUIObserverGuildWarBoard::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

void CUIObserverGuildWarBoard::SetPoints(const areawar::GuildPoints& record) {
    // Starting from an empty record clears what the new one doesn't fill: if three guilds were
    // shown and one arrives, the other two rows fall back to their defaults.
    m_record = areawar::GuildPoints{};
    m_record.firstWord = record.firstWord;
    m_record.count = record.count;
    m_record.remainSeconds = record.remainSeconds;
    for (int k = 0; k < record.Used(); ++k) m_record.entries[size_t(k)] = record.entries[size_t(k)];
    m_remainSeconds = record.remainSeconds;
    m_mark = areawar::Now();
    Refresh();
}

void CUIObserverGuildWarBoard::Refresh() {
    for (int k = 0; k < areawar::GuildPoints::kEntries; ++k) {
        const auto& entry = m_record.entries[size_t(k)];
        std::string name, points;
        GetGuildNameOrDash(entry.guildId, name);
        eventui::SetControlText(*this, kFirstName + k, name);
        FontClass::FormatNumber(points, entry.points);
        eventui::SetControlText(*this, kFirstPoints + k, points);
    }
}

void CUIObserverGuildWarBoard::GetGuildNameOrDash(uint32_t guildId, std::string& out) {
    out = kReceiving;
    if (guildId == 0) {
        out = kNoGuild;
        return;
    }
    const GuildRecord* record = g_pGuildDataMgr ? g_pGuildDataMgr->FindGuild(int32_t(guildId)) : nullptr;
    // A record with an empty name counts as unknown, so its description is asked for too. The
    // placeholder stays until a later Refresh finds the name.
    if (record && !record->name.empty()) {
        out = record->name;
        return;
    }
    areawar::RequestGuildInfo(guildId);
}

void CUIObserverGuildWarBoard::UpdateTimer() {
    // The time left is worked out afresh from the moment of arrival, not counted down per frame,
    // so skipped updates while the device is lost add no error.
    const int secs = areawar::SecondsLeft(m_remainSeconds, m_mark, areawar::Now());
    eventui::SetControlText(*this, kRemainTime, areawar::FormatRemainTime(secs));
}

void CUIObserverGuildWarBoard::OnModelChanged(int change) {
    if (change == areawar::kGuildPoints) SetPoints(GetAreaWarBoard().guildPoints);
}
