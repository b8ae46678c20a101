#pragma once
// The gate frame's loading screen: a background from the loading list drawn every 300 ms while the
// frame is being built; done once it has run for more than 3000 ms, so the screen stays at least
// that long.
#include "Sheet3/NuvorClientThread.h"
#include "Sheet3/ScreenBackground.h"

#include <atomic>
#include <cstdint>

class GateSceneLoadingThread : public NuvorClientThread {
public:
    static constexpr uint32_t kMinimumShowMs = 3000;
    static constexpr int kFrameSleepMs = 300;

    // Reads the background list, picks and loads one background and notes the start time.
    GateSceneLoadingThread();
    ~GateSceneLoadingThread() override;

    bool IsDone() const { return m_done.load(); }
    const CScreenBackgroundMgr& GetBackgrounds() const { return m_backgrounds; }
    // One loading frame: the background, then the done flag once the time is up.
    void DrawFrame();

protected:
    int Run() override;
    void OnBegin() override {}
    void OnEnd() override {}

private:
    uint32_t m_startTime;
    std::atomic<bool> m_done{false};
    CScreenBackgroundMgr m_backgrounds;
};
