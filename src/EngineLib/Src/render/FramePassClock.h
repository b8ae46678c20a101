#pragma once
// Where a frame's processor time goes, pass by pass (DeveloperFrameRateTrace 3, printed by
// scripts/measure-frame.sh). Each change of pass first reads one pixel of the target being drawn, so
// the rasteriser's work (llvmpipe shades at its flush) is counted in the pass that asked for it. The
// reads cost a little and stall a graphics card's pipeline: a measuring aid, off in play.
#include <cstdint>
#include <string>

class FramePassClock {
public:
    enum Pass : int32_t {
        kStep,       // input, messages, the world's and the windows' updates
        kSky,        // the cloud layer, the dome and the lens flare
        kWater,      // the water's reflected ground and figures, and its surface
        kSunShadow,  // the sun's shadow map
        kClear,
        kEntities,   // the figures' meshes, billboards and particles
        kTerrain,    // the ground and its decals
        kShadows,    // the figures' and trees' projected shadows
        kEffects,    // translucent figures, projectiles, effect lists
        kInterface,  // the 2D batcher: windows, texts, sprites
        kPresent,
        kPasses
    };
    static void SetOn(bool on);
    static bool IsOn() { return s_on; }
    // Closes the pass running and starts the next; while the device records its draws (DrawRecord.h),
    // also tells it the pass they belong to.
    static void Switch(Pass next);
    // "frame passes: step 1.2 ms, ..." averaged over the frames since the last call; empty when off.
    static std::string TakeLine(int32_t frames);
    static const char* Name(Pass pass);

private:
    static bool s_on;
};
