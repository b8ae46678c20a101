#pragma once
// An emitter motion path: key points and their times. Definitions carry one; nothing fills it from
// a file yet, so it stays empty.
#include "platform/gfx/Math.h"

#include <vector>

class CPathFile {
public:
    CPathFile() = default;
    virtual ~CPathFile() = default;
    bool IsEmpty() const { return m_points.empty(); }

private:
    std::vector<gfx::Vector3> m_points;
    std::vector<float> m_times;
};
