#pragma once
// Window 299.
#include "Interface/UIBase.h"

#include <cstdint>
#include <set>

class CUIMgr;

class CUIGuildSkillMessageManager : public CUIBase {
public:
    static constexpr int kWindowId = 299;
    explicit CUIGuildSkillMessageManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The guild skills whose effect runs now, as their affects start and end.
    void SkillStarted(uint16_t kind) { m_running.insert(kind); }
    void SkillEnded(uint16_t kind) { m_running.erase(kind); }
    bool IsRunning(uint16_t kind) const { return m_running.count(kind) != 0; }

private:
    CUIMgr* m_manager;
    std::set<uint16_t> m_running;
};
