#pragma once
// Window 440, laid out by "Guild_3_Skillpoint.ui" (6 controls: drag handle, close, buy, cancel, the
// guild's skill points, the price): buys one guild skill point at the price "GuildSkillBuyMoney.bin"
// gives for the points the guild holds; the 0x212B answers of modes 0 (the guild's skill points)
// and 1 (a purchase) come back here.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "tables/FeatureTables.h"

#include <cstdint>
#include <memory>

class CUIMgr;

class CUIGuildSkillPointBuyDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kGuildSkillPointBuyWindow;
    static constexpr size_t kControls = 6;
    enum Control { kDrag = 0, kClose = 1, kBuy = 2, kCancel = 3, kPoints = 4, kPrice = 5 };

    explicit CUIGuildSkillPointBuyDlg(CUIMgr* manager);
    ~CUIGuildSkillPointBuyDlg() override;
    CUIMgr* GetManager() const { return m_manager; }
    // Mode 0 keeps the guild's skill points and shows the next point's price (none: the window
    // closes with text 2002200); mode 1 raises the model's by one, prints the line and closes the
    // window. A failure only ends pending.
    void OnBuyResult(const uint8_t* answer);
    // The purchase answer kept for the window.
    void OnModelChanged(int change) override;

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    int skillPoints = -1;  // as last answered, -1 while unknown
    int64_t price = 0;     // money for the next point
    uint8_t pending = 0;

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::unique_ptr<CGuildSkillBuyMoneyTable> m_prices;
};
