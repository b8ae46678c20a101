/*
 * Keeps the installed version number in a small file and caches the patch server's address, remote
 * path and port. Init settles the version first and only then asks the caller's lookup, so a
 * failed lookup still leaves a usable version number.
 */
#include "Launcher/Patch/MCINILoader.h"

#include "Launcher/Common/Standard/MCFile.h"
#include "Launcher/Patch/PatchFormats.h"

namespace {
MCINILoader* g_versionStore = nullptr;
}

MCINILoader* GetVersionStore() {
    if (!g_versionStore) g_versionStore = new MCINILoader();
    return g_versionStore;
}

void DeleteVersionStore() {
    delete g_versionStore;
    g_versionStore = nullptr;
}

MCINILoader::MCINILoader() { MCPath::GetProgramFolder(m_programFolder, 0); }

std::string MCINILoader::VersionPath() const {
    std::string path = m_programFolder;
    // An empty folder gets no separator, which leaves the bare file name.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path + "version.dat";
}

bool MCINILoader::Load() { return patchfmt::ReadVersionFile(VersionPath(), m_dwVersion); }

bool MCINILoader::Save() { return patchfmt::WriteVersionFile(VersionPath(), m_dwVersion); }

bool MCINILoader::Init(const MCPatchServerLookup& lookup) {
    // A missing or short version file starts over at 0.
    if (!Load()) {
        m_dwVersion = 0;
        Save();
    }
    if (!lookup) return false;
    std::string address, remotePath;
    int port = 0;
    // The lookup fills locals, so when it fails the address, remote path and port keep their
    // earlier values.
    if (!lookup(address, remotePath, port)) return false;
    m_hostAddress = address;
    m_remotePath = remotePath;
    m_port = port;
    return true;
}

bool MCINILoader::SetVersion(uint32_t version) {
    m_dwVersion = version;
    return Save();
}

void MCINILoader::SetHostAddress(const char* address) {
    if (address) m_hostAddress = address;
}
