#include "ActionData.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

constexpr size_t kRecordSize = 352;

void Put32(uint8_t* at, uint32_t w) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(w >> (8 * i));
}

uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

}  // namespace

bool MakeActionFile(const std::string& text, std::vector<uint8_t>& out, std::string& err) {
    std::vector<uint8_t> records;
    uint32_t count = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        std::istringstream fields(line);
        std::string typeText, animation, group, sound, extra;
        int32_t kind = 0;
        float time = 0.0f, volume = 1.0f;
        if (!(fields >> typeText >> animation >> group >> kind >> time)) {
            err = where + "a command is a type word, an animation, a group, a kind and a time";
            return false;
        }
        fields >> sound;
        if (!sound.empty() && !(fields >> volume)) volume = 1.0f;
        if (fields >> extra) {
            err = where + "more fields than a command has";
            return false;
        }
        char* end = nullptr;
        const unsigned long type = std::strtoul(typeText.c_str(), &end, 0);
        if (!end || *end || type > 0xFFFFFFFFul) {
            err = where + "the type word is not a number";
            return false;
        }
        if (!std::isfinite(time) || time < 0.0f || time > 100.0f || !std::isfinite(volume)) {
            err = where + "the time lies outside 0 to 100 percent or a number is not finite";
            return false;
        }
        if (animation.size() >= 68 || group.size() >= 64 || sound.size() >= 64) {
            err = where + "a name is longer than its field";
            return false;
        }
        const size_t at = records.size();
        records.resize(at + kRecordSize, 0);
        uint8_t* r = records.data() + at;
        Put32(r, uint32_t(kind));
        Put32(r + 4, FloatBits(time));
        std::memcpy(r + 8, sound.data(), sound.size());
        Put32(r + 208, FloatBits(volume));
        std::memcpy(r + 216, group.data(), group.size());
        Put32(r + 280, uint32_t(type));
        std::memcpy(r + 284, animation.data(), animation.size());
        ++count;
    }
    out.assign(4, 0);
    Put32(out.data(), count);
    out.insert(out.end(), records.begin(), records.end());
    return true;
}
