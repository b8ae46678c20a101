#pragma once
// Window 344.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIStyleShopPetItem : public CUIBase {
public:
    static constexpr int kWindowId = 344;
    explicit CUIStyleShopPetItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
