#pragma once
// Window 86, laid out by "Revive_Window.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMurdererRevive : public CUIBase {
public:
    static constexpr int kWindowId = 86;
    explicit CUIMurdererRevive(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Revive_Window.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
