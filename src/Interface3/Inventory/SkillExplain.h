#pragma once
// Window 45, laid out by "Explain_Window_S.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CSkillExplain : public CUIBase {
public:
    static constexpr int kWindowId = 45;
    explicit CSkillExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Explain_Window_S.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
