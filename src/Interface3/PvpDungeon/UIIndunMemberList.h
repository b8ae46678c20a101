#pragma once
// Window 417, laid out by "edungeon_list_member.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunMemberList : public CUIBase {
public:
    static constexpr int kWindowId = 417;
    explicit CUIIndunMemberList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_list_member.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
