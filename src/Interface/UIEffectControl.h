#pragma once
// A control that plays an interface effect by its id with one parameter.
#include "Interface/UIControlBase.h"

class CUIEffectControl : public CUIControlBase {
public:
    CUIEffectControl() : CUIControlBase(kEffect) {}
    void SetEffect(int id, float parameter) {
        m_effectId = id;
        m_effectParameter = parameter;
    }
    int GetEffectId() const { return m_effectId; }
    float GetEffectParameter() const { return m_effectParameter; }

private:
    int m_effectId = 0;
    float m_effectParameter = 0.0f;
};
