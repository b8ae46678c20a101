#pragma once
// Window 192, laid out by "NpcTalk.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUINpcMenu : public CUIBase {
public:
    static constexpr int kWindowId = 192;
    explicit CUINpcMenu(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("NpcTalk.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
