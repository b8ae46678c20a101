#pragma once
// Window 529, laid out by "BattlePVP_position.ui": the battlefield's explanation pages, its schedule
// line and the entry request. Controls: 0 title bar, 1 and 3 close, 2 enter, 4-7 previous, next,
// first and last page, 8 page text, 9 page number, 10 schedule line, 11-16 the server's
// availability marks.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;
class CUIControlTextBox;

class CUIPVPBattlefieldForHonorEntrance : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kBattlefieldEntranceWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kFirstPageText = 1951002;
    enum Control {
        kTitle = 0, kClose = 1, kEnter = 2, kCancel = 3, kPreviousPage = 4, kNextPage = 5, kFirstPage = 6,
        kLastPage = 7, kPageText = 8, kPageNumber = 9, kScheduleText = 10, kFirstMark = 11, kSecondMark = 14,
    };
    explicit CUIPVPBattlefieldForHonorEntrance(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The explanation pages from the text table, read at the first activation.
    void LoadPages();
    void ShowPage(int index);
    // The 3-byte answer to 0x280C: per byte, 0 hides both marks, 1 shows the first, 2 the second.
    void SetAvailability(const uint8_t* bytes);
    // The entry answer came: the enter button works again.
    void ClearRequestPending() { m_requestPending = false; }
    bool IsRequestPending() const { return m_requestPending; }
    // Asks to enter (0x2801, ten zero bytes); a second ask waits for the answer.
    void RequestEnter();
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void ResetPosition() override { ResetToLayout(); }
    void SetPosition(int x, int y) override { SnapMoveAndPlace(x, y); }
    void OnResolutionChanged() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    CUIControlTextBox* m_pageBox = nullptr;
    CUIControlTextBox* m_pageNumberBox = nullptr;
    std::vector<std::string> m_pages;
    int m_pageCount = 0;
    int m_currentPage = 0;
    std::string m_pageSuffix;
    bool m_requestPending = false;
};
