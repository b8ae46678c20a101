// The main loop's and the screen's globals: plain state the model reads, so they stand with it and not
// with the application object that drives them.
#include "app/GameClientManager.h"
#include "platform/Clock.h"

int g_TargetFrameRate = 20;
std::atomic<bool> g_QuitRequested{false};
int g_QuitCountdown = 0;
double g_LastFrameTime = 0.0;
int g_MemoryTier = 3;
bool g_LiveService = false;
bool g_PcRoom = false;
int g_ScreenWidth = 1024;
int g_ScreenHeight = 768;
int g_PrevScreenWidth = 1024;
int g_PrevScreenHeight = 768;

void PaceFadeFrame() {
    static uint32_t last = 0;
    const uint32_t step = 1000u / (g_TargetFrameRate > 0 ? uint32_t(g_TargetFrameRate) : 1u);
    while (plat::TickCount() - last < step) plat::SleepMs(1);
    last = plat::TickCount();
}
