#pragma once
// Window 458, laid out by "quest_2.ui": everything about one quest record, beside the quest tracker
// (455) that shows it. Its buttons toggle the tracker summary (460 or 461), share the quest with
// the party (0x171C), give it up (window 463) and close it; the two share notices reach it.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CQuestInfo;
class CUIMgr;

namespace KavelUIHelper {

class CUIQuestInfos : public CUIBase {
public:
    static constexpr int kWindowId = 458;
    static constexpr size_t kControls = 28;
    static constexpr uint32_t kShareOpcode = 0x171C, kShareReplyOpcode = 0x171D;
    static constexpr int kShareNoticeSize = 13, kShareReplyNoticeSize = 9;
    enum Control { kClose = 1, kSummary = 2, kShare = 3, kGiveUp = 4, kCloseLower = 5, kNpc = 6, kFirstReward = 7,
                   kName = 15, kRaces = 16, kRequiredLevel = 17, kQuestLevel = 18, kNpcName = 19, kTimeLimit = 20,
                   kLines = 21, kRewardChoice = 22, kSummaryList = 23, kObjectiveList = 24, kDialogList = 25,
                   kRewardPage1 = 26, kRewardPage2 = 27 };

    // Made by the tracker, with the two summary windows it makes in turn (added to the manager).
    explicit CUIQuestInfos(CUIMgr* manager);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnRButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    // Fills the window from the record; false (nothing renewed) for null or the record shown.
    bool ShowQuest(const CQuestInfo* record);
    void Reset();
    const CQuestInfo* GetQuest() const { return m_quest; }
    void SetShareButtonEnabled(bool on);
    void SetNpcButtonEnabled(bool on);
    void SetGiveUpButtonEnabled(bool on);
    void SetTrackerTreeEnabled(bool on);
    void MoveKeepingScroll(int x, int y);
    // Which summary form the toggle acts on: true 460, false 461.
    bool trackerSummaryLarge = true;

    // ---- buttons ----
    void OnToggleTrackerSummary();
    void OnGiveUp();
    void OnShare();
    void OnRewardPage(int start);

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
    void UpdateRewardPageButtons();
    void CountShareAnswer();
    bool ActOn(int control);

    CUIMgr* m_manager;
    const CQuestInfo* m_quest = nullptr;
    int m_rewardPageStart = 0;
    std::string m_npcName;
    int m_pendingShareAnswers = 0;
};

}  // namespace KavelUIHelper
