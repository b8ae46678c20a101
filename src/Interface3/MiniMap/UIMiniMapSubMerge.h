#pragma once
// Window 21, laid out by "minimap_sub_btn.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMiniMapSubMerge : public CUIBase {
public:
    static constexpr int kWindowId = 21;
    explicit CUIMiniMapSubMerge(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("minimap_sub_btn.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
