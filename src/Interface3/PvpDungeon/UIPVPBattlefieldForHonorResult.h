#pragma once
// Window 531, laid out by "battlepvp_result.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPVPBattlefieldForHonorResult : public CUIBase {
public:
    static constexpr int kWindowId = 531;
    explicit CUIPVPBattlefieldForHonorResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("battlepvp_result.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
