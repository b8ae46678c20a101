#pragma once
// Window 279, laid out by "Pet_4.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUIPetLootPickOpt : public CUIBase {
public:
    static constexpr int kWindowId = 279;
    explicit CUIPetLootPickOpt(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Pet_4.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
