// Postsetup: run once from the installed game folder to register the game and make its shortcuts.
#include "platform/Process.h"
#include "setup/Postsetup.h"

int main() {
    setup::CPostsetup tool;
    return tool.Run(plat::ExecutablePath());
}
