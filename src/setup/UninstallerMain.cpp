// KavelUninstaller: named by the Uninstall entry; removes the game again.
#include "platform/Process.h"
#include "setup/Uninstaller.h"

int main() {
    setup::CUninstaller uninstaller;
    return uninstaller.Run(plat::ExecutablePath());
}
