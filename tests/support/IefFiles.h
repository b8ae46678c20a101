#pragma once
// ".ief" equipment mesh tables written from the format's byte list: a string is an int32 length and
// its bytes; int32 containerCount; per block int32 index, int32 setCount; per set int32 setValue and
// four groups {string name, int32 entryCount, entries {string mesh, int32 materialCount, strings}}.
#include "support/LeBytes.h"

#include <string>
#include <vector>

namespace kit {

struct IefEntry {
    std::string mesh;
    std::vector<std::string> materials;
};
struct IefGroup {
    std::string name;
    std::vector<IefEntry> entries;
};
struct IefSet {
    int32_t value = 0;
    IefGroup groups[4];
};
struct IefBlock {
    int32_t index = 0;
    std::vector<IefSet> sets;
};

inline LeBytes& IefString(LeBytes& b, const std::string& text) {
    b.I32(int32_t(text.size()));
    return b.Bytes(text);
}

// containerCount is written as given (-1: the number of blocks), so wrong counts can be made.
inline std::string IefBytes(const std::string& header, const std::vector<IefBlock>& blocks, int32_t containerCount = -1) {
    LeBytes b;
    IefString(b, header);
    b.I32(containerCount < 0 ? int32_t(blocks.size()) : containerCount);
    for (const IefBlock& block : blocks) {
        b.I32(block.index).I32(int32_t(block.sets.size()));
        for (const IefSet& set : block.sets) {
            b.I32(set.value);
            for (const IefGroup& group : set.groups) {
                IefString(b, group.name);
                b.I32(int32_t(group.entries.size()));
                for (const IefEntry& entry : group.entries) {
                    IefString(b, entry.mesh);
                    b.I32(int32_t(entry.materials.size()));
                    for (const std::string& material : entry.materials) IefString(b, material);
                }
            }
        }
    }
    return b.Str();
}

}  // namespace kit
