#pragma once
// Window 383, laid out by "buffoption.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIBuffSize : public CUIBase {
public:
    static constexpr int kWindowId = 383;
    explicit CUIBuffSize(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("buffoption.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
