#pragma once
// Window 276, laid out by "Portal.ui" (4 controls: 0 the frame, 1 the list, 2 confirm, 3 close): the
// destination a teleport item takes the player to. The item use stores the item here and opens the
// window; confirm uses it again with the picked row's destination. The developer command that lists
// animations shows its entries here too.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <string>
#include <utility>
#include <vector>

class CUIMgr;
class NuvorItem;

class CUIHomePortalWindow : public CUIBase, public screens::ItemTaker, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kHomePortalWindow;
    // A home portal scroll used from the bags: the list opens for it, from the registered portals.
    bool TakeItem(int purpose, NuvorItem* scroll) override {
        scrollItem = scroll;
        if (purpose == screens::kHomePortalRegisteredScroll) fromRegisteredList = true;
        return true;
    }
    int AnswerModel(int question) const override { return question == screens::kAskHomePortalChosen ? chosenPortal : 0; }
    static constexpr size_t kControls = 4;
    enum Control { kFrame = 0, kList = 1, kConfirm = 2, kClose = 3 };
    static constexpr int kWorldMapWindow = 13;
    static constexpr int kNoRowText = 76;

    explicit CUIHomePortalWindow(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The race mask a player's type word is listed by: 0x8800, 0x7700 or 0.
    static int RaceMaskOf(uint32_t typeWord);
    // The registered destinations, one row per distinct name (the first id of a name wins).
    void FillFromRegisteredList();
    void AddDeveloperEntry(int index, const std::string& name) { developerEntries.emplace_back(index, name); }

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;

    // The home portal scroll the window was opened with and the destination chosen on it (0 none).
    NuvorItem* scrollItem = nullptr;
    int chosenPortal = 0;
    bool rowPicked = false;
    bool developerList = false;
    bool fromRegisteredList = false;
    std::vector<std::pair<int, std::string>> destinations;
    std::vector<std::pair<int, std::string>> developerEntries;

private:
    bool LaidOut() const { return GetControlCount() == kControls; }
    void AddRow(const std::string& text);
    void SetWorldMapDestination(int value);
    void Close();

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
