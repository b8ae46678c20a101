#pragma once
// Window 345, laid out by "watch.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIWatch : public CUIBase {
public:
    static constexpr int kWindowId = 345;
    explicit CUIWatch(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("watch.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
