#pragma once
// Reserved definitions: game constants from ReservedDef.bin, by group (a "KEY_" name) and sub-key
// (an "SKEY_" name), each a real, a text or a 64-bit integer.
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <vector>

class CReservedDef : public Singleton<CReservedDef> {
public:
    enum ValueKind { kFloat = 1, kText = 2, kInt64 = 3 };
    struct Value {
        int kind;
        uint32_t size = 0;           // bytes of the value: 4, 8, or the text's length + 1
        std::vector<uint8_t> bytes;  // 4-byte real, zero-terminated text or 8-byte integer (little-endian),
                                     // always followed by a zero byte, so it reads as a text of its own
    };

    // Loads folder + "\ReservedDef.bin" and parses the Args text of every record.
    explicit CReservedDef(const char* folder);
    virtual ~CReservedDef();

    // Indexes of the group and sub-key names (any case); -1 for a null, empty or unknown name.
    static int GetKeyIndex(const char* name);
    static int GetSubKeyIndex(const char* name);

    // Stores the "SKEY_NAME = value;" items of args under group. Returns how many were stored; -1
    // after an error (0 when the item pending at the error could still be stored). Values stored
    // before an error stay.
    int ParseArgs(const char* args, int group);

    // The value's bytes, null when the pair has none.
    const uint8_t* FindValue(int group, int subkey) const;
    const Value* FindEntry(int group, int subkey) const;
    const char* GetText(int group, int subkey) const;  // the bytes of any kind as a text; null when absent
    int GetInt(int group, int subkey) const;           // -1 when absent
    float GetFloat(int group, int subkey) const;       // -1.0 when absent
    int64_t GetInt64(int group, int subkey) const;     // -1 when absent

private:
    bool Store(int group, int subkey, Value value);

    std::map<int, std::map<int, Value>> m_values;
};
