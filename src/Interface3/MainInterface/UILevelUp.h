#pragma once
// Window 332, laid out by "07_UP.ui": the level-up notice, a button standing 20 pixels above the main
// chat window at the bottom left; control 0 opens the character window.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"

class CUIMgr;

class CUILevelUp : public CUIBase {
public:
    static constexpr int kWindowId = screens::kLevelUpWindow;
    static constexpr int kCharacterWindow = 339;
    static constexpr int kLeft = 20, kAboveChat = 20;

    explicit CUILevelUp(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void Activate() override;
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    void OnResolutionChanged() override { PlaceAboveChat(); }
    void ResetPosition() override { PlaceAboveChat(); }
    // The layout size, 20 in from the left, the main chat window's height + 20 up from the bottom.
    void PlaceAboveChat();
    int GetVerticalOffset() const { return m_layoutY; }

private:
    CUIMgr* m_manager;
};
