#pragma once
// Window 303, laid out by "Money_Exchange_2.ui": 1 and 3 close, 2 OK (move the amount), 4 and 5 the
// direction (to the staged amount, back to the working balance), 6 the amount (16 characters).
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIMoneyExchangeWeb : public CUIBase {
public:
    static constexpr int kWindowId = 303;
    static constexpr int kAmountBox = 6;

    explicit CUIMoneyExchangeWeb(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The entry as a whole positive 64-bit number; false for anything else (sign, letters, overflow).
    static bool ParseAmount(const std::string& text, int64_t& amount);
    std::string GetEntry() const;
    void ClearEntry();
    // The OK button: the entered amount moves in the chosen direction.
    void MoveAmount();

    // The press goes to the controls, so that their release is seen.
    bool OnLButtonDown() override { return AnyControlLButtonDown() || IsMouseInRect(); }
    bool OnLButtonUp() override;
    void Show() override { ShowImagesAndControls(); }

    uint8_t toStaged = 1;

private:
    CUIMgr* m_manager;
};
