#pragma once
// Window 335, the auto-control window: no layout of its own, one page (CAutoControlSystem) that is
// both its current page and its control page, to which it passes its window operations.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <memory>

class CUIMgr;
class CAutoControlSystem;

class CAutoBattleMgr : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAutoControlWindow;
    // A learned skill removed: the page drops its icons (the kept record: its identity); the player's
    // death stops its running.
    void OnModelChanged(int change) override;
    explicit CAutoBattleMgr(CUIMgr* manager);
    ~CAutoBattleMgr() override;
    CUIMgr* GetManager() const { return m_manager; }
    CAutoControlSystem& GetControlPage() const { return *m_page; }
    // The page of window 335 when the window exists.
    static CAutoControlSystem* FindControlPage();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

private:
    CUIMgr* m_manager;
    std::unique_ptr<CAutoControlSystem> m_page;
};
