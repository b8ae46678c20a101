/*
 * Steps through a range of cells in a texture grid and converts quad coordinates into cell
 * coordinates. Setup fixes the grid and range, Advance moves the current frame and refreshes the
 * stored corners through SetCell, and Map reads those corners, while MapFrame works out the cell
 * from the frame it is given.
 */
#include "Etc/EffectEngine/Src/TextureFrameAnimator.h"

#include <algorithm>

void CTextureFrameAnimator::Setup(int columns, int rows, float frameTime, int first, int last) {
    m_columns = columns >= 1 && columns <= 10 ? unsigned(columns) : 1u;
    m_rows = rows >= 1 && rows <= 10 ? unsigned(rows) : 1u;
    m_frameTime = frameTime;
    if (first == -1 || last == -1) {
        m_first = m_last = 0;
        m_count = 1;
    } else {
        m_first = std::min(first, last);
        m_last = std::max(first, last);
        // The ends may come in either order: 5 and 2 give the range 2..5 and a count of 4. The
        // 64-bit subtraction keeps extreme ends from overflowing int.
        m_count = unsigned(int64_t(m_last) - m_first + 1);
    }
    m_timeInFrame = 0.0f;
    m_current = unsigned(m_first);
    m_corners[0] = {0.0f, 0.0f};
    m_corners[1] = {1.0f / float(m_columns), 0.0f};
    m_corners[2] = {0.0f, 1.0f / float(m_rows)};
    m_corners[3] = {1.0f / float(m_columns), 1.0f / float(m_rows)};
}

// Frames run row by row: the row is the frame divided by the columns.
void CTextureFrameAnimator::SetCell(unsigned frame) {
    // In a 4 x 2 grid frame 5 is column 1, row 1, so u runs 0.25..0.5 and v 0.5..1.
    const unsigned column = frame % m_columns;
    const unsigned row = (frame / m_columns) % m_rows;
    const float uMin = float(column) / float(m_columns), uMax = float(column + 1) / float(m_columns);
    const float vMin = float(row) / float(m_rows), vMax = float(row + 1) / float(m_rows);
    m_corners[0] = {uMin, vMin};
    m_corners[1] = {uMax, vMin};
    m_corners[2] = {uMin, vMax};
    m_corners[3] = {uMax, vMax};
}

void CTextureFrameAnimator::Advance(float dt) {
    m_timeInFrame += dt;
    m_totalTime += dt;
    if (m_columns == 0) m_columns = 1;
    if (m_rows == 0) m_rows = 1;
    if (m_count == 0) m_count = 1;
    if (m_last >= 0 && m_count > unsigned(m_last) + 1) m_count = unsigned(m_last) + 1;
    // At most one frame passes per call and the surplus time is dropped. The step wraps relative
    // to the first frame: in the range 2..5, frame 5 gives (5 - 2 + 1) % 4 = 0 and so returns to
    // 2.
    if (m_timeInFrame >= m_frameTime) {
        m_current = unsigned(m_first) + ((m_current - unsigned(m_first) + 1) % m_count);
        m_timeInFrame = 0.0f;
        SetCell(m_current);
    }
}

void CTextureFrameAnimator::Map(float& u, float& v) const {
    u = m_corners[0].u + u / float(m_columns);
    v = v / float(m_rows) + m_corners[0].v;
    if (u > m_corners[3].u) u -= 1.0f / float(m_columns);
    if (v > m_corners[3].v) v -= 1.0f / float(m_rows);
}

void CTextureFrameAnimator::MapFrame(unsigned frame, float& u, float& v) const {
    frame %= m_columns * m_rows;
    const unsigned column = frame % m_columns;
    const unsigned row = frame / m_columns;
    u = float(column) / float(m_columns) + u / float(m_columns);
    v = float(row) / float(m_rows) + v / float(m_rows);
    if (u > m_corners[3].u) u -= 1.0f / float(m_columns);
    if (v > m_corners[3].v) v -= 1.0f / float(m_rows);
}
