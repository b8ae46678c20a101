#pragma once
// The engine's memory budgets and the quality ceiling, sized to the machine at start-up.
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kMegabyte = 1048576u;

struct EngineBudgets {
    uint32_t common = 60 * kMegabyte;
    uint32_t texture = 80 * kMegabyte;
    uint32_t vertex = 60 * kMegabyte;
    uint32_t sound = 25 * kMegabyte;
    int qualityCeiling = 3;
};

// Lowers the budgets and the ceiling for little physical memory, then for the first display adapter
// whose memory text holds an "M" ("128.0 MB"); adapters without one are skipped. Each adapter
// examined adds "vmem" and its text to systemInfo.
EngineBudgets ComputeEngineBudgets(EngineBudgets start, uint64_t physicalMemoryBytes,
                                   const std::vector<std::string>& displayMemoryTexts, std::string& systemInfo);

// Start-up globals: the budgets handed to the engine, the quality ceiling the options turn into a
// visible-character limit, and the two operating-system flags.
extern EngineBudgets g_EngineBudgets;
extern int g_QualityCeiling;
extern bool g_NewSystem;
extern bool g_OldSystem;
