#pragma once
// Window 387, laid out by "08_GMWindowNPCShop.ui": teleports the GM to fixed NPCs. Opening it
// remembers where the GM stood on the world page.
#include "devtools/GMWindowFrame.h"

class CGMWindowNPCShop : public CGMWindowFrame {
public:
    static constexpr int kWindowId = 387;
    explicit CGMWindowNPCShop(CUIMgr* manager);
    void Activate() override;
};
