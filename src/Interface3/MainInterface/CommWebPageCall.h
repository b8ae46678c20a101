#pragma once
// Window 535.
#include "Interface/UIBase.h"

class CUIMgr;

class CCommWebPageCall : public CUIBase {
public:
    static constexpr int kWindowId = 535;
    explicit CCommWebPageCall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
