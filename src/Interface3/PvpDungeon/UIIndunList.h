#pragma once
// Window 416, laid out by "edungeon_list.ui" (32 controls): the open dungeon rooms, five a page; a
// row button asks for the room's members (0x251B).
#include "Interface/UIBase.h"
#include "Interface3/PvpDungeon/IndunWindowDrag.h"

#include <cstdint>
#include <string>

class CUIMgr;
struct IndunListEntry;

// What the room list and the reset window share: their controls and the rows of a page.
namespace indunrooms {
constexpr size_t kControls = 32;
constexpr int kRowsPerPage = 5;
enum Control {
    kClose1 = 1, kClose2 = 2, kPrevPage = 3, kNextPage = 4, kPageText = 5, kPointsText = 6, kFirstImage = 7,
    kFirstButton = 12, kFirstName = 17, kFirstState = 22, kFirstTime = 27
};
// The last page index of count rooms (a multiple of five ends with an empty page).
inline int LastPage(int count) { return count / kRowsPerPage; }
// The remaining time of a room ending at endTime (server seconds), now being the server clock.
std::string RemainingText(uint32_t endTime, uint32_t now);
// The dungeon points: formatted amount, a blank, text 70512.
std::string PointsText();
const IndunListEntry* EntryAt(int index);
}  // namespace indunrooms

// The room list and the reset window: one layout, its pages of rooms, the drag and the points shown
// anew each second; each shows a room's row button and takes its release in its own way.
class CIndunRoomListWindow : public CUIBase {
public:
    CIndunRoomListWindow(int windowId, CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void ShowPage(int page);
    int GetPage() const { return m_page; }
    int GetLastPage() const { return m_lastPage; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override { ShowImagesAndControls(); }
    void Deactivate() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void ResetPosition() override { ResetToLayout(); }

protected:
    // The row button of a shown room.
    virtual void ShowRowButton(int row, const IndunListEntry& entry) = 0;
    virtual void TakeRow(int row) = 0;
    // A close button released.
    virtual void CloseSelf() = 0;
    // Opened on its first page, the clock from 0; the other list (one of the two stands) closes.
    void OpenOnFirstPage(int otherList);

    CUIMgr* m_manager;

private:
    IndunWindowDrag m_drag;
    float m_seconds = 0.0f;

protected:
    int m_page = 0;
    int m_lastPage = 0;
};

class CUIIndunList : public CIndunRoomListWindow {
public:
    static constexpr int kWindowId = 416;
    explicit CUIIndunList(CUIMgr* manager) : CIndunRoomListWindow(kWindowId, manager) {}

    // 0x251B with the room id of entry 5 x page + row; false when the store or the entry is missing.
    bool RequestRoom(int row);
    void Activate() override;

private:
    void ShowRowButton(int row, const IndunListEntry& entry) override;
    void TakeRow(int row) override { RequestRoom(row); }
    void CloseSelf() override;
};
