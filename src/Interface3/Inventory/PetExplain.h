#pragma once
// Window 47, laid out by "Pet_Explain.ui" (the preview box and the close button): the turning
// preview of the pet a pet item holds, docked to the right edge of the item tooltip (window 44)
// and opened with it.
#include "Interface/UIBase.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "platform/gfx/Math.h"

#include <memory>

class CUIMgr;
class ItemPetEntity;
class NuvorTexture2;

class CPetExplain : public CUIBase {
public:
    static constexpr int kWindowId = 47;
    static constexpr int kControlCount = 2;
    enum Control { kPreviewBox = 0, kCloseButton = 1 };

    // The off-screen target the preview is drawn into.
    static constexpr int kSnapshotTarget = 2;
    static constexpr int kPreviewSize = 256;

    explicit CPetExplain(CUIMgr* manager);
    ~CPetExplain() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The item to preview; the pet flag tells the caller to open the window.
    void SetItem(int inventory, int slot);
    void SetItemObject(NuvorItem* item);
    bool HasPet() const { return m_hasPet; }
    NuvorItem* GetItem() const { return m_item.Find(); }
    // The pet the item holds, made from its kind-62 template and placed in the scene; null without
    // a template, a local player or a scene.
    ItemPetEntity* CreatePetModel(NuvorItem* item);
    ItemPetEntity* GetPreviewEntity() const { return m_preview; }
    // The look-at point is the pet's head (or 150 above its feet), the eye 65 in front of it.
    void UpdateCamera();
    const gfx::Vector3& GetEye() const { return m_eye; }
    const gfx::Vector3& GetLookAt() const { return m_lookAt; }
    // Whether the last Show drew the preview picture.
    bool PreviewDrawn() const { return m_previewDrawn; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    // Every frame: the camera follows the pet and the snapshot draws it once its actor is loaded.
    void Update(float seconds) override;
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
    void ReleasePreview();
    bool DeviceSuspended() const;

    CUIMgr* m_manager;
    ExplainedItem m_item;
    bool m_hasPet = false;
    bool m_modelReady = false;
    ItemPetEntity* m_preview = nullptr;
    gfx::Vector3 m_eye, m_lookAt;
    std::unique_ptr<NuvorTexture2> m_texture;
    bool m_previewDrawn = false;
};
