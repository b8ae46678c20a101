#pragma once
// Window 336: the hunting assistant's loot collecting window.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CAutoBattleGuideMgr : public CUIBase {
public:
    static constexpr int kWindowId = 336;
    explicit CAutoBattleGuideMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    int32_t guideValues[70] = {};  // the seventy values of the guide answer

    // The item the assistant uses; the item slots clear or replace it when it leaves the inventory.
    NuvorItem* GetRegisteredItem() const { return m_registeredItem; }
    void SetRegisteredItem(NuvorItem* item) { m_registeredItem = item; }
    // The registered item gives way to another of its type (none: the registration ends).
    void ReplaceItem(const NuvorItem* item, NuvorItem* other) {
        if (m_registeredItem == item) m_registeredItem = other;
    }
    // The assistant runs from its start button until it is stopped.
    bool IsRunning() const { return m_running; }
    void SetRunning(bool on) { m_running = on; }
    // Back to its idle state: not running, no item, no message.
    void Reset() {
        m_running = false;
        m_registeredItem = nullptr;
        m_message = 0;
    }
    // The assistant's own notices by number (8: another item is already registered).
    void ShowMessage(int number) { m_message = number; }
    int GetLastMessage() const { return m_message; }
    // The pick-up step of the running assistant (3: waiting for the pick-up answer); a refused
    // pick-up sends it back to its start.
    static constexpr int kPickUpWaiting = 3;
    int pickUpPhase = 0;
    void ResetPickUpPhase() {
        if (pickUpPhase == kPickUpWaiting) pickUpPhase = 0;
    }

private:
    CUIMgr* m_manager;
    NuvorItem* m_registeredItem = nullptr;
    bool m_running = false;
    int m_message = 0;
};
