#pragma once
// Window 313.
#include "Interface/UIBase.h"
#include "platform/Clock.h"

#include <cstdint>

class CUIMgr;

class CUIMeetPlace : public CUIBase {
public:
    static constexpr int kWindowId = 313;
    explicit CUIMeetPlace(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The tick of the last opening (the mini map's bar keeps a cooldown between two).
    void Activate() override {
        CUIBase::Activate();
        m_opened = true;
        m_lastOpenMs = plat::TickCount();
    }
    bool HasBeenOpened() const { return m_opened; }
    uint32_t GetLastOpenMs() const { return m_lastOpenMs; }

private:
    CUIMgr* m_manager;
    bool m_opened = false;
    uint32_t m_lastOpenMs = 0;
};
