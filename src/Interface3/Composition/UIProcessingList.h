#pragma once
// Window 360, laid out by "08_Made_10_2_01.ui": the processing recipes of one processing type with
// six category tabs; OK opens the chosen recipe in window 359.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>
#include <string>

class CUIMgr;
namespace gfx { class Texture; }

class CUIProcessingList : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 360;
    static constexpr int kControls = 36;
    static constexpr int kEntries = 128;
    enum Control : int {
        kTitleBar = 0, kClose = 1, kScroll = 2, kTitle = 3, kFirstTab = 4, kOk = 10, kClose2 = 11,
        kFirstChosenTab = 12, kFirstName = 18, kFirstIcon = 24, kFirstRow = 30, kLastRow = 35,
    };
    struct Entry {
        int32_t recipeId = 0;
        int32_t category = 0;
        std::string recipeName;
        gfx::Texture* recipeIcon = nullptr;
    };

    explicit CUIProcessingList(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SelectTab(int t);
    void BuildList();
    void FilterByTab(int t);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    int listKind = 0;  // 0 the profession's list, 10 and 11 the two special lists
    int dragX = 0, dragY = 0;
    int32_t recipeTotal = 0;
    std::array<Entry, kEntries> allEntries{};
    std::array<Entry, kEntries> shownEntries{};
    int shownCount = 0;
    int32_t selectedRecipe = 0;
    int selectedRow = -1;
    int hoveredRow = -1;
    gfx::Texture* highlight = nullptr;

private:
    int ScrollPosition() const;
    CUIMgr* m_manager;
};
