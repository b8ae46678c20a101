#pragma once
// Window 434, laid out by "edungeon_position.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIIndunEnter : public CUIBase {
public:
    static constexpr int kWindowId = 434;
    explicit CUIIndunEnter(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_position.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Asks the elemental dungeon for its stage information.
    void Activate() override;

private:
    CUIMgr* m_manager;
};
