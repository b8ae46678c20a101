#include "Interface/CursorManagerClass.h"

#include "platform/Window.h"

void CursorManagerClass::ShowHardwareCursor() { plat::MainWindow::ShowCursor(true); }
