#pragma once
// Window 384, laid out by "08_GMWindowMain.ui": the GM's main window, whose buttons open the pages.
#include "devtools/GMWindowFrame.h"

class CGMWindow : public CGMWindowFrame {
public:
    static constexpr int kWindowId = 384;
    explicit CGMWindow(CUIMgr* manager);
};
