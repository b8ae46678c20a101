#pragma once
// Window 7, laid out by "CharacterStatus.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CUICharacterInfoWindow : public CUIBase {
public:
    static constexpr int kWindowId = 7;
    CUICharacterInfoWindow(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("CharacterStatus.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
