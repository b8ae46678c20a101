#pragma once
// The start screen: while the application object is being built, a thread draws four image tiles
// and a blinking "now loading" picture every 300 ms, until the main loop begins.
#include "Sheet3/NuvorClientThread.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>

class NuvorImageTexture;

// An engine image texture filled from an ".emp" image map; null without a device or file.
std::unique_ptr<NuvorImageTexture> LoadImageMapTexture(const std::string& path);

class InitScreenSheet : public NuvorClientThread {
public:
    static constexpr int kTileCount = 4;
    static constexpr int kFrameSleepMs = 300;

    // Loads the tiles "CL_1".."CL_4" and "NowLoading.emp" from "interface\InitScreen" under the
    // data root (those that are there).
    InitScreenSheet();
    ~InitScreenSheet() override;

    // The main loop sets 2 just before it stops the thread.
    void SetStep(int step) { m_step.store(step); }
    int GetStep() const { return m_step.load(); }
    // Frames drawn so far; the picture shows on even counts.
    uint32_t GetTick() const { return m_tick.load(); }
    int GetLoadedImageCount() const;
    // One frame of the start screen.
    void DrawFrame();

protected:
    int Run() override;
    void OnBegin() override {}
    void OnEnd() override {}

private:
    std::atomic<int> m_step{0};
    std::array<std::unique_ptr<NuvorImageTexture>, kTileCount> m_tiles;
    std::unique_ptr<NuvorImageTexture> m_picture;
    std::atomic<uint32_t> m_tick{0};
};
