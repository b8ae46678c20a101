#pragma once
// Window 492, "KillingList_merce_popup_recall.ui": the popup of the honor window in which the player
// buys recall charges against a player of the been-killed list (0x1306).
#include "Interface/UIBase.h"

#include <cstdint>

class CUIHonorWindow;
class CUIControlComboBox;
struct PvPKillEntry;

class CUIHonorRecallChargeDlg : public CUIBase {
public:
    static constexpr int kWindowId = 492;
    static constexpr int kMaxCharges = 10;
    enum Control { kTitle = 0, kBuyButton = 1, kCancelButton = 2, kCostText = 3, kMessageText = 4, kChargesText = 5, kCountBox = 6 };

    explicit CUIHonorRecallChargeDlg(CUIHonorWindow* owner);

    void Setup(PvPKillEntry* entry);
    void FillCountList(int count);
    void ShowCost(int count);
    // The price of one charge; -1 without the reserved value.
    static int Price();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;
    void Activate() override;
    void Show() override;

    PvPKillEntry* GetEntry() const { return m_entry; }
    int GetChosenCount() const { return m_chosen; }
    CUIControlComboBox* CountBox() const;

private:
    void Buy();

    CUIHonorWindow* m_owner;
    PvPKillEntry* m_entry = nullptr;
    // The entry's player, kept apart: the list may be refreshed while the popup is open.
    uint32_t m_playerId = 0;
    int m_anchorX = 0, m_anchorY = 0;
    int m_chosen = 0;
};
