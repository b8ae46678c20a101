/*
 * Loads its layout on construction and keeps the manager pointer it is given, which it hands out
 * but never deletes.
 */
#pragma once
// Window 561, laid out by "Attendance.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAttendanceDlg : public CUIBase {
public:
    static constexpr int kWindowId = 561;
    explicit CUIAttendanceDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Attendance.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
