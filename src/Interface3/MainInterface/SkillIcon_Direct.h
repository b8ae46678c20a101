#pragma once
// Window 502.
#include "Interface/UIBase.h"

class CUIMgr;

class CSkillIcon_Direct : public CUIBase {
public:
    static constexpr int kWindowId = 502;
    explicit CSkillIcon_Direct(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
