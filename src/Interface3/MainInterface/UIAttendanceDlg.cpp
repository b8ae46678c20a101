/*
 * Fills a 28-day card from the attendance table and stamps the current day after a delay.
 * OnModelChanged takes the answer from the event board and passes it to SetAttendance, which
 * builds the reward items and shows the stamps of the earlier days. If today is still to be
 * stamped, Update counts the time, then plays the sound, writes the chat line and shows the stamp.
 * Show and the mouse methods share hoveredItem, which marks the item under the cursor.
 */
#include "Interface3/MainInterface/UIAttendanceDlg.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/EventRewardMessages.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "Interface3/MainInterface/EventWindowKit.h"

#include <algorithm>

CUIAttendanceDlg::CUIAttendanceDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Attendance.ui");
    // The 58 controls are close, title, 28 item places from 2 and 28 stamps from 30; the day
    // arithmetic below relies on these positions.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
    UpdateChildPositions();
    // Until the server's answer fills it the card shows no day attended: opened from the mini map's
    // bar before the game's first ask was answered, the layout's stamps stood on all 28 days.
    for (int d = 0; d < kDays; ++d)
        if (CUIControlBase* stamp = GetControl(kFirstStamp + d)) stamp->SetVisible(false);
}

CUIAttendanceDlg::~CUIAttendanceDlg() { ClearItems(); }

// The card owns its items. Setting each slot to null lets this run before every refill and again
// in the destructor without deleting an item twice.
void CUIAttendanceDlg::ClearItems() {
    for (NuvorItem*& item : items) {
        delete item;
        item = nullptr;
    }
}

bool CUIAttendanceDlg::IsDayStamped(int day) const {
    const CUIControlBase* stamp = day >= 0 && day < kDays ? GetControl(kFirstStamp + day) : nullptr;
    return stamp && stamp->IsVisible();
}

void CUIAttendanceDlg::SetAttendance(int attendanceId, int count, bool stampToday) {
    // Set ahead of the checks, so IsLoaded tells that an answer came, not that the card could be
    // filled.
    loaded = true;
    ClearItems();
    hoveredItem = -1;
    if (GetControlCount() != size_t(kControlCount)) return;
    CItemScriptManager* scripts = eventui::ItemScripts();
    if (!scripts) return;
    const uint8_t* record = scripts->GetAttendanceTable().Find(attendanceId);
    if (!record) {
        SetOpenable(false);
        return;
    }
    stampPending = stampToday;
    if (stampToday) {
        stampSoundPending = true;
        // Today is taken out so that Update can stamp it later. A count of 5 becomes 4: days 0 to
        // 3 show stamps at once, and index 4 follows after the delay.
        --count;
    }
    // The card has 28 places: a count beyond them (or below none) never reaches past the card.
    stampedCount = std::clamp(count, 0, kDays);
    stampTimer = 0.0f;
    // A full card has no day left for today's stamp.
    if (stampedCount >= kDays) stampPending = stampSoundPending = false;
    for (int d = 0; d < kDays; ++d) {
        // Day d takes its item from column d + 1, so columns 1 to 28 are read and column 0 is
        // passed over.
        items[d] = eventui::MakeDisplayItem(eventui::RowInt(record, 1 + d));
        if (CUIControlBase* stamp = GetControl(kFirstStamp + d)) {
            // A counted day without an item shows no stamp here.
            stamp->SetVisible(items[d] && d < stampedCount);
            stamp->SetEnabled(false);
        }
    }
}

void CUIAttendanceDlg::Update(float seconds) {
    if (!stampPending) return;
    stampTimer += seconds;
    if (stampTimer < stampDelay) return;
    if (stampSoundPending) {
        eventui::PlaySound("AttendanceStamp.wav");
        stampSoundPending = false;
    }
    if (stampedCount >= 0 && stampedCount < kDays) {
        // stampedCount is still today's index at this point; it goes up only after the chat line
        // and the stamp have used it.
        if (NuvorItem* today = items[stampedCount]) {
            std::string line;
            EVENTUI_FORMAT_TEXT(line, kStampText, "%s", today->GetName());
            eventui::PostChat(line, 6);
        }
        if (CUIControlBase* stamp = GetControl(kFirstStamp + stampedCount)) {
            stamp->SetVisible(true);
            stamp->SetEnabled(false);
        }
        ++stampedCount;
    }
    // Ends the wait, so one answer stamps one day at most.
    stampPending = false;
}

void CUIAttendanceDlg::OnModelChanged(int change) {
    if (change != eventreward::kAttendanceAnswered) return;
    const auto& card = eventreward::GetBoard().attendance;
    SetAttendance(card.id, card.count, card.stampToday);
    // A card the table does not know stays closed.
    if (!IsOpenable())
        if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIAttendanceDlg::Show() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (device && device->IsDeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (int i = 0; i < int(GetControlCount()); ++i) {
        DrawControl(GetControl(i));
        const int d = i - kFirstIcon;
        // The item is drawn right after its place, and the stamps have higher control numbers, so
        // they come out on top of the items.
        if (d >= 0 && d < kDays) eventui::DrawItemAt(*this, i, items[d], d == hoveredItem);
    }
}

bool CUIAttendanceDlg::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, grabX, grabY); }

bool CUIAttendanceDlg::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, grabX, grabY, x, y)) {
        MoveAndPlace(x, y);
        // Returning here leaves hoveredItem unchanged while the window is dragged.
        return true;
    }
    hoveredItem = eventui::PlaceUnderCursor(*this, kFirstIcon, kDays);
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

bool CUIAttendanceDlg::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        // The first control that takes the release ends the loop; only the close control does more
        // than report it as handled.
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        if (i == size_t(kClose)) {
            eventui::PlaySound("click.wav");
            CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
            if (ui) ui->CloseWindow(kWindowId);
        }
        return true;
    }
    return false;
}
