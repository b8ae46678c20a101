#pragma once
// Small helpers the status windows of the game screen share: game texts, chat lines, interface
// sounds, content switches and the local player's sends.
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlButton.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/Chat/ChatWindows.h"
#include "app/state/ContentsManager.h"
#include "platform/gfx/GfxTypes.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hud {

using contents::ContentOn;

// The top edge for a text or a banner placed at box: below every one of the windows' boxes it would
// cross, in whatever order they lie (texts drawn over each other cannot be read).
inline int TopBelowCrossedBoxes(gfx::Rect box, const std::vector<gfx::Rect>& windows) {
    constexpr int kGap = 6;
    // Each pass moves the box down past the boxes it crosses; at most one pass a box.
    for (size_t pass = 0; pass < windows.size(); ++pass) {
        bool moved = false;
        for (const gfx::Rect& window : windows) {
            if (!(window.left < box.right && box.left < window.right && window.top < box.bottom && box.top < window.bottom))
                continue;
            const int height = box.bottom - box.top;
            box.top = window.bottom + kGap;
            box.bottom = box.top + height;
            moved = true;
        }
        if (!moved) break;
    }
    return box.top;
}

// A window's box on the screen.
inline gfx::Rect ScreenBox(const CUIBase& window) {
    return {window.GetX(), window.GetY(), window.GetX() + window.GetWidth(), window.GetY() + window.GetHeight()};
}

inline const char* GameText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

// A line in the chat windows (type 6 refusals and errors, 12 information).
inline void ChatLine(const std::string& text, short type) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(text, type);
}

inline void PlayUiSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

// The press of a window: the first of its controls to take it; a press on dragControl keeps the
// cursor's offset from the window origin. False when no control took it.
inline bool PressAndStartDrag(const CUIBase& window, size_t dragControl, int& dragX, int& dragY) {
    for (size_t i = 0; i < window.GetControlCount(); ++i) {
        if (!window.GetControl(int(i))->OnLButtonDown()) continue;
        if (i == dragControl) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            dragX = x - window.GetX();
            dragY = y - window.GetY();
        }
        return true;
    }
    return false;
}

// While the window's button at dragControl is held: the origin the cursor asks for (cursor minus
// the drag offset, kept on the screen edges); false otherwise.
inline bool HeldDragPosition(const CUIBase& window, size_t dragControl, int dragX, int dragY, int& x, int& y) {
    auto* button = dynamic_cast<CUIControlButton*>(window.GetControl(int(dragControl)));
    if (!button || !button->IsPressed()) return false;
    CUIControlBase::CursorPos(x, y);
    x -= dragX;
    y -= dragY;
    SnapToScreenEdges(x, y, window.GetWidth(), window.GetHeight());
    return true;
}

// A window an NPC opens with the bags beside it, centred on a narrow screen, reaches under them: the
// left it takes to end where they begin (its own left when they do not meet it). False while the bags
// are not open yet (they may show a frame or more after the window).
inline bool LeftClearOfBags(const CUIBase& window, const CUIBase* bags, bool bagsOpen, int& left) {
    if (!bags || !bagsOpen) return false;
    left = window.GetX();
    const int right = left + window.GetWidth();
    const bool overlaps = right > bags->GetX() && left < bags->GetX() + bags->GetWidth() &&
                          window.GetY() < bags->GetY() + bags->GetHeight() && window.GetY() + window.GetHeight() > bags->GetY();
    if (overlaps && left < bags->GetX()) left = std::max(0, bags->GetX() - window.GetWidth());
    return true;
}

}  // namespace hud
