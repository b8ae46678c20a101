#pragma once
// Window 417, laid out by "edungeon_list_member.ui" (51 controls): the six places of one room; a
// row button opens the party menu for that player.
#include "Interface/UIBase.h"
#include "Interface3/PvpDungeon/IndunWindowDrag.h"

class CUIMgr;

class CUIIndunMemberList : public CUIBase {
public:
    static constexpr int kWindowId = 417;
    static constexpr size_t kControls = 51;
    enum Control {
        kClose1 = 1, kClose2 = 2, kFirstFlagA = 3, kFirstNumber = 9, kFirstName = 15, kFirstFlagCOn = 21,
        kFirstFlagCOff = 27, kFirstFlagBOn = 33, kFirstFlagBOff = 39, kFirstButton = 45
    };
    explicit CUIIndunMemberList(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The six rows from the member store.
    void FillRows();
    // The party menu (438 for a leader or a player without party, else 436) for member row.
    bool OpenMenuFor(int row);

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
    void ClearRows();

    CUIMgr* m_manager;
    IndunWindowDrag m_drag;
    float m_seconds = 0.0f;
};
