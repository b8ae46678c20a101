// The developer console: its list box is a window, so it stands with the screens; the logs it opens
// and closes are the model's (app/state/DebugLogs.cpp).
#include "app/state/DebugLogs.h"

#include "Interface/ListBoxClass.h"

ConsoleManagerClass* g_pConsoleManager = nullptr;

ConsoleManagerClass::ConsoleManagerClass(int left, int top, int lineHeight, int rows) {
    g_pConsoleManager = this;
    if (g_DeveloperMode) m_listBox = new ListBoxClass(0, left, top, lineHeight, rows);
    OpenConsoleLogs();
}

ConsoleManagerClass::~ConsoleManagerClass() {
    if (g_pConsoleManager == this) g_pConsoleManager = nullptr;
    delete m_listBox;
    m_listBox = nullptr;
    m_lines.clear();
    CloseConsoleLogs();
}

void ConsoleManagerClass::AddLine(const char* text) {
    if (g_DeveloperMode) m_lines.emplace_back(text ? text : "");
}

void ConsoleManagerClass::Draw() {
    if (m_listBox) m_listBox->Draw();
}
