#pragma once
// Window 24.
#include "Interface/UIBase.h"

class CUIMgr;

class CPointResetItemUse : public CUIBase {
public:
    static constexpr int kWindowId = 24;
    explicit CPointResetItemUse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
