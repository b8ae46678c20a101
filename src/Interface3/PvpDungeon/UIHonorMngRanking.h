#pragma once
// Window 499: the ranking window without a layout of its own. It shows one of its two pages, the
// kill ranking (472) or the mercenary ranking (489), and passes its events to that page.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class CUIHonorKillRankingDlg;
class CUIHonorSoldierRankingDlg;

class CUIHonorMngRanking : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kHonorRankingWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kKillPage = 472, kMercenaryPage = 489;

    explicit CUIHonorMngRanking(CUIMgr* manager);
    ~CUIHonorMngRanking() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Makes page 472 or 489 current and opens the window; nothing when that page is current and open.
    void SelectPage(int windowId);
    void MovePages(int x, int y);
    void SetDragAnchor(int x, int y);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Update(float seconds) override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;

    CUIBase* GetCurrentPage() const { return m_current; }
    CUIHonorKillRankingDlg* GetKillPage() const { return m_killPage; }
    CUIHonorSoldierRankingDlg* GetMercenaryPage() const { return m_mercenaryPage; }

private:
    CUIMgr* m_manager;
    CUIBase* m_current = nullptr;
    CUIHonorKillRankingDlg* m_killPage = nullptr;
    CUIHonorSoldierRankingDlg* m_mercenaryPage = nullptr;
};
