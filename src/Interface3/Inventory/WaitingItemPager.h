#pragma once
// The paging of the 30-slot event and mall windows (246, 247): the page shown (1-based), the page
// before the last change (restored when the server refuses a page), the total the server reports
// and the lock that keeps a second page request from following the first at once.
#include <algorithm>

class WaitingItemPager {
public:
    static constexpr int kPageSlots = 30;
    virtual ~WaitingItemPager() = default;
    int currentPage = 1, previousPage = 1, total = 0, pageCount = 1;
    int pageDelay = 1;  // seconds the paging stays locked after a request (mall: 10 after an empty answer)
    bool pageLocked = false;

    // The page answer's total: the page count follows, and a page beyond it goes down by one. The
    // mall's delay grows to 10 seconds after an empty answer, whose total changes nothing.
    void SetTotalCount(int n, bool mallDelay) {
        if (mallDelay) pageDelay = n <= 0 ? 10 : 1;
        if (n > 0) {
            total = n;
            pageCount = (n + kPageSlots - 1) / kPageSlots;
            if (pageCount < currentPage) currentPage = std::max(1, currentPage - 1);
        }
        OnPageChanged();
    }
    // A refused page: the window shows the page it showed before.
    void RestorePreviousPage() {
        currentPage = previousPage;
        pageLocked = false;
        OnPageChanged();
    }

protected:
    virtual void OnPageChanged() {}
};
