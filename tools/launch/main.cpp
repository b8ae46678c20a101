// Development loader of the launcher library, doing what the outside loader program does: load
// libPatchgate.so, make a launcher with CreateLauncher, run its window and, when the window closed
// with OK, start the game; then delete the launcher and unload the library.
//
//   kavel-launch [launch arguments, e.g. /w/kr]
//
// The library is taken from beside this program unless KAVEL_PATCHGATE names it. The launcher
// reads its settings files from the folder of this program (the game folder).
#include "Launcher/Launcher.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string OwnFolder() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, size_t(n));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main() {
    const char* named = std::getenv("KAVEL_PATCHGATE");
    const std::string library = named && *named ? named : OwnFolder() + "/libPatchgate.so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kavel-launch: cannot load %s: %s\n", library.c_str(), ::dlerror());
        return 2;
    }
    auto create = reinterpret_cast<CreateLauncherFunction>(::dlsym(handle, kCreateLauncherSymbol));
    ILauncher* launcher = create ? create(0) : nullptr;
    if (!launcher) {
        std::fprintf(stderr, "kavel-launch: %s made no launcher\n", library.c_str());
        ::dlclose(handle);
        return 2;
    }
    int code = 0;
    if (launcher->RunDialog() == 1 && !launcher->StartGame()) {
        std::fprintf(stderr, "kavel-launch: the game client did not start\n");
        code = 1;
    }
    delete launcher;
    ::dlclose(handle);
    return code;
}
