#pragma once
// Window 385, laid out by "08_GMWindowCharacter.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CGMWindowCharacter : public CUIBase {
public:
    static constexpr int kWindowId = 385;
    explicit CGMWindowCharacter(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_GMWindowCharacter.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
