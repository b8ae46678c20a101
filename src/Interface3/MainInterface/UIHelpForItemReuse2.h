#pragma once
// Window 522, laid out by "Recycle2_help.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHelpForItemReuse2 : public CUIBase {
public:
    static constexpr int kWindowId = 522;
    explicit CUIHelpForItemReuse2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Recycle2_help.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
