#pragma once
// Window 411, laid out by "Release_Belong.ui": a release scroll (kind 206 for weapons, 207 for
// armour and shields) takes the binding off the bound item dropped on its slot (0x1458). The item
// code stores the scroll (the held item) and opens the window.
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIReleaseBelong : public CUIBase, public UIHeldItem, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kReleaseBelongWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kRequestSize = 20;
    static constexpr size_t kControlCount = 5;
    static constexpr int kWeaponScroll = 206, kArmourScroll = 207;
    // Option 76 bit value 2: the item is bound.
    static constexpr int kBindOption = 76, kBoundBit = 2;
    enum Control { kTitle = 0, kConfirm = 1, kClose = 2, kSlot = 3, kTitleText = 4 };

    explicit CUIReleaseBelong(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    NuvorItem* GetScroll() const { return GetItem(); }
    NuvorItem* GetTarget() const { return m_target; }
    // Whether the scroll can release the item: bound, not worn, of the scroll's kinds.
    static bool Accepts(const NuvorItem& scroll, const NuvorItem& item);
    // The 20-byte request for scroll and target; false without both or when the send failed.
    bool SendRelease();
    // The server released the binding: the options cleared, one scroll used, the window closed.
    void OnReleaseAnswer();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

private:
    void ReleaseTarget();
    // The carried item onto the slot; true when the slot took it.
    bool TakeDrop();

    CUIMgr* m_manager;
    NuvorItem* m_hovered = nullptr;
    NuvorItem* m_target = nullptr;
    int m_dragX = 0, m_dragY = 0;
};
