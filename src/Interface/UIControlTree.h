#pragma once
// The tree control: rows that open and close under their parents.
#include "Interface/UIControlBase.h"

class CUIControlTree : public CUIControlBase {
public:
    CUIControlTree() : CUIControlBase(kTree) {}
};
