#pragma once
// The buy and sell rate windows of the NPC possession page (212 "GuildWar_Auction2.ui", 213
// "GuildWar_Auction1.ui"): one behaviour, differing in the rate they edit and show and the window
// they switch to. The page owns them and holds what they show.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIAreaOccupyGuildWarNpc_NpcPossession;
class CUIControlComboBox;
class CUIControlListBox;

class CUIAreaOccupyGuildWar_NpcMgrRate : public CUIBase {
public:
    static constexpr size_t kControlCount = 13;
    static constexpr int kApply = 2, kSwitch = 4, kCaption = 5, kAmount = 6, kPlus = 7, kMinus = 8, kNpcCombo = 9,
                         kKindCombo = 10, kEditedRate = 11, kCurrentRate = 12;
    static constexpr int kRateStep = 5;
    CUIAreaOccupyGuildWar_NpcMgrRate(int id, CUIAreaOccupyGuildWarNpc_NpcPossession* page, const char* layout);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    void FillKindList();
    void FillNpcList();
    void SelectKindRow();
    // Control 12 the window's current rate (empty with noRate), control 6 its amount; the NPC row.
    void ShowRates(int row, bool noRate);

    // The reserved limits of the edited rates (defaults 4 and 20).
    static int MinimumRate();
    static int MaximumRate();

protected:
    virtual int32_t& EditedRate() = 0;
    virtual int32_t CurrentRate() const = 0;
    virtual int32_t Amount() const = 0;
    virtual int OtherWindow() const = 0;
    CUIAreaOccupyGuildWarNpc_NpcPossession* m_page;

private:
    CUIControlComboBox* Combo(int index) const;
    CUIControlListBox* ComboList(int index) const;
    void ShowEditedRate();
    void Apply();
    int m_dragX = 0, m_dragY = 0;
    bool m_hover = false;
    int64_t m_tipAmount = 0;
};

class CUIAreaOccupyGuildWar_NpcMgr_Buy : public CUIAreaOccupyGuildWar_NpcMgrRate {
public:
    static constexpr int kWindowId = 212;
    explicit CUIAreaOccupyGuildWar_NpcMgr_Buy(CUIAreaOccupyGuildWarNpc_NpcPossession* page);
    void Activate() override;

protected:
    int32_t& EditedRate() override;
    int32_t CurrentRate() const override;
    int32_t Amount() const override;
    int OtherWindow() const override { return 213; }
};

class CUIAreaOccupyGuildWar_NpcMgr_Sell : public CUIAreaOccupyGuildWar_NpcMgrRate {
public:
    static constexpr int kWindowId = 213;
    explicit CUIAreaOccupyGuildWar_NpcMgr_Sell(CUIAreaOccupyGuildWarNpc_NpcPossession* page);

protected:
    int32_t& EditedRate() override;
    int32_t CurrentRate() const override;
    int32_t Amount() const override;
    int OtherWindow() const override { return 212; }
};
