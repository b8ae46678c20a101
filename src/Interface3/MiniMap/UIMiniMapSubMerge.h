#pragma once
#include <memory>

#include "Interface3/MainInterface/UIChildDlg.h"
// Window 21 with content switches 117 and 231 on, laid out by "minimap_sub_btn.ui": the larger
// feature bar, a column below the mini map or two rows to its left, that can slide off the screen.
#include "Network/MailRecords.h"
#include "Interface3/MiniMap/UIMiniMapBar.h"

class CUIMiniMapSubMerge : public CUIMiniMapBarBase {
public:
    enum Control {
        CO_PARTYMATCHING = 0, CO_QUEST, CO_TALK, CO_PET, CO_EVENT, CO_MALL, CO_EXCHANGE, CO_MEETPLACE, CO_CARDGAME,
        CO_PCEVENT, CO_BATTLEINFO, CO_SHOP, CO_ACHIEVE, CO_ROTATE, CO_TALK_TEX, CO_MOVEIN, CO_MOVEOUT, CO_RESTRICT,
        CO_REUSEITEM, CO_ARENA, CO_ATTENDANCE_ICON, CO_LUCKEY, CO_PCBANG, kControlCount
    };
    static constexpr int kAchievements = 445;
    explicit CUIMiniMapSubMerge(CUIMgr* manager);

    // Right under the mini map (window 12), its right edge 32 pixels in from the map's.
    void PlaceBelowMiniMap();
    // The buttons the bar shows, in their order.
    static std::vector<int> ButtonList();
    bool IsHorizontal() const { return m_horizontal; }
    bool IsSliding() const { return m_sliding; }
    bool IsSlidingOut() const { return m_slidingOut; }
    // The mail button: false (not taken) without the reserved value (312, 138); else the mail-open
    // request 0x260C {own id, 0} unless the guard from the last one still runs.
    bool OnMailButton();
    bool IsMailOpenGuardRunning() const { return m_mailOpenTimer.running; }
    // The item mall and event windows by the service code.
    void OpenMall();
    void DrawPcRoomButton();
    void OpenArena();

    // The lucky number event is over for now: a notice at the top of the screen (text 19463).
    void ShowLuckyNumberNotice();
    CUIChildDlg* GetLuckyNotice() const { return m_luckyNotice.get(); }

    void SetPosition(int x, int y) override;
    void Update(float seconds) override;
    bool OnLButtonUp() override;
    void Show() override;

protected:
    const std::vector<std::string>& ControlNameList() const override;

private:
    void ShowControl(int index, bool on);
    void Slide();
    void OnLuckyNumberButton();

    bool m_horizontal = false;
    bool m_sliding = false, m_slidingOut = false;
    float m_frameSeconds = 0.0f;
    int m_firstX = 0;
    int m_mallAlpha = 0, m_mallDirection = 10;
    KavelUIHelper::IntervalTimer m_mailOpenTimer;
    std::unique_ptr<CUIChildDlg> m_luckyNotice;
};
