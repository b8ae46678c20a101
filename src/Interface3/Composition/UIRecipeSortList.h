#pragma once
// Window 361, laid out by "08_Made_11_2_01.ui": the recipes the server says the character knows,
// by category (RecipeList.bin of the production type) and sub-kind tab.
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CUIMgr;
class CRecipeListTable;

class CUIRecipeSortList : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kRecipeSortListWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControls = 53;
    static constexpr size_t kAnswerSize = 1602;
    static constexpr int kRecipeIds = 400;
    static constexpr int kCategories = 21;
    static constexpr int kMaxRecipes = 512;
    enum Control : int {
        kTitleBar = 0, kClose = 1, kRowScroll = 2, kTitle = 3, kFirstCategory = 4, kLastCategory = 17,
        kCategoryScroll = 18, kFirstTab = 21, kOk = 27, kClose2 = 28, kFirstChosenTab = 29, kFirstRowName = 35,
        kFirstRowIcon = 41, kFirstRow = 47, kLastRow = 52,
    };

    explicit CUIRecipeSortList(CUIMgr* manager);
    ~CUIRecipeSortList() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Keeps the answer to 0x2307 (1602 bytes; a shorter body is kept zero-filled).
    void ApplyRecipeIds(const uint8_t* body, size_t size);
    void FillCategories();
    void FillRecipeList(int kind, int subKind);
    void ShowTab(int t);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    const std::vector<RecipeListEntry>& Recipes() const { return recipes; }
    const std::array<RecipeListEntry, kCategories>& Categories() const { return categories; }
    const CRecipeListTable* Table() const { return m_table.get(); }

    int dragX = 0, dragY = 0;
    int32_t chosenRecipe = 0;
    int32_t chosenCategory = 0;
    int tab = 0;
    int chosenRowControl = -1;
    int chosenCategoryControl = -1;
    int hoverRowControl = -1;
    int32_t hoverCategory = 0;
    // Set by the senders of 0x2307: an NPC's list closes when the NPC is gone or far.
    bool npcBound = true;

private:
    int RowPosition() const;
    int CategoryPosition() const;

    CUIMgr* m_manager;
    std::unique_ptr<CRecipeListTable> m_table;
    std::array<uint8_t, kAnswerSize> answer{};
    std::array<RecipeListEntry, kCategories> categories{};
    std::vector<RecipeListEntry> recipes;
    gfx::Texture* categoryMark = nullptr;
    gfx::Texture* rowMark = nullptr;
};
