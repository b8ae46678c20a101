#pragma once
// Window 352, laid out by "08_Made_1.ui": one recipe with its product, its ten materials (held and
// needed), its numbers and the productions left; its produce button asks for a production (0x230A).
// The layout's free text boxes 28-32 carry the names of the five material rows shown: a count beside a
// bare cell told a player nothing.
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <string>

class CUIMgr;

class CUIRecipeInfo : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kRecipeInfoWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControls = 41;
    static constexpr int kMaterials = 10;
    static constexpr size_t kStateAnswerSize = 13;
    static constexpr uint32_t kHeldColour = 0xFFC8FF0Bu, kMissingColour = 0xFFFF0000u;
    enum Control : int {
        kTitleBar = 0, kClose = 1, kScroll = 2, kProductIcon = 3, kFirstMaterialIcon = 4, kProductName = 9,
        kProduce = 10, kBack = 11, kCraftPoints = 12, kSockets = 13, kTime = 14, kReuse = 15, kConsumption = 16,
        kCraftable = 17, kFirstHeld = 18, kFirstNeeded = 23, kFirstMaterialName = 28, kLeft = 40,
    };

    explicit CUIRecipeInfo(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SetRecipeId(int32_t id) { recipeId = id; }
    int32_t GetRecipeId() const { return recipeId; }
    // The make button shown and enabled, or hidden and disabled.
    void SetMakeButtonEnabled(bool on);
    void LoadRecipe();
    // The 13-byte answer to 0x2308: the last production time at 5, the used count at 9.
    void ApplyProductionState(const uint8_t* body, size_t size);
    void CountOwnedResources();
    void ComputeMaxCount();
    // After a successful production start: the materials leave the inventory.
    void ConsumeMaterials();
    void ShowLastProductionNotice();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    const std::array<RecipeListEntry, kMaterials>& Materials() const { return materials; }
    int MaterialCount() const;

    int dragX = 0, dragY = 0;
    int32_t recipeId = 0;
    int32_t productType = 0;
    int32_t maxStack = 0;
    std::string productName;
    gfx::Texture* productIcon = nullptr;
    std::array<RecipeListEntry, kMaterials> materials{};
    int32_t hoverItemType = 0;
    int32_t craftTime = 0, craftMaxPoint = 0, reuseTime = 0, actionConsumption = 0;
    int32_t maxCount = 9999;
    int32_t productSockets = 0;
    int32_t usedCount = 0;
    int32_t destructionCount = 0;
    int64_t lastProductionTime = 0;

private:
    int ScrollPosition() const;
    // The name a double click names: the product (control 3) or a material row; empty otherwise.
    std::string NameUnder(int control) const;

    CUIMgr* m_manager;
    CUIControlBase* produceButton = nullptr;
};
