/*
 * Swaps a recording function into the engine's callback table for the recorder's lifetime and puts
 * the previous table back at the end. The reports lie in one list at file scope, which
 * construction empties.
 */
#include "support/EngineReports.h"

#include <mutex>

namespace kit {
namespace {
std::mutex g_lock;
std::vector<EngineReportRecorder::Report> g_reports;

void Record(int32_t key, const char* subject, const char* body, const char*) {
    std::lock_guard<std::mutex> lock(g_lock);
    // A null string is stored as an empty one, since std::string must not be built from null.
    g_reports.push_back({key, subject ? subject : "", body ? body : ""});
}
}  // namespace

EngineReportRecorder::EngineReportRecorder() : m_previous(nuvor::GetEngineCallbacks()) {
    Clear();
    nuvor::EngineCallbacks callbacks = m_previous;
    callbacks.bugReport = Record;
    nuvor::SetEngineCallbacks(callbacks);
}

EngineReportRecorder::~EngineReportRecorder() { nuvor::SetEngineCallbacks(m_previous); }

const std::vector<EngineReportRecorder::Report>& EngineReportRecorder::Reports() const { return g_reports; }

void EngineReportRecorder::Clear() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_reports.clear();
}

bool EngineReportRecorder::Any(const std::string& text) const {
    for (const Report& r : g_reports) {
        if (r.body.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace kit
