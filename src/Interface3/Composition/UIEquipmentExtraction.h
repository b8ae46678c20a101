#pragma once
// Window 350, laid out by "08_Made_7.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIEquipmentExtraction : public CUIBase, public UIRequestState, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 350;
    explicit CUIEquipmentExtraction(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_7.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
