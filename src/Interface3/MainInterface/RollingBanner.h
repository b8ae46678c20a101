#pragma once
// Window 405.
#include "Interface/UIBase.h"

class CUIMgr;

class CRollingBanner : public CUIBase {
public:
    static constexpr int kWindowId = 405;
    explicit CRollingBanner(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The developer overlay of the banner's information (game masters' local chat command).
    bool IsInfoShown() const { return m_showInfo; }
    void SetInfoShown(bool on) { m_showInfo = on; }

private:
    CUIMgr* m_manager;
    bool m_showInfo = false;
};
