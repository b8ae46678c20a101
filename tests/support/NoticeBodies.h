#pragma once
// The server's rolling-banner list (0x1834): a count byte, then 14 entries of 203 bytes (a byte not
// read, the period in whole minutes, a 201-byte text), 2,843 bytes in all.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit {

struct BannerEntry {
    uint8_t minutes = 0;
    std::string text;
};

inline std::vector<uint8_t> RollingBannerList(const std::vector<BannerEntry>& entries) {
    constexpr size_t kSize = 2843, kEntry = 203, kText = 201;
    LeBytes body(kSize);
    body.At(0).U8(uint8_t(entries.size()));
    for (size_t i = 0; i < entries.size() && i < 14; ++i)
        body.At(1 + kEntry * i).U8(0).U8(entries[i].minutes).Text(entries[i].text, kText);
    return BytesOf(body);
}

}  // namespace kit
