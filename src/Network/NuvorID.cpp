/*
 * Holds the shared null identity and the small helpers for type words, vectors and affect records.
 */
#include "Network/NuvorID.h"

#include <cmath>
#include <cstring>

const NuvorID2 g_NullNuvorID2{};

// The 0xB800 bits win when both masks match, so 0x4800 gives 2 and 0x4000 gives 1; the low byte
// and the high half never matter.
int GetTypeWordGroup(uint32_t typeWord) {
    if (typeWord & 0xB800u) return 2;
    if (typeWord & 0x4700u) return 1;
    return 0;
}

float Vector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

float Vector3::Normalize() {
    float length = Length();
    if (length != 0.0f) {
        float scale = 1.0f / length;
        x *= scale;
        y *= scale;
        z *= scale;
    }
    return length;
}

// The sum is built as a temporary before it is stored, so out may be a or b.
void Vector3Add(Vector3* out, const Vector3& a, const Vector3& b) { *out = Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }

void Vector3Subtract(Vector3* out, const Vector3& a, const Vector3& b) {
    *out = Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

bool Vector3Differs(const Vector3& a, const Vector3& b) {
    // Written so that a NaN difference counts as differing.
    return !(AbsF32(a.x - b.x) < 0.0001f) || !(AbsF32(a.y - b.y) < 0.0001f) || !(AbsF32(a.z - b.z) < 0.0001f);
}

float AbsF32(float x) { return std::fabs(x); }

void AffectRecord::Reset(uint8_t* record) {
    std::memset(record, 0, kSize);
    record[11] = 5;
}
