#pragma once
// Window 217, laid out by "GuildWar_Entrance.ui": the player picks one of the three war areas and
// goes on to the spawn point (window 219). The entry answer (0x2209) comes back here: code 167 asks
// to leave the party first, 0 moves the player in and opens the war's information and score.
// Controls: 0 title bar, 1 close, 2 OK, 3-5 the areas 1-3 (check boxes used as radio buttons).
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

class CUIMgr;
class CUIChildDlg;

class CUIAreaOccupyGuildWarEntrance : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAreaWarEntranceWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 6;
    enum Control { kTitle = 0, kClose = 1, kOk = 2, kFirstArea = 3 };
    static constexpr int kLeavePartyCode = 167;

    explicit CUIAreaOccupyGuildWarEntrance(CUIMgr* manager);
    ~CUIAreaOccupyGuildWarEntrance() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;

    // Box 3 shown and usable when first is non-zero; boxes 4 and 5 always hidden.
    void ShowAreaChecks(int first, int, int);
    void SetAreaChecks(int a, int b, int c);
    // The own guild's area flags choose the area: bit 0 area 1, else bit 1 area 2, else bit 2 area 3.
    void SelectAreaFromGuildFlags();
    // The entry answer's code (all but 207 and 208, which its handler shows).
    void OnEnterAnswer(int code);

    int GetChosenArea() const { return m_area; }
    CUIChildDlg* GetDialog() const { return m_dialog; }

private:
    void ChooseArea(int area);
    void CloseDialog();
    void CloseSelf();
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    CUIChildDlg* m_dialog = nullptr;
    int m_area = 0;
};
