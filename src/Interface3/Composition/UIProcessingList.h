#pragma once
// Window 360, laid out by "08_Made_10_2_01.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

class CUIMgr;

class CUIProcessingList : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 360;
    explicit CUIProcessingList(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_10_2_01.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    int listKind = 0;  // 0 the profession's list, 10 and 11 the two special lists

private:
    CUIMgr* m_manager;
};
