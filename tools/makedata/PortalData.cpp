/*
 * Turns each portal line into a fixed 76-byte record in a side buffer, then writes the
 * little-endian record count and the records to out. The count is known only after the last line,
 * hence the side buffer. The first malformed line ends the call with its number in err.
 */
#include "PortalData.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace {
constexpr size_t kNameField = 64;
}

bool MakePortalFile(const std::string& text, std::vector<uint8_t>& out, std::string& err) {
    std::vector<uint8_t> records;
    uint32_t count = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto put32 = [&records](uint32_t w) {
        for (int i = 0; i < 4; ++i) records.push_back(uint8_t(w >> (8 * i)));
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        std::string name, extra;
        float xyz[3];
        // Reading a fifth word has to fail; one more word on the line makes it malformed.
        if (!(fields >> name >> xyz[0] >> xyz[1] >> xyz[2]) || (fields >> extra)) {
            err = "line " + std::to_string(number) + ": a portal is a name and three numbers";
            return false;
        }
        // A 63-character name leaves one zero byte in its 64-byte field, 64 characters would leave
        // none.
        if (name.size() >= kNameField) {
            err = "line " + std::to_string(number) + ": the name is longer than 63 characters";
            return false;
        }
        if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
            err = "line " + std::to_string(number) + ": not a finite number";
            return false;
        }
        const size_t at = records.size();
        records.resize(at + kNameField, 0);
        std::memcpy(records.data() + at, name.data(), name.size());
        for (float f : xyz) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put32(bits);
        }
        ++count;
    }
    // Reached only when every line passed, so a failed call leaves out as it was.
    out.clear();
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(count >> (8 * i)));
    out.insert(out.end(), records.begin(), records.end());
    return true;
}
