/*
 * Keeps one byte per flag in memory and mirrors the whole array to a file for the character.
 * Queries and changes both go through Load, which settles once on loaded or failed and answers
 * from that state afterwards. After a failure queries return false and changes do nothing.
 */
#include "item/FirstChecker.h"

#include "EntityObject/PlayerEntity.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <vector>

CFirstChecker::CFirstChecker(std::string dataRoot, std::string characterName)
    : m_dataRoot(std::move(dataRoot)), m_name(std::move(characterName)) {}

std::string CFirstChecker::FilePath() const {
    // The name comes from the server: it must stay one file name inside the data folder.
    if (m_name.empty() || m_name == "." || m_name == "..") return {};
    // The cast keeps bytes of 0x80 and above from counting as negative, so a name in a multi-byte
    // encoding is not mistaken for control characters.
    for (char c : m_name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return {};
    return m_dataRoot + "\\Data\\FirstChecker_" + m_name + ".dat";
}

bool CFirstChecker::Load() {
    if (m_loaded) return true;
    if (m_failed) return false;
    // Without a given name the first use must come after the player exists: an empty name gives an
    // empty path, and that failure is kept.
    if (m_name.empty() && g_pPlayerEntity) m_name = g_pPlayerEntity->GetName();
    const std::string path = FilePath();
    if (path.empty()) {
        m_failed = true;
        return false;
    }
    m_flags.fill(0);
    std::vector<uint8_t> bytes;
    const std::string real = plat::ResolveWritePath(path);
    if (plat::FileExists(real)) {
        if (!plat::ReadWholeFile(real, bytes, 4096)) {
            m_failed = true;
            return false;
        }
        // A shorter file leaves the rest clear: 10 bytes fill flags 0 to 9, and 10 to 34 stay 0.
        for (size_t i = 0; i < bytes.size() && i < m_flags.size(); ++i) m_flags[i] = bytes[i];
    } else if (!Write()) {
        // A flags file that cannot be created leaves every flag unknown.
        m_failed = true;
        return false;
    }
    m_loaded = true;
    return true;
}

bool CFirstChecker::Write() const {
    const std::string path = FilePath();
    if (path.empty()) return false;
    FILE* file = plat::OpenFile(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(m_flags.data(), 1, m_flags.size(), file) == m_flags.size();
    // Closing comes first in the test, so the file is closed even after a short write and a failed
    // final flush counts as failure.
    return std::fclose(file) == 0 && written;
}

bool CFirstChecker::IsFirstTime(int n) {
    if (n < 0 || n >= kFlags || !Load()) return false;
    return m_flags[size_t(n)] == 0;
}

void CFirstChecker::SetFlag(int n, uint8_t value, bool write) {
    if (n < 0 || n >= kFlags || !Load()) return;
    m_flags[size_t(n)] = value;
    if (write) Write();
}
