#pragma once
// Window 21.
#include "Interface/UIBase.h"

class CUIMgr;

class CUIMiniMapSub : public CUIBase {
public:
    static constexpr int kWindowId = 21;
    explicit CUIMiniMapSub(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The number of whisper windows waiting behind the bar's talk button.
    void SetTalkCount(int count) { m_talkCount = count < 0 ? 0 : count; }
    int GetTalkCount() const { return m_talkCount; }

private:
    CUIMgr* m_manager;
    int m_talkCount = 0;
};
