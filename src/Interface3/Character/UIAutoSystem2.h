#pragma once
// Window 257, laid out by "Auto_2_New.ui".
#include "Interface/UIBase.h"
#include "Interface3/Character/UIAutoSystem.h"

class CUIMgr;

class CUIAutoSystem2 : public CUIBase, public AutoSystemModel {
public:
    static constexpr int kWindowId = 257;
    explicit CUIAutoSystem2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Auto_2_New.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
