#pragma once
// Window 360, laid out by "08_Made_10_2_01.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIProcessingList : public CUIBase {
public:
    static constexpr int kWindowId = 360;
    explicit CUIProcessingList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_10_2_01.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
