#pragma once
// Window 139: the host of the NPC quest dialogs. It draws nothing itself: it owns one dialog per
// conversation step (offer 140, acceptance 141, refusal 142, re-request and ranking 143, completion
// 146, sub-quest introduction 147 and re-introduction 148; 280-286 the second set), shows one at a
// time at its own place and forwards input, updates and drawing to it. Content switch 122 picks the
// newer dialogs (with NPC portraits, rewards as icons, paged text) over the older ones.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CUIMgr;
class CUIControlListBox;
class CNpcPortraitCache;
class NuvorItem;
class CQuestInfo;
class QuestSystem;
class SubQuestSystem;
struct QuestRewardItem;

class CUINpcQuest : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kNpcQuestWindow;
    void OnModelChanged(int change) override;
    static constexpr size_t kSlots = 14;
    static constexpr std::array<int, kSlots> kDialogIds = {140, 141, 142, 143, 146, 147, 148,
                                                           280, 281, 282, 283, 284, 285, 286};
    // The NPC further away than this (straight line, all three axes) ends the conversation.
    static constexpr double kNpcReach = 1000.0;

    CUINpcQuest(CUIMgr* manager, int x, int y, int width, int height);
    ~CUINpcQuest() override;
    CUINpcQuest(const CUINpcQuest&) = delete;
    CUINpcQuest& operator=(const CUINpcQuest&) = delete;
    CUIMgr* GetManager() const { return m_manager; }
    static bool IsNewerMode();

    void CreateDialogs();
    void ShowDialog(int id);
    CUIBase* FindDialog(int id) const;
    bool IsRequestDialogShown() const;
    void StartDrag();
    void DrawNpcPortrait(int x, int y, int32_t npcType, int kind);
    CUIBase* GetShown() const;
    int GetShownDialog() const;
    CNpcPortraitCache* GetPortraitCache() const { return m_portraitCache.get(); }
    const std::vector<CUIBase*>& GetDialogs() const { return m_dialogs; }
    bool IsDragging() const { return m_dragging != 0; }
    // The close key on the conversation: the shown page answers as its close button does (the quest
    // side hears the same as from a click). False, and nothing done, when the page has no close
    // button (the newer offer and completion) or nothing is shown.
    bool HasCloseAnswer() const;
    bool AnswerCloseKey();

    // The quest side's calls, by dialog id, on whichever family the host holds.
    bool HasDialog(int id) const { return FindDialog(id) != nullptr; }
    void SetQuest(int id, QuestSystem* quest);
    // The NPC of the re-request dialog when it lists the NPC's ranking quests.
    void SetDialogNpc(int id, int32_t npcType);
    // A conversation objective: the newer dialogs keep the objective, the older ones its quest and index.
    void SetDialogObjective(int id, SubQuestSystem* objective);
    void SetDialogObjective(int id, int questId, int index);
    // The re-request dialog's text list while it is shown without a quest (the ranking lines).
    CUIControlListBox* GetRankingList() const;
    // After the ranking lines: the newer dialog's page buttons follow the list.
    void UpdateRankingPages();

    // Shared by both families.
    static void CloseHost(bool later);
    static bool FindNpcDistance(int32_t npcType, double& distance);
    static NuvorItem* CreateRewardItem(const QuestRewardItem& entry, int index, bool olderCountRule);
    static void DrawReward(NuvorItem* item, int x, int y, int width, bool faded, uint32_t nameColour);
    static void StartCompletionEffect();
    static void ShowRewardInfo(const NuvorItem* item);
    // The special reward (204, 4): window 119 picks the value for the completion NPC.
    static void BeginSpecialPick(const CQuestInfo* record, int32_t* value);
    static int32_t SelectedSpecialPick();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

private:
    static int SlotOf(int id);
    void MoveDialogs();
    void BuildDialogSet();
    void RebuildIfSwitched();

    CUIMgr* m_manager;
    int m_createX, m_createY, m_createWidth, m_createHeight;
    bool m_builtNewer = false, m_builtSecondSet = false;
    std::vector<CUIBase*> m_dialogs;
    CUIBase* m_shownOlder = nullptr;
    std::array<CUIBase*, kSlots> m_olderSlots{};
    std::array<CUIBase*, kSlots> m_newerSlots{};
    CUIBase* m_shownNewer = nullptr;
    std::unique_ptr<CNpcPortraitCache> m_portraitCache;
    uint8_t m_dragging = 0;
    int32_t m_dragOffsetX = 0, m_dragOffsetY = 0;
};
