#include "app/StartupBudgets.h"

#include <algorithm>
#include <cstdlib>

EngineBudgets g_EngineBudgets;
int g_QualityCeiling = 1;
bool g_NewSystem = false;
bool g_OldSystem = false;

EngineBudgets ComputeEngineBudgets(EngineBudgets b, uint64_t physicalMemoryBytes,
                                   const std::vector<std::string>& displayMemoryTexts, std::string& systemInfo) {
    const uint64_t mb500 = 500ull * kMegabyte, mb1000 = 1000ull * kMegabyte;
    if (physicalMemoryBytes > mb500 && physicalMemoryBytes < mb1000) {
        b.common = 40 * kMegabyte;
        b.texture = 50 * kMegabyte;
        b.vertex = 40 * kMegabyte;
        b.sound = 14 * kMegabyte;
        b.qualityCeiling = std::min(b.qualityCeiling, 2);
    } else if (physicalMemoryBytes < mb500) {
        b.common = 30 * kMegabyte;
        b.texture = 40 * kMegabyte;
        b.vertex = 40 * kMegabyte;
        b.sound = 14 * kMegabyte;
        b.qualityCeiling = std::min(b.qualityCeiling, 1);
    }

    for (const std::string& text : displayMemoryTexts) {
        systemInfo += "vmem";
        systemInfo += text;
        const size_t m = text.find('M');
        if (m == std::string::npos) continue;
        // The number stands before the blank that precedes the unit.
        const std::string number = text.substr(0, m == 0 ? 0 : m - 1);
        const double megabytes = std::atof(number.c_str());
        if (megabytes <= 33.0) {
            b.texture = 40 * kMegabyte;
            b.vertex = 40 * kMegabyte;
            b.qualityCeiling = std::min(b.qualityCeiling, 1);
        } else if (megabytes <= 100.0) {
            b.texture = 50 * kMegabyte;
            b.vertex = 40 * kMegabyte;
            b.qualityCeiling = std::min(b.qualityCeiling, 2);
        }
        break;
    }
    return b;
}
