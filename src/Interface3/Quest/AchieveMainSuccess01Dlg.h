#pragma once
// Window 448, laid out by "HCS_POP_03.ui" (6 controls): the success pop-up of an achievement with
// reward items. Showing it claims the achievement (0x1A27), once per SetAchievement.
#include "Interface3/Quest/AchievePopupBase.h"

class QuestSystem;

class CAchieveMainSuccess01Dlg : public CAchievePopupBase {
public:
    static constexpr int kWindowId = 448;
    static constexpr size_t kControls = 6;
    explicit CAchieveMainSuccess01Dlg(CUIMgr* manager);

    void SetAchievement(QuestSystem* quest);
    void SetShownAchievement(QuestSystem* quest) override { SetAchievement(quest); }
    void SendClaim();
    void Activate() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonUp() override;
    void Show() override;
    bool IsClaimPending() const { return m_claimPending != 0; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetTitleName() const { return m_titleName; }

private:
    int m_claimPending = 0;
    QuestSystem* m_quest = nullptr;
    std::string m_name, m_titleName;
};

