#pragma once
// Window 376, laid out by "Pet_Resurrection.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPetRebirthCountUp : public CUIBase {
public:
    static constexpr int kWindowId = 376;
    explicit CUIPetRebirthCountUp(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Pet_Resurrection.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
