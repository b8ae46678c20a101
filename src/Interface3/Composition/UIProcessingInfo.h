#pragma once
// Window 359, laid out by "08_Made_10_3.ui": one processing recipe, its result and up to five
// materials; start runs a progress gauge for the recipe's time, then asks the server (0x2315).
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CUIGauge;

class CUIProcessingInfo : public CUIBase, public UIRequestState, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kProcessingInfoWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControls = 24;
    static constexpr int kRows = 10;
    static constexpr size_t kAnswerSize = 62;
    enum Control : int {
        kTitleBar = 0, kBack = 1, kScroll = 2, kResultIcon = 3, kFirstIcon = 4, kResultName = 9, kFirstOwned = 10,
        kTime = 15, kMaxCount = 16, kFirstNeeded = 17, kStart = 22, kBack2 = 23,
    };

    explicit CUIProcessingInfo(CUIMgr* manager);
    ~CUIProcessingInfo() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SetRecipe(int32_t id) { recipeId = id; }
    void LoadRecipe();
    void CountOwnedResources();
    void ComputeMaxCount();
    void StartProcessing();
    // The 62-byte answer to 0x2315: the code, then the result item's record.
    void OnProcessingResult(const uint8_t* body, size_t size);
    void ConsumeResources();
    CUIGauge* GetGauge() const { return gauge.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    int dragX = 0, dragY = 0;
    int32_t resultType = 0;
    std::string resultName;
    gfx::Texture* resultIcon = nullptr;
    std::array<RecipeListEntry, kRows> materials{};  // type, needed, owned
    int32_t hoveredItemType = 0;
    int32_t craftTime = 0;
    int32_t recipeId = 0;
    int32_t maxCount = 0;
    float frameTime = 0.0f;
    bool busy = false;
    // The recipe of the request in flight (the window forgets its own when it closes).
    int32_t sentRecipe = 0;

private:
    int ScrollPosition() const;
    // Ends the item lock of a processing.
    void ReleaseLock();

    CUIMgr* m_manager;
    std::unique_ptr<CUIGauge> gauge;
};
