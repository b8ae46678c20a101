#pragma once
// Window 441, laid out by "Guild_3_Guildpoint.ui": buys guild points for money; the 0x212B answer
// of mode 2 comes back here.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CUIGuildPointBuyDlg : public CUIBase {
public:
    static constexpr int kWindowId = 441;
    static constexpr int kAnswerSize = 10;
    explicit CUIGuildPointBuyDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_3_Guildpoint.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The 10-byte answer: on success of a guild point purchase the guild's point total is the
    // answer's value, the line is printed and the window closes; pending ends in every case.
    void OnBuyResult(const uint8_t* answer);
    int amount = 0;    // guild points to buy
    uint8_t pending = 0;  // a purchase is out

private:
    CUIMgr* m_manager;
};
