#pragma once
// Window 588, laid out by "Transcendence_Mall.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITranscendenceMall : public CUIBase {
public:
    static constexpr int kWindowId = 588;
    explicit CUITranscendenceMall(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Transcendence_Mall.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
