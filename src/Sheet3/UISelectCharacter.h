#pragma once
// The character-choice window over the gate scene: Start, Create, Delete, Exit and Seal buttons
// and the selected character's name, level, class and location. A layout without its nine
// controls leaves the window inert.
#include "Interface/UIBase.h"

class SelectPlayerSheetClass3;

class CUISelectCharacter : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr const char* kLayout = "SelectPlayer_1.ui";
    static constexpr size_t kControlCount = 9;
    enum Control { kStart = 0, kCreate = 1, kDelete = 2, kExit = 3, kName = 4, kLevel = 5, kClass = 6, kLocation = 7, kSeal = 8 };

    explicit CUISelectCharacter(SelectPlayerSheetClass3* owner);

    // Start and Delete disabled, Create while a slot is free, Seal as the content and settings say.
    void ResetButtons();
    // After a selection.
    void EnableSelectionButtons();
    bool IsEnabled() const { return m_enabled; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

private:
    // The text boxes 4-7 from the selected slot (empty without one).
    void FillTexts();
    SelectPlayerSheetClass3* m_owner;
    bool m_enabled = false;
};
