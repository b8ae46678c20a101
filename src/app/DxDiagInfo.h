#pragma once
// The system information object of start-up: gathered once, read for bug reports and start-up
// decisions. Results follow the diagnostics provider: negative on failure.
#include <cstdint>
#include <string>
#include <vector>

class CDxDiagInfo {
public:
    CDxDiagInfo();
    virtual ~CDxDiagInfo();

    // Prepares the provider; negative when it cannot be used.
    int Init();
    // Reads the system information; negative on failure.
    int GetSystemInfo();

    std::string OSEnglishLongName;
    std::string PhysicalMemoryText;
    std::string PageFileText;
    uint64_t PhysicalMemoryBytes = 0;
    std::vector<std::string> DisplayMemoryTexts;
    int OSMajorVersion = 0;

private:
    bool m_initialised = false;
};

extern CDxDiagInfo* g_pDxDiagInfo;
