#pragma once
// Window 446, laid out by "HCS_Explanation.ui" (14 controls): one achievement, the title it grants,
// its reward item, its objectives with their counts while under way, and its completion date.
#include "Interface3/Quest/AchievePopupBase.h"

#include <cstdint>

class CQuestInfo;

class CAchieveExplain : public CAchievePopupBase {
public:
    static constexpr int kWindowId = 446;
    static constexpr size_t kControls = 14;
    enum Control { kName = 2, kTitleName = 3, kRewardName = 4, kRewardIcon = 5, kTitleKind = 6, kFirstObjective = 7,
                   kDate = 12, kAttributes = 13 };
    explicit CAchieveExplain(CUIMgr* manager);
    // The achievement the window explains and the title row it grants (null without one).
    void SetAchievement(const CQuestInfo* record, const uint8_t* title);
    const CQuestInfo* GetAchievement() const { return m_record; }
    const uint8_t* GetTitle() const { return m_title; }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonUp() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    // Right click on the reward icon: the item's explanation.
    void ShowRewardItemInfo();
    // The text a control shows (empty for another control).
    std::string GetControlText(int control) const;

private:
    const CQuestInfo* m_record = nullptr;
    const uint8_t* m_title = nullptr;
};

