#pragma once
// Window 326, laid out by "07_Kavel_World.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUITutorialWorld : public CUIBase {
public:
    static constexpr int kWindowId = 326;
    explicit CUITutorialWorld(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Kavel_World.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The message set its two text lists show.
    void SetMessageSet(int set) { m_messageSet = set; }
    int GetMessageSet() const { return m_messageSet; }

private:
    CUIMgr* m_manager;
    int m_messageSet = 0;
};
