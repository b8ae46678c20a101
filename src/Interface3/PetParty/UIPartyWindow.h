#pragma once
// Window 15, laid out by "Party_new.ui": one row for each party member (the local player included)
// with level, name and class, and for members in view their life and mana bars and affect icons.
// Its buttons invite, leave, expel, hand over the leadership, choose the distribution mode, start a
// loot division, target a row's member and search a member.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CPartyMgr;
class CPartyMember;
class NetEntityClass2;
class CUIChildDlg;
class CUIPartyItemDivisionWindow;

class CUIPartyWindow : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kPartyWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 57;
    static constexpr int kFindNameLength = 20;
    enum Control { kTitle = 0, kClose = 1, kInvite = 2, kLeave = 3, kExpel = 4, kDistribution = 5, kLeader = 6,
                   kLootDivision = 7, kFirstRowButton = 8, kFirstRowText = 14, kFirstBar = 38, kFirstSecondLine = 50,
                   kFind = 56 };

    CUIPartyWindow(CUIMgr* manager, int x, int y, int width, int height);
    ~CUIPartyWindow() override;
    // The local player's party, given by the main interface once the player exists.
    CPartyMgr* party = nullptr;
    CUIMgr* GetManager() const { return m_manager; }

    void Show() override;
    void Update(float seconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;

    void OnDistributionModeNotice(int mode);
    void CloseFindDialog();
    void OpenItemDivision();
    void CloseItemDivision();
    void SendFindPlayer(const std::string& name);
    void FindMember();
    void Relayout();

    // The filled width of a row bar: value / maximum of the control, never beyond it.
    static int BarFill(int fullWidth, int value, int maximum);
    // -1 when no row is chosen.
    int selectedRow = -1;
    CUIPartyItemDivisionWindow* GetItemDivision() const { return m_itemDivision.get(); }
    CUIChildDlg* GetFindDialog() const { return m_findDialog.get(); }

private:
    void DrawRow(int row, const CPartyMember& member, NetEntityClass2* entity);
    void DrawRowText(int control, const char* text, uint32_t colour, int alignment);
    void DrawAffects(int row, NetEntityClass2& entity);
    bool ActOn(int control);
    // The find dialog's answer (OK sends the name, Cancel closes); true when it had one.
    bool TakeFindAnswer();

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::unique_ptr<CUIPartyItemDivisionWindow> m_itemDivision;
    std::unique_ptr<CUIChildDlg> m_findDialog;
};
