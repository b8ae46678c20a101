#pragma once
// Writers of the model files: model bundles (qbf) with scrambled texts, material summaries (".tst")
// and material files ("CRF", the older and the 1300 bodies), field by field from their byte tables.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// The bundle's scrambling: byte i with key byte i for i < 8, with key byte 0 after.
std::string ScrambleBundleText(const std::string& plain);

struct QbfBundle {
    struct Part {
        std::string name;
        gfx::Vector3 first, second;
    };
    struct ValueEntry {
        std::string name;
        std::vector<float> values;
    };
    struct ValueGroup {
        std::string part;
        std::vector<ValueEntry> entries;
    };
    uint32_t flags = 0x10000000;
    gfx::Vector3 header[4];
    std::vector<Part> parts;
    std::vector<std::string> lines;
    std::vector<ValueGroup> partValues;                     // written with flag bit 0
    std::vector<std::string> aliases;                       // bit 1
    std::vector<std::pair<std::string, int8_t>> kinds;      // bit 2
    std::vector<std::pair<std::string, uint8_t>> marks;     // bit 3

    std::string Bytes() const;
};

struct MaterialFileSpec {
    int32_t version = 1000;
    std::string name = "body";
    uint8_t colours[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    float value = 0.5f;
    std::vector<std::pair<uint8_t, std::string>> maps;
    std::string magic = std::string("CRF\0", 4);

    std::string Bytes() const;
};

// "QRF_SUM", the count, then per material its plain name, the entry size and the material file.
std::string MaterialSummary(const std::vector<std::pair<std::string, std::string>>& materials);

}  // namespace kit
