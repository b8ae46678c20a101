#pragma once
// The engine reaches the game only through these callbacks, which the game installs at start-up.
#include <cstdint>

namespace nuvor {

// Sends a bug report (key, subject, body, optional dump path).
using BugReportCallback = void (*)(int32_t key, const char* subject, const char* body, const char* dumpPath);
// Loads a map piece's navigation file ("%s%d-%d.navi") into a fresh navigation mesh manager;
// returns the owned manager (opaque to the engine) or null when the file cannot be read.
using NavMeshLoadCallback = void* (*)(const char* fileName);
// Deletes a manager returned by the load callback.
using NavMeshReleaseCallback = void (*)(void* manager);

struct EngineCallbacks {
    BugReportCallback bugReport = nullptr;
    NavMeshLoadCallback loadNavMesh = nullptr;
    NavMeshReleaseCallback releaseNavMesh = nullptr;
};

void SetEngineCallbacks(const EngineCallbacks& callbacks);
const EngineCallbacks& GetEngineCallbacks();

// Sends a report through the installed callback; nothing when none is installed.
void ReportToGame(int32_t key, const char* subject, const char* body, const char* dumpPath = nullptr);

}  // namespace nuvor
