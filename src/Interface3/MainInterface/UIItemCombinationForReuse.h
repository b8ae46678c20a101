#pragma once
// Window 521, laid out by "Recycle2_Item.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIItemCombinationForReuse : public CUIBase {
public:
    static constexpr int kWindowId = 521;
    explicit CUIItemCombinationForReuse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Recycle2_Item.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
