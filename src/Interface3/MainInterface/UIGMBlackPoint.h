#pragma once
// Window 274, laid out by "Gm_Score.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIGMBlackPoint : public CUIBase {
public:
    static constexpr int kWindowId = 274;
    explicit CUIGMBlackPoint(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Gm_Score.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
