#pragma once
// Window 455, laid out by "quest_1.ui": the quest tracker. Three tabs (accepted, could take now,
// completed) list quests in a four-column report tree grouped by the giving character's function
// text, narrowed by eight kind filters; a quest row shows the quest in window 458 (made here, kept
// beside the tracker), and the tick box of an accepted quest decides whether the summary window
// follows it. Shift with a click on an accepted quest links it into the main chat input.
#include "Interface/UIHelperBase.h"
#include "Interface/UIReportCtrl.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;
class CQuestInfo;
class CUIControlTree;
class CUITreeItem;

namespace KavelUIHelper {

class CUIQuestInfos;

// The build switch: the tracker and its windows over the older quest journal (27, 28, 29).
inline constexpr bool QuestAlarmListEnabled = true;

// "[name]" appended to the main chat input with a quest link over it: refused past 160 bytes (or
// without an input), at three links or in a chat mode other than 0, 1, 2, 3, 5.
enum ChatLinkResult { kChatLinked = 0, kChatLinkNotPossible = 1, kChatLinkRefused = 2 };
int InsertQuestChatLink(uint32_t questId, const std::string& name);

class CUIQuestAlarmList : public UIHelperTableWindow<CUIQuestAlarmList>, public UIHelperReportTreeCtrl,
                          public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kQuestAlarmListWindow;
    void OnModelChanged(int change) override {
        if (change == screens::kQuestsChanged) RefreshList();
    }
    enum Control { kTitle = 0, kClose = 1, kFirstTab = 2, kFirstFilterButton = 5, kTree = 13, kCompletedCount = 14,
                   kQuestCount = 15, kIdleButton = 17, kEdit = 18 };
    // The filter button of filters 0 to 7.
    static constexpr int kFilterButtons[8] = {5, 7, 12, 6, 11, 8, 10, 9};
    static constexpr const char* kRowValue = "QuestName";
    static constexpr size_t kMaxLinkLine = 160;

    explicit CUIQuestAlarmList(CUIMgr* manager = nullptr);

    int GetSelectedTab() const { return m_selectedTab; }
    void SetSelectedTab(int tab) { m_selectedTab = tab; }
    int GetFilter() const { return m_filter; }
    // Re-selects the current tab and rebuilds its rows, then the two counters.
    void RefreshList();
    void ShowTab(int tab);
    void ShowFilter(int tab, int filter);
    void UpdateQuestCounts();
    CUIControlTree* GetQuestTree() const;
    // The quest records of the rows in tree order (group rows left out).
    std::vector<const CQuestInfo*> GetRows() const;
    // The record kept on a tree row; null for a group row.
    const CQuestInfo* GetRowRecord(const CUITreeItem* row) const;
    // The texts of a row's four columns.
    std::vector<std::string> GetRowTexts(const CUITreeItem* row) const;
    int GetRowColour(const CUITreeItem* row) const;

    void FillAcceptedQuests(int filter);
    void FillAvailableQuests(int filter);
    void FillCompletedQuests(int filter);
    CUITreeItem* AddGroupCell(int filter, int column, const std::string& text);
    CUITreeItem* AddQuestCell(int filter, const CQuestInfo* quest, int parentId, int column, const std::string& text,
                              int colour, bool tickBox, bool ticked);

    // The function text of the quest's giving character; false when it has no entity template.
    static bool GroupNameOf(const CQuestInfo& record, std::string& out);
    // Quest kinds and the texts of a row.
    static bool FilterAdmits(int filter, const CQuestInfo& record);
    static std::string GetQuestKindLabel(const CQuestInfo& record);
    static std::string LevelText(int questLevel);
    // The row colour index (13 white, 14 red, 15 green, 17 yellow, 20 grey) at player level L.
    static int RowColour(int requiredLevel, int questLevel, int playerLevel);

    // "[name]" into the main chat input as a quest link: refused past 160 bytes, at three links or in
    // a chat mode other than 0, 1, 2, 3, 5. True when the link went in.
    bool InsertQuestLink(const CQuestInfo& record);

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void OnActivated() override;
    void OnDeactivated() override;


    // The tree release: a tick box sets the quest's followed flag (and ends there); a quest row
    // shows the quest in 458.
    bool OnTreeTick(const UIEventRecord& record);
    void OnTreeClick(const UIEventRecord& record);

private:
    struct GroupedQuest {
        const CQuestInfo* record;
        int colour;
        bool tick, ticked;
        std::string mark;
    };
    using Groups = std::vector<std::pair<std::string, std::vector<GroupedQuest>>>;
    void Fill(const Groups& groups, int filter, bool withNames);
    void ButtonLook(int control, bool current);
    CUIQuestInfos* Infos() const;
    void RereadTreeScroll();
    void CloseSelf(const UIEventRecord&);
    void Tab0(const UIEventRecord&) { ShowTab(0); }
    void Tab1(const UIEventRecord&) { ShowTab(1); }
    void Tab2(const UIEventRecord&) { ShowTab(2); }
    void Idle(const UIEventRecord&) {}
    void FilterButton(const UIEventRecord& record);

    CUIMgr* m_manager;
    int m_selectedTab = 0;
    int m_filter = 0;
    bool m_followDrag = false;
};

}  // namespace KavelUIHelper
