#pragma once
// Window 83, laid out by "Mini_Party_new.ui".
#include "Interface/UIBase.h"

class CUIMgr;
class CPartyMgr;

class CUIMiniPartyMemberStatus : public CUIBase {
public:
    static constexpr int kWindowId = 83;
    CUIMiniPartyMemberStatus(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Mini_Party_new.ui");
    }
    // The local player's party, given by the main interface once the player exists.
    CPartyMgr* party = nullptr;
    CUIMgr* GetManager() const { return m_manager; }
    // The party member at that index of the party list (from 0) becomes the target and the target
    // window opens; nothing when the index is out of range or the member is not in view.
    void TargetMember(int index);

private:
    CUIMgr* m_manager;
};
