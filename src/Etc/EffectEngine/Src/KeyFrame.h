#pragma once
// One keyframe of an element definition: a duration and the start and end values of colour, scale,
// rotation and position, with their change per second computed once when the template is prepared.
#include "platform/gfx/Math.h"

#include <cstdint>

// Colour of keys, elements and particles: R, G, B, A, 0 to 255 in use.
struct EffectColor {
    int r = 255, g = 255, b = 255, a = 255;

    void Set(int red, int green, int blue, int alpha) {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }
    // A << 24 | R << 16 | G << 8 | B, each channel clamped to 0..255 first.
    uint32_t Pack() const;
    bool Differs(const EffectColor& o) const { return r != o.r || g != o.g || b != o.b || a != o.a; }
};

struct KeyFrame {
    float duration = 0.0f;
    EffectColor startColor, endColor;
    gfx::Vector3 startScale{1, 1, 1}, endScale{1, 1, 1};
    gfx::Vector3 startRotation, endRotation;
    gfx::Vector3 startPosition, endPosition;
    int colorDelta[4] = {0, 0, 0, 0};  // per second, R, G, B, A
    gfx::Vector3 scaleDelta, rotationDelta, positionDelta;  // per second
    float extraValue1 = 0.0f, extraValue2 = 0.0f;

    // Computes the deltas of the flagged channels. A key of no duration is an instant step: its
    // deltas stay zero.
    void Prepare(bool colorFlag, bool scaleFlag, bool rotationFlag, bool positionFlag);
};

// Truncation toward zero into int; NaN gives 0 and values beyond int are held at its ends.
int TruncateToInt(double v);
