/*
 * Advances an in-game clock and blends the weather by moving cloud state and fog distances over
 * time. Tick and UpdateWeather each take elapsed seconds: the first adds game minutes and passes
 * the result through SetTime, where overrides can replace it; the second starts weather changes
 * and carries them forward. SetWeather records the new type and sets bits in transitionFlags, bit
 * 1 for fog and bit 2 for clouds, which UpdateWeather works off until progress reaches 100. Engine
 * objects are looked up at each use and may be null.
 */
#include "EntityManager/EnviornmentSystem.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorSky.h"
#include "EngineLib/Src/render/NuvorCloudLayer.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "app/GameClientManager.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"
#include "platform/Random.h"

#include <algorithm>

namespace {

NuvorSky* Sky() { return g_pNuvor3D ? g_pNuvor3D->GetSky() : nullptr; }
NuvorDevice* Device() { return g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr; }
NuvorCloudLayer* Clouds() {
    NuvorMainRender* render = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    return render ? render->GetCloudLayer() : nullptr;
}

}  // namespace

// Fixed daylight is applied last, so with a sky present 10:00:00 wins even over the 12:00:00 that
// the console variable forces.
void EnviornmentSystemClass::SetTime(uint8_t h, uint8_t m, uint8_t s) {
    if (GetCVarValue("DoNotDisrupt_WeatherAndTime") != 0.0) {
        hour = 12;
        minute = 0;
        second = 0;
    } else {
        hour = h;
        minute = m;
        second = s;
    }
    NuvorSky* sky = Sky();
    if (fixedDaylight && sky) {
        hour = 10;
        minute = 0;
        second = 0;
        sky->SetSunAngle(kSunAngleFixed);
    }
}

// Adds at most one game minute per call and drops the time beyond the step: with a step of 1, a
// 2.5 second frame still adds one minute. 23:59 becomes 00:00 and raises day.
void EnviornmentSystemClass::Tick(float seconds) {
    if (!Sky()) return;
    tickAccumulator += seconds;
    float step = float(GetCVarValue("KavelTimmerTickCounter"));
    if (step == 0.0f) step = 1.0f;
    if (tickAccumulator < step) return;
    tickAccumulator = 0.0f;
    if (++minute >= 60) {
        minute = 0;
        ++hour;
    }
    if (hour > 23) {
        hour = 0;
        ++day;
    }
    // Going through SetTime lets the overrides undo the added minute, which holds the clock still
    // while one applies.
    SetTime(uint8_t(hour), uint8_t(minute), uint8_t(second));
}

// 0.01667 approximates 1/60, so 13:30 gives about 13.5. Seconds are left out, and a negative hour
// reads as 0.
float EnviornmentSystemClass::GetHourOfDay() const {
    if (hour < 0) return 0.0f;
    return float(hour) + float(minute) * 0.01667f;
}

void EnviornmentSystemClass::SetFixedDaylight(bool on) {
    // Must be set before the SetTime call below, which reads it to pin the clock and the sun
    // angle.
    fixedDaylight = on;
    NuvorDevice* device = Device();
    if (on) {
        if (device) device->daylight = true;
        SetTime(uint8_t(hour), uint8_t(minute), uint8_t(second));
    } else if (device) {
        device->SetAmbientScale(1.0f);
        device->daylight = false;
    }
}

void EnviornmentSystemClass::ApplyWeatherFog(float percent) {
    if (NuvorCloudLayer* clouds = Clouds()) clouds->weatherAmount = percent;
    fogNear = 1000.0f;
    fogFar = 15000.0f;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    const float range = camera ? camera->GetFar() - camera->GetNear() : 0.0f;
    if (range > 0.0f) {
        // fogStart and fogEnd are fractions of the camera range, so the distances are divided by
        // it. With range 20000 and fogStart 0.5, 50 percent shifts by 0.5 * (0.5 - 0.05) = 0.225
        // and the fog starts at 0.275; 100 percent gives 0.05.
        fogStartShift = percent * 0.01f * (fogStart - fogNear / range);
        fogEndShift = percent * 0.01f * (fogEnd - fogFar / range);
    }
    NuvorDevice* device = Device();
    if (!camera || !device) return;
    float red, green, blue, start, end, density;
    // Read so that colour and density go back unchanged; start and end are replaced.
    device->GetFog(red, green, blue, start, end, density);
    device->SetFog(1, 3, red, green, blue, std::max(0.0f, fogStart - fogStartShift), std::max(0.0f, fogEnd - fogEndShift),
                   density);
}

// Returns true only when the type changes; the current type, type 2, and type 3 without content
// 101 are refused.
bool EnviornmentSystemClass::SetWeather(int type) {
    if (type == weatherType || type == 2) return false;
    if (type == 3) {
        CContentsManager* contents = CContentsManager::GetInstance();
        if (!contents || !contents->IsContentEnabled(101)) return false;
    }
    NuvorSky* sky = Sky();
    const bool cloudsOn = sky && sky->AreCloudsOn();
    switch (weatherType) {
        case 0:
            if (type == 1) transitionFlags |= 2;
            if (type == 3) transitionFlags |= 1;
            break;
        case 1:
            if (type == 0) transitionFlags |= 2;
            if (type == 3) transitionFlags |= 1;
            break;
        case 3:
            transitionFlags |= 1;
            // Entering type 3 leaves the clouds as they were, so leaving it needs the cloud step
            // only if they do not already suit the new type: on for 0, off for 1.
            if ((type == 0 && !cloudsOn) || (type == 1 && cloudsOn)) transitionFlags |= 2;
            break;
        default:
            break;
    }
    weatherType = type;
    return true;
}

void EnviornmentSystemClass::UpdateWeather(float seconds) {
    const float now = float(FrameClockNow());
    if (transitionFlags == 0) {
        const double interval = g_LiveService ? kLiveWeatherIntervalSeconds : kWeatherIntervalSeconds;
        if (now - weatherMark > interval && GetCVarValue("DoNotDisrupt_WeatherAndTime") == 0.0 &&
            fixedDaylight) {
            // Types 0, 1 and 3 cannot all be refused: the draw ends once one is accepted, and when
            // switch 101 is off only 0 and 1 remain.
            for (int tries = 0; tries < 10000 && !SetWeather(plat::Rand() % 4); ++tries) {
            }
        }
    }
    if (transitionFlags == 0) return;
    transitionProgress = std::min(100.0f, transitionProgress + seconds * kTransitionPerSecond);
    const bool done = transitionProgress >= 100.0f;
    // Both running: the fog takes its final value before the cloud step ends the transition.
    if ((transitionFlags & 3) == 3 && done)
        ApplyWeatherFog(weatherType == 3 ? transitionProgress : 100.0f - transitionProgress);
    if (transitionFlags & 2) {
        if (NuvorSky* sky = Sky()) sky->FadeClouds(weatherType == 0, transitionProgress);
        if (NuvorCloudLayer* clouds = Clouds()) clouds->SetWeatherBlend(weatherType == 0 ? 1 : 0, transitionProgress);
        if (done) {
            transitionFlags = 0;
            transitionProgress = 0.0f;
            weatherMark = now;
        }
    }
    if (transitionFlags & 1) {
        // The fog bit is set only on entering or leaving type 3, so the percentage rises towards 3
        // and falls away from it: at progress 30 it is 30 or 70.
        ApplyWeatherFog(weatherType == 3 ? transitionProgress : 100.0f - transitionProgress);
        if (done) {
            transitionFlags = 0;
            transitionProgress = 0.0f;
            weatherMark = now;
        }
    }
}

void EnviornmentSystemClass::ResetWeather() {
    transitionFlags = 0;
    transitionProgress = 0.0f;
    // Assigned directly because SetWeather would start a gradual transition.
    weatherType = 0;
    ApplyWeatherFog(0.0f);
    weatherMark = float(FrameClockNow());
}

void EnviornmentSystemClass::Reset() {
    day = 0;
    hour = 12;
    minute = second = 0;
    tickAccumulator = 0.0f;
    ResetWeather();
}
