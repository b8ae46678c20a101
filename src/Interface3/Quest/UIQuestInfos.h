#pragma once
// Window 458, laid out by "quest_2.ui": everything about one quest record, beside the quest tracker
// (455) that shows it: texts, objectives (a click walks to the target), reward summary, up to 16
// reward items in two pages of 8, dialogue texts and the reward-choice rule. Its buttons toggle the
// tracker summary (460 or 461), share the quest with the party (0x171C), give it up (window 463),
// find or walk to the giving character and close it; the two share notices reach it.
#include "Interface/UIHelperBase.h"
#include "Interface/UIReportCtrl.h"
#include "Network/PartyMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CQuestInfo;
class CUIMgr;
class NuvorItem;

namespace KavelUIHelper {

// The message box kind that asks to walk to the giver of a quest not taken yet.
inline constexpr int kQuestNpcBoxKind = 79;
// Walks to the character of an entity template (the box of kind 79 confirmed).
void GotoQuestNpc(int32_t templateId);

class CUIQuestInfos : public UIHelperTableWindow<CUIQuestInfos>, public UIHelperReportCtrl, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kQuestInfosWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kShareNoticeSize = kPartyQuestShareSize, kShareReplyNoticeSize = kPartyQuestShareReplySize;
    static constexpr int kRewardSlots = 8;
    enum Control { kClose = 1, kSummary = 2, kShare = 3, kGiveUp = 4, kCloseLower = 5, kNpc = 6, kFirstReward = 7,
                   kName = 15, kRaces = 16, kRequiredLevel = 17, kQuestLevel = 18, kNpcName = 19, kTimeLimit = 20,
                   kLines = 21, kRewardChoice = 22, kSummaryList = 23, kObjectiveList = 24, kDialogList = 25,
                   kRewardPage1 = 26, kRewardPage2 = 27 };

    // Made by the tracker, with the two summary windows it makes in turn (added to the manager).
    explicit CUIQuestInfos(CUIMgr* manager);
    ~CUIQuestInfos() override;

    bool OnLButtonDown() override;
    void Show() override;
    void OnActivated() override;
    void OnDeactivated() override;


    // Fills the window from the record; false (nothing renewed) for null or the record shown,
    // unless renew is asked (the quest manager's refresh after a quest update).
    bool ShowQuest(const CQuestInfo* record, bool renew = false);
    void Reset();
    const CQuestInfo* GetQuest() const { return m_quest; }
    void SetShareButtonEnabled(bool on);
    void SetNpcButtonEnabled(bool on);
    void SetGiveUpButtonEnabled(bool on);
    void SetTrackerTreeEnabled(bool on);
    void MoveKeepingScroll(int x, int y);
    // Describes an objective's target; there is no tooltip dialog to show it in.
    void ShowTargetTooltip(int kind, const std::string& name, const CQuestInfo* record);
    // Which summary form the toggle acts on: true 460, false 461.
    bool trackerSummaryLarge = true;

    // ---- buttons ----
    void OnToggleTrackerSummary(const UIEventRecord& = {});
    void OnGiveUp(const UIEventRecord& = {});
    void OnShare(const UIEventRecord& = {});
    void OnCloseButton(const UIEventRecord& = {});
    void OnFindNpc(const UIEventRecord& = {});
    void OnGotoNpc(const UIEventRecord& = {});
    void OnRewardPage1(const UIEventRecord& = {});
    void OnRewardPage2(const UIEventRecord& = {});
    void OnObjectiveClick(const UIEventRecord& record);

    // ---- reward items ----
    void LoadRewardItems(const CQuestInfo& record);
    void ClearRewardItems();
    void UpdateRewardPageButtons();
    void DrawRewardItemIcon(const NuvorItem* item, int x, int y);
    const std::vector<NuvorItem*>& GetRewardItems() const { return m_rewardItems; }

    // ---- party share notices (13 and 9 bytes) ----
    void OnShareRequestNotice(const uint8_t* body);
    void OnShareAnswerNotice(const uint8_t* body);
    int GetPendingShareAnswers() const { return m_pendingShareAnswers; }
    int GetRewardPageStart() const { return m_rewardPageStart; }
    const std::string& GetNpcName() const { return m_npcName; }
    // "%d" to level 115, then "(+n)".
    static std::string LevelText(int level);

private:
    void SetText(int control, const std::string& text);
    void ButtonLook(int control, bool enabled, bool pressedLook);
    void CountShareAnswer();
    void ShowOrHideScrollBar(int list, int rows, int most);

    CUIMgr* m_manager;
    const CQuestInfo* m_quest = nullptr;
    int m_rewardPageStart = 0;
    std::vector<NuvorItem*> m_rewardItems;
    std::vector<CUIControlBase*> m_rewardSlots;
    std::string m_npcName;
    int m_pendingShareAnswers = 0;
    // The members a share offer went to; answers from others are not counted.
    std::set<uint32_t> m_askedMembers;
};

}  // namespace KavelUIHelper
