#pragma once
// Record tables: ".bin" files of bare fixed-size little-endian records, no header, count or checksum.
// CRecordTable reads a table in one piece and keeps its records where they lie in that block, in
// file order; a schema derived from it fixes the record size, the file name and the columns. The per-service variant files and the
// translators' redirect are chosen here.
#include "tables/TableFile.h"
#include "tables/TableLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TableRow = std::vector<std::string>;

// A block of table bytes. One of 32 MB or more is mapped on its own in 2 MB pages where the system
// offers them: in 4 KB pages its first touch was a fault a page at every load, many times the read.
struct TableBlockFree {
    size_t mapped = 0;  // the mapping's length; 0 for a block from new[]
    void operator()(uint8_t* block) const;
};
using TableBlock = std::unique_ptr<uint8_t[], TableBlockFree>;
// A block of size bytes (not cleared); null when there is no memory for it.
TableBlock NewTableBlock(size_t size);

class CRecordTable {
public:
    explicit CRecordTable(int recordSize);
    virtual ~CRecordTable();
    CRecordTable(const CRecordTable&) = delete;
    CRecordTable& operator=(const CRecordTable&) = delete;

    // Appends the cells of record index to row; nothing for a missing record.
    virtual void WriteRecordRow(int index, TableRow& row) const;
    virtual void WriteColumnNames(TableRow& row) const;
    // The table's file name in lower case; "unknown" for the base.
    virtual const char* GetFileName() const;

    // Frees every record; the table can be loaded again.
    virtual void Clear();

    // Appends up to count records read from the file's position (-1: to the end, at most
    // 10,000,000). 1 on success; 0 when the file was already at its end or ended inside a record
    // (the complete records before it stay).
    int ReadRecords(CTableFile& file, int count);
    // Opens path (after the translators' redirect) and reads count records. 0 when it does not open.
    int Load(const char* path, int count);

    // The load entry points of the data managers; each answers 1 or 0.
    int LoadFile(const char* path);                 // ".bin" only, whole file, redirect
    int LoadServiceFile(const char* path);          // the service's variant name, then as LoadFile
    int LoadServiceFileByRecord(const char* path);  // variant name, record by record, no redirect
    int LoadFileByRecord(const char* path);         // record by record, no redirect
    int LoadExistingFile(const char* path);         // as LoadFile once the plain path is readable

    static void AppendIntCell(TableRow& row, int value);
    static void AppendInt64Cell(TableRow& row, int64_t value);
    static void AppendFloatCell(TableRow& row, float value);
    static void AppendTextCell(TableRow& row, const char* text);

    int GetRecordSize() const { return m_recordSize; }
    int GetRecordCount() const { return int(m_records.size()); }
    // Record index, or null when there is none.
    const uint8_t* GetRecord(int index) const {
        return index >= 0 && size_t(index) < m_records.size() ? m_records[size_t(index)] : nullptr;
    }

protected:
    int ReadByRecordFrom(const std::string& path);
    // A read's result, with a file cut inside a record or holding no record named (ReportFileProblem).
    int ReportRead(int result, size_t recordsBefore, const std::string& path) const;
    // Reads the rest of the file into one block the table keeps; null when nothing came.
    const uint8_t* ReadRest(CTableFile& file, size_t& size);

    int m_recordSize;
    // The blocks read so far; the records point into them.
    std::vector<TableBlock> m_blocks;
    std::vector<const uint8_t*> m_records;
};

// A schema whose columns come from a layout description: it reads, renders and names its records
// from that one description.
class CSchemaTable : public CRecordTable {
public:
    explicit CSchemaTable(const TableLayout& layout);
    void WriteRecordRow(int index, TableRow& row) const override;
    void WriteColumnNames(TableRow& row) const override;
    const char* GetFileName() const override { return m_layout.fileName.c_str(); }
    const TableLayout& Layout() const { return m_layout; }

    // Field i (column order) of record index.
    int64_t GetInt(int index, int field) const { return ReadFieldInt(GetRecord(index), m_layout.fields[size_t(field)]); }
    // The named column of record index (looked up by name on every call).
    int64_t GetInt(int index, std::string_view column) const { return GetInt(index, m_layout.FieldIndex(column)); }
    float GetFloat(int index, int field) const {
        return ReadFieldFloat(GetRecord(index), m_layout.fields[size_t(field)]);
    }
    std::string_view GetText(int index, int field) const {
        return ReadFieldText(GetRecord(index), m_layout.fields[size_t(field)]);
    }

private:
    const TableLayout& m_layout;
};

// The schema of "Player.bin": after each record a 4-byte count and that many 120-byte animation
// sub-records. The sub-record lists run parallel to the records.
class CPlayerRecordTable : public CSchemaTable {
public:
    static constexpr int kRecordSize = 732;
    static constexpr int kSubRecordSize = 120;
    // recordLayout describes the 732-byte record.
    explicit CPlayerRecordTable(const TableLayout& recordLayout);
    ~CPlayerRecordTable() override;
    void Clear() override;

    // Reads record, count, sub-records, repeated; no redirect, no variant. An entry cut short is
    // dropped whole, so both lists stay the same length; the result is then 0.
    int LoadWithSubRecords(const char* path);

    int GetSubRecordCount(int index) const;
    const uint8_t* GetSubRecord(int index, int sub) const;

private:
    std::vector<std::vector<const uint8_t*>> m_subRecords;
};

// The layout of a Player.bin animation sub-record.
const TableLayout& PlayerSubRecordLayout();

// Service variants. The index (0 to 13) is the service type of the chosen server.
void SetServiceIndex(int index);
int GetServiceIndex();
bool IsServiceVariantTable(const char* path);
// The variant name of path when it has one; empty otherwise.
std::string MakeServiceVariantTableName(const char* path);
// True when the text from the last "." of path is ".bin" in any case.
bool HasBinExtension(const char* path);
