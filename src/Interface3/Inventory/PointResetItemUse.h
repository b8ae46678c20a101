#pragma once
// Window 24: the use of a point reset item. A confirmed use waits three seconds, then sends its
// request for the item where it lies now, again every three seconds until the answer arrives.
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

#include <cstdint>

class CUIMgr;

class CPointResetItemUse : public CUIBase {
public:
    static constexpr int kWindowId = 24;
    static constexpr float kGaugeSeconds = 3.0f;
    explicit CPointResetItemUse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

    // Starts the use of the item (0x1417, 0x1418 or 0x1433); an item not carried ends it with 84.
    void StartUse(const NuvorID2& item, uint32_t opcode, int mode);
    // Sends the request for the item; an item gone (or an unknown opcode) cancels the use.
    void SendUse();
    void CancelUse();
    // The answer's entry: the use ends; its line and sound follow the success flag.
    void OnUseResult(int error, bool success);
    bool IsBusy() const { return m_busy; }
    const NuvorID2& GetItemId() const { return m_item; }

    void Update(float seconds) override;
    void Deactivate() override;

private:
    CUIMgr* m_manager;
    NuvorID2 m_item;
    uint32_t m_opcode = 0;
    int m_mode = 0;
    bool m_busy = false;
    float m_elapsed = 0.0f;
};
