#pragma once
// Window 315.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIPartyMatchingMgr : public CUIBase {
public:
    static constexpr int kWindowId = 315;
    explicit CUIPartyMatchingMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The text of a party-matching result code: the party result table holds the matching texts.
    void ShowError(int code);
    // The 728-byte list page (result byte first), kept for the list.
    void ApplyList(const uint8_t* page, size_t size) { lastList.assign(page, page + size); }
    // Whether the window takes matching invitations.
    bool acceptsInvitations = true;
    std::vector<uint8_t> lastList;

private:
    CUIMgr* m_manager;
};
