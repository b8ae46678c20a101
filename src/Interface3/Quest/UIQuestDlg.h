#pragma once
// The newer NPC quest dialogs (window 139 with content switch 122): paged text with previous and
// next buttons, the NPC's portrait in the expression of the step, and in the offer and completion
// the rewards as item icons beside their lines.
#include "Interface/UIBase.h"

#include <cstdint>
#include <utility>
#include <vector>

class CUINpcQuest;
class CUIControlButton;
class CUIControlListBox;
class NuvorItem;
class QuestSystem;
class SubQuestSystem;

class CUIQuestDlg_Base : public CUIBase {
public:
    static constexpr int kTextColour = 13, kValueColour = 17, kMissingColour = 14;
    CUIQuestDlg_Base(CUINpcQuest* host, int id, int x, int y, int width, int height, int portraitKind);

    virtual void SetQuest(QuestSystem* quest);
    virtual bool CheckNpcDistance();
    virtual void DrawNpcPortrait();
    virtual void SetTemplateId(int32_t type) { npcType = type; }
    virtual int GetPortraitControlIndex() const = 0;
    // The page's close button, or -1: the offer and the completion wait for their answer.
    virtual int CloseControl() const { return -1; }
    // The close key: the page answers as its close button does; false without one.
    bool AnswerCloseKey();

    void UpdatePageButtons();
    void PreviousPage();
    void NextPage();
    QuestSystem* GetQuest() const { return quest; }
    CUIControlListBox* GetTextList() const { return textList; }
    CUIControlButton* GetPrevButton() const { return prevButton; }
    CUIControlButton* GetNextButton() const { return nextButton; }
    int GetPage() const { return page; }
    int GetPortraitKind() const { return portraitKind; }
    int32_t GetNpcType() const { return npcType; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;

protected:
    // Loads the layout and binds the text list and the page buttons; a layout with another number of
    // controls leaves the dialog unopenable and unbound.
    bool LoadDialogLayout(const char* file, size_t controls, int textIndex, int prevIndex, int nextIndex);
    // The release taken by a control of the layout.
    virtual void Answer(int control) { (void)control; }
    // The NPC the dialog speaks for (distance and portrait).
    virtual int32_t SpeakerType() const { return npcType; }
    bool SpeakerWithinReach() const;
    void AddText(const std::string& text, int colour);
    void AddSpacer(CUIControlListBox* list);
    // The text part of the offer and the completion; the offer adds a spacer after the step's text.
    void FillQuestText(bool spacerAfterDialog);

    CUINpcQuest* host;
    QuestSystem* quest = nullptr;
    int32_t npcType = -1;
    CUIControlListBox* textList = nullptr;
    CUIControlButton* prevButton = nullptr;
    CUIControlButton* nextButton = nullptr;
    int32_t page = 0;
    int32_t portraitKind;
};

// The offer's and the completion's reward part.
class CUIQuestDlg_RewardBase : public CUIQuestDlg_Base {
public:
    using CUIQuestDlg_Base::CUIQuestDlg_Base;
    ~CUIQuestDlg_RewardBase() override;

    CUIControlListBox* GetRewardList() const { return rewardList; }
    size_t GetRewardSlotCount() const { return rewardSlots.size(); }
    NuvorItem* GetRewardItem(size_t slot) const { return slot < rewardSlots.size() ? rewardSlots[slot].first : nullptr; }
    CUIControlButton* GetRewardButton(size_t slot) const {
        return slot < rewardSlots.size() ? rewardSlots[slot].second : nullptr;
    }
    int GetFirstRewardRow() const { return firstRewardRow; }
    // The rewards drawn by the last Show, in slot order.
    const std::vector<int>& GetDrawnRewards() const { return drawnRewards; }
    bool OnMouseMove() override;

protected:
    virtual void FillRewardItems();
    void FillRewardPart();
    void DrawRewards(bool fromScrollRow, bool atMostTwoAtTop);
    virtual bool IsRewardFaded(size_t slot) const {
        (void)slot;
        return false;
    }

    CUIControlListBox* rewardList = nullptr;
    std::vector<std::pair<NuvorItem*, CUIControlButton*>> rewardSlots;
    NuvorItem* hoveredItem = nullptr;
    int32_t firstRewardRow = 0;
    std::vector<int> drawnRewards;
};

class CUIQuestDlg_Request : public CUIQuestDlg_RewardBase {
public:
    enum Control { kDrag = 0, kText = 1, kRewards = 2, kAccept = 3, kDecline = 4, kPrev = 5, kNext = 6, kPortrait = 7 };
    CUIQuestDlg_Request(CUINpcQuest* host, int x, int y, int width, int height, int id);
    int GetPortraitControlIndex() const override { return kPortrait; }
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

protected:
    void Answer(int control) override;
};

class CUIQuestDlg_Normal : public CUIQuestDlg_Base {
public:
    enum Control { kDrag = 0, kClose = 1, kText = 2, kPrev = 3, kNext = 4, kPortrait = 5 };
    CUIQuestDlg_Normal(CUINpcQuest* host, int x, int y, int width, int height, int id, int portraitKind);
    int GetPortraitControlIndex() const override { return kPortrait; }
    int CloseControl() const override { return kClose; }
    void Activate() override;
    void Deactivate() override;

protected:
    void Answer(int control) override;
};

class CUIQuestDlg_SubQuest : public CUIQuestDlg_Normal {
public:
    CUIQuestDlg_SubQuest(CUINpcQuest* host, int x, int y, int width, int height, int id);
    void Activate() override;
    SubQuestSystem* subQuest = nullptr;

protected:
    int32_t SpeakerType() const override;
};

class CUIQuestDlg_Complete : public CUIQuestDlg_RewardBase {
public:
    enum Control { kDrag = 0, kText = 1, kRewards = 2, kComplete = 3, kPrev = 4, kNext = 5, kPortrait = 6 };
    CUIQuestDlg_Complete(CUINpcQuest* host, int x, int y, int width, int height, int id, int portraitKind);
    int GetPortraitControlIndex() const override { return kPortrait; }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    void ToggleReward(size_t slot);
    bool CheckChosenRewards();
    bool CheckSpecialPick();
    void CheckSpecialReward();
    void Complete();
    bool IsChosen(size_t slot) const { return slot < chosen.size() && chosen[slot]; }
    int GetChosenCount() const { return chosenCount; }
    bool NeedsPick() const { return needsPick != 0; }
    int32_t GetPickValue() const { return pickValue; }

protected:
    void Answer(int control) override;
    int32_t SpeakerType() const override;
    void FillRewardItems() override;
    bool IsRewardFaded(size_t slot) const override { return !IsChosen(slot); }

    std::vector<uint8_t> chosen;
    int32_t chosenCount = 0;
    uint8_t needsPick = 0;
    int32_t pickValue = -1;
};
