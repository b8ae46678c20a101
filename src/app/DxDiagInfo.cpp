/*
 * Copies the platform layer's system information into the object's public fields; GetSystemInfo
 * returns -1 until Init has run.
 */
#include "app/DxDiagInfo.h"

#include "platform/SystemInfo.h"

CDxDiagInfo* g_pDxDiagInfo = nullptr;

CDxDiagInfo::CDxDiagInfo() = default;
CDxDiagInfo::~CDxDiagInfo() = default;

int CDxDiagInfo::Init() {
    m_initialised = true;
    return 0;
}

int CDxDiagInfo::GetSystemInfo() {
    if (!m_initialised) return -1;
    plat::SystemInformation info;
    // Reading into a local first means a failed read leaves the fields with their earlier values.
    if (!plat::ReadSystemInformation(info)) return -1;
    OSEnglishLongName = info.osLongName;
    PhysicalMemoryText = info.physicalMemoryText;
    PageFileText = info.pageFileText;
    PhysicalMemoryBytes = info.physicalMemoryBytes;
    DisplayMemoryTexts = info.displayMemoryTexts;
    OSMajorVersion = info.majorVersion;
    return 0;
}
