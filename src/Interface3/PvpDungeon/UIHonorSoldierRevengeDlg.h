#pragma once
// Window 500, laid out by "KillingList_merce_popup_memorandum.ui": a commission as the mercenary
// receives it, accepted or refused within the time limit.
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/MercenaryRecords.h"

#include <memory>

class CUIMgr;
class CMoneyExplain;

class CUIHonorSoldierRevengeDlg : public CUIMercenaryDialog, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kHonorSoldierRevengeWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kOfferSize = 143;
    enum Control { kTitle = 0, kAccept = 1, kRefuse = 2, kTarget = 3, kCount = 4, kReward = 5, kCountdown = 6,
                   kSpare = 7 };

    explicit CUIHonorSoldierRevengeDlg(CUIMgr* manager);
    ~CUIHonorSoldierRevengeDlg() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The 143-byte offer: commission, u16, u8.
    void SetOffer(const uint8_t* offer);
    void Answer(int32_t state);

    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;

    bool IsWaiting() const { return m_waiting; }
    const MercenaryCommission& GetCommission() const { return m_commission; }

private:
    CUIMgr* m_manager;
    MercenaryCommission m_commission;
    uint16_t m_echo16 = 0;
    uint8_t m_echo8 = 0;
    float m_timeLimit = 0.0f, m_elapsed = 0.0f;
    bool m_waiting = false;
    bool m_hover = false;
    std::unique_ptr<CMoneyExplain> m_moneyTip;
};
