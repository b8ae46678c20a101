#pragma once
// The application object: brings the client's services up, runs the fixed-step main loop and
// takes the services down again.
#include "app/state/ClientApplication.h"
#include "app/base/Singleton.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gfx { class RenderDevice; }
class InitScreenSheet;

// Globals of the main loop and the screen.
extern int g_TargetFrameRate;        // frames per second the loop aims at (20 at load)
// Waits, before a frame drawn inside a screen fade, until the loop's frame step has passed since the
// last such frame: the fade runs on the clock, so frames drawn faster only burn the processor.
void PaceFadeFrame();
// Ends the loop after the current pass; the deleter thread reads it too.
extern std::atomic<bool> g_QuitRequested;
extern int g_QuitCountdown;          // > 0: counts frames towards a delayed quit
extern double g_LastFrameTime;       // performance-clock reading taken before each drawing
// Memory tier of the machine: 3, lowered at start-up to 2 below 2 GiB and 1 below 1 GiB of
// physical memory; the option store takes the number of characters drawn in full from it.
extern int g_MemoryTier;
// Set when the login address names the live service: developer overlays stay hidden.
extern bool g_LiveService;
// Set while the player plays from a PC room; the feature bar's PC-room button shows only then.
extern bool g_PcRoom;
extern int g_ScreenWidth;            // client-area size (1024 x 768 at load)
extern int g_ScreenHeight;
extern int g_PrevScreenWidth;        // the size before the last display change
extern int g_PrevScreenHeight;

// How the application object starts the engine. An empty path takes the running executable's.
// The engine draws with OpenGL on the main window, or on the recording device when it is headless.
struct GameClientStartOptions {
    std::string modulePath;  // the executable's full path; its folder is the data root
};

class GameClientManagerClass : public Singleton<GameClientManagerClass>, public ClientApplication {
public:
    // Brings every service of the client up in order; IsReady tells whether it all came up.
    GameClientManagerClass();
    // Only the loop's own state (frame manager, voices): for running the loop without the services.
    struct LoopOnly {};
    explicit GameClientManagerClass(LoopOnly);
    ~GameClientManagerClass() override;

    bool IsReady() const { return m_bReady; }

    static void SetStartOptions(const GameClientStartOptions& options);
    static const GameClientStartOptions& GetStartOptions();
    // Whether "\Tam.cfg" was found beside the executable at start-up.
    bool HasPackConfiguration() const { return m_bPackConfig; }
    InitScreenSheet* GetInitScreen() const { return m_pInitScreen; }

    // The main loop; returns when the client quits, always after Shutdown.
    void Run();
    // One pass of the loop: a frame when its step is due, then the 1 ms sleep (Run's body; a
    // benchmark of the client's own frame runs it).
    enum class LoopPass { kWaited, kFrame, kEnd };
    LoopPass RunLoopPass();
    void Shutdown();
    void PreloadPlayerModels();
    void Render(double stepSeconds);

    // Device handling; true from HandleDeviceLost when the device could not be reset.
    bool HandleDeviceLost();
    // Starts by letting go of the device's managed resources, as the shutdown does once more after it.
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();
    // The device's managed resources let go (nothing without a device).
    void EvictManagedResources();
    // The model calls it through ClientApplication, without linking the application object.
    bool ChangeDisplayMode(bool windowed, int width, int height, int depth, bool storeInOptions) override;

    // Portal code asks for a warp of the player, carried out at the next frame.
    void SetPendingWarp(float x, float y, float z) override {
        m_PendingWarpX = x;
        m_PendingWarpY = y;
        m_PendingWarpZ = z;
    }
    float GetPendingWarpX() const { return m_PendingWarpX; }
    float GetPendingWarpY() const { return m_PendingWarpY; }
    float GetPendingWarpZ() const { return m_PendingWarpZ; }

    // System and text voices. Each returns the sound system's result, or -1 when nothing played.
    void LoadSystemVoices();
    int PlaySystemVoice(const char* name) override;
    int PlayTextVoice(int textNumber);
    // The voice the text table attaches to a posted chat text, if any.
    int PlayMessageVoice(const std::string& text);
    // The voices-on flag: the options' system-voice switch as taken at start-up.
    bool IsVoicesOn() const { return m_bVoicesOn; }
    void SetVoicesOn(bool on) override { m_bVoicesOn = on; }
    // Speaks the text tables' pending voice (content switch 100) and clears it.
    void PlayPendingVoice();

    // The two key-moving bytes, set together by the key-moving developer word.
    void SetKeyMoving(uint8_t value) { m_KeyMoving[0] = m_KeyMoving[1] = value; }
    uint8_t GetKeyMoving(int which) const { return which == 0 || which == 1 ? m_KeyMoving[which] : 0; }

    // Frames run by the loop so far (for the loop's observers).
    uint64_t GetFrameCount() const { return m_FrameCount; }

private:
    // One frame of the loop; true when the loop must end at once.
    bool RunFrame();
    void ApplyPendingWarp();
    // The device's answer to the cooperative-level question, folded into its lost flag.
    void CheckDeviceCooperativeLevel();
    // True while the device is usable and its screen fade is running.
    bool IsScreenFadeActive() const;

    // The start-up steps after the engine root exists; false when start-up must stop.
    bool StartEngine(bool windowed, bool fullScreenDesktop);
    bool StartServices();
    void SetDisplayModeAtStart(bool& windowed, bool& fullScreenDesktop);
    // Reports a service that could not come up and clears the ready flag.
    bool FailStart(const char* service);

    InitScreenSheet* m_pInitScreen = nullptr;
    bool m_bReady = false;
    bool m_bPackConfig = false;
    float m_PendingWarpX = 0.0f;
    float m_PendingWarpY = 0.0f;
    float m_PendingWarpZ = 0.0f;

    // The loop's step timer.
    bool m_LoopStarted = false;
    uint32_t m_LastTick = 0;
    uint32_t m_AccumulatedMs = 0;
    double m_PrevElapsed = 0.0;
    double m_FrameEnded = -1.0;  // performance time at the last frame's end
    uint64_t m_FrameCount = 0;

    bool m_bVoicesOn = true;
    uint8_t m_KeyMoving[2] = {0, 0};
};

// The voice of a displayed text (the chat windows' message sink speaks through it).
int PlayVoiceForText(const std::string& text);
