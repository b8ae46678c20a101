#include "app/base/BugReport.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<BugReportSink*> g_sink{nullptr};
char g_logFileName[264] = "";
}  // namespace

BugReporter& BugReporter::Instance() {
    static BugReporter reporter;
    return reporter;
}

void BugReporter::SetLogFileName(const char* path) {
    std::strncpy(g_logFileName, path ? path : "", sizeof g_logFileName - 1);
    g_logFileName[sizeof g_logFileName - 1] = '\0';
}

const char* BugReporter::GetLogFileName() { return g_logFileName; }

BugReportSink* SetBugReportSink(BugReportSink* sink) { return g_sink.exchange(sink); }

int SendBugReport(int32_t key, const char* subject, const char* body, const char* dumpPath) {
    if (BugReportSink* s = g_sink.load()) s->OnBugReport(key, subject ? subject : "", body ? body : "", dumpPath);
    return 0;
}
