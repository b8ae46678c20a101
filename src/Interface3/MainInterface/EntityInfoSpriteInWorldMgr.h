#pragma once
// Window 81, laid out by "ChatBubble.ui".
#include "Interface/UIBase.h"

class CUIMgr;

class CEntityInfoSpriteInWorldMgr : public CUIBase {
public:
    static constexpr int kWindowId = 81;
    explicit CEntityInfoSpriteInWorldMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("ChatBubble.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
