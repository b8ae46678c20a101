#pragma once
// Window 534, laid out by "stat_point_input.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUISetValueBox : public CUIBase {
public:
    static constexpr int kWindowId = 534;
    // The three values are the box's own: a kind and two numbers.
    CUISetValueBox(CUIMgr* manager, int kind, int first, int second)
        : CUIBase(kWindowId), m_manager(manager), m_kind(kind), m_first(first), m_second(second) {
        LoadLayout("stat_point_input.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
    int m_kind, m_first, m_second;
};
