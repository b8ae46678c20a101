#pragma once
// Window 340, laid out by "07_Style_Viewer.ui" (7 controls): a turning copy of the player wearing
// the items of its costume slots (7, 8, 14, 28), drawn from snapshot target 0 into control 2.
#include "Interface/UIBase.h"
#include "Interface3/Character/CharacterPreviewCamera.h"
#include "utility/ScreenIds.h"

#include <memory>

class CPlayer;
class CUIMgr;
class NuvorTexture2;

class CCharacterCostumePreview : public CUIBase {
public:
    static constexpr int kWindowId = screens::kCostumePreviewWindow;
    static constexpr size_t kControlCount = 7;
    static constexpr int kSnapshotTarget = 0;
    static constexpr int kIdleAnimation = 131;

    explicit CCharacterCostumePreview(CUIMgr* manager);
    ~CCharacterCostumePreview() override;
    CUIMgr* GetManager() const { return m_manager; }

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;

    // Camera from the table, costume meshes taken off, buttons released, no zoom.
    void ResetView();
    CharacterPreviewCamera& Camera() { return m_camera; }
    CPlayer* GetCopy() const { return m_copy; }
    bool CostumesApplied() const { return m_costumesApplied; }
    // The last Show drew the snapshot.
    bool SnapshotDrawn() const { return m_snapshotDrawn; }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    CharacterPreviewCamera m_camera;
    bool m_costumesApplied = false;
    bool m_snapshotDrawn = false;
    CPlayer* m_copy = nullptr;
    std::unique_ptr<NuvorTexture2> m_image;
};
