#pragma once
// Window 547, laid out by "08_costumeinven.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface3/Inventory/BankItemTable.h"

#include <cstdint>
#include <map>
#include <string>

class CUIMgr;

class CUICostumeBanker : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 547;
    explicit CUICostumeBanker(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_costumeinven.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The costume bank's extension items: kind 226 adds slots (0x146F) while the bank can still
    // grow by the item's attribute 28 (else text 14012), kind 227 opens the second page (0x1470)
    // once the bank has all 108 slots (else text 14015). True when the request went out.
    bool UseExtensionItem(class NuvorItem* item);
    int slotCount = 54;
    // Closing lets go of the shown list; the page state stays.
    void Deactivate() override {
        CUIBase::Deactivate();
        requestPending = false;
        bankItems.Clear();
    }
    // The expired second page viewed: nothing is taken out of it.
    bool IsLockedView() const { return currentPage == 1 && secondPageState == 2; }
    bool requestPending = false;  // the costume bank's contents were asked for
    BankItemTable bankItems;
    int secondPageState = 0;  // 0 none, 1 until a date, 2 expired
    // The costume time list the timer answers keep: entry key, its value, and whether it expired.
    struct CostumeTime {
        int32_t value = 0;
        bool expired = false;
    };
    std::map<uint32_t, CostumeTime> costumeTimes;
    // The entry the state answer handed to the window (mode 0).
    uint32_t shownTimeEntry = 0;
    int32_t shownTimeValue = 0;
    int currentPage = 0;

    // The timed service period the watcher keeps: the kind byte and the shown period.
    void SetServiceState(int active, uint32_t endTime, int kindByte, int expired);
    // The end date (local time) of an active period, or text 14004 once it has expired.
    void ShowServicePeriod(int active, uint32_t endTime, int expired);
    int serviceKindByte = 0;
    int serviceActive = 0;
    uint32_t serviceEndTime = 0;
    std::string servicePeriodText;

private:
    CUIMgr* m_manager;
};
