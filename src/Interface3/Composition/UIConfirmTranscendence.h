#pragma once
// Window 568, laid out by "post_pop_revive.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIConfirmTranscendence : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 568;
    explicit CUIConfirmTranscendence(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("post_pop_revive.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
