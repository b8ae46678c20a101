#pragma once
// Window 8, laid out by "CharacterMiniStatus.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CCharacterMiniStatus : public CUIBase {
public:
    static constexpr int kWindowId = 8;
    CCharacterMiniStatus(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("CharacterMiniStatus.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
