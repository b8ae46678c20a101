#pragma once
// Window 47, laid out by "Pet_Explain.ui" (the preview box and the close button): the turning
// preview of the pet a pet item holds, docked to the right edge of the item tooltip (window 44)
// and opened with it.
#include "Interface/UIBase.h"
#include "Interface3/Inventory/ItemExplain.h"

class CUIMgr;

class CPetExplain : public CUIBase {
public:
    static constexpr int kWindowId = 47;
    static constexpr int kControlCount = 2;
    enum Control { kPreviewBox = 0, kCloseButton = 1 };

    explicit CPetExplain(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The item to preview; the pet flag tells the caller to open the window.
    void SetItem(int inventory, int slot);
    void SetItemObject(NuvorItem* item);
    bool HasPet() const { return m_hasPet; }
    NuvorItem* GetItem() const { return m_item.Find(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    void Show() override;
    // Without a pet the window closes at once; else it docks to the item tooltip.
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    // A click elsewhere keeps it open.
    void OnKillFocus() override {}

private:
    void Take(NuvorItem* item);

    CUIMgr* m_manager;
    ExplainedItem m_item;
    bool m_hasPet = false;
    bool m_modelReady = false;
};
