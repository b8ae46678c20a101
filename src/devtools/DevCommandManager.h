#pragma once
// Developer commands typed into the chat as "/word arguments" by game masters: window tools of the
// window manager that made this object (layout preview, position reset, menu bar).
#include <string>

class CUIBase;
class CUIMgr;

class CDevCommandManager {
public:
    // Previews a layout of the interface folder in window 508: "/uitest Trade_Window.ui".
    static constexpr const char* kPreviewWord = "uitest";
    // Puts every window back where its layout file places it.
    static constexpr const char* kResetWord = "uireset";
    // Shows or hides the main menu bar.
    static constexpr const char* kMenuWord = "uimenu";
    // The word that flips the game frame's frame-rate display: game text 130005.
    static constexpr int kFrameRateWordText = 130005;
    // Sets the target frame rate of the main loop: "/setframe 60" (at least 8).
    static constexpr const char* kSetFrameWord = "setframe";
    static constexpr int kLowestFrameRate = 8;
    // Starts the tutorial of the game frame, or ends a running one: "/tuto".
    static constexpr const char* kTutorialWord = "tuto";

    explicit CDevCommandManager(CUIMgr* manager) : m_manager(manager) {}
    virtual ~CDevCommandManager() = default;

    // False when the line's first word is no command here or its argument is missing.
    bool Execute(const char* line, CUIBase* window);

    // Replaces window 508 by a preview of the layout and opens it.
    bool PreviewLayout(const std::string& layoutFile);

private:
    CUIMgr* m_manager;
};
