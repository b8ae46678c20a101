#include "platform/NetAdapter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace plat {

bool FirstAdapterAddress(uint8_t (&address)[6]) {
    std::fill(std::begin(address), std::end(address), uint8_t(0));
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name == "lo") continue;
        std::ifstream file("/sys/class/net/" + name + "/address");
        std::string text;
        if (!(file >> text)) continue;
        unsigned b[6];
        if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6) continue;
        if ((b[0] | b[1] | b[2] | b[3] | b[4] | b[5]) == 0) continue;
        for (int i = 0; i < 6; ++i) address[i] = static_cast<uint8_t>(b[i]);
        return true;
    }
    return false;
}

}  // namespace plat
