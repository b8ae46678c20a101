#pragma once
// Page 206 of window 204 ("GuildWar_2.ui"): the ordered guilds of a war area, asked per area.
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"
#include "Network/AreaWarRecords.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIControlItemListBox;


class CUIAreaOccupyGuildWarNpc_Order : public CUIAreaOccupyGuildWarNpcPage {
public:
    static constexpr int kWindowId = 206;
    static constexpr size_t kControlCount = 10;
    static constexpr int kFirstAreaButton = 6, kList = 9;
    explicit CUIAreaOccupyGuildWarNpc_Order(CUIAreaOccupyGuildWarNpcMgr* owner);

    void Activate() override;
    void Show() override;
    bool OnLButtonUp() override;

    void FillOrderList(const AreaOccupyOrderList& answer);
    int SelectedArea() const { return m_selectedArea; }
    CUIControlItemListBox* List() const;
    // "%0.1f/(%0.1f)" of the points with the added whole points and of the points alone.
    static std::string PointsText(uint32_t tenths, uint16_t added);

private:
    int m_selectedArea = -1;
};
