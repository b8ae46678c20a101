// The library as a loader sees it: load it, make launchers through its one export, use and delete
// them, unload it.
#include "Launcher/Launcher.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

namespace {

#ifdef KAVEL_PATCHGATE_PATH
TEST(PatchgateExport, LauncherObjectsThroughTheExport) {
    // The library's window reads its settings while loading; none lie beside the test program, so
    // it reports that (without waiting on a box) and never opens.
    ::setenv("KAVEL_NO_BOXES", "1", 0);
    void* library = ::dlopen(KAVEL_PATCHGATE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto create = reinterpret_cast<CreateLauncherFunction>(::dlsym(library, kCreateLauncherSymbol));
    ASSERT_NE(create, nullptr);
    // Nothing else leaves the library.
    EXPECT_EQ(::dlsym(library, "_ZN9CLauncher9RunDialogEv"), nullptr);
    EXPECT_EQ(::dlsym(library, "StartGameClient"), nullptr);

    for (int round = 0; round < 2; ++round) {
        // A second launcher after the first was deleted works the same: the engine's singletons
        // are made again on first use.
        ILauncher* launcher = create(round);
        ASSERT_NE(launcher, nullptr);
        EXPECT_EQ(launcher->IsReady(), 1);
        EXPECT_EQ(launcher->RunDialog(), 0);
        EXPECT_EQ(launcher->IsReady(), 1);
        EXPECT_EQ(launcher->StartGame(), 0);  // no login server was selected
        delete launcher;
    }
    EXPECT_EQ(::dlclose(library), 0);
}
#endif

}  // namespace
