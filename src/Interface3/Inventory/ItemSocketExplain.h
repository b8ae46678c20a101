#pragma once
// The description windows of socketable items: window 367 ("08_Made_Explain_Window.ui") for
// weapons, armour, shields and the other socketable kinds, window 545
// ("08_made_explain_window_cu.ui") for costume kinds 85, 88, 96, 109 and 117. The lines of the item
// tooltip with the socket lines first and the options of every active booster, the sockets under
// the list, and a button that opens the booster window for the item.
#include "Interface3/Inventory/ItemExplain.h"
#include "Network/ItemProcessProtocols.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>

class CItemSocketExplain : public CItemExplain, public screens::ModelListener {
public:
    static constexpr int kWindowId = itemprocess::kSocketExplainWindow;
    static constexpr int kControlCount = 14;
    static constexpr int kBoosterWindow = 362;
    enum Control {
        kTitleBar = 0, kIconPlace = 1, kNameText = 2, kList = 3, kCloseButton = 4, kBoosterButton = 6,
        kFirstSocket = 7, kActivePicture = 12, kClosedPicture = 13,
    };

    explicit CItemSocketExplain(CUIMgr* manager);
    // A right click that had to ask for the item's sockets: the window opens when they come.
    void AwaitSockets() { m_awaitingSockets = true; }
    void OnModelChanged(int change) override;

    void Activate() override;
    void Deactivate() override;
    void Show() override;
    // Sockets under the list; the booster button below them unless the item takes no booster.
    void PlaceSocketButtons();
    // The picture drawn at socket i (image 12 or 13), 0 for none.
    int SocketPicture(int socket) const;
    // Dragging re-places the sockets; the socket place under the cursor and its active booster are
    // kept for the description drawn with the window.
    bool OnMouseMove() override;
    int GetHoveredSocket() const { return m_hoveredSocket; }
    int GetHoveredBooster() const { return m_hoveredBooster; }

protected:
    void OnControlReleased(int control) override;

private:
    static const Step kSocketSteps[];
    bool m_awaitingSockets = false;
    int m_hoveredBooster = 0, m_hoveredSocket = -1;
};

class CCostumeItemSocketExplain : public CItemExplain, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kCostumeSocketExplainWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 28;
    static constexpr int kBoosterWindow = 546;
    enum Control {
        kPanel = 0, kTitleBar = 1, kIconPlace = 2, kNameText = 3, kList = 4, kCloseButton = 5, kBoosterButton = 7,
        kFirstCountImage = 8,
    };

    explicit CCostumeItemSocketExplain(CUIMgr* manager);
    void AwaitSockets() { m_awaitingSockets = true; }

    void Activate() override;
    void Deactivate() override;
    void PlaceSocketControls();
    // Active boosters by colour group; each group shows the count image of its count.
    void UpdateBoosterGroupImages(const NuvorItem* item);
    int GetGroupCount(int group) const { return group >= 0 && group < 5 ? m_groupCounts[size_t(group)] : 0; }
    // The booster group whose count image (one or more boosters) is under the cursor, 0 for none;
    // its boosters are described while the window is drawn.
    bool OnMouseMove() override;
    void Show() override;
    int GetHoveredGroup() const { return m_hoveredGroup; }

protected:
    void OnControlReleased(int control) override;

private:
    static const Step kCostumeSteps[];
    std::array<int, 5> m_groupCounts{};
    bool m_awaitingSockets = false;
    int m_hoveredGroup = 0;
};

// The booster button: an equipped item only says so; a lock shows its reason; otherwise the item is
// marked in use and the booster window opens.
void OpenBoosterWindowFor(CUIMgr* manager, NuvorItem* item, int boosterWindow);
