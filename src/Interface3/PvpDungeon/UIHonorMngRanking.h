#pragma once
// Window 499.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorMngRanking : public CUIBase {
public:
    static constexpr int kWindowId = 499;
    explicit CUIHonorMngRanking(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
