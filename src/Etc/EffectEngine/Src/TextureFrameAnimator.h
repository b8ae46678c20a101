#pragma once
// The frame grid of an effect texture (columns x rows cells, frames in row-major order): the frame
// range and time, the current frame and the texture corners of its cell.
#include <cstdint>

class CTextureFrameAnimator {
public:
    struct UV {
        float u, v;
    };

    CTextureFrameAnimator() { Reset(); }

    // Columns and rows outside 1..10 become 1; first or last -1 means the single frame 0.
    void Setup(int columns, int rows, float frameTime, int first, int last);
    void Reset() { Setup(1, 1, 1.0f, -1, -1); }
    // Moves to the next frame once the frame time has passed (wrapping within the range).
    void Advance(float dt);
    // Maps quad corner coordinates (0..1) into the current cell.
    void Map(float& u, float& v) const;
    // Maps corner coordinates into the cell of a particle's own frame.
    void MapFrame(unsigned frame, float& u, float& v) const;

    // Back to the first frame of the range (its cell and a fresh frame time).
    void RestartAtFirst() {
        m_current = unsigned(m_first);
        m_timeInFrame = 0.0f;
        SetCell(m_current);
    }
    float GetTotalTime() const { return m_totalTime; }
    float GetFrameTime() const { return m_frameTime; }
    unsigned GetCurrentFrame() const { return m_current; }
    unsigned GetColumns() const { return m_columns; }
    unsigned GetRows() const { return m_rows; }
    int GetFirst() const { return m_first; }
    int GetLast() const { return m_last; }
    unsigned GetCount() const { return m_count; }
    const UV& TopLeft() const { return m_corners[0]; }
    const UV& BottomRight() const { return m_corners[3]; }

private:
    void SetCell(unsigned frame);

    UV m_corners[4];  // top-left, top-right, bottom-left, bottom-right
    unsigned m_columns = 1, m_rows = 1;
    int m_first = 0, m_last = 0;
    float m_frameTime = 1.0f;
    unsigned m_count = 1;
    unsigned m_current = 0;
    float m_timeInFrame = 0.0f;
    float m_totalTime = 0.0f;
};
