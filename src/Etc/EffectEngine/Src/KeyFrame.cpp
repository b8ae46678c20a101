/*
 * Turns a key's start and end values into rates per second, whole numbers for colour and floats
 * for the vectors, and packs colours into one 32-bit value.
 */
#include "Etc/EffectEngine/Src/KeyFrame.h"

#include <algorithm>
#include <climits>

uint32_t EffectColor::Pack() const {
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return (c(a) << 24) + (c(r) << 16) + (c(g) << 8) + c(b);
}

// Truncation toward zero, kept inside int for colours far outside 0..255 in a damaged file.
int TruncateToInt(double v) {
    if (!(v == v)) return 0;
    // The clamp comes before the cast because converting a double outside int's range is
    // undefined.
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

void KeyFrame::Prepare(bool colorFlag, bool scaleFlag, bool rotationFlag, bool positionFlag) {
    const bool timed = duration > 0.0f;
    if (colorFlag) {
        const int from[4] = {startColor.r, startColor.g, startColor.b, startColor.a};
        const int to[4] = {endColor.r, endColor.g, endColor.b, endColor.a};
        // The rate loses its fraction: 0 to 255 over 2 seconds is 127.5, stored as 127, which adds
        // up to 254.
        for (int i = 0; i < 4; ++i)
            colorDelta[i] = timed ? TruncateToInt((double(to[i]) - double(from[i])) / double(duration)) : 0;
    }
    auto delta = [&](const gfx::Vector3& from, const gfx::Vector3& to) {
        if (!timed) return gfx::Vector3();
        return gfx::Vector3((to.x - from.x) / duration, (to.y - from.y) / duration, (to.z - from.z) / duration);
    };
    if (scaleFlag) scaleDelta = delta(startScale, endScale);
    if (rotationFlag) rotationDelta = delta(startRotation, endRotation);
    if (positionFlag) positionDelta = delta(startPosition, endPosition);
}
