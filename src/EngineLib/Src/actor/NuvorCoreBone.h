#pragma once
// One bone of a core skeleton, as read from its skeleton file.
#include <cstdint>
#include <string>

class NuvorCoreBone {
public:
    virtual ~NuvorCoreBone() = default;

    std::string name;
    std::string parentName;
    int16_t id = -1;
    // Index in the standard bone-name table, for bones of the standard skeletons; -1 otherwise.
    int32_t standardIndex = -1;
};
