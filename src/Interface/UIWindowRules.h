#pragma once
// What the window manager's routing asks of particular windows: which windows the close key passes
// over or closes only when their own state allows it, the mini-game that captures the mouse, and
// the clean-ups that follow a click.
class CUIBase;

namespace UIWindowRules {

enum CloseRule {
    kNeverClosed,  // passed over by the close key
    kBusy,         // its state does not allow closing now: passed over
    kCloseNow,     // closed at once (the options window; not queued); the walk ends
    kClosePair,    // the event and mall inventories close together
    kClose,        // queued for closing; the walk ends
    kAnswerClose,  // its shown page answers as its own close button does (the quest conversation); the walk ends
};

CloseRule RuleOf(CUIBase& window);
// The card game window while a game is played in it (content switch 153); null otherwise.
CUIBase* CapturingCardGame();

}  // namespace UIWindowRules
