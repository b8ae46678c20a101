#pragma once
// Window 441, laid out by "Guild_3_Guildpoint.ui" (6 controls: drag handle, close, buy, cancel, the
// amount's edit box, the price): buys guild points at 1,000,000 money each; the 0x212B answer of
// mode 2 comes back here.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIGuildPointBuyDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kGuildPointBuyWindow;
    static constexpr size_t kControls = 6;
    static constexpr int kMaxAmount = 1000;
    static constexpr int64_t kPointPrice = 1000000;
    enum Control { kDrag = 0, kClose = 1, kBuy = 2, kCancel = 3, kAmount = 4, kPrice = 5 };

    explicit CUIGuildPointBuyDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // The 10-byte answer: on success of a guild point purchase the guild's point total is the
    // answer's value, the line is printed and the window closes; pending ends in every case.
    void OnBuyResult(const uint8_t* answer);
    // The purchase answer kept for the window.
    void OnModelChanged(int change) override;
    // The typed amount read as a decimal: optional sign and digits, saturating; text not starting
    // with a number reads 0.
    static int64_t ParseAmount(const char* text);
    // The player may spend money: nothing staked in the loot division and enough money, else text
    // 2300 and the system voice.
    static bool CheckMoney(int64_t price);
    static void SendBuy(uint8_t mode, int64_t amount);

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    int amount = 0;       // guild points to buy
    uint8_t pending = 0;  // a purchase is out

private:
    void RefreshPrice();
    std::string EditText() const;
    void SetEditText(const char* text);

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
