#pragma once
// Window 221, laid out by "07_Town_5.ui": the observers' service window that the NPC talk menu
// opens. Control 1 closes it, control 12 shows its sub-panel (07_Town_5_S.ui), whose control 0
// hides it again. Both show what their layouts hold.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIObserverGuildWarStateGetMoney : public CUIBase {
public:
    explicit CUIObserverGuildWarStateGetMoney(CUIBase* owner);
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override { m_active = true; }
    void Deactivate() override { m_active = false; }
    void SetRect(int x, int y, int width, int height) override;

private:
    [[maybe_unused]] CUIBase* m_owner;  // kept as given
};

class CUIObserverGuildWarState : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 221;
    static constexpr size_t kControlCount = 14;
    enum Control { kTitle = 0, kClose = 1, kShowPanel = 12 };

    explicit CUIObserverGuildWarState(CUIMgr* manager);
    ~CUIObserverGuildWarState() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    CUIObserverGuildWarStateGetMoney* GetPanel() const { return m_panel; }

private:
    void HidePanel();
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    CUIObserverGuildWarStateGetMoney* m_panel = nullptr;
};
