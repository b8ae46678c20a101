#pragma once
// The body the four achievement pop-ups share: the layout with its fixed control count (any other
// count leaves the window not openable), dragging by control 0, and the images and controls drawn.
#include "Interface/UIBase.h"
#include "utility/ScreenPort.h"

#include <cstddef>
#include <memory>
#include <string>

class CQuestInfo;
class CUIMgr;
class NuvorItem;
class QuestSystem;

class CAchievePopupBase : public CUIBase, public screens::ModelListener {
public:
    CAchievePopupBase(int id, CUIMgr* manager, const char* layout, size_t controls);
    CUIMgr* GetManager() const { return m_manager; }
    bool IsLaidOut() const { return GetControlCount() == m_controlCount; }

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Show() override;
    // Told kPopupShown: a success pop-up shows the front of the achievements' pop-up queue.
    void OnModelChanged(int change) override;

protected:
    // The achievement a success pop-up shows.
    virtual void SetShownAchievement(QuestSystem*) {}
    // The release went to control index (-1 none); true when a control took it.
    int ReleasedControl();
    void SetText(int control, const std::string& text);
    void CloseSelf();

    // The display item of a record's first reward entry with an item script (null without one),
    // drawn at the icon control with its description while hovered.
    void SetRewardItem(const CQuestInfo* record);
    void TrackRewardHover(int iconControl);
    void DrawRewardItem(int iconControl);
    // The item explanation window (44) with the reward item.
    void OpenItemExplain();

    CUIMgr* m_manager;
    size_t m_controlCount;
    int m_dragX = 0, m_dragY = 0;
    std::unique_ptr<NuvorItem> m_rewardItem;
    int m_hover = 0;

public:
    ~CAchievePopupBase() override;
    const NuvorItem* GetRewardItem() const { return m_rewardItem.get(); }
    bool IsRewardHovered() const { return m_hover != 0; }
};

// The two success pop-ups (448 with reward items, 449 without): the achievement's name and title in
// texts 3 and 4, the claim (0x1A27) sent once per SetAchievement as the window shows, closed by 1 or 2.
class CAchieveSuccessPopup : public CAchievePopupBase {
public:
    using CAchievePopupBase::CAchievePopupBase;

    void SetAchievement(QuestSystem* quest);
    void SetShownAchievement(QuestSystem* quest) override { SetAchievement(quest); }
    void SendClaim();
    void Activate() override;
    bool OnLButtonUp() override;
    bool IsClaimPending() const { return m_claimPending != 0; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetTitleName() const { return m_titleName; }

protected:
    // The reward of the achievement being set, for the pop-up that shows one.
    virtual void TakeReward(const CQuestInfo*) {}

private:
    int m_claimPending = 0;
    QuestSystem* m_quest = nullptr;
    std::string m_name, m_titleName;
};
