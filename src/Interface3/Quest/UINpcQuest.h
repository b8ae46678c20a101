#pragma once
// Window 139: the host of the NPC quest dialogs (offer 140, accept 141, declined 142, reminder and
// ranking 143, completion 146, objective 147; 280-285 in their place for quests with the
// alternative dialogs). One dialog shows at a time: its text, and the buttons of its kind.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;
class CUIControlListBox;
class QuestSystem;
class SubQuestSystem;

class CUINpcQuest : public CUIBase {
public:
    static constexpr int kWindowId = 139;
    // The giver further away than this closes the offer.
    static constexpr float kGiverDistance = 1000.0f;
    enum Control { kDrag = 0, kClose = 1, kText = 2, kAccept = 3, kDecline = 4, kCancel = 5, kControlCount = 6 };

    CUINpcQuest(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }

    static bool IsDialogType(int type) { return (type >= 140 && type <= 147) || (type >= 280 && type <= 285); }
    bool HasDialog(int type) const { return IsDialogType(type) && GetControlCount() == kControlCount; }
    void SetQuest(int type, QuestSystem* quest);
    void SetDialogObjective(int type, SubQuestSystem* objective);
    void SetDialogObjective(int type, int questId, int index);
    void SetDialogNpc(int type, int npcType);
    // Shows the dialog of a type: its text and its buttons.
    void ShowDialog(int type);
    int GetShownDialog() const { return m_shown; }
    QuestSystem* GetQuest() const { return m_quest; }
    CUIControlListBox* GetList() const;
    // The ranking dialog's list (143 without a quest); null for any other dialog.
    CUIControlListBox* GetRankingList() const;

    // The buttons, by the dialog shown.
    void PressAccept();
    void PressDecline();
    void PressCancel();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

private:
    bool IsOffer() const { return m_shown == 140 || m_shown == 280; }
    bool IsCompletion() const { return m_shown == 146 || m_shown == 284; }
    void Close();
    void SetButton(int control, const char* text, bool shown);
    void ToggleRewardRow(int row);

    CUIMgr* m_manager;
    int m_shown = 0;
    QuestSystem* m_quest = nullptr;
    SubQuestSystem* m_objective = nullptr;
    int m_objectiveQuest = -1, m_objectiveIndex = -1, m_npcType = 0;
    std::vector<int> m_rowRewards;  // per list row: the reward item it picks, -1 none
    std::vector<uint8_t> m_rewardFlags;
    int m_dragX = 0, m_dragY = 0;
};
