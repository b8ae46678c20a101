#pragma once
// Records every bug report while alive (no report reaches the network meanwhile).
#include "Network/MessageBody.h"
#include "app/base/BugReport.h"

#include <mutex>
#include <string>
#include <vector>

namespace kit {

class BugReportRecorder : public BugReportSink {
public:
    struct Report {
        int32_t key;
        std::string subject, body;
        bool hasDump;
        std::string dumpPath;
    };
    // A recorder starts a new run for the reports sent once a run for a message kind.
    BugReportRecorder() {
        m_previous = SetBugReportSink(this);
        ResetProtocolReports();
    }
    ~BugReportRecorder() override { SetBugReportSink(m_previous); }
    void OnBugReport(int32_t key, const char* subject, const char* body, const char* dumpPath) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back({key, subject ? subject : "", body ? body : "", dumpPath != nullptr, dumpPath ? dumpPath : ""});
    }
    std::vector<Report> Reports() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Report> m_reports;
    BugReportSink* m_previous;
};

}  // namespace kit
