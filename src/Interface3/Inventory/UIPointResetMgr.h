#pragma once
// Window 231: two point-reset materials made into a skill or a stat point reset item at an NPC. The
// chance is the sum of the materials' reset values; the request waits at least four seconds with
// the progress reel (window 239) before its answer is applied.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface/UIWindowStates.h"
#include "Network/ItemUseRequests.h"
#include "Network/NuvorID.h"
#include "item/QrItem.h"

#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CUIGauge;
class CUIEffect_SF;
class CItemInitTable;
class NuvorItem;
class CUIPointResetMgr;

class CUIPointResetBase : public CUIBase {
public:
    CUIPointResetBase(CUIPointResetMgr* manager, int windowId);
    ~CUIPointResetBase() override;
    void Show() override;
    virtual void OnResetResult(bool success) { (void)success; }

protected:
    CUIPointResetMgr* m_manager;
};

// One page: 0 title bar, 1 and 9 close, 3 the other page, 4 and 5 the material cells, 6 the
// product, 7 the chance, 8 compose.
class CUIPointResetPage : public CUIPointResetBase {
public:
    static constexpr size_t kControls = 10;
    CUIPointResetPage(CUIPointResetMgr* manager, int windowId, const char* layout, uint32_t productType,
                      int otherPage);
    ~CUIPointResetPage() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int) override { return HitTest(); }
    void Show() override;
    void Activate() override { m_active = true; }
    void Deactivate() override { m_active = false; }
    // A failed composition's own line.
    void OnResetResult(bool success) override;
    const NuvorItem* PreviewItem() const { return m_preview.get(); }

private:
    int m_dragX = 0, m_dragY = 0;
    int m_otherPage;
    std::unique_ptr<NuvorItem> m_preview;
};

class CUISkillPointReset : public CUIPointResetPage {
public:
    static constexpr int kWindowId = screens::kPointResetWindow;
    explicit CUISkillPointReset(CUIPointResetMgr* manager);
};

class CUIStatPointReset : public CUIPointResetPage {
public:
    static constexpr int kWindowId = 233;
    explicit CUIStatPointReset(CUIPointResetMgr* manager);
};

class CUIPointResetMgr : public CUIBase, public UIRequestState, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = 231;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr float kGaugeSeconds = 4.0f;
    static constexpr uint32_t kOpcode = RCM_ITEM_POINT_RESET_INFO;
    static constexpr size_t kRequestSize = 33;
    static constexpr size_t kAnswerSize = 63;
    explicit CUIPointResetMgr(CUIMgr* manager);
    ~CUIPointResetMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;
    bool CanOpen() override { return m_current->IsOpenable(); }

    // A drop on cell index (0 or 1); false when refused.
    bool SetMaterial(int index);
    void RemoveMaterial(int index);
    void ClearMaterials();
    // The sum of the present materials' reset values times 0.0001, and its "%03.02f%%" text.
    double GetChancePercent() const;
    static std::string FormatChance(double chance);
    // Both materials' reset values when both are present, else 0.
    double GetTotalValue() const;
    void SelectPage(int windowId);
    void MoveSubWindows(int x, int y);
    void StartComposition();
    void StartGauge();
    bool SendCompositionRequest();
    // The 63-byte answer: error, success, the product's record.
    void StoreCompositionResult(const uint8_t* answer, size_t size);
    void ApplyCompositionResult();
    bool IsRangeOk() const { return !NpcGoneOrFar(1000.0f); }
    bool CanClose() const { return !m_gauge && !IsRequestPending(); }

    // The item of a cell the player still has; null otherwise.
    NuvorItem* Material(int index) const;
    const NuvorID2& MaterialId(int index) const { return m_materials[index & 1]; }
    int ResetValueOf(const NuvorItem* item) const;
    CUIPointResetPage* CurrentPage() const { return m_current; }
    CUIGauge* GetGauge() const { return m_gauge.get(); }
    CUIEffect_SF* ProgressWindow() const;
    CItemInitTable* Tables() const { return m_tables.get(); }

    uint8_t resultError = 0, resultSuccess = 0;
    QR_ITEM resultItem;

private:
    void DropGauge();
    void ClearResult();

    CUIMgr* m_manager;
    float m_duration = kGaugeSeconds;
    float m_elapsed = 0.0f;
    bool m_answered = false;
    std::unique_ptr<CItemInitTable> m_tables;
    std::unique_ptr<CUISkillPointReset> m_skill;
    std::unique_ptr<CUIStatPointReset> m_stat;
    CUIPointResetPage* m_current = nullptr;
    NuvorID2 m_materials[2];
    std::unique_ptr<CUIGauge> m_gauge;
};
