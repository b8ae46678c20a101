#pragma once
// The bitmap font of the number and damage texts.
#include "app/base/Singleton.h"

class BitmapFont : public Singleton<BitmapFont> {
public:
    BitmapFont() = default;
    virtual ~BitmapFont() = default;
};
