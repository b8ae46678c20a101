#pragma once
// Window 547, laid out by "08_costumeinven.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUICostumeBanker : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 547;
    explicit CUICostumeBanker(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_costumeinven.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    bool requestPending = false;  // the costume bank's contents were asked for

private:
    CUIMgr* m_manager;
};
