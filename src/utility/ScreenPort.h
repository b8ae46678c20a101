#pragma once
// The game model reaches the screens only through this port, as the engine reaches the game through
// its callbacks: the model posts lines and opens, closes or asks after windows by their registry id,
// and never names a window class. The screens fill the port at start-up (app/GameSeams.cpp, compiled
// into every program built on the game); an empty entry does nothing (a closed window, no line).
#include "Network/NuvorID.h"

#include <string>

namespace screens {

// Result texts the chat posts by a result code (each table of codes has its own wording).
enum class ResultTable { General, Service, Whisper, Action, GuildRequest };

struct ScreenPort {
    // A line of the chat's message kinds (the chat's message type: 6 notices, 12 refusals, ...).
    void (*postLine)(const std::string& text, short type) = nullptr;
    // The text of a result code from one of the chat's result tables, posted as that table posts it.
    void (*postResult)(ResultTable table, int code) = nullptr;
    // Windows by their registry id.
    void (*openWindow)(int windowId, int param) = nullptr;
    void (*closeWindow)(int windowId) = nullptr;
    void (*toggleWindow)(int windowId) = nullptr;
    bool (*isWindowOpen)(int windowId) = nullptr;
    // A message box of a kind, owned by a key (its answer goes to the kind's owner with that key): its
    // first line, then a further message line when not empty, with OK and Cancel. False when no box
    // opened.
    bool (*showQuestionBox)(int kind, const EntityKey& owner, const std::string& line,
                            const std::string& message) = nullptr;
};

void SetScreenPort(const ScreenPort& port);
const ScreenPort& GetScreenPort();

// The port's entries, called safely (nothing when the entry is empty).
void PostLine(const std::string& text, short type);
void PostResult(ResultTable table, int code);
void OpenWindow(int windowId, int param = 0);
void CloseWindow(int windowId);
void ToggleWindow(int windowId);
bool IsWindowOpen(int windowId);
bool ShowQuestionBox(int kind, const EntityKey& owner, const std::string& line, const std::string& message);

}  // namespace screens
