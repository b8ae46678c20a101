#pragma once
// Window 382, laid out by "PartyBootyDivision.ui": the party's loot division, played as a card game.
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>
#include <vector>

class CUIMgr;
class NuvorItem;

class CUIPartyBootyDivision : public CUIBase {
public:
    static constexpr int kWindowId = 382;
    static constexpr int kStakeSlots = 3;
    static constexpr size_t kRequestSize = 199;
    static constexpr uint8_t kStartKind = 7;

    explicit CUIPartyBootyDivision(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("PartyBootyDivision.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    // Asks the server to start a division: kind 7, the player's character id, no money, no items.
    // The pending mark is set when the request went out.
    void RequestStart();
    // Empties the three stake slots, playing each item's sound; release also clears the items'
    // in-use marks.
    void ClearStakedItems(bool release);
    // True, after posting the staked-money refusal (text 1095, type 6), while a positive money
    // stake is entered; windows that move money or items then refuse.
    bool IsMoneyStaked() const;
    // The same asked of window 382 of the window manager; false without it.
    static bool IsMoneyStakedIn(CUIMgr* manager);
    // The 199-byte division request of a kind with the player's id, money 0 and three empty items.
    static std::vector<uint8_t> BuildRequest(uint8_t kind, uint32_t characterId);

    std::array<NuvorItem*, kStakeSlots> stakedItems{};
    bool requestPending = false;
    int64_t stake = 0;  // the money entered in the stake box

private:
    CUIMgr* m_manager;
};
