#pragma once
// Window 250, laid out by "Fishing.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIFishing : public CUIBase {
public:
    static constexpr int kWindowId = 250;
    explicit CUIFishing(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Fishing.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
