#pragma once
// Records the reports the engine sends through its bug-report callback while alive.
#include "EngineLib/Src/render/EngineCallbacks.h"

#include <string>
#include <vector>

namespace kit {

class EngineReportRecorder {
public:
    struct Report {
        int32_t key;
        std::string subject, body;
    };
    EngineReportRecorder();
    ~EngineReportRecorder();
    const std::vector<Report>& Reports() const;
    void Clear();
    // True when some report body contains the text.
    bool Any(const std::string& text) const;

private:
    nuvor::EngineCallbacks m_previous;
};

}  // namespace kit
