#pragma once
// Page 207 of window 204 ("GuildWar_4.ui"): the NPCs the guild possesses, one kind at a time, with
// their rates and earnings, and the buy and sell rate windows (212, 213) through which the master
// changes the rates. The page holds everything the rate windows show.
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"
#include "Network/AreaWarRecords.h"
#include "Network/NuvorID.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMoneyExplain;
class CUIAreaOccupyGuildWar_NpcMgr_Buy;
class CUIAreaOccupyGuildWar_NpcMgr_Sell;
class CUIAreaOccupyGuildWar_NpcMgrRate;
class CUIControlItemListBox;

struct AreaOccupyKindEntry {
    std::string label;
    int32_t kindCode = 0;
};

struct AreaOccupyNpcEntry {
    NuvorID2 npc;
    int32_t row = 0;  // 1-based
};

struct AreaOccupyNpcPermission {
    int32_t first = 0, second = 0, third = 0;
};


class CUIAreaOccupyGuildWarNpc_NpcPossession : public CUIAreaOccupyGuildWarNpcPage {
public:
    static constexpr int kWindowId = 207;
    static constexpr size_t kControlCount = 17;
    static constexpr int kFirstKindButton = 6, kList = 14, kRateButton = 15, kMoneyText = 16;
    static constexpr int kKindCount = 8;
    explicit CUIAreaOccupyGuildWarNpc_NpcPossession(CUIAreaOccupyGuildWarNpcMgr* owner);
    ~CUIAreaOccupyGuildWarNpc_NpcPossession() override;

    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Update(float seconds) override;

    // Answers, from the manager.
    void SetPermissions(uint8_t bits);
    void OnNpcList(const AreaOccupyNpcList& answer);
    void OnNpcRates(const AreaOccupyRates& answer);
    void OnKindRates(const AreaOccupyRates& answer);

    // Services of the rate windows.
    void SwitchRateWindow(int windowId);
    void CloseRateWindows();
    void ShowMoneyTip(uint32_t low, uint32_t high) const;
    void FillKindLists();
    // The 1-based row of the NPC in the entries; entry count + 1 when absent.
    int RowOf(const NuvorID2& npc) const;

    CUIAreaOccupyGuildWar_NpcMgr_Buy* BuyWindow() const { return m_buy.get(); }
    CUIAreaOccupyGuildWar_NpcMgr_Sell* SellWindow() const { return m_sell.get(); }
    CUIAreaOccupyGuildWar_NpcMgrRate* CurrentRateWindow() const { return m_currentRate; }
    CUIControlItemListBox* List() const;
    const AreaOccupyKindEntry& KindAt(int position) const;
    const AreaOccupyNpcPermission* Permissions() const { return m_permissions.get(); }

    // What the rate windows show and edit.
    std::vector<AreaOccupyNpcEntry> npcEntries;
    std::vector<AreaOccupyKindEntry> kindList;
    NuvorID2 currentNpc;
    int32_t currentKind = 0;
    int32_t selectedKind = -1;
    int32_t buyRate = 0, buyAmount = 0, sellRate = 0, sellAmount = 0;
    // The frame-clock second of the last apply to every NPC of a kind.
    float applyAllMark = 65.0f;
    int32_t editedBuyRate = 4, editedSellRate = 4, appliedBuyRate = 0, appliedSellRate = 0;
    int64_t totalMoney = 0;
    bool moneyHover = false;

private:
    std::unique_ptr<CUIAreaOccupyGuildWar_NpcMgr_Buy> m_buy;
    std::unique_ptr<CUIAreaOccupyGuildWar_NpcMgr_Sell> m_sell;
    CUIAreaOccupyGuildWar_NpcMgrRate* m_currentRate = nullptr;
    std::unique_ptr<AreaOccupyNpcPermission> m_permissions;
    std::unique_ptr<CMoneyExplain> m_money;
    std::array<AreaOccupyKindEntry, kKindCount> m_kinds;
};

// Rates and money amounts as the page and its rate windows show them (digit groups).
std::string AreaWarNumberText(int64_t value);
