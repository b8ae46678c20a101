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
#include <utility>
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

// One emitter record of a particle trailer (1304 bytes), field by field.
struct EmitterRecord {
    std::string type = "Point";
    std::array<float, 3> offset{0, 0, 0};
    float rate = 10.0f;
    std::array<float, 3> fixedDirection{0, 0, 0};
    float angle = 0.0f, minSpeed = 1.0f, maxSpeed = 1.0f, minLife = 5.0f, maxLife = 5.0f;
    uint8_t flagA = 0, flagB = 0;
    std::array<int32_t, 4> colourStart{255, 255, 255, 255}, colourEnd{255, 255, 255, 255};
    std::string texture;
    float dyingFraction = 0.0f;
    std::array<float, 3> box{0, 0, 0};  // Box: width, height, depth
    float concentrationRadius = 0.0f;
    std::string concentrationMode;
    std::array<float, 3> fortop{0, 0, 0};
    float rotationRadius = 0.0f;
    std::array<float, 3> soul{0, 0, 0};
    float sphereRadius = 0.0f;
    std::string attachBone, targetBone;
    int32_t burstLimit = 0, burstSize = 0;
    float secondRate = 0.0f;
    uint8_t endAtLife = 0;
    int32_t variantCount = 0, normalBlend = 0, dyingBlend = 0;
    std::string path;
    float pathTimeOffset = 0.0f;
    int32_t columns = 1, rows = 1, firstFrame = 0, lastFrame = 0;
    float frameTime = 1.0f;
    std::array<float, 2> fractions{0, 0};  // BoneTraceLineEmitter
};
std::string EmitterRecordBytes(const EmitterRecord& e);

// One affector record of a particle trailer (128 bytes).
struct AffectorRecord {
    std::string type = "LinearForce";
    int32_t value = 0;
    std::array<int32_t, 4> rates{0, 0, 0, 0};
    std::array<float, 3> force{0, 0, 0};
    int32_t forceApplication = 0;
    std::array<float, 3> wind{0, 0, 0};
    int32_t windApplication = 0;
    std::array<float, 3> circle{0, 0, 0};
};
std::string AffectorRecordBytes(const AffectorRecord& a);

struct EffectDefinitionRecord {
    EffectKind kind = EffectKind::Polygon;
    std::string headName;  // kind name (polygon: the shape name), sound name for sounds
    std::string name;      // the definition's name (common part)
    float startDelay = 0.0f;
    std::array<uint8_t, 7> flags{1, 0, 0, 0, 0, 0, 0};
    std::string firstBone, secondBone;
    std::vector<EffectKeyRecord> keys[3];
    std::string extra;  // the extra data block
    // Particle trailer: the records, then as many zero-filled records again as the counts add; the
    // claimed counts replace the written ones when not negative.
    std::vector<EmitterRecord> emitterRecords;
    std::vector<AffectorRecord> affectorRecords;
    uint32_t emitters = 0, affectors = 0;
    int64_t claimedEmitters = -1, claimedAffectors = -1;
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

// One "GameEffect.bin" row (268 bytes): id, owner key, owner text[50], type[50], subtype[50],
// effect[50], check byte at 208, range text[52] at 212, disabled word at 264.
struct GameEffectRowRecord {
    uint32_t id = 0;
    int32_t ownerKey = 0;
    std::string ownerText, type, subtype, effect;
    uint8_t checkRange = 0;
    std::string rangeText;
    uint32_t disabled = 0;
};
std::string GameEffectRowBytes(const GameEffectRowRecord& row);
std::string GameEffectFileBytes(const std::vector<GameEffectRowRecord>& rows);
// A find map (".eef"): count (default: the entries given), then (int32 id, name[60]) records.
std::string FindMapBytes(const std::vector<std::pair<int32_t, std::string>>& entries, int64_t count = -1);

// A motion path file: point count (default: the points given), curve kind, then x, y, z, time each.
std::string PathFileBytes(int32_t kind, const std::vector<std::array<float, 4>>& points, int64_t count = -1);

}  // namespace kit
