#pragma once
// The older quest journal (window 27) and its two pages in the same place: the quests under way
// ("Quest_1.ui") and the completed ones ("Quest_2.ui"), each a tree grouped by the giving
// character's function text beside a description list. The first page gives a quest up after an
// OK/Cancel question and links a quest into the chat with Shift. The window manager makes the
// journal only in builds with the quest tracker switched off (QuestAlarmListEnabled).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <memory>

class CUIMgr;
class CUIChildDlg;
class CUIControlListBox;
class CUIControlTree;
class CUITreeItem;
class QuestSystem;
class CQuestInfo;

// What the two pages share: the layout of 9 controls, dragging the whole journal by the title,
// the wheel going to the tree or the description list, drawing.
class CUIQuestWindowPage : public CUIBase {
public:
    static constexpr int kChildWindowId = 277;
    static constexpr size_t kControls = 9;
    enum Control { kTitle = 0, kClose = 1, kAction = 2, kCloseLower = 3, kTree = 4, kDescription = 5, kHidden = 6,
                   kOtherPage = 7, kTimer = 8 };
    CUIQuestWindowPage(class CUIQuestWindow* owner, const char* layout, int x, int y, int w, int h);

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;

    CUIControlTree* GetTree() const;
    CUIControlListBox* GetDescription() const;
    bool HasTreeFocus() const { return m_treeFocus; }

protected:
    // Clears tree and description; the groups of the manager's accepted (first page) or completed
    // quests become root nodes with their quests below.
    void RebuildTree(bool accepted);
    // The release over controls 0 to 8 but 6: the index of the control that took it, -1 for none.
    int TakeRelease();
    void CloseJournal();
    void SwitchTo(uint16_t page);
    void OpenTimer();

    CUIQuestWindow* m_owner;
    int m_dragX = 0, m_dragY = 0;
    bool m_treeFocus = true;
};

class CUIQuestWindowTab1 : public CUIQuestWindowPage {
public:
    static constexpr int kInitialTimeRow = 6;
    static constexpr float kQuestionSeconds = 60.0f;
    CUIQuestWindowTab1(CUIQuestWindow* owner, int x, int y, int w, int h);
    ~CUIQuestWindowTab1() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;

    void ShowDescription();
    CUITreeItem* GetSelectedQuestItem() const;
    void OpenGiveUpDialog();
    void CloseGiveUpDialog();
    void GiveUpSelectedQuest();
    CUIChildDlg* GetGiveUpDialog() const { return m_giveUp.get(); }
    int GetTimeRow() const { return m_timeRow; }

private:
    // Shift with a quest selected: "[name]" into the main chat input. False when a link was refused
    // (three links, another chat mode); true otherwise.
    bool LinkSelectedQuest(bool& stop);

    std::unique_ptr<CUIChildDlg> m_giveUp;
    int m_timeRow = kInitialTimeRow;
    float m_dialogAge = 0.0f;
};

class CUIQuestWindowTab2 : public CUIQuestWindowPage {
public:
    CUIQuestWindowTab2(CUIQuestWindow* owner, int x, int y, int w, int h);
    bool OnLButtonUp() override;
    void Activate() override;
    void ShowDescription();
};

class CUIQuestWindow : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kQuestWindow;
    void OnModelChanged(int change) override {
        if (change == screens::kQuestsChanged) RefreshDescription();
        else if (change == screens::kQuestTimesTicked) UpdateTimeRow();
    }
    static constexpr int kContentSwitch = 12;
    CUIQuestWindow(CUIMgr* manager, int x, int y, int w, int h);
    ~CUIQuestWindow() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    void SelectTab(uint16_t index);
    uint16_t GetTabIndex() const { return m_tabIndex; }
    void RefreshDescription();
    void UpdateTimeRow();
    CUIMgr* GetManager() const { return m_manager; }
    CUIQuestWindowTab1* GetFirstPage() const { return m_first.get(); }
    CUIQuestWindowTab2* GetSecondPage() const { return m_second.get(); }
    CUIBase* GetCurrentPage() const { return m_current; }

private:
    CUIMgr* m_manager;
    CUIBase* m_current = nullptr;
    uint16_t m_tabIndex = 0;
    std::unique_ptr<CUIQuestWindowTab1> m_first;
    std::unique_ptr<CUIQuestWindowTab2> m_second;
};
