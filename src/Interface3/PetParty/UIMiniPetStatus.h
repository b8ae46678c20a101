#pragma once
// Window 373, laid out by "Mini_Pet.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMiniPetStatus : public CUIBase {
public:
    static constexpr int kWindowId = 373;
    explicit CUIMiniPetStatus(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Mini_Pet.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
