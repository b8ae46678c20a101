#pragma once
// Window 561 ("Attendance.ui"): the daily attendance card of 28 days, each with its reward item.
// The answer to 0x1849 fills it; when today was just counted the card waits three seconds of open
// frames, plays the stamp sound, stamps today and names today's reward in the chat.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

class CUIMgr;
class NuvorItem;

class CUIAttendanceDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAttendanceWindow;
    static constexpr int kControlCount = 58;
    static constexpr int kDays = 28;
    static constexpr int kClose = 0, kTitle = 1, kFirstIcon = 2, kFirstStamp = 30;
    static constexpr int kStampText = 19450;

    explicit CUIAttendanceDlg(CUIMgr* manager);
    ~CUIAttendanceDlg() override;
    CUIMgr* GetManager() const { return m_manager; }

    // From the 0x1849 answer: the card of attendanceId with count days attended, today's among them
    // when stampToday is set (it is then stamped by the animation).
    void SetAttendance(int attendanceId, int count, bool stampToday);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    // The answer on the event board (eventreward::GetBoard()).
    void OnModelChanged(int change) override;

    int GetStampedCount() const { return stampedCount; }
    bool IsStampPending() const { return stampPending; }
    bool IsLoaded() const { return loaded; }
    NuvorItem* GetDayItem(int day) const { return day >= 0 && day < kDays ? items[day] : nullptr; }
    bool IsDayStamped(int day) const;

private:
    void ClearItems();

    CUIMgr* m_manager;
    int grabX = 0, grabY = 0;
    int stampedCount = 0;
    bool stampPending = false;
    float stampDelay = 3.0f;
    float stampTimer = 0.0f;
    NuvorItem* items[kDays] = {};
    bool loaded = false;
    int hoveredItem = -1;
    bool stampSoundPending = false;
};
