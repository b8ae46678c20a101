#pragma once
// Window 254, laid out by "Juke_Box.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIJukeBox : public CUIBase {
public:
    static constexpr int kWindowId = 254;
    explicit CUIJukeBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Juke_Box.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
