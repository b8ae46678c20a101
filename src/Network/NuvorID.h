#pragma once
// Small value types shared by the whole client and carried by many messages.
#include <cstdint>

// Identity of an entity, an item or a message box: a type word and an id.
struct NuvorID2 {
    uint32_t type = 0;
    uint32_t id = 0;

    NuvorID2() = default;
    NuvorID2(uint32_t type_, uint32_t id_) : type(type_), id(id_) {}

    bool operator==(const NuvorID2& other) const { return type == other.type && id == other.id; }
    bool operator!=(const NuvorID2& other) const { return !(*this == other); }
    bool operator<(const NuvorID2& other) const { return type != other.type ? type < other.type : id < other.id; }
    bool IsNull() const { return type == 0 && id == 0; }
    // Entity kind: the signed high half of the type word.
    int Kind() const { return int16_t(type >> 16); }
    int SubType() const { return int(type & 0xFFFFu); }
};
using EntityKey = NuvorID2;

// The identity callers pass when they mean "none".
extern const NuvorID2 g_NullNuvorID2;

// 2 when any of the bits 0xB800 is set, else 1 when any of 0x4700 is set, else 0.
int GetTypeWordGroup(uint32_t typeWord);

// Code of an entity state or message: class in the high 16 bits, index in the low 16 bits.
struct StateId {
    uint32_t code = 0x10002;
    StateId() = default;
    explicit StateId(uint32_t code_) : code(code_) {}
    bool operator==(const StateId& other) const { return code == other.code; }
    bool operator!=(const StateId& other) const { return code != other.code; }
    uint32_t Class() const { return code >> 16; }
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    float Length() const;
    // Scales to unit length and returns the length before scaling; a zero vector stays zero.
    float Normalize();
};

void Vector3Add(Vector3* out, const Vector3& a, const Vector3& b);
void Vector3Subtract(Vector3* out, const Vector3& a, const Vector3& b);
// True when a component differs by 0.0001 or more (or a difference is not a number).
bool Vector3Differs(const Vector3& a, const Vector3& b);
// True when every component differs by less than 0.0001 (false when a difference is not a number).
inline bool Vector3NearlyEqual(const Vector3& a, const Vector3& b) { return !Vector3Differs(a, b); }
float AbsF32(float x);

// The 36-byte record of one affect on an entity; kept as raw wire bytes.
struct AffectRecord {
    static constexpr int kSize = 36;
    uint8_t bytes[kSize];
    AffectRecord() { Reset(bytes); }
    // The default state, also applied to an affect record inside a larger record.
    static void Reset(uint8_t* record);
};
