#pragma once
// Window 49.
#include "Interface/UIBase.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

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
    // The login lists as the server sends them, kept whole for the friend and block pages; a block
    // list also blocks the ids it names.
    void SetFriendList(const uint8_t* body, size_t size) { friendList.assign(body, body + size); }
    void SetBlockList(const uint8_t* body, size_t size);
    void ShowError(int code);
    std::vector<uint8_t> friendList, blockList;
    int lastError = 0;

private:
    std::set<int> m_blocked;
    CUIMgr* m_manager;
};
