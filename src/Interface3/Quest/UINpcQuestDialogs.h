#pragma once
// The older NPC quest dialogs (window 139 without content switch 122): one scrolling text list and
// one or two answer buttons per conversation step. Layouts of 5 controls (the offer: drag strip,
// close, text, accept, decline) and 4 controls (the others: drag strip, close, text, confirm).
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>
#include <string>

class CUINpcQuest;
class CUIControlButton;
class CUIControlListBox;
class NuvorItem;
class QuestSystem;
class SubQuestSystem;

class CUINpcQuestBase : public CUIBase {
public:
    enum Control { kDrag = 0, kClose = 1, kText = 2, kConfirm = 3, kDecline = 4 };
    static constexpr int kTextColour = 21;
    CUINpcQuestBase(CUINpcQuest* host, int id, int x, int y, int width, int height);

    virtual void SetQuest(QuestSystem* quest) { m_quest = quest; }
    QuestSystem* GetQuest() const { return m_quest; }
    CUIControlListBox* GetTextList() const { return m_textList; }
    // The close key: every older page answers as its close button does.
    void AnswerCloseKey() { Answer(kClose); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;

protected:
    // The plain layout, or for a second-set id the "_a" layout with the plain one in its place when
    // it is missing or has the wrong number of controls. A wrong layout leaves the dialog unopenable.
    bool LoadDialogLayout(const char* plain, const char* second, size_t controls);
    // The answer of the control that took a release.
    virtual void Answer(int control) { (void)control; }
    // Whether the releases go on to the controls after one that took it without an answer.
    virtual bool KeepsOfferingRelease() const { return false; }
    void AddText(const std::string& text, int colour);
    void AddSpacer();
    void FillDialogText();
    void ReportActivateWithoutQuest(const char* text, const char* module) const;

    QuestSystem* m_quest = nullptr;
    CUINpcQuest* m_host;
    CUIControlListBox* m_textList = nullptr;
};

class CUINpcQuestRequest : public CUINpcQuestBase {
public:
    CUINpcQuestRequest(CUINpcQuest* host, int x, int y, int width, int height);
    CUINpcQuestRequest(CUINpcQuest* host, int x, int y, int width, int height, int id);
    void Update(float seconds) override;
    void Activate() override;
    void Deactivate() override;

protected:
    void Answer(int control) override;
};

// The acceptance and refusal dialogs: the step's text, closed by either button.
class CUINpcQuestAccept : public CUINpcQuestBase {
public:
    CUINpcQuestAccept(CUINpcQuest* host, int x, int y, int width, int height);
    CUINpcQuestAccept(CUINpcQuest* host, int x, int y, int width, int height, int id);
    void SetQuest(QuestSystem* quest) override;
    void Update(float seconds) override;
    void Activate() override;
    void Deactivate() override;
    int32_t npcType = -1;

protected:
    void Answer(int control) override;
    virtual const char* ReportText() const { return "CUINpcQuestAccept::Activate()"; }
    virtual const char* ReportModule() const { return "Interface3\\UINpcQuestAccept"; }
};

class CUINpcQuestCancel : public CUINpcQuestAccept {
public:
    CUINpcQuestCancel(CUINpcQuest* host, int x, int y, int width, int height);
    CUINpcQuestCancel(CUINpcQuest* host, int x, int y, int width, int height, int id);

protected:
    const char* ReportText() const override { return "CUINpcQuestCancel::Activate"; }
    const char* ReportModule() const override { return "Interface3\\UINpcQuestCancel"; }
};

class CUINpcQuestReRequest : public CUINpcQuestBase {
public:
    CUINpcQuestReRequest(CUINpcQuest* host, int x, int y, int width, int height);
    CUINpcQuestReRequest(CUINpcQuest* host, int x, int y, int width, int height, int id);
    void SetQuest(QuestSystem* quest) override;
    void Update(float seconds) override;
    void Activate() override;
    void Deactivate() override;
    int32_t npcType = -1;

protected:
    void Answer(int control) override;
};

class CUINpcQuestComplete : public CUINpcQuestBase {
public:
    static constexpr int kRewardSlots = 6;
    CUINpcQuestComplete(CUINpcQuest* host, int x, int y, int width, int height);
    CUINpcQuestComplete(CUINpcQuest* host, int x, int y, int width, int height, int id);
    ~CUINpcQuestComplete() override;

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    void ClearRewards();
    void FillRewards();
    void CheckSpecialReward();
    // A press on reward slot i (the choice rules of the choice count).
    bool PressReward(int slot);
    int CountChosenRewards() const;
    // The complete button: checks the choices and the pick, then sends the completion request.
    void Complete();

    std::array<CUIControlButton*, kRewardSlots> rewardButtons{};
    std::array<NuvorItem*, kRewardSlots> rewardItems{};
    std::array<uint8_t, kRewardSlots> chosen{};
    int32_t choiceCount = 0;
    int32_t rewardCount = 0;
    std::string amountText, expText;
    NuvorItem* hoveredItem = nullptr;
    int32_t firstRewardRow = 0;
    uint8_t needsPick = 0;
    int32_t pickValue = -1;

protected:
    void Answer(int control) override;

private:
    void CreateRewardButtons();
};

class CUINpcSubQuestIntro : public CUINpcQuestBase {
public:
    CUINpcSubQuestIntro(CUINpcQuest* host, int x, int y, int width, int height);
    CUINpcSubQuestIntro(CUINpcQuest* host, int x, int y, int width, int height, int id);
    void SetSubQuest(int32_t questId, uint8_t subQuestIndex);
    void Update(float seconds) override;
    void Activate() override;
    void Deactivate() override;
    int32_t questId = -1;
    uint8_t subQuestIndex = 255;

protected:
    void Answer(int control) override;
    bool KeepsOfferingRelease() const override { return true; }
};

class CUINpcSubQuestReIntro : public CUINpcQuestBase {
public:
    CUINpcSubQuestReIntro(CUINpcQuest* host, int x, int y, int width, int height);
    CUINpcSubQuestReIntro(CUINpcQuest* host, int x, int y, int width, int height, int id);
    void Update(float seconds) override;
    void Activate() override;
    SubQuestSystem* subQuest = nullptr;

protected:
    void Answer(int control) override;
};

// The dialog file names of a conversation objective (none for other objectives).
class SubQuestData;
std::string SubQuestIntroDialogName(const SubQuestData* record);
std::string SubQuestReIntroDialogName(const SubQuestData* record);
