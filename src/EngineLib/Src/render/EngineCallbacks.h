#pragma once
// The engine reaches the game only through these callbacks, which the game installs at start-up.
#include <cstdint>

namespace nuvor {

// Sends a bug report (key, subject, body, optional dump path).
using BugReportCallback = void (*)(int32_t key, const char* subject, const char* body, const char* dumpPath);
// Opens a navigation mesh stream by path; returns an opaque stream or null.
using NavMeshOpenCallback = void* (*)(const char* path);

struct EngineCallbacks {
    BugReportCallback bugReport = nullptr;
    NavMeshOpenCallback openNavMesh = nullptr;
};

void SetEngineCallbacks(const EngineCallbacks& callbacks);
const EngineCallbacks& GetEngineCallbacks();

// Sends a report through the installed callback; nothing when none is installed.
void ReportToGame(int32_t key, const char* subject, const char* body, const char* dumpPath = nullptr);

}  // namespace nuvor
