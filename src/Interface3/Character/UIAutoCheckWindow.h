#pragma once
// Window 256, laid out by "Auto_1.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIAutoCheckWindow : public CUIBase {
public:
    static constexpr int kWindowId = 256;
    explicit CUIAutoCheckWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Auto_1.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The automatic-use item the window was given; its check answer (0x141E) clears its mark.
    class NuvorItem* checkItem = nullptr;

private:
    CUIMgr* m_manager;
};
