#include "effectengine/FlashControlModule.h"

#include "platform/Process.h"

namespace {

struct FlashLibraryHolder {
    void* handle;
    FlashLibraryHolder() : handle(plat::LoadSharedLibrary(kFlashControlLibraryName)) {}
    ~FlashLibraryHolder() { plat::FreeSharedLibrary(handle); }
    FlashLibraryHolder(const FlashLibraryHolder&) = delete;
    FlashLibraryHolder& operator=(const FlashLibraryHolder&) = delete;
};

FlashLibraryHolder& Holder() {
    static FlashLibraryHolder s_holder;
    return s_holder;
}

// Loads the library during global initialisation, before main.
[[maybe_unused]] const bool g_flashLoaded = (Holder(), true);

}  // namespace

void* FlashControlModule() { return Holder().handle; }
