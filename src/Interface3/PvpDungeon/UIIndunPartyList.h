#pragma once
// Window 419, laid out by "edungeon_Partylist.ui" (45 controls): the local party's members and
// whether each is ready to enter the dungeon.
#include "Interface/UIBase.h"
#include "utility/ScreenPort.h"
#include "Interface3/PvpDungeon/IndunWindowDrag.h"
#include "utility/ScreenIds.h"

class CUIMgr;

class CUIIndunPartyList : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kIndunPartyListWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 45;
    // Images 9..32 in six groups of four: not ready, ready, leader, declined.
    enum Control { kClose1 = 1, kClose2 = 2, kFirstImage = 9, kFirstNumber = 33, kFirstName = 39 };
    enum Image { kNotReady = 0, kReady = 1, kLeader = 2, kDeclined = 3 };
    explicit CUIIndunPartyList(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The rows from the party manager (the player alone without a party).
    void Refresh();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override { m_seconds += seconds; }
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void ResetPosition() override { ResetToLayout(); }

private:
    // Images hidden, texts emptied and every member's ready state back to 0.
    void ClearRows();

    CUIMgr* m_manager;
    IndunWindowDrag m_drag;
    float m_seconds = 0.0f;
};
