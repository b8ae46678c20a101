#pragma once
// The layout's flip-book control: its child image controls are the frames, shown one after another
// while the frame time is exceeded; after the last frame it hides itself and starts over when shown
// again. The effect id comes with the layout record and plays no part in drawing.
#include "Interface/UIControlBase.h"

class CUIEffectControl : public CUIControlBase {
public:
    CUIEffectControl() : CUIControlBase(kEffect) {}
    void SetEffect(int id, float frameTime) {
        m_effectId = id;
        m_frameTime = frameTime;
    }
    int GetEffectId() const { return m_effectId; }
    float GetFrameTime() const { return m_frameTime; }
    // The layout record's second field.
    float GetEffectParameter() const { return m_frameTime; }
    int GetFrameIndex() const { return m_frame; }
    float GetElapsed() const { return m_elapsed; }
    // The owner advances the time the frames are held.
    void SetElapsed(float seconds) { m_elapsed = seconds; }

    void Show() override;

private:
    int m_effectId = 0;
    int m_frame = 0;
    float m_elapsed = 0.0f;
    float m_frameTime = 0.0f;
};
