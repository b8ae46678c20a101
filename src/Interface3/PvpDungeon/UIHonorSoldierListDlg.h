#pragma once
// Window 496, laid out by "KillingList_merce_list.ui": pages of the registered mercenaries, ten a
// page, asked of the server page by page with the broker's key.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/PvpDungeon/MercenaryDialog.h"
#include "Network/MercenaryRecords.h"

class CUIMgr;

class CUIHonorSoldierListDlg : public CUIMercenaryDialog, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kHonorSoldierListWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kRows = 10;
    enum Control {
        kTitle = 0, kClose = 1, kPageText = 2, kFirst = 3, kPrevious = 4, kNext = 5, kLast = 6, kNameFirst = 7,
        kGuildFirst = 17, kNumberFirst = 27, kMarkFirst = 37, kRowButtonFirst = 47,
    };

    explicit CUIHonorSoldierListDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void Activate() override;
    bool OnLButtonUp() override;
    void Show() override;

    void RequestPage(int page);
    // The answer's rows (ten records), its page, row count and total.
    void SetPage(const uint8_t* records, int page, int count, int total);
    void ShowRows(int page, bool force);

    int GetPage() const { return m_page; }
    int GetLastPage() const { return m_lastPage; }
    bool IsPending() const { return m_pending; }
    void ClearPending() { m_pending = false; }
    const MercenaryRecord& GetRow(int row) const { return m_rows[row]; }

private:
    CUIMgr* m_manager;
    int m_page = 0;
    int m_lastPage = 0;
    int m_shownPage = -1;
    bool m_pending = false;
    MercenaryRecord m_rows[kRows];
};
