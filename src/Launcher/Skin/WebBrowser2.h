#pragma once
// Wrapper of the embedded web page control. No such control exists here: creating it fails and
// every operation reports it unavailable, so the window goes on without a page. Pages the player
// asks for open in the user's own browser instead (web-link buttons).
#include "Launcher/Skin/SkinDialog.h"

class CWebBrowser2 : public CSkinControl {
public:
    CWebBrowser2() : CSkinControl("WebBrowser") {}
    // The class id of the control this stands for.
    static constexpr const char* kClassId = "{8856F961-340A-11D0-A96B-00C04FD705A2}";
    // False: no embedded browser is available.
    bool Create(CSkinDialog* parent, int id, const SkinRect& rect, const std::string& text = {},
                bool visible = true) override;
    static bool IsAvailable() { return false; }
    // False (nothing shown) while the control is missing.
    bool Navigate(const std::string& url);
    // The page's document; null without the control.
    void* GetDocument() const { return nullptr; }
    // NavigateComplete2: turns the page's scroll bars off. Without a document nothing happens.
    void OnNavigateComplete();
    bool TakesMouse() const override { return false; }
};
