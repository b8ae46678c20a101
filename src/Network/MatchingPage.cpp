/*
 * Decodes a matching list answer of any length into a MatchingPage, keeping whatever arrived whole
 * and leaving the rest at its defaults.
 */
#include "Network/MatchingPage.h"

#include "utility/LittleEndian.h"

namespace {

// A zero-ended text in a fixed field.
std::string MatchingField(const uint8_t* at, size_t width) {
    size_t n = 0;
    while (n < width && at[n]) ++n;
    return std::string(reinterpret_cast<const char*>(at), n);
}

}  // namespace

MatchingPage MatchingPage::Read(const uint8_t* body, size_t size) {
    MatchingPage out;
    if (!body || size < 1) return out;
    out.result = body[0];
    // A body shorter than the header still yields its result byte.
    if (size < kHeader) return out;
    out.category = body[1];
    out.page = le::U16(body + 2);
    out.pageCount = le::U16(body + 4);
    // Division drops a partly received entry: 300 bytes give (300 - 8) / 72 = 4, so a sent count
    // of 10 becomes 4.
    const size_t whole = (size - kHeader) / kEntrySize;
    size_t count = le::U16(body + 6);
    if (count > size_t(kMaxEntries)) count = kMaxEntries;
    if (count > whole) count = whole;
    out.entryCount = uint16_t(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* at = body + kHeader + i * kEntrySize;
        MatchingEntry& e = out.entries[i];
        e.characterId = le::U32(at);
        e.name = MatchingField(at + 4, 21);
        e.jobCode = le::U32(at + 25);
        e.level = int16_t(le::U16(at + 29));
        e.text = MatchingField(at + 31, 41);
    }
    return out;
}
