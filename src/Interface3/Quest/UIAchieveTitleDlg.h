#pragma once
// Window 445, laid out by "hcs.ui" (64 controls): the achievements and the titles they grant in
// nine categories, five rows a page. A row starts (0x1A24) or gives up (0x1A25) an achievement or
// opens its explanation (window 446); the window keeps the completed titles the character status
// page offers, and the achievement answers reach the achievement manager through it.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class CUIMgr;
class CQuestInfo;

class CUIAchieveTitleDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAchieveTitleWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 64;
    static constexpr int kCategories = 9, kNoCategory = 9, kRowsPerPage = 5;
    static constexpr int kExplanationWindow = 446, kPopupWindowA = 448, kPopupWindowB = 449;
    enum Control { kTitle = 0, kClose = 1, kFirstPage = 2, kPrevPage = 3, kNextPage = 4, kLastPage = 5,
                   kPageText = 6, kFirstCategory = 7, kProgressText = 16, kCompletedText = 17, kFirstRow = 18,
                   kHighlight = 23, kFirstRowText = 24, kFirstState = 39, kFirstStart = 44, kFirstGiveUp = 49,
                   kFirstDecoration = 54, kFirstReward = 59 };

    explicit CUIAchieveTitleDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override {}
    void Deactivate() override { m_active = false; }

    void SelectCategory(int category);
    void ChangePage(int delta);
    void Refresh();
    // look 0 empty, 1 can be started, 2 in progress, 3 completed.
    void FillRow(int row, int look, const CQuestInfo* record = nullptr, const uint8_t* title = nullptr);
    void SetSelectedRow(int row);
    void RebuildAll();
    void RebuildInProgress();
    void OpenExplanation(int row);
    void RequestStartOrGiveUp(bool start, int row);

    // ---- answers ----
    void OnLoginListsReady();
    void OnStartAnswer(int32_t id);
    void OnGiveUpAnswer(int32_t id);
    void OnClaimAnswer(int32_t id, int32_t completionTime);
    void OnAchievementRemoved(int32_t id);

    // ---- the completed titles of the character status page ----
    int GetCompletedCount() const { return m_counts[5]; }
    const CQuestInfo* GetCompletedRecord(int index) const;
    const uint8_t* GetCompletedTitle(int index) const;
    // A title row's table "ID" and shown name ("KoreanName").
    static int32_t TitleId(const uint8_t* title);
    static std::string TitleName(const uint8_t* title);

    int GetCategory() const { return m_category; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetRowLook(int row) const { return row >= 0 && row < kRowsPerPage ? m_rowLook[size_t(row)] : 0; }
    int GetCount(int category) const { return category >= 0 && category < kCategories ? int(m_records[size_t(category)].size()) : 0; }
    int GetInProgressCount() const { return m_counts[4]; }
    const CQuestInfo* GetRecord(int category, int index) const;

private:
    bool Busy() const;
    void SetText(int control, const std::string& text);
    void SetShown(int control, bool shown);
    void AddEntry(int category, const CQuestInfo* record, const uint8_t* title);
    bool ActOn(int control);

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int m_category = kNoCategory;
    int m_page = 1;
    int m_pageCount = 0;
    int m_inProgressMax = 20;
    // Entries of categories 4 (in progress) and 5 (completed) counted apart, as the window shows them.
    int m_counts[kCategories] = {};
    int m_selectedRow = -1;
    std::array<int, kRowsPerPage> m_rowLook{};
    std::array<std::map<int, const CQuestInfo*>, kCategories> m_records;
    std::array<std::map<int, const uint8_t*>, kCategories> m_titles;
};
