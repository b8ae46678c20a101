#pragma once
// Message boxes. Every box is always written to standard error as one line with its caption and
// text; when a display is open a real box is shown too (unless KAVEL_NO_BOXES=1, which takes the
// default answer, or KAVEL_NO_BOXES=yes, which answers yes). Tests install a responder that records
// each box and answers it.
#include <string>

namespace plat {

// Button sets and answers, with the values the game compares.
enum : unsigned { MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4 };
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class MessageBoxResponder {
public:
    virtual ~MessageBoxResponder() = default;
    virtual int Answer(const std::string& text, const std::string& caption, unsigned type) = 0;
};

// Null restores the default (stderr line and, when a display is open, a real box). Returns the
// previous responder.
MessageBoxResponder* SetMessageBoxResponder(MessageBoxResponder* responder);

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);

}  // namespace plat
