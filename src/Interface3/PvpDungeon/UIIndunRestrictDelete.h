#pragma once
// Window 435, laid out by "edungeon_list.ui" (32 controls): the rooms whose entry restriction the
// item in use can reset; a row button asks (message box 76) and OK sends the reset (0x2528).
#include "Interface3/PvpDungeon/UIIndunList.h"
#include "utility/ScreenIds.h"

#include <cstdint>

class CUIMgr;

class CUIIndunRestrictDelete : public CIndunRoomListWindow {
public:
    static constexpr int kWindowId = screens::kIndunRestrictDeleteWindow;
    static constexpr int kAskBoxKind = 76;
    explicit CUIIndunRestrictDelete(CUIMgr* manager) : CIndunRoomListWindow(kWindowId, manager) {}

    // Asks with box 76 and remembers the row.
    void AskReset(int row);
    // The reset of the remembered row's room (15 bytes) with the item whose use is pending; false
    // when the room or the item is missing.
    bool SendReset();
    int GetChosenRow() const { return m_chosenRow; }

    void Activate() override;
    void Deactivate() override;

private:
    void ShowRowButton(int row, const IndunListEntry& entry) override;
    void TakeRow(int row) override { AskReset(row); }
    void CloseSelf() override;

    uint16_t m_chosenRow = 0;
};
