#pragma once
// Window 136: the hub of the honor windows. It owns the kill and been-killed pages, the two
// mercenary pages and the give-up and recall-charge popups, shows one page at a time with the
// open popup on top, keeps the player's honor summary and turns honor result codes into chat
// lines.
#include "Interface/UIBase.h"
#include "Network/HonorResults.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class CUIHonorKillWindow;
class CUIHonorBeenKilledWindow;
class CUIHonorRecallChargeDlg;
class CUIHonorCommissionSoldier;
class CUIHonorProgressSoldier;
class CUIHonorSoldierGiveUpDlg;
struct PvPKillEntry;

// The player's honor points as the kill pages draw them.
struct HonorSummary {
    int32_t grade = 0;  // 0..9
    int32_t cronPoints = 0, cronCap = 0;
    int32_t gameTimePoints = 0, gameTimeCap = 0;
    int32_t killPoints = 0, killCap = 0;
    int32_t total = 0;
    int32_t previousThreshold = 0, nextThreshold = 0, span = 0;
};

class CUIHonorWindow : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kHonorWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kKillPage = 137, kBeenKilledPage = 138, kCommissionPage = 497, kProgressPage = 498;
    static constexpr int kRecordSize = 14;

    explicit CUIHonorWindow(CUIMgr* manager);
    ~CUIHonorWindow() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    void SelectPage(int windowId);
    // The give-up popup of the mercenary pages: mode 0 the mercenary gives up, any other the requester.
    void OpenGiveUpDialog(int mode, int mercenaryId);
    void CloseGiveUpDialog();
    void OpenRecallChargeDialog(PvPKillEntry* entry);
    void CloseRecallChargeDialog();
    void MovePages(int x, int y);
    void SetDragAnchor(int x, int y);
    void RefreshListPages();
    void NotifyPlayerConnection(uint32_t playerId, bool online);
    // The 14-byte honor record: int16 kills, int16 deaths, int16 game time, int64 cron.
    void UpdateHonorSummary(const uint8_t* record);
    void RequestGuildMark(int32_t guildId);
    static void ShowHonorResult(int code);
    // The text and voice of a result code (the table above ShowHonorResult).
    static HonorResultText ResultText(int code);

    // The three parts of the summary, each clamped to its cap.
    static int32_t CalcKillPoints(int kills, int deaths);
    static int32_t CalcGameTimePoints(int gameTime);
    static int32_t CalcCronPoints(int64_t cron);

    const HonorSummary& GetSummary() const { return m_summary; }
    CUIBase* GetCurrentPage() const { return m_current; }
    CUIHonorKillWindow* GetKillPage() const { return m_killPage; }
    CUIHonorBeenKilledWindow* GetBeenKilledPage() const { return m_beenKilledPage; }
    CUIHonorRecallChargeDlg* GetRecallChargeDlg() const { return m_recallCharge; }
    CUIHonorSoldierGiveUpDlg* GetGiveUpDlg() const { return m_giveUp; }
    CUIHonorCommissionSoldier* GetCommissionPage() const { return m_commissionPage; }
    CUIHonorProgressSoldier* GetProgressPage() const { return m_progressPage; }

private:
    bool GiveUpOpen() const;
    bool RecallChargeOpen() const;
    CUIBase* PageById(int windowId) const;
    template <class Event>
    bool Route(Event event);

    CUIMgr* m_manager;
    CUIHonorKillWindow* m_killPage = nullptr;
    CUIHonorBeenKilledWindow* m_beenKilledPage = nullptr;
    CUIHonorProgressSoldier* m_progressPage = nullptr;
    CUIHonorCommissionSoldier* m_commissionPage = nullptr;
    CUIHonorSoldierGiveUpDlg* m_giveUp = nullptr;
    CUIHonorRecallChargeDlg* m_recallCharge = nullptr;
    CUIBase* m_current = nullptr;
    HonorSummary m_summary;
};
