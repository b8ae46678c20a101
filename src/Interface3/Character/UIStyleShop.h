#pragma once
// Window 248, laid out by "Style_Shop.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIStyleShop : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 248;
    explicit CUIStyleShop(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Style_Shop.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    int lastResult = -1;  // the last purchase answer the window showed

private:
    CUIMgr* m_manager;
};
