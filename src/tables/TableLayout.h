#pragma once
// Record layouts of the table files, described once as data: each field's column name, type,
// offset and width. The same description reads a record, renders it as text cells and writes it
// (the data tools and the tests build table files from it).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class FieldType : uint8_t { Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, Float, Text };

struct FieldDesc {
    std::string name;  // column name
    FieldType type;
    uint32_t offset;   // bytes from the start of the record
    uint32_t width;    // bytes; for texts the whole field (a text may fill it without a terminator)
    bool column = true;  // false: read and written with the record but no cell of the text row
};

// Fields are kept in column order: the cells of a rendered row are the fields that have a column,
// in this order. A field without a column is named "@<offset>" so the text tools can still fill it.
// Where a column name was last found, by its hash: loaders ask a table's columns by
// name for every record, and a remembered place costs one comparison instead of a walk over every
// name. Only ever a guess (checked before use), so threads sharing a layout may overwrite it freely;
// a copied layout starts with none.
struct FieldHints {
    static constexpr size_t kSlots = 32;
    FieldHints() {
        for (std::atomic<int32_t>& s : slots) s.store(-1, std::memory_order_relaxed);
    }
    FieldHints(const FieldHints&) : FieldHints() {}
    FieldHints& operator=(const FieldHints&) { return *this; }
    mutable std::atomic<int32_t> slots[kSlots];
};

struct TableLayout {
    std::string fileName;  // as the schema reports it, e.g. "text.bin"
    uint32_t recordSize = 0;
    std::vector<FieldDesc> fields;
    bool packed = false;   // no natural alignment (one table is written so)

    // Index of the field with that column name, -1 when none.
    int FieldIndex(std::string_view name) const;

private:
    FieldHints m_hints;
};

// Builds a layout field by field in column order.
class LayoutBuilder {
public:
    LayoutBuilder(std::string fileName, uint32_t recordSize);
    LayoutBuilder& Field(std::string name, FieldType type, uint32_t offset, uint32_t width = 0);
    LayoutBuilder& Int8(std::string name, uint32_t offset) { return Field(std::move(name), FieldType::Int8, offset); }
    LayoutBuilder& UInt8(std::string name, uint32_t offset) { return Field(std::move(name), FieldType::UInt8, offset); }
    LayoutBuilder& Int16(std::string name, uint32_t offset) { return Field(std::move(name), FieldType::Int16, offset); }
    LayoutBuilder& UInt16(std::string name, uint32_t offset) { return Field(std::move(name), FieldType::UInt16, offset); }
    LayoutBuilder& Int32(std::string name, uint32_t offset) { return Field(std::move(name), FieldType::Int32, offset); }
    LayoutBuilder& UInt32(std::string name, uint32_t offset) { return Field(std::move(name), FieldType::UInt32, offset); }
    LayoutBuilder& Int64(std::string name, uint32_t offset) { return Field(std::move(name), FieldType::Int64, offset); }
    LayoutBuilder& Float(std::string name, uint32_t offset) { return Field(std::move(name), FieldType::Float, offset); }
    LayoutBuilder& Text(std::string name, uint32_t offset, uint32_t width) {
        return Field(std::move(name), FieldType::Text, offset, width);
    }
    // A field the record holds that has no column of the text row (named "@<offset>").
    LayoutBuilder& NoColumn(FieldType type, uint32_t offset, uint32_t width = 0);
    // count consecutive entries of one type from offset; the name pattern's "%d" (or, without one,
    // the end of the name) takes firstIndex + k.
    LayoutBuilder& Array(const std::string& pattern, FieldType type, uint32_t offset, int count, int firstIndex = 0,
                         uint32_t textWidth = 0);
    LayoutBuilder& Packed() {
        m_layout.packed = true;
        return *this;
    }
    TableLayout Build() const { return m_layout; }

private:
    TableLayout m_layout;
};

// Width in bytes of a non-text field type.
uint32_t FieldTypeWidth(FieldType type);
// Checks that every field lies inside the record, is aligned (unless the layout is packed), has a
// unique name, and that the record size is a multiple of the largest alignment. err says what is wrong.
bool ValidateLayout(const TableLayout& layout, std::string* err);

// Reading one field of a record (the record is recordSize bytes).
int64_t ReadFieldInt(const uint8_t* record, const FieldDesc& field);   // integer types, widened by signedness
float ReadFieldFloat(const uint8_t* record, const FieldDesc& field);
// A text up to its terminator, never past its width.
std::string_view ReadFieldText(const uint8_t* record, const FieldDesc& field);
// The field as its text cell: "%d" for integers, "%I64d"-style for 64-bit, "%f" for reals, texts as stored.
std::string FormatField(const uint8_t* record, const FieldDesc& field);

// Writing one field. Integers are truncated to the field width; a text of the field's whole width is
// stored without a terminator, a longer one is cut to the width.
void WriteFieldInt(uint8_t* record, const FieldDesc& field, int64_t value);
void WriteFieldFloat(uint8_t* record, const FieldDesc& field, float value);
void WriteFieldText(uint8_t* record, const FieldDesc& field, std::string_view text);
// Parses a text cell into the field (the inverse of FormatField); false for a number that does not
// parse or that the field's bytes cannot hold, or a text longer than the field. An N-bit integer
// field takes -2^(N-1) to 2^N - 1 (its bytes read either way), so 4294967295 fills an int32 with ones.
bool WriteFieldFromCell(uint8_t* record, const FieldDesc& field, std::string_view cell);

// Little-endian helpers.
inline uint32_t LoadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t LoadLEI32(const uint8_t* p) { return int32_t(LoadLE32(p)); }
inline void StoreLE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
