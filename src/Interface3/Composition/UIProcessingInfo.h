#pragma once
// Window 359, laid out by "08_Made_10_3.ui".
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"

class CUIMgr;

class CUIProcessingInfo : public CUIBase, public UIRequestState, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 359;
    explicit CUIProcessingInfo(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_10_3.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
