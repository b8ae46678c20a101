#pragma once
// Window 47, laid out by "Pet_Explain.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CPetExplain : public CUIBase {
public:
    static constexpr int kWindowId = 47;
    explicit CPetExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Pet_Explain.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
