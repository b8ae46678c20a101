#pragma once
// Window 405.
#include "Interface/UIBase.h"

class CUIMgr;

class CRollingBanner : public CUIBase {
public:
    static constexpr int kWindowId = 405;
    explicit CRollingBanner(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
