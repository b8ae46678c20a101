/*
 * Builds the two binary siege castle files, placements and statuses, from readable text. Both
 * makers take their numbered data lines from the same splitter, check integer fields with the same
 * range-checked parser and append little-endian values to a byte writer. The bytes move to out
 * only after the last line has passed, so a failure leaves out unchanged and names the line in
 * err.
 */
#include "SiegeCastleData.h"

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace {

constexpr size_t kTextField = 50;

struct Writer {
    std::vector<uint8_t> bytes;
    void U32(uint32_t w) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
    }
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    // The caller must have checked that t is shorter than the 50-byte field: the copy takes all of
    // t, however long it is.
    void Text(const std::string& t) {
        const size_t at = bytes.size();
        bytes.resize(at + kTextField, 0);
        std::memcpy(bytes.data() + at, t.data(), t.size());
    }
};

// The lines that hold data, each with its number.
std::vector<std::pair<int, std::string>> DataLines(const std::string& text) {
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#') lines.emplace_back(number, line);
    }
    return lines;
}

// Base 0 lets the prefix choose the base: "0x10" gives 16 and "010" gives 8. An empty field,
// trailing characters or a value outside low to high give false and leave out untouched; the
// exceptions of stoll end here.
bool ParseInt(const std::string& field, int64_t low, int64_t high, int64_t& out) {
    try {
        size_t used = 0;
        const long long v = std::stoll(field, &used, 0);
        if (used != field.size() || v < low || v > high) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& err, int number, const std::string& what) {
    err = "line " + std::to_string(number) + ": " + what;
    return false;
}

}  // namespace

bool MakeSiegePlacementFile(const std::string& text, std::vector<uint8_t>& out, std::string& err) {
    Writer w;
    const auto lines = DataLines(text);
    // The count can go first because each line either yields one 44-byte record or fails the whole
    // call.
    w.U32(uint32_t(lines.size()));
    for (const auto& [number, line] : lines) {
        std::istringstream fields(line);
        std::string typeText, offsetText, extra;
        float values[9];
        fields >> typeText;
        for (float& v : values) fields >> v;
        fields >> offsetText;
        int64_t typeWord = 0, offset = 0;
        // A stream that failed once stays failed, so this single test covers all eleven reads
        // above.
        if (!fields || (fields >> extra) || !ParseInt(typeText, 0, UINT32_MAX, typeWord) ||
            !ParseInt(offsetText, INT32_MIN, INT32_MAX, offset))
            return Fail(err, number, "a placement is a type word, nine numbers and a height offset");
        for (float v : values)
            if (!std::isfinite(v)) return Fail(err, number, "not a finite number");
        w.U32(uint32_t(typeWord));
        for (float v : values) w.F32(v);
        w.U32(uint32_t(int32_t(offset)));
    }
    out = std::move(w.bytes);
    return true;
}

bool MakeSiegeStatusFile(const std::string& text, std::vector<uint8_t>& out, std::string& err) {
    struct Entry {
        int32_t status, value;
        std::string texts[4];  // D, A, B, C
    };
    std::vector<std::pair<uint32_t, std::vector<Entry>>> groups;
    for (const auto& [number, line] : DataLines(text)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        // Missing cells at the end are filled in below: a line with only the three numbers gets
        // four empty texts.
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        while (fields.size() < 7) fields.emplace_back();
        int64_t typeWord = 0, status = 0, value = 0;
        if (fields.size() != 7 || !ParseInt(fields[0], 0, UINT32_MAX, typeWord) ||
            !ParseInt(fields[1], INT32_MIN, INT32_MAX, status) || !ParseInt(fields[2], INT32_MIN, INT32_MAX, value))
            return Fail(err, number, "a status is a type word, status and value, then four texts, tab-separated");
        Entry entry{int32_t(status), int32_t(value), {fields[3], fields[4], fields[5], fields[6]}};
        for (const std::string& t : entry.texts)
            if (t.size() >= kTextField) return Fail(err, number, "a text is longer than 49 characters");
        // Only neighbouring lines share a group: the type words 5, 5, 7, 5 give three groups with
        // two, one and one entries.
        if (groups.empty() || groups.back().first != uint32_t(typeWord)) groups.emplace_back(uint32_t(typeWord), std::vector<Entry>{});
        groups.back().second.push_back(entry);
    }
    Writer w;
    w.U32(uint32_t(groups.size()));
    for (const auto& [typeWord, entries] : groups) {
        w.U32(typeWord);
        w.U32(uint32_t(entries.size()));
        for (const Entry& e : entries) {
            w.U32(uint32_t(e.status));
            w.U32(uint32_t(e.value));
            for (const std::string& t : e.texts) w.Text(t);
        }
    }
    out = std::move(w.bytes);
    return true;
}
