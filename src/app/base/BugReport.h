#pragma once
// Bug reports: any code that detects an inconsistency sends one with a numeric key, a subject and a
// body. The reporter keeps the context every report carries (server, last start-up step, system).
#include <cstdint>
#include <string>

class BugReporter {
public:
    static BugReporter& Instance();

    std::string ServerName;
    std::string LastStep;
    std::string SystemInfo;

    void SetLastStep(const char* step) { LastStep = step ? step : ""; }
    void SetSystemInfo(const char* info) { SystemInfo = info ? info : ""; }
    static void SetLogFileName(const char* path);
    static const char* GetLogFileName();
};

// The one call that sends a report; its result is not used by callers.
int SendBugReport(int32_t key, const char* subject, const char* body, const char* dumpPath = nullptr);

// Tests observe reports through a sink: while one is installed, reports go to it instead of the network.
class BugReportSink {
public:
    virtual ~BugReportSink() = default;
    virtual void OnBugReport(int32_t key, const char* subject, const char* body, const char* dumpPath) = 0;
};
BugReportSink* SetBugReportSink(BugReportSink* sink);
