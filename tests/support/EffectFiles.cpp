/*
 * Builds effect files in memory as byte strings, and drives a settable clock for code that reads
 * time through CHighResTimer. The builders nest: EffectFileBytes joins EffectRecordBytes results,
 * which hold DefinitionBytes blocks, and particle definitions end with emitter and affector
 * records. Fixed-size records are filled by offset, while the parts around them are appended in
 * order, so the order of the calls is the file layout. The count arguments let a file state a
 * number other than what it holds.
 */
#include "support/EffectFiles.h"

#include "Etc/EffectEngine/Src/HighResTimer.h"

#include <cstring>

namespace kit {

// A timer is created only when no instance exists yet, and m_ownTimer remembers it for the
// destructor. The GetElapsed call comes last because it needs an instance, and its result is
// dropped.
EffectClock::EffectClock() : m_origin(m_clock.NowNanoseconds()) {
    if (!CHighResTimer::GetInstance()) m_ownTimer = new CHighResTimer();
    CHighResTimer::GetInstance()->GetElapsed();
}

EffectClock::~EffectClock() { delete m_ownTimer; }

// Sets an absolute time from m_origin, not a step from the last call: 2.0 and then 0.5 leaves the
// clock at origin + 500000000 ns. The 0.5 added rounds to the nearest nanosecond; seconds must not
// be negative, since the sum is cast to uint64_t.
void EffectClock::SetSeconds(double seconds) {
    m_seconds = seconds;
    m_clock.SetNs(m_origin + uint64_t(seconds * 1e9 + 0.5));
}

// Copies the bits rather than converting the value: 1.0f gives 0x3F800000, not 1.
uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// The larger layouts are 68 bytes longer, but they start at different versions: polygons and
// particles grow from version 1 on, simple particles only at version 2. A kind outside the list
// gives 0.
uint32_t EffectRecordSize(EffectKind kind, int version) {
    switch (kind) {
    case EffectKind::Polygon: return version == 0 ? 712 : 780;
    case EffectKind::Particle: return version == 0 ? 596 : 664;
    case EffectKind::Inert: return 404;
    case EffectKind::Sound: return 400;
    case EffectKind::SimpleParticle: return version == 2 ? 720 : 652;
    }
    return 0;
}

namespace {

void Floats(LeBytes& b, const std::array<float, 3>& v) {
    for (float f : v) b.F32(f);
}

std::string DefinitionBytes(const EffectDefinitionRecord& d, int version) {
    LeBytes b;
    b.Text(d.headName, 64)
        .U32(uint32_t(d.keys[0].size()))
        .U32(uint32_t(d.keys[1].size()))
        .U32(uint32_t(d.keys[2].size()))
        .U32(uint32_t(d.extra.size()));
    // The record has its full size from the start, so fields not set here still take up their
    // place.
    LeBytes r(EffectRecordSize(d.kind, version));
    r.At(8).Text(d.name, 64);
    r.At(92).F32(d.startDelay);
    r.At(100);
    for (uint8_t f : d.flags) r.U8(f);
    r.At(107).Text(d.firstBone, 64).Text(d.secondBone, 64);
    // Runs after the named fields, so a caller's fill can overwrite them as well as reach offsets
    // not covered above.
    if (d.fill) d.fill(r);
    b.Bytes(r.Str());
    for (const auto& list : d.keys) {
        for (const EffectKeyRecord& k : list) {
            b.F32(k.duration);
            for (int32_t c : k.startColor) b.I32(c);
            for (int32_t c : k.endColor) b.I32(c);
            Floats(b, k.startScale);
            Floats(b, k.endScale);
            Floats(b, k.startRotation);
            Floats(b, k.endRotation);
            Floats(b, k.startPosition);
            Floats(b, k.endPosition);
            b.F32(k.extra1).F32(k.extra2);
        }
    }
    b.Bytes(d.extra);
    if (d.kind == EffectKind::Particle) {
        // Filled records come first, then blank ones: one emitterRecord with emitters = 2 gives a
        // count of 3, then 1304 written and 2608 zero bytes. A claimed count of 0 or more replaces
        // the number only, not the records.
        const uint32_t emitters = uint32_t(d.emitterRecords.size()) + d.emitters;
        const uint32_t affectors = uint32_t(d.affectorRecords.size()) + d.affectors;
        b.U32(d.claimedEmitters < 0 ? emitters : uint32_t(d.claimedEmitters))
            .U32(d.claimedAffectors < 0 ? affectors : uint32_t(d.claimedAffectors));
        for (const EmitterRecord& e : d.emitterRecords) b.Bytes(EmitterRecordBytes(e));
        b.Zeros(size_t(d.emitters) * 1304);
        for (const AffectorRecord& a : d.affectorRecords) b.Bytes(AffectorRecordBytes(a));
        b.Zeros(size_t(d.affectors) * 128);
    }
    return b.Str();
}

}  // namespace

// Each At moves to a field's offset, and chained writes go on from there; the last two floats end
// exactly at 1304.
std::string EmitterRecordBytes(const EmitterRecord& e) {
    LeBytes r(1304);
    r.At(0);
    Floats(r, e.offset);
    r.At(12).F32(e.rate);
    r.At(16).Text(e.type, 64);
    r.At(80);
    Floats(r, e.fixedDirection);
    r.At(92).F32(e.angle).F32(e.minSpeed).F32(e.maxSpeed).F32(e.minLife).F32(e.maxLife);
    r.At(112).U8(e.flagA).U8(e.flagB);
    r.At(116);
    for (int32_t c : e.colourStart) r.I32(c);
    r.At(132);
    for (int32_t c : e.colourEnd) r.I32(c);
    r.At(660).Text(e.texture, 256);
    r.At(920).F32(e.dyingFraction);
    r.At(932);
    Floats(r, e.box);
    r.At(944).F32(e.concentrationRadius).Text(e.concentrationMode, 64);
    r.At(1012);
    Floats(r, e.fortop);
    r.At(1024).F32(e.rotationRadius);
    r.At(1028);
    Floats(r, e.soul);
    r.At(1040).F32(e.sphereRadius);
    r.At(1044).Text(e.attachBone, 64);
    r.At(1108).Text(e.targetBone, 64);
    r.At(1172).I32(e.burstLimit).I32(e.burstSize).F32(e.secondRate).U8(e.endAtLife);
    r.At(1192).I32(e.variantCount).I32(e.normalBlend);
    r.At(1204).I32(e.dyingBlend).Text(e.path, 64);
    r.At(1272).F32(e.pathTimeOffset).I32(e.columns).I32(e.rows).I32(e.firstFrame).I32(e.lastFrame).F32(e.frameTime);
    r.At(1296).F32(e.fractions[0]).F32(e.fractions[1]);
    return r.Str();
}

// Unlike the emitter's, these fields run back to back from offset 0, so changing one width shifts
// all that follow.
std::string AffectorRecordBytes(const AffectorRecord& a) {
    LeBytes r(128);
    r.At(0).Text(a.type, 64).I32(a.value);
    for (int32_t v : a.rates) r.I32(v);
    Floats(r, a.force);
    r.I32(a.forceApplication);
    Floats(r, a.wind);
    r.I32(a.windApplication);
    Floats(r, a.circle);
    return r.Str();
}

std::string EffectRecordBytes(const EffectRecord& e) {
    static const char* const kTexts[] = {"Release Version", "Release Version:Ver0.1", "Release Version:Ver0.2"};
    LeBytes b;
    // The version indexes kTexts only when versionText is empty, and must then be 0 to 2. A custom
    // text changes the label alone; e.version still picks the record sizes.
    b.Text(e.versionText.empty() ? kTexts[e.version] : e.versionText, 64)
        .Text(e.name, 64)
        .I32(e.playKind)
        .I32(e.headerValue)
        .U8(e.headerByte)
        .Text(e.text, 67);
    uint32_t counts[5] = {};
    for (const auto& d : e.definitions) ++counts[int(d.kind)];
    for (uint32_t c : counts) b.U32(c);
    // Definitions are grouped by kind to match the five counts, keeping list order within a kind:
    // kinds 1, 0, 1 give counts 1, 2, 0, 0, 0 and are written second, first, third.
    for (int kind = 0; kind < 5; ++kind)
        for (const auto& d : e.definitions)
            if (int(d.kind) == kind) b.Bytes(DefinitionBytes(d, e.version));
    return b.Str();
}

std::string EffectFileBytes(const std::vector<EffectRecord>& effects, int64_t count) {
    LeBytes b;
    // A negative count means the real number of effects; anything else, 0 included, is written as
    // given while all effects still follow.
    b.Text("Kavel effect file", 64).U32(count < 0 ? uint32_t(effects.size()) : uint32_t(count));
    for (const auto& e : effects) b.Bytes(EffectRecordBytes(e));
    return b.Str();
}

std::string ProgEffectFileBytes(const std::vector<ProgEffectRecord>& records, int64_t count) {
    LeBytes b;
    b.U32(count < 0 ? uint32_t(records.size()) : uint32_t(count));
    for (const auto& r : records) {
        b.Text(r.name, 64).I32(r.kind);
        // Values go out as raw 32-bit words, so a float among them must already be in its bit
        // form.
        for (uint32_t v : r.values) b.U32(v);
        for (const auto& t : r.texts) b.Text(t, 64);
    }
    return b.Str();
}

std::string PathFileBytes(int32_t kind, const std::vector<std::array<float, 4>>& points, int64_t count) {
    LeBytes b;
    b.U32(count < 0 ? uint32_t(points.size()) : uint32_t(count)).I32(kind);
    for (const auto& p : points) b.F32(p[0]).F32(p[1]).F32(p[2]).F32(p[3]);
    return b.Str();
}

std::string GameEffectRowBytes(const GameEffectRowRecord& row) {
    LeBytes b;
    b.U32(row.id).I32(row.ownerKey).Text(row.ownerText, 50).Text(row.type, 50).Text(row.subtype, 50);
    // The three zeros bring rangeText from offset 209 to 212; the whole row is 268 bytes.
    b.Text(row.effect, 50).U8(row.checkRange).Zeros(3).Text(row.rangeText, 52).U32(row.disabled);
    return b.Str();
}

// No count is written, so the number of rows shows only in the length: two rows give 536 bytes,
// none an empty string.
std::string GameEffectFileBytes(const std::vector<GameEffectRowRecord>& rows) {
    std::string bytes;
    for (const GameEffectRowRecord& r : rows) bytes += GameEffectRowBytes(r);
    return bytes;
}

std::string FindMapBytes(const std::vector<std::pair<int32_t, std::string>>& entries, int64_t count) {
    LeBytes b;
    b.U32(count < 0 ? uint32_t(entries.size()) : uint32_t(count));
    // Each entry takes 64 bytes, so two entries make a file of 132 with the count.
    for (const auto& e : entries) b.I32(e.first).Text(e.second, 60);
    return b.Str();
}

}  // namespace kit
