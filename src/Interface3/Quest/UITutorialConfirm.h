#pragma once
// Window 333, laid out by "07_tutoconfirm.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialConfirm : public CUIBase {
public:
    static constexpr int kWindowId = 333;
    explicit CUITutorialConfirm(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_tutoconfirm.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
