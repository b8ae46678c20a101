#pragma once
// The amount entry opened at the cursor when the player types a number (items to move, sell or buy,
// money to give): one child dialog with a digits-only entry and OK and Cancel. Its owner forwards
// input, Update and Show, polls GetResult and reads okValue or cancelValue.
#include "Interface/UIBase.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/UIChildDlg.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CUIItemCountInput : public CUIBase {
public:
    static constexpr int kWindowId = 90;
    static constexpr int kDialogId = 134;

    CUIItemCountInput(CUIBase* owner, int x, int y, int w, int h, uint16_t maxLength, bool hasPresetButton,
                      int presetValue);
    ~CUIItemCountInput() override;

    void ShowAtCursor(const char* text);
    void SetPromptAtCursor(const char* text);
    void SetOptions(int kind, bool money, int c0, int c1, int c2, int c3, int c4);
    // 0 nothing yet, 1 OK, 2 Cancel; Cancel (2) when there is no dialog.
    int GetResult() const;
    void SetResult(int value);
    void SetNumber(int n);
    void SetText(const std::string& text);
    bool IsDialogActive() const { return m_dialog && m_dialog->IsActive(); }
    void Place();
    CUIChildDlg* GetDialog() const { return m_dialog.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    // Keys the owner forwards go to the dialog's entry.
    bool OnChar(int ch, int flags) override { return active && m_dialog && m_dialog->OnChar(ch, flags); }

    CUIBase* owner;
    std::string prompt;
    int64_t okValue = 0, cancelValue = 0;
    bool active = true;
    uint16_t maxLength;
    int requestKind = 0;
    bool moneyMode = false;
    std::array<int, 5> context = {0, 255, 255, 255, 255};
    int tipX = 0, tipY = 0;

private:
    void ReadResult();
    // Reports a click on an input without its dialog; false.
    bool ReportMissingDialog() const;

    std::unique_ptr<CUIChildDlg> m_dialog;
    // Spells a money amount in words below the input.
    std::unique_ptr<CMoneyExplain> m_moneyExplain;
};
