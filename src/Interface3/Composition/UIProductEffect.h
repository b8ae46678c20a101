#pragma once
// Window 372, laid out by "UIEffect_4.ui": a congratulation picture for six seconds (0 craft level
// up, 1 recipe learned, 2 processing level up).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

class CUIMgr;

class CUIProductEffect : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kProductEffectWindow;
    static constexpr int kImages = 3;
    static constexpr float kShowSeconds = 6.0f;
    enum Kind {
        kCraftLevelUp = screens::kCraftLevelUpEffect,
        kRecipeLearned = screens::kRecipeLearnedEffect,
        kProcessingLevelUp = screens::kProcessingLevelUpEffect,
    };
    explicit CUIProductEffect(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void Start(int kind);
    // Told the picture to show (screens::ProductEffect).
    void OnModelChanged(int change) override { Start(change); }
    int GetEffectKind() const { return effectKind; }
    void Show() override;
    void Deactivate() override;
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    int effectKind = -1;
    float effectStart = 0.0f;

private:
    CUIMgr* m_manager;
};
