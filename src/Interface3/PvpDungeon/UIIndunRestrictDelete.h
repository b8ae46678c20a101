#pragma once
// Window 435, laid out by "edungeon_list.ui" (32 controls): the rooms whose entry restriction the
// item in use can reset; a row button asks (message box 76) and OK sends the reset (0x2528).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "Interface3/PvpDungeon/IndunWindowDrag.h"

#include <cstdint>

class CUIMgr;

class CUIIndunRestrictDelete : public CUIBase {
public:
    static constexpr int kWindowId = screens::kIndunRestrictDeleteWindow;
    static constexpr int kAskBoxKind = 76;
    explicit CUIIndunRestrictDelete(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void ShowPage(int page);
    // Asks with box 76 and remembers the row.
    void AskReset(int row);
    // The reset of the remembered row's room (15 bytes) with the item whose use is pending; false
    // when the room or the item is missing.
    bool SendReset();
    int GetPage() const { return m_page; }
    int GetLastPage() const { return m_lastPage; }
    int GetChosenRow() const { return m_chosenRow; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
    IndunWindowDrag m_drag;
    float m_seconds = 0.0f;
    int m_page = 0;
    int m_lastPage = 0;
    uint16_t m_chosenRow = 0;
};
