#pragma once
// Window 251, laid out by "Fishing_Select.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIFishingRoulette : public CUIBase {
public:
    static constexpr int kWindowId = 251;
    explicit CUIFishingRoulette(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Fishing_Select.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
