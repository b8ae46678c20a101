#pragma once
// Window 352, laid out by "08_Made_1.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIRecipeInfo : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 352;
    explicit CUIRecipeInfo(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
