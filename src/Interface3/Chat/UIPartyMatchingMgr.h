#pragma once
// Window 315.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPartyMatchingMgr : public CUIBase {
public:
    static constexpr int kWindowId = 315;
    explicit CUIPartyMatchingMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
