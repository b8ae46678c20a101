#pragma once
// Window 374.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAutoCheckSystemMgr : public CUIBase {
public:
    static constexpr int kWindowId = 374;
    explicit CUIAutoCheckSystemMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
