#pragma once
// Window 490, laid out by "KillingList_merce_popup_request.ui": commissions a mercenary against a
// player of the been-killed list for a reward, then waits for the answer until the time limit.
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "Network/MercenaryRecords.h"
#include "utility/ScreenIds.h"

#include <memory>

class CUIMgr;
class CMoneyExplain;
class CUIControlComboBox;
struct PvPKillEntry;

class CUIHonorSoldierRequestDlg : public CUIMercenaryDialog {
public:
    static constexpr int kWindowId = screens::kHonorSoldierRequestWindow;
    static constexpr int kBodySize = 147;
    enum Control { kTitle = 0, kSend = 1, kCancel = 2, kStateText = 3, kRewardLabel = 4, kRewardEdit = 5,
                   kTargetBox = 6, kCountBox = 7 };

    explicit CUIHonorSoldierRequestDlg(CUIMgr* manager);
    ~CUIHonorSoldierRequestDlg() override;
    CUIMgr* GetManager() const { return m_manager; }

    void Setup(const MercenaryRecord& record);
    void SelectTarget(int index);
    // False when nothing went out (a bad reward, not enough money, no target).
    bool SendRequest();
    void WithdrawRequest();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    void SetRewardText(const char* text);
    bool IsWaiting() const { return m_waiting; }
    float GetTimeLimit() const { return m_timeLimit; }
    const MercenaryRecord& GetRecord() const { return m_record; }
    // The request body as it was last sent (empty before the first).
    const MercenaryCommission& GetCommission() const { return m_commission; }

private:
    CUIControlComboBox* Box(int index) const;
    std::string RewardText() const;
    void SendCommission(uint32_t opcode, const MercenaryCommission& commission);

    CUIMgr* m_manager;
    MercenaryRecord m_record;
    PvPKillEntry* m_target = nullptr;
    MercenaryCommission m_commission;
    float m_timeLimit = 0.0f, m_elapsed = 0.0f;
    bool m_waiting = false;
    bool m_hover = false;
    std::unique_ptr<CMoneyExplain> m_moneyTip;
};
