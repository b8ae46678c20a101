#pragma once
// Window 21 with content switch 117 on and 231 off: a row of ten feature icons below the mini map
// in one of two layouts.
#include "Interface3/MiniMap/UIMiniMapBar.h"

class CUIMiniMapSub : public CUIMiniMapBarBase {
public:
    enum Control {
        CO_CARD_GAME_ICON = 0, CO_QUEST_ICON, CO_TALK_ICON, CO_PET_ICON, CO_EVENT_ICON, CO_MALL_ICON, CO_TALK_TEX,
        CO_MEET_PLACE, CO_PARTY_MATCHING_ICON, CO_ROTATE_ICON, kControlCount
    };
    explicit CUIMiniMapSub(CUIMgr* manager);

    // 1: the first layout (a row), 0: the second one (a column, with switch 195); the same layout
    // again changes nothing.
    static constexpr int kRowLayout = 1, kColumnLayout = 0;
    void LoadLayout(int which);
    int GetLayout() const { return m_layout; }
    static const char* LayoutFile(int which);
    // Right under the mini map (window 12), right edges aligned.
    void PlaceBelowMiniMap();

    bool OnLButtonUp() override;
    void Update(float seconds) override;
    void Show() override;

protected:
    const std::vector<std::string>& ControlNameList() const override;

private:
    int m_layout = -1;
    int m_eventAlpha = 0, m_eventDirection = 10, m_mallAlpha = 0, m_mallDirection = 10;
};
