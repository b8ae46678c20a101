#pragma once
// Window 396, laid out by "pet_fusion_result.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPetCombinationResult : public CUIBase {
public:
    static constexpr int kWindowId = 396;
    explicit CUIPetCombinationResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("pet_fusion_result.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
