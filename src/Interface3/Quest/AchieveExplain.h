#pragma once
// Window 446, laid out by "HCS_Explanation.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CAchieveExplain : public CUIBase {
public:
    static constexpr int kWindowId = 446;
    explicit CAchieveExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("HCS_Explanation.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
