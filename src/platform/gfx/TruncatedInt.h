#pragma once
// Float to int where the float may be anything: a projection or a scale of a server's place.
namespace gfx {

// A float cut toward zero into an int when int can hold it; false for NaN, the infinities and
// anything beyond int's range, whose cast would be undefined.
inline bool TruncatedInt(float value, int& out) {
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return false;
    out = int(value);
    return true;
}

}  // namespace gfx
