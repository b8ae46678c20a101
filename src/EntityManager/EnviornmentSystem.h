#pragma once
// The time of day of the game world and its weather, turned into fog, cloud and sun settings of the
// renderer. The server sets the time; the client advances it itself only in local mode. The weather
// changes on the client at fixed intervals to a randomly drawn type.
#include "app/base/Singleton.h"

#include <cstdint>

class EnviornmentSystemClass : public Singleton<EnviornmentSystemClass> {
public:
    static constexpr float kSunAngleFixed = 5.7595863f;  // 330 degrees
    static constexpr float kTransitionPerSecond = 10.0f;
    // The weather may change after this long: 20 minutes on the live service, 3 elsewhere.
    static constexpr double kWeatherIntervalSeconds = 3.0 * 60.0;
    static constexpr double kLiveWeatherIntervalSeconds = 20.0 * 60.0;

    EnviornmentSystemClass() = default;
    virtual ~EnviornmentSystemClass() = default;

    void SetTime(uint8_t h, uint8_t m, uint8_t s);
    // Advances the clock by at most one game minute (local mode).
    void Tick(float seconds);
    float GetHourOfDay() const;
    void SetFixedDaylight(bool on);
    // False (nothing changed) for the current type, type 2, and type 3 while content switch 101 is off.
    bool SetWeather(int type);
    void UpdateWeather(float seconds);
    void ResetWeather();
    // Leaving the world: the clock back to noon of day 0 and the weather to its start.
    void Reset();
    void ApplyWeatherFog(float percent);
    // The fog start and end fractions of the map preferences.
    void SetFogFractions(float start, float end) {
        fogStart = start;
        fogEnd = end;
    }

    float weatherMark = 0.0f;
    float transitionProgress = 0.0f;
    int32_t weatherType = 0;
    int32_t transitionFlags = 0;  // 1: fog transition, 2: cloud transition
    float fogNear = 1000.0f, fogFar = 15000.0f;
    float fogStartShift = 0.0f, fogEndShift = 0.0f;
    float fogStart = 0.0f, fogEnd = 0.0f;
    bool fixedDaylight = true;
    int32_t day = 0;
    int32_t hour = 12;
    int32_t minute = 0;
    int32_t second = 0;
    float tickAccumulator = 0.0f;
};

// The random helpers of the clock and weather (RandomIntRange, RandomIntSpan, RandomFloatSpan) live
// beside RandomFloatRange in EntityObject/EntityObject.h.
