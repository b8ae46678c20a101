#pragma once
// Window 181, laid out by "Skill_DE_EraseAbility.ui": while an erase affect (4133 or 4152) is on
// the player, an erase item (kind 115) dropped into its slot and one of two modes erase the
// learned abilities (0x160B); the answer 0x1610 brings the new status and skill points. It closes
// itself once neither affect is on the player, and every close asks the server to end the
// affects (0x1609).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIEraseAbility : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kEraseAbilityWindow;
    static constexpr int kEraseItemKind = 115;
    // Controls of the layout.
    static constexpr int kTitle = 0, kClose1 = 1, kItemSlot = 4, kEraseButton = 5, kClose2 = 6, kModeBox1 = 7,
                         kModeBox2 = 8;

    explicit CUIEraseAbility(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return IsMouseInRect(); }
    bool OnRButtonUp() override { return IsMouseInRect(); }
    bool OnRButtonDblClk() override { return IsMouseInRect(); }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    // The held item goes back, the mode and both boxes are cleared.
    void Reset();
    void OnModelChanged(int change) override;
    void SendErase();
    // The erase answer (ApplyEraseResult), then the window clears.
    void OnEraseResult(const uint8_t* block, int size);
    // A click on check box 7 or 8 (their state after the click decides the mode).
    void OnModeBoxClicked(int control);

    NuvorItem* GetItem() const { return m_item; }
    int GetMode() const { return m_mode; }

private:
    CUIMgr* m_manager;
    NuvorItem* m_item = nullptr;
    uint16_t m_mode = 0;
    int m_dragX = 0, m_dragY = 0;
};
