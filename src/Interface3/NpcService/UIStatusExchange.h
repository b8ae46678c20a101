#pragma once
// Window 587, laid out by "StatusExchange.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIStatusExchange : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 587;
    explicit CUIStatusExchange(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("StatusExchange.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
