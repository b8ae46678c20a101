#pragma once
// Window 252, laid out by "Fishing_Help.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIFishingHelp : public CUIBase {
public:
    static constexpr int kWindowId = 252;
    explicit CUIFishingHelp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Fishing_Help.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
