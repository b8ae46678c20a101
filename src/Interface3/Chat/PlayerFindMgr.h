#pragma once
// Window 49.
#include "Interface/UIBase.h"

#include <set>

class CUIMgr;

class CPlayerFindMgr : public CUIBase {
public:
    static constexpr int kWindowId = 49;
    explicit CPlayerFindMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The block list: chat lines of these character ids are not shown.
    void Block(int characterId) { m_blocked.insert(characterId); }
    void Unblock(int characterId) { m_blocked.erase(characterId); }
    bool IsBlocked(int characterId) const { return m_blocked.count(characterId) != 0; }

private:
    std::set<int> m_blocked;
    CUIMgr* m_manager;
};
