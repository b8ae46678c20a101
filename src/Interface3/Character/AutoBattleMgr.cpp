#include "Interface3/Character/AutoBattleMgr.h"

#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoControlSystem.h"
#include "utility/LittleEndian.h"

#include <span>

CAutoBattleMgr::CAutoBattleMgr(CUIMgr* manager)
    : CUIBase(kWindowId), m_manager(manager), m_page(std::make_unique<CAutoControlSystem>(this)) {
    // The window is its page: same rectangle, and it opens only when the page's layout is right.
    CopyLayout(m_page.get());
    SetOpenable(m_page->IsOpenable());
}

CAutoBattleMgr::~CAutoBattleMgr() = default;

CAutoControlSystem* CAutoBattleMgr::FindControlPage() {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* window = ui ? dynamic_cast<CAutoBattleMgr*>(ui->FindWindowById(kWindowId)) : nullptr;
    return window ? &window->GetControlPage() : nullptr;
}

void CAutoBattleMgr::OnModelChanged(int change) {
    if (change == screens::kAutoControlStopped) m_page->StopRunning();
    if (change != screens::kLearnedSkillRemoved) return;
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
    if (kept.size() >= 8) m_page->OnSkillRemoved(NuvorID2(le::U32(kept.data()), le::U32(kept.data() + 4)));
}

bool CAutoBattleMgr::OnLButtonDown() { return m_page->OnLButtonDown(); }
bool CAutoBattleMgr::OnLButtonUp() { return m_page->OnLButtonUp(); }
bool CAutoBattleMgr::OnMouseMove() { return m_page->OnMouseMove(); }
bool CAutoBattleMgr::HitTest() { return m_page->HitTest(); }
bool CAutoBattleMgr::OnMouseWheel(int delta) { return m_page->OnMouseWheel(delta); }
void CAutoBattleMgr::Show() { m_page->Show(); }

void CAutoBattleMgr::Activate() {
    m_active = true;
    m_page->Activate();
}

void CAutoBattleMgr::Deactivate() {
    m_active = false;
    m_page->Deactivate();
}

void CAutoBattleMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    m_page->SetPosition(x, y);
}
