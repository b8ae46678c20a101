/*
 * Produces table and grid files as byte strings and writes them below a test's data root.
 * RecordFileBuilder appends zeroed records to one buffer and finds each field through the table's
 * layout, so a test names columns instead of offsets. The setters act on the newest record, so Add
 * or AddKnown comes first and AppendRaw last. RegionGrid goes further: it writes its tile files,
 * then creates the region manager over them.
 */
#include "support/TableKit.h"

#include "support/LeBytes.h"

#include "tables/RegionMgr.h"

#include <map>

#include "tables/RuleTableSchemas.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace kit {

RecordFileBuilder& RecordFileBuilder::Add() {
    m_bytes.append(m_layout.recordSize, '\0');
    return *this;
}

const FieldDesc& RecordFileBuilder::Column(const std::string& column) const {
    int index = m_layout.FieldIndex(column);
    // A misspelt column stops the test here instead of leaving a field silently zero.
    if (index < 0) throw std::invalid_argument(m_layout.fileName + " has no column " + column);
    return m_layout.fields[size_t(index)];
}

uint8_t* RecordFileBuilder::Last() {
    if (m_bytes.size() < m_layout.recordSize) throw std::logic_error("no record: call Add first");
    // The record is found by counting back from the end: two 10-byte records put it at offset 10,
    // but a 3-byte raw tail would shift it to 13. The pointer holds only until the buffer next
    // grows.
    return reinterpret_cast<uint8_t*>(&m_bytes[m_bytes.size() - m_layout.recordSize]);
}

RecordFileBuilder& RecordFileBuilder::Set(const std::string& column, int64_t value) {
    WriteFieldInt(Last(), Column(column), value);
    return *this;
}

RecordFileBuilder& RecordFileBuilder::SetFloat(const std::string& column, float value) {
    WriteFieldFloat(Last(), Column(column), value);
    return *this;
}

RecordFileBuilder& RecordFileBuilder::Set(const std::string& column, const std::string& text) {
    WriteFieldText(Last(), Column(column), text);
    return *this;
}

RecordFileBuilder& RecordFileBuilder::AddKnown(int seed) {
    Add();
    for (size_t i = 0; i < m_layout.fields.size(); ++i)
        if (!WriteFieldFromCell(Last(), m_layout.fields[i], KnownCell(m_layout, i, seed)))
            throw std::logic_error(m_layout.fileName + ": known value does not fit " + m_layout.fields[i].name);
    return *this;
}

std::string KnownCell(const TableLayout& layout, size_t field, int seed) {
    const FieldDesc& f = layout.fields.at(field);
    // Counting from 1 keeps the first field's value from being zero, which would look the same as
    // a field nobody wrote.
    const int64_t n = int64_t(field) + 1;
    const bool high = seed % 2 != 0;
    switch (f.type) {
        case FieldType::Int8: return std::to_string(high ? -n % 128 : n % 128);
        case FieldType::UInt8: return std::to_string(high ? 255 - n % 128 : n % 128);
        case FieldType::Int16: return std::to_string(high ? -(n * 97 % 32768) : n * 97 % 32768);
        case FieldType::UInt16: return std::to_string(high ? 65535 - n : n * 97 % 32768);
        case FieldType::Int32: return std::to_string(high ? -(n * 100003 + seed) : n * 100003 + seed);
        case FieldType::UInt32: return std::to_string(high ? 4294967295 - n : n * 100003 + seed);
        // The signs are swapped here: odd seeds give 5000000000 + n, which a 32-bit read would
        // cut, and even seeds give the negative value.
        case FieldType::Int64: return std::to_string(high ? 5000000000 + n : -(n * 1000003));
        case FieldType::Float: {
            char buf[32];
            // Quarters and halves are exact in binary, so the printed text loses nothing.
            std::snprintf(buf, sizeof buf, "%f", double(n) + (high ? 0.25 : 0.5));
            return buf;
        }
        case FieldType::Text: {
            std::string text = "s" + std::to_string(seed) + "f" + std::to_string(field);
            // Padding stops one short of the width to leave room for a terminator: "s1f3" in a
            // width of 10 gains five letters and becomes 9 long. The test keeps the count from
            // going below zero.
            if (high) text.append(f.width > text.size() + 1 ? f.width - 1 - text.size() : 0, 'x');
            return text.substr(0, f.width - 1);
        }
    }
    return {};
}

RecordFileBuilder& RecordFileBuilder::AppendRaw(const std::string& bytes) {
    m_bytes += bytes;
    return *this;
}

std::string RecordFileBuilder::Bytes() const { return m_bytes; }

std::string RecordFileBuilder::WriteTo(const TempDataRoot& root, const std::string& relative) const {
    return root.WriteFile(relative, m_bytes);
}

namespace {
void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}
void PutMagic(std::string& s, const std::string& magic) {
    std::memcpy(&s[0], magic.data(), magic.size() < 4 ? magic.size() : 4);
}
}  // namespace

std::string MakeNrdFile(const std::vector<GridCell>& cells, const NrdHeader& header) {
    // The size is fixed at 1048600 bytes whatever the header claims, so a test can give a header
    // that disagrees with the contents.
    std::string s(24 + 64 * 16384, '\0');
    PutMagic(s, header.magic);
    Put32(s, 4, uint32_t(header.version));
    Put32(s, 8, uint32_t(header.width));
    Put32(s, 12, uint32_t(header.height));
    Put32(s, 16, uint32_t(header.across));
    Put32(s, 20, uint32_t(header.down));
    for (const GridCell& c : cells) {
        size_t sx = size_t(c.cx / 64), sz = size_t(c.cz / 64);
        // Sectors of 64 x 64 cells are stored x first, but cells inside a sector run row by row
        // along z. Cell (70, 130) is in sector (1, 2) at inner index 134, thus at byte 164400.
        // Both coordinates must lie in 0 to 511.
        size_t inner = size_t(c.cz % 64) * 64 + size_t(c.cx % 64);
        Put32(s, 24 + (sx * 8 + sz) * 16384 + inner * 4, c.value);
    }
    return s;
}

RegionGrid::RegionGrid(const TempDataRoot& root, const std::vector<Place>& places) {
    std::map<std::pair<int, int>, std::vector<GridCell>> tiles;
    // Grouping by tile puts places that share one into a single file: kRoom125 and kWarRoom both
    // go into "4-0.rdf".
    for (const Place& p : places) tiles[{p.tx, p.tz}].push_back({p.cx, p.cz, RegionRoomCell(p.region, p.room)});
    for (const auto& [tile, cells] : tiles)
        root.WriteFile("world/region/" + std::to_string(tile.first) + "-" + std::to_string(tile.second) + ".rdf",
                       MakeRdfFile(cells));
    CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
}

// The call names no particular manager, so keep one RegionGrid alive at a time.
RegionGrid::~RegionGrid() { DestroyRegionMgr(); }

void WriteServiceVariantPair(const TempDataRoot& root, const TableLayout& layout, const std::string& name,
                             const std::string& suffix, int plainRecords, int variantRecords) {
    RecordFileBuilder plain(layout), variant(layout);
    // The layout needs a "Type" column, or Set throws; a count of zero writes a file with no
    // records.
    for (int i = 1; i <= plainRecords; ++i) plain.Add().Set("Type", i);
    for (int i = 1; i <= variantRecords; ++i) variant.Add().Set("Type", i);
    plain.WriteTo(root, "data/" + name + ".bin");
    variant.WriteTo(root, "data/" + name + suffix + ".bin");
}

void WriteStartupCraftTables(const TempDataRoot& root) {
    const std::pair<const char*, const TableLayout& (*)()> tables[] = {
        {"ConverstionOptionInfo.bin", ConversionOptionTableLayout}, {"DecompositionInfo.bin", DecompositionInfoTableLayout},
        {"itemrecipeinfo.bin", ItemRecipeInfoTableLayout},          {"CollectGrade.bin", CollectGradeTableLayout},
        {"CraftAction.bin", CraftActionTableLayout}};
    for (const auto& [fileName, layout] : tables) RecordFileBuilder(layout()).Add().WriteTo(root, std::string("data/") + fileName);
}

std::string PortalTableBytes(const std::vector<PortalTableRow>& rows) {
    LeBytes b;
    for (const PortalTableRow& r : rows) {
        // The first two texts both receive the reserved value.
        b.U32(r.type).Text(r.reserved, 50).Text(r.reserved, 50).Text(r.koreanName, 50);
        b.U8(r.neutral).U8(r.start).U8(r.saveBind).U8(r.showTotal).Zeros(2).I32(r.races);
    }
    return b;
}

}  // namespace kit
