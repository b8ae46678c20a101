#pragma once
// Window 257, laid out by "Auto_2.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAutoSystem : public CUIBase {
public:
    static constexpr int kWindowId = 257;
    explicit CUIAutoSystem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Auto_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
