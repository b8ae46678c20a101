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
    // The number of whisper windows waiting behind the bar's talk button.
    void SetTalkCount(int count) { m_talkCount = count < 0 ? 0 : count; }
    int GetTalkCount() const { return m_talkCount; }
    // Right under the mini map (window 12), its right edge 32 pixels in from the map's.
    void PlaceBelowMiniMap() {
        const CUIBase* map = m_manager ? m_manager->FindWindowById(12) : nullptr;
        if (map) SetPosition(map->GetX() + map->GetWidth() - 32, map->GetY() + map->GetHeight());
    }

private:
    CUIMgr* m_manager;
    int m_talkCount = 0;
};
