#pragma once
// What a run has already applied: SXMLFILE records of 196 bytes, no header, so that an
// interrupted run skips them the next time.
#include <string>
#include <vector>

struct SXMLFILE;

class MCTransferLog {
public:
    MCTransferLog();
    ~MCTransferLog();

    // Remembers path and reads every whole record (a missing file: none, true).
    bool Load(const std::string& path);
    // All 196 bytes equal a loaded record.
    bool Contains(const SXMLFILE& record) const;
    // Writes one record at the end of the file (created when missing); the loaded records stay.
    bool Append(const SXMLFILE& record);
    // Deletes the file.
    void Remove();
    size_t Count() const;

private:
    std::string m_path;
    std::vector<SXMLFILE> m_records;
};
