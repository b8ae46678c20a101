#pragma once
// Window 21, laid out by "minimap_sub_btn.ui".
#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"

class CUIMiniMapSubMerge : public CUIBase {
public:
    static constexpr int kWindowId = 21;
    explicit CUIMiniMapSubMerge(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("minimap_sub_btn.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Right under the mini map (window 12), its right edge 32 pixels in from the map's.
    void PlaceBelowMiniMap() {
        const CUIBase* map = m_manager ? m_manager->FindWindowById(12) : nullptr;
        if (map) SetPosition(map->GetX() + map->GetWidth() - 32, map->GetY() + map->GetHeight());
    }

private:
    CUIMgr* m_manager;
};
