#pragma once
// What the targets keep quiet: the client's bug reports go nowhere and its message boxes are answered
// OK at once, so that an input that makes the client complain runs on instead of waiting for a person.
#include "app/base/BugReport.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <string>

namespace fuzzkit {

class QuietReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

class SilentBoxes : public plat::MessageBoxResponder {
public:
    int Answer(const std::string&, const std::string&, unsigned) override { return plat::IDOK; }
};

}  // namespace fuzzkit
