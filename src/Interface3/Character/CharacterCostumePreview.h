#pragma once
// Window 340, laid out by "07_Style_Viewer.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CCharacterCostumePreview : public CUIBase {
public:
    static constexpr int kWindowId = 340;
    explicit CCharacterCostumePreview(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("07_Style_Viewer.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
