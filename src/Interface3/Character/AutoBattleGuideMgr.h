#pragma once
// Window 336.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CAutoBattleGuideMgr : public CUIBase {
public:
    static constexpr int kWindowId = 336;
    explicit CAutoBattleGuideMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    int32_t guideValues[70] = {};  // the seventy values of the guide answer

private:
    CUIMgr* m_manager;
};
