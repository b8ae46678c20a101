#pragma once
// Window 499.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIHonorMngRanking : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 499;
    explicit CUIHonorMngRanking(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // Makes child page 472 or 489 the current one and opens the window; nothing when that page is
    // current and shown already.
    void ShowPage(int page);
    int GetCurrentPage() const { return m_page; }

private:
    CUIMgr* m_manager;
    int m_page = 0;
    bool m_pageShown = false;
};
