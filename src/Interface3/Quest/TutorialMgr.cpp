#include "Interface3/Quest/TutorialMgr.h"

#include "Frame/GameDocFrame.h"
#include "Interface3/Quest/TutorialScript.h"

CTutorialMgr* g_pTutorialMgr = nullptr;

CTutorialMgr::CTutorialMgr(const std::string& dataRoot) {
    m_script = std::make_unique<CTutorialScript>(this, dataRoot);
    g_pTutorialMgr = this;
    SetNavigation(false);
}

CTutorialMgr::~CTutorialMgr() {
    if (g_pTutorialMgr == this) g_pTutorialMgr = nullptr;
    m_paused = false;
    m_begun = false;
    SetNavigation(false);
    m_script.reset();
}

void CTutorialMgr::Begin() { m_begun = true; }

void CTutorialMgr::Update(float dt) {
    m_frame = (m_frame + 1) % 8;
    if (m_frame == 0 && m_script) m_script->Run(dt);
}

Vector3 CTutorialMgr::GetNavigationTarget() const {
    return m_script ? m_script->GetNavigationTarget() : Vector3();
}

void CTutorialMgr::SetNavigation(bool on) {
    m_navigation = on;
    if (!g_pGuideArrow) return;
    if (on) g_pGuideArrow->Show();
    else g_pGuideArrow->Hide();
}
