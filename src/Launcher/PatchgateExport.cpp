// The library's one export and its library-wide objects: the network layer's start-up and the one
// launcher window (which reads the settings files when it is built).
#include "Launcher/DownloadDlg.h"
#include "Launcher/Launcher.h"
#include "platform/Http.h"

#include <new>

namespace {

// The library entry: the network layer's start-up. Its failure leaves the library unable to make
// a launcher.
struct LibraryEntry {
    bool ok = plat::StartHttp();
    ~LibraryEntry() {
        if (ok) plat::StopHttp();
    }
};
LibraryEntry g_entry;

// The window is built when the loader first asks for a launcher, right after loading: as a static
// object of its own it would be built before the library's other static objects (the file layer's
// among them) that its constructor uses. Built here, it is also destroyed at unload before them.
CDownloadDlg& LauncherWindow() {
    static CDownloadDlg window;
    return window;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) ILauncher* CreateLauncher(int32_t value) {
    if (!g_entry.ok) return nullptr;
    LauncherWindow();
    return new (std::nothrow) CLauncher(value);
}
