// The library's one export and its library-wide objects: the network layer's start-up and the one
// launcher window (which reads the settings files when it is built).
#include "Launcher/DownloadDlg.h"
#include "Launcher/Launcher.h"
#include "platform/Http.h"

#include <memory>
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
// among them) that its constructor uses. It goes with the last launcher the loader deletes, before
// the loader unloads the library: its end stops the display (SDL's video, and with it the GL driver,
// which Mesa unloads). Left to the loader's exit, that unload also swept away this library, kept
// loaded past the loader's unload while its threads' own objects waited, under the window's running
// destructor.
std::unique_ptr<CDownloadDlg> g_window;
int g_launchers = 0;

class ExportedLauncher final : public CLauncher {
public:
    using CLauncher::CLauncher;
    ~ExportedLauncher() override {
        if (--g_launchers == 0) g_window.reset();
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) ILauncher* CreateLauncher(int32_t value) {
    if (!g_entry.ok) return nullptr;
    auto* launcher = new (std::nothrow) ExportedLauncher(value);
    if (!launcher) return nullptr;
    if (!g_window) g_window.reset(new (std::nothrow) CDownloadDlg);
    ++g_launchers;
    return launcher;
}
