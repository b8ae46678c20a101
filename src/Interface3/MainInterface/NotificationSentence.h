#pragma once
// Window 503, laid out by "Textbg_effect.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CNotificationSentence : public CUIBase {
public:
    static constexpr int kWindowId = 503;
    explicit CNotificationSentence(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Textbg_effect.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
