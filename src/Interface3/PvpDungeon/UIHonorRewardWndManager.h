#pragma once
// Window 473.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorRewardWndManager : public CUIBase {
public:
    static constexpr int kWindowId = 473;
    explicit CUIHonorRewardWndManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
