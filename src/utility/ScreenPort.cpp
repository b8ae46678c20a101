#include "utility/ScreenPort.h"

namespace screens {
namespace {
ScreenPort g_port;
}  // namespace

void SetScreenPort(const ScreenPort& port) { g_port = port; }
const ScreenPort& GetScreenPort() { return g_port; }

void PostLine(const std::string& text, short type) {
    if (g_port.postLine) g_port.postLine(text, type);
}
void PostResult(ResultTable table, int code) {
    if (g_port.postResult) g_port.postResult(table, code);
}
void OpenWindow(int windowId, int param) {
    if (g_port.openWindow) g_port.openWindow(windowId, param);
}
void CloseWindow(int windowId) {
    if (g_port.closeWindow) g_port.closeWindow(windowId);
}
void ToggleWindow(int windowId) {
    if (g_port.toggleWindow) g_port.toggleWindow(windowId);
}
bool IsWindowOpen(int windowId) { return g_port.isWindowOpen && g_port.isWindowOpen(windowId); }
bool ShowQuestionBox(int kind, const EntityKey& owner, const std::string& line, const std::string& message) {
    return g_port.showQuestionBox && g_port.showQuestionBox(kind, owner, line, message);
}

}  // namespace screens
