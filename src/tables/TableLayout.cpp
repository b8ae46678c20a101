/*
 * Describes fixed-size binary records as data and converts their fields. LayoutBuilder collects
 * the fields, ValidateLayout checks the result, and the read and write functions then work on a
 * raw record and one field description. Those functions do not compare offsets with the record
 * size, so they depend on a layout that would pass validation and a buffer of at least recordSize
 * bytes. Numbers are stored with the low byte first.
 */
#include "tables/TableLayout.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>

int TableLayout::FieldIndex(std::string_view name) const {
    // The hash only picks a slot that remembers where a name was last found. Two names may share a
    // slot and overwrite each other's hint, which costs a scan but never gives a wrong column.
    uint32_t key = 2166136261u;  // FNV-1a: column names are short
    for (const char c : name) key = (key ^ uint8_t(c)) * 16777619u;
    std::atomic<int32_t>& hint = m_hints.slots[key % FieldHints::kSlots];
    const int32_t guess = hint.load(std::memory_order_relaxed);
    // The hint is checked against the real name before use, so an outdated value does no harm and
    // relaxed ordering is enough.
    if (guess >= 0 && size_t(guess) < fields.size() && fields[size_t(guess)].name == name) return guess;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name) {
            hint.store(int32_t(i), std::memory_order_relaxed);
            return int(i);
        }
    return -1;
}

uint32_t FieldTypeWidth(FieldType type) {
    switch (type) {
        case FieldType::Int8:
        case FieldType::UInt8: return 1;
        case FieldType::Int16:
        case FieldType::UInt16: return 2;
        case FieldType::Int32:
        case FieldType::UInt32:
        case FieldType::Float: return 4;
        case FieldType::Int64: return 8;
        // Text has no width of its own; it must come from the field description.
        case FieldType::Text: return 0;
    }
    return 0;
}

LayoutBuilder::LayoutBuilder(std::string fileName, uint32_t recordSize) {
    m_layout.fileName = std::move(fileName);
    m_layout.recordSize = recordSize;
}

LayoutBuilder& LayoutBuilder::Field(std::string name, FieldType type, uint32_t offset, uint32_t width) {
    // A width passed for a number is ignored, so it cannot disagree with the type.
    if (type != FieldType::Text) width = FieldTypeWidth(type);
    m_layout.fields.push_back(FieldDesc{std::move(name), type, offset, width});
    return *this;
}

LayoutBuilder& LayoutBuilder::NoColumn(FieldType type, uint32_t offset, uint32_t width) {
    // The offset makes the name unique: a gap at offset 12 is called "@12". It stays in the field
    // list, so it is validated and counts in field indexes.
    Field("@" + std::to_string(offset), type, offset, width);
    m_layout.fields.back().column = false;
    return *this;
}

LayoutBuilder& LayoutBuilder::Array(const std::string& pattern, FieldType type, uint32_t offset, int count,
                                    int firstIndex, uint32_t textWidth) {
    // Elements lie back to back: pattern "Stat%d", Int32, offset 16, count 3 and first index 1
    // give Stat1 at 16, Stat2 at 20 and Stat3 at 24. Without "%d" the number is added at the end.
    uint32_t width = type == FieldType::Text ? textWidth : FieldTypeWidth(type);
    size_t mark = pattern.find("%d");
    for (int k = 0; k < count; ++k) {
        std::string index = std::to_string(firstIndex + k);
        std::string name = mark == std::string::npos ? pattern + index
                                                     : pattern.substr(0, mark) + index + pattern.substr(mark + 2);
        Field(std::move(name), type, offset + uint32_t(k) * width, width);
    }
    return *this;
}

bool ValidateLayout(const TableLayout& layout, std::string* err) {
    auto fail = [&](const std::string& what) {
        if (err) *err = layout.fileName + ": " + what;
        return false;
    };
    if (layout.recordSize == 0) return fail("record size 0");
    uint32_t maxAlign = 1;
    std::set<std::string> names;
    for (const FieldDesc& f : layout.fields) {
        if (f.width == 0) return fail(f.name + " has width 0");
        // Added in 64 bits, because a large 32-bit offset plus the width could wrap round and
        // pass.
        if (uint64_t(f.offset) + f.width > layout.recordSize) return fail(f.name + " lies past the record");
        if (!names.insert(f.name).second) return fail(f.name + " named twice");
        // A number must start at a multiple of its own width, while text may start anywhere.
        // Packed layouts skip this check.
        uint32_t align = f.type == FieldType::Text ? 1 : f.width;
        if (!layout.packed && f.offset % align != 0) return fail(f.name + " is not aligned");
        if (align > maxAlign) maxAlign = align;
    }
    // In an array of records, each one must start aligned too: a 10-byte record with an Int32
    // fails, as 10 % 4 is 2.
    if (!layout.packed && layout.recordSize % maxAlign != 0) return fail("record size is not a multiple of its alignment");
    return true;
}

int64_t ReadFieldInt(const uint8_t* r, const FieldDesc& f) {
    const uint8_t* p = r + f.offset;
    switch (f.type) {
        case FieldType::Int8: return int8_t(p[0]);
        case FieldType::UInt8: return p[0];
        // Joined as unsigned, then made signed: bytes FE FF give 65534, which becomes -2.
        case FieldType::Int16: return int16_t(uint16_t(p[0] | p[1] << 8));
        case FieldType::UInt16: return uint16_t(p[0] | p[1] << 8);
        case FieldType::Int32: return LoadLEI32(p);
        case FieldType::UInt32: return LoadLE32(p);
        case FieldType::Int64: return int64_t(uint64_t(LoadLE32(p)) | uint64_t(LoadLE32(p + 4)) << 32);
        // The fraction is cut off toward zero, so 2.9 reads as 2.
        case FieldType::Float: return int64_t(ReadFieldFloat(r, f));
        case FieldType::Text: return 0;
    }
    return 0;
}

float ReadFieldFloat(const uint8_t* r, const FieldDesc& f) {
    if (f.type != FieldType::Float) return float(ReadFieldInt(r, f));
    uint32_t bits = LoadLE32(r + f.offset);
    float v;
    // Copying the bits keeps the float exact and avoids reading an integer through a float
    // pointer.
    std::memcpy(&v, &bits, 4);
    return v;
}

std::string_view ReadFieldText(const uint8_t* r, const FieldDesc& f) {
    const char* p = reinterpret_cast<const char*>(r + f.offset);
    const void* nul = std::memchr(p, 0, f.width);
    // Text that fills the whole field has no terminating zero, so the width ends it. The view
    // points into the record and is valid only as long as that buffer.
    return std::string_view(p, nul ? size_t(static_cast<const char*>(nul) - p) : f.width);
}

std::string FormatField(const uint8_t* r, const FieldDesc& f) {
    // Large enough for "%f" of the biggest float, which has 39 digits before the point.
    char buf[128];
    switch (f.type) {
        case FieldType::Text: return std::string(ReadFieldText(r, f));
        case FieldType::Float: std::snprintf(buf, sizeof buf, "%f", double(ReadFieldFloat(r, f))); break;
        case FieldType::Int64: std::snprintf(buf, sizeof buf, "%" PRId64, ReadFieldInt(r, f)); break;
        default: std::snprintf(buf, sizeof buf, "%" PRId64, ReadFieldInt(r, f)); break;
    }
    return buf;
}

void WriteFieldInt(uint8_t* r, const FieldDesc& f, int64_t value) {
    // The int and float writers hand over to each other by field type. Text stops in the int
    // writer, so the two cannot call each other endlessly.
    if (f.type == FieldType::Float) return WriteFieldFloat(r, f, float(value));
    if (f.type == FieldType::Text) return;
    uint64_t v = uint64_t(value);
    // Only the low bytes are kept: 300 in a one-byte field is stored as 44. WriteFieldFromCell
    // checks the range before it comes here.
    for (uint32_t i = 0; i < f.width; ++i) r[f.offset + i] = uint8_t(v >> (8 * i));
}

void WriteFieldFloat(uint8_t* r, const FieldDesc& f, float value) {
    if (f.type != FieldType::Float) return WriteFieldInt(r, f, int64_t(value));
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    StoreLE32(r + f.offset, bits);
}

void WriteFieldText(uint8_t* r, const FieldDesc& f, std::string_view text) {
    if (f.type != FieldType::Text || f.width == 0) return;
    size_t n = text.size() < f.width ? text.size() : f.width;
    // The whole field is cleared first, so no tail of a longer old text remains after a shorter
    // one.
    std::memset(r + f.offset, 0, f.width);
    std::memcpy(r + f.offset, text.data(), n);
}

bool WriteFieldFromCell(uint8_t* r, const FieldDesc& f, std::string_view cell) {
    if (f.type == FieldType::Text) {
        // Refused instead of cut, since a text that is too long or holds a zero byte would not
        // read back the same.
        if (cell.size() > f.width || cell.find('\0') != std::string_view::npos) return false;
        WriteFieldText(r, f, cell);
        return true;
    }
    const char* b = cell.data();
    const char* e = b + cell.size();
    // from_chars accepts no leading plus sign, so it is skipped here.
    if (b != e && *b == '+') ++b;
    if (f.type == FieldType::Float) {
        float v = 0;
        auto res = std::from_chars(b, e, v);
        // The whole cell must be used up, so "1.5x" and an empty cell are refused and the record
        // stays unchanged.
        if (res.ec != std::errc() || res.ptr != e) return false;
        WriteFieldFloat(r, f, v);
        return true;
    }
    int64_t v = 0;
    // Type words read best in hexadecimal ("0x410009": kind 65, sub-type 9).
    if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        uint64_t u = 0;
        auto hex = std::from_chars(b + 2, e, u, 16);
        if (hex.ec != std::errc() || hex.ptr != e) return false;
        // Hexadecimal gives the raw bits, so "0xFF" fits a one-byte field and reads back as -1 if
        // that field is signed, while "0x100" is refused. Width 8 is left out because a shift by
        // 64 bits is undefined.
        if (f.width < 8 && u >> (f.width * 8) != 0) return false;
        WriteFieldInt(r, f, int64_t(u));
        return true;
    }
    auto res = std::from_chars(b, e, v);
    if (res.ec == std::errc::result_out_of_range && f.type == FieldType::Int64 && *b != '-') {
        // The upper half of the unsigned range: the same eight bytes as a negative number.
        uint64_t u = 0;
        // 18446744073709551615 is stored as the bytes of -1. A number too large even for this
        // fails the check below.
        res = std::from_chars(b, e, u);
        v = int64_t(u);
    }
    if (res.ec != std::errc() || res.ptr != e) return false;
    if (f.width < 8) {
        const int bits = int(f.width) * 8;
        // The range covers signed and unsigned fields alike: one byte takes -128 to 255, so 200 in
        // an Int8 field is accepted and reads back as -56.
        if (v < -(int64_t(1) << (bits - 1)) || v > (int64_t(1) << bits) - 1) return false;
    }
    WriteFieldInt(r, f, v);
    return true;
}
