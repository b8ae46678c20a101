/*
 * Holds the log's path and the records read by Load; Append writes to the file alone, so Contains
 * and Count answer for the state at the last Load.
 */
#include "Launcher/Patch/MCTransferLog.h"

#include "Launcher/Common/Standard/MCFile.h"
#include "Launcher/Patch/PatchFormats.h"

MCTransferLog::MCTransferLog() = default;
MCTransferLog::~MCTransferLog() = default;

bool MCTransferLog::Load(const std::string& path) {
    m_path = path;
    return patchfmt::ReadTransferLog(path, m_records);
}

bool MCTransferLog::Contains(const SXMLFILE& record) const { return patchfmt::TransferLogHas(m_records, record); }

bool MCTransferLog::Append(const SXMLFILE& record) {
    // Fails until Load has set a path.
    return !m_path.empty() && patchfmt::AppendTransferLog(m_path, record);
}

void MCTransferLog::Remove() {
    if (!m_path.empty() && MCPath::FileExists(m_path)) MCPath::DeleteFileForced(m_path);
}

size_t MCTransferLog::Count() const { return m_records.size(); }
