#pragma once
// Window 34, laid out by "UserTrade_2.ui": another player's street stall.
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

class CUIMgr;
class NuvorItem;

class CUIOtherClientStore : public CUIBase {
public:
    static constexpr int kWindowId = 34;
    explicit CUIOtherClientStore(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("UserTrade_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    // The stall's owner, whose goods the window shows.
    NuvorID2 ownerKey;
    // False while money is staked in a party loot division or the player's money is below the
    // goods' price (item error 3 shown then).
    bool CanBuy(const NuvorItem* goods) const;
    // Sends the purchase of the goods in a stall slot.
    bool Buy(int slot, const NuvorItem* goods);

private:
    CUIMgr* m_manager;
};
