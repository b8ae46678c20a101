#include "utility/ScreenPort.h"

namespace {

ScreenPort g_port;

}  // namespace

void SetScreenPort(const ScreenPort& port) { g_port = port; }

const ScreenPort& GetScreenPort() { return g_port; }

namespace screens {

bool ShowQuestionBox(int kind, const EntityKey& owner, const std::string& line, const std::string& message) {
    return g_port.showQuestionBox && g_port.showQuestionBox(kind, owner, line, message);
}

}  // namespace screens
