#pragma once
// Window 255, laid out by "Key_Help.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIKeyHelp : public CUIBase {
public:
    static constexpr int kWindowId = 255;
    explicit CUIKeyHelp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Key_Help.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
