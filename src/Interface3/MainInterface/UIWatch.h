#pragma once
// Window 345, laid out by "watch.ui". Keeps the game timer's time that the answer to 0x1827 brings.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CUIWatch : public CUIBase {
public:
    static constexpr int kWindowId = 345;
    explicit CUIWatch(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("watch.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    // The server's time in seconds (0x1827); the watch counts on from it.
    void UpdateClock(uint32_t seconds);
    // The last time the server gave plus the whole seconds since; 0 before any.
    int64_t CurrentTime() const;

private:
    CUIMgr* m_manager;
    int64_t m_syncedTime = 0;
    uint32_t m_syncTick = 0;
    bool m_synced = false;
};
