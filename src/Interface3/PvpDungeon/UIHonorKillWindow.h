#pragma once
// The kill-list pages of the honor window: window 137 ("KillingList_honor_A.ui") lists the players
// the local player killed, window 138 ("KillingList_Honor_B.ui") those who killed the local player,
// with recall buttons and charge buttons. Five rows a page, read from the local player's PvP state;
// both draw the honor summary the hub keeps and the PK state.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIHonorWindow;
struct PvPKillEntry;

// What both pages share: paging, dragging with the hub's other pages, the summary and the rows.
class CUIHonorListPage : public CUIBase {
public:
    static constexpr int kRowsPerPage = 5;
    enum Control {
        kTitle = 0, kTabFirst = 1, kTabSecond = 2, kInfoButton = 3, kCloseButton = 4, kPkStateText = 5,
        kPkCountdown = 6, kGradeFirst = 7, kGradeLast = 16, kProgressGauge = 17, kKillGauge = 18,
        kCronGauge = 19, kGameTimeGauge = 20, kTotalText = 21, kKillText = 22, kCronText = 23,
        kGameTimeText = 24, kPageText = 25, kFirstPage = 26, kPreviousPage = 27, kNextPage = 28, kLastPage = 29,
        kNameFirst = 30, kDateFirst = 35, kTimeFirst = 40, kMarkFirst = 45, kRowButtonFirst = 50,
    };
    static constexpr uint32_t kOnlineColour = 0xFFFFFFFFu, kOfflineColour = 0xFF909090u;

    CUIHonorListPage(int windowId, const char* layout, CUIHonorWindow* owner);

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;

    // Recounts the pages from the list; the current page falls to the page count.
    void RecountPages();
    void SetDragAnchor(int x, int y) {
        m_anchorX = x;
        m_anchorY = y;
    }
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    // The entry of row r (0..4) of the current page; null past the list's end.
    PvPKillEntry* RowEntry(int row) const;

protected:
    virtual int EntryCount() const = 0;
    virtual PvPKillEntry* EntryAt(int index) const = 0;
    // The tab ids of controls 1 and 2 and whether the title's drag lets the controls see moves.
    virtual int TabTarget(int control) const = 0;
    virtual bool MovesReachControlsWhileDragging() const = 0;
    // The actions every page shares; false for a control index it does not know.
    bool CommonClick(int index);
    // The common drawing of one control; false when the page draws it itself.
    void DrawCommon();
    bool DrawCommonControl(int index);
    void RefreshRowTexts();
    void SendListRequest(uint8_t kind);

    CUIHonorWindow* m_owner;
    int m_pageCount = 1;
    int m_currentPage = 1;
    int m_anchorX = 0, m_anchorY = 0;
};

class CUIHonorKillWindow : public CUIHonorListPage {
public:
    static constexpr int kWindowId = 137;
    static constexpr int kRewardButton = 55, kHiddenControl = 56, kBlinkFirst = 57;
    static constexpr float kBlinkSeconds = 5.0f, kBlinkStep = 0.5f;

    explicit CUIHonorKillWindow(CUIHonorWindow* owner);

    void Activate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonUp() override;

    int SetPlayerOnline(uint32_t playerId);
    int SetPlayerOffline(uint32_t playerId);
    void UpdateOnlineBlink(float seconds);
    bool IsBlinking() const { return m_blinkActive != 0; }

protected:
    int EntryCount() const override;
    PvPKillEntry* EntryAt(int index) const override;
    int TabTarget(int control) const override { return control == kTabFirst ? 498 : 138; }
    bool MovesReachControlsWhileDragging() const override { return true; }

private:
    int m_blinkActive = 0;
    int m_blinkToggle = 0;
    float m_blinkElapsed = 0.0f;
    float m_blinkStep = 0.0f;
};

class CUIHonorBeenKilledWindow : public CUIHonorListPage {
public:
    static constexpr int kWindowId = 138;
    static constexpr int kChargesFirst = 55, kChargeButtonFirst = 60, kRewardButton = 65, kHiddenControl = 66;

    explicit CUIHonorBeenKilledWindow(CUIHonorWindow* owner);

    void Activate() override;
    void Show() override;
    bool OnLButtonUp() override;

    int SetPlayerOnline(uint32_t playerId);
    int SetPlayerOffline(uint32_t playerId);
    void RequestHonorData();

protected:
    int EntryCount() const override;
    PvPKillEntry* EntryAt(int index) const override;
    int TabTarget(int control) const override { return control == kTabFirst ? 498 : 137; }
    bool MovesReachControlsWhileDragging() const override { return false; }
};

// Opens the honor reward windows (473) with the kill pages' counterpart key.
void OpenHonorRewards();
