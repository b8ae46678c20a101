#pragma once
// Window 222, laid out by "07_Town_4.ui": shows what its layout holds; control 1 closes it.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIObserver_GuildWar_CurState : public CUIBase {
public:
    static constexpr int kWindowId = 222;
    static constexpr size_t kControlCount = 8;

    explicit CUIObserver_GuildWar_CurState(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override { m_active = true; }
    void Deactivate() override { m_active = false; }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
