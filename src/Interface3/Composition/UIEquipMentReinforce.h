#pragma once
// Window 349, laid out by "08_Made_4.ui".
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIEquipMentReinforce : public CUIBase, public UIRequestState {
public:
    static constexpr int kWindowId = 349;
    explicit CUIEquipMentReinforce(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_4.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
