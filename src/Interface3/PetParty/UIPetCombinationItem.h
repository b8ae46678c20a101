#pragma once
// Window 393, laid out by "Pet_Fusion_Call.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPetCombinationItem : public CUIBase {
public:
    static constexpr int kWindowId = 393;
    explicit CUIPetCombinationItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Pet_Fusion_Call.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
