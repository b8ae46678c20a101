#pragma once
// System information for bug reports and start-up decisions, in place of the DirectX diagnostics:
// the English long name of the system, the physical-memory and page-file (swap) texts, the physical
// memory in bytes, each display device's display-memory text and the system's major version.
// A test installs its own source with fixed data.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct SystemInformation {
    std::string osLongName;          // "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64"
    std::string physicalMemoryText;  // "16384MB RAM"
    std::string pageFileText;        // "120MB used, 2000MB available"
    uint64_t physicalMemoryBytes = 0;
    std::vector<std::string> displayMemoryTexts;  // one per display device: "256.0 MB", or "n/a"
    int majorVersion = 0;                         // the kernel's major version
};

class SystemInfoSource {
public:
    virtual ~SystemInfoSource() = default;
    // False when the information cannot be gathered.
    virtual bool Read(SystemInformation& out) = 0;
};

// Null restores the system's own source. Returns the previous one.
SystemInfoSource* SetSystemInfoSource(SystemInfoSource* source);
bool ReadSystemInformation(SystemInformation& out);

// The readers of the system source, on the texts of /proc/meminfo, /etc/os-release and uname.
struct MemInfo {
    uint64_t totalBytes = 0, swapTotalBytes = 0, swapFreeBytes = 0;
    bool valid = false;  // MemTotal was found
};
MemInfo ParseMemInfo(const std::string& text);
// PRETTY_NAME, else NAME and VERSION; empty when neither is there.
std::string ParseOsReleaseName(const std::string& text);
// The leading number of a release text ("6.1.0-18-amd64" gives 6); 0 when there is none.
int ParseMajorVersion(const std::string& release);
std::string FormatPhysicalMemory(uint64_t bytes);
std::string FormatPageFile(uint64_t swapTotalBytes, uint64_t swapFreeBytes);
std::string FormatDisplayMemory(uint64_t bytes);

}  // namespace plat
