#pragma once
// Window 41, laid out by "Treasure.ui": the contents of a treasure box the player opened in the world.
// Six places shown three at a time; one item is taken by double-click or dragged out, all of them by
// the take-all button. The window closes itself once the player walks away from the box.
#include "Interface/UIBase.h"
#include "Network/ItemUseMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/NuvorID.h"

#include <array>
#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIMagicBox : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kMagicBoxWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 10;
    static constexpr int kPlaces = 6, kVisible = 3;
    // The open answer: the box identity at 1, the item count at 19, 61-byte item records from 20.
    static constexpr int kIdentityAt = 1, kCountAt = itemuse::kMagicBoxCountAt, kRecordsAt = 20, kAnswerRecords = 10;
    // Farther than this from the box the window closes.
    static constexpr float kReach = 1000.0f;
    enum Control { kDrag = 0, kClose = 1, kFirstPlace = 2, kTakeAll = 5, kScroll = 6, kFirstName = 7 };

    explicit CUIMagicBox(CUIMgr* manager);
    ~CUIMagicBox() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The open answer's body (size bytes): the box identity and its items, at most six.
    void SetContents(const uint8_t* record, int size);
    // An item left the box: the first place holding that item type is emptied; the others stay.
    void RemoveItem(uint32_t serial);
    void Clear();

    NuvorItem* GetItem(int place) const { return place >= 0 && place < kPlaces ? m_items[size_t(place)] : nullptr; }
    int GetItemCount() const { return m_count; }
    const EntityKey& GetBox() const { return m_box; }
    int GetScrollPosition() const;
    // The item shown in a visible place (0-2) at the scroll position; null for an empty place.
    NuvorItem* VisibleItem(int visible) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

private:
    bool LaidOut() const { return GetControlCount() == kControls; }
    CUIMgr* Manager() const;

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::array<NuvorItem*, kPlaces> m_items{};
    int m_count = 0;
    EntityKey m_box{};
};
