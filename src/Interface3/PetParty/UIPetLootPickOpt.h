#pragma once
// Window 279, laid out by "Pet_4.ui": what a looting pet picks up. Thirteen check boxes stand for
// the bits of the loot option mask; how many may be checked grows with the pet's level. Confirm
// sends the mask; the answer stores it in the pet item and the pet entity.
// Controls: 0 title, 1 confirm, 2-8 and 11-16 the check boxes, 9 and 10 cancel.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class ItemPetEntity;

class CUIPetLootPickOpt : public CUIBase, public screens::ModelListener {
public:
    // What the pet answers tell it (itempet::Change).
    void OnModelChanged(int change) override;
    static constexpr int kWindowId = screens::kPetLootPickWindow;
    static constexpr size_t kControls = 17;
    static constexpr int kBoxCount = 13;
    enum Control { kTitle = 0, kConfirm = 1, kCancel = 9, kCancel2 = 10 };
    // The check boxes' control indexes, in the order of the bit table.
    static const int kBoxes[kBoxCount];

    explicit CUIPetLootPickOpt(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The option bit of a check box control; 0 for any other index.
    static uint32_t GetOptionBit(int index);
    // How many options may be checked at a pet level (switch 213: the active pet item's attributes
    // 37-39; else 3, 7, 13); 3 for any other level or without the pet item.
    static int PickLimit(int level);
    // Set bits among the low 16 bits of the mask.
    int CountSelected() const;

    // The mask and boxes from the local player's pet entity, then the limit.
    void Refresh();
    void LoadCheckBox();
    void UpdateLimit(const ItemPetEntity& entity);
    void ToggleOption(int index);
    void ShowLevelLimits();

    bool OnLButtonDown() override { return PressAndStartDrag(dragX, dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    int dragX = 0, dragY = 0;
    uint32_t optionMask = 0;

private:
    CUIMgr* m_manager;
};
