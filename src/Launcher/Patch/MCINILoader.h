#pragma once
// The local version number ("version.dat" in the program folder, one DWORD) and the selected
// patch server's address, remote path and port.
#include <cstdint>
#include <functional>
#include <string>

// The settings' lookup of the selected patch server: its Address, RemotePath and Port.
using MCPatchServerLookup = std::function<bool(std::string& address, std::string& remotePath, int& port)>;

class MCINILoader {
public:
    MCINILoader();

    // Loads version.dat (creating it holding 0 when it cannot be read), then fills the patch
    // server's fields through lookup; the lookup's result.
    bool Init(const MCPatchServerLookup& lookup);
    bool Load();
    bool Save();
    // Stores and saves.
    bool SetVersion(uint32_t version);
    // A null text is ignored.
    void SetHostAddress(const char* address);

    uint32_t GetVersion() const { return m_dwVersion; }
    const std::string& GetProgramFolder() const { return m_programFolder; }
    const std::string& GetHostAddress() const { return m_hostAddress; }
    const std::string& GetRemotePath() const { return m_remotePath; }
    int GetPort() const { return m_port; }
    // The folder version.dat lives in (default: the program folder).
    void SetProgramFolder(const std::string& folder) { m_programFolder = folder; }

    uint32_t m_dwVersion = 0;

private:
    std::string VersionPath() const;

    std::string m_programFolder;
    std::string m_hostAddress;
    std::string m_remotePath;
    int m_port = 0;
};

// The one version store, created on first use.
MCINILoader* GetVersionStore();
// Deletes it and clears its global (the launcher object's destruction).
void DeleteVersionStore();
