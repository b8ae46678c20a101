#pragma once
// The launcher object a loader program obtains from the library's one export, CreateLauncher:
// run the launcher window, and when it closed with OK, start the game client; then delete the
// object (which releases the patch engine's singletons) and unload the library.
#include <cstdint>

class ILauncher {
public:
    // Deleting the object through this interface frees it with the library's own allocator.
    virtual ~ILauncher() = default;
    // Runs the launcher window modally: 1 when it closed with OK (start the game), else 0.
    virtual int RunDialog() = 0;
    // Starts the game client: non-zero when its process was started.
    virtual int StartGame() = 0;
    virtual int IsReady() = 0;
};

class CLauncher : public ILauncher {
public:
    explicit CLauncher(int32_t value) : m_value(value) {}
    ~CLauncher() override;
    int RunDialog() override;
    int StartGame() override;
    int IsReady() override { return 1; }
    int32_t Value() const { return m_value; }

private:
    int32_t m_value;  // as given to CreateLauncher; nothing depends on it
};

// The export's type, for loaders: CreateLauncher(value) -> new launcher object or null.
using CreateLauncherFunction = ILauncher* (*)(int32_t value);
inline constexpr const char* kCreateLauncherSymbol = "CreateLauncher";
