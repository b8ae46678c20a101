#pragma once
// Windows 460 ("quest_time_max.ui") and 461 ("quest_time_min.ui"): the followed accepted quests,
// five to a page, with their remaining time and objectives (460), or the same window folded to its
// title and page buttons (461). Each swaps for the other in the same place. A click on an objective
// line with a target walks towards it.
#include "Interface/UIHelperBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <vector>

class CUIMgr;
class QuestSystem;

namespace KavelUIHelper {

class CUIQuestAlarmMaximize : public UIHelperTableWindow<CUIQuestAlarmMaximize>, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kQuestAlarmMaxWindow;
    // Told while either form is open.
    void OnModelChanged(int change) override {
        if (change == screens::kQuestsChanged) Refresh();
    }
    static constexpr int kFirstPage = 2, kList = 6, kCloseButton = 7, kMinimizeButton = 1, kPerPage = 5;
    explicit CUIQuestAlarmMaximize(CUIMgr* manager);

    void Refresh();
    // The followed quests of page button 2..5 (pages 0..3); out is left as it is for an empty page.
    static void GetPageQuests(int page, std::vector<QuestSystem*>& out);
    void SetPage(int page) { m_page = page; }
    int GetPage() const { return m_page; }
    void Minimize(const UIEventRecord& = {});
    void OnPageButton(const UIEventRecord& record);
    void OnTargetClick(const UIEventRecord& record);
    void ShowHoverTooltip();

    bool OnMouseMove() override;
    void Show() override;
    void OnActivated() override;
    void OnDeactivated() override;


    // Taken over from the folded form: its place is the window's now.
    void KeepPlace() { m_centred = true; }
    // A new screen size centres the window again when it next opens.
    void OnResolutionChanged() override {
        UIHelperBase::OnResolutionChanged();
        m_centred = false;
    }

private:
    void CloseSelf(const UIEventRecord&);
    void PlaceAtScreenCentre();

    CUIMgr* m_manager;
    int m_page = 2;
    bool m_centred = false;
};

class CUIQuestAlarmMinimize : public UIHelperTableWindow<CUIQuestAlarmMinimize> {
public:
    static constexpr int kWindowId = screens::kQuestAlarmMinWindow;
    static constexpr int kFirstPage = 2, kCloseButton = 6, kMaximizeButton = 1;
    explicit CUIQuestAlarmMinimize(CUIMgr* manager);

    void SetPage(int page) { m_page = page; }
    int GetPage() const { return m_page; }
    void Maximize(const UIEventRecord& = {});

    void OnActivated() override;
    void OnDeactivated() override;


private:
    void CloseSelf(const UIEventRecord&);

    CUIMgr* m_manager;
    int m_page = 2;
};

}  // namespace KavelUIHelper
