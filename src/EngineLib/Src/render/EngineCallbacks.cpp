/*
 * Holds one shared set of callbacks that each install replaces whole, so a field left null in the
 * new set drops the earlier callback.
 */
#include "EngineLib/Src/render/EngineCallbacks.h"

namespace nuvor {
namespace {
EngineCallbacks g_callbacks;
}

void SetEngineCallbacks(const EngineCallbacks& callbacks) { g_callbacks = callbacks; }
const EngineCallbacks& GetEngineCallbacks() { return g_callbacks; }

void ReportToGame(int32_t key, const char* subject, const char* body, const char* dumpPath) {
    if (g_callbacks.bugReport) g_callbacks.bugReport(key, subject, body, dumpPath);
}

}  // namespace nuvor
