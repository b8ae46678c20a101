/*
 * Gives new particles their start values, such as position, direction, speed, colour, lifetime and
 * frame animation. Each kind's InitParticle chooses the position and then either calls InitTail
 * for the rest or, in the concentration and fortop kinds, sets values itself and ends with
 * FinishParticle. Speed, lifetime and colour ranges with equal ends are answered without a random
 * draw, so the settings influence how far the random sequence advances. EmissionCountFor keeps a
 * remainder between calls, and the path methods answer from a file that LoadPath has to read
 * beforehand.
 */
#include "Etc/EffectEngine/Src/ParticleEmitter.h"

#include "platform/Random.h"

#include <cmath>

namespace {

float RandSigned() { return float(plat::Rand()) * 2.0f / float(plat::kRandMax) - 1.0f; }
void Reseed(float seed) {
    if (seed > 0.0f) plat::SeedRandom(uint32_t(seed));
}


}  // namespace

float EffectRandom01(float seed) {
    Reseed(seed);
    return plat::Rand01();
}

float EffectRandomSigned(float seed) {
    Reseed(seed);
    return RandSigned();
}

CParticleEmitter::CParticleEmitter(const char* typeName) : m_typeName(typeName) {
    CParticleEmitter::SetDirection(gfx::Vector3(1, 0, 0));
}

void CParticleEmitter::SetDirection(const gfx::Vector3& d) {
    m_direction = d.Normalized();
    m_up = m_direction.Perpendicular().Normalize();
}

void CParticleEmitter::MakeDirection(gfx::Vector3& out) {
    if (m_angle == 0.0f) {
        out = m_direction.Normalized();
        return;
    }
    out = m_direction.RandomDeviant(plat::Rand01() * m_angle, m_up);
}

void CParticleEmitter::MakeSpeed(gfx::Vector3& v) {
    float speed = m_minSpeed;
    if (m_minSpeed != m_maxSpeed) speed = m_minSpeed + plat::Rand01() * (m_maxSpeed - m_minSpeed);
    v = v * speed;
}

float CParticleEmitter::MakeLifeTime() {
    if (m_maxLife == m_minLife) return m_minLife;
    return m_minLife + plat::Rand01() * (m_maxLife - m_minLife);
}

void CParticleEmitter::MakeColour(Colour& out) {
    if (m_colourStart == m_colourEnd) {
        out = m_colourStart;
        return;
    }
    // Worked in double: the range lies between two ints, so the result always fits.
    for (size_t c = 0; c < 4; ++c)
        out[c] = int(double(plat::Rand01()) * (double(m_colourEnd[c]) - double(m_colourStart[c])) + double(m_colourStart[c]));
}

uint16_t CParticleEmitter::EmissionCountFor(float dt) {
    const float d = m_rate + (secondRate - m_rate) * dt + m_countRemainder;
    const uint16_t count = d > 0.0f ? uint16_t(std::fmin(d, 65535.0f)) : uint16_t(0);
    // The part not emitted is carried over: with both rates at 2.5 the first call gives 2 and
    // keeps 0.5, and the next reaches 3.0 and gives 3. A negative sum gives 0 and is carried as
    // well.
    m_countRemainder = d - float(count);
    return count;
}

void CParticleEmitter::LoadPath(const std::string& rootPath) {
    if (pathFileName.empty()) return;
    // An unreadable file leaves the curves as they were; while there is none, PathPointAt answers
    // false.
    if (!m_pathFile.Read(rootPath + "\\bitmaps\\effect\\" + pathFileName)) return;
    if (m_pathFile.GetKind() == CPathFile::kPolylineKind)
        m_pathFile.BuildPolyline(m_polyline);
    else
        m_pathFile.BuildSpline(m_spline);
}

bool CParticleEmitter::PathPointAt(float t, gfx::Vector3& out) const {
    if (m_spline) out = m_spline->PointAt(t);
    else if (m_polyline) out = m_polyline->PointAt(t);
    else return false;
    return true;
}

float CParticleEmitter::PathStart() const {
    return m_pathFile.GetTimes().empty() ? 0.0f : m_pathFile.GetTimes().front();
}

void CParticleEmitter::FinishParticle(CParticle& p) {
    p.emitterIndex = emitterIndex;
    if (variantCount != 0) p.variant = plat::Rand() % variantCount;
    // Subtracted in 64 bits so that far-apart frame numbers cannot overflow; first 0 and last 15
    // give 7.
    p.animator.Setup(frameColumns, frameRows, frameTime, firstFrame, int((int64_t(lastFrame) - firstFrame) / 2));
    p.state = 0;
}

void CParticleEmitter::InitTail(CParticle& p, bool withFlags, bool withLife) {
    if (withFlags) {
        p.flagA = m_flagA;
        p.flagB = m_flagB;
    }
    MakeColour(p.colour);
    MakeDirection(p.baseDirection);
    MakeSpeed(p.baseDirection);
    // Drawn anew, so velocity can differ from baseDirection in angle and speed.
    MakeDirection(p.velocity);
    MakeSpeed(p.velocity);
    if (withLife) p.timeToLive = p.totalTimeToLive = MakeLifeTime();
    FinishParticle(p);
}

// ---- kinds ----

CPointEmitter::CPointEmitter() : CParticleEmitter("Point") {}

void CPointEmitter::InitParticle(CParticle& p, float) {
    p.position = p.emissionPosition = m_position;
    InitTail(p);
}

CBoxEmitter::CBoxEmitter() : CParticleEmitter("Box") { CBoxEmitter::SetDirection(gfx::Vector3(0, 0, 1)); }

void CBoxEmitter::SetDirection(const gfx::Vector3& d) {
    CParticleEmitter::SetDirection(d);
    UpdateAxes();
}

void CBoxEmitter::UpdateAxes() {
    // Half lengths, because InitParticle scales them by -1 to 1: a width of 10 gives an axis of 5
    // and offsets from -5 to 5. A size change needs this run again.
    m_axes[0] = {m_width * 0.5f, 0, 0};
    m_axes[1] = {0, m_height * 0.5f, 0};
    m_axes[2] = {0, 0, m_depth * 0.5f};
}

void CBoxEmitter::InitParticle(CParticle& p, float) {
    const float u = RandSigned(), v = RandSigned(), w = RandSigned();
    p.position = p.emissionPosition = m_position + m_axes[0] * u + m_axes[1] * v + m_axes[2] * w;
    InitTail(p);
}

CRotationEmitter::CRotationEmitter() : CParticleEmitter("Rotation") { m_direction = m_up = gfx::Vector3(0, 0, 1); }

void CRotationEmitter::InitParticle(CParticle& p, float) {
    lastAngle = plat::Rand() % 360;
    // The factor is half a degree in radians, hence the doubling: 90 becomes about 1.5708.
    const float angle = float(2 * lastAngle) * 0.008726644f;
    p.position = p.emissionPosition = {m_position.x + std::cos(angle) * radius, m_position.y,
                                       m_position.z + std::sin(angle) * radius};
    InitTail(p);
}

CConcentrationEmitter::CConcentrationEmitter() : CParticleEmitter("Concentration") {
    m_direction = m_up = gfx::Vector3(0, 0, 1);
}

void CConcentrationEmitter::InitParticle(CParticle& p, float) {
    const float a1 = EffectRandomSigned(0), a2 = EffectRandomSigned(0), a3 = EffectRandomSigned(0);
    gfx::Vector3 v(a1, a2, a3);
    // Normalising first puts the point on a sphere of the given radius. With mode "in" the
    // particle starts there and heads for the centre, otherwise the reverse.
    v.Normalize();
    v = v * radius;
    gfx::Vector3 travel;
    if (mode == "in") {
        p.position = m_position + v;
        travel = (-v).Normalized();
    } else {
        p.position = m_position;
        travel = v.Normalized();
    }
    // InitTail is not used here because it would replace the travel direction with one from
    // MakeDirection.
    MakeColour(p.colour);
    p.baseDirection = travel;
    MakeSpeed(p.baseDirection);
    p.velocity = travel;
    MakeSpeed(p.velocity);
    p.timeToLive = p.totalTimeToLive = MakeLifeTime();
    FinishParticle(p);
}

CFortopEmitter::CFortopEmitter() : CParticleEmitter("Fortop") { m_direction = m_up = gfx::Vector3(0, 0, 1); }

void CFortopEmitter::InitParticle(CParticle& p, float) {
    // A quarter turn times 4, so the angle covers the full circle. The ring lies around the
    // origin; m_position is not added.
    const float angle = EffectRandom01(0) * 1.5707963f * 4.0f;
    p.position = {std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
    p.flagA = m_flagA;
    p.flagB = m_flagB;
    MakeColour(p.colour);
    p.timeToLive = p.totalTimeToLive = MakeLifeTime();
    FinishParticle(p);
}

CSphereEmitter::CSphereEmitter() : CParticleEmitter("Sphere") { m_direction = m_up = gfx::Vector3(0, 0, 1); }

void CSphereEmitter::InitParticle(CParticle& p, float) {
    float angles[3];
    for (float& a : angles) a = std::fmod(float(plat::Rand()), 6.283185f);
    gfx::Vector3 up, right;
    gfx::Matrix4 rotation;
    // m_direction itself is handed over, so what this leaves there sets both the spot on the
    // sphere and the heading InitTail works from.
    rotation.SetRotationAxes(angles[0], angles[1], angles[2], m_direction, up, right);
    p.position = p.emissionPosition = m_position + m_direction * radius;
    InitTail(p);
}

CSerialShotEmitter::CSerialShotEmitter() : CParticleEmitter("SerialShot") { m_direction = m_up = gfx::Vector3(0, 0, 1); }

void CSerialShotEmitter::InitParticle(CParticle& p, float) {
    // Builds on the position, baseDirection and width already in p, so they have to be filled in
    // beforehand. With width 4, counters 0, 1 and 2 shift by 0, 2 and 4 times baseDirection.
    p.position += p.baseDirection * (p.width * shotCounter / 2.0f);
    p.emissionPosition = p.position;
    p.baseDirection = p.baseDirection * m_minSpeed;
    p.timeToLive = MakeLifeTime();
    shotCounter += 1.0f;
    InitTail(p);
}

CSoulEmitter::CSoulEmitter() : CParticleEmitter("Soul") { m_direction = m_up = gfx::Vector3(0, 0, 1); }

void CSoulEmitter::InitParticle(CParticle& p, float) {
    const float s = plat::Rand01() * 10.0f;
    // The start lies behind the origin: an axis of (0, 1, 0) and a draw of 0.5 give y = -5.
    p.position = p.emissionPosition = axis * -s;
    InitTail(p);
}

CSplinterEmitter::CSplinterEmitter() : CParticleEmitter("Splinter") {}

void CSplinterEmitter::MakeDirection(gfx::Vector3& out) {
    out = gfx::Vector3().RandomDeviant(plat::Rand01() * m_angle, gfx::Vector3());
}

void CSplinterEmitter::InitParticle(CParticle& p, float) {
    p.position = p.emissionPosition = m_position;
    p.timeToLive = p.totalTimeToLive = MakeLifeTime();
    // The lifetime is already set, so a second draw is turned off, and the flags in p stay as they
    // are.
    InitTail(p, false, false);
}

BoneTraceLineEmitter::BoneTraceLineEmitter() : CParticleEmitter("BoneTraceLineEmitter") {
    CParticleEmitter::SetDirection(gfx::Vector3(0, 0, 1));
}

void BoneTraceLineEmitter::SetSegment(const gfx::Vector3& start, const gfx::Vector3& target) {
    // Fractions 0.25 and 0.75 keep the middle half of the line; InitParticle spreads particles
    // evenly over the part last set here.
    segmentStart = start + (target - start) * startFraction;
    segmentEnd = start + (target - start) * endFraction;
}

void BoneTraceLineEmitter::InitParticle(CParticle& p, float) {
    const float g = plat::Rand01();
    p.position = p.emissionPosition = segmentStart + (segmentEnd - segmentStart) * g;
    InitTail(p);
}
