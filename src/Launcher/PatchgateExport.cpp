// The library's one export and its library-wide objects. Loading the library builds the launcher
// window (which reads the settings files) and then runs the entry; unloading destroys the window.
#include "Launcher/DownloadDlg.h"
#include "Launcher/Launcher.h"

#include <curl/curl.h>

#include <new>

namespace {

// The one launcher window, built while the library is loaded.
CDownloadDlg g_launcherWindow;

// The library entry after the static objects: the network layer's start-up. Its failure leaves
// the library unable to make a launcher.
struct LibraryEntry {
    bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    ~LibraryEntry() {
        if (ok) curl_global_cleanup();
    }
};
LibraryEntry g_entry;

}  // namespace

extern "C" __attribute__((visibility("default"))) ILauncher* CreateLauncher(int32_t value) {
    if (!g_entry.ok) return nullptr;
    return new (std::nothrow) CLauncher(value);
}
