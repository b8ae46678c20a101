#pragma once
// Window 204.
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

class CUIAreaOccupyGuildWarNpcMgr : public CUIBase {
public:
    static constexpr int kWindowId = 204;
    explicit CUIAreaOccupyGuildWarNpcMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The area-occupation war's state as the player's war notices give it (2 and 3 let guilds enter).
    int GetWarState() const;
    // The window's timed notice: a line shown for a number of seconds of the frame clock.
    void ShowTimedNotice(const std::string& text, float seconds);
    std::string timedNotice;
    double timedNoticeUntil = 0.0;

private:
    CUIMgr* m_manager;
};
