#pragma once
// Window 343, laid out by "07_Style.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIStyleShopItem : public CUIBase {
public:
    static constexpr int kWindowId = 343;
    explicit CUIStyleShopItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Style.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
