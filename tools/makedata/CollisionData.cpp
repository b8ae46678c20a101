#include "CollisionData.h"

#include <cmath>
#include <cstring>
#include <sstream>

bool MakeCollisionFile(const std::string& text, std::vector<uint8_t>& out, std::string& err) {
    std::vector<float> values;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        float v[9];
        int read = 0;
        while (read < 9 && fields >> v[read]) ++read;
        std::string extra;
        if (read != 9 || (fields >> extra)) {
            err = "line " + std::to_string(number) + ": a triangle is nine numbers";
            return false;
        }
        for (float f : v) {
            if (!std::isfinite(f)) {
                err = "line " + std::to_string(number) + ": not a finite number";
                return false;
            }
            values.push_back(f);
        }
    }
    out.clear();
    auto put32 = [&out](uint32_t w) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
    };
    put32(uint32_t(values.size() / 9));
    for (float f : values) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put32(bits);
    }
    return true;
}
