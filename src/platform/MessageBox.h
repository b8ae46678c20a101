#pragma once
// Message boxes. Every box is always written to standard error as one line with its caption and
// text; when a display is open a box window of our own is shown too and waits for its answer (unless KAVEL_NO_BOXES=1, which takes the
// default answer, or KAVEL_NO_BOXES=yes, which answers yes). Tests install a responder that records
// each box and answers it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Button sets and answers, with the values the game compares.
enum : unsigned { MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4 };
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class MessageBoxResponder {
public:
    virtual ~MessageBoxResponder() = default;
    virtual int Answer(const std::string& text, const std::string& caption, unsigned type) = 0;
    // A choice box: the index of the chosen button (the default keeps the default choice).
    virtual int Choose(const std::string& text, const std::string& caption, const std::vector<std::string>& choices,
                       int defaultChoice) {
        (void)text, (void)caption, (void)choices;
        return defaultChoice;
    }
    // A status box shows a new text.
    virtual void Status(const std::string& text, const std::string& caption) { (void)text, (void)caption; }
};

// Null restores the default (stderr line and, when a display is open, a real box). Returns the
// previous responder.
MessageBoxResponder* SetMessageBoxResponder(MessageBoxResponder* responder);

// A termination request (SIGTERM, the game window closed) seen while a box waits ends it with its
// escape answer (No, Cancel) and is handed on to the program's own loop; every later box answers so
// at once.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);

// Runs, about every 20 ms, while a box window waits for its answer: the program's work that must not
// stop for a box (the network link). Only a box of the thread that installed it runs it. Null:
// nothing runs.
void SetMessageBoxIdle(void (*idle)());
// How long box windows have waited for their answers so far, in all: a time-out that counts a
// person's time must not count this.
uint64_t MessageBoxWaitedMs();

// In place of a dialog of radio buttons: a box with one button per choice; the index of the one
// pressed. Closing the box, KAVEL_NO_BOXES and a run without a display keep the default choice.
int ShowChoiceBox(const std::string& text, const std::string& caption, const std::vector<std::string>& choices,
                  int defaultChoice);

// A modeless box with a status text and, when asked for, a progress bar, for a program that works
// while the box is up. Every text also goes to standard error as a box does; a real window is shown
// only when a display is open and neither KAVEL_NO_BOXES nor a responder is set.
class StatusBox {
public:
    StatusBox(const std::string& caption, bool progressBar);
    ~StatusBox();
    StatusBox(const StatusBox&) = delete;
    StatusBox& operator=(const StatusBox&) = delete;

    void SetText(const std::string& text);
    // The bar at position of range (a position past the range fills it).
    void SetProgress(uint64_t position, uint64_t range);
    // Handles the window's waiting events and redraws it when needed.
    void Pump();
    // True when the box is a window on screen.
    bool OnScreen() const;

    // Shared with the modal boxes, which draw their text as this box does.
    struct Window;

private:
    std::string m_caption;
    std::unique_ptr<Window> m_window;
};

}  // namespace plat
