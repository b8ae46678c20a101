#pragma once
// Effect test kit: the effect timer on a scripted clock, and little-endian builders of the effect
// file (".ebf") and the programmatic effect file (".pef") written field by field from the formats'
// byte tables. Records may mix versions; Bytes() can be cut to make truncated files.
#include "support/LeBytes.h"
#include "support/TestKit.h"

class CHighResTimer;

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

// Effect time is what the test sets. Creates the effect timer when there is none (and deletes it
// again), and takes the timer's first reading, so effect time starts at 0.
class EffectClock {
public:
    EffectClock();
    ~EffectClock();
    EffectClock(const EffectClock&) = delete;
    EffectClock& operator=(const EffectClock&) = delete;
    void SetSeconds(double seconds);
    void Advance(double seconds) { SetSeconds(m_seconds + seconds); }
    double Seconds() const { return m_seconds; }

private:
    ScriptedClock m_clock;
    uint64_t m_origin;
    double m_seconds = 0.0;
    CHighResTimer* m_ownTimer = nullptr;
};

enum class EffectKind { Polygon, Particle, Inert, Sound, SimpleParticle };

struct EffectKeyRecord {
    float duration = 0.0f;
    std::array<int32_t, 4> startColor{255, 255, 255, 255}, endColor{255, 255, 255, 255};
    std::array<float, 3> startScale{1, 1, 1}, endScale{1, 1, 1};
    std::array<float, 3> startRotation{0, 0, 0}, endRotation{0, 0, 0};
    std::array<float, 3> startPosition{0, 0, 0}, endPosition{0, 0, 0};
    float extra1 = 0.0f, extra2 = 0.0f;
};

struct EffectDefinitionRecord {
    EffectKind kind = EffectKind::Polygon;
    std::string headName;  // kind name (polygon: the shape name), sound name for sounds
    std::string name;      // the definition's name (common part)
    float startDelay = 0.0f;
    std::array<uint8_t, 7> flags{1, 0, 0, 0, 0, 0, 0};
    std::string firstBone, secondBone;
    std::vector<EffectKeyRecord> keys[3];
    std::string extra;  // the extra data block
    uint32_t emitters = 0, affectors = 0;  // particle trailer
    // Further fields of the definition record, written at their offsets from the record's start.
    std::function<void(LeBytes& record)> fill;
};

struct EffectRecord {
    int version = 0;          // record sizes
    std::string versionText;  // empty: the text of the version
    std::string name;
    int32_t playKind = 4;
    int32_t headerValue = 0;
    uint8_t headerByte = 0;
    std::string text;
    std::vector<EffectDefinitionRecord> definitions;  // written grouped by kind, A to E, in order
};

// Definition record size by kind and version, from the format's table.
uint32_t EffectRecordSize(EffectKind kind, int version);
std::string EffectRecordBytes(const EffectRecord& effect);
// File header with count (default: the number of effects), then the effects.
std::string EffectFileBytes(const std::vector<EffectRecord>& effects, int64_t count = -1);

struct ProgEffectRecord {
    std::string name;
    int32_t kind = 0;
    std::array<uint32_t, 10> values{};
    std::array<std::string, 5> texts;
};
std::string ProgEffectFileBytes(const std::vector<ProgEffectRecord>& records, int64_t count = -1);
uint32_t FloatBits(float f);

// A motion path file: point count (default: the points given), curve kind, then x, y, z, time each.
std::string PathFileBytes(int32_t kind, const std::vector<std::array<float, 4>>& points, int64_t count = -1);

}  // namespace kit
