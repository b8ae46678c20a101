#pragma once
// Window 440, laid out by "Guild_3_Skillpoint.ui": buys one guild skill point; the 0x212B answers
// of modes 0 (the guild's skill points) and 1 (a purchase) come back here.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CUIGuildSkillPointBuyDlg : public CUIBase {
public:
    static constexpr int kWindowId = 440;
    explicit CUIGuildSkillPointBuyDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Guild_3_Skillpoint.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Mode 0 keeps the guild's skill points; mode 1 raises the model's by one, prints the line and
    // closes the window. A failure only ends pending.
    void OnBuyResult(const uint8_t* answer);
    int skillPoints = -1;  // as last answered, -1 while unknown
    uint8_t pending = 0;

private:
    CUIMgr* m_manager;
};
