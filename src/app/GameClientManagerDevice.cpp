// The application object's handling of the render device: loss and reset, and display changes.
// While no render device exists, the device is never lost and there are no device objects to
// release or restore; the display change still goes through the console variables and the window.
#include "app/GameClientManager.h"

#include "app/base/ConsoleVariables.h"
#include "platform/Window.h"

bool GameClientManagerClass::HandleDeviceLost() {
    // No device: nothing can be lost.
    return false;
}

void GameClientManagerClass::CheckDeviceCooperativeLevel() {}

bool GameClientManagerClass::IsScreenFadeActive() const { return false; }

void GameClientManagerClass::ReleaseDeviceObjects() {}

void GameClientManagerClass::RestoreDeviceObjects() {}

bool GameClientManagerClass::ChangeDisplayMode(bool windowed, int width, int height, int depth, bool storeInOptions) {
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    bool fullScreen = false;
    if (windowed) {
        if (vars) vars->SetFloat("WINDOWMODE", 1.0);
    } else {
        if (vars) vars->SetFloat("WINDOWMODE", 0.0);
        if (!plat::MainWindow::TestDisplayMode(width, height, depth)) return false;
        if (!plat::MainWindow::SetDisplayMode(true, width, height, depth)) return false;
        plat::MainWindow::SetBounds(0, 0, g_ScreenWidth, g_ScreenHeight);
        fullScreen = true;
    }

    ReleaseDeviceObjects();

    // The window takes the new mode as the device would on its reset.
    if (!plat::MainWindow::SetDisplayMode(fullScreen, width, height, depth)) return false;

    RestoreDeviceObjects();

    g_PrevScreenWidth = g_ScreenWidth;
    g_PrevScreenHeight = g_ScreenHeight;
    g_ScreenWidth = width;
    g_ScreenHeight = height;
    return true;
}
